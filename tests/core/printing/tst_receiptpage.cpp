/*
 * Checks the layout of a receipt on the 80 mm and the 58 mm roll, from the centring of a single
 * line and the grouping of GST up to the finished PDF. Tests mostly start from the sample bill,
 * change a few fields, render it and look for lines in the text that poppler reads back. Where
 * blanks matter, the page's own lines are compared with a full expected receipt instead, because
 * reading the PDF loses them. Word boxes are used to see whether long figures stay within their
 * columns.
 */
#include "receiptfixtures.h"

#include "common/errors.h"
#include "printing/inclusivegstcalculation.h"
#include "printing/receiptpage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two rolls draw separator lines of different length, so counting 41 or 26 stars tells which
// layout made a page.
const QString rule41(41, QLatin1Char('*'));
const QString rule26(26, QLatin1Char('*'));

QByteArray pdf80(const ReceiptData &d) { return OnDoneBottomLayout::generatePdfHtml80(d).toPdf(); }
QByteArray pdf58(const ReceiptData &d) { return OnDoneBottomLayout::generatePdfHtml(d).toPdf(); }

} // namespace

TEST(AddMargin, CentresToTheWidthAsTheRollsExpect)
{
    // A blanks value of -1 means the text comes back unpadded; otherwise that many blanks stand on
    // both sides.
    struct Case { int length; int width; int blanks; };
    // The padded cases follow (width - length - 1) / 2, rounded down. For 10 characters in 41 that
    // is 30 / 2 = 15, for 11 it is 14 and not 15, and for 20 in 26 it is 2. An even gap thus gets
    // one blank less per side than exact centring would give. Text with too little room, or wider
    // than the roll, is left as it is.
    const Case cases[] = {{10, 41, 15}, {11, 41, 14}, {39, 41, 0}, {40, 41, -1}, {45, 41, -1},
                          {0, 41, 20}, {20, 26, 2}, {21, 26, 2}, {24, 26, -1}};
    for (const Case &c : cases) {
        const QString text(c.length, QLatin1Char('x'));
        const QString expected = c.blanks < 0 ? text
                                              : QString(c.blanks, QLatin1Char(' ')) + text
                                                    + QString(c.blanks, QLatin1Char(' '));
        // The length and width are added to the message, since a failure in a loop would not say
        // which case it was.
        EXPECT_EQ(OnDoneBottomLayout::addMargin(text, c.width), expected)
            << c.length << " chars in " << c.width;
    }
}

TEST(GstGrouping, SumsInclusiveRowsPerRateInFirstSeenOrder)
{
    CheckoutResponse reply;
    reply.gst_detail = sampleGst();
    // The two 5 percent rows of the sample become one entry, although the 18 percent row lies
    // between them, and that entry keeps the place of its first row, ahead of 18.
    const GstLists lists = groupGst(reply);
    ASSERT_EQ(lists.exclusive.size(), 1u);
    EXPECT_EQ(lists.exclusive[0].first, 12.0);
    // The first number is the value before tax and the second the tax, as in the inclusive entries
    // below.
    EXPECT_EQ(lists.exclusive[0].second, (InclusiveGstCalculation{100, 12}));
    ASSERT_EQ(lists.inclusive.size(), 2u);
    EXPECT_EQ(lists.inclusive[0].first, 5.0);
    // 95 + 47.5 before tax and 5 + 2.5 tax. These are sums of doubles, hence the comparison that
    // allows for rounding.
    EXPECT_DOUBLE_EQ(lists.inclusive[0].second.totalAmoubtWithoutGst, 142.5);
    EXPECT_DOUBLE_EQ(lists.inclusive[0].second.gst_amount, 7.5);
    EXPECT_EQ(lists.inclusive[1].first, 18.0);
}

TEST(GstGrouping, MissingOrEmptyPartsGiveFewerRowsNeverAFailure)
{
    CheckoutResponse none;
    EXPECT_TRUE(groupGst(none).exclusive.empty());
    EXPECT_TRUE(groupGst(none).inclusive.empty());

    CheckoutResponse onlyInclusive;
    onlyInclusive.gst_detail = sampleGst();
    // A zero total is enough to drop the exclusive entry, although its rate and tax are still
    // filled in. The inclusive side is not affected.
    onlyInclusive.gst_detail->notInclusive->totalAmountWithNotInclusiveGst = 0;
    EXPECT_TRUE(groupGst(onlyInclusive).exclusive.empty());
    EXPECT_EQ(groupGst(onlyInclusive).inclusive.size(), 2u);

    CheckoutResponse onlyExclusive;
    onlyExclusive.gst_detail = sampleGst();
    // The opposite case: the inclusive part is absent altogether, and the exclusive entry still
    // comes through.
    onlyExclusive.gst_detail->inclusive.reset();
    EXPECT_EQ(groupGst(onlyExclusive).exclusive.size(), 1u);
    EXPECT_TRUE(groupGst(onlyExclusive).inclusive.empty());
}

