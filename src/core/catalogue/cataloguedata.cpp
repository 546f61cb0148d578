#include "cataloguedata.h"

#include "backend/billingpagenetwork.h"
#include "catalogue/productname.h"
#include "backend/freeproductnetwork.h"
#include "backend/productbynameorbarcodenetwork.h"
#include "backend/shopproductinfonetwork.h"
#include "backend/shopsession.h"
#include "backend/updateproductnetwork.h"
#include "localdb/databasehelper.h"
#include "localdb/localstatus.h"
#include "localdb/localvalues.h"
#include "scanning/counterlookup.h"

#include <nlohmann/json.hpp>

namespace {
template<typename Record>
std::vector<Record> recordsOf(const DbRows &rows)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<Record>(row));
    return records;
}

std::vector<BillingPage::Products> productsOfRows(const DbRows &rows)
{
    return recordsOf<BillingPage::Products>(rows);
}
}

namespace CatalogueData {

std::vector<ShopProductInfoModel::Records> recordsOfRows(const DbRows &rows)
{
    return recordsOf<ShopProductInfoModel::Records>(rows);
}

ProductByNameOrBarcode::Records lookupRecordOfRow(const DbRow &row)
{
    nlohmann::ordered_json texts = LocalValues::rowAsTexts(row);
    // The back end sends the purchase price under "purchase_price"; the local column is
    // "purchaseprice".
    if (texts.contains("purchaseprice"))
        texts["purchase_price"] = texts["purchaseprice"];
    return Json::read<ProductByNameOrBarcode::Records>(texts);
}

QCoro::Task<ShopProductInfoResponse> productPage(QObject *context, ShopProductInfoModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getAllProduct(std::move(info));
        ShopProductInfoResponse response;
        response.records = recordsOfRows(rows);
        response.count = std::int64_t(rows.size());
        co_return response;
    }
    ShopProductInfoRequest request;
    request.info = std::move(info);
    co_return co_await ShopProductInfoNetwork::getShopProductInfo(std::move(request), context);
}

QCoro::Task<int> setProductActive(QObject *context, ShopProductInfoUpdateModel::Info info,
                                  QString localFlag)
{
    if (CounterLookup::isLocalMode()) {
        const int rows = co_await Databasehelper::instance().deleteProductBy(std::move(info), localFlag);
        co_return LocalStatus::fromRowsChanged(rows);
    }
    ShopProductInfoUpdateRequest request;
    request.info = std::move(info);
    co_return co_await ShopProductInfoNetwork::deleteShopProduct(std::move(request), context);
}

QCoro::Task<std::vector<BillingPage::Products>> searchProducts(QObject *context, QString barcodeTail,
                                                               QString name)
{
    if (CounterLookup::isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getProductFromSearch(name, barcodeTail);
        co_return productsOfRows(rows);
    }
    auto call = BillingPageNetwork::getProductbyNameBarcode(context, barcodeTail, name);
    ProductResponse reply = co_await std::move(call);
    co_return std::move(reply.products);
}

QCoro::Task<std::vector<BillingPage::Products>> productsNamed(QObject *context, QString name)
{
    // The name search matches a part of the name: one character that every spelling of the
    // name holds finds them all, however they are spaced, and the list is sifted here.
    const QString fragment = ProductName::searchFragment(name);
    if (fragment.isEmpty())
        co_return {};
    auto search = searchProducts(context, QString(), fragment);
    std::vector<BillingPage::Products> found = co_await std::move(search);
    std::erase_if(found, [&](const BillingPage::Products &p) { return !ProductName::same(p.productName, name); });
    co_return found;
}

QCoro::Task<std::vector<BillingPage::Products>> scannedProducts(QObject *context, QString code)
{
    if (CounterLookup::isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getProductFromSearchbyScan(code);
        co_return productsOfRows(rows);
    }
    std::optional<QString> barcode = code;
    auto call = BillingPageNetwork::getProductbyNameBarcode(context, QString(), QString(), std::move(barcode));
    ProductResponse reply = co_await std::move(call);
    co_return std::move(reply.products);
}

QCoro::Task<ProductByNameOrBarcodeResponse> lookupProduct(QObject *context,
                                                          ProductByNameOrBarcode::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getProduct(info.field);
        ProductByNameOrBarcodeResponse response;
        response.responseCode = 100;
        response.message = QStringLiteral("done");
        response.records.emplace();
        for (const DbRow &row : rows)
            response.records->push_back(lookupRecordOfRow(row));
        co_return response;
    }
    ProductByNameOrBarcodeRequest request;
    request.info = std::move(info);
    co_return co_await ProductByNameOrBarcodeNetwork::getProduct(std::move(request), context);
}

QCoro::Task<int> createProduct(QObject *context, InsertProduct::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const qint64 id = co_await Databasehelper::instance().createItem(std::move(info));
        co_return id >= 1 ? 204 : 0;
    }
    InsertProductRequest request;
    request.info = std::move(info);
    co_return co_await ProductByNameOrBarcodeNetwork::uploadShopProduct(std::move(request), context);
}

QCoro::Task<int> changeProduct(QObject *context, UpdateProductModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const int rows = co_await Databasehelper::instance().updateProduct(std::move(info));
        co_return LocalStatus::fromRowsChanged(rows);
    }
    UpdateProductRequest request;
    request.info = std::move(info);
    co_return co_await ProductByNameOrBarcodeNetwork::updateShopProduct(std::move(request), context);
}

QCoro::Task<int> editProduct(QObject *context, UpdateProductModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const int rows = co_await Databasehelper::instance().editProduct(std::move(info));
        co_return LocalStatus::fromRowsChanged(rows);
    }
    UpdateProductRequest request;
    request.info = std::move(info);
    co_return co_await UpdateProductNetwork::updateProductDetail(std::move(request), context);
}

QCoro::Task<int> removeProduct(QObject *context, UpdateProductModel::Info info)
{
    if (CounterLookup::isLocalMode()) {
        const int rows = co_await Databasehelper::instance().deleteProduct(std::move(info));
        co_return LocalStatus::fromRowsChanged(rows);
    }
    UpdateProductRequest request;
    request.info = std::move(info);
    co_return co_await ProductByNameOrBarcodeNetwork::updateShopProduct(std::move(request), context);
}

QCoro::Task<QSet<QString>> barcodesInUse(QString prefix)
{
    if (!CounterLookup::isLocalMode())
        co_return QSet<QString>();
    co_return co_await Databasehelper::instance().barcodesStartingWith(std::move(prefix));
}

QCoro::Task<ShopProductInfoResponse> expiryProducts(QObject *context)
{
    ShopProductInfoRequest request;
    request.info.shopId = ShopSession::restore().shopId;
    request.info.offset = 1;
    co_return co_await ShopProductInfoNetwork::getShopProductInfo(std::move(request), context);
}

QCoro::Task<FreeProductInfoResponse> freeProducts(QObject *context)
{
    FreeProductInfoRequest request;
    request.info.shopId = ShopSession::restore().shopId;
    co_return co_await FreeProductNetwork::getShopFreeProductInfo(std::move(request), context);
}

}
