#include "backendtesting.h"

#include "backend/createcategorynetwork.h"
#include "backend/freeproductnetwork.h"
#include "backend/productbynameorbarcodenetwork.h"
#include "backend/shopproductinfonetwork.h"
#include "backend/updateproductnetwork.h"
#include "catalogue/cataloguedata.h"
#include "json/codec.h"

#include <nlohmann/json.hpp>

namespace {
// Turns a thrown PosError into its text so that success and failure can share one comparison. A
// normal return gives a null QString, which Qt compares equal to an empty one; exceptions of other
// types pass through and fail the test.
QString failureText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const PosError &e) {
        return e.text();
    }
    return {};
}
}

class CatalogueCallsTest : public BackendTest
{
protected:
    // Must be read before the next call runs, since it looks at the newest request alone. With
    // nothing received it gives an empty body, so the comparison fails cleanly instead of back()
    // being called on an empty container.
    QByteArray lastBody()
    {
        const auto received = standin->received();
        return received.empty() ? QByteArray() : received.back().body;
    }
    QString lastPath()
    {
        const auto received = standin->received();
        return received.empty() ? QString() : received.back().path;
    }
};

// Most bodies are compared as raw bytes, so key order and JSON types count as well as values: a
// shopId goes out as the string "12" while an offset goes out as the bare number 2.
TEST_F(CatalogueCallsTest, RequestBodiesKeepTheirKeysAndTypes)
{
    standin->forceReply(QStringLiteral("/api/shop/fetch_products_by_shop"), 200, R"({"records":[],"count":0})");
    ShopProductInfoRequest low;
    low.info.shopId = QStringLiteral("12");
    low.info.type = QStringLiteral("lowInventry");
    low.info.offset = 2;
    runTask(ShopProductInfoNetwork::getShopProductInfo(low, nullptr));
    EXPECT_EQ(lastBody(), QByteArray(R"({"info":{"shopId":"12","type":"lowInventry","offset":2,"categoryId":null}})"));

    FreeProductInfoRequest free;
    free.info.offset = 7;
    free.info.shopId = QStringLiteral("12");
    runTask(FreeProductNetwork::getShopFreeProductInfo(free, nullptr));
    EXPECT_EQ(lastBody(), QByteArray(R"({"info":{"offset":1,"shopId":"12"}})"));

    standin->forceReply(QStringLiteral("/api/product/insertProduct"), 204, {});
    InsertProductRequest insert;
    insert.info.price = 100.0;
    insert.info.shopId = QStringLiteral("12");
    EXPECT_EQ(runTask(ProductByNameOrBarcodeNetwork::uploadShopProduct(insert, nullptr)), 204);
    // Parsed for the key count and single values. isAdded was not assigned above, so "Z" is the
    // request's own default, while hsn, equally unassigned, goes out as null.
    const auto sent = nlohmann::ordered_json::parse(lastBody().toStdString());
    EXPECT_EQ(sent["info"].size(), 19u);
    EXPECT_EQ(sent["info"]["isAdded"], "Z");
    // Checked on the raw text because a parsed 100.0 also compares equal to 100, which would hide
    // a lost decimal.
    EXPECT_TRUE(lastBody().contains(R"("price":100.0)"));
    EXPECT_TRUE(sent["info"]["hsn"].is_null());

    standin->forceReply(QStringLiteral("/api/product/_update_product_info"), 204, {});
    UpdateProductRequest off;
    off.info.IsActive = QStringLiteral("N");
    off.info.productCatelogId = QStringLiteral("57");
    off.info.shopId = QStringLiteral("12");
    EXPECT_EQ(runTask(ProductByNameOrBarcodeNetwork::updateShopProduct(off, nullptr)), 204);
    const auto offSent = nlohmann::ordered_json::parse(lastBody().toStdString());
    EXPECT_EQ(offSent["info"].size(), 23u);
    // Unset fields are sent as null rather than left out: of the 23 keys, the three assigned above
    // carry values, which leaves 23 - 3 = 20 nulls.
    int nulls = 0;
    for (const auto &[key, value] : offSent["info"].items())
        nulls += value.is_null() ? 1 : 0;
    EXPECT_EQ(nulls, 20);

    // The reply carries both spellings of the purchase price with different values, so the check
    // on purchase_price shows that "12" is kept there and is not overwritten by the "99" of
    // purchaseprice.
    standin->forceReply(QStringLiteral("/api/product/_fetch_product_info"), 200,
                        R"({"responseCode":200,"message":"ok","records":[{"productCatelogId":57,"purchase_price":"12","purchaseprice":"99"}]})");
    ProductByNameOrBarcodeRequest byName;
    byName.info.shop_id = QStringLiteral("12");
    byName.info.field = Field{QStringLiteral("productName"), QStringLiteral("dal")};
    const auto found = runTask(ProductByNameOrBarcodeNetwork::getProduct(byName, nullptr));
    EXPECT_EQ(lastBody(), QByteArray(R"({"info":{"shop_id":"12","field":{"name":"productName","value":"dal"},"searchFromMasterTable":null}})"));
    ASSERT_TRUE(found.records && found.records->size() == 1);
    // The first 22 bytes are exactly the opening brace, the quoted key, the colon and 57. They
    // show that an id received as a number is written back as a number, without quotes.
    EXPECT_EQ(Json::toText(found.records->front()).left(22), QByteArray(R"({"productCatelogId":57)"));
    EXPECT_EQ(found.records->front().purchase_price, "12");

    standin->forceReply(QStringLiteral("/api/shop/fetch_categories"), 200, R"({"records":[{"Name":"Milk"}],"count":1})");
    ShopCategoryRequest dairy;
    dairy.shopId = QStringLiteral("155");
    runTask(CreateCategoryNetwork::getCategory(dairy, nullptr));
    EXPECT_EQ(lastBody(), QByteArray(R"({"shopId":"155"})"));

    // createShopCategory hands the status back to its caller, even a 500, where other calls in
    // these tests throw.
    standin->forceReply(QStringLiteral("/api/booking/category_update"), 500, {});
    CreateCategoryRequest create;
    create.info.parent_categoryID = QStringLiteral("9");
    create.info.Name = QStringLiteral("Snacks");
    // An assigned null QString still counts as a value and is written as "", unlike image, which
    // is never assigned and goes out as null.
    create.info.categoryDescription = QString();
    create.info.shopId = QStringLiteral("12");
    create.info.homeDelivery = QStringLiteral("N");
    EXPECT_EQ(runTask(CreateCategoryNetwork::createShopCategory(create, nullptr)), 500);
    EXPECT_EQ(lastBody(), QByteArray(R"({"info":{"parent_categoryID":"1","Name":"Snacks","categoryDescription":"","shopId":"12","homeDelivery":"N","image":null}})"));
}

