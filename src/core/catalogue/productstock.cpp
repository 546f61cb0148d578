#include "productstock.h"

#include "backend/billingpagenetwork.h"
#include "backend/shopproductinfonetwork.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "json/codec.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

#include <QSet>


namespace ProductStock {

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
}
