/*
 * Drives the counter's three product panels (favourites, top sellers, products by category) with
 * mouse taps and checks what lands in the cart. A test hands tiles to the provider, builds a panel
 * on it, taps a tile, then reads the lines of cart 2 back from the cart store. The shop file is
 * filled separately from the tiles, so a test can make the stored product differ from the tile
 * shown. Taps take effect asynchronously, so most results are waited for rather than read at once.
 */
#include "counter/productpanels.h"

#include "counterfixture.h"

#include "counter/billingposscreen.h"

#include <QToolButton>

namespace {
// The barcode is built from the id, so tile("31", ...) carries 8900000031, the code the refusal
// message quotes later. A null name leaves productName unset, which is not the same as empty and
// is what the caption fallback is tested with. MRP is fixed at 50; only the selling price varies.
ProductFav tile(const char *id, const char *name, const char *sp)
{
    ProductFav f;
    f.productCatelogId = QString::fromLatin1(id);
    if (name)
        f.productName = QString::fromLatin1(name);
    f.categoryId = QStringLiteral("3");
    f.barcode = QStringLiteral("89000000") + QString::fromLatin1(id);
    f.price = QStringLiteral("50");
    f.sellingPrice = QString::fromLatin1(sp);
    f.purchaseprice = QStringLiteral("30");
    f.quantity = QStringLiteral("8");
    f.shopId = QStringLiteral("12");
    f.openStock = QStringLiteral("N");
    f.measureUnit = QStringLiteral("U");
    f.gstPercent = QStringLiteral("5");
    f.isMeasurable = QStringLiteral("N");
    f.weight = QStringLiteral("1");
    f.discount = QStringLiteral("4");
    return f;
}

// Fixture for the panel tests. It ties the static billing state to cart 2 and to the stored
// session, and offers the cart's lines and a way to put products into the shop file.
class PanelTest : public CounterTest
{
protected:
    void SetUp() override
    {
        // Static state, and it has to be the same cart that lines() reads; with another number
        // every wait for a cart line would run out.
        BillingPosScreen::cartNo = 2;
        BillingPosScreen::shopInfo = ShopSession::restore();
    }
    std::vector<ProductTableData> lines() { return carts.getAllCartProduct(2); }
    /// The shop file holds the tiles' products as the tiles show them.
    void held(const std::vector<ProductFav> &tiles)
    {
        // Id and barcode are dereferenced, so a tile passed here must have both; a missing name is
        // stored as "Unnamed". The discount is worked out in SQL as MRP less selling price: 50 -
        // 46 gives 4.
        for (const ProductFav &t : tiles)
            shopFile().insert("INSERT INTO product (productCatelogId, shopId, productName, barcode, price, sellingPrice,"
                              " discount, quantity) VALUES (?, '12', ?, ?, ?, ?, ? - ?, 8)",
                              {*t.productCatelogId, t.productName.value_or(QStringLiteral("Unnamed")), *t.barcode,
                               *t.price, *t.sellingPrice, *t.price, *t.sellingPrice});
    }
};
}

TEST_F(PanelTest, FavouriteTileAddsThenSteps)
{
    held({tile("11", "Tea", "46"), tile("12", "Rusk", "20")});
    provider.setFavProductList({tile("11", "Tea", "46"), tile("12", "Rusk", "20")});
    provider.setShowFavoriteProducts(true);
    FavoriteProductLayout panel(provider);
    showActive(panel);
    ASSERT_EQ(panel.tileCount(), 2);
    EXPECT_EQ(panel.tileCaption(0), QStringLiteral("Tea"));
    QTest::mouseClick(panel.tile(0), Qt::LeftButton);
    // The tap only starts the adding, so the line is waited for; the checks below would otherwise
    // read an empty cart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 1u; }));
    EXPECT_EQ(lines().front().needQuantity, 1.0);
    EXPECT_EQ(lines().front().total, 46.0);
    EXPECT_EQ(lines().front().parentCatelogId, QStringLiteral("11"));
    // A second tap raises the quantity of the existing line instead of adding another: 2 x 46 =
    // 92.
    QTest::mouseClick(panel.tile(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().front().needQuantity == 2.0; }));
    EXPECT_EQ(lines().front().total, 92.0);

    // Set beforehand so that the check after closing shows that the close button resets the
    // verified flag along with the panel's visibility.
    provider.setVerified(true);
    panel.closeButton()->click();
    EXPECT_FALSE(provider.showFavoriteProducts());
    EXPECT_FALSE(provider.isVerified());
}

