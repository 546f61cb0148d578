/*
 * Runs the billing cart's inserts, reads, updates and deletes against a store in a temporary home.
 * A line is addressed by cart number and catalogue id together, and updates and deletes return how
 * many lines they touched, so 0 means no match and 2 means a duplicate. Each test builds its own
 * home and store, so no lines carry over. Parameterised cases check that ids are compared
 * literally.
 */
#include "cartfixtures.h"
#include "cartstore/cartstoreerror.h"
#include "temphome.h"

#include <gtest/gtest.h>

namespace {
// Reduces lines to their ids in the order returned, so one comparison covers both content and
// order.
QStringList ids(const std::vector<ProductTableData> &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out << line.catelogId;
    return out;
}
}

TEST(BillingCart, CountsLinesAndSumsAmountsPerCart)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(2, QStringLiteral("1"), 10.5));
    store.insertProductEntries(billingLine(2, QStringLiteral("2"), 20));
    store.insertProductEntries(billingLine(2, QStringLiteral("3"), -5));
    store.insertProductEntries(billingLine(3, QStringLiteral("4"), 99));
    EXPECT_EQ(store.numProductInCart(2), 3);
    // 10.5 + 20 - 5 = 25.5: a negative line lowers the total, and the 99 in cart 3 stays out of
    // it.
    EXPECT_DOUBLE_EQ(store.getTotalInCart(2), 25.5);
    EXPECT_EQ(ids(store.getAllCartProduct(2)), (QStringList{"1", "2", "3"}));
}

TEST(BillingCart, AnEmptyCartHasNoLinesAndATotalOfZero)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("1"), 10));
    EXPECT_TRUE(store.getAllCartProduct(4).empty());
    EXPECT_TRUE(store.getProductById(QStringLiteral("1"), 4).empty());
    EXPECT_EQ(store.numProductInCart(4), 0);
    // A sum over no rows must come back as 0, not as a null or an error.
    EXPECT_EQ(store.getTotalInCart(4), 0.0);
    // The order-detail receipts read cart 0.
    EXPECT_TRUE(store.getAllCartProduct(0).empty());
}

TEST(BillingCart, InsertedLinesReadBackEqual)
{
    TempHome home;
    Database store;
    ProductTableData line = billingLine(100, QStringLiteral("5"), 42.25);
    line.parentCatelogId = QStringLiteral("5");
    // A null QString must be storable in this field and is expected back as empty text.
    line.offerProduct = QString();
    store.insertProductEntries(line);
    ProductTableData expected = line;
    expected.offerProduct = QStringLiteral("");
    const auto lines = store.getAllCartProduct(100);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), expected);
    // An optional field that was never set stays absent and does not turn into empty text.
    EXPECT_FALSE(lines.front().description.has_value());
}

TEST(BillingCart, UpdateQtyMrpSpStoresTheUnroundedAmountPerWeight)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("7"), 40));
    // The arguments after the id are price, needed quantity, selling price and weight. The total
    // is selling price times quantity over weight: 40 * 1000 / 500 = 80.
    EXPECT_EQ(store.updateQtyMrpSp(1, QStringLiteral("7"), 45, 1000, 40, 500), 1);
    auto line = store.getAllCartProduct(1).front();
    EXPECT_DOUBLE_EQ(line.total, 80);
    EXPECT_DOUBLE_EQ(line.needQuantity, 1000);
    EXPECT_DOUBLE_EQ(line.price, 45);
    EXPECT_DOUBLE_EQ(line.sellingPrice, 40);

    store.updateQtyMrpSp(1, QStringLiteral("7"), 50, 3, 45, 1);
    line = store.getAllCartProduct(1).front();
    // 45 * 3 / 1 = 135; the new price of 50 plays no part in it.
    EXPECT_DOUBLE_EQ(line.total, 135);
    EXPECT_EQ(line.productName, QStringLiteral("Item 7"));
    // Still the 12 of the fixture: the update writes needQuantity and leaves quantity alone.
    EXPECT_DOUBLE_EQ(line.quantity, 12);

    // A weight of 0 divides by 1, as the counter means it, instead of storing infinity.
    store.updateQtyMrpSp(1, QStringLiteral("7"), 50, 2, 45, 0);
    EXPECT_DOUBLE_EQ(store.getAllCartProduct(1).front().total, 90);
}

TEST(BillingCart, UpdatesChangeOnlyTheGivenFields)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("7"), 135));
    store.insertProductEntries(billingLine(1, QStringLiteral("8"), 10));
    // The total is stored as given, not worked out: 4 at a price of 135 would be 540, yet 180 is
    // kept.
    EXPECT_EQ(store.updateProductQty(1, QStringLiteral("7"), 4, 180), 1);
    EXPECT_EQ(store.updateProductName(1, QStringLiteral("7"), QStringLiteral("  Loose sugar ")), 1);
    auto line = store.getProductById(QStringLiteral("7"), 1).front();
    EXPECT_DOUBLE_EQ(line.needQuantity, 4);
    EXPECT_DOUBLE_EQ(line.total, 180);
    // The spaces around the name are kept, so trimming is left to the caller.
    EXPECT_EQ(line.productName, QStringLiteral("  Loose sugar "));
    EXPECT_DOUBLE_EQ(line.price, 135);

    EXPECT_EQ(store.updateProductTotal(1, QStringLiteral("7"), -180), 1);
    EXPECT_DOUBLE_EQ(store.getTotalInCart(1), -170);
    EXPECT_EQ(store.getProductById(QStringLiteral("8"), 1).front().total, 10);
}

