#include "dbworker.h"

DbWorker::DbWorker(Opener opener) : m_opener(std::move(opener))
{
    // One thread, kept for the whole run: jobs start in the order they were queued and
    // never overlap, so the connection is only ever used by one job.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

DbWorker::~DbWorker()
{
    m_pool.waitForDone();
    m_connection.reset();
}

SqliteConnection &DbWorker::connection()
{
    if (!m_connection)
        m_connection = m_opener();
    return *m_connection;
}

void DbWorker::submit(std::function<void()> task)
{
    m_pool.start(std::move(task));
}

void DbWorker::finish(QPromise<void> &promise, const std::function<void()> &body)
{
    try {
        body();
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

QCoro::Task<> DbWorker::close()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    submit([this, promise] { finish(*promise, [this] { m_connection.reset(); }); });
    return awaitDone(std::move(done));
}

QCoro::Task<> DbWorker::awaitDone(QFuture<void> done)
{
    co_await done;
}
