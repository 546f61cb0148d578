#include "backend/apiclient.h"

#include "common/installsettings.h"
#include "json/codec.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <memory>
#include <optional>

namespace {
std::chrono::milliseconds g_transferTimeout{30000};
std::optional<std::chrono::milliseconds> g_writeTimeout;

// Reply bodies are read as UTF-8 unless the content type names another character set.
QByteArray toUtf8(const QByteArray &raw, const QByteArray &contentType)
{
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (!part.toLower().startsWith("charset="))
            continue;
        QByteArray charset = part.mid(8).trimmed();
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        if (charset.compare("utf-8", Qt::CaseInsensitive) == 0
            || charset.compare("utf8", Qt::CaseInsensitive) == 0)
            return raw;
        QStringDecoder decoder(charset.constData());
        if (!decoder.isValid())
            return raw;
        const QString text = decoder(raw);
        return text.toUtf8();
    }
    return raw;
}

[[noreturn]] void failStatus()
{
    throw PosError(QString::fromUtf16(ErrorText::failedToCreateAlbum));
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
}

OutcomeUnknown::OutcomeUnknown() : PosError(QString::fromUtf16(ErrorText::outcomeUnknown)) {}

RaisedReply::RaisedReply(int status, QByteArray body)
    : PosError(QString::fromUtf16(ErrorText::failedToCreateAlbum)),
      m_status(status),
      m_body(std::move(body))
{}

QCoro::Task<ApiReply> ApiClient::post(QString path, QByteArray body, CallForm form)
{
    QNetworkRequest request(QUrl(InstallSettings::get().baseUrl + path));
    request.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    request.setRawHeader("Access-Control-Allow-Origin", "*");
    request.setRawHeader("Access-Control-Allow-Credentials", "true");
    request.setRawHeader("Access-Control-Allow-Headers", "origin, x-requested-with, content-type");
    request.setRawHeader("Access-Control-Allow-Methods", "PUT, GET, POST, DELETE, OPTIONS");
    const std::chrono::milliseconds timeout = form.readOnly ? g_transferTimeout : writeTimeout();
    request.setTransferTimeout(static_cast<int>(timeout.count()));

    // Each call has its own connection, closed with the manager when the call ends.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager.post(request, body));
    co_await qCoro(reply.get()).waitForFinished();

    // QNetworkReply flags 4xx/5xx as errors too; only a reply without any status is a lost
    // connection.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        // Nothing here aborts a reply but the transfer time-out. A write that ran into it went
        // out and may have been carried out: it is no lost connection that could be retried.
        if (!form.readOnly && reply->error() == QNetworkReply::OperationCanceledError)
            throw OutcomeUnknown();
        if (form.reaction != NoConnection::none) {
            if (ConnectionNotice *notice = connectionNotice()) {
                std::function<void()> onOk;
                if (form.reaction == NoConnection::retry)
                    onOk = form.retry;
                notice->showNoConnection(form.reaction, form.context.data(), std::move(onOk));
            }
        }
        if (form.emptyOnNoConnection)
            co_return ApiReply{};
        throw PosError(QString::fromUtf16(ErrorText::noInternetConnection));
    }

    ApiReply out;
    out.status = statusAttribute.toInt();
    const bool accepted = form.statuses.contains(out.status);
    const bool isSuccess = !form.statuses.isEmpty() && out.status == form.statuses.front();
    switch (form.variant) {
    case Variant::replyOnSuccess:
    case Variant::severalStatusesRead:
        if (!accepted)
            failStatus();
        out.read = true;
        break;
    case Variant::statusOnSuccess:
    case Variant::statusesHandedBack:
        if (!accepted)
            failStatus();
        out.result = out.status;
        break;
    case Variant::convertedStatus:
        if (!isSuccess)
            failStatus();
        out.result = 1;
        break;
    case Variant::everyStatusRead:
        out.read = true;
        break;
    case Variant::replyRaised:
        if (!isSuccess)
            throw RaisedReply(out.status, toUtf8(reply->readAll(),
                                                 reply->rawHeader("Content-Type")));
        out.read = true;
        break;
    case Variant::statusUnchecked:
        out.result = out.status;
        break;
    case Variant::emptyReplyInstead:
        out.read = isSuccess;
        break;
    }
    if (out.read)
        out.body = toUtf8(reply->readAll(), reply->rawHeader("Content-Type"));
    co_return out;
}

QByteArray ApiClient::infoBody(const nlohmann::ordered_json &fields)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["info"] = fields;
    return Json::detail::dump(object);
}

QByteArray ApiClient::body(const nlohmann::ordered_json &object)
{
    return Json::detail::dump(object);
}

void ApiClient::setTransferTimeout(std::chrono::milliseconds timeout)
{
    g_transferTimeout = timeout;
}

std::chrono::milliseconds ApiClient::transferTimeout()
{
    return g_transferTimeout;
}

void ApiClient::setWriteTimeout(std::chrono::milliseconds timeout)
{
    g_writeTimeout = timeout;
}

std::chrono::milliseconds ApiClient::writeTimeout()
{
    if (g_writeTimeout)
        return *g_writeTimeout;
    return std::chrono::seconds(InstallSettings::get().writeTimeoutSeconds);
}
