/*
 * Checks the catalogue as the billing counter sees it: scan, text search, category panel,
 * favourites, top sellers and adding a product. The tests prepare rows through addProduct or with
 * SQL on file(), then call helper() and wait for the answer with runTask. Because file() and the
 * helper reach the same database through separate connections, a change made on one side must show
 * on the other.
 */
#include "localdbfixture.h"

#include <nlohmann/json.hpp>

namespace {
// Keeps the order of the rows, so comparing the result with a list checks the sorting too.
QStringList namesOf(const DbRows &rows)
{
    QStringList names;
    for (const DbRow &row : rows)
        names.append(row.text(u"productName"));
    return names;
}

// Unwraps with value(), which throws when the optional is empty, so a missing list fails the test
// instead of looking like an empty one.
QStringList namesOf(const std::optional<std::vector<ProductFav>> &products)
{
    QStringList names;
    for (const ProductFav &p : products.value())
        names.append(p.productName.value_or(QStringLiteral("?")));
    return names;
}

// Fills in the id alone, so names that come back with saved favourites must be looked up in the
// catalogue.
ProductFav favourite(qint64 id)
{
    ProductFav product;
    product.productCatelogId = QString::number(id);
    return product;
}
}

TEST_F(LocalDbTest, ScanAndSearchFindActiveProductsOfEveryShop)
{
    // The three products overlap: the first and third share a barcode, the second ends in the same
    // digits but belongs to shop 13, and all three names contain tea in differing case.
    addProduct(QStringLiteral("Green Tea"), QStringLiteral("abc12345"), 10, 9);
    addProduct(QStringLiteral("Black tea"), QStringLiteral("x9912345"), 10, 9, 0, 0, 1, QStringLiteral("13"));
    const qint64 gone = addProduct(QStringLiteral("Old Tea"), QStringLiteral("abc12345"), 10, 9);
    // Leaves Green Tea as the one active product with abc12345; if inactive products counted, the
    // scan would return two rows.
    file()->execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {gone});

    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearchbyScan(QStringLiteral("abc12345")))),
              QStringList({"Green Tea"}));
    // A label read with its letters in the other case is the same code.
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearchbyScan(QStringLiteral("ABC12345")))),
              QStringList({"Green Tea"}));
    // Search accepts a part of the barcode: 12345 ends both abc12345 and x9912345, while C12345
    // fits the first alone.
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QString(), QStringLiteral("12345")))),
              QStringList({"Green Tea", "Black tea"}));
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QString(), QStringLiteral("C12345")))),
              QStringList({"Green Tea"}));
    // The name wins when both are given: no barcode contains the second text, yet both teas are
    // found.
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QStringLiteral("TEA"), QStringLiteral("ignored")))),
              QStringList({"Green Tea", "Black tea"}));
    EXPECT_EQ(runTask(helper().getProductFromSearch(QString(), QString())).size(), 2u);
    // A % or _ typed by the user is a LIKE wildcard.
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QStringLiteral("n_t"), QString()))),
              QStringList({"Green Tea"}));
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QStringLiteral("k%a"), QString()))),
              QStringList({"Black tea"}));
    // A whole row comes back, with the columns' stored values.
    const DbRow row = runTask(helper().getProductFromSearchbyScan(QStringLiteral("abc12345"))).at(0);
    EXPECT_EQ(row.columns().size(), 36);
    EXPECT_EQ(row.value(u"price"), QVariant(10.0));
}

