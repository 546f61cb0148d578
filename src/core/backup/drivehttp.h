#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QNetworkRequest>
#include <QString>

#include <qcoro/qcorotask.h>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

/// The cloud drive's HTTP exchanges. An answer carries the status and body; `error` is a
/// short text of the program's own for a request that got no HTTP answer (never the
/// request's address, headers or body, which may hold a token or a code).
struct DriveReply
{
    int status = 0;
    QByteArray body;
    QString error;
};

namespace DriveHttp {
/// The network access of the drive's exchanges (created on first use, on the event thread).
QNetworkAccessManager &network();

QCoro::Task<DriveReply> get(QNetworkRequest request);
/// A form-encoded POST of the given pairs (each value percent-encoded).
QCoro::Task<DriveReply> postForm(QNetworkRequest request, QList<QPair<QString, QString>> fields);
/// A multipart POST; the reply takes over the parts.
QCoro::Task<DriveReply> postMultipart(QNetworkRequest request, QHttpMultiPart *parts);
/// A GET whose body goes into `target` as it arrives; the answer's body stays empty.
QCoro::Task<DriveReply> download(QNetworkRequest request, QIODevice *target);

/// The request with "Authorization: Bearer <token>".
QNetworkRequest authorized(const QUrl &url, const QString &accessToken);
}
