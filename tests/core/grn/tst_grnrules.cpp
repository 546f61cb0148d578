// Cart line figures, the "Add Product" checks and figures, the save request and the payment checks.

#include "cartstore/grnproducttable.h"
#include "common/comman.h"
#include "common/errors.h"
#include "grn/grnrules.h"
#include "grn/pendinggrn.h"
#include "json/record.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <gtest/gtest.h>

namespace {
// Builds a cart line from the five inputs the tax arithmetic needs and fills the rest with fixed
// values, so a test can vary one figure and still have a complete line to save. Discount is a
// rupee amount for the whole line; gst and cess are percentages. A test that needs another MRP or
// a catalogue id sets it on the returned copy.
GrnProductTableData cartLine(double q, double pp, double d, int gst, int cess)
{
    GrnProductTableData line;
    line.quantity = q;
    line.purchasePrice = pp;
    line.discount = d;
    line.gst = gst;
    line.cess = cess;
    line.mrp = 60;
    line.sellingPrice = 55;
    line.productName = QStringLiteral("Tea");
    line.barcode = QStringLiteral("890100");
    line.categoryId = QStringLiteral("3");
    line.hsnNo = QStringLiteral("0902");
    line.exp_time = QStringLiteral("2027-01-01");
    line.alertOnProductQuantity = QStringLiteral("0");
    line.rouge = QStringLiteral("N");
    line.measureUnit = QStringLiteral("U");
    return line;
}

// Zeroes all three prices of a form. Zero passes the price checks, and any quantity times zero
// stays zero, so a refusal of such a line can only come from a limit on the quantity itself.
void freeSample(GrnRules::LineForm &f)
{
    f.mrp = f.sellingPrice = f.purchasePrice = QStringLiteral("0");
}

// The starting point for the dialog checks: purchase 50, selling 90 and MRP 100 are in the order
// the checks demand, and 2 × 50 gives a taxable amount of 100. Keep it acceptable as it stands,
// because each row of the checks table relies on its own change being what causes the message.
GrnRules::LineForm form()
{
    GrnRules::LineForm f;
    f.productName = QStringLiteral("Tea");
    f.categoryName = QStringLiteral("Grocery");
    f.mrp = QStringLiteral("100");
    f.sellingPrice = QStringLiteral("90");
    f.purchasePrice = QStringLiteral("50");
    f.quantity = QStringLiteral("2");
    return f;
}
}

TEST(GrnRules, cartLinesAndTheirTotal)
{
    // Taxable is quantity × purchase price less discount, and the total adds GST and cess together
    // on that same amount. The second row gives 2 × 50 − 5 = 95, then 95 × 1.19 = 113.05; cess is
    // not charged on top of GST.
    const struct {
        double q, pp, d;
        int gst, cess;
        const char *taxable, *total;
    } cases[] = {{2, 50, 10, 12, 0, "90.00", "100.80"},
                 {2, 50, 5, 18, 1, "95.00", "113.05"},
                 {3, 33.33, 0, 28, 12, "99.99", "139.99"}};
    double sum = 0;
    for (const auto &c : cases) {
        const auto line = cartLine(c.q, c.pp, c.d, c.gst, c.cess);
        EXPECT_EQ(Comman::formatDouble(GrnRules::taxable(line)), QString::fromLatin1(c.taxable));
        EXPECT_EQ(Comman::formatDouble(GrnRules::lineTotal(line)), QString::fromLatin1(c.total));
        // Adds the unrounded totals. The third line contributes 139.986, not the 139.99 it
        // displays, so the sum is 353.836 and is rounded to 353.84 only when formatted.
        sum += GrnRules::lineTotal(line);
    }
    EXPECT_EQ(Comman::formatDouble(sum), QStringLiteral("353.84"));
    // Whole rupees round to the nearest, with a half going up: 353.836 becomes 354 and 10.5
    // becomes 11, while 10.49 drops to 10.
    EXPECT_EQ(GrnRules::wholeRupees(sum), 354);
    EXPECT_EQ(GrnRules::wholeRupees(10.5), 11);
    EXPECT_EQ(GrnRules::wholeRupees(10.49), 10);
}