TEST(Receipt80, PrintsTheBillLinesInOrderWithFortyOneCharacterRules)
{
    ReceiptData d = sampleReceipt();
    // The sample bill has no GST detail of its own; without this line the GST table expected below
    // would have no rows.
    d.bill.reply.gst_detail = sampleGst();
    const QStringList lines = receiptLines(pdf80(d));
    ASSERT_FALSE(lines.isEmpty()) << "pdftotext gave nothing";

    // Five is the number of rules named in the sequence below. The count is a lower bound, so a
    // further rule does not break the test.
    EXPECT_GE(lines.count(rule41), 5) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.count(rule26), 0);
    // Product names are printed in lower case. In the GST rows the two middle columns are half the
    // rate, not amounts: 5 percent shows 2.5 and 2.5 beside a tax of 7.5. The exclusive row, 100.0
    // at 12 percent, comes before the inclusive ones. Runs of blanks are already joined here, so
    // this checks wording and order, not spacing.
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Sharma General Store"),
                                QStringLiteral("Fresh every day"),
                                QStringLiteral("12 MG Road, Pune"),
                                QStringLiteral("Contact : 020-5551234"),
                                QStringLiteral("GST : 27ABCDE1234F1Z5"),
                                QStringLiteral("Date : 2026-12-14 10:15:00"),
                                QStringLiteral("Bill No : INV-1042"), rule41,
                                QStringLiteral("Name : Asha"),
                                QStringLiteral("Mobile : 9876543210"), rule41, rule41,
                                QStringLiteral("NAME QTY MRP SP TOTAL"),
                                QStringLiteral("basmati rice 2.0 120.0 110.0 220.0"),
                                QStringLiteral("toor dal 1.0 95.0 90.0 90.0"),
                                QStringLiteral("ghee 0.5 600.0 560.0 280.0"), rule41,
                                QStringLiteral("SUB TOTAL : 590.0"),
                                QStringLiteral("Tax exc : 12.0"),
                                QStringLiteral("INSTANT DIS : 10.0"),
                                QStringLiteral("NET INVOICE : 580.0"), rule41,
                                QStringLiteral("GST Detail"),
                                QStringLiteral("ItemValue CGST SGST TAX"),
                                QStringLiteral("100.0 6.0 6.0 12.0"),
                                QStringLiteral("142.5 2.5 2.5 7.5"),
                                QStringLiteral("100.0 9.0 9.0 18.0"),
                                QStringLiteral("Happy Shopping, Thank you!!")}))
        << lines.join(QLatin1Char('\n')).toStdString();
    // 58 mm only lines stay off the 80 mm roll.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Item Count")));
}

TEST(Receipt80, WalkInSaleHidesCustomerLinesAndSwitchedOffColumns)
{
    ReceiptData d = sampleReceipt();
    // This number marks a sale without a known customer, and the mobile line is left out for it.
    d.bill.reply.mobile = QStringLiteral("11111111");
    // The blanks around NA are deliberate: the name has to be trimmed before it is compared.
    d.bill.reply.customer_name = QStringLiteral("  NA ");
    d.counter.printMrp = false;
    d.counter.printSp = false;
    d.settings.printgst = QStringLiteral("N");
    const QStringList lines = receiptLines(pdf80(d));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("Mobile :")));
    EXPECT_FALSE(all.contains(QStringLiteral("Name :")));
    EXPECT_FALSE(all.contains(QStringLiteral("GST Detail")));
    // With name and mobile gone the rules follow the bill number directly. inOrder would accept
    // lines in between, which is why their absence is checked separately above. The header and the
    // rows lose the MRP and SP columns together.
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Bill No : INV-1042"), rule41, rule41,
                                QStringLiteral("NAME QTY TOTAL"),
                                QStringLiteral("basmati rice 2.0 220.0")}))
        << all.toStdString();

    // A customer the local checkout has just created has no name to print.
    d.bill.reply.mobile = QStringLiteral("9876543210");
    // This is the word null as text, not a missing value. The mobile number is a real one again,
    // so the name line can be missing only because of the name.
    d.bill.reply.customer_name = QStringLiteral("null");
    EXPECT_FALSE(receiptLines(pdf80(d)).join(QLatin1Char('\n')).contains(QStringLiteral("Name :")));
}

