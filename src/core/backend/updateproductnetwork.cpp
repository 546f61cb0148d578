/*
 * Posts an edited product and returns the status number; the form accepts 204 alone, so another
 * success code such as 200 fails the call too.
 */
#include "backend/updateproductnetwork.h"

#include "backend/apiclient.h"

QCoro::Task<int> UpdateProductNetwork::updateProductDetail(UpdateProductRequest request,
                                                           QObject *context)
{
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    form.reaction = NoConnection::closeOnly;
    form.context = context;
    QString path = QStringLiteral("/api/product/_update_product_info");
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