TEST_F(CatalogueCallsTest, SuccessStatusesAndConnectionDialogs)
{
    struct Case
    {
        const char *path;
        int status;
        std::function<void()> call;
        const char *failure; // "" when the call succeeds
    };
    // The lambdas in the table capture this by reference, so it has to be declared before them and
    // outlive the loop.
    ShopProductInfoUpdateRequest removal;
    // For the update calls a 200 is a failure and its text names the status; 204 is the success. A
    // failed category fetch gives the shorter text without the status.
    const std::vector<Case> cases{
        {"/api/shop/update_shop_product_info", 200,
         [&] { runTask(ShopProductInfoNetwork::deleteShopProduct(removal, nullptr)); },
         "Failed to create album. The server answered 200"},
        {"/api/shop/update_shop_product_info", 204,
         [&] { EXPECT_EQ(runTask(ShopProductInfoNetwork::deleteShopProduct(removal, nullptr)), 204); }, ""},
        {"/api/product/_update_product_info", 200,
         [&] { runTask(UpdateProductNetwork::updateProductDetail(UpdateProductRequest{}, nullptr)); },
         "Failed to create album. The server answered 200"},
        {"/api/shop/fetch_categories", 404,
         [&] { runTask(CreateCategoryNetwork::getCategory(ShopCategoryRequest{}, nullptr)); }, "Failed to create album."},
    };
    for (const Case &c : cases) {
        standin->forceReply(QString::fromLatin1(c.path), c.status, {});
        EXPECT_EQ(failureText(c.call), QString::fromLatin1(c.failure)) << c.path << " " << c.status;
    }

    pointAtClosedPort();
    EXPECT_EQ(failureText([] { runTask(FreeProductNetwork::getShopFreeProductInfo(FreeProductInfoRequest{}, nullptr)); }),
              "No Internet connection");
    EXPECT_EQ(failureText([] { runTask(UpdateProductNetwork::updateProductDetail(UpdateProductRequest{}, nullptr)); }),
              "No Internet connection");
    // Each failed connection shows one notice, in call order: the free product read can be
    // dismissed, the product update only offers closing. The assert guards the two index accesses
    // below.
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[0].reaction, NoConnection::dismissible);
    EXPECT_EQ(notices.shown[1].reaction, NoConnection::closeOnly);
}

