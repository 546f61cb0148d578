#include "productsearchindex.h"

#include "localdb/sqliteconnection.h"

#include <algorithm>

namespace {
// Beyond this many matches one scan of the table is cheaper than reading them one by one.
constexpr std::size_t maxMatches = 2000;

std::string asciiLower(const QString &text)
{
    std::string out = text.toStdString();
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
}

ProductSearchIndex::ProductSearchIndex(SqliteConnection &db) : m_db(db)
{
    m_db.addRowChangeListener([this](std::string_view table, qint64 rowid) {
        // Table names match without regard to case, as SQLite's do.
        if (m_built && table.size() == 7 && QString::fromLatin1(table.data(), 7).compare(u"product", Qt::CaseInsensitive) == 0)
            m_changed.insert(rowid);
    });
}

std::optional<std::vector<std::int64_t>> ProductSearchIndex::nameContains(const QString &text)
{
    return search(text, [](const Entry &e, const std::string &needle) {
        return e.name.find(needle) != std::string::npos;
    });
}

std::optional<std::vector<std::int64_t>> ProductSearchIndex::barcodeEndsWith(const QString &text)
{
    return search(text, [](const Entry &e, const std::string &needle) {
        return e.barcode.size() >= needle.size()
            && e.barcode.compare(e.barcode.size() - needle.size(), needle.size(), needle) == 0;
    });
}

template<class Match>
std::optional<std::vector<std::int64_t>> ProductSearchIndex::search(const QString &text, Match match)
{
    if (text.isEmpty() || text.contains(u'%') || text.contains(u'_'))
        return std::nullopt;
    refresh();
    const std::string needle = asciiLower(text);
    std::vector<std::int64_t> ids;
    for (const Entry &e : m_entries) {
        if (e.active && match(e, needle)) {
            ids.push_back(e.id);
            if (ids.size() > maxMatches)
                return std::nullopt;
        }
    }
    return ids;
}

void ProductSearchIndex::refresh()
{
    const std::int64_t version = m_db.dataVersion();
    if (!m_built || version != m_dataVersion) {
        m_entries.clear();
        m_changed.clear();
        for (const DbRow &row : m_db.select(
                 "SELECT productCatelogId, productName, barcode, IsActive FROM product ORDER BY productCatelogId"))
            m_entries.push_back(Entry{row.value(u"productCatelogId").toLongLong(),
                                      asciiLower(dbValueText(row.value(u"productName"))),
                                      asciiLower(dbValueText(row.value(u"barcode"))),
                                      row.value(u"IsActive").toString() == u"Y"});
        m_built = true;
        m_dataVersion = version;
        return;
    }
    for (std::int64_t id : m_changed)
        reread(id);
    m_changed.clear();
}

void ProductSearchIndex::reread(std::int64_t id)
{
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry &e, std::int64_t key) { return e.id < key; });
    const bool known = at != m_entries.end() && at->id == id;
    const std::optional<DbRow> row = m_db.selectFirst(
        "SELECT productName, barcode, IsActive FROM product WHERE productCatelogId = ?", {qint64(id)});
    if (!row) {
        if (known)
            m_entries.erase(at);
        return;
    }
    Entry entry{id, asciiLower(dbValueText(row->value(u"productName"))),
                asciiLower(dbValueText(row->value(u"barcode"))), row->value(u"IsActive").toString() == u"Y"};
    if (known)
        *at = std::move(entry);
    else
        m_entries.insert(at, std::move(entry));
}