TEST(Receipt80, CreditActionAndOldCreditLines)
{
    ReceiptData d = sampleReceipt();
    // Two separate things are printed: the balance from earlier bills, taken from this record and
    // its flag, and the credit of the present bill, taken from the figures. The test gives them
    // opposite flags and then swaps them, so mixing up the two sources would show.
    d.bill.reply.creditNote = CreditNote{std::vector<CheckoutWithregisterModel::Records>{
                                             {40, QStringLiteral("CR"), QStringLiteral("9")}},
                                         1};
    d.bill.figures.creditAction = QStringLiteral("P");
    // A pending amount is held as a negative number but printed without its sign, as 150.0.
    d.bill.figures.creditValue = -150;
    QString all = receiptLines(pdf80(d)).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Old Credit: 40.0"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("PENDING : 150.0")));

    // The flag alone decides the wording of the old balance: the same 40 now reads Old Extra
    // instead of Old Credit.
    d.bill.reply.creditNote->records->front().creditFlag = QStringLiteral("P");
    d.bill.figures.creditAction = QStringLiteral("CR");
    d.bill.figures.creditValue = 200;
    all = receiptLines(pdf80(d)).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Old Extra : 40.0")));
    EXPECT_TRUE(all.contains(QStringLiteral("CREDIT : 200.0")));
}

TEST(Receipt58, ItemCountSavingsAndNarrowRules)
{
    ReceiptData d = sampleReceipt();
    // The savings line adds this to the discount below: 10 + 2.5 gives the 12.5 expected further
    // down.
    d.bill.reply.saved_amount = 10;
    d.bill.reply.discount = 2.5;
    // Blanks around the word null must not bring the name line back on this roll either.
    d.bill.reply.customer_name = QStringLiteral(" null ");
    d.settings.printyousavedamountonreceipt = QStringLiteral("Y");
    const QByteArray pdf = pdf58(d);
    const QStringList lines = receiptLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(lines.count(rule41), 0);
    // Item Count adds up the quantities and does not count the rows: 2 + 1 + 0.5 is 3.5 for three
    // rows. The net line is also worded differently from the wide roll.
    EXPECT_TRUE(inOrder(lines, {QStringLiteral("Bill No : INV-1042"), rule26,
                                QStringLiteral("Mobile : 9876543210"), rule26,
                                QStringLiteral("NAME QTY MRP SP TOTAL"), rule26,
                                QStringLiteral("Item Count : 3.5"),
                                QStringLiteral("SUB TOTAL : 590.0"),
                                QStringLiteral("NET INVOICE VALUE: 580.0"), rule26,
                                QStringLiteral("Total Savings: Rs. 12.5")}))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Name :")));

    // 57 mm is 57 × 72 / 25.4, or 161.57 points, which becomes 162.
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {}, pdf);
    // 57 mm, which a PDF page size keeps to the whole point.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +162 x")))) << info.toStdString();

    // The savings line depends on two conditions, and each is switched off in turn. The switch
    // goes first and is then set back to Y, so that the next check fails or passes on the amount
    // alone.
    d.settings.printyousavedamountonreceipt = QStringLiteral("N");
    EXPECT_FALSE(receiptLines(pdf58(d)).join(QLatin1Char('\n')).contains(QStringLiteral("Savings")));
    d.settings.printyousavedamountonreceipt = QStringLiteral("Y");
    // The discount is still 2.5, yet the line goes: a saved amount of zero hides it whatever the
    // discount is.
    d.bill.reply.saved_amount = 0;
    EXPECT_FALSE(receiptLines(pdf58(d)).join(QLatin1Char('\n')).contains(QStringLiteral("Savings")));
}

