#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <qcoro/qcorotask.h>

class QTcpSocket;

/// The browser's way back after consent: an HTTP listener on 127.0.0.1 (never another
/// interface) on a free port, answering one redirect that carries the expected state. A
/// request with another state is refused and the wait goes on; an error the provider sends
/// with the right state ends the wait; the time-out closes the listener.
class LoopbackReceiver : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackReceiver(QObject *parent = nullptr);
    ~LoopbackReceiver() override;

    /// Starts listening; throws PosError when no port can be bound.
    void listen();
    /// "http://127.0.0.1:<port>/".
    QString redirectUri() const;

    /// Waits for the redirect with `state` and answers its code. Throws PosError with "the
    /// sign-in was not completed in time" after `timeoutMs`, or with the provider's error.
    /// The listener is closed when it answers.
    QCoro::Task<QString> waitForCode(QString state, int timeoutMs);

Q_SIGNALS:
    void ended();

private:
    void onConnection();
    void handle(QTcpSocket *socket);
    void end(QString code, QString error);

    QTcpServer m_server;
    QTimer m_timeout;
    QString m_state;
    bool m_ended = false;
    QString m_code;
    QString m_error;
};
