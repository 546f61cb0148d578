/*
 * Checks the figures an invoice shows and the A4 PDF made from them. Small builders make a
 * checkout reply, its rate rows, a product line and a seller; InvoiceFigureRules turns these into
 * totals and item rows. The page tests put the result in an InvoiceDocument, write the PDF to a
 * temporary folder and read its text back, so they cover calculation and printing together. The
 * last-bill test instead reads from stored preferences, and each of its steps depends on what the
 * steps before it left there.
 */
#include "common/errors.h"
#include "common/preferences.h"
#include "invoice/invoicefigures.h"
#include "invoice/invoicepage.h"
#include "lastbill.h"
#include "pdftools.h"
#include "records/checkout.h"
#include "temphome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using Gst = CheckoutWithregisterModel::GstInPercentages;

// The GST detail is present even for an empty list, but its inclusive part exists only when there
// are rows. That lets a test ask for a bill without a rate table by passing {}.
CheckoutResponse billWithRates(std::vector<Gst> rows)
{
    CheckoutResponse reply;
    reply.orderId = QStringLiteral("INV-42");
    reply.date = QStringLiteral("2026-12-14 10:15:00");
    reply.customer_name = QStringLiteral("Asha");
    // The text "null" stands where a value is absent; the net value test expects such an address
    // and GST number to come out empty.
    reply.customer_address = QStringLiteral("null");
    reply.gstno = QStringLiteral("null");
    reply.mobile = QStringLiteral("11111111");
    reply.gst_detail.emplace();
    if (!rows.empty()) {
        reply.gst_detail->inclusive.emplace();
        // Only a filler: the figures checked in these tests come from the rows and the texts
        // passed to fromBill, not from this 1.
        reply.gst_detail->inclusive->totalAmountWithInclusiveGst = 1;
        reply.gst_detail->inclusive->gstInPercentages = std::move(rows);
    }
    return reply;
}

// The taxable amount excludes the tax, so rate(18, 1000, 180) belongs to goods sold at 1180.
Gst rate(double percent, double taxable, double tax)
{
    Gst g;
    g.gst_percentage = percent;
    g.total_amount_without_gst = taxable;
    g.gst_amount = tax;
    return g;
}

Product item(const QString &sp, double quantity, double gst, const QString &weight)
{
    Product p;
    p.productName = QStringLiteral("Steel Kettle");
    // Kept different from the selling price, so an amount worked out from the wrong one of the two
    // would fail: item("1180", ...) must total 1180.0, not 1500.0.
    p.price = QStringLiteral("1500");
    p.selling_price = sp;
    p.quantity = quantity;
    p.gst_percentage = gst;
    p.weight = weight;
    p.MeasureUnit = QStringLiteral("NA");
    return p;
}

// An invoice of a registered seller, its lines and figures left to the test.
InvoiceDocument tradersInvoice()
{
    InvoiceDocument doc;
    BusinessBillingSellerDetails seller;
    seller.companyName = QStringLiteral("Velno Traders");
    // The PAN is the ten characters after the two-digit state code, here ABCDE1234F, which the PDF
    // test looks for.
    seller.gstNo = QStringLiteral("27ABCDE1234F1Z5");
    doc.seller = seller;
    return doc;
}
}

TEST(InvoiceFigures, RatesSumPerRateInFirstOrderAndPickTheFirstOtherRate)
{
    const auto f = InvoiceFigureRules::fromBill(
        billWithRates({rate(18, 100, 18), rate(3, 50, 1.5), rate(18, 200, 36), rate(0.25, 10, 0.025)}),
        QString(), "0", "0", "0", "0", "", "");
    // Four rows make three rates, because both 18 % rows are merged: taxable 100 + 200 = 300, tax
    // 18 + 36 = 54. The merged rate keeps the place of its first row.
    ASSERT_EQ(f.rates.size(), 3u);
    EXPECT_EQ(f.rates[0], (RateTotals{18, 300, 54}));
    // 18 is not counted as an "other" rate, so the answer is 3, which comes before 0.25 in the
    // bill.
    EXPECT_EQ(f.otherRate(), 3);
    // A rate the bill lacks reads as zero rather than failing.
    EXPECT_EQ(f.taxableAt(5), 0);
    // With 5 as the only rate there is no "other" one, and otherRate() answers 911 instead of a
    // rate from the bill.
    EXPECT_EQ(InvoiceFigureRules::fromBill(billWithRates({rate(5, 1, 1)}), {}, "0", "0", "0", "0", "", "")
                  .otherRate(),
              911);
}