TEST(GrnRules, liveFiguresOfTheDialog)
{
    // The selling price includes tax, so tax is taken out before the cost is compared: 100 / 1.18
    // = 84.75, less 80 leaves 4.75. The percentage is on the purchase cost, 4.7458 / 80 = 5.93 %,
    // not on the selling price.
    const auto margin = GrnRules::marginOn(100, 80, 0, 1, 18, 0);
    EXPECT_EQ(Comman::formatDouble(margin.inRs), QStringLiteral("4.75"));
    EXPECT_EQ(Comman::formatDouble(margin.inPercent), QStringLiteral("5.93"));
    // The line discount is spread over the quantity before it lowers the cost: 10 over 2 pieces is
    // 5 each, so the cost is 75. That gives 84.75 − 75 = 9.75, and the percentage is on 75 too,
    // hence 12.99.
    const auto withDiscount = GrnRules::marginOn(100, 80, 10, 2, 18, 0);
    EXPECT_EQ(Comman::formatDouble(withDiscount.inRs), QStringLiteral("9.75"));
    EXPECT_EQ(Comman::formatDouble(withDiscount.inPercent), QStringLiteral("12.99"));
    // A loss keeps its sign instead of stopping at zero: 90 / 1.18 = 76.27, which is 3.73 under
    // the cost of 80.
    const auto loss = GrnRules::marginOn(90, 80, 0, 1, 18, 0);
    EXPECT_EQ(Comman::formatDouble(loss.inRs), QStringLiteral("-3.73"));
    EXPECT_EQ(Comman::formatDouble(loss.inPercent), QStringLiteral("-4.66"));
    EXPECT_EQ(GrnRules::discountPercent(100, 90), QStringLiteral("10.00"));
    // With an MRP of zero there is nothing to take a percentage of, so the answer is a plain zero
    // instead of a division by zero.
    EXPECT_EQ(GrnRules::discountPercent(0, 90), QStringLiteral("0.00"));
    // A selling price of zero, or a quantity of zero over which no discount can be spread, gives
    // zero for both figures. The exact comparison also rules out NaN, which equals nothing.
    for (const auto &f : {GrnRules::marginOn(0, 80, 0, 1, 18, 0), GrnRules::marginOn(100, 80, 10, 0, 18, 0)}) {
        EXPECT_EQ(f.inRs, 0);
        EXPECT_EQ(f.inPercent, 0);
    }
}