TEST(ReceiptPageFailures, AShownLineWithoutItsValueFailsThePage)
{
    // Each call starts from a new sample, so one removed value cannot cause the failure expected
    // from the next. Both rolls must refuse, and they do so while the page is being laid out,
    // before any PDF is made.
    const auto fails = [](auto mutate) {
        ReceiptData d = sampleReceipt();
        mutate(d);
        EXPECT_THROW(OnDoneBottomLayout::generatePdfHtml80(d), PosError);
        EXPECT_THROW(OnDoneBottomLayout::generatePdfHtml(d), PosError);
    };
    fails([](ReceiptData &d) { d.shop.address.reset(); });
    fails([](ReceiptData &d) { d.shop.gstNo.reset(); });
    fails([](ReceiptData &d) { d.bill.reply.date.reset(); });
    fails([](ReceiptData &d) { d.bill.reply.orderId.reset(); });
    // The credit note is present but holds no records, so there is nothing to take the old balance
    // from. That differs from having no credit note, which the plain sample shows to be fine.
    fails([](ReceiptData &d) { d.bill.reply.creditNote = CreditNote{}; });

    // A stored logo that no longer loads prints the receipt without it.
    ReceiptData badLogo = sampleReceipt();
    badLogo.settings.logoprint = QStringLiteral("Y");
    badLogo.settings.imagelogo = QStringLiteral("bm90IGFuIGltYWdl");
    EXPECT_NO_THROW(OnDoneBottomLayout::generatePdfHtml80(badLogo));

    ReceiptData noGstLine = sampleReceipt();
    // The same missing number that fails above is accepted once its line is switched off: a value
    // is required only where it would be printed.
    noGstLine.shop.gstNo.reset();
    noGstLine.counter.printGst = false;
    EXPECT_NO_THROW(OnDoneBottomLayout::generatePdfHtml80(noGstLine));
}

TEST(ReceiptPage, LongPagesGrowWithTheirContent)
{
    ReceiptData d = sampleReceipt();
    const QString shortInfo = popplerOutput(QStringLiteral("pdfinfo"), {}, pdf80(d));
    // Forty more rows are added to the three of the sample; the names are long on purpose.
    for (int i = 0; i < 40; ++i)
        d.bill.rows.push_back(receiptRow(QStringLiteral("Item with a rather long name %1").arg(i), 1, 10, 9));
    const QString longInfo = popplerOutput(QStringLiteral("pdfinfo"), {}, pdf80(d));
    // Captures width and height of the page in points, with or without decimals.
    const QRegularExpression size(QStringLiteral("Page size:\\s+(\\d+(?:\\.\\d+)?) x (\\d+(?:\\.\\d+)?)"));
    const auto a = size.match(shortInfo);
    const auto b = size.match(longInfo);
    ASSERT_TRUE(a.hasMatch() && b.hasMatch()) << shortInfo.toStdString();
    // 80 mm is 80 × 72 / 25.4, or 226.77 points, reported as 227. The width stays put while the
    // height grows.
    EXPECT_EQ(a.captured(1), QStringLiteral("227"));
    // Over 400 points more for 40 rows means at least about 10 points a row, so the rows cannot
    // have been squeezed into a page of fixed height.
    EXPECT_GT(b.captured(2).toDouble(), a.captured(2).toDouble() + 400);
}

namespace {
// The page's own lines as text, a row of cells joined by " | ": the receipt as it is laid out,
// before any PDF reader merges or splits its blanks.
QStringList columnText(const ReceiptPage &page)
{
    QStringList out;
    for (const ReceiptPage::Line &line : page.lines()) {
        if (line.kind == ReceiptPage::Line::Kind::text) {
            out << line.text;
        } else if (line.kind == ReceiptPage::Line::Kind::cells) {
            QStringList cells;
            for (const auto &cell : line.cells)
                cells << cell.first;
            out << cells.join(QStringLiteral(" | "));
        }
    }
    return out;
}
} // namespace

