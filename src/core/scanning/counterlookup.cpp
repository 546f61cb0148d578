/*
 * Answers the counter's lookups and favourites writes from the local shop database or the back
 * end, as isLocalMode says at the time of the call. Local product rows pass through
 * CounterCart::productFromLocalRow, so both sources give callers the same record type.
 * panelProductNow has no source of its own: it goes through byBarcode or search and picks the
 * tile's product from their result.
 */
#include "counterlookup.h"

#include "backend/billingpagenetwork.h"
#include "backend/customersearchnetwork.h"
#include "backend/favoriteproductnetwork.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "scanning/countercart.h"

namespace CounterLookup {
namespace {
// One row that cannot be read as a product throws out of the whole lookup, so no partial list is
// returned.
std::vector<BillingPage::Products> fromRows(const DbRows &rows)
{
    std::vector<BillingPage::Products> products;
    products.reserve(rows.size());
    for (const DbRow &row : rows)
        products.push_back(CounterCart::productFromLocalRow(row));
    return products;
}
}

bool isLocalMode()
{
    // The preference is read anew on each call, so a changed mode holds from the next lookup on.
    // Any value other than exactly "Y" means the back end.
    return Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == u"Y";
}

QCoro::Task<std::vector<BillingPage::Products>> byBarcode(QObject *context, QString code,
                                                          std::function<void()> onNoConnectionOk, Refused refused)
{
    // The local path uses neither onNoConnectionOk nor refused; both concern back-end calls only.
    if (isLocalMode()) {
        const DbRows rows = co_await Databasehelper::instance().getProductFromSearchbyScan(code);
        co_return fromRows(rows);
    }
    // The code travels in the optional barcode argument with tail and name left empty, whereas
    // search fills those two and passes no barcode.
    std::optional<QString> barcode = code;
    auto call = BillingPageNetwork::getProductbyNameBarcode(context, QString(), QString(),
                                                           std::move(barcode),
                                                           std::move(onNoConnectionOk), refused == Refused::fails);
    auto reply = co_await std::move(call);
    co_return std::move(reply.products);
}

// It relies on the default Refused::findsNothing, so a reply the back end refused ends as "no
// product" here, not as a failure. A tile with neither code nor name gives none without any
// lookup.
QCoro::Task<std::optional<BillingPage::Products>> panelProductNow(QObject *context, ProductFav tile)
{
    const QString code = tile.barcode.value_or(QString()).trimmed();
    const QString name = tile.productName.value_or(QString()).trimmed();
    std::vector<BillingPage::Products> products;
    if (!code.isEmpty()) {
        auto reading = byBarcode(context, code);
        products = co_await std::move(reading);
    } else if (!name.isEmpty()) {
        // A tile without a code is found by its id among the products of its name.
        auto reading = search(context, QString(), name);
        products = co_await std::move(reading);
    }
    // Several products may share a code or a name, so the result is searched for the one that is
    // still the tile's.
    for (BillingPage::Products &product : products) {
        if (CounterCart::isTilesProduct(tile, product))
            co_return std::move(product);
    }
    co_return std::nullopt;
}

QCoro::Task<std::vector<BillingPage::Products>> search(QObject *context, QString barcodeTail,
                                                       QString name,
                                                       std::function<void()> onNoConnectionOk, Refused refused)
{
    if (isLocalMode()) {
        // The local query takes the name before the barcode tail, the reverse of this function and
        // of the back-end call below; both are strings, so a swap would compile unnoticed.
        const DbRows rows = co_await Databasehelper::instance().getProductFromSearch(name, barcodeTail);
        co_return fromRows(rows);
    }
    auto call = BillingPageNetwork::getProductbyNameBarcode(context, barcodeTail, name, std::nullopt,
                                                           std::move(onNoConnectionOk), refused == Refused::fails);
    auto reply = co_await std::move(call);
    co_return std::move(reply.products);
}

QCoro::Task<CustomerSearchResponse> searchCustomer(QObject *context, CustomerSearchPkj::Info info)
{
    if (isLocalMode())
        co_return co_await Databasehelper::instance().searchCustomer(std::move(info));
    CustomerSearch request;
    request.info = std::move(info);
    co_return co_await CustomerSearchNetwork::hitCustomerSearch(std::move(request), context);
}

QCoro::Task<CategoryWiseProductResponse> categoryProducts(QObject *context, QString categoryId,
                                                          std::function<void()> retry)
{
    // The local path never calls retry, as it has no connection dialog to offer it.
    if (isLocalMode())
        co_return co_await Databasehelper::instance().getProductsbyCategory(categoryId);
    auto call = CategoryWiseProductsNtw::getCategoryProducts(categoryId, context, std::move(retry));
    co_return co_await std::move(call);
}

QCoro::Task<FavoriteProductsResponse> favouritesForUpdate(QObject *context)
{
    if (isLocalMode())
        co_return co_await Databasehelper::instance().getCurrentFavouriteProduct();
    co_return co_await FavoriteProductNetwork::getFavoriteProducts(context);
}

QCoro::Task<int> saveFavourites(QObject *context, std::vector<ProductFav> products)
{
    // The list is moved into whichever store is used, and that store's status number is returned
    // unchanged for the caller to check.
    if (isLocalMode())
        co_return co_await Databasehelper::instance().addfavouriteProduct(std::move(products));
    co_return co_await FavoriteProductNetwork::saveFavoriteProducts(std::move(products), context);
}

}
