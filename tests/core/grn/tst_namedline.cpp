#include "grn/grnrules.h"
#include "grn/namedline.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {
GrnRules::LineForm lineOf(const char *quantity, const char *pp, const char *mrp, const char *sp, const char *gst,
                          const char *hsn)
{
    GrnRules::LineForm f;
    f.quantity = QString::fromLatin1(quantity);
    f.purchasePrice = QString::fromLatin1(pp);
    f.mrp = QString::fromLatin1(mrp);
    f.sellingPrice = QString::fromLatin1(sp);
    f.gst = QString::fromLatin1(gst);
    f.hsn = QString::fromLatin1(hsn);
    f.categoryName = QStringLiteral("None");
    return f;
}

const GrnRules::LineForm freshLine = lineOf("1", "", "", "", "0", "0");

// An entry of a dal at GST 5, HSN 0713 and no cess, as the line dialog's fields hold it.
NamedLine::Figures dal(const char *quantity, const char *purchasePrice, const char *mrp = "100",
                       const char *discount = "")
{
    return {.quantity = QString::fromLatin1(quantity),
            .purchasePrice = QString::fromLatin1(purchasePrice),
            .mrp = QString::fromLatin1(mrp),
            .sellingPrice = QStringLiteral("95"),
            .gst = QStringLiteral("5"),
            .hsn = QStringLiteral("0713"),
            .cess = QStringLiteral("0"),
            .discount = QString::fromLatin1(discount),
            .expiry = QString(),
            .rouge = false};
}
}

// "Receive it" keeps every figure typed for the delivery, takes the product's where none was
// typed, and names both kinds, with the product's figure beside a typed one that differs; a
// product value typed is named as what the line changes on the product.
TEST(NamedLine, ReceivingAsAStoredProductKeepsWhatWasTypedForTheDelivery)
{
    GrnRules::LineForm stored = lineOf("0", "0", "1000", "950", "5", "0802");
    stored.productName = QStringLiteral("Kaju Pack");
    const GrnRules::LineForm typed = lineOf("8", "900", "", "", "0", "0");
    const NamedLine::Received out =
        NamedLine::receivedAs(typed, freshLine, stored, LineTouch::touched(freshLine, typed),
                              NamedLine::Prices::deliveryOnly);
    EXPECT_EQ(out.form.productName, "Kaju Pack");
    EXPECT_EQ(out.form.quantity, "8");
    EXPECT_EQ(out.form.purchasePrice, "900");
    EXPECT_EQ(out.form.mrp, "1000");
    EXPECT_EQ(out.form.sellingPrice, "950");
    EXPECT_EQ(out.form.gst, "5");
    EXPECT_EQ(out.form.hsn, "0802");
    EXPECT_TRUE(out.words.contains("quantity 8, purchase price 900 (the product holds 0)")) << out.words.toStdString();
    EXPECT_TRUE(out.words.contains("where nothing was typed: MRP 1000, selling price 950, GST 5, HSN 0802."))
        << out.words.toStdString();
    EXPECT_TRUE(out.words.contains("The product keeps its stored values.")) << out.words.toStdString();

    // A typed GST and HSN stay over the product's, and are named as its change.
    const GrnRules::LineForm taxed = lineOf("2", "900", "1000", "960", "12", "0801");
    const NamedLine::Received kept =
        NamedLine::receivedAs(taxed, freshLine, stored, LineTouch::touched(freshLine, taxed),
                              NamedLine::Prices::deliveryOnly);
    EXPECT_EQ(kept.form.gst, "12");
    EXPECT_EQ(kept.form.hsn, "0801");
    EXPECT_EQ(kept.form.sellingPrice, "960");
    EXPECT_TRUE(kept.words.contains(
        "Changed on the product, as typed or picked here: GST 12 (the product holds 5), HSN 0801 (the product holds 0802)."))
        << kept.words.toStdString();
    EXPECT_FALSE(kept.words.contains("where nothing was typed")) << kept.words.toStdString();
}

