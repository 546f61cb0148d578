#include "cataloguedata.h"

#include "backend/apiclient.h"
#include "backend/billingpagenetwork.h"
#include "backend/connectionnotice.h"
#include "backend/quietconnection.h"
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

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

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

// A catalogue row's texts as the product search answers them; a column the row lacks is empty.
BillingPage::Products productOfTexts(nlohmann::ordered_json texts)
{
    for (const char *key : {"productCatelogId", "shopId", "productName", "barcode", "price", "sellingPrice",
                            "discount", "openStock", "isMeasurable", "MeasureUnit"}) {
        if (!texts.contains(key) || texts[key].is_null())
            texts[key] = "";
    }
    return Json::read<BillingPage::Products>(texts);
}

// A product list's row as the product search answers it.
BillingPage::Products productOfRecord(const ShopProductInfoModel::Records &record)
{
    return productOfTexts(Json::write(record));
}

// A product the upload lookup found, as the product search answers it: the purchase price under
// its search key, the catalogue id (a number or a text) as text.
BillingPage::Products productOfLookup(const ProductByNameOrBarcode::Records &record)
{
    nlohmann::ordered_json texts = Json::write(record);
    if (texts.contains("purchase_price")) {
        texts["purchaseprice"] = texts["purchase_price"];
        texts.erase("purchase_price");
    }
    texts["productCatelogId"] =
        record.productCatelogId.isNull() ? std::string() : record.productCatelogId.toText().toStdString();
    return productOfTexts(std::move(texts));
}
}

