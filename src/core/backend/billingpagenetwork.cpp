/*
 * Looks up products by a single search key and reads the reply into a ProductResponse. The session
 * is restored and the key chosen before anything is posted; a reply marked as read is then parsed
 * on another thread and awaited.
 */
#include "backend/billingpagenetwork.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"
#include "common/offthread.h"

#include <nlohmann/json.hpp>

QCoro::Task<ProductResponse> BillingPageNetwork::getProductbyNameBarcode(
    QObject *context, QString barcodeTail, QString name, std::optional<QString> barcode,
    std::function<void()> listener, bool refusalFails)
{
    CallForm form = CallForm::reading();
    // With emptyReplyInstead another status ends in the empty ProductResponse below, so the caller
    // cannot tell a refusal from a search without matches; replyOnSuccess turns it into a failure.
    form.variant = refusalFails ? Variant::replyOnSuccess : Variant::emptyReplyInstead;
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(listener);
    const std::string shopId = ShopSession::restore().shopId.toStdString();
    nlohmann::ordered_json info;
    // Only the first key that is present goes out: name "Tea" with tail "123" sends just
    // "productname". Name and tail count as absent when empty, but a barcode that is set is sent
    // even if its text is empty.
    if (!name.isEmpty())
        info["productname"] = name.toStdString();
    else if (!barcodeTail.isEmpty())
        info["barcodelastdegit"] = barcodeTail.toStdString();
    else if (barcode)
        info["barcode"] = barcode->toStdString();
    else
        throw PosError(QString::fromUtf16(ErrorText::exception));
    info["shopId"] = shopId;
    QString path = QStringLiteral("/api/product/get_product_detail");
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), std::move(form));
    if (!reply.read)
        co_return ProductResponse{};
    // A long list is read off the window's thread: the window answers meanwhile.
    auto reading = OffThread::run([text = reply.body] { return Json::fromText<ProductResponse>(text); });
    co_return co_await std::move(reading);
}
