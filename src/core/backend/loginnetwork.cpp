#include "backend/loginnetwork.h"

#include "backend/apiclient.h"

#include <nlohmann/json.hpp>

LoginRefused::LoginRefused(int status)
    : PosError(QStringLiteral("Invalid mobile number or password")),
      m_status(status)
{}

namespace {
QCoro::Task<LoginResponse> login(QString path, QString mobile, QString password, QObject *context)
{
    nlohmann::ordered_json info;
    info["mobile"] = mobile.toStdString();
    info["password"] = password.toStdString();
    CallForm form = CallForm::reading();
    form.variant = Variant::severalStatusesRead;
    form.statuses = {200, 400, 401};
    // The login screen tells a lost connection itself, unless a later login overtook this one.
    form.reaction = NoConnection::none;
    form.context = context;
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    // A 400 or 401 is a refusal even when its body reads as a session: treating it as one
    // would sign in with a rejected password.
    if (reply.status != 200)
        throw LoginRefused(reply.status);
    co_return Json::fromText<LoginResponse>(reply.body);
}
}

QCoro::Task<LoginResponse> LoginNetwork::LoginUser(QString mobile, QString password, QObject *context)
{
    return login(QStringLiteral("/api/shop/login"), std::move(mobile), std::move(password), context);
}

QCoro::Task<LoginResponse> LoginNetwork::LoginStaff(QString mobile, QString password, QObject *context)
{
    return login(QStringLiteral("/api/shop/staffLogin"), std::move(mobile), std::move(password),
                 context);
}