TEST_F(LocalDbTest, SearchSeesEveryChangeToTheCatalogue)
{
    const qint64 id = addProduct(QStringLiteral("Green Tea"), QStringLiteral("abc12345"), 10, 9);
    // This search has to come before the changes: if results were kept between calls, the
    // expectations below would meet this older list.
    EXPECT_EQ(runTask(helper().getProductFromSearch(QStringLiteral("tea"), QString())).size(), 1u);

    // Changed through the helper: a product added at the counter, then its stock moved.
    AddProductWhileBillingPkg::Info added;
    added.shopId = QStringLiteral("12");
    added.MeasureUnit = QStringLiteral("U");
    added.barcode = QStringLiteral("555");
    added.discount = added.empId = QStringLiteral("0");
    added.isMeasurable = added.openStock = QStringLiteral("N");
    added.productName = QStringLiteral("Lemon TEA");
    added.sellingPrice = added.price = added.weight = QStringLiteral("1");
    runTask(helper().addProduct(added));
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QStringLiteral("tea"), QString()))),
              QStringList({"Green Tea", "Lemon TEA"}));
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QString(), QStringLiteral("55")))),
              QStringList({"Lemon TEA"}));

    // Changed from elsewhere: another connection renames one and deactivates the other.
    file()->execute("UPDATE product SET productName = 'Green Coffee' WHERE productCatelogId = ?", {id});
    // Selected by barcode because the counter product's id was not kept. With the rename above, no
    // active product has tea in its name any more.
    file()->execute("UPDATE product SET IsActive = 'N' WHERE barcode = '555'");
    EXPECT_TRUE(runTask(helper().getProductFromSearch(QStringLiteral("tea"), QString())).empty());
    EXPECT_EQ(namesOf(runTask(helper().getProductFromSearch(QStringLiteral("COFFEE"), QString()))),
              QStringList({"Green Coffee"}));
}

TEST_F(LocalDbTest, CategoryPanelListsTheSessionShopsProductsAsTexts)
{
    const qint64 a = addProduct(QStringLiteral("Soap"), QStringLiteral("1"), 45, 40, 5, 30, 12);
    const qint64 b = addProduct(QStringLiteral("Shampoo"), QStringLiteral("2"), 90, 85);
    addProduct(QStringLiteral("Elsewhere"), QStringLiteral("3"), 9, 9, 0, 0, 1, QStringLiteral("13"));
    // The panel still lists this deactivated product and reports N in IsActive, unlike scan and
    // search, which leave inactive products out.
    file()->execute("UPDATE product SET IsActive = 'N', categoryId = 4 WHERE productCatelogId = ?", {b});
    file()->execute("UPDATE product SET categoryId = 4 WHERE productCatelogId = ?", {a});

    const auto products = *runTask(helper().getProductsbyCategory(QStringLiteral("4"))).product_detail;
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].productName, "Soap");
    // Real numbers become texts with a decimal, so a price of 45 reads 45.0 and a stock of 12
    // reads 12.0, while the tax rate stays 5.
    EXPECT_EQ(products[0].price, "45.0");
    EXPECT_EQ(products[0].quantity, "12.0");
    EXPECT_EQ(products[0].gstPercent, "5");
    EXPECT_EQ(products[0].measureUnit, "NA");
    EXPECT_EQ(products[1].IsActive, "N");
}