// Amounts to the paisa and quantities to the gram, in the counter's style, wherever the receipt
// works a figure out: 33.3 × 3 prints 99.9, never 99.89999999999999.
TEST(ReceiptFigures, BothRollsPrintComputedFiguresWithoutBinaryTails)
{
    const ReceiptData d = tailedReceipt();
    // The blanks in these strings are part of what is expected, uneven ones included. The subtotal
    // 377.4 is 99.9 + 13.5 + 66 + 198, and the net figure is that less 0.3. The single GST row is
    // the merged 5 percent pair, 108.0 with 5.4 tax.
    const QStringList golden80 = {
        QStringLiteral("          Sharma General Store          "),
        QStringLiteral("            Fresh every day            "),
        QStringLiteral("12 MG Road, Pune"),
        QStringLiteral("Contact : 020-5551234"),
        QStringLiteral("GST : 27ABCDE1234F1Z5"),
        QStringLiteral("Date : 2026-12-14 10:15:00"),
        QStringLiteral("Bill No : INV-1042"),
        QStringLiteral("*****************************************"),
        QStringLiteral("Name : Asha"),
        QStringLiteral("Mobile : 9876543210"),
        QStringLiteral("*****************************************"),
        QStringLiteral("*****************************************"),
        QStringLiteral("NAME | QTY | MRP | SP | TOTAL"),
        QStringLiteral("mustard oil | 3.0 | 35.0 | 33.3 | 99.9"),
        QStringLiteral("sugar loose | 0.3 | 48.0 | 45.0 | 13.5"),
        QStringLiteral("rice loose | 1.1 | 64.0 | 60.0 | 66.0"),
        QStringLiteral("dal loose | 2.2 | 95.0 | 90.0 | 198.0"),
        QStringLiteral("*****************************************"),
        QStringLiteral("    SUB TOTAL : 377.4"),
        QStringLiteral("       Tax  exc    : 3.3"),
        QStringLiteral("    Loyality : 0.8"),
        QStringLiteral("  INSTANT DIS : 0.3"),
        QStringLiteral("  Old Credit: 0.8"),
        QStringLiteral("  NET INVOICE : 377.1"),
        QStringLiteral("*****************************************"),
        QStringLiteral("CREDIT : 3.3"),
        QStringLiteral("*****************************************"),
        QStringLiteral("GST Detail"),
        QStringLiteral("ItemValue | CGST | SGST | TAX"),
        QStringLiteral("108.0 | 2.5 | 2.5 | 5.4"),
        QStringLiteral("Happy Shopping, Thank you!!")};
    // The narrow roll is not a copy with shorter rules: it has its own padding, adds the item
    // count, 3 + 0.3 + 1.1 + 2.2 = 6.6, and calls the old balance Old Due where the wide one says
    // Old Credit. A change of wording or spacing therefore has to be made in each list on its own.
    const QStringList golden58 = {
        QStringLiteral("  Sharma General Store  "),
        QStringLiteral("       Fresh every day       "),
        QStringLiteral("12 MG Road, Pune"),
        QStringLiteral("Contact : 020-5551234"),
        QStringLiteral("GST : 27ABCDE1234F1Z5"),
        QStringLiteral("Date : 2026-12-14 10:15:00"),
        QStringLiteral("Bill No : INV-1042"),
        QStringLiteral("**************************"),
        QStringLiteral("Name : Asha"),
        QStringLiteral("Mobile : 9876543210"),
        QStringLiteral("**************************"),
        QStringLiteral("NAME | QTY | MRP | SP | TOTAL"),
        QStringLiteral("mustard oil | 3.0 | 35.0 | 33.3 | 99.9"),
        QStringLiteral("sugar loose | 0.3 | 48.0 | 45.0 | 13.5"),
        QStringLiteral("rice loose | 1.1 | 64.0 | 60.0 | 66.0"),
        QStringLiteral("dal loose | 2.2 | 95.0 | 90.0 | 198.0"),
        QStringLiteral("**************************"),
        QStringLiteral("     Item Count : 6.6"),
        QStringLiteral("      SUB TOTAL : 377.4"),
        QStringLiteral("         Tax exc   : 3.3"),
        QStringLiteral("    Loyality : 0.8"),
        QStringLiteral("     INSTANT DIS : 0.3"),
        QStringLiteral("         Old Due: 0.8"),
        QStringLiteral("    NET INVOICE VALUE: 377.1"),
        QStringLiteral("**************************"),
        QStringLiteral("CREDIT : 3.3"),
        QStringLiteral("**************************"),
        QStringLiteral("GST Detail       "),
        QStringLiteral("ItemValue | CGST | SGST | TAX"),
        QStringLiteral("108.0 | 2.5 | 2.5 | 5.4"),
        QStringLiteral("Happy Shopping, Thank you!!")};
    // Joined into one string, so that a failure shows the whole receipt and the lines that differ.
    EXPECT_EQ(columnText(OnDoneBottomLayout::generatePdfHtml80(d)).join(u'\n').toStdString(),
              golden80.join(u'\n').toStdString());
    EXPECT_EQ(columnText(OnDoneBottomLayout::generatePdfHtml(d)).join(u'\n').toStdString(),
              golden58.join(u'\n').toStdString());

    // And as a reader of the PDF sees it.
    for (const QByteArray &pdf : {pdf80(d), pdf58(d)}) {
        const QStringList lines = receiptLines(pdf);
        const QString all = lines.join(u'\n');
        EXPECT_TRUE(inOrder(lines, {QStringLiteral("mustard oil 3.0 35.0 33.3 99.9"),
                                    QStringLiteral("sugar loose 0.3 48.0 45.0 13.5")}))
            << all.toStdString();
        // Finds a figure with four zeros or four nines in a row after its decimal point.
        // 99.89999999999999 and 13.500000000000002 are caught, while 99.9 and 13.5 are not.
        EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d\\.\\d*(0000|9999)"))))
            << all.toStdString();
    }
}