TEST(InvoiceFigures, NetValueTakesDiscountsCreditAndExclusiveGst)
{
    CheckoutResponse reply = billWithRates({});
    reply.discount = 10;
    reply.gst_exclusive = 5;
    reply.creditNote.emplace();
    // A "CR" record is an amount still owed, so its 50 is added to the net value.
    reply.creditNote->records = std::vector<CheckoutWithregisterModel::Records>{{50, QStringLiteral("CR"), {}}};
    const auto f = InvoiceFigureRules::fromBill(reply, "1", "200", "200", "2.5", "100", "50.0", "CR");
    // The reply's discount of 10 and the 2.5 passed as text add up; the net value is then 200 -
    // 12.5 + 50 + 5 = 242.5.
    EXPECT_DOUBLE_EQ(f.discount, 12.5);
    EXPECT_DOUBLE_EQ(f.netValue, 200 - 12.5 + 50 + 5);
    EXPECT_EQ(f.balanceText, QStringLiteral("Remaining : Rs 50.0"));
    // Neither the reply's mobile 11111111 nor the argument "1" may appear as the buyer's phone.
    EXPECT_EQ(f.buyerPhone, QString());
    EXPECT_EQ(f.buyerAddress, QString());
    EXPECT_EQ(f.buyerGstNo, QString());
    // Only the day is kept from the reply's date and time.
    EXPECT_EQ(f.invoiceDate, QStringLiteral("2026-12-14"));

    // The balance text depends on the flag as well as the amount: 50.0 with an unknown flag gives
    // "0".
    EXPECT_EQ(InvoiceFigureRules::fromBill(reply, "1", "1", "1", "0", "0", "50.0", "X").balanceText,
              QStringLiteral("0"));
    // A credit note whose record list is empty is an error, while a reply with no credit note at
    // all is accepted, as the other tests show.
    reply.creditNote->records->clear();
    EXPECT_THROW(InvoiceFigureRules::fromBill(reply, "1", "1", "1", "0", "0", "", ""), PosError);
}

TEST(InvoiceFigures, ItemRowDividesByTheWeightAsTheCartDoes)
{
    struct Case
    {
        const char *name;
        Product product;
        QString taxable, total;
    };
    // The total is selling price times quantity divided by weight, and the taxable part is the
    // total without its GST. A weight below 1 counts as 1, so 100 at weight 0.5 stays 100.0 and
    // does not become 200.0; 80 x 500 / 1000 gives 40.0, and 100 / 1.05 gives 95.24. A price that
    // is not a number leaves both texts empty.
    const Case cases[] = {
        {"eighteenPercent", item("1180", 1, 18, "1"), "1000.0", "1180.0"},
        {"weightZeroIsOne", item("100", 2, 0, "0"), "200.0", "200.0"},
        {"weightHalfIsOne", item("100", 1, 5, "0.5"), "95.24", "100.0"},
        {"weighedKilo", item("80", 500, 0, "1000"), "40.0", "40.0"},
        // A price times a quantity to the paisa, not 99.89999999999999.
        {"threeAtThirtyThreeThirty", item("33.3", 3, 0, "1"), "99.9", "99.9"},
        {"looseThreeHundredGrams", item("45", 0.1 + 0.2, 0, "1"), "13.5", "13.5"},
        {"priceNotANumber", item("abc", 1, 5, "1"), "", ""},
    };
    for (const Case &c : cases) {
        const InvoiceItemRow row = InvoiceFigureRules::itemRow(c.product, 0);
        EXPECT_EQ(row.taxable, c.taxable) << c.name;
        EXPECT_EQ(row.total, c.total) << c.name;
    }
    // The sum 0.1 + 0.2 is slightly more than 0.3 in binary, and the quantity must not show that.
    EXPECT_EQ(InvoiceFigureRules::itemRow(item("45", 0.1 + 0.2, 0, "1"), 0).qty, QStringLiteral("0.3"));
}

