/*
 * Binds on the caller's thread, so that a refused port is known at once, then accepts connections
 * on a worker thread until stop() ends the loop and joins it.
 */
#include "loopbackserver.h"

#include <httplib.h>

#include <chrono>
#include <thread>

struct LoopbackServer::Private
{
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

LoopbackServer::LoopbackServer() : d(std::make_unique<Private>()) {}

LoopbackServer::~LoopbackServer()
{
    stop();
}

httplib::Server &LoopbackServer::http()
{
    return d->server;
}

int LoopbackServer::start(int port)
{
    if (d->thread.joinable())
        return d->port;
    const char *host = "127.0.0.1";
    if (port == 0)
        d->port = d->server.bind_to_any_port(host);
    else
        d->port = d->server.bind_to_port(host, port) ? port : -1;
    if (d->port <= 0)
        return d->port = -1;
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Waits up to five seconds for the accept loop to run, so that a stop() right after start()
    // finds a running server to end; on time-out the port is returned all the same.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!d->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return d->port;
}

void LoopbackServer::stop()
{
    if (!d->thread.joinable())
        return;
    d->server.stop();
    d->thread.join();
}

int LoopbackServer::port() const
{
    return d->port;
}

QString LoopbackServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}