TEST_F(PanelTest, TopSellerCaptionsAndSessionShop)
{
    // The caption falls back in steps: the name, then the barcode, then a fixed word. This tile
    // still has its barcode, the next has neither.
    ProductFav noName = tile("21", nullptr, "10");
    ProductFav nothing = tile("22", nullptr, "10");
    nothing.barcode.reset();
    ProductFav noDiscount = tile("23", "Biscuit", "45");
    noDiscount.discount.reset();
    // Differs from the session's shop 12 on purpose: the cart line must carry the session's shop,
    // not the tile's.
    noDiscount.shopId = QStringLiteral("99");
    held({noDiscount});
    provider.setFavProductList({noName, nothing, noDiscount});
    TopSellingProductLayout panel(provider);
    EXPECT_EQ(panel.tileCaption(0), QStringLiteral("8900000021"));
    EXPECT_EQ(panel.tileCaption(1), QStringLiteral("Unkown"));
    runTask(panel.addProductToCart(noDiscount));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().front().shopId, QStringLiteral("12"));
    // The tile has no discount, while the stored row holds 50 - 45 = 5.
    EXPECT_EQ(lines().front().discount, 5.0);
}

// A tile is a copy of its product as the panel was filled: a tap reads the product again by the
// tile's code and bills it as stored now (its prices now, shown on the tile from then on) while
// the tile's id still names it, with the tile's code and name; else the cashier is told and
// nothing is added, in every panel.
TEST_F(PanelTest, ATapBillsTheTilesProductAsStoredNowWhileItsIdStillNamesIt)
{
    // The statements need no WHERE because the product table holds a single row in each round. A
    // new MRP alone leaves the total at 46, since the selling price is what is billed.
    const struct
    {
        const char *what;
        const char *change; // of product 31 in the shop file; none: as shown
        double billed;      // the line's total; 0: not added
    } cases[] = {
        {"as shown", nullptr, 46},
        {"its name spelt otherwise", "UPDATE product SET productName = 'TEA  cup'", 46},
        {"another selling price", "UPDATE product SET sellingPrice = 44, discount = 6", 44},
        {"another MRP", "UPDATE product SET price = 60", 46},
        {"another name under the id", "UPDATE product SET productName = 'Sugar Free 100g'", 0},
        {"another code under the id", "UPDATE product SET barcode = '8908888'", 0},
        {"its code on another id", "UPDATE product SET productCatelogId = 32", 0},
        {"taken off sale", "UPDATE product SET IsActive = 'N'", 0},
        {"gone", "DELETE FROM product", 0},
    };
    for (const auto panelKind :
         {CounterCart::Panel::Favourites, CounterCart::Panel::TopSelling, CounterCart::Panel::Category}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            // One fixture serves all 27 rounds (three panels, nine cases), so cart and products
            // are emptied first; a line left over would satisfy the wait for one line before the
            // tap had done anything.
            carts.clearProductTable();
            shopFile().execute("DELETE FROM product");
            const ProductFav shown = tile("31", "Tea Cup", "46");
            held({shown});
            if (c.change)
                shopFile().execute(c.change);
            std::unique_ptr<ProductPanel> panel;
            // The category panel takes its tiles from a list of its own; the other two share the
            // favourites list.
            if (panelKind == CounterCart::Panel::Category) {
                provider.setCategoryWiseProducts({shown});
                panel = std::make_unique<CategooryWiseProductLayout>(provider);
            } else {
                provider.setFavProductList({shown});
                if (panelKind == CounterCart::Panel::Favourites)
                    panel = std::make_unique<FavoriteProductLayout>(provider);
                else
                    panel = std::make_unique<TopSellingProductLayout>(provider);
            }
            showActive(*panel);
            // The shop file is already changed here, yet the tile still shows 46, so a total of 44
            // later can only come from reading the product again.
            EXPECT_EQ(panel->tilePrice(0), QStringLiteral("\u20B9 46"));
            QTest::mouseClick(panel->tile(0), Qt::LeftButton);
            if (c.billed != 0) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 1u; }));
                EXPECT_EQ(lines().front().catelogId, QStringLiteral("31"));
                EXPECT_EQ(lines().front().total, c.billed);
                EXPECT_EQ(lines().front().sellingPrice, c.billed);
                // The tile shows the price billed from then on.
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    // Compared as a number, so the way the figure is written does not matter.
                    return panel->tileCount() == 1
                           && panel->tilePrice(0).remove(QStringLiteral("\u20B9 ")).toDouble() == c.billed;
                })) << panel->tilePrice(0).toStdString();
                continue;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(panel.get()) != nullptr; }));
            EXPECT_TRUE(dialogTexts(panel.get())
                            .contains(QStringLiteral("Tea Cup (code 8900000031) was not added: its tile's product is "
                                                     "no longer in the shop's data under this code and name")))
                << dialogTexts(panel.get()).toStdString();
            EXPECT_TRUE(lines().empty());
            // Closes dialogs until none is left, in case more than one is open.
            while (OverlayDialog::top(panel.get()))
                tapInDialog(panel.get(), QStringLiteral("OK"));
        }
    }
}

