/*
 * Posts a customer search and hands on the task that reads the matches; the search is turned into
 * JSON before the function returns, so the task does not depend on it.
 */
#include "backend/customersearchnetwork.h"

#include "backend/apiclient.h"

QCoro::Task<CustomerSearchResponse> CustomerSearchNetwork::hitCustomerSearch(CustomerSearch search,
                                                                             QObject *context)
{
    CallForm form = CallForm::reading();
    form.context = context;
    return ApiClient::postFor<CustomerSearchResponse>(QStringLiteral("/api/user/customerSearch"),
                                                      Json::toText(search), form);
}
