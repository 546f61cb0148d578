#include "backend/productbynameorbarcodenetwork.h"

#include "backend/apiclient.h"

namespace {
CallForm dismissible(QObject *context, bool readOnly)
{
    CallForm form;
    form.readOnly = readOnly;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    return form;
}

QCoro::Task<int> post204(QString path, QByteArray body, QObject *context)
{
    CallForm form = dismissible(context, false);
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
}

QCoro::Task<ProductByNameOrBarcodeResponse> ProductByNameOrBarcodeNetwork::getProduct(
    ProductByNameOrBarcodeRequest request, QObject *context)
{
    return ApiClient::postFor<ProductByNameOrBarcodeResponse>(
        QStringLiteral("/api/product/_fetch_product_info"), Json::toText(request), dismissible(context, true));
}

QCoro::Task<int> ProductByNameOrBarcodeNetwork::uploadShopProduct(InsertProductRequest request,
                                                                  QObject *context)
{
    return post204(QStringLiteral("/api/product/insertProduct"), Json::toText(request), context);
}

QCoro::Task<int> ProductByNameOrBarcodeNetwork::updateShopProduct(UpdateProductRequest request,
                                                                  QObject *context)
{
    return post204(QStringLiteral("/api/product/_update_product_info"), Json::toText(request), context);
}
