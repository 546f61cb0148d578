/*
 * Serialises a checkout request, posts it without a dialog and hands back the task that yields the
 * reply.
 */
#include "backend/networkhelper.h"

#include "backend/apiclient.h"

QCoro::Task<CheckoutResponse> NetworkHelper::checkoutcall(CheckoutRequest request)
{
    CallForm form;
    form.reaction = NoConnection::none;
    return ApiClient::postFor<CheckoutResponse>(
        QStringLiteral("/api/booking/checkout_with_register"), Json::toText(request), form);
}
