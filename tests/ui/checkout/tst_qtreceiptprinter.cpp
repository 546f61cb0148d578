// Prints a receipt for real on a CUPS queue that writes PDF files, and reads the file back.
// Where no such queue can be started (no cupsd, not root, no cups-pdf), the test says so and
// skips.
#include "../../core/printing/receiptfixtures.h"

#include "checkout/qtreceiptprinter.h"
#include "common/errors.h"
#include "printing/receiptpage.h"
#include "runtask.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString queue = QStringLiteral("PDF");
const QString spool = QStringLiteral("/var/spool/cups-pdf/root");

/// Starts the scheduler and the PDF queue as the stack notes describe; safe to run twice.
bool startPdfQueue(QString *why)
{
    if (QPrinterInfo::availablePrinterNames().contains(queue))
        return true;
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
        || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        *why = QStringLiteral("cupsd or the cups-pdf backend is not installed");
        return false;
    }
    const QString script = QStringLiteral(
        "set -e; mkdir -p /run/cups; "
        "lpstat -r 2>/dev/null | grep -qx 'scheduler is running' || cupsd; "
        "for i in $(seq 50); do lpstat -r 2>/dev/null | grep -qx 'scheduler is running' && break; sleep 0.1; done; "
        "sed -i 's|^Out .*|Out /var/spool/cups-pdf/${USER}|' /etc/cups/cups-pdf.conf; "
        "lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null; "
        "lpadmin -p PDF -o pdftops-renderer-default=pdftocairo");
    QProcess sh;
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    if (!sh.waitForFinished(30000) || sh.exitCode() != 0) {
        *why = QStringLiteral("the PDF queue did not start: ")
               + QString::fromLocal8Bit(sh.readAllStandardError());
        return false;
    }
    for (int i = 0; i < 50 && !QPrinterInfo::availablePrinterNames().contains(queue); ++i)
        QThread::msleep(100);
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        *why = QStringLiteral("Qt does not list the PDF queue");
        return false;
    }
    return true;
}

/// The first PDF written after `since` that pdfinfo accepts, waiting up to 30 s.
QByteArray printedPdf(const QDateTime &since)
{
    for (int i = 0; i < 300; ++i) {
        const auto files = QDir(spool).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo &f : files) {
            if (f.lastModified() < since)
                continue;
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {f.filePath()});
            info.waitForFinished(10000);
            if (info.exitCode() == 0) {
                QFile file(f.filePath());
                if (file.open(QIODevice::ReadOnly))
                    return file.readAll();
            }
        }
        QThread::msleep(100);
    }
    return {};
}

} // namespace

TEST(QtReceiptPrinter, PrintsAnEightyMillimetreReceiptOnACupsQueue)
{
    QString why;
    if (!startPdfQueue(&why))
        GTEST_SKIP() << "no CUPS PDF queue: " << why.toStdString();

    ReceiptData d = sampleReceipt();
    d.bill.reply.gst_detail = sampleGst();
    const ReceiptPage page = OnDoneBottomLayout::generatePdfHtml80(d);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QtReceiptPrinter printer;
    runTask(printer.printPage(queue, page, QStringLiteral("POS-58")));

    const QByteArray pdf = printedPdf(since);
    ASSERT_FALSE(pdf.isEmpty()) << "nothing arrived in " << spool.toStdString();
    const QStringList lines = receiptLines(pdf);
    EXPECT_GE(lines.count(QString(41, QLatin1Char('*'))), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Bill No : INV-1042"),
                                QStringLiteral("basmati rice 2.0 120.0 110.0 220.0"),
                                QStringLiteral("NET INVOICE : 580.0"),
                                QStringLiteral("142.5 2.5 2.5 7.5"), QStringLiteral("100.0 9.0 9.0 18.0")}))
        << lines.join(QLatin1Char('\n')).toStdString();
}

TEST(QtReceiptPrinter, AnUnknownPrinterFails)
{
    QtReceiptPrinter printer;
    const ReceiptPage page = OnDoneBottomLayout::generatePdfHtml80(sampleReceipt());
    EXPECT_THROW(runTask(printer.printPage(QStringLiteral("no-such-queue-here"), page,
                                           QStringLiteral("POS-58"))),
                 PosError);
}