// A tile without a code is its product while the product of its id has its name and no code.
TEST_F(PanelTest, ATileWithoutACodeIsFoundByItsIdAndName)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "as shown");
        carts.clearProductTable();
        shopFile().execute("DELETE FROM product");
        ProductFav loose = tile("41", "Loose Jaggery", "60");
        // The barcode is set but empty, matching the '' stored in the row below.
        loose.barcode = QString();
        // Stored prices 70 and 64 differ from the tile's 50 and 60, so the figures checked below
        // show which side was billed.
        shopFile().insert("INSERT INTO product (productCatelogId, shopId, productName, barcode, price, sellingPrice,"
                          " quantity) VALUES (41, '12', ?, '', 70, 64, 8)",
                          {renamed ? QStringLiteral("Sugar") : QStringLiteral("Loose Jaggery")});
        provider.setFavProductList({loose});
        FavoriteProductLayout panel(provider);
        showActive(panel);
        QTest::mouseClick(panel.tile(0), Qt::LeftButton);
        if (!renamed) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 1u; }));
            EXPECT_EQ(lines().front().total, 64.0);
            EXPECT_EQ(lines().front().price, 70.0);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&panel) != nullptr; }));
        EXPECT_TRUE(dialogTexts(&panel).contains(QStringLiteral("Loose Jaggery was not added")))
            << dialogTexts(&panel).toStdString();
        EXPECT_TRUE(lines().empty());
        tapInDialog(&panel, QStringLiteral("OK"));
    }
}

TEST_F(PanelTest, GridHasFourColumnsOnlyWhenTheWindowIsWide)
{
    provider.setFavProductList({tile("11", "Tea", "46")});
    FavoriteProductLayout panel(provider);
    panel.resize(1000, 600);
    panel.show();
    EXPECT_EQ(panel.columns(), 4);
    panel.resize(600, 600);
    // Lets events posted by the resize be handled before the columns are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.columns(), 3);
}

TEST_F(PanelTest, ACategoryWithoutProductsShowsAnEmptyGrid)
{
    shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice,"
                      " categoryId) VALUES ('12', 'Milk', '8900000000033', 33, 33, 3)");
    ShopCategory::Records dairy;
    dairy.categoryId = QStringLiteral("3");
    dairy.Name = Json::Value(nlohmann::ordered_json("Dairy"));
    ShopCategory::Records toys;
    toys.categoryId = QStringLiteral("9");
    toys.Name = Json::Value(nlohmann::ordered_json("Toys"));
    // The category cards come from this static list, so it is filled before the panel is built.
    BillingPosScreen::categoryList = {dairy, toys};
    CategooryWiseProductLayout panel(provider);
    showActive(panel);
    ASSERT_EQ(panel.categoryCount(), 2);

    QTest::mouseClick(panel.categoryCard(0), Qt::LeftButton);
    EXPECT_EQ(panel.selectedName(), QStringLiteral("Dairy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tileCount() == 1; }));
    EXPECT_EQ(panel.tileCaption(0), QStringLiteral("Milk"));

    QTest::mouseClick(panel.categoryCard(1), Qt::LeftButton);
    EXPECT_EQ(panel.selectedName(), QStringLiteral("Toys"));
    // Going from one tile to none shows that the previous category's products are removed, not
    // left standing when the answer is empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tileCount() == 0; }));
    EXPECT_TRUE(provider.categoryWiseProducts().empty());
    // The list is static and outlives the test; left filled, it would show these categories to
    // later tests.
    BillingPosScreen::categoryList.clear();
}