namespace {
// One word and its box in page coordinates. y grows downwards, so yMin is the top edge and yMax
// the bottom.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

/// The words pdftotext finds on the page with their boxes.
std::vector<Word> wordBoxes(const QByteArray &pdf)
{
    const QString html = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")}, pdf);
    // Static, so the pattern is compiled once. Attributes are matched in the order pdftotext
    // writes them, and the word's text is kept as it stands in the HTML, with entities not
    // decoded.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but the first member of Word, hence the order here.
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}
} // namespace

// A figure wider than its narrow amount column is printed whole, broken inside its own cell,
// never running on under the next cell's figure.
TEST(ReceiptPage, AFigureWiderThanItsColumnStaysInItsCell)
{
    ReceiptData d = sampleReceipt();
    // With a quantity of 1 the total equals the price, so the same ten-character figure has to fit
    // into three neighbouring columns.
    d.bill.rows = {receiptRow(QStringLiteral("Gold Coin"), 1, 1234567.87, 1234567.87)};
    for (const QByteArray &pdf : {pdf80(d), pdf58(d)}) {
        const std::vector<Word> words = wordBoxes(pdf);
        // With no words the loops below would have nothing to compare, so an empty result ends the
        // test here.
        ASSERT_FALSE(words.empty());
        QStringList texts;
        for (const Word &w : words)
            texts << w.text;
        for (size_t i = 0; i < words.size(); ++i) {
            for (size_t j = i + 1; j < words.size(); ++j) {
                const Word &a = words[i];
                const Word &b = words[j];
                // Two words count as being on one line when their boxes share more than one point
                // of height. Boxes that merely touch, as lines below each other do, are let
                // through.
                const bool sameLine = a.yMin < b.yMax - 1 && b.yMin < a.yMax - 1;
                // On one line, more than half a point of shared width is an overlap. The small
                // allowance keeps neighbours whose edges just meet from failing.
                EXPECT_FALSE(sameLine && a.xMin < b.xMax - 0.5 && b.xMin < a.xMax - 0.5)
                    << a.text.toStdString() << " overlaps " << b.text.toStdString();
            }
        }
        // MRP, SP and TOTAL each read 1234567.87: a cell's first piece and what lies under it
        // in the same column.
        int figures = 0;
        for (const Word &first : words) {
            // Picks the upper piece of a broken figure, which must hold at least its first five
            // digits; the lower pieces do not start this way.
            if (!first.text.startsWith(QStringLiteral("12345")))
                continue;
            QString whole = first.text;
            double bottom = first.yMax;
            for (const Word &w : words) {
                // A piece belongs to the figure when its left edge is within one point of the
                // first piece's and its top lies from 1 point above to less than 4 below the last
                // bottom edge. If that edge is at 100, tops from 99 up to 104 qualify. The first
                // piece fails this for itself, as its top is far higher.
                if (std::abs(w.xMin - first.xMin) < 1 && w.yMin >= bottom - 1 && w.yMin < bottom + 4) {
                    whole += w.text;
                    // Moves the edge down to the piece just added, so a figure broken into three
                    // or more pieces is followed too. This relies on the upper pieces coming
                    // earlier in the list.
                    bottom = w.yMax;
                }
            }
            // Exact equality, so lost digits fail as well as digits printed twice.
            EXPECT_EQ(whole, QStringLiteral("1234567.87")) << texts.join(u' ').toStdString();
            ++figures;
        }
        // One each for MRP, SP and TOTAL. Without this count a column whose figure is not found at
        // all would go unnoticed.
        EXPECT_EQ(figures, 3) << texts.join(u' ').toStdString();
    }
}
