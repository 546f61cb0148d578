/*
 * Runs the drive's HTTP requests through one shared network manager and reports network failures
 * as text in a DriveReply instead of throwing. Each request gets its timeout and redirect rule
 * from prepared; finish then waits for the reply, collects its body or streams it to a device, and
 * settles the outcome. A caller receives either an HTTP status with an empty error, or an error
 * text with status 0.
 */
#include "backup/drivehttp.h"

#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {
// A quiet connection is given up after this long; a large download that keeps arriving is not.
constexpr int transferTimeoutMs = 60000;

QString failureText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the drive refused the connection");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the drive closed the connection before the answer was complete");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the drive's host was not found");
    case QNetworkReply::TimeoutError:
    // Qt aborts a transfer that exceeds its timeout, which can surface as a cancelled operation,
    // so both cases share one text.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("the drive did not answer in time");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the drive's secure connection failed");
    default:
        return QStringLiteral("the connection to the drive failed (network error %1)").arg(int(error));
    }
}

// Takes over `started`. `target` is only borrowed and has to stay open and alive until the task is
// done.
QCoro::Task<DriveReply> finish(QNetworkReply *started, QIODevice *target = nullptr)
{
    // The coroutine may resume from within the reply's own finished signal, where a direct delete
    // would destroy the object still emitting it; deleteLater waits for the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(started, [](QNetworkReply *r) { r->deleteLater(); });
    bool writeFailed = false;
    if (target) {
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&writeFailed, target, r = reply.get()] {
            const QByteArray chunk = r->readAll();
            // After a failed write, later chunks are still read but dropped, so nothing is written
            // behind a gap.
            if (!writeFailed && target->write(chunk) != chunk.size())
                writeFailed = true;
        });
    }
    // A reply that has already finished does not emit the signal again, so waiting for it could
    // last forever.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    DriveReply answer;
    // Without an HTTP answer the attribute is empty and this gives 0. Qt also reports a 404 as a
    // network error, but below it stays a plain status 404 with no error text, while a 200 whose
    // body breaks off becomes an error with status 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (target) {
        // Bytes not yet taken by the readyRead handler are still buffered; without this read the
        // end of the file could be missing.
        const QByteArray rest = reply->readAll();
        if (!writeFailed && target->write(rest) != rest.size())
            writeFailed = true;
    } else {
        answer.body = reply->readAll();
    }
    // A status with a broken body (a download cut half-way) is a failure too.
    if (reply->error() != QNetworkReply::NoError && (answer.status == 0 || answer.status < 400))
        answer.error = failureText(reply->error());
    if (writeFailed && answer.error.isEmpty())
        answer.error = QStringLiteral("the download could not be written to the disk");
    if (!answer.error.isEmpty())
        answer.status = 0;
    co_return answer;
}

QNetworkRequest prepared(QNetworkRequest request)
{
    request.setTransferTimeout(transferTimeoutMs);
    // Redirects are followed, but not from https to http, which would send the request over an
    // unencrypted connection.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}
}

QNetworkAccessManager &DriveHttp::network()
{
    // The QPointer becomes null if the manager is destroyed, and the next call then creates a new
    // one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager;
    return *manager;
}

QCoro::Task<DriveReply> DriveHttp::get(QNetworkRequest request)
{
    return finish(network().get(prepared(std::move(request))));
}

QCoro::Task<DriveReply> DriveHttp::postForm(QNetworkRequest request, QList<QPair<QString, QString>> fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Names are encoded as well as values, so a value "x y&z" travels as x%20y%26z and its
        // ampersand is not taken for a separator.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return finish(network().post(prepared(std::move(request)), body));
}

QCoro::Task<DriveReply> DriveHttp::postMultipart(QNetworkRequest request, QHttpMultiPart *parts)
{
    QNetworkReply *reply = network().post(prepared(std::move(request)), parts);
    // QNetworkAccessManager does not take ownership of the parts, and they have to outlive the
    // sending, so they are tied to the reply's lifetime.
    parts->setParent(reply);
    return finish(reply);
}

QCoro::Task<DriveReply> DriveHttp::download(QNetworkRequest request, QIODevice *target)
{
    return finish(network().get(prepared(std::move(request))), target);
}

QNetworkRequest DriveHttp::authorized(const QUrl &url, const QString &accessToken)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + accessToken.toUtf8());
    return request;
}
