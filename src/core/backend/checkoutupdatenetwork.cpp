#include "backend/checkoutupdatenetwork.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"

#include <nlohmann/json.hpp>

QCoro::Task<int> CheckoutUpdateNetwork::hitCheckoutUpdate(QObject *context,
                                                          nlohmann::ordered_json map,
                                                          std::function<void()> retry)
{
    CallForm form;
    // A refusal's reply is read for the back end's own words: the cashier and the error log
    // learn why the bill was not taken.
    form.variant = Variant::replyRaised;
    form.statuses = {204};
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(retry);
    QString path = QStringLiteral("/api/booking/update");
    QByteArray body = ApiClient::infoBody(map);
    try {
        co_await ApiClient::post(std::move(path), std::move(body), form);
    } catch (const RaisedReply &refused) {
        throw BackendRefusal(refused.status(), refused.body());
    }
    co_return 1;
}
