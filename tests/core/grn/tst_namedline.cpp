#include "grn/namedline.h"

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

// "Join" adds the quantities at the price that keeps the invoice's amount for both entries;
// what the line does not take from the entry is named.
TEST(NamedLine, JoiningKeepsTheAmountOfBothEntries)
{
    const struct
    {
        NamedLine::Figures inCart, typed;
        const char *quantity, *price, *said;
    } cases[] = {
        {{"5", "80", "100", "95", "5", "0713", "0"}, {"5", "82", "100", "95", "5", "0713", "0"}, "10.0", "81.0",
         "comes to 810.00 before tax, as the two entries do (810.00)"},
        {{"5", "80", "100", "95", "5", "0713", "0"}, {"5", "80.0", "100", "95", "5", "0713", "0"}, "10.0", "80.0",
         "quantity 10.0 (5.0 + 5.0) at purchase price 80.0."},
        {{"3", "80", "100", "95", "5", "0713", "0"}, {"4", "82", "110", "95", "12", "0713", "0"}, "7.0", "81.14",
         "the two entries come to 568.00"},
    };
    for (const auto &c : cases) {
        const NamedLine::Outcome out = NamedLine::joined(c.inCart, c.typed, QStringLiteral("Kala Chana"));
        SCOPED_TRACE(out.words.toStdString());
        EXPECT_EQ(out.figures.quantity, QString::fromLatin1(c.quantity));
        EXPECT_EQ(out.figures.purchasePrice, QString::fromLatin1(c.price));
        EXPECT_EQ(out.figures.mrp, c.inCart.mrp);
        EXPECT_TRUE(out.words.contains(QString::fromLatin1(c.said)));
    }
    const NamedLine::Outcome differs = NamedLine::joined(cases[2].inCart, cases[2].typed, QStringLiteral("Kala Chana"));
    EXPECT_TRUE(differs.words.contains("keeps its MRP 100 (typed here 110), GST 5 (typed here 12)"))
        << differs.words.toStdString();
}
