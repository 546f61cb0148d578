/*
 * Keeps live queries by weak pointer, so one is gone once its last holder drops it, and passes
 * table notices on to those still alive. Expired entries linger until the next lookup or delivered
 * notice sweeps them out.
 */
#include "livequeryregistry.h"

#include <algorithm>

void LiveQueryRegistry::tableChanged(const QString &table)
{
    if (m_holds > 0) {
        if (!m_held.contains(table))
            m_held << table;
        return;
    }
    prune();
    // Listeners may watch or drop queries while being told: work on a snapshot, and keep each
    // query alive until its own run has been delivered.
    std::vector<std::shared_ptr<LiveQueryBase>> affected;
    for (const Entry &entry : m_entries) {
        if (entry.tables.contains(table)) {
            if (auto query = entry.query.lock())
                affected.push_back(std::move(query));
        }
    }
    for (const auto &query : affected)
        query->rerun();
}

void LiveQueryRegistry::holdNotices()
{
    ++m_holds;
}

void LiveQueryRegistry::releaseNotices()
{
    // Holds nest: of two holds, the first release takes the count from 2 to 1 and delivers
    // nothing.
    if (m_holds == 0 || --m_holds > 0)
        return;
    // Emptied before delivery, so a table recorded under a listener's own new hold is kept for
    // that hold's release.
    const QStringList held = std::exchange(m_held, {});
    for (const QString &table : held)
        tableChanged(table);
}

int LiveQueryRegistry::liveCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry &e) { return !e.query.expired(); }));
}

std::shared_ptr<LiveQueryBase> LiveQueryRegistry::find(const QString &key)
{
    prune();
    for (const Entry &entry : m_entries) {
        if (entry.key == key)
            return entry.query.lock();
    }
    return nullptr;
}

void LiveQueryRegistry::prune()
{
    std::erase_if(m_entries, [](const Entry &e) { return e.query.expired(); });
}
