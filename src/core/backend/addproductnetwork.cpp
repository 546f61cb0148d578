#include "backend/addproductnetwork.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"

QCoro::Task<InsertAddedProductResponse> AddProductNetwork::addProduct(
    AddProductWhileBillingRequest request, QObject *context)
{
    CallForm form;
    form.variant = Variant::everyStatusRead;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    QString path = QStringLiteral("/api/product/insertProductBilling");
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    const bool success = reply.status >= 200 && reply.status < 300;
    if (success)
        co_return Json::fromText<InsertAddedProductResponse>(reply.body);
    // Any reply that names the product's id created it, whatever its status.
    InsertAddedProductResponse created;
    try {
        created = Json::fromText<InsertAddedProductResponse>(reply.body);
    } catch (const std::exception &) {
        // A refusal whose reply is no such record is still a refusal.
    }
    if (!created.catelogId)
        throw BackendRefusal(reply.status, reply.body);
    co_return created;
}
