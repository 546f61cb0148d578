/*
 * Sends the category screen's read and its write. The read hands on the task of postFor, which
 * gives the parsed reply, while the write awaits its reply here and keeps nothing but the status.
 */
#include "backend/createcategorynetwork.h"

#include "backend/apiclient.h"

QCoro::Task<ShopCategoryResponse> CreateCategoryNetwork::getCategory(ShopCategoryRequest request,
                                                                     QObject *context)
{
    CallForm form = CallForm::reading();
    form.reaction = NoConnection::dismissible;
    form.context = context;
    return ApiClient::postFor<ShopCategoryResponse>(QStringLiteral("/api/shop/fetch_categories"),
                                                    Json::toText(request), form);
}

QCoro::Task<int> CreateCategoryNetwork::createShopCategory(CreateCategoryRequest request,
                                                           QObject *context)
{
    CallForm form;
    // No status counts as a failure here, so form.statuses stays unset and the caller must check
    // the returned number itself: a 500 comes back as 500, not as an exception.
    form.variant = Variant::statusUnchecked;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    QString path = QStringLiteral("/api/booking/category_update");
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.status;
}
