#pragma once

#include "livequery.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

/// The live queries of one store and the change notices that re-run them. A query is known by
/// a key naming its statement and values: watching the same key again while a holder keeps the
/// query alive hands out the same query. Notices may be held (during a transaction) and given
/// when the hold ends.
class LiveQueryRegistry
{
public:
    /// The live query of the key, made from the runner when none is alive. It re-runs after
    /// every notice for one of the tables.
    template<typename T>
    std::shared_ptr<LiveQuery<T>> watch(const QString &key, const QStringList &tables,
                                        typename LiveQuery<T>::Runner runner)
    {
        if (auto existing = find(key))
            return std::static_pointer_cast<LiveQuery<T>>(existing);
        auto query = std::make_shared<LiveQuery<T>>(std::move(runner));
        m_entries.push_back({key, tables, query});
        return query;
    }

    /// Re-runs every live query that reads the table, in the order they were made; while
    /// notices are held, only records the table.
    void tableChanged(const QString &table);
    /// Holds notices until releaseNotices(), which gives each table's held notice once.
    void holdNotices();
    void releaseNotices();
    /// The number of queries still alive.
    int liveCount() const;

private:
    struct Entry
    {
        QString key;
        QStringList tables;
        std::weak_ptr<LiveQueryBase> query;
    };

    std::shared_ptr<LiveQueryBase> find(const QString &key);
    void prune();

    std::vector<Entry> m_entries;
    int m_holds = 0;
    QStringList m_held;
};
