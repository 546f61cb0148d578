/*
 * Checks the arithmetic, stored fields and row handling of the GRN and PRN carts through Database.
 * Discount, GST and cess arrive as text that the store has to parse before it writes, so a
 * parameterized test feeds malformed text to the insert and update calls. The other tests cover
 * edits, ids, barcode lookup and the separation between carts, each starting from empty carts.
 */
#include "cartfixtures.h"
#include "cartstore/cartstoreerror.h"
#include "temphome.h"

#include <gtest/gtest.h>

TEST(PurchaseCarts, TotalsChargeGstAndCessAfterTheDiscount)
{
    TempHome home;
    Database store;
    store.insertGrnProduct(grnValues(50, 4, QStringLiteral("20"), QStringLiteral("12"), QStringLiteral("1")));
    // 50 × 4 - 20 = 180, and GST and cess are both charged on that: 180 × 1.13 = 203.4. Charging
    // cess on top of GST would give 203.616.
    EXPECT_DOUBLE_EQ(store.getTotalInGrnCart(), 203.4);
    store.insertPrnProduct(grnValues(100, 2, QStringLiteral("10"), QStringLiteral("18"), QStringLiteral("0")));
    EXPECT_DOUBLE_EQ(store.getTotalInPrnCart(), 224.2);

    // A second line adds its amount; a discount above the line's worth is not clamped.
    store.insertGrnProduct(grnValues(10, 1, QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("0")));
    // 10 × 1 - 15 = -5 with no tax, so this line lowers the cart's total.
    EXPECT_DOUBLE_EQ(store.getTotalInGrnCart(), 203.4 - 5);
    EXPECT_DOUBLE_EQ(store.getTotalInPrnCart(), 224.2);
}

TEST(PurchaseCarts, AnEmptyCartTotalsZero)
{
    TempHome home;
    Database store;
    EXPECT_EQ(store.getTotalInGrnCart(), 0.0);
    EXPECT_EQ(store.getTotalInPrnCart(), 0.0);
}

TEST(PurchaseCarts, InsertFillsTheFixedFields)
{
    TempHome home;
    Database store;
    const qint64 id = store.insertGrnProduct(
        grnValues(50, 4, QStringLiteral("12.5"), QStringLiteral(" 18"), QStringLiteral("2")));
    const auto lines = store.getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    const GrnProductTableData &line = lines.front();
    EXPECT_EQ(line.id, id);
    EXPECT_EQ(line.measureUnit, QStringLiteral("U"));
    // The leading space in the given text is accepted, and the result is a whole number.
    EXPECT_EQ(line.gst, 18);
    EXPECT_EQ(line.cess, 2);
    EXPECT_DOUBLE_EQ(line.discount, 12.5);
    EXPECT_EQ(line.parentBarcode, QStringLiteral(""));
    EXPECT_EQ(line.description, std::optional<QString>(QStringLiteral("")));
    EXPECT_EQ(line.isOfferOnProduct, QStringLiteral("N"));
    EXPECT_EQ(line.freeProductKey, QStringLiteral("N"));
    EXPECT_EQ(line.free, QStringLiteral("N"));
    EXPECT_EQ(line.offerPerProduct, QStringLiteral("N"));
    // Not taken from the quantity, which also happens to be 4 here:
    // UpdateRewritesTheLineAndKeepsItsId finds the same text on a line of quantity 2.
    EXPECT_EQ(line.childPosition, QStringLiteral("4"));
    EXPECT_EQ(line.count, 1);
    EXPECT_EQ(line.parentPosition, -1);
    EXPECT_EQ(line.exp_time, QStringLiteral("2026-01-31"));
    // 50 × 4; the discount of 12.5 and the taxes are left out of the stored line total.
    EXPECT_DOUBLE_EQ(line.total, 200);
}

// One set of number texts with a single bad field, so that a refusal can be put down to it. The
// name becomes the test's suffix and must be unique.
struct BadText
{
    const char *name;
    const char *gst;
    const char *cess;
    const char *discount;
};

class BadNumberText : public ::testing::TestWithParam<BadText>
{};