// Prices typed at "Receive it" that are not the product's: the words say what the save does with
// them, as the save books them (the product takes them, a second product of its code and name is
// made, or they stay the delivery's), and never that the product keeps what the save changes.
TEST(NamedLine, TypedPricesAreNamedAsTheSaveBooksThem)
{
    GrnRules::LineForm stored = lineOf("0", "128.0", "160.0", "150.0", "5", "0713");
    stored.productName = QStringLiteral("Toor Dal 1kg");
    stored.barcode = QStringLiteral("8901000000101");
    const GrnRules::LineForm typed = lineOf("10", "125", "165", "155", "0", "0");
    const struct
    {
        NamedLine::Prices prices;
        const char *said;
        bool keeps;
    } cases[] = {
        {.prices = NamedLine::Prices::ontoProduct,
         .said = "Changed on the product at the save, as typed here: purchase price 125 (the product holds 128.0), "
                 "MRP 165 (the product holds 160.0), selling price 155 (the product holds 150.0).",
         .keeps = false},
        {.prices = NamedLine::Prices::secondProduct,
         .said = "the save makes a second product Toor Dal 1kg of barcode 8901000000101 at purchase price 125, MRP "
                 "165, selling price 155, with this line's values. The one at purchase price 128.0, MRP 160.0, "
                 "selling price 150.0 keeps its stock and prices",
         .keeps = false},
        {.prices = NamedLine::Prices::deliveryOnly,
         .said = "The prices are this delivery's: the product keeps its own (purchase price 128.0, MRP 160.0, "
                 "selling price 150.0).",
         .keeps = true},
    };
    for (const auto &c : cases) {
        const NamedLine::Received out =
            NamedLine::receivedAs(typed, freshLine, stored, LineTouch::touched(freshLine, typed), c.prices);
        SCOPED_TRACE(out.words.toStdString());
        EXPECT_EQ(out.form.purchasePrice, "125");
        EXPECT_TRUE(out.words.contains(QString::fromLatin1(c.said)));
        EXPECT_EQ(out.words.contains("The product keeps its stored values."), c.keeps);
        // The same words stand before the save of a line scanned and priced anew.
        EXPECT_TRUE(NamedLine::pricesWords(out.form, stored, c.prices).contains(QString::fromLatin1(c.said)));
    }
    // At the product's own prices nothing is said of them.
    EXPECT_EQ(NamedLine::pricesWords(stored, stored, NamedLine::Prices::secondProduct), QString());
}

// Over every set of product values touched, with each value of the form other than the
// product's: a value the clerk left alone is booked as the product holds it, a touched one as
// typed, and the words name exactly the touched ones as the product's changes (category and
// unit are the product's at "Receive it" whatever the form held).
TEST(NamedLine, OnlyTheValuesTheClerkTouchedChangeTheProduct)
{
    GrnRules::LineForm stored = lineOf("0", "31", "45", "40", "18", "3401");
    stored.productName = QStringLiteral("Bath Soap 100g");
    stored.categoryName = QStringLiteral("Grocery");
    stored.alertQuantity = QStringLiteral("5");
    stored.unitLabel = QStringLiteral("Unit");
    stored.expiryDate = QStringLiteral("2027-12-31");
    GrnRules::LineForm given = lineOf("1", "31", "45", "40", "0", "0");
    given.expiryDate = QStringLiteral("2026-12-18");
    const GrnRules::LineForm typed = [] {
        GrnRules::LineForm f = lineOf("6", "31", "45", "40", "12", "3402");
        f.categoryName = QStringLiteral("Dairy");
        f.cess = QStringLiteral("12");
        f.rouge = true;
        f.alertQuantity = QStringLiteral("9");
        f.unitLabel = QStringLiteral("KiloGram");
        f.expiryDate = QStringLiteral("2027-02-09");
        return f;
    }();
    const struct
    {
        LineTouch::Field field;
        const char *changed;
    } fields[] = {{LineTouch::category, nullptr},
                  {LineTouch::gst, "GST 12 (the product holds 18)"},
                  {LineTouch::hsn, "HSN 3402 (the product holds 3401)"},
                  {LineTouch::cess, "cess 12 (the product holds 0)"},
                  {LineTouch::alertQuantity, "alert quantity 9 (the product holds 5)"},
                  {LineTouch::unit, nullptr},
                  {LineTouch::expiry, "expiry 09-02-2027 (the product holds 31-12-2027)"},
                  {LineTouch::rouge, "Rouge on (the product has it off)"}};
    for (LineTouch::Touched touched = 0; touched < (1u << 8); ++touched) {
        SCOPED_TRACE(touched);
        // The fields touched hold the typed values, the others what the form was given.
        const GrnRules::LineForm now = LineTouch::booked(typed, given, touched);
        ASSERT_EQ(LineTouch::touched(given, now), touched);
        const GrnRules::LineForm line = LineTouch::booked(now, stored, touched);
        EXPECT_EQ(LineTouch::touched(stored, line), touched);
        const NamedLine::Received out =
            NamedLine::receivedAs(now, freshLine, stored, touched, NamedLine::Prices::deliveryOnly);
        const LineTouch::Touched kept = touched & ~(LineTouch::category | LineTouch::unit);
        EXPECT_EQ(out.touched, kept);
        EXPECT_EQ(LineTouch::touched(stored, out.form), kept);
        for (const auto &f : fields) {
            if (f.changed) {
                EXPECT_EQ(out.words.contains(QString::fromLatin1(f.changed)), bool(kept & f.field))
                    << out.words.toStdString();
            }
        }
        EXPECT_EQ(out.words.contains("The product keeps its stored values."), kept == 0) << out.words.toStdString();
    }
}

