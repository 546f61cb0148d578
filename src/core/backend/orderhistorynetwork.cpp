/*
 * Fetches the shop's past bills and its placed home deliveries with two reading calls. Both take
 * their form from closeOnlyForm, so they fail alike, and both read the shop id from the stored
 * session instead of taking it from the caller. The keys are wrapped by ApiClient::infoBody before
 * the typed reply is awaited.
 */
#include "backend/orderhistorynetwork.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"

#include <nlohmann/json.hpp>

namespace {
CallForm closeOnlyForm(QObject *context)
{
    CallForm form = CallForm::reading();
    form.variant = Variant::replyOnSuccess;
    form.statuses = {200};
    form.reaction = NoConnection::closeOnly;
    form.context = context;
    return form;
}
}

QCoro::Task<OrderHistoryResponse> OrderHistoryPageNetwork::getShopOrderHistory(QObject *context,
                                                                               int page)
{
    const CallForm form = closeOnlyForm(context);
    nlohmann::ordered_json info;
    // The page travels as text: page 3 is sent as "3".
    info["offSet"] = std::to_string(page);
    info["shopId"] = ShopSession::restore().shopId.toStdString();
    info["type"] = "all";
    QString path = QStringLiteral("/api/booking/shop_history");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<OrderHistoryResponse>(std::move(path), std::move(body),
                                                                form);
}

QCoro::Task<HomeDeliveryData> HomeDeliveryPageNetwork::getHomeDelivery(QObject *context)
{
    const CallForm form = closeOnlyForm(context);
    nlohmann::ordered_json info;
    info["offSet"] = "1";
    // The key is "shop_id" here but "shopId" in the history call.
    info["shop_id"] = ShopSession::restore().shopId.toStdString();
    QString path = QStringLiteral("/api/booking/order_placed");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<HomeDeliveryData>(std::move(path), std::move(body), form);
}
