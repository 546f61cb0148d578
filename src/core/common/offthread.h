#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

/// Work that would hold the window's thread too long (reading a long reply) done on a thread of
/// the global pool, its answer awaited on the caller's thread, which never blocks meanwhile.
namespace OffThread {

namespace Detail {
template<typename Result>
QCoro::Task<Result> awaitResult(QFuture<void> done, std::shared_ptr<std::optional<Result>> result)
{
    co_await done;
    co_return std::move(**result);
}
}

/// Runs `job()` off the caller's thread and answers what it returns, or rethrows what it threw.
/// Not a coroutine itself, as DbWorker::run is not: the job is handed over by value.
template<typename Job>
auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job &>>
{
    using Result = std::invoke_result_t<Job &>;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    auto result = std::make_shared<std::optional<Result>>();
    QThreadPool::globalInstance()->start([promise, result, job = std::move(job)]() mutable {
        try {
            result->emplace(job());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return Detail::awaitResult<Result>(std::move(done), std::move(result));
}
}
