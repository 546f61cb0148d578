// The receipt reprint and the A4 invoice of a past bill, read back as a person would.
#include "../printing/receiptfixtures.h"
#include "../printing/recordingprinter.h"
#include "orderfixtures.h"

#include "common/errors.h"
#include "common/preferences.h"
#include "invoice/invoicefigures.h"
#include "invoice/invoicepage.h"
#include "printing/orderreceipt.h"
#include "runtask.h"
#include "temphome.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace OrderFixtures;

namespace {
// Takes the bill by value, so a test can go on changing its own copy. GST printing is switched on
// here because the tests look for the rate table; other settings keep their defaults.
OrderReceipt::Data receiptOf(OrderHistoryModel::History bill)
{
    OrderReceipt::Data data;
    data.bill = std::move(bill);
    data.settings.printgst = QStringLiteral("Y");
    return data;
}

// Lines are joined by a line break, so a phrase searched for in this text has to sit within one
// printed line.
QString pdfText(const QByteArray &pdf)
{
    return receiptLines(pdf).join(u'\n');
}

// Makes a small one-colour picture to stand for a logo or signature.
QByteArray png(Qt::GlobalColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved into it, and the format is
    // named because a buffer has no file suffix to take it from.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

TEST(OrderReceipt, ReprintsTheBillAsSoldWithoutNulls)
{
    const QStringList lines = receiptLines(OrderReceipt::generatePdfHtml80(receiptOf(firstBill())).toPdf());
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("tea 2.0 105.0"), QStringLiteral("toor dal 500.0 210.0"),
                                QStringLiteral("rice 0.75 90.0"), QStringLiteral("SUB TOTAL : 405.0"),
                                QStringLiteral("NET INVOICE VALUE: Rs. 405.0"),
                                QStringLiteral("300.0 2.5 2.5 15.0"), QStringLiteral("80.36 6.0 6.0 9.64")}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Date : 2026-12-14 00:30:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bill No : 7_12_1")));
    // The fixture leaves the customer's name and the credit fields unset. An unset field has to
    // drop its whole line, not print the word null.
    EXPECT_FALSE(text.contains(QStringLiteral("null"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Old Credit")));
    EXPECT_FALSE(text.contains(QStringLiteral("CREDIT")));
    EXPECT_FALSE(text.contains(QStringLiteral("Name :")));
}

// A reprint works a line's amount out again (price times quantity) and sums the quantities and
// the rate rows: each to the paisa or the gram, as the counter shows them.
TEST(OrderReceipt, ComputedFiguresPrintWithoutBinaryTails)
{
    OrderHistoryModel::History bill = firstBill();
    // These values are picked for their binary tails: as doubles, 3 × 33.3 is 99.89999999999999
    // and 2.2 × 90 is 198.00000000000003.
    bill.products = std::vector<OrderHistoryModel::Products>{
        line("Mustard Oil", 3.0, "35.0", 33.3, "1", false, "U"),
        line("Rice", 1.1, "64.0", 60.0, "1", true, "K"),
        line("Dal", 2.2, "95.0", 90.0, "1", true, "K")};
    // The printed exclusive tax is the sum of these two, and 1.1 + 2.2 in doubles is
    // 3.3000000000000004 or close to it, where 3.3 is wanted.
    bill.order->gst_exclusive = v(1.1);
    bill.order->tax = v(2.2);
    // Both rows are at 5 %, so they print as one: 95.14 + 12.86 = 108.0 taxable and 4.76 + 0.64 =
    // 5.4 tax. They need not match the product lines, since the rate table is taken from the
    // stored split.
    bill.order->gst->inclusive->gstInPercentages = std::vector<CheckoutWithregisterModel::GstInPercentages>{
        {99.9, 5, 4.76, 95.14}, {66, 5, 0.64, 12.86}};
    // Both receipt layouts run through the same checks, so a rounding change made in one of them
    // alone shows up here.
    for (const bool narrow : {false, true}) {
        OrderReceipt::Data data = receiptOf(bill);
        const QByteArray pdf = narrow ? OrderReceipt::generatePdfHtml(data).toPdf()
                                      : OrderReceipt::generatePdfHtml80(data).toPdf();
        const QStringList lines = receiptLines(pdf);
        const QString text = lines.join(u'\n');
        // The item count adds quantities whatever their unit: 3 + 1.1 + 2.2 = 6.3.
        EXPECT_TRUE(inOrder(lines, {QStringLiteral("mustard oil 3.0 99.9"), QStringLiteral("rice 1.1 66.0"),
                                    QStringLiteral("dal 2.2 198.0"), QStringLiteral("Item Count : 6.3"),
                                    QStringLiteral("Tax (exc) : 3.3"), QStringLiteral("108.0 2.5 2.5 5.4")}))
            << text.toStdString();
        // Finds a run of four zeros or nines after a decimal point anywhere on the receipt, which
        // also catches figures not listed above.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d*(0000|9999)"))))
            << text.toStdString();
    }
}

TEST(OrderReceipt, SwitchesAndOptionalLines)
{
    OrderHistoryModel::History bill = firstBill();
    // The name NA counts as no name even with spaces around it, so the Name line is expected to be
    // left out.
    bill.user->name = QStringLiteral("  NA ");
    bill.order->credit = QStringLiteral("40");
    // The text 0.0 is treated differently by field: as cleared credit it still prints its Old
    // Credit line, while as instant discount it prints nothing.
    bill.order->credit_clear = QStringLiteral("0.0");
    bill.order->instantDiscount = QStringLiteral("0.0");
    bill.order->gst.reset();
    OrderReceipt::Data data = receiptOf(bill);
    // The MRP and SP columns have a switch each; with both on, the heading reads NAME QTY MRP SP
    // TOTAL.
    data.switches.printMrp = data.switches.printSp = true;
    data.switches.printAddress = true;
    const QString text = pdfText(OrderReceipt::generatePdfHtml(data).toPdf());
    EXPECT_TRUE(text.contains(QStringLiteral("NAME QTY MRP SP TOTAL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4 Station Road")));
    EXPECT_TRUE(text.contains(QStringLiteral("Old Credit: 0.0")));
    EXPECT_TRUE(text.contains(QStringLiteral("CREDIT: 40")));
    // This layout writes the net value without the space and the Rs. that the 80 mm layout puts
    // before the amount.
    EXPECT_TRUE(text.contains(QStringLiteral("NET INVOICE VALUE:405.0")));
    EXPECT_FALSE(text.contains(QStringLiteral("INSTANT DIS")));
    EXPECT_FALSE(text.contains(QStringLiteral("Name :")));
    // No GST split: the table's heading and labels, no rows, and the rest in full.
    EXPECT_TRUE(text.contains(QStringLiteral("ItemValue CGST SGST TAX")));
    EXPECT_FALSE(text.contains(QStringLiteral("2.5 2.5")));

    // The shop's name is required: without it the receipt throws PosError instead of printing a
    // blank heading.
    OrderHistoryModel::History noName = firstBill();
    noName.shop_info->name.reset();
    EXPECT_THROW(OrderReceipt::generatePdfHtml80(receiptOf(noName)), PosError);
}

namespace {
// A receipt line as the page holds it: kind, text (or gap) and size.
using PageLine = std::tuple<int, QString, double>;

// Flattens the page into tuples that can be compared with ==. A gap stores its height as text and
// 0 as its size, so any size held by a gap line cannot upset a comparison.
std::vector<PageLine> pageLines(const ReceiptPage &page)
{
    std::vector<PageLine> lines;
    for (const ReceiptPage::Line &l : page.lines())
        lines.emplace_back(int(l.kind), l.kind == ReceiptPage::Line::Kind::gap ? QString::number(l.gap) : l.text,
                           l.kind == ReceiptPage::Line::Kind::gap ? 0 : l.size);
    return lines;
}

// These two build expected lines in the same form as pageLines, including QString::number for the
// gap, so equal heights give equal text.
PageLine text(const QString &t, double size) { return {int(ReceiptPage::Line::Kind::text), t, size}; }
PageLine gap(double points) { return {int(ReceiptPage::Line::Kind::gap), QString::number(points), 0}; }

// True when the lines of run stand next to each other in that order; a line in between breaks the
// match.
bool contains(const std::vector<PageLine> &lines, const std::vector<PageLine> &run)
{
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}
}

// The shop's header lines and the footer with its terms end the counter's receipt and the
// reprint alike, on both rolls, each line only when switched on.
TEST(OrderReceipt, HeaderAndFooterAsTheCountersReceipt)
{
    // The switches are turned on or off together, and the texts stay filled in both rounds, so
    // what disappears in the second round does so because of the switches.
    for (const bool on : {true, false}) {
        ReceiptSettings s;
        const QString flag = on ? QStringLiteral("Y") : QStringLiteral("N");
        s.printfooteroneonreceipt = s.printfootertwoonreceipt = s.printfooterthreeonreceipt = flag;
        // Despite their names, the printfooter texts are the header lines of the receipt, and the
        // footer texts stand at its end.
        s.printfooterone = QStringLiteral("Fresh every day");
        s.printfootertwo = QStringLiteral("Open 8 to 10");
        s.footerone = QStringLiteral("Thank you");
        s.footertwo = QStringLiteral("Visit again");
        s.footerthree = QStringLiteral("Goods once sold");
        s.printtc = QStringLiteral("No returns after 7 days");
        // The roll sets the width for centring the header, 41 or 31, and the footer's size, 10 or
        // 9. Header lines stay at size 10 on both rolls.
        for (const auto &[width, headerWidth, size] : {std::tuple{RollWidth::mm80, 41, 10.0},
                                                       std::tuple{RollWidth::mm58, 31, 9.0}}) {
            ReceiptData counter = sampleReceipt();
            counter.settings = s;
            counter.counter.printTermsAndCondition = on;
            OrderReceipt::Data reprint = receiptOf(firstBill());
            reprint.settings = s;
            reprint.switches.printTermsAndCondition = on;
            // The counter's page and the reprint's page go through the same expectations, which is
            // what keeps the two receipts alike.
            const std::vector<PageLine> pages[] = {pageLines(OnDoneBottomLayout::receiptPage(counter, width)),
                                                   pageLines(OrderReceipt::receiptPage(reprint, width))};
            for (const auto &lines : pages) {
                // Switched on, the end is four texts with a gap before each, 8 lines; switched
                // off, a single gap remains. The page must hold at least that many lines for this
                // subtraction to be valid.
                const std::vector<PageLine> end(lines.end() - (on ? 8 : 1), lines.end());
                if (on) {
                    EXPECT_EQ(end, (std::vector<PageLine>{gap(3), text(s.printtc, size), gap(3),
                                                          text(s.footerone, size), gap(3), text(s.footertwo, size),
                                                          gap(3), text(s.footerthree, size)}));
                    // The expected header goes through the same addMargin as the receipt, so the
                    // check covers the padding as well as the words.
                    EXPECT_TRUE(contains(lines, {text(OnDoneBottomLayout::addMargin(s.printfooterone, headerWidth), 10),
                                                 gap(3),
                                                 text(OnDoneBottomLayout::addMargin(s.printfootertwo, headerWidth), 10)}));
                } else {
                    EXPECT_EQ(end, std::vector<PageLine>{gap(3)});
                    // Looks for the text inside a line, not for an equal line, because addMargin
                    // may have put padding around a header.
                    for (const QString &t : {s.printtc, s.footerone, s.printfooterone})
                        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                                [&](const PageLine &l) { return std::get<1>(l).contains(t); }),
                                  0);
                }
            }
        }
    }
}

TEST(OrderReceipt, OwnPrinterForTheRunAndThe80mmRollByDefault)
{
    TempHome home;
    // The chosen printer outlives a single call, so it is cleared here to drop an earlier test's
    // choice and again at the end to leave none behind.
    OrderReceipt::PrinterSlot::clearForTests();
    RecordingPrinter printer;
    // With no answer set, the printer choice comes back empty: the call returns false and nothing
    // is sent to print.
    EXPECT_FALSE(runTask(OrderReceipt::callToPrint(printer, Preferences::instance(), firstBill(),
                                                   QString(), {})));
    EXPECT_TRUE(printer.jobs.empty());

    printer.pickAnswer = QStringLiteral("PDF");
    EXPECT_TRUE(runTask(OrderReceipt::callToPrint(printer, Preferences::instance(), firstBill(),
                                                  QString(), {})));
    // The printer picked by the call before is used again, so this one does not ask.
    EXPECT_TRUE(runTask(OrderReceipt::callToPrint(printer, Preferences::instance(), firstBill(),
                                                  QStringLiteral("58"), {})));
    // One pick was declined and one answered. A count of 2 after three calls shows that a declined
    // pick is not remembered and an answered one is.
    EXPECT_EQ(printer.picks, 2);
    // Stops the test here if a job is missing, since both jobs are indexed below.
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].jobName, "POS-58");
    // An empty width means the 80 mm roll: 80 / 25.4 × 72 = 226.77 points. The roll called 58 is
    // laid out 57 mm wide: 57 / 25.4 × 72 = 161.57.
    EXPECT_NEAR(printer.jobs[0].widthPt, 226.77, 0.01);
    EXPECT_NEAR(printer.jobs[1].widthPt, 161.57, 0.01);
    OrderReceipt::PrinterSlot::clearForTests();
}

