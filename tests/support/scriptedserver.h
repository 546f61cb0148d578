#pragma once

#include "common/installsettings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <utility>

/// An HTTP server on loopback that answers each path with the reply it was given (404 for
/// any other) and keeps what it received, so a test can check what was sent. A held path is
/// taken in and never answered, the connection left open: a back end whose link died
/// silently after the request went out.
class ScriptedServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    ScriptedServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, buffer] { serve(socket, *buffer); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

    void answer(const QByteArray &path, int status, const QByteArray &body)
    {
        m_replies.insert(path, {status, body});
    }
    void holdAnswer(const QByteArray &path) { m_held.insert(path); }
    /// Requests to the path are answered again; those held so far stay held (dropHeld).
    void stopHolding(const QByteArray &path) { m_held.remove(path); }
    static constexpr int dropLink = -1;
    /// Answers the path with what `handler` makes of each request (status, body). A status of
    /// 0 answers nothing and leaves the connection open, after the handler did its work: a
    /// back end that carried the request out and whose reply was lost. A status of `dropLink`
    /// closes the connection without an answer: a link that dropped after the request went out.
    using Handler = std::function<QPair<int, QByteArray>(const Request &)>;
    void answerWith(const QByteArray &path, Handler handler) { m_handlers.insert(path, std::move(handler)); }
    /// Answers every path that has no reply or handler of its own with `handler` (a relay to
    /// another back end, for one).
    void answerOthersWith(Handler handler) { m_fallback = std::move(handler); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    /// Points the program's back-end calls at this server.
    void serveAsBackEnd() const { useBackEnd(baseUrl()); }
    static void useBackEnd(const QString &baseUrl)
    {
        InstallSettings settings = InstallSettings::get();
        settings.baseUrl = baseUrl;
        InstallSettings::set(settings);
    }
    /// Closes every connection left open without an answer: a held call then ends as one whose
    /// link dropped.
    void dropHeld()
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_open, {})) {
            if (socket)
                socket->disconnectFromHost();
        }
    }
    QUrl url(const QString &path) const { return QUrl(baseUrl() + path); }
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &path) const
    {
        QList<Request> found;
        for (const Request &r : m_requests) {
            if (r.path == path)
                found << r;
        }
        return found;
    }

private:
    void serve(QTcpSocket *socket, QByteArray &buffer)
    {
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        qsizetype length = 0;
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> start = lines.first().split(' ');
        Request request{start.value(0), start.value(1), buffer.mid(headerEnd + 4, length)};
        m_requests << request;
        buffer.clear();
        if (m_held.contains(request.path)) {
            m_open << socket;
            return;
        }
        Handler handler = m_handlers.value(request.path);
        if (!handler && !m_replies.contains(request.path))
            handler = m_fallback;
        const auto reply = handler ? handler(request)
                                   : m_replies.value(request.path, {404, QByteArray("<html>404</html>")});
        if (reply.first == 0) {
            m_open << socket;
            return;
        }
        if (reply.first == dropLink) {
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(reply.first) + " X\r\n"
                      "Content-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(reply.second.size()) + "\r\n\r\n"
                      + reply.second);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, QPair<int, QByteArray>> m_replies;
    QHash<QByteArray, Handler> m_handlers;
    Handler m_fallback;
    QSet<QByteArray> m_held;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_open;
};
