#include "backend/apiclient.h"
#include "backend/backendrefusal.h"
#include "backend/quietconnection.h"

#include "common/installsettings.h"
#include "json/codec.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <cstring>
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

// A refused write tells why in the back end's own words (its text still begins "Failed to create
// album."); a read fails with that text alone, its body unread.
[[noreturn]] void failStatus(QNetworkReply &reply, int status, bool readOnly)
{
    if (!readOnly)
        throw BackendRefusal(status, toUtf8(reply.readAll(), reply.rawHeader("Content-Type")));
    throw PosError(QString::fromUtf16(ErrorText::failedToCreateAlbum));
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// The body of a write, readable once. When the connection closes after a request went out and
// before its answer, the HTTP client sends the request again by itself, rewinding its body; a
// body that cannot be rewound makes it give up instead (ContentReSendError), so a write goes on
// the wire at most once.
class SingleSendBody : public QIODevice
{
public:
    explicit SingleSendBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 size() const override { return m_data.size(); }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_read);
        memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

QNetworkReply *send(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &body,
                    bool readOnly)
{
    // A read may be sent again: it changes nothing.
    if (readOnly)
        return manager.post(request, body);
    // Unbuffered, so that the client reads the body from the device itself, not from a copy
    // it could rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto *device = new SingleSendBody(body);
    QNetworkReply *reply = manager.post(request, device);
    device->setParent(reply);
    return reply;
}

// A failure of the link itself, not one that QNetworkReply makes of an HTTP status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}
}

OutcomeUnknown::OutcomeUnknown()
    : PosError(message(QStringLiteral("this change was saved"),
                       QStringLiteral("Check the saved records before trying again.")))
{}

QString OutcomeUnknown::message(const QString &what, const QString &whereToLook)
{
    return QString::fromUtf16(ErrorText::answerLost) + QStringLiteral(", so it is not known whether ") + what
           + QStringLiteral(". ") + whereToLook;
}

ConnectionFailed::ConnectionFailed() : PosError(QString::fromUtf16(ErrorText::noInternetConnection)) {}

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
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(send(manager, request, body, form.readOnly));
    // Shared: the reply may outlive this call by a little (deleteLater).
    auto sent = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::requestSent, [sent] { *sent = true; });
    co_await qCoro(reply.get()).waitForFinished();

    // QNetworkReply flags 4xx/5xx as errors too; only a reply without any status is a lost
    // connection.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    // A write whose request may have reached the back end and whose answer did not come back
    // whole may have been carried out: it is no lost connection whose dialog or retry could
    // send it again. So: the write limit ran out (nothing else here aborts a reply), the link
    // dropped after the request went out, the answer broke off, or a gateway answered for a
    // back end that did not answer it.
    if (!form.readOnly) {
        const QNetworkReply::NetworkError error = reply->error();
        const bool answerLost = status == 0 ? *sent || error == QNetworkReply::OperationCanceledError
                                            : isTransportError(error);
        const bool gatewayLostIt = (status == 502 || status == 504) && !form.statuses.contains(status);
        if (answerLost || gatewayLostIt)
            throw OutcomeUnknown();
    }
    if (!statusAttribute.isValid()) {
        // No connection could be made (or only a read was lost): nothing was carried out, and
        // the dialog's retry may send it again.
        if (form.reaction != NoConnection::none && !QuietConnection::covers(form.context.data())) {
            if (ConnectionNotice *notice = connectionNotice()) {
                std::function<void()> onOk;
                if (form.reaction == NoConnection::retry)
                    onOk = form.retry;
                notice->showNoConnection(form.reaction, form.context.data(), std::move(onOk));
            }
        }
        if (form.emptyOnNoConnection)
            co_return ApiReply{};
        throw ConnectionFailed();
    }

    ApiReply out;
    out.status = status;
    const bool accepted = form.statuses.contains(out.status);
    const bool isSuccess = !form.statuses.isEmpty() && out.status == form.statuses.front();
    switch (form.variant) {
    case Variant::replyOnSuccess:
    case Variant::severalStatusesRead:
        if (!accepted)
            failStatus(*reply, out.status, form.readOnly);
        out.read = true;
        break;
    case Variant::statusOnSuccess:
    case Variant::statusesHandedBack:
        if (!accepted)
            failStatus(*reply, out.status, form.readOnly);
        out.result = out.status;
        break;
    case Variant::convertedStatus:
        if (!isSuccess)
            failStatus(*reply, out.status, form.readOnly);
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
