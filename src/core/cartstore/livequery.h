#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <optional>

/// The signal side of a live query (a template cannot declare signals).
class LiveQueryBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    /// Runs the statement again and delivers what it gives.
    virtual void rerun() = 0;

Q_SIGNALS:
    /// After every run: a new result, or a failure in its place.
    void changed();
};

/// A query that a screen follows: it holds the last result of its statement, runs again after
/// every change notice of a table it reads, and emits changed() after each run, whether or not
/// the result differs. A failed run leaves no result and holds its error; the query stays live
/// and delivers results again after the next change notice. Made by the cart store's watch
/// operations and shared by everyone who watches the same statement with the same values; it
/// lives while someone holds it.
template<typename T>
class LiveQuery final : public LiveQueryBase
{
public:
    using Runner = std::function<T()>;

    /// Runs the statement at once, so the first listener has a result.
    explicit LiveQuery(Runner runner) : m_runner(std::move(runner)) { rerun(); }

    void rerun() override
    {
        try {
            m_result = m_runner();
            m_error = nullptr;
        } catch (...) {
            m_result.reset();
            m_error = std::current_exception();
        }
        Q_EMIT changed();
    }

    /// The last result; empty before the first run and after a failed one.
    const std::optional<T> &result() const { return m_result; }
    /// The failure of the last run, or null.
    std::exception_ptr error() const { return m_error; }

    /// Hands the last result (or failure) to the listener at once, without a new run, then every
    /// later one, until context goes. onError may be empty: a failure is then not delivered.
    QMetaObject::Connection subscribe(QObject *context, std::function<void(const T &)> onResult,
                                      std::function<void(std::exception_ptr)> onError = {})
    {
        auto deliver = [this, onResult = std::move(onResult), onError = std::move(onError)] {
            if (m_result)
                onResult(*m_result);
            else if (m_error && onError)
                onError(m_error);
        };
        deliver();
        return QObject::connect(this, &LiveQueryBase::changed, context, deliver);
    }

private:
    Runner m_runner;
    std::optional<T> m_result;
    std::exception_ptr m_error;
};
