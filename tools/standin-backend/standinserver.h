#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <memory>

class StandinStore;

/// The stand-in back end served over HTTP on 127.0.0.1 only, in its own thread, so tests can
/// run it in-process. It keeps a log of what it received and can be told to answer a path
/// with a fixed status and body.
class StandinServer
{
public:
    struct Received
    {
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers; ///< as sent, names as spelled
        QByteArray body;
        /// The value of a header (names compared without case), or a null array.
        QByteArray header(const QByteArray &name) const;
    };

    /// `dataFile` empty: a fresh in-memory demo shop.
    explicit StandinServer(const QString &dataFile = QString());
    ~StandinServer();

    /// Starts listening on 127.0.0.1:`port` (0: any free port) and returns the port; -1 when
    /// the port cannot be bound.
    int start(int port = 0);
    void stop();
    int port() const;
    /// "http://127.0.0.1:<port>".
    QString baseUrl() const;

    std::vector<Received> received() const;
    void clearReceived();

    /// Answers `path` with this status and body (and content type) until cleared; the store is
    /// not asked. `delay` holds the answer back, to let a client's time-out expire.
    void forceReply(const QString &path, int status, QByteArray body,
                    QByteArray contentType = "application/json; charset=UTF-8",
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void clearForced();

    StandinStore &store();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
