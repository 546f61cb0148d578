// Prints a receipt for real on a CUPS queue that writes PDF files, and reads the file back.
// Where no such queue can be started (no cupsd, not root, no cups-pdf), the test says so and
// skips.
#include "../../core/printing/receiptfixtures.h"

#include "checkout/qtreceiptprinter.h"
#include "common/errors.h"
#include "printing/receiptpage.h"
#include "cupspdfqueue.h"
#include "runtask.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QThread>

#include <gtest/gtest.h>

using CupsPdfQueue::printedPdf;
using CupsPdfQueue::queue;
using CupsPdfQueue::spool;

TEST(QtReceiptPrinter, PrintsAnEightyMillimetreReceiptOnACupsQueue)
{
    QString why;
    if (!CupsPdfQueue::start(&why))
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
