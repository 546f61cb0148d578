// Prints a receipt for real on a CUPS queue that writes PDF files, and reads the file back.
// Where no such queue can be started (no cupsd, not root, no cups-pdf), the test says so and
// skips.
#include "../../core/printing/receiptfixtures.h"

#include "checkout/qtreceiptprinter.h"
#include "common/errors.h"
#include "printing/receiptpage.h"
#include "cupspdfqueue.h"
#include "labels/labelprintservice.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/overlaydialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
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
    // A job title of its own: other tests print receipts on the same queue meanwhile.
    runTask(printer.printPage(queue, page, QStringLiteral("EightyReceipt")));

    const QByteArray pdf = printedPdf(since, QStringLiteral("EightyReceipt"));
    ASSERT_FALSE(pdf.isEmpty()) << "nothing arrived in " << spool.toStdString();
    const QStringList lines = receiptLines(pdf);
    EXPECT_GE(lines.count(QString(41, QLatin1Char('*'))), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Bill No : INV-1042"),
                                QStringLiteral("basmati rice 2.0 120.0 110.0 220.0"),
                                QStringLiteral("NET INVOICE : 580.0"),
                                QStringLiteral("142.5 2.5 2.5 7.5"), QStringLiteral("100.0 9.0 9.0 18.0")}))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// A bill whose figures carry binary tails prints them to the paisa and the gram on the queue.
TEST(QtReceiptPrinter, PrintsComputedFiguresWithoutBinaryTails)
{
    QString why;
    if (!CupsPdfQueue::start(&why))
        GTEST_SKIP() << "no CUPS PDF queue: " << why.toStdString();

    const ReceiptPage page = OnDoneBottomLayout::generatePdfHtml(tailedReceipt());
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QtReceiptPrinter printer;
    // A job title of its own: the queue may hold other receipts printed just before.
    runTask(printer.printPage(queue, page, QStringLiteral("TailedReceipt")));

    const QByteArray pdf = printedPdf(since, QStringLiteral("TailedReceipt"));
    ASSERT_FALSE(pdf.isEmpty()) << "nothing arrived in " << spool.toStdString();
    const QStringList lines = receiptLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("mustard oil 3.0 35.0 33.3 99.9"),
                                QStringLiteral("sugar loose 0.3 48.0 45.0 13.5"),
                                QStringLiteral("Item Count : 6.6"), QStringLiteral("SUB TOTAL : 377.4"),
                                QStringLiteral("NET INVOICE VALUE: 377.1")}))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d\\.\\d*(0000|9999)"))))
        << all.toStdString();
}

TEST(QtReceiptPrinter, AnUnknownPrinterFails)
{
    QtReceiptPrinter printer;
    const ReceiptPage page = OnDoneBottomLayout::generatePdfHtml80(sampleReceipt());
    EXPECT_THROW(runTask(printer.printPage(QStringLiteral("no-such-queue-here"), page,
                                           QStringLiteral("POS-58"))),
                 PosError);
}

TEST(QtReceiptPrinter, ThePickerIsTitledSelectPrinterAndListsTheDefaultPrinterFirst)
{
    struct Case
    {
        QStringList printers;
        QString defaultPrinter;
        QStringList shown;
    };
    const Case cases[] = {
        {{"Zebra", "back-office", "POS-58", "Counter"}, "POS-58", {"POS-58", "back-office", "Counter", "Zebra"}},
        {{"Zebra", "Counter"}, "Counter", {"Counter", "Zebra"}},
        {{"Zebra", "Counter"}, "", {"Counter", "Zebra"}},
        {{}, "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CupsLabelPrintService::pickerOrder(c.printers, c.defaultPrinter), c.shown)
            << c.printers.join(u',').toStdString();

    // Another test may add the PDF queue while this one runs: the list shown must be the
    // system's list as it stood just before or just after the picker was filled.
    const auto systemOrder = [] {
        return CupsLabelPrintService::pickerOrder(QPrinterInfo::availablePrinterNames(),
                                                  QPrinterInfo::defaultPrinterName());
    };
    QWidget window;
    window.resize(600, 400);
    window.show();
    QtReceiptPrinter printer(&window);
    const QStringList before = systemOrder();
    auto picking = printer.pickPrinter();
    const QStringList after = systemOrder();
    OverlayDialog *dialog = OverlayDialog::top(&window);
    ASSERT_NE(dialog, nullptr);
    auto *card = dialog->findChild<DialogCard *>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Select Printer"));
    auto *list = dialog->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_TRUE(shown == before || shown == after)
        << "shown: " << shown.join(u',').toStdString() << "; system before: "
        << before.join(u',').toStdString() << "; after: " << after.join(u',').toStdString();
    OverlayDialog::closeTop(&window);
    EXPECT_FALSE(runTask(std::move(picking)).has_value());
}
