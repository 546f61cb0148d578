/*
 * Builds and sends the requests that both note kinds share, and prepares search replies for their
 * records. A search goes from searchReceived, which returns the raw body, through listAsRecords,
 * which evens out the list's key, to the templates in the header that parse it. An empty body is
 * the signal for "not answered" along that path, whereas saves and distributor calls report
 * failure by throwing.
 */
#include "backend/purchasecalls.h"

#include "backend/apiclient.h"
#include "backend/shopsession.h"
#include "json/codec.h"

#include <nlohmann/json.hpp>

namespace PurchaseCalls {

QCoro::Task<QByteArray> searchReceived(SearchVariant variant, QObject *context, QString barcodeTail,
                                       std::function<void()> retry, QString productName,
                                       QString distributorId, QString barcode)
{
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    const std::string shopId = ShopSession::restore().shopId.toStdString();
    // A name wins over any code: when one is given, `barcodeTail` and `barcode` are ignored.
    if (!productName.isEmpty()) {
        info["productName"] = productName.toStdString();
        info["shopId"] = shopId;
        info["distributorId"] = distributorId.toStdString();
        if (variant.nameSearchSendsBarcode)
            info["barcode"] = "";
    } else {
        // The tail goes before the whole code: tail "4821" with barcode "8901234821" sends "4821",
        // and an empty tail sends "8901234821".
        const QString code = !barcodeTail.isEmpty() ? barcodeTail : barcode;
        if (code.isEmpty())
            throw PosError(QString::fromUtf16(ErrorText::exception));
        info["barcode"] = code.toStdString();
        info["shopId"] = shopId;
        info["distributorId"] = distributorId.toStdString();
    }
    CallForm form = CallForm::reading();
    form.variant = Variant::emptyReplyInstead;
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(retry);
    // Together with emptyReplyInstead this turns a lost connection into an unread reply instead of
    // an exception.
    form.emptyOnNoConnection = true;
    QString path = variant.path;
    QByteArray body = ApiClient::infoBody(info);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), std::move(form));
    // The empty body becomes std::nullopt in searchAnsweredAs, and from there Response::empty() in
    // searchReceivedAs.
    if (!reply.read)
        co_return QByteArray();
    co_return reply.body;
}

QByteArray listAsRecords(const QByteArray &body, const char *listKey)
{
    // Goods received already uses "records", so its body passes through without being parsed and
    // written again.
    if (QLatin1String(listKey) == QLatin1String("records"))
        return body;
    const nlohmann::ordered_json object = Json::detail::parseObject(body);
    // Only the list and "count" are carried over. With listKey "distributor", {"distributor": [a,
    // b], "count": 2, "x": 1} becomes {"records": [a, b], "count": 2}; a key missing from the
    // reply stays missing.
    nlohmann::ordered_json normalised = nlohmann::ordered_json::object();
    if (const auto it = object.find(listKey); it != object.end())
        normalised["records"] = *it;
    if (const auto it = object.find("count"); it != object.end())
        normalised["count"] = *it;
    return Json::detail::dump(normalised);
}

QCoro::Task<QByteArray> saveNote(QString path, QByteArray body, QObject *context,
                                 std::function<void()> retry)
{
    CallForm form;
    form.reaction = NoConnection::retry;
    form.context = context;
    form.retry = std::move(retry);
    // No variant is set, so a refused status throws here and an empty body is never used to signal
    // failure, unlike in searchReceived.
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), std::move(form));
    co_return reply.body;
}

QCoro::Task<SupplierDetailResponse> getSupplierByName(QObject *context, QString name,
                                                      std::function<void()> listener)
{
    if (name.isEmpty())
        throw PosError(QString::fromUtf16(ErrorText::exception));
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    info["name"] = name.toStdString();
    info["shopId"] = ShopSession::restore().shopId.toStdString();
    CallForm form = CallForm::reading();
    // Tested before the move below, which would leave `listener` unusable for this choice. Without
    // a listener there is nothing to retry, so the dialog can only be closed.
    form.reaction = listener ? NoConnection::retry : NoConnection::closeOnly;
    form.context = context;
    form.retry = std::move(listener);
    QString path = QStringLiteral("/api/grn/getSuppliers");
    QByteArray body = ApiClient::infoBody(info);
    co_return co_await ApiClient::postFor<SupplierDetailResponse>(std::move(path), std::move(body),
                                                                  std::move(form));
}

QCoro::Task<AddSupplierResponse> addSupplier(AddSupplierRequest request, QObject *context)
{
    CallForm form;
    form.variant = Variant::replyRaised;
    form.reaction = NoConnection::dismissible;
    form.context = context;
    QString path = QStringLiteral("/api/grn/addSuppliers");
    QByteArray body = Json::toText(request);
    try {
        // The co_await has to stay inside the try: returning the task unawaited would let
        // RaisedReply escape the catch.
        co_return co_await ApiClient::postFor<AddSupplierResponse>(std::move(path), std::move(body),
                                                                   std::move(form));
    } catch (const RaisedReply &raised) {
        // Keeps its default values when the body cannot be read, so AddSupplierRefused always
        // carries a record beside the status and raw body.
        AddSupplierResponse reply;
        try {
            reply = Json::fromText<AddSupplierResponse>(raised.body());
        } catch (const Json::ReadError &) {
            // A refusal without a readable body is still a refusal.
        }
        throw AddSupplierRefused(raised.status(), raised.body(), std::move(reply));
    }
}
}
