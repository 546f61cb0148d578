/*
 * Remembers which product rows this connection has changed and hands just those to the caller at
 * the next update, or the whole table when the data version has moved.
 */
#include "productrowcache.h"

#include "localdb/sqliteconnection.h"

#include <QString>

ProductRowWatch::ProductRowWatch(SqliteConnection &db) : m_db(db)
{
    m_db.addRowChangeListener([this](std::string_view table, qint64 rowid) {
        // Table names match without regard to case, as SQLite's do.
        if (m_built && table.size() == 7
            && QString::fromLatin1(table.data(), 7).compare(u"product", Qt::CaseInsensitive) == 0)
            m_changed.insert(rowid);
    });
}

void ProductRowWatch::update(const std::string &columns, const std::function<void()> &reset,
                             const RowSink &row)
{
    // Read before the rows, so a foreign change landing in between shows as a newer version next
    // time and is not missed.
    const std::int64_t version = m_db.dataVersion();
    if (!m_built || version != m_dataVersion) {
        m_changed.clear();
        reset();
        for (const DbRow &r : m_db.select("SELECT productCatelogId, " + columns
                                          + " FROM product ORDER BY productCatelogId"))
            row(r.value(u"productCatelogId").toLongLong(), &r);
        m_built = true;
        m_dataVersion = version;
        return;
    }
    for (std::int64_t id : m_changed) {
        const std::optional<DbRow> r = m_db.selectFirst(
            "SELECT productCatelogId, " + columns + " FROM product WHERE productCatelogId = ?", {qint64(id)});
        row(id, r ? &*r : nullptr);
    }
    // Cleared only once every row was delivered: if a read throws, the ids stay for the next
    // update.
    m_changed.clear();
}