TEST(PastOrderInvoice, FiguresFromTheRecordAlone)
{
    const OrderHistoryModel::History bill = firstBill();
    // The paid amount is passed in as text and comes back unchanged. The contact number given here
    // wins over the shop's own.
    const InvoiceFigures f = InvoiceFigureRules::fromPastOrder(bill, QStringLiteral("405.0"),
                                                               QStringLiteral("9000000001"));
    EXPECT_EQ(f.invoiceNo, "202612002");
    EXPECT_EQ(f.contactNo, "9000000001");
    EXPECT_EQ(f.subTotal, 405);
    EXPECT_EQ(f.netValue, 405);
    EXPECT_EQ(f.paidAmount, "405.0");
    EXPECT_EQ(f.balanceText, "0");
    // Taxable value and tax are summed by rate: 100 + 200 = 300 for the two 5 % rows, and the
    // single 12 % row gives 9.64.
    EXPECT_DOUBLE_EQ(f.taxableAt(5), 300);
    EXPECT_DOUBLE_EQ(f.taxAt(12), 9.64);
    EXPECT_EQ(f.otherRate(), 911);
    EXPECT_TRUE(f.buyerName.isEmpty());

    OrderHistoryModel::History other = bill;
    // With a null invoice number the order's id takes its place.
    other.order->invoice = Json::Value();
    other.order->credit_clear = QStringLiteral("0");
    // With cleared credit at 0, the cleared pending amount supplies the old balance: flag P and
    // 25.
    other.order->pending_clear = QStringLiteral("25");
    other.order->credit = QStringLiteral("0");
    // Pending 15 with no credit means the customer paid too much, hence the Extra text.
    other.order->pending = QStringLiteral("15");
    other.order->discount = QStringLiteral("0");
    // The ordinary discount is 0, so the instant discount of 5 is the one shown.
    other.order->instantDiscount = QStringLiteral("5");
    // No contact number is passed below, so the shop's mobile is used.
    other.shop_info->mobile = QStringLiteral("9812345678");
    other.user->mobile = QStringLiteral("11111111");
    const InvoiceFigures g = InvoiceFigureRules::fromPastOrder(other, QStringLiteral("420.0"), QString());
    EXPECT_EQ(g.invoiceNo, "7_12_1");
    EXPECT_EQ(g.contactNo, "9812345678");
    EXPECT_EQ(g.creditFlag, "P");
    EXPECT_EQ(g.creditAmount, 25);
    EXPECT_EQ(g.discount, 5);
    EXPECT_EQ(g.balanceText, "Extra : Rs 15");
    EXPECT_TRUE(g.buyerPhone.isEmpty());

    OrderHistoryModel::History noSplit = bill;
    noSplit.order->gst.reset();
    EXPECT_FALSE(InvoiceFigureRules::fromPastOrder(noSplit, QStringLiteral("405.0"), QString()).inclusiveRows);
}