TEST(InvoiceFigures, LastBillFailsWithoutContactAndNeverKeepsOldFigures)
{
    TempHome home;
    storeLastBill(billWithRates({rate(18, 1000, 180)}));
    Preferences::instance().setString(QStringLiteral("wer"), QStringLiteral("20.0"));
    Preferences::instance().setString(QStringLiteral("werD"), QStringLiteral("P"));
    const InvoiceFigures f = InvoiceFigureRules::lastBill();
    EXPECT_EQ(f.orderId, QStringLiteral("INV-42"));
    // The order id is no invoice number: that one is read from the order history.
    EXPECT_TRUE(f.invoiceNo.isEmpty());
    EXPECT_EQ(f.balanceText, QStringLiteral("Extra : Rs 20.0"));
    EXPECT_EQ(f.contactNo, QStringLiteral("9876543210"));

    // Without the stored amount the balance is "0", even though the flag is still "P".
    Preferences::instance().remove(QStringLiteral("wer"));
    EXPECT_EQ(InvoiceFigureRules::lastBill().balanceText, QStringLiteral("0"));

    Preferences::instance().remove(QStringLiteral("contactone"));
    EXPECT_THROW(InvoiceFigureRules::lastBill(), PosError);
    // The contact is put back first, so that a missing contact cannot be what causes the next
    // throw.
    Preferences::instance().setString(QStringLiteral("contactone"), QStringLiteral("1"));
    Preferences::instance().setString(QString(), QStringLiteral("not json"));
    EXPECT_THROW(InvoiceFigureRules::lastBill(), PosError);
}

TEST(InvoicePage, A4PdfOfOneLineReadsTaxableTotalAndOnlyTheUsedRateRow)
{
    QTemporaryDir dir;
    InvoiceDocument doc = tradersInvoice();
    doc.items = {item("1180", 1, 18, "1")};
    doc.figures = InvoiceFigureRules::fromBill(billWithRates({rate(18, 1000, 180)}), "9876543210",
                                               "1180", "1180", "0", "1180.0", "", "");
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    PdfTools::write(pdf, InvoicePage::a4Pdf(doc));

    EXPECT_EQ(PdfTools::pageCount(pdf), 1);
    EXPECT_TRUE(PdfTools::info(pdf).contains(QStringLiteral("595 x 842 pts (A4)")))
        << PdfTools::info(pdf).toStdString();
    const QString text = PdfTools::text(pdf);
    // Takes the rest of the printed line after the product name. If the name is missing the result
    // is empty, and the checks on it fail.
    const QString row = text.section(QStringLiteral("Steel Kettle"), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(row.contains(QStringLiteral("1000.0"))) << text.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("1180.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company pan: ABCDE1234F")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Net Invoice\\s+Value:\\s+1180\\.0"))))
        << text.toStdString();
    // The 18 % rate is printed as its two halves of 9 %; the halves of rates the bill does not use
    // must be absent.
    EXPECT_TRUE(text.contains(QStringLiteral("9%")));
    for (const char *unused : {"2.5%", "6%", "14%", "0%"})
        EXPECT_FALSE(text.contains(QLatin1String(unused))) << unused;
}

// The A4 invoice shows every figure it works out to the paisa and the gram: line amounts,
// sums of rate rows and the totals.
TEST(InvoicePage, ComputedFiguresPrintWithoutBinaryTails)
{
    QTemporaryDir dir;
    InvoiceDocument doc = tradersInvoice();
    doc.items = {item("33.3", 3, 5, "1"), item("45", 0.1 + 0.2, 5, "1")};
    doc.items[1].productName = QStringLiteral("Sugar Loose");
    // Two rows of the same rate, so the table has to print their sums: 95.14 + 12.86 = 108.0
    // taxable and 4.76 + 0.64 = 5.4 tax.
    CheckoutResponse reply = billWithRates({rate(5, 95.14, 4.76), rate(5, 12.86, 0.64)});
    reply.gst_exclusive = 1.1 + 2.2;
    // These texts already carry binary tails, so rounding only the amounts computed from the items
    // would not be enough. The net value is 113.4 - 0.3 + 3.3 = 116.4.
    doc.figures = InvoiceFigureRules::fromBill(reply, "9876543210", "113.39999999999999",
                                               "113.39999999999999", "0.30000000000000004",
                                               "113.1", "", "");
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    PdfTools::write(pdf, InvoicePage::a4Pdf(doc));

    const QString text = PdfTools::text(pdf);
    const QString kettle = text.section(QStringLiteral("Steel Kettle"), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(kettle.contains(QRegularExpression(QStringLiteral("\\b99\\.9\\b")))) << text.toStdString();
    const QString sugar = text.section(QStringLiteral("Sugar Loose"), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(sugar.contains(QRegularExpression(QStringLiteral("\\b0\\.3\\b")))) << text.toStdString();
    EXPECT_TRUE(sugar.contains(QRegularExpression(QStringLiteral("\\b13\\.5\\b")))) << text.toStdString();
    for (const char *figure : {"Sub Total:\\s+113\\.4", "Discount:\\s+0\\.3", "Tax exc:\\s+3\\.3",
                               "Net Invoice\\s+Value:\\s+116\\.4", "108\\.0\\s.*\\s5\\.4\\b"}) {
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(figure)))) << figure << "\n"
                                                                               << text.toStdString();
    }
    // Catches a tail in any printed figure, including those not named above: a run of four zeros
    // or four nines after a decimal point.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d*(0000|9999)"))))
        << text.toStdString();
}

