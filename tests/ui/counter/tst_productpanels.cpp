#include "counter/productpanels.h"

#include "counterfixture.h"

#include "counter/billingposscreen.h"

#include <QToolButton>

namespace {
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

class PanelTest : public CounterTest
{
protected:
    void SetUp() override
    {
        BillingPosScreen::cartNo = 2;
        BillingPosScreen::shopInfo = ShopSession::restore();
    }
    std::vector<ProductTableData> lines() { return carts.getAllCartProduct(2); }
};
}

TEST_F(PanelTest, FavouriteTileAddsThenSteps)
{
    provider.setFavProductList({tile("11", "Tea", "46"), tile("12", "Rusk", "20")});
    provider.setShowFavoriteProducts(true);
    FavoriteProductLayout panel(provider);
    showActive(panel);
    ASSERT_EQ(panel.tileCount(), 2);
    EXPECT_EQ(panel.tileCaption(0), QStringLiteral("Tea"));
    QTest::mouseClick(panel.tile(0), Qt::LeftButton);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().front().needQuantity, 1.0);
    EXPECT_EQ(lines().front().total, 46.0);
    EXPECT_EQ(lines().front().parentCatelogId, QStringLiteral("11"));
    QTest::mouseClick(panel.tile(0), Qt::LeftButton);
    EXPECT_EQ(lines().front().needQuantity, 2.0);
    EXPECT_EQ(lines().front().total, 92.0);

    provider.setVerified(true);
    panel.closeButton()->click();
    EXPECT_FALSE(provider.showFavoriteProducts());
    EXPECT_FALSE(provider.isVerified());
}

TEST_F(PanelTest, TopSellerCaptionsAndSessionShop)
{
    ProductFav noName = tile("21", nullptr, "10");
    ProductFav nothing = tile("22", nullptr, "10");
    nothing.barcode.reset();
    ProductFav noDiscount = tile("23", "Biscuit", "45");
    noDiscount.discount.reset();
    noDiscount.shopId = QStringLiteral("99");
    provider.setFavProductList({noName, nothing, noDiscount});
    TopSellingProductLayout panel(provider);
    EXPECT_EQ(panel.tileCaption(0), QStringLiteral("8900000021"));
    EXPECT_EQ(panel.tileCaption(1), QStringLiteral("Unkown"));
    panel.addProductToCart(noDiscount);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().front().shopId, QStringLiteral("12"));
    EXPECT_EQ(lines().front().discount, 5.0);
}

TEST_F(PanelTest, GridHasFourColumnsOnlyWhenTheWindowIsWide)
{
    provider.setFavProductList({tile("11", "Tea", "46")});
    FavoriteProductLayout panel(provider);
    panel.resize(1000, 600);
    panel.show();
    EXPECT_EQ(panel.columns(), 4);
    panel.resize(600, 600);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.tileCount() == 0; }));
    EXPECT_TRUE(provider.categoryWiseProducts().empty());
    BillingPosScreen::categoryList.clear();
}