// A return of a customer who owed 236: its invoice from the history reads as the counter's
// does, the refund alone under a return heading, with the bill's invoice number.
TEST(PastOrderInvoice, AReturnShowsTheRefundAloneAndSaysSo)
{
    OrderHistoryModel::History bill = firstBill();
    bill.order->statusToken = OrderFixtures::v("returned");
    // A cleared credit that an ordinary sale would show as old balance; on a return the flag has
    // to be n, which keeps the Old Balance line off the page.
    bill.order->credit_clear = QStringLiteral("236");
    InvoiceDocument doc;
    doc.layout = InvoiceDocument::Layout::pastOrder;
    doc.figures = InvoiceFigureRules::fromPastOrder(bill, QStringLiteral("405.0"), QString());
    EXPECT_TRUE(doc.figures.isReturn);
    EXPECT_EQ(doc.figures.creditFlag, QStringLiteral("n"));
    // The layout option keeps a table row on one line but pads the columns with spaces;
    // simplified() shrinks these to single spaces so that plain phrases match.
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout")},
                                       InvoicePage::a4Pdf(doc))
                             .simplified();
    for (const char *expected : {"Sales Return", "Invoice No. 202612002", "Net Invoice Value: 405.0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Old Balance"))) << text.toStdString();

    // The status word alone decides: the same bill marked purchased is no return.
    bill.order->statusToken = OrderFixtures::v("purchased");
    EXPECT_FALSE(InvoiceFigureRules::fromPastOrder(bill, QStringLiteral("405.0"), QString()).isReturn);
}