TEST(InvoicePage, NoRateTableWithoutInclusiveRows)
{
    QTemporaryDir dir;
    InvoiceDocument doc;
    doc.items = {item("100", 1, 0, "1")};
    doc.figures = InvoiceFigureRules::fromBill(billWithRates({}), "", "100", "100", "0", "100", "", "");
    const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
    PdfTools::write(pdf, InvoicePage::a4Pdf(doc));
    EXPECT_FALSE(PdfTools::text(pdf).contains(QStringLiteral("Taxable Value")));
    // A GST number too short to hold a PAN gives an empty text, not a fragment.
    EXPECT_EQ(InvoicePage::panOf(QStringLiteral("27ABC")), QString());
}

// A customer who owed 236 (or had paid 236 extra) brings back goods of 118. The return's
// invoice is the refund alone and says it is a return; the same reply billed as a sale keeps
// the old balance and the order id, as a sale's invoice always has.
TEST(InvoicePage, AReturnShowsTheRefundAloneAndSaysSo)
{
    struct Case
    {
        const char *name;
        bool isReturn;
        const char *flag;
        QStringList shown, hidden;
    };
    // A sale of 118 with 236 owed comes to 354, and with 236 paid extra to -118. A return leaves
    // the record out and stays at 118 under either flag, so the hidden texts include the sums a
    // sale would show.
    const Case cases[] = {
        {"returnOwed", true, "CR",
         {"Sales Return", "Sub Total: 118.0", "Paid : Rs 118.0", "Net Invoice Value: 118.0"},
         {"Old Balance", "Extra Paid", "INV-42", "354"}},
        {"returnPaidExtra", true, "P",
         {"Sales Return", "Net Invoice Value: 118.0"},
         {"Old Balance", "Extra Paid", "-118"}},
        {"saleOwed", false, "CR",
         {"Old Balance: 236.0", "Net Invoice Value: 354.0"},
         {"Sales Return", "INV-42"}},
        {"salePaidExtra", false, "P",
         {"Extra Paid: 236.0", "Net Invoice Value: -118.0"},
         {"Sales Return", "INV-42"}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        CheckoutResponse reply = billWithRates({});
        reply.creditNote.emplace();
        reply.creditNote->records =
            std::vector<CheckoutWithregisterModel::Records>{{236, QString::fromLatin1(c.flag), {}}};
        InvoiceDocument doc = tradersInvoice();
        doc.items = {item("118", 1, 0, "1")};
        // The balance texts are left empty, so the old balance on the sale invoices can only come
        // from the reply's credit record. The last argument marks a return; calls that omit it are
        // treated as sales.
        doc.figures = InvoiceFigureRules::fromBill(reply, "9876543210", "118.0", "118.0", "0", "118.0",
                                                   "", "", c.isReturn);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        PdfTools::write(pdf, InvoicePage::a4Pdf(doc));
        // Runs of spaces and line breaks become single spaces, so a label and its figure match
        // however far apart the page sets them.
        const QString text = PdfTools::text(pdf).simplified();
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.name << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden)
            EXPECT_FALSE(text.contains(s)) << c.name << ": " << s.toStdString() << "\n" << text.toStdString();
        // A bill's invoice number is given at the save; the caller fills it in, never with the
        // order id.
        EXPECT_TRUE(doc.figures.invoiceNo.isEmpty()) << c.name;
        EXPECT_EQ(doc.figures.orderId, QStringLiteral("INV-42")) << c.name;
    }
}
