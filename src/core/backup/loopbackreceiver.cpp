/*
 * Runs a one-shot HTTP listener on the loopback address and hands the code from the browser's
 * redirect to a waiting coroutine. The caller listens first, since the port in the redirect
 * address is known only then, and afterwards awaits the code with the state it sent. Each socket
 * gathers its request until the headers are complete; a request that is refused gets an error page
 * and leaves the wait open. A redirect with the right state, or the time-out, goes through end,
 * which stores the outcome once and wakes the waiter.
 */
#include "backup/loopbackreceiver.h"

#include "common/errors.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

namespace {
// What a browser sends for a redirect fits well within this; anything longer is not one.
constexpr qsizetype maxRequestBytes = 16 * 1024;

QByteArray page(const QString &title, const QStringList &lines)
{
    QString body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped()
                   + QStringLiteral("</title></head><body><h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
    for (const QString &line : lines)
        body += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    body += QStringLiteral("</body></html>");
    return body.toUtf8();
}

void answer(QTcpSocket *socket, int status, const QByteArray &html)
{
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n";
    // Counts the bytes of the UTF-8 page, not its characters, which is what the header must state.
    reply += "Content-Length: " + QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n";
    reply += html;
    socket->write(reply);
    // Closes only after the pending bytes are written, so the page is not cut off.
    socket->disconnectFromHost();
}
}

LoopbackReceiver::LoopbackReceiver(QObject *parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { end({}, QStringLiteral("the sign-in was not completed in time")); });
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackReceiver::onConnection);
}

LoopbackReceiver::~LoopbackReceiver() = default;

void LoopbackReceiver::listen()
{
    // Port 0 lets the system pick a free port, which redirectUri then reads back from the server.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw PosError(QStringLiteral("no local port for the sign-in: ") + m_server.errorString());
}

QString LoopbackReceiver::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

QCoro::Task<QString> LoopbackReceiver::waitForCode(QString state, int timeoutMs)
{
    m_state = std::move(state);
    m_timeout.start(timeoutMs);
    // A signal already emitted cannot be awaited, so an ended receiver goes straight to its stored
    // outcome.
    if (!m_ended)
        co_await qCoro(this, &LoopbackReceiver::ended);
    if (!m_error.isEmpty())
        throw PosError(m_error);
    co_return m_code;
}

void LoopbackReceiver::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { handle(socket); });
    }
}

// Can run several times for one socket, as a request may arrive in pieces. The bytes so far and
// the answered mark are kept as properties of the socket, so parallel connections do not mix.
void LoopbackReceiver::handle(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > maxRequestBytes) {
        socket->setProperty("answered", true);
        answer(socket, 400, page(QStringLiteral("Bad request"), {}));
        return;
    }
    // An empty line ends the headers; until it is there, the bytes are stored and the next
    // readyRead adds to them.
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("request", request);
        return;
    }
    socket->setProperty("answered", true);
    // "GET /?state=s&code=c HTTP/1.1" gives the method at 0 and the target at 1. value() answers
    // an empty array for a missing part, which then ends in the 404.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QUrl target(QString::fromLatin1(line.value(1)));
    if (line.value(0) != "GET" || target.path() != QLatin1String("/")) {
        answer(socket, 404, page(QStringLiteral("Not found"), {}));
        return;
    }
    // Closing the server leaves accepted sockets open, so a late request can still get here.
    if (m_ended) {
        answer(socket, 400, page(QStringLiteral("Sign-in closed"), {QStringLiteral("This sign-in has already ended.")}));
        return;
    }
    // m_state is empty until waitForCode sets it; without the test for that, a request lacking a
    // state would match.
    const QUrlQuery query(target);
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state || m_state.isEmpty()) {
        // Not the answer to our request (an old tab, or a page forging one): refused, and the
        // real answer is still awaited.
        answer(socket, 400, page(QStringLiteral("Sign-in refused"),
                                 {QStringLiteral("This answer does not belong to the sign-in in progress.")}));
        return;
    }
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (!error.isEmpty() || code.isEmpty()) {
        answer(socket, 400, page(QStringLiteral("Authorization failed."), {QStringLiteral("This window can be closed now.")}));
        // The provider's error word ("access_denied") is safe to show; nothing else of the query is.
        QString word = error.left(64);
        // Keeps letters, digits and underscores: "access_denied" passes whole, "a<b>" becomes
        // "ab".
        word.removeIf([](QChar c) { return !(c.isLetterOrNumber() || c == u'_'); });
        end({}, word.isEmpty() ? QStringLiteral("the browser's answer held no code")
                               : QStringLiteral("the consent was not given (") + word + u')');
        return;
    }
    answer(socket, 200, page(QStringLiteral("Authorization successful."),
                             {QStringLiteral("Application has successfully obtained access credentials"),
                              QStringLiteral("This window can be closed now.")}));
    end(code, {});
}

void LoopbackReceiver::end(QString code, QString error)
{
    // The first outcome wins: a time-out after a code, or the reverse, changes nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_code = std::move(code);
    m_error = std::move(error);
    m_timeout.stop();
    m_server.close();
    // Emitted last, because the waiter reads m_error and m_code when it resumes.
    Q_EMIT ended();
}