namespace CatalogueData {

std::vector<ShopProductInfoModel::Records> recordsOfRows(const DbRows &rows)
{
    return recordsOf<ShopProductInfoModel::Records>(rows);
}

namespace {
ProductByNameOrBarcode::Records lookupRecordOfTexts(nlohmann::ordered_json texts)
{
    // The back end sends the purchase price under "purchase_price"; the local column and the
    // product search say "purchaseprice".
    if (texts.contains("purchaseprice"))
        texts["purchase_price"] = texts["purchaseprice"];
    return Json::read<ProductByNameOrBarcode::Records>(texts);
}
}

ProductByNameOrBarcode::Records lookupRecordOfRow(const DbRow &row)
{
    return lookupRecordOfTexts(LocalValues::rowAsTexts(row));
}

ProductByNameOrBarcode::Records lookupRecordOf(const BillingPage::Products &product)
{
    return lookupRecordOfTexts(Json::write(product));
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

QCoro::Task<std::vector<BillingPage::Products>> inactiveProducts(QObject *context)
{
    // A screen closed while the pages are read leaves no dangling context for the next call.
    const QPointer<QObject> screen(context);
    std::vector<BillingPage::Products> products;
    QSet<QString> seen;
    ShopProductInfoModel::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.type = QStringLiteral("inActive");
    // Page after page until one brings no product not seen yet: the page size is the back
    // end's, and a back end that answers every page alike ends the reading too.
    for (std::int64_t page = 1;; ++page) {
        info.offset = page;
        auto reading = productPage(screen.data(), info);
        const ShopProductInfoResponse reply = co_await std::move(reading);
        bool fresh = false;
        for (const ShopProductInfoModel::Records &record : reply.records.value_or(std::vector<ShopProductInfoModel::Records>{})) {
            BillingPage::Products product = productOfRecord(record);
            if (seen.contains(product.productCatelogId))
                continue;
            seen.insert(product.productCatelogId);
            products.push_back(std::move(product));
            fresh = true;
        }
        if (!fresh)
            co_return products;
    }
}

namespace {
// The upload lookup's products by name (containing `value`) or by code (ending in it), of those
// it answers the ones `wanted` takes (by the record as it came: a broad name search answers many).
QCoro::Task<std::vector<BillingPage::Products>>
lookedUp(QObject *context, bool byName, QString value,
         std::function<bool(const ProductByNameOrBarcode::Records &)> wanted = {})
{
    ProductByNameOrBarcode::Info info;
    info.shop_id = ShopSession::restore().shopId;
    info.field.name = byName ? QStringLiteral("productName") : QStringLiteral("barcode");
    info.field.value = value;
    if (!byName)
        info.searchFromMasterTable = QStringLiteral("Y");
    auto asking = lookupProduct(context, std::move(info));
    const ProductByNameOrBarcodeResponse reply = co_await std::move(asking);
    std::vector<BillingPage::Products> found;
    if (!reply.records)
        co_return found;
    for (const ProductByNameOrBarcode::Records &record : *reply.records) {
        if (!wanted || wanted(record))
            found.push_back(productOfLookup(record));
    }
    co_return found;
}

// The inactive products that hold `code` (letter case aside). The back end's lookup answers a
// code's products whatever their state, in one call however many the shop has taken off sale;
// the shop file's lookup answers active ones only, and its inactive list is read instead.
QCoro::Task<std::vector<BillingPage::Products>> inactiveOfCode(QObject *context, QString code)
{
    std::vector<BillingPage::Products> candidates;
    if (CounterLookup::isLocalMode()) {
        auto reading = inactiveProducts(context);
        candidates = co_await std::move(reading);
    } else {
        auto asking = lookedUp(context, false, code);
        candidates = co_await std::move(asking);
    }
    std::vector<BillingPage::Products> found;
    for (BillingPage::Products &product : candidates) {
        if (!code.isEmpty() && isInactive(product) && product.barcode.compare(code, Qt::CaseInsensitive) == 0)
            found.push_back(std::move(product));
    }
    co_return found;
}
}

QCoro::Task<std::optional<BillingPage::Products>> inactiveProductOfCode(QObject *context, QString code)
{
    std::vector<BillingPage::Products> offSale;
    try {
        auto reading = inactiveOfCode(context, code);
        offSale = co_await std::move(reading);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    for (BillingPage::Products &product : offSale) {
        if (product.barcode.compare(code, Qt::CaseInsensitive) == 0)
            co_return std::move(product);
    }
    co_return std::nullopt;
}

namespace {
// Calls asked for an object of their own, which opens no no-connection dialog while one of them
// still runs.
struct QuietBatch
{
    QObject object;
    const QuietConnection quiet{&object};
};

// Asks `call` for the batch's object; the batch lives as long as the call.
QCoro::Task<std::vector<BillingPage::Products>>
quietly(std::shared_ptr<QuietBatch> batch,
        std::function<QCoro::Task<std::vector<BillingPage::Products>>(QObject *)> call)
{
    auto asking = call(&batch->object);
    std::vector<BillingPage::Products> found = co_await std::move(asking);
    co_return found;
}
}

QStringList lookupTexts(const QString &name)
{
    QStringList texts = ProductName::searchTexts(name);
    // The texts find every spelling without one of a single character, which a back end may
    // refuse and the look-up would take for a failure; a name of one character is asked as it
    // is. Of the blanks a stored name may hold between its first two characters, those the
    // roads that make products let in are asked (the space, and the no-break space of a pasted
    // sheet): a call for each of the two dozen kinds would make every write's check wait on as
    // many round trips.
    if (std::ranges::any_of(texts, [](const QString &t) { return t.size() > 1; }))
        texts.removeIf([](const QString &t) { return t.size() < 2; });
    texts.removeIf([](const QString &t) {
        return t.size() == 2 && t.at(1).isSpace() && t.at(1) != u' ' && t.at(1) != QChar(0x00A0);
    });
    // A broad start answers a large catalogue's every product that holds it, and asking the
    // longer texts it begins with as well would only send the same rows again.
    return ProductName::fewestTexts(texts);
}

QCoro::Task<std::vector<BillingPage::Products>> productsNamed(QObject *context, QString name)
{
    // The name search may answer only names that begin with the text, or only so many: it is
    // asked with texts that every spelling of the name holds from its start, the longest first,
    // and what it answers is sifted here. The back end's upload lookup answers products whatever
    // their state, so its searches are all there is to ask, a fixed number of calls however large
    // the catalogue; the shop file's search answers active products only, and its inactive
    // products come from their own list.
    std::vector<BillingPage::Products> found;
    QSet<QString> seen;
    auto keep = [&](std::vector<BillingPage::Products> products) {
        for (BillingPage::Products &product : products) {
            if (ProductName::same(product.productName, name) && !seen.contains(product.productCatelogId)) {
                seen.insert(product.productCatelogId);
                found.push_back(std::move(product));
            }
        }
    };
    QStringList texts = ProductName::searchTexts(name);
    if (texts.isEmpty())
        co_return found;
    const bool local = CounterLookup::isLocalMode();
    if (!local)
        texts = lookupTexts(name);
    const QPointer<QObject> screen(context);
    // Every search is asked at once, not one after another: a product's save waits on them all,
    // and a back end far away answers each only after a round trip. They are asked quietly, so
    // that a link down is told once, here, not by a dialog for each; those still running when
    // one has failed stay quiet to their end.
    const auto batch = std::make_shared<QuietBatch>();
    std::vector<QCoro::Task<std::vector<BillingPage::Products>>> searches;
    searches.reserve(std::size_t(texts.size()));
    for (const QString &text : texts) {
        searches.push_back(quietly(batch, [text, local, name](QObject *quiet) {
            return local ? searchProducts(quiet, QString(), text)
                         : lookedUp(quiet, true, text, [name](const ProductByNameOrBarcode::Records &r) {
                               return r.productName && ProductName::same(*r.productName, name);
                           });
        }));
    }
    if (local)
        searches.push_back(quietly(batch, [](QObject *quiet) { return inactiveProducts(quiet); }));
    try {
        // Sifted in the order of the texts, whatever order the answers came in.
        for (QCoro::Task<std::vector<BillingPage::Products>> &search : searches) {
            std::vector<BillingPage::Products> answered = co_await std::move(search);
            keep(std::move(answered));
        }
    } catch (const ConnectionFailed &) {
        // What one of the calls would have shown had it been asked alone.
        if (ConnectionNotice *notice = connectionNotice(); notice && !QuietConnection::covers(screen.data()))
            notice->showNoConnection(NoConnection::closeOnly, screen.data(), {});
        throw;
    }
    std::ranges::stable_partition(found, [](const BillingPage::Products &p) { return !isInactive(p); });
    co_return found;
}

QCoro::Task<bool> HeldCodes::holds(QString code)
{
    auto finding = holders(std::move(code));
    const std::vector<BillingPage::Products> found = co_await std::move(finding);
    co_return !found.empty();
}

QCoro::Task<std::vector<BillingPage::Products>> HeldCodes::holders(QString code)
{
    auto scan = CounterLookup::byBarcode(m_context, code);
    std::vector<BillingPage::Products> found = co_await std::move(scan);
    if (!found.empty())
        co_return found;
    if (!CounterLookup::isLocalMode()) {
        auto asking = inactiveOfCode(m_context.data(), code);
        co_return co_await std::move(asking);
    }
    if (!m_inactive) {
        auto reading = inactiveProducts(m_context.data());
        std::vector<BillingPage::Products> offSale = co_await std::move(reading);
        m_inactive = std::move(offSale);
    }
    for (const BillingPage::Products &product : *m_inactive) {
        if (!code.isEmpty() && product.barcode.compare(code, Qt::CaseInsensitive) == 0)
            found.push_back(product);
    }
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

QCoro::Task<int> makeActive(QObject *context, const BillingPage::Products &product, QString shopId)
{
    UpdateProductModel::Info info;
    info.IsActive = QStringLiteral("Y");
    info.productCatelogId = product.productCatelogId;
    info.shopId = std::move(shopId);
    return changeProduct(context, std::move(info));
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
