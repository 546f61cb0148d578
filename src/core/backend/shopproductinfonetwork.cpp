/*
 * Fetches a page of the shop's products and removes a product from the catalogue. The look-up
 * hands on the task of postFor with its parsed page; the removal waits for ApiClient::post itself
 * and returns the status number.
 */
#include "backend/shopproductinfonetwork.h"

#include "backend/apiclient.h"

QCoro::Task<ShopProductInfoResponse> ShopProductInfoNetwork::getShopProductInfo(
    ShopProductInfoRequest request, QObject *context)
{
    CallForm form = CallForm::reading();
    form.reaction = NoConnection::closeOnly;
    form.context = context;
    return ApiClient::postFor<ShopProductInfoResponse>(
        QStringLiteral("/api/shop/fetch_products_by_shop"), Json::toText(request), form);
}

QCoro::Task<int> ShopProductInfoNetwork::deleteShopProduct(ShopProductInfoUpdateRequest request,
                                                           QObject *context)
{
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    // Names 204 as the one success status, so even a 200 fails the call.
    form.statuses = {204};
    form.reaction = NoConnection::closeOnly;
    form.context = context;
    QString path = QStringLiteral("/api/shop/update_shop_product_info");
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
