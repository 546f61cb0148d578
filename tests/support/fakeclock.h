#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <utility>

/// A clock for tests: reader() hands out a function that tells the clock's time; starter() hands
/// out a one-shot timer starter that queues the action at now + delay; advance() moves time on
/// and runs what fell due, in order of time (ties in order of start).
class FakeClock
{
public:
    using Duration = std::chrono::milliseconds;

    std::function<Duration()> reader()
    {
        return [this] { return m_now; };
    }

    std::function<void(Duration, std::function<void()>)> starter()
    {
        return [this](Duration delay, std::function<void()> action) {
            m_due.emplace(m_now + delay, std::move(action));
        };
    }

    void advance(Duration by)
    {
        const Duration until = m_now + by;
        while (!m_due.empty() && m_due.begin()->first <= until) {
            auto node = m_due.extract(m_due.begin());
            m_now = node.key();
            node.mapped()();
        }
        m_now = until;
    }

    Duration now() const { return m_now; }
    std::size_t pending() const { return m_due.size(); }

private:
    Duration m_now{0};
    std::multimap<Duration, std::function<void()>> m_due;
};