TEST_F(CatalogueCallsTest, ServerModeGoesThroughTheBackEnd)
{
    signInOwner();
    standin->forceReply(QStringLiteral("/api/shop/fetch_products_by_shop"), 200,
                        R"({"records":[{"productName":"Dal","quantity":"2"}],"count":1})");
    ShopProductInfoModel::Info info;
    info.shopId = QStringLiteral("501");
    info.offset = 1;
    const ShopProductInfoResponse page = runTask(CatalogueData::productPage(nullptr, info));
    ASSERT_TRUE(page.records);
    EXPECT_EQ(page.records->front().productName, "Dal");
    EXPECT_EQ(lastPath(), "/api/shop/fetch_products_by_shop");

    // No shop is passed in, so the 501 in the body comes from the signed-in session; the type is
    // unset and goes out as null.
    const auto expiry = runTask(CatalogueData::expiryProducts(nullptr));
    EXPECT_EQ(lastBody(), QByteArray(R"({"info":{"shopId":"501","type":null,"offset":1,"categoryId":null}})"));
}

TEST_F(CatalogueCallsTest, TheStandinKeepsAProductThroughUploadLookupChangeAndRemoval)
{
    signInOwner();
    InsertProduct::Info insert;
    insert.barcode = QStringLiteral("8909999000011");
    insert.productName = QStringLiteral("Desi Ghee 500ml");
    insert.price = 320.0;
    insert.sellingPrice = QStringLiteral("300");
    insert.purchaseprice = QStringLiteral("260");
    insert.categoryId = QStringLiteral("3");
    insert.shopId = QStringLiteral("501");
    EXPECT_EQ(runTask(CatalogueData::createProduct(nullptr, insert)), 204);

    ProductByNameOrBarcode::Info byCode;
    byCode.shop_id = QStringLiteral("501");
    // Only the last six digits of 8909999000011 are given, so the look-up has to match part of a
    // barcode and still find exactly one product.
    byCode.field = Field{QStringLiteral("barcode"), QStringLiteral("000011")};
    byCode.searchFromMasterTable = QStringLiteral("Y");
    const auto found = runTask(CatalogueData::lookupProduct(nullptr, byCode));
    ASSERT_TRUE(found.records && found.records->size() == 1);
    const ProductByNameOrBarcode::Records product = found.records->front();
    EXPECT_EQ(product.purchase_price, "260");
    EXPECT_EQ(product.isAdded, "Z");

    UpdateProductModel::Info change;
    change.productCatelogId = product.productCatelogId.toText();
    change.shopId = QStringLiteral("501");
    change.IsActive = QStringLiteral("Y");
    change.sellingPrice = QStringLiteral("290");
    // A quantity of 2 below the alert level of 5 is what puts the product on the low stock page
    // asked for next.
    change.quantity = QStringLiteral("2");
    change.alertOnProductQuantity = QStringLiteral("5");
    EXPECT_EQ(runTask(CatalogueData::changeProduct(nullptr, change)), 204);

    ShopProductInfoModel::Info low;
    low.shopId = QStringLiteral("501");
    low.type = QStringLiteral("lowInventry");
    low.offset = 1;
    const auto lowPage = runTask(CatalogueData::productPage(nullptr, low));
    ASSERT_TRUE(lowPage.records);
    ASSERT_EQ(lowPage.records->size(), 1u);
    EXPECT_EQ(lowPage.records->front().sellingPrice, "290");

    ShopProductInfoUpdateModel::Info off;
    off.shopId = QStringLiteral("501");
    off.productCatelogId = change.productCatelogId;
    EXPECT_EQ(runTask(CatalogueData::setProductActive(nullptr, off, QStringLiteral("N"))), 204);
    // Copies the shop and the first page from the low stock query, so that only the type of list
    // differs.
    ShopProductInfoModel::Info inactive = low;
    inactive.type = QStringLiteral("inActive");
    EXPECT_EQ(runTask(CatalogueData::productPage(nullptr, inactive)).records->size(), 1u);
}