TEST(BillingCart, OperationsOnAnotherCartChangeNothing)
{
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("7"), 10));
    // The same id sits in carts 1 and -1, so an operation that ignored the cart number would touch
    // both lines.
    store.insertProductEntries(billingLine(-1, QStringLiteral("7"), 10));
    // A cart without the line is no error; the count of 0 is the only sign that nothing changed.
    EXPECT_EQ(store.updateProductQty(3, QStringLiteral("7"), 2, 20), 0);
    EXPECT_EQ(store.deleteSingleProductInCart(3, QStringLiteral("7")), 0);
    EXPECT_EQ(store.deleteSingleProductInCart(-1, QStringLiteral("7")), 1);
    EXPECT_EQ(store.getAllCartProduct(1).size(), 1u);
}

// Catalogue ids are names, not patterns: every operation compares them exactly.
struct IdCase
{
    const char *name;
    // The id the line is stored under.
    const char *lineId;
    // The id handed to each operation, which may differ from the stored one.
    const char *givenId;
    bool matches;
};

class CatalogueIdMatch : public ::testing::TestWithParam<IdCase>
{};

TEST_P(CatalogueIdMatch, EveryOperationComparesIdsExactly)
{
    const IdCase c = GetParam();
    const QString lineId = QString::fromUtf8(c.lineId), given = QString::fromUtf8(c.givenId);
    // One line is stored, so each operation must find or change exactly one line, or none.
    const int expected = c.matches ? 1 : 0;
    TempHome home;
    Database store;
    store.insertProductEntries(billingLine(1, lineId, 10));
    EXPECT_EQ(int(store.getProductById(given, 1).size()), expected);
    EXPECT_EQ(store.updateProductQty(1, given, 2, 20), expected);
    EXPECT_EQ(store.updateQtyMrpSp(1, given, 10, 2, 10, 1), expected);
    EXPECT_EQ(store.updateProductTotal(1, given, 20), expected);
    EXPECT_EQ(store.updateProductName(1, given, QStringLiteral("x")), expected);
    // The delete comes last, since the checks before it need the line in place.
    EXPECT_EQ(store.deleteSingleProductInCart(1, given), expected);
}

// In an SQL LIKE, "1_3" and "1%" would match "123", and "ABC" would match "abc"; here they must
// not. The last case stores a percent sign and must find it as an ordinary character. The names
// become part of the test names, where GoogleTest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ids, CatalogueIdMatch,
    ::testing::Values(IdCase{"same", "123", "123", true}, IdCase{"prefix", "123", "12", false},
                      IdCase{"underscore", "123", "1_3", false}, IdCase{"percent", "123", "1%", false},
                      IdCase{"letterCase", "abc", "ABC", false}, IdCase{"literalPercent", "1%", "1%", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BillingCart, LinesOfTheSameProductAreAllNamedByIt)
{
    TempHome home;
    Database store;
    ProductTableData older = billingLine(1, QStringLiteral("9"), 10);
    // Adding a product a second time makes a second line; it neither replaces nor merges with the
    // first.
    ProductTableData newer = billingLine(1, QStringLiteral("9"), 20);
    store.insertProductEntries(older);
    store.insertProductEntries(newer);
    const auto both = store.getProductById(QStringLiteral("9"), 1);
    ASSERT_EQ(both.size(), 2u);
    // Lines come back in the order they were inserted.
    EXPECT_DOUBLE_EQ(both[0].total, 10);
    EXPECT_DOUBLE_EQ(both[1].total, 20);
    // An update by id reaches both lines, so it cannot be used to change just one of two
    // duplicates.
    EXPECT_EQ(store.updateProductName(1, QStringLiteral("9"), QStringLiteral("y")), 2);
    EXPECT_EQ(store.deleteSingleProductInCart(1, QStringLiteral("9")), 2);
}

TEST(BillingCart, EmptyingACartOrEveryCart)
{
    TempHome home;
    Database store;
    for (qint64 cart : {1, 2, 5, 100, -1})
        store.insertProductEntries(billingLine(cart, QStringLiteral("1"), 10));
    store.insertGrnProduct(grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")));
    store.insertPrnProduct(grnValues(10, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")));

    EXPECT_EQ(store.deleteProductInCart(1), 1);
    EXPECT_TRUE(store.getAllCartProduct(1).empty());
    for (qint64 cart : {2, 5, 100, -1})
        EXPECT_EQ(store.numProductInCart(cart), 1) << cart;

    // Five carts held one line each and cart 1 is already empty, so 4 lines are left to delete.
    EXPECT_EQ(store.clearProductTable(), 4);
    for (qint64 cart : {2, 5, 100, -1})
        EXPECT_EQ(store.numProductInCart(cart), 0) << cart;
    // The purchase lines of both kinds survive: emptying every cart touches the billing lines
    // only.
    EXPECT_EQ(store.getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(store.getAllPrnCartProduct().size(), 1u);
}
