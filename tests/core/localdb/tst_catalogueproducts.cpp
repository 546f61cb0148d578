/*
 * Checks how the helper lists products in pages, writes them, and looks them up by name or code.
 * Most products are put straight into the table through file(), then read through the helper with
 * a request built by page(), and the order of the answer is compared as well as its content. The
 * write tests go the other way: they send a record through the helper and read the row back by
 * SQL. Expected pages depend on the order in which a test inserts its products, so a new insert
 * can shift every page after it.
 */
#include "localdbfixture.h"

#include "records/catalogue.h"

#include <nlohmann/json.hpp>

namespace {
// The number goes into the offset field, which counts pages from 1 and not rows. Without a type
// and a category the request lists the active products.
ShopProductInfoModel::Info page(std::int64_t number, std::optional<QString> type = std::nullopt,
                                std::optional<QString> categoryId = std::nullopt)
{
    ShopProductInfoModel::Info info;
    info.shopId = QStringLiteral("12");
    info.type = std::move(type);
    info.offset = number;
    info.categoryId = std::move(categoryId);
    return info;
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the selection.
QStringList names(const DbRows &rows)
{
    QStringList out;
    for (const DbRow &row : rows)
        out.append(row.text(u"productName"));
    return out;
}
}

class CatalogueProductsTest : public LocalDbTest
{
protected:
    /// Products "p1" … "pN" with the given stock and threshold; answers the first id.
    qint64 addMany(int count, const QString &prefix, double quantity, int alert, const QString &active = "Y",
                   const QString &homeDelivery = "Y", int category = 1)
    {
        qint64 first = 0;
        for (int i = 1; i <= count; ++i) {
            // The number in the barcode starts at 1001, so "low" gives the names low1, low2 and
            // the codes low1001, low1002. Each call in a test needs its own prefix to keep the
            // names apart.
            const qint64 id = file()->insert(
                "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, quantity, "
                "alertOnProductQuantity, IsActive, homeDelivery, categoryId) VALUES ('12', ?, ?, 10, 9, ?, ?, ?, ?, ?)",
                {QString(prefix + QString::number(i)), QString(prefix + QString::number(1000 + i)), quantity, alert, active,
                 homeDelivery, category});
            if (first == 0)
                first = id;
        }
        return first;
    }
};

TEST_F(CatalogueProductsTest, ListsArePagesOfTwentyByTheirRules)
{
    addMany(25, QStringLiteral("low"), 3, 3);                      // stock equal to the threshold: low
    addMany(2, QStringLiteral("offlow"), 1, 5, QStringLiteral("N")); // inactive: never low
    // After these calls 55 products are active (25 low and 30 ok) and 5 inactive, 30 have home
    // delivery off and 33 are in category 4. The page sizes below follow from these totals.
    addMany(30, QStringLiteral("ok"), 50, 5, QStringLiteral("Y"), QStringLiteral("N"), 4);
    addMany(3, QStringLiteral("gone"), 9, 0, QStringLiteral("N"), QStringLiteral("Y"), 4);

    const DbRows low2 = runTask(helper().getAllProduct(page(2, QStringLiteral("lowInventry"))));
    EXPECT_EQ(names(low2), QStringList({"low21", "low22", "low23", "low24", "low25"}));
    // A page past the end is empty and not an error.
    EXPECT_TRUE(runTask(helper().getAllProduct(page(3, QStringLiteral("lowInventry")))).empty());

    struct Case
    {
        const char *name;
        ShopProductInfoModel::Info info;
        int rows;
        const char *first;
    };
    // The active list shows the paging: page 3 skips 40 of 55 rows, that is the 25 low ones and
    // ok1 to ok15, so it starts at ok16 and holds 15. Category 4 has 33 rows, which leaves 13 on
    // page 2. An empty page has no first name, hence nullptr.
    const Case cases[] = {
        {"all, page 1", page(1), 20, "low1"},
        {"all, page 3 starts at the 41st active", page(3), 15, "ok16"},
        {"past the end", page(4), 0, nullptr},
        {"inactive", page(1, QStringLiteral("inActive")), 5, "offlow1"},
        {"no home delivery, inactive too", page(2, QStringLiteral("homeDeliveryOff")), 10, "ok21"},
        {"a category holds its inactive products", page(2, std::nullopt, QStringLiteral("4")), 13, "ok21"},
        {"a type outweighs the category", page(1, QStringLiteral("inActive"), QStringLiteral("4")), 5, "offlow1"},
        {"an unknown category", page(1, std::nullopt, QStringLiteral("99")), 0, nullptr},
    };
    for (const Case &c : cases) {
        const DbRows rows = runTask(helper().getAllProduct(c.info));
        EXPECT_EQ(int(rows.size()), c.rows) << c.name;
        // EXPECT_EQ does not stop the test, so the check for rows keeps front() from being called
        // on an empty answer.
        if (c.first && !rows.empty()) {
            EXPECT_EQ(rows.front().text(u"productName"), c.first) << c.name;
        }
    }

    // A change through the helper shows in the next page at once.
    ShopProductInfoUpdateModel::Info off;
    off.shopId = QStringLiteral("12");
    // The first product inserted into the new table, low1, has id 1.
    off.productCatelogId = QStringLiteral("1");
    EXPECT_EQ(runTask(helper().deleteProductBy(off, QStringLiteral("N"))), 1);
    // With low1 gone, the page moves up by one and starts at low2. In the inactive list low1 comes
    // before offlow1, because it was inserted earlier.
    EXPECT_EQ(runTask(helper().getAllProduct(page(1))).front().text(u"productName"), "low2");
    EXPECT_EQ(runTask(helper().getAllProduct(page(1, QStringLiteral("inActive")))).front().text(u"productName"),
              "low1");
    // … and so does one made through another connection.
    file()->execute("UPDATE product SET IsActive = 'Y' WHERE productCatelogId = 1");
    EXPECT_EQ(runTask(helper().getAllProduct(page(1))).front().text(u"productName"), "low1");
}

TEST_F(CatalogueProductsTest, DamagePagesShowEachEntryAsItsProductWithTheDamagedQuantity)
{
    const qint64 first = addMany(2, QStringLiteral("dam"), 40, 0);
    // Entries alternate between the two products with quantities 1 to 21, except the second, which
    // points to product 999 that does not exist.
    for (int i = 0; i < 21; ++i)
        file()->insert("INSERT INTO damageProduct (productCatalogId, quantity, shopId) VALUES (?, ?, 12)",
                       {QString::number(i == 1 ? 999 : first + (i % 2)), i + 1});
    const DbRows page1 = runTask(helper().getAllProduct(page(1, QStringLiteral("damageProduct"))));
    // Pages are cut from the entries before the missing product is dropped: the first 20 entries
    // give 19 rows and the 21st goes to page 2. Dropping it first would give 20 rows here and an
    // empty second page.
    ASSERT_EQ(page1.size(), 19u); // the entry of a missing product is left out
    EXPECT_EQ(page1[0].text(u"productName"), "dam1");
    // The quantity is that of the damage entry; the product itself has 40 in stock.
    EXPECT_EQ(page1[0].text(u"quantity"), "1");
    // Quantity 2 belonged to the entry left out, so the next row shows 3.
    EXPECT_EQ(page1[1].text(u"quantity"), "3");
    EXPECT_EQ(page1[0].columns().size(), 36);
    const DbRows page2 = runTask(helper().getAllProduct(page(2, QStringLiteral("damageProduct"))));
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_EQ(page2[0].text(u"quantity"), "21");
}

TEST_F(CatalogueProductsTest, WritesTakeTheRecordsNonNullKeysOnly)
{
    InsertProduct::Info insert;
    insert.barcode = QStringLiteral("8900000000001");
    insert.productName = QStringLiteral("Ghee 1L");
    insert.price = 100.0;
    insert.sellingPrice = QStringLiteral("90");
    insert.categoryId = QStringLiteral("3");
    insert.isAdded = QStringLiteral("Y"); // the record writes "Z" whatever it holds
    insert.shopId = QStringLiteral("12");
    const qint64 id = runTask(helper().createItem(insert));
    // Stops the test here, since all the steps below need a valid id.
    ASSERT_GT(id, 0);
    SqliteConnection &db = *file();
    DbRow row = *db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {id});
    EXPECT_EQ(row.text(u"isAdded"), "Z");
    EXPECT_EQ(row.text(u"price"), "100.0");
    // The record gives no state, and a new product is on sale.
    EXPECT_EQ(row.text(u"IsActive"), "Y");
    // A code that was not given reads back as the word "null" and not as an empty text.
    EXPECT_EQ(row.text(u"hsn"), "null");