// A line of the GRN cart edited again: the cart keeps the set the clerk touched with the line
// (LineTouch::text), and the line reopens on the product as it is stored now, corrected since the
// line was written, with each touched value as the line holds it, over every set. A line written
// before the set was kept, or holding a text that is no set, keeps all its values as written.
TEST(NamedLine, ACartLineReopensOnTheProductAsStoredNowKeepingWhatWasTyped)
{
    GrnRules::LineForm storedNow = lineOf("0", "31", "45", "40", "0", "34019999");
    storedNow.categoryName = QStringLiteral("Personal Care");
    storedNow.alertQuantity = QStringLiteral("10");
    storedNow.unitLabel = QStringLiteral("Unit");
    storedNow.expiryDate = QStringLiteral("2028-06-30");
    GrnRules::LineForm inCart = lineOf("6", "31", "45", "40", "18", "3401");
    inCart.categoryName = QStringLiteral("Grocery");
    inCart.cess = QStringLiteral("12");
    inCart.rouge = true;
    inCart.alertQuantity = QStringLiteral("3");
    inCart.unitLabel = QStringLiteral("KiloGram");
    inCart.expiryDate = QStringLiteral("2027-02-09");
    for (LineTouch::Touched touched = 0; touched < (1u << 8); ++touched) {
        SCOPED_TRACE(touched);
        const LineTouch::Touched kept = LineTouch::ofLine(LineTouch::text(touched));
        ASSERT_EQ(kept, touched);
        const GrnRules::LineForm reopened = LineTouch::booked(inCart, storedNow, kept);
        EXPECT_EQ(LineTouch::touched(storedNow, reopened), touched);
        EXPECT_EQ(LineTouch::touched(inCart, reopened), LineTouch::every & ~touched);
        EXPECT_EQ(reopened.quantity, inCart.quantity);
        EXPECT_EQ(reopened.purchasePrice, inCart.purchasePrice);
    }
    for (const std::optional<QString> &old : {std::optional<QString>(), std::optional(QStringLiteral("")),
                                              std::optional(QStringLiteral("x")), std::optional(QStringLiteral("256"))}) {
        EXPECT_EQ(LineTouch::ofLine(old), LineTouch::every);
        EXPECT_EQ(LineTouch::touched(inCart, LineTouch::booked(inCart, storedNow, LineTouch::ofLine(old))), 0u);
    }
}

// "Join" adds the quantities at the price and discount that keep the invoice's amount for both
// entries; what the line does not take from the entry is named.
TEST(NamedLine, JoiningKeepsTheAmountOfBothEntries)
{
    const struct
    {
        NamedLine::Figures inCart, typed;
        const char *quantity, *price, *discount, *said;
    } cases[] = {
        {.inCart = dal("5", "80"),
         .typed = dal("5", "82"),
         .quantity = "10.0",
         .price = "81.0",
         .discount = "",
         .said = "comes to 810.00 before tax, as the two entries do (810.00)"},
        {.inCart = dal("5", "80"),
         .typed = dal("5", "80.0"),
         .quantity = "10.0",
         .price = "80.0",
         .discount = "",
         .said = "quantity 10.0 (5.0 + 5.0) at purchase price 80.0."},
        {.inCart = dal("3", "80"),
         .typed = dal("4", "82", "110"),
         .quantity = "7.0",
         .price = "81.15",
         .discount = "0.05",
         .said = "less a discount of 0.05, so the line comes to 568.00 before tax, as the two entries do (568.00)"},
        // The invoice's 780: 5 × 80 less 10 and 5 × 82 less 20.
        {.inCart = dal("5", "80", "100", "10"),
         .typed = dal("5", "82", "100", "20"),
         .quantity = "10.0",
         .price = "81.0",
         .discount = "30.0",
         .said = "at purchase price 81.0, the prices 80.0 and 82.0 averaged by quantity, less a discount of 30.0, so "
                 "the line comes to 780.00 before tax, as the two entries do (780.00)."},
        {.inCart = dal("5", "80", "100", "10"),
         .typed = dal("5", "80"),
         .quantity = "10.0",
         .price = "80.0",
         .discount = "10.0",
         .said = "less a discount of 10.0, so the line comes to 790.00 before tax"},
    };
    for (const auto &c : cases) {
        const NamedLine::Outcome out = NamedLine::joined(c.inCart, c.typed, QStringLiteral("Kala Chana"));
        SCOPED_TRACE(out.words.toStdString());
        EXPECT_FALSE(out.apart);
        EXPECT_EQ(out.figures.quantity, QString::fromLatin1(c.quantity));
        EXPECT_EQ(out.figures.purchasePrice, QString::fromLatin1(c.price));
        EXPECT_EQ(out.figures.discount, QString::fromLatin1(c.discount));
        EXPECT_EQ(out.figures.mrp, c.inCart.mrp);
        EXPECT_TRUE(out.words.contains(QString::fromLatin1(c.said)));
    }
    const NamedLine::Outcome differs = NamedLine::joined(cases[2].inCart, cases[2].typed, QStringLiteral("Kala Chana"));
    EXPECT_TRUE(differs.words.contains("keeps its MRP 100 (typed here 110)")) << differs.words.toStdString();

    // The expiry and Rouge stay the line's, and are named when the entry's differ.
    NamedLine::Figures picked = cases[0].typed;
    NamedLine::Figures held = cases[0].inCart;
    held.expiry = QStringLiteral("2026-12-31");
    picked.expiry = QStringLiteral("2027-02-09");
    picked.rouge = true;
    const NamedLine::Outcome kept = NamedLine::joined(held, picked, QStringLiteral("Kala Chana"));
    EXPECT_EQ(kept.figures.expiry, held.expiry);
    EXPECT_FALSE(kept.figures.rouge);
    EXPECT_TRUE(kept.words.contains("expiry 31-12-2026 (picked here 09-02-2027), Rouge off (on here)"))
        << kept.words.toStdString();
}