TEST(GrnRules, checksRunInOrderWithTheirMessages)
{
    // The first two rows break two fields at once and expect the message of the earlier one, which
    // fixes the order: product name, then category, then MRP. Messages are compared letter for
    // letter, including odd spellings, trailing spaces and the differing capital in the two MRP
    // messages for a blank and for a non-number.
    const struct {
        std::function<void(GrnRules::LineForm &)> change;
        const char *message;
    } cases[] = {
        {[](auto &f) { f.productName = QStringLiteral("  "); f.categoryName = QStringLiteral("None"); },
         "Poroduct Name should not be empty"},
        {[](auto &f) { f.categoryName = QStringLiteral("None"); f.mrp.clear(); }, "Select Category please"},
        {[](auto &f) { f.mrp = QStringLiteral(" "); }, "MRP should not be empty and it should be number "},
        {[](auto &f) { f.mrp = QStringLiteral("ten"); }, "MRP Should not be empty and it should be number "},
        {[](auto &f) { f.sellingPrice.clear(); }, "Selling Price Should not be empty and it should be number "},
        {[](auto &f) { f.sellingPrice = QStringLiteral("101"); }, "Selling Price Should not greater than MRP"},
        {[](auto &f) { f.purchasePrice = QStringLiteral("x"); },
         "Purchase price should not be empty and it should be number "},
        {[](auto &f) { f.purchasePrice = QStringLiteral("95"); },
         "Purchase price should not greater than MRP or selling price"},
        {[](auto &f) { f.quantity = QStringLiteral("0"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.quantity = QStringLiteral("-2"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.quantity = QStringLiteral("two"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.alertQuantity = QStringLiteral("5"); f.quantity = QStringLiteral("3"); },
         "Alert quantity should not greater than quantity"},
        {[](auto &f) { f.discount = QStringLiteral("100%"); }, "Discount should not 100 % or greater"},
        {[](auto &f) { f.discount = QStringLiteral("150"); }, "Discount should not be greater than Taxable amount"},
        {[](auto &f) { f.discount = QStringLiteral("ten"); }, "Error !! Seems like it is not a valid number"},
        {[](auto &f) { f.discount = QStringLiteral("-5"); }, "Discount should not be negative"},
        // Figures beyond the doubles or below zero, and quantities whose line overflows.
        {[](auto &f) { f.mrp = QStringLiteral("1e309"); }, "MRP Should not be empty and it should be number "},
        {[](auto &f) { f.mrp = QStringLiteral("Infinity"); }, "MRP Should not be empty and it should be number "},
        {[](auto &f) { f.mrp = QStringLiteral("-100"); }, "MRP Should not be empty and it should be number "},
        {[](auto &f) { f.mrp = QStringLiteral("-100"); f.sellingPrice = QStringLiteral("-200");
                       // These three negative prices still satisfy purchase ≤ selling ≤ MRP, so
                       // the comparisons between prices would let them through. Only a check of
                       // the sign, made on the MRP first, refuses the line.
                       f.purchasePrice = QStringLiteral("-300"); },
         "MRP Should not be empty and it should be number "},
        {[](auto &f) { f.sellingPrice = QStringLiteral("-Infinity"); },
         "Selling Price Should not be empty and it should be number "},
        {[](auto &f) { f.sellingPrice = QStringLiteral("-1"); f.purchasePrice = QStringLiteral("-2"); },
         "Selling Price Should not be empty and it should be number "},
        {[](auto &f) { f.purchasePrice = QStringLiteral("-5"); },
         "Purchase price should not be empty and it should be number "},
        {[](auto &f) { f.purchasePrice = QStringLiteral("-Infinity"); },
         "Purchase price should not be empty and it should be number "},
        {[](auto &f) { f.quantity = QStringLiteral("Infinity"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.quantity = QStringLiteral("1e309"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.quantity = QStringLiteral("1e308"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.quantity = QStringLiteral("2e306"); }, "Quantity should not zero (0) or less than"},
        // A free sample: no figure of the line overflows, the quantity is still absurd.
        {[](auto &f) { freeSample(f); f.quantity = QStringLiteral("1e308"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { freeSample(f); f.quantity = QStringLiteral("1e300"); }, "Quantity should not zero (0) or less than"},
        {[](auto &f) { freeSample(f); f.quantity = QStringLiteral("1000000000.5"); },
         "Quantity should not zero (0) or less than"},
        {[](auto &f) { f.alertQuantity = QStringLiteral("-Infinity"); },
         "Alert quantity should not greater than quantity"},
        {[](auto &f) { f.discount = QStringLiteral("1e309"); }, "Error !! Seems like it is not a valid number"},
    };
    for (const auto &c : cases) {
        // A fresh form for each row, so that one row's broken field cannot cause the next row's
        // message.
        auto f = form();
        c.change(f);
        const auto result = GrnRules::check(f);
        // Must be an ASSERT: the next line dereferences the optional, which is only valid when a
        // message was given.
        ASSERT_TRUE(result.message) << c.message;
        EXPECT_EQ(*result.message, QString::fromUtf8(c.message));
    }
}

TEST(GrnRules, aCheckedLineCarriesRoundedPricesAndADiscountInPaise)
{
    auto f = form();
    // The MRP and purchase price carry a third decimal so that rounding to paise shows: 100.004
    // becomes 100 and 33.336 becomes 33.34.
    f.mrp = QStringLiteral("100.004");
    f.sellingPrice = QStringLiteral("100");
    f.purchasePrice = QStringLiteral("33.336");
    f.quantity = QStringLiteral("3");
    f.discount = QStringLiteral("3.3333%");
    // An alert quantity that is not a number does not stop the line; it is carried on as "0".
    f.alertQuantity = QStringLiteral("abc");
    f.unitLabel = QStringLiteral("KiloGram");
    f.expiryDate.clear();
    const auto result = GrnRules::check(f);
    // The message is dereferenced only when the assertion fails, which is exactly when there is
    // one.
    ASSERT_FALSE(result.message) << result.message->toStdString();
    EXPECT_EQ(result.line.mrp, 100);
    EXPECT_EQ(result.line.purchasePrice, 33.34);
    EXPECT_EQ(result.line.alertQuantity, QStringLiteral("0"));
    // The percentage is taken of the rounded price, 33.34 × 3 = 100.02, and the result is rounded
    // to paise: 3.33397 becomes 3.33. From here on the discount is an amount, no longer a
    // percentage.
    EXPECT_EQ(result.line.discount, 3.33); // 3.3333 % of 100.02
    const GrnLineValues values = GrnRules::lineValues(f, result.line, QStringLiteral("X1"), QStringLiteral("3"),
                                                      QStringLiteral("7"));
    EXPECT_EQ(values.discount, QStringLiteral("3.33"));
    // An empty expiry is written as this far-off date, so the saved line has a date even when none
    // was entered.
    EXPECT_EQ(values.exp_time, QStringLiteral("2099-01-01"));
    EXPECT_EQ(values.measureUnit, QStringLiteral("K"));
    EXPECT_EQ(values.distributorId, QStringLiteral("7"));
    // This total is rounded price × quantity, 100.02; the discount of 3.33 is not taken off it.
    EXPECT_DOUBLE_EQ(values.total, 33.34 * 3);
}

TEST(GrnRules, gstLabelComparesStateCodes)
{
    // The first two characters decide: 29 against 29 is GST, 29 against 27 is IGST. A missing
    // distributor code does not match 29 and gives IGST, yet goes with a shop code of "NA" as GST.
    // A missing shop code beside a one-character distributor code is GST as well.
    const struct {
        std::optional<QString> shop, distributor;
        const char *label;
    } cases[] = {{QStringLiteral("29AAA"), QStringLiteral("29BBB"), "GST"},
                 {QStringLiteral("29AAA"), QStringLiteral("27BBB"), "IGST"},
                 {QStringLiteral("NA"), std::nullopt, "GST"},
                 {std::nullopt, QStringLiteral("2"), "GST"},
                 {QStringLiteral("29AAA"), std::nullopt, "IGST"}};
    for (const auto &c : cases)
        EXPECT_EQ(GrnRules::gstLabel(c.shop, c.distributor), QString::fromLatin1(c.label));
}

TEST(GrnRules, theSaveRequestIsWrittenExactly)
{
    GrnRules::SaveForm saveForm;
    // A null paid amount goes out as "0", whereas the single space in the invoice number is sent
    // unchanged: building the note does not trim or check it.
    saveForm.paid = QString();
    saveForm.invoiceNo = QStringLiteral(" ");
    saveForm.invoiceDate = QStringLiteral("2026-12-10");
    auto line = cartLine(2, 40, 0, 5, 0);
    // Puts the MRP below the line's selling price of 55. The note copies the figures as given;
    // comparing prices belongs to GrnRules::check.
    line.mrp = 50;
    // The catalogue product a line was opened from reaches the shop file's save, never the wire.
    line.catelogId = QStringLiteral("7");
    // The total is passed in and written as received: 354 goes out although this one line comes to
    // 2 × 40 × 1.05 = 84.
    const SaveGrnModel::Info info = GrnRules::note(saveForm, {line}, QStringLiteral("4"), QStringLiteral("12"), 354);
    // An ASSERT, because the next line indexes the first product.
    ASSERT_EQ(info.products.size(), 1u);
    EXPECT_EQ(info.products[0].productCatelogId, QStringLiteral("7"));
    // Lines that add up past the doubles make no note.
    EXPECT_THROW(GrnRules::note(saveForm, {line, line}, QStringLiteral("4"), QStringLiteral("12"), INFINITY), PosError);
    SaveGrnNtwArgument argument{info};
    // Compares the whole text, so key order, quoting and nulls count as well as values. Prices and
    // quantity are strings with a decimal, such as "40.0", while GST and cess are strings without
    // one.
    EXPECT_EQ(Json::toText(argument).toStdString(),
              R"({"info":{"distributorId":"4","empId":1,"InvoiceDate":"2026-12-10","invoiceNo":" ","paid":"0",)"
              R"("payment":"Cash","products":[{"alertOnProductQuantity":"0","barcode":"890100","categoryId":"3",)"
              R"("cess":"0","quantity":"2.0","discount":"0.0","exp_time":"2027-01-01","gst":"5","hsnNo":"0902",)"
              R"("mrp":"50.0","parentPosition":"1","productName":"Tea","purchasePrice":"40.0","rouge":"N",)"
              R"("sellingPrice":"55.0","measureUnit":"U","empId":null}],"shopId":"12","total":"354.0","chequeNo":"0"}})");
}

TEST(GrnRules, saveAndPaymentChecks)
{
    GrnRules::SaveForm f;
    f.invoiceNo = QStringLiteral("A1");
    // Leaving paid empty is allowed, and so is a number with digits on only one side of the point.
    for (const char *paid : {"", "0", "500", "500.50", "12.", ".5"}) {
        f.paid = QString::fromLatin1(paid);
        EXPECT_FALSE(GrnRules::checkSave(f)) << paid;
    }
    // Four hundred nines are all digits yet exceed the largest double, about 1.8e308, so checking
    // the characters alone would accept them. The array has to outlive both tables below, which
    // hold bare pointers into it.
    const QByteArray beyondTheDoubles(400, '9');
    for (const char *paid : {".", "1.2.3", beyondTheDoubles.constData()}) {
        f.paid = QString::fromLatin1(paid);
        EXPECT_EQ(GrnRules::checkSave(f), QStringLiteral("Paid should be number"));
    }
    // Paid goes back to an accepted value, so the invoice number is the only thing left to refuse.
    f.paid.clear();
    f.invoiceNo.clear();
    EXPECT_EQ(GrnRules::checkSave(f), QStringLiteral("Invoice number should not empty"));

    // A null message marks an accepted payment. The text "0" passes only where zeroAllowed is
    // true, and a cheque number is demanded for the mode "Cheque" but not for "Cash".
    const struct {
        const char *amount, *mode, *cheque;
        bool zeroAllowed;
        const char *message;
    } cases[] = {{"", "Cash", "", false, "Amount Should not be empty"},
                 {"0", "Cash", "", false, "Amount Should be greater than Zero"},
                 {"0", "Cash", "", true, nullptr},
                 {"0.0", "Cash", "", false, nullptr},
                 {".", "Cash", "", false, "Amount Should be number"},
                 {"1.2.3", "Cash", "", false, "Amount Should be number"},
                 {beyondTheDoubles.constData(), "Cash", "", false, "Amount Should be number"},
                 {"100", "Cheque", "", false, "Cheque Numbe Should not be empty"},
                 {"100", "Cheque", "4411", false, nullptr}};
    for (const auto &c : cases) {
        const auto message = GrnRules::checkPayment(QString::fromLatin1(c.amount), QString::fromLatin1(c.mode),
                                                    QString::fromLatin1(c.cheque), c.zeroAllowed);
        // The two outcomes need separate checks: an accepted payment returns an empty optional,
        // which does not equal any QString, not even a null one.
        if (c.message)
            EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.amount;
        else
            EXPECT_FALSE(message) << c.amount;
    }
}

TEST(GrnRules, anEditedLineBringsItsOwnFigures)
{
    // Reopening a line turns its numbers back into text: the doubles gain a decimal ("2.0", "5.0")
    // and the integer GST stays "18". The distributor is not held on the line, so the caller
    // supplies it.
    auto opened = cartLine(2, 50, 5, 18, 1);
    opened.catelogId = QStringLiteral("7");
    const auto record = GrnRules::recordOfLine(opened, QStringLiteral("4"));
    EXPECT_EQ(record.productCatelogId, QStringLiteral("7"));
    EXPECT_EQ(record.quantity, QStringLiteral("2.0"));
    EXPECT_EQ(record.discount, QStringLiteral("5.0"));
    EXPECT_EQ(record.gst, QStringLiteral("18"));
    EXPECT_EQ(record.distributorId, QStringLiteral("4"));
    EXPECT_EQ(GrnRules::unitLabel(QStringLiteral("GM")), QStringLiteral("Gram"));
    // A unit without a code of its own, here "NA", passes through unchanged.
    EXPECT_EQ(GrnRules::unitCode(QStringLiteral("NA")), QStringLiteral("NA"));
}

// A GRN whose answer was lost is only the history row of its own invoice number: a later
// delivery of the same goods and total from the same distributor under another number is a GRN
// of its own, never taken for the lost one.
TEST(PendingGrnMatch, aRowOfAnotherInvoiceNumberIsNeverTheNotedGrn)
{
    // The noted line is 10 × 50 without tax, which equals the noted total of 500.
    const QJsonObject note = PendingGrn::note(QStringLiteral("1"), QStringLiteral("INV-1"), QStringLiteral("2026-12-16"),
                                              QStringLiteral("500"), {cartLine(10, 50, 0, 0, 0)});
    // Distributor and total agree with the note throughout, so the invoice number alone decides
    // each result below.
    GrnHistory::Records row;
    row.grnTransactionId = QStringLiteral("7");
    row.distributorId = QStringLiteral("1");
    row.total = QStringLiteral("500");
    // Spaces around the invoice number are ignored, but case is not, and an empty number does not
    // stand for any invoice.
    for (const auto &[invoice, same] : {std::pair{"INV-1", true}, std::pair{" INV-1 ", true}, std::pair{"INV-2", false},
                                        std::pair{"", false}, std::pair{"inv-1", false}}) {
        row.grnInvoiceNo = QString::fromLatin1(invoice);
        EXPECT_EQ(PendingGrn::mayBe(row, note), same) << invoice;
    }
}