    UpdateProductModel::Info change;
    change.productCatelogId = QString::number(id);
    change.price = QStringLiteral("110.0");
    change.productName = QStringLiteral("Ghee 1 L");
    change.IsActive = QStringLiteral("Y");
    EXPECT_EQ(runTask(helper().updateProduct(change)), 1);
    row = *db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {id});
    EXPECT_EQ(row.text(u"price"), "110.0");
    EXPECT_EQ(row.text(u"productName"), "Ghee 1 L");
    EXPECT_EQ(row.text(u"expiry_date"), "2099-01-01"); // a null key keeps the stored value
    EXPECT_EQ(row.text(u"barcode"), "8900000000001");

    change.productCatelogId = QStringLiteral("9999");
    // The answer tells whether a product was changed: 1 above, and 0 for an id that no product
    // has.
    EXPECT_EQ(runTask(helper().updateProduct(change)), 0);

    // A deactivation ends inactive even when the record says "Y".
    change.productCatelogId = QString::number(id);
    // The deactivation writes the record's other keys too, so the shop changes to 14 along with
    // the state.
    change.shopId = QStringLiteral("14");
    EXPECT_EQ(runTask(helper().deleteProduct(change)), 1);
    row = *db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {id});
    EXPECT_EQ(row.text(u"IsActive"), "N");
    EXPECT_EQ(row.text(u"shopId"), "14");

    ShopProductInfoUpdateModel::Info back;
    back.productCatelogId = QString::number(id);
    back.shopId = QStringLiteral("12");
    // The second argument is the state to set, so "Y" puts the product back on sale through the
    // same call that takes one off. The row holds shop 14 while the request says 12, so the
    // product is found by its id alone.
    EXPECT_EQ(runTask(helper().deleteProductBy(back, QStringLiteral("Y"))), 1);
    EXPECT_EQ(db.scalar("SELECT IsActive FROM product WHERE productCatelogId = ?", {id}).toString(), "Y");
}

