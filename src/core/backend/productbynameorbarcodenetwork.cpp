/*
 * Looks up, inserts and updates products for the upload screens. All three calls use the
 * dismissible form; the lookup marks it read-only, while both saves go through post204, which
 * accepts only 204 and turns a refusal into a BackendRefusal.
 */
#include "backend/productbynameorbarcodenetwork.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"

namespace {
CallForm dismissible(QObject *context, bool readOnly)
{
    CallForm form;
    form.readOnly = readOnly;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    return form;
}

// A refusal's reply is read for its words: the form that sent it tells them.
QCoro::Task<int> post204(QString path, QByteArray body, QObject *context)
{
    CallForm form = dismissible(context, false);
    // Makes a refused status arrive as a RaisedReply with its body, which the catch below needs.
    form.variant = Variant::replyRaised;
    form.statuses = {204};
    try {
        // Awaited inside the try, since the refusal surfaces only when the task is resumed.
        const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
        co_return reply.status;
    } catch (const RaisedReply &refused) {
        // Only a refusal is translated; other exceptions, such as a lost connection, reach the
        // caller unchanged.
        throw BackendRefusal(refused.status(), refused.body());
    }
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