// One line bears one rate: entries at two GST or cess rates are not joined, and the words say so.
TEST(NamedLine, EntriesAtTwoTaxRatesStayApart)
{
    const NamedLine::Figures line = dal("3", "80");
    NamedLine::Figures atGst12 = dal("4", "82"), withCess = dal("4", "82");
    atGst12.gst = QStringLiteral("12");
    withCess.cess = QStringLiteral("12");
    for (const NamedLine::Figures &entry : {atGst12, withCess}) {
        const NamedLine::Outcome out = NamedLine::joined(line, entry, QStringLiteral("Kala Chana"));
        EXPECT_TRUE(out.apart);
        EXPECT_EQ(out.figures.quantity, line.quantity);
        EXPECT_TRUE(out.words.startsWith("Not joined: the line of Kala Chana is at ")) << out.words.toStdString();
    }
}

// The joined line's amount after discount and after tax is the two entries' whatever their
// prices, discounts, quantities (loose goods by weight, a free piece at price 0) and rates; the
// price stays within the entries' and the discount within the line.
TEST(NamedLine, AJoinedLineComesToTheTwoEntriesAfterDiscountAndTax)
{
    const struct
    {
        double q1, p1, d1, q2, p2, d2;
        qint64 gst, cess;
    } cases[] = {
        {5, 80, 10, 5, 82, 20, 5, 0},        {3, 80, 0, 4, 82, 0, 12, 0},          {1.5, 80.33, 0, 2.25, 79.99, 1.5, 18, 12},
        {1, 0, 0, 4, 10, 0, 0, 0},           {2, 99.99, 0, 1, 0.01, 0, 28, 12},    {7, 13.37, 5.55, 11, 12.12, 3.33, 28, 0},
        {0.125, 640, 0, 0.375, 655.5, 2, 5, 0}, {1, 10, 10, 1, 10, 0, 18, 0},     {1e6, 0.07, 0, 3, 0.09, 0, 5, 0},
    };
    for (const auto &c : cases) {
        const NamedLine::Entry joined = NamedLine::joinedEntry({c.q1, c.p1, c.d1}, {c.q2, c.p2, c.d2});
        const auto line = [&](double q, double p, double d) {
            PurchaseCartLine l;
            l.quantity = q;
            l.purchasePrice = p;
            l.discount = d;
            l.gst = c.gst;
            l.cess = c.cess;
            return l;
        };
        const PurchaseCartLine a = line(c.q1, c.p1, c.d1), b = line(c.q2, c.p2, c.d2);
        const PurchaseCartLine one = line(joined.quantity, joined.purchasePrice, joined.discount);
        SCOPED_TRACE(testing::Message() << c.q1 << " x " << c.p1 << " - " << c.d1 << " + " << c.q2 << " x " << c.p2
                                        << " - " << c.d2 << " -> " << joined.quantity << " x " << joined.purchasePrice
                                        << " - " << joined.discount);
        EXPECT_DOUBLE_EQ(joined.quantity, c.q1 + c.q2);
        EXPECT_NEAR(GrnRules::taxable(one), GrnRules::taxable(a) + GrnRules::taxable(b), 0.005);
        EXPECT_NEAR(GrnRules::lineTotal(one), GrnRules::lineTotal(a) + GrnRules::lineTotal(b), 0.01);
        EXPECT_LE(joined.purchasePrice, std::max(c.p1, c.p2));
        EXPECT_GE(joined.discount, 0);
        EXPECT_LE(joined.discount, joined.purchasePrice * joined.quantity);
        EXPECT_EQ(joined.purchasePrice, std::round(joined.purchasePrice * 100) / 100);
    }
}