TEST_F(LocalDbTest, FavouritesAreReplacedAsAWholeAndReadInRankOrder)
{
    const qint64 a = addProduct(QStringLiteral("A"), QStringLiteral("1"), 1, 1);
    const qint64 b = addProduct(QStringLiteral("B"), QStringLiteral("2"), 1, 1);
    const qint64 c = addProduct(QStringLiteral("C"), QStringLiteral("3"), 1, 1);
    // The order of the list is the ranking: C, A and B get ranks 2, 3 and 4, so numbering starts
    // at 2, and reading returns the order given, not the id order.
    EXPECT_EQ(runTask(helper().addfavouriteProduct({favourite(c), favourite(a), favourite(b)})), 200);
    EXPECT_EQ(file()->scalar("SELECT group_concat(rank) FROM (SELECT rank FROM favouriteProduct ORDER BY rank)")
                  .toString(),
              "2,3,4");
    EXPECT_EQ(namesOf(runTask(helper().getCurrentFavouriteProduct()).products), QStringList({"C", "A", "B"}));

    // The same product twice fails the whole save; the saved list stays.
    EXPECT_EQ(runTask(helper().addfavouriteProduct({favourite(b), favourite(b)})), 0);
    EXPECT_EQ(namesOf(runTask(helper().getCurrentFavouriteProduct()).products), QStringList({"C", "A", "B"}));

    // An empty list is a valid save that clears the favourites. Reading then gives a list that is
    // present but empty.
    EXPECT_EQ(runTask(helper().addfavouriteProduct({})), 200);
    const auto none = runTask(helper().getCurrentFavouriteProduct()).products;
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// Purchased orders of the last ten days number 1 + 26 + 3 + 1 = 31, so the oldest of them, five
// days back, drops out as the 31st. What remains is B with 5, A with 3 times 1 and Retired with 1,
// listed by falling quantity.
TEST_F(LocalDbTest, TopSellersCountTheNewestPurchasedOrdersOfTenDays)
{
    const qint64 a = addProduct(QStringLiteral("A"), QStringLiteral("1"), 1, 1);
    const qint64 b = addProduct(QStringLiteral("B"), QStringLiteral("2"), 1, 1);
    const qint64 old = addProduct(QStringLiteral("Old"), QStringLiteral("3"), 1, 1);
    const qint64 unsaved = addProduct(QStringLiteral("Unsaved"), QStringLiteral("4"), 1, 1);
    const qint64 late = addProduct(QStringLiteral("31st"), QStringLiteral("5"), 1, 1);
    const qint64 retired = addProduct(QStringLiteral("Retired"), QStringLiteral("6"), 1, 1);
    file()->execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {retired});
    int n = 0;
    // Writes an order straight into the table, with a new ordersId from n and a time that SQLite
    // counts back from now.
    auto order = [&](const QString &status, const QString &age, std::vector<std::pair<qint64, double>> lines) {
        // Starts as an explicit array because a default JSON value is null; an order without lines
        // must still store an empty product list.
        nlohmann::ordered_json products = nlohmann::ordered_json::array();
        for (const auto &[pid, quantity] : lines)
            products.push_back({{"pid", std::to_string(pid)}, {"quantity", quantity}});
        const nlohmann::ordered_json raw = {{"product", products}};
        file()->execute("INSERT INTO orders (ordersId, status, mobile, raw, shopId, time) "
                        "VALUES (?, ?, '1', ?, 12, datetime('now', ?))",
                        {QString::number(++n), status, QString::fromStdString(raw.dump()), age});
    };
    order(QStringLiteral("purchased"), QStringLiteral("-12 days"), {{old, 50}});
    order(QStringLiteral("purchased"), QStringLiteral("-5 days"), {{late, 50}});
    // Orders without lines still take places among the newest, which is what pushes the
    // five-day-old order out.
    for (int i = 0; i < 26; ++i)
        order(QStringLiteral("purchased"), QStringLiteral("-1 days"), {});
    for (int i = 0; i < 3; ++i)
        order(QStringLiteral("purchased"), QStringLiteral("-2 hours"), {{a, 1}});
    // B leads with 5, the retired product is listed although inactive, and id 999 has no product,
    // so its quantity of 9 yields no entry.
    order(QStringLiteral("purchased"), QStringLiteral("-1 hours"), {{b, 5}, {retired, 1}, {999, 9}});
    // With a quantity of 50 this product would come first if orders in status Register were
    // counted.
    order(QStringLiteral("Register"), QStringLiteral("-1 hours"), {{unsaved, 50}});

    EXPECT_EQ(namesOf(runTask(helper().getTopSellingProducts()).product_detail),
              QStringList({"B", "A", "Retired"}));
}

TEST_F(LocalDbTest, AProductAddedAtTheCounterGetsItsId)
{
    AddProductWhileBillingPkg::Info info;
    info.shopId = QStringLiteral("12");
    info.MeasureUnit = QStringLiteral("K");
    info.barcode = QStringLiteral("4444");
    info.discount = QStringLiteral("0");
    info.empId = QStringLiteral("3");
    info.isMeasurable = info.openStock = QStringLiteral("Y");
    info.productName = QStringLiteral("Loose rice");
    info.sellingPrice = QStringLiteral("52");
    info.price = QStringLiteral("55");
    info.weight = QStringLiteral("1");
    const InsertAddedProductResponse added = runTask(helper().addProduct(info));
    ASSERT_TRUE(added.catelogId);
    const DbRow row = *file()->selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {*added.catelogId});
    EXPECT_EQ(row.text(u"isAdded"), "Y");
    EXPECT_EQ(row.text(u"sellingPrice"), "52.0");
    EXPECT_EQ(row.text(u"quantity"), "0.0");

    // A request without a product name ends in a DbError, not in a response with an empty id.
    info.productName.reset();
    EXPECT_THROW(runTask(helper().addProduct(info)), DbError);
}
