/*
 * Books one entry of damaged stock and gives back the status as its result. The session is
 * restored before the request is built, because the staff number comes from there and not from the
 * entry.
 */
#include "backend/damageproductnetwork.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"

#include <nlohmann/json.hpp>

namespace {
// A text that is not set is sent as JSON null, with its key still in the body; a text that is set
// but empty is sent as "".
nlohmann::ordered_json textOrNull(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}
}

QCoro::Task<int> DamageProductNetwork::saveDamageProducts(ProductDam product, QObject *context)
{
    const LoginResponse session = ShopSession::restore();
    CallForm form;
    form.variant = Variant::statusesHandedBack;
    // A 400 is a normal result here, not an exception, so callers must compare the returned number
    // with 200.
    form.statuses = {200, 400};
    form.reaction = NoConnection::closeOnly;
    form.context = context;
    nlohmann::ordered_json info;
    info["productCatalogId"] = textOrNull(product.productCatalogId);
    info["quantity"] = textOrNull(product.quantity);
    // A session without a staff id is the shop's own login, whose staff number is "1".
    const QString staffId = session.staffId.value_or(QString());
    // A missing staff id was made empty above, so missing and empty both give "1", while "7" stays
    // "7".
    info["empId"] = (staffId.isEmpty() ? QStringLiteral("1") : staffId).toStdString();
    info["shopId"] = textOrNull(product.shopId);
    QString path = QStringLiteral("/api/DamagedProduct/damageProductInfo");
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), form);
    co_return reply.result;
}
