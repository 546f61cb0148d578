#include "backend/checkoutupdatenetwork.h"

#include "backend/apiclient.h"

#include <nlohmann/json.hpp>

QCoro::Task<int> CheckoutUpdateNetwork::hitCheckoutUpdate(QObject *context,
                                                          nlohmann::ordered_json map,
                                                          std::function<void()> retry)
{
    CallForm form;
    form.variant = Variant::convertedStatus;
    form.statuses = {204};
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(retry);
    QString path = QStringLiteral("/api/booking/update");
    QByteArray body = ApiClient::infoBody(map);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
