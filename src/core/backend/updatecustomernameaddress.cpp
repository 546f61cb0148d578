/*
 * Posts a customer's three corrected fields as one info object and returns the status number.
 */
#include "backend/updatecustomernameaddress.h"

#include "backend/apiclient.h"

#include <nlohmann/json.hpp>

QCoro::Task<int> UpdateCustomerNameAddress::updateUserDetail(QString userId, QString name,
                                                             QString address, QObject *context)
{
    // Keeps the keys in the order they are added, userId, name, address; the plain json type would
    // sort them to address, name, userId.
    nlohmann::ordered_json info;
    info["userId"] = userId.toStdString();
    info["name"] = name.toStdString();
    info["address"] = address.toStdString();
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    form.context = context;
    QString path = QStringLiteral("/api/user/updateUser");
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
