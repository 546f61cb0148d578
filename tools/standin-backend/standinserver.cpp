#include "standinserver.h"

#include "loopbackserver.h"
#include "standinstore.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

namespace {
struct Forced
{
    int status;
    QByteArray body;
    QByteArray contentType;
    std::chrono::milliseconds delay;
};
}

struct StandinServer::Private
{
    explicit Private(const QString &file) : store(file) {}

    StandinStore store;
    LoopbackServer listener;
    // Guards received and forced. It is mutable so that the const received() can lock it.
    mutable std::mutex mutex;
    std::vector<Received> received;
    std::map<QString, Forced> forced;
};

QByteArray StandinServer::Received::header(const QByteArray &name) const
{
    // Header names are compared without regard to case, as HTTP requires; the first match wins,
    // and "" means none.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

StandinServer::StandinServer(const QString &dataFile) : d(std::make_unique<Private>(dataFile))
{
    d->listener.http().Post(R"(/.*)", [this](const httplib::Request &request, httplib::Response &response) {
        const QString path = QString::fromStdString(request.path);
        const QByteArray body(request.body.data(), static_cast<qsizetype>(request.body.size()));
        std::optional<Forced> forced;
        {
            // The lock covers only the recording and the copy of the forced reply. A delayed
            // answer thus sleeps without holding up other requests or the methods below.
            std::lock_guard lock(d->mutex);
            Received entry{path, {}, body};
            for (const auto &[name, value] : request.headers) {
                // httplib adds the connection's addresses as pseudo headers.
                if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR"
                    || name == "LOCAL_PORT")
                    continue;
                entry.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
            }
            d->received.push_back(std::move(entry));
            const auto it = d->forced.find(path);
            if (it != d->forced.end())
                forced = it->second;
        }
        if (forced) {
            // The store is not asked at all for a forced path, so nothing is saved there.
            if (forced->delay.count() > 0)
                std::this_thread::sleep_for(forced->delay);
            response.status = forced->status;
            response.set_content(forced->body.toStdString(), forced->contentType.toStdString());
            return;
        }
        const StandinReply reply = d->store.handle(path, body);
        response.status = reply.status;
        // A 204 answer must not carry a body.
        if (reply.status != 204)
            response.set_content(reply.body.toStdString(), "application/json; charset=UTF-8");
    });
}

StandinServer::~StandinServer()
{
    // The handler uses this object, so listening ends before its members are destroyed.
    stop();
}

int StandinServer::start(int port)
{
    return d->listener.start(port);
}

void StandinServer::stop()
{
    d->listener.stop();
}

int StandinServer::port() const
{
    return d->listener.port();
}

QString StandinServer::baseUrl() const
{
    return d->listener.baseUrl();
}

std::vector<StandinServer::Received> StandinServer::received() const
{
    std::lock_guard lock(d->mutex);
    // Returns a copy, which later requests do not change.
    return d->received;
}

void StandinServer::clearReceived()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
}

void StandinServer::forceReply(const QString &path, int status, QByteArray body,
                               QByteArray contentType, std::chrono::milliseconds delay)
{
    std::lock_guard lock(d->mutex);
    // Replaces an earlier reply for the path and stays in force for each request until
    // clearForced().
    d->forced[path] = Forced{status, std::move(body), std::move(contentType), delay};
}

void StandinServer::clearForced()
{
    std::lock_guard lock(d->mutex);
    d->forced.clear();
}

StandinStore &StandinServer::store()
{
    return d->store;
}
