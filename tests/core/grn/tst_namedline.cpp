#include "grn/grnrules.h"
#include "grn/namedline.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {
const NamedLine::Figures fresh{"1", "", "", "", "0", "0", "0"};
}

// "Receive it" keeps every figure typed for the delivery, takes the product's where none was
// typed, and names both kinds, with the product's figure beside a typed one that differs.
TEST(NamedLine, ReceivingAsAStoredProductKeepsWhatWasTypedForTheDelivery)
{
    const NamedLine::Figures stored{"0", "0", "1000", "950", "5", "0802", "0"};
    const NamedLine::Figures typed{"8", "900", "", "", "0", "0", "0"};
    const NamedLine::Outcome out = NamedLine::receivedAs(typed, fresh, stored, QStringLiteral("Kaju Pack"));
    EXPECT_EQ(out.figures.quantity, "8");
    EXPECT_EQ(out.figures.purchasePrice, "900");
    EXPECT_EQ(out.figures.mrp, "1000");
    EXPECT_EQ(out.figures.sellingPrice, "950");
    EXPECT_EQ(out.figures.gst, "5");
    EXPECT_EQ(out.figures.hsn, "0802");
    EXPECT_TRUE(out.words.contains("quantity 8, purchase price 900 (the product holds 0)")) << out.words.toStdString();
    EXPECT_TRUE(out.words.contains("where nothing was typed: MRP 1000, selling price 950, GST 5, HSN 0802"))
        << out.words.toStdString();

    // A typed GST and HSN stay over the product's, and are named with them.
    const NamedLine::Figures taxed{"2", "900", "1000", "960", "12", "0801", "0"};
    const NamedLine::Outcome kept = NamedLine::receivedAs(taxed, fresh, stored, QStringLiteral("Kaju Pack"));
    EXPECT_EQ(kept.figures.gst, "12");
    EXPECT_EQ(kept.figures.hsn, "0801");
    EXPECT_EQ(kept.figures.sellingPrice, "960");
    EXPECT_TRUE(kept.words.contains("GST 12 (the product holds 5)")) << kept.words.toStdString();
    EXPECT_FALSE(kept.words.contains("where nothing was typed")) << kept.words.toStdString();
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
        {{"5", "80", "100", "95", "5", "0713", "0"}, {"5", "82", "100", "95", "5", "0713", "0"}, "10.0", "81.0", "",
         "comes to 810.00 before tax, as the two entries do (810.00)"},
        {{"5", "80", "100", "95", "5", "0713", "0"}, {"5", "80.0", "100", "95", "5", "0713", "0"}, "10.0", "80.0", "",
         "quantity 10.0 (5.0 + 5.0) at purchase price 80.0."},
        {{"3", "80", "100", "95", "5", "0713", "0"}, {"4", "82", "110", "95", "5", "0713", "0"}, "7.0", "81.15", "0.05",
         "less a discount of 0.05, so the line comes to 568.00 before tax, as the two entries do (568.00)"},
        // The invoice's 780: 5 × 80 less 10 and 5 × 82 less 20.
        {{"5", "80", "100", "95", "5", "0713", "0", "10"}, {"5", "82", "100", "95", "5", "0713", "0", "20"}, "10.0",
         "81.0", "30.0", "at purchase price 81.0, the prices 80.0 and 82.0 averaged by quantity, less a discount of "
                         "30.0, so the line comes to 780.00 before tax, as the two entries do (780.00)."},
        {{"5", "80", "100", "95", "5", "0713", "0", "10"}, {"5", "80", "100", "95", "5", "0713", "0"}, "10.0", "80.0",
         "10.0", "less a discount of 10.0, so the line comes to 790.00 before tax"},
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
    const NamedLine::Figures line{"3", "80", "100", "95", "5", "0713", "0"};
    for (const NamedLine::Figures &entry : {NamedLine::Figures{"4", "82", "100", "95", "12", "0713", "0"},
                                            NamedLine::Figures{"4", "82", "100", "95", "5", "0713", "12"}}) {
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
