#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class DbRow;
class SqliteConnection;

/// Keeps a per-connection copy of some product columns up to date: rows this connection
/// changes are read again before the next use, and a change made to the file from elsewhere
/// (another process, an import) reads the whole table again.
class ProductRowWatch
{
public:
    explicit ProductRowWatch(SqliteConnection &db);

    /// `row` is called with a product's id and its `columns` (null when the product is gone):
    /// for every product in id order after `reset` when the copy must be read whole, else for
    /// each product changed since the last update.
    using RowSink = std::function<void(std::int64_t id, const DbRow *row)>;
    void update(const std::string &columns, const std::function<void()> &reset, const RowSink &row);

private:
    SqliteConnection &m_db;
    std::unordered_set<std::int64_t> m_changed;
    bool m_built = false;
    std::int64_t m_dataVersion = 0;
};

/// Small entries made from product rows, ascending by id (`Entry::id`).
template<class Entry>
class ProductRowCache
{
public:
    using Read = Entry (*)(std::int64_t id, const DbRow &row);

    ProductRowCache(SqliteConnection &db, std::string columns, Read read)
        : m_watch(db), m_columns(std::move(columns)), m_read(read)
    {
    }

    const std::vector<Entry> &entries()
    {
        m_watch.update(
            m_columns, [this] { m_entries.clear(); },
            [this](std::int64_t id, const DbRow *row) { place(id, row); });
        return m_entries;
    }

private:
    void place(std::int64_t id, const DbRow *row)
    {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                         [](const Entry &e, std::int64_t key) { return e.id < key; });
        const bool known = at != m_entries.end() && at->id == id;
        if (!row) {
            if (known)
                m_entries.erase(at);
            return;
        }
        Entry entry = m_read(id, *row);
        if (known)
            *at = std::move(entry);
        else
            m_entries.insert(at, std::move(entry));
    }

    ProductRowWatch m_watch;
    std::string m_columns;
    Read m_read;
    std::vector<Entry> m_entries;
};
