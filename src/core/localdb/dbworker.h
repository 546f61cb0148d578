#pragma once

#include "localdb/sqliteconnection.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

/// Runs database jobs one at a time, in the order given, on one worker thread that owns the
/// connection; the caller co_awaits the job's answer on its own thread, which never blocks.
/// A job is a whole operation: it gets the open connection and may wrap its statements in a
/// transaction. The connection is opened by the first job (through the opener) and stays
/// open; a failed open leaves it closed, so the next job tries again.
class DbWorker
{
public:
    using Opener = std::function<std::unique_ptr<SqliteConnection>()>;

    explicit DbWorker(Opener opener);
    /// Waits for the queued jobs, then closes the connection.
    ~DbWorker();
    DbWorker(const DbWorker &) = delete;
    DbWorker &operator=(const DbWorker &) = delete;

    /// Queues `job(connection)` and answers what it returns, or rethrows what it threw
    /// (including a failure to open the file). Deliberately not a coroutine itself: g++ 12
    /// destroys a closure or aggregate argument twice when it is a prvalue argument of a
    /// coroutine called inside co_await, and jobs are handed over exactly that way.
    template<typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job &, SqliteConnection &>>
    {
        using Result = std::invoke_result_t<Job &, SqliteConnection &>;
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> done = promise->future();
        promise->start();
        if constexpr (std::is_void_v<Result>) {
            submit([this, promise, job = std::move(job)]() mutable {
                finish(*promise, [&] { job(connection()); });
            });
            return awaitDone(std::move(done));
        } else {
            auto result = std::make_shared<std::optional<Result>>();
            submit([this, promise, result, job = std::move(job)]() mutable {
                finish(*promise, [&] { result->emplace(job(connection())); });
            });
            return awaitResult<Result>(std::move(done), std::move(result));
        }
    }

    /// Closes the connection after the jobs queued before; the next job opens it again.
    QCoro::Task<> close();

private:
    static QCoro::Task<> awaitDone(QFuture<void> done);
    template<typename Result>
    static QCoro::Task<Result> awaitResult(QFuture<void> done, std::shared_ptr<std::optional<Result>> result)
    {
        co_await done;
        co_return std::move(**result);
    }
    SqliteConnection &connection();
    void submit(std::function<void()> task);
    static void finish(QPromise<void> &promise, const std::function<void()> &body);

    Opener m_opener;
    std::unique_ptr<SqliteConnection> m_connection; // touched on the worker thread only
    QThreadPool m_pool;
};