TEST(PastOrderInvoice, A4PageReadsBackWithItsImages)
{
    const OrderHistoryModel::History bill = firstBill();
    InvoiceDocument doc;
    doc.layout = InvoiceDocument::Layout::pastOrder;
    BusinessBillingSellerDetails seller;
    seller.companyName = QStringLiteral("Corner Store");
    seller.bankName = QStringLiteral("Demo Bank");
    doc.seller = seller;
    doc.figures = InvoiceFigureRules::fromPastOrder(bill, QStringLiteral("405.0"), QString());
    int index = 0;
    // Rows are not taken from the figures: they are made one by one from the products, with an
    // index that starts at 0.
    for (const auto &l : *bill.products)
        doc.pastRows.push_back(InvoiceFigureRules::pastOrderRow(l, index++));

    const QByteArray plain = InvoicePage::a4Pdf(doc);
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, plain)
                             .simplified();
    // A product row reads name, MRP, quantity, unit, selling price, amount: Toor Dal is 500 GM at
    // 105 per 250, so 210.0. A rate row shows both halves and then the full rate, 2.5% 2.5% 5%.
    for (const char *expected : {"Invoice No. 202612002", "Sub Total: 405.0", "Net Invoice Value: 405.0",
                                 "Paid : Rs 405.0", "300.0 2.5% 2.5% 5% 15.0", "80.36 6% 6% 12% 9.64",
                                 "Toor Dal 110.0 500.0 GM 105.0 210.0", "Rice 130.0 0.75 K 120.0 90.0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // The space after the 1 keeps page counts such as 10 or 12 from matching.
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), {}, plain).simplified().contains(QStringLiteral("Pages: 1 ")));

    // Counts the pictures in a PDF with pdfimages. If the file can't be opened it gives -1, and a
    // tool that prints nothing gives 0 - 2 = -2, so neither failure passes for a count of 0 or 2.
    const auto imageCount = [](const QByteArray &pdf) {
        QTemporaryFile file(QStringLiteral("invoice-XXXXXX.pdf"));
        if (!file.open())
            return qsizetype(-1);
        file.write(pdf);
        // The written bytes may still sit in the file's buffer; the tool is a separate process and
        // sees them once they are flushed. The file is removed when the object goes out of scope,
        // so the tool must finish within this function.
        file.flush();
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file.fileName()});
        p.waitForFinished(20000);
        const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return rows.size() - 2; // two header lines
    };
    // The page without pictures is counted first, so the 2 found afterwards come from the logo and
    // the signature.
    EXPECT_EQ(imageCount(plain), 0);
    doc.logo = png(Qt::red);
    doc.signature = png(Qt::blue);
    EXPECT_EQ(imageCount(InvoicePage::a4Pdf(doc)), 2);
}
