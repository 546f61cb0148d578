#pragma once

#include <QString>

#include <memory>

namespace httplib {
class Server;
}

/// An HTTP server on 127.0.0.1 only, listening in its own thread, for the development
/// stand-ins (the back end and the fake cloud drive). Routes are set on `http()` before start.
class LoopbackServer
{
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    httplib::Server &http();

    /// Starts listening on 127.0.0.1:`port` (0: any free port) and returns the port; -1 when
    /// the port cannot be bound. A running server answers its port.
    int start(int port = 0);
    void stop();
    int port() const;
    /// "http://127.0.0.1:<port>".
    QString baseUrl() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