TEST_F(CatalogueProductsTest, LookupMatchesNameOrBarcodeTailOfActiveProducts)
{
    // The three codes separate the rules: 0000123 ends in 123, 1230 only begins with it, and 9123
    // ends in it but belongs to a product that is taken off sale.
    addProduct(QStringLiteral("Cow Ghee"), QStringLiteral("0000123"), 10, 9);
    addProduct(QStringLiteral("Buffalo GHEE"), QStringLiteral("1230"), 10, 9);
    const qint64 off = addProduct(QStringLiteral("Old ghee"), QStringLiteral("9123"), 10, 9);
    file()->execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {off});
    Field byName{QStringLiteral("productName"), QStringLiteral("ghee")};
    EXPECT_EQ(names(runTask(helper().getProduct(byName))), QStringList({"Cow Ghee", "Buffalo GHEE"}));
    Field byCode{QStringLiteral("barcode"), QStringLiteral("123")};
    EXPECT_EQ(names(runTask(helper().getProduct(byCode))), QStringList({"Cow Ghee"}));

    // This lookup matches the beginning of a code, so the answer is the reverse of the search
    // above: 1230 is found and 0000123 is not.
    EXPECT_EQ(runTask(helper().barcodesStartingWith(QStringLiteral("123"))), QSet<QString>({"1230"}));
}

// A change may not give a product a code another product holds, in any letter case, from the
// upload form or the edit screen; a product keeping its own code (one of a GRN's rows of one
// code at other prices among them) is changed.
TEST_F(CatalogueProductsTest, AChangeToAnotherProductsCodeIsRefusedAndChangesNothing)
{
    SqliteConnection &db = *file();
    const auto add = [&](const char *code, const char *name) {
        return file()->insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice) "
                              "VALUES ('12', ?, ?, 60, 55)",
                              {QString::fromLatin1(name), QString::fromLatin1(code)});
    };
    const qint64 rice = add("8901000000019", "Basmati Rice");
    add("8901000000057", "Bath Soap");
    // The id of the first of two rows that share the code AB12X; changing it must not count the
    // other row as a clash.
    const qint64 batch = add("AB12X", "Loose Dal");
    add("AB12X", "Loose Dal"); // a GRN's second row of the code, at other prices

    // Both ways of changing a product go through the same checks, so the rule cannot hold for one
    // and be lost for the other.
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit screen" : "upload form");
        const auto change = [&](qint64 id, const char *code) {
            UpdateProductModel::Info info;
            info.productCatelogId = QString::number(id);
            info.barcode = QString::fromLatin1(code);
            // The price changes along with the code, so a refused change that was written in part
            // would show in it.
            info.price = QStringLiteral("61.0");
            return edit ? runTask(helper().editProduct(info)) : runTask(helper().updateProduct(info));
        };
        // The second code is AB12X in lower case, which must be refused like an exact match.
        for (const char *taken : {"8901000000057", "ab12x"}) {
            try {
                change(rice, taken);
                // Reached only when the change did not throw; without this line an accepted code
                // would pass unnoticed.
                ADD_FAILURE() << "taken " << taken;
            } catch (const DbError &e) {
                EXPECT_EQ(e.text(), QStringLiteral("Product already exists"));
            }
        }
        // Reads code and price as one text: "8901000000019/60.0" means that neither the code nor
        // the 61.0 sent with it was stored.
        EXPECT_EQ(db.scalar("SELECT barcode || '/' || price FROM product WHERE productCatelogId = ?", {rice}).toString(),
                  "8901000000019/60.0");
        // Keeping its own code is allowed although a second row holds it too. In the second round
        // the price is already 61.0, and the answer is still 1.
        EXPECT_EQ(change(batch, "AB12X"), 1);
    }
}