TEST_P(BadNumberText, FailsBeforeAnythingIsWritten)
{
    const BadText c = GetParam();
    TempHome home;
    Database store;
    // A good line gives the update a real row to aim at, so a refusal there comes from the text,
    // and its GST of 5 shows later whether anything was overwritten.
    const qint64 id = store.insertGrnProduct(
        grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")));
    // The order differs between the two: grnValues takes discount, GST, cess, while BadText lists
    // GST, cess, discount.
    const GrnLineValues bad = grnValues(10, 1, QString::fromUtf8(c.discount), QString::fromUtf8(c.gst),
                                        QString::fromUtf8(c.cess));
    for (auto write : {std::function<void()>([&] { store.insertGrnProduct(bad); }),
                       std::function<void()>([&] { store.insertPrnProduct(bad); }),
                       std::function<void()>([&] { store.updateGrnProduct(bad, id); })}) {
        try {
            write();
            // Records the failure without leaving the loop, so the remaining calls are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const CartStoreError &e) {
            EXPECT_EQ(e.kind(), CartStoreError::Kind::Format);
        }
    }
    ASSERT_EQ(store.getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(store.getAllGrnCartProduct().front().gst, 5);
    EXPECT_TRUE(store.getAllPrnCartProduct().empty());
}

// GST must be a whole number, so 18.0 fails where 18 passes. A discount may have a fraction but
// must be finite: inf and nan are refused, as is 1e999, which exceeds the largest double of about
// 1.8e308.
INSTANTIATE_TEST_SUITE_P(Texts, BadNumberText,
                         ::testing::Values(BadText{"gstWithFraction", "18.0", "0", "0"},
                                           BadText{"gstEmpty", "", "0", "0"},
                                           BadText{"cessWord", "5", "one", "0"},
                                           BadText{"discountWord", "5", "0", "ten"},
                                           BadText{"discountEmpty", "5", "0", ""},
                                           BadText{"discountInf", "5", "0", "inf"},
                                           BadText{"discountMinusInf", "5", "0", "-inf"},
                                           BadText{"discountInfinity", "5", "0", "Infinity"},
                                           BadText{"discountNan", "5", "0", "nan"},
                                           BadText{"discountBeyondDoubles", "5", "0", "1e999"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PurchaseCarts, UpdateRewritesTheLineAndKeepsItsId)
{
    TempHome home;
    Database store;
    const qint64 first = store.insertGrnProduct(grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")));
    const qint64 second = store.insertGrnProduct(grnValues(20, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")));
    GrnLineValues edited = grnValues(30, 2, QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("0"));
    edited.distributorId = QStringLiteral("77");
    edited.measureUnit = QStringLiteral("K");
    EXPECT_EQ(store.updateGrnProduct(edited, second), 1);
    EXPECT_EQ(store.updateGrnProduct(edited, second + 10), 0);
    const auto lines = store.getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].id, first);
    EXPECT_DOUBLE_EQ(lines[0].purchasePrice, 10);
    EXPECT_EQ(lines[1].id, second);
    EXPECT_EQ(lines[1].distributorId, QStringLiteral("77"));
    EXPECT_EQ(lines[1].measureUnit, QStringLiteral("K"));
    EXPECT_EQ(lines[1].gst, 12);
    // This and the count were filled in at insert and read the same after the edit.
    EXPECT_EQ(lines[1].childPosition, QStringLiteral("4"));
    EXPECT_EQ(lines[1].count, 1);
}

TEST(PurchaseCarts, IdsRiseAndAreNotReusedPerCart)
{
    TempHome home;
    Database store;
    const auto values = grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
    const qint64 a = store.insertGrnProduct(values);
    const qint64 b = store.insertGrnProduct(values);
    EXPECT_EQ(store.deleteProductInGrnCart(b), 1);
    EXPECT_EQ(store.deleteProductInGrnCart(b), 0);
    const qint64 c = store.insertGrnProduct(values);
    // b was the highest id when it was deleted, so taking the highest remaining id plus one would
    // hand it out again. The numbering has to go on past it, and past c once the cart is emptied
    // below.
    EXPECT_GT(c, b);
    EXPECT_EQ(store.clearProductInGrnCart(), 2);
    EXPECT_GT(store.insertGrnProduct(values), c);
    // The purchase-return cart counts its own ids.
    EXPECT_EQ(store.insertPrnProduct(values), a);
}

TEST(PurchaseCarts, BarcodesMatchWholeWhateverTheCaseOfTheirLetters)
{
    TempHome home;
    Database store;
    auto values = grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
    values.barcode = QStringLiteral("AB12");
    store.insertGrnProduct(values);
    store.insertGrnProduct(values);
    store.insertPrnProduct(values);
    values.barcode = QStringLiteral("AB123");
    store.insertGrnProduct(values);
    // Both lines with this barcode come back, and AB123 does not, as a shared beginning is not a
    // match.
    EXPECT_EQ(store.getGrnProductByBarcode(QStringLiteral("AB12")).size(), 2u);
    EXPECT_EQ(store.getGrnProductByBarcode(QStringLiteral("ab12")).size(), 2u);
    // The underscore counts as an ordinary character here, whereas in an SQL LIKE pattern it would
    // match the 2 of AB12.
    EXPECT_TRUE(store.getGrnProductByBarcode(QStringLiteral("AB1_")).empty());
    EXPECT_EQ(store.getPrnProductByBarcode(QStringLiteral("aB12")).size(), 1u);
}

TEST(PurchaseCarts, ClearingOneCartLeavesTheOthers)
{
    TempHome home;
    Database store;
    const auto values = grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    store.insertGrnProduct(values);
    store.insertPrnProduct(values);
    // The returned count covers the GRN cart alone; the PRN and billing lines must still be there
    // afterwards.
    EXPECT_EQ(store.clearProductInGrnCart(), 1);
    EXPECT_EQ(store.getAllPrnCartProduct().size(), 1u);
    EXPECT_EQ(store.numProductInCart(1), 1);
    EXPECT_EQ(store.clearProductInPrnCart(), 1);
    EXPECT_EQ(store.numProductInCart(1), 1);
}
