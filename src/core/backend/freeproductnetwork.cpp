/*
 * Fetches the list of products with a free offer, passing on the task that reads the reply.
 */
#include "backend/freeproductnetwork.h"

#include "backend/apiclient.h"

QCoro::Task<FreeProductInfoResponse> FreeProductNetwork::getShopFreeProductInfo(
    FreeProductInfoRequest request, QObject *context)
{
    CallForm form = CallForm::reading();
    form.reaction = NoConnection::dismissible;
    form.context = context;
    // Must be set before Json::toText runs below. The request is this function's own copy, so the
    // caller's offset stays as it was.
    request.info.offset = 1;
    return ApiClient::postFor<FreeProductInfoResponse>(
        QStringLiteral("/api/shop/fetch_products_by_shop"), Json::toText(request), form);
}
