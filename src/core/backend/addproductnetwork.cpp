#include "backend/addproductnetwork.h"

#include "backend/apiclient.h"

QCoro::Task<InsertAddedProductResponse> AddProductNetwork::addProduct(
    AddProductWhileBillingRequest request, QObject *context)
{
    CallForm form;
    form.variant = Variant::everyStatusRead;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    return ApiClient::postFor<InsertAddedProductResponse>(
        QStringLiteral("/api/product/insertProductBilling"), Json::toText(request), form);
}
