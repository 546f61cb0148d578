#include "productstock.h"

#include "backend/billingpagenetwork.h"
#include "backend/shopproductinfonetwork.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "json/codec.h"
#include "common/comman.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

#include <QSet>

#include <cmath>

namespace ProductStock {

QCoro::Task<std::optional<QString>> held(QObject *context, QString id, QString barcode)
{
    auto read = stored(context, std::move(id), std::move(barcode));
    const std::optional<ShopProductInfoModel::Records> product = co_await std::move(read);
    if (!product)
        co_return std::nullopt;
    const std::optional<QString> &stock = product->quantity;
    co_return !stock || *stock == u"null" ? QStringLiteral("0") : *stock;
}

QCoro::Task<std::optional<ShopProductInfoModel::Records>> stored(QObject *context, QString id, QString barcode)
{
    if (CounterLookup::isLocalMode()) {
        auto read = Databasehelper::instance().heldProduct(std::move(id), std::move(barcode));
        const DbRows rows = co_await std::move(read);
        if (rows.empty())
            co_return std::nullopt;
        co_return CatalogueData::recordsOfRows(rows).front();
    }
    // The back end answers one product by its whole code, active products only.
    if (!barcode.isEmpty()) {
        std::optional<QString> code = barcode;
        auto lookUp = BillingPageNetwork::getProductbyNameBarcode(context, QString(), QString(), std::move(code));
        const ProductResponse reply = co_await std::move(lookUp);
        for (const BillingPage::Products &p : reply.products) {
            if (p.productCatelogId == id)
                co_return Json::read<ShopProductInfoModel::Records>(Json::write(p));
        }
    }
    // An inactive product (or one taken off sale since) is only in the inactive list, page by
    // page; a page that brings no product not seen before is its end, whatever the back end's
    // page size or its answer past the last page.
    ShopProductInfoRequest request;
    request.info.shopId = ShopSession::restore().shopId;
    request.info.type = QStringLiteral("inActive");
    QSet<QString> seen;
    for (std::int64_t page = 1;; ++page) {
        request.info.offset = page;
        auto call = ShopProductInfoNetwork::getShopProductInfo(request, context);
        const ShopProductInfoResponse reply = co_await std::move(call);
        bool fresh = false;
        for (const ShopProductInfoModel::Records &r : reply.records.value_or(std::vector<ShopProductInfoModel::Records>{})) {
            const QString rid = r.productCatelogId.value_or(QString());
            if (rid == id && (barcode.isEmpty() || r.barcode == barcode))
                co_return r;
            if (!seen.contains(rid)) {
                seen.insert(rid);
                fresh = true;
            }
        }
        if (!fresh)
            co_return std::nullopt;
    }
}

bool sameFigure(const QString &a, const QString &b)
{
    const std::optional<double> x = Comman::tryParseAmount(a.trimmed());
    const std::optional<double> y = Comman::tryParseAmount(b.trimmed());
    if (x && y)
        return std::abs(*x - *y) < 1e-9;
    return a.trimmed() == b.trimmed();
}

Change change(const QString &opened, const QString &typed, const QString &now)
{
    if (sameFigure(opened, typed))
        return Change::untouched;
    // Typed over a stock that did not move, or typed the very stock held now: nothing booked
    // meanwhile is undone.
    if (sameFigure(now, opened) || sameFigure(now, typed))
        return Change::typed;
    return Change::typedOver;
}
}
