/*
 * Lets plain test code wait for a coroutine: a driver coroutine awaits the task, notes its outcome
 * in locals and quits the loop, and the outcome is handed on after that.
 */
#pragma once

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

/// Runs a coroutine to its end in a nested event loop and hands back its result, rethrowing
/// what it threw.
template<typename T>
T runTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<T> result;
    auto driver = [&]() -> QCoro::Task<> {
        try {
            T value = co_await std::move(task);
            result.emplace(std::move(value));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = driver();
    // The driver starts at once, so a task that needs no waiting has already called quit(), which
    // does nothing before exec(); entering the loop then would hang.
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto driver = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = driver();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}
