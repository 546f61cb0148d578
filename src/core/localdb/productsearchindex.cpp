/*
 * Answers substring and suffix searches by one pass over lowercased names and barcodes in memory.
 * A search brings the row cache up to date, then gathers matching ids in its ascending order.
 */
#include "productsearchindex.h"

#include "localdb/sqliteconnection.h"

#include <algorithm>

namespace {
// Beyond this many matches one scan of the table is cheaper than reading them one by one.
constexpr std::size_t maxMatches = 2000;

// Bytes of multi-byte UTF-8 letters lie outside A-Z and stay untouched: "CAFÉ" becomes "cafÉ".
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

ProductSearchIndex::ProductSearchIndex(SqliteConnection &db)
    : m_rows(db, "productName, barcode, IsActive", &ProductSearchIndex::entryOf)
{
}

ProductSearchIndex::Entry ProductSearchIndex::entryOf(std::int64_t id, const DbRow &row)
{
    // Only an exact "Y" is active; a null flag reads as empty text and so as inactive.
    return Entry{id, asciiLower(dbValueText(row.value(u"productName"))),
                 asciiLower(dbValueText(row.value(u"barcode"))), row.value(u"IsActive").toString() == u"Y"};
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
        // The size test comes first because the unsigned subtraction would wrap. Barcode "8901234"
        // with needle "234" compares from offset 4.
        return e.barcode.size() >= needle.size()
            && e.barcode.compare(e.barcode.size() - needle.size(), needle.size(), needle) == 0;
    });
}

template<class Match>
std::optional<std::vector<std::int64_t>> ProductSearchIndex::search(const QString &text, Match match)
{
    if (text.isEmpty() || text.contains(u'%') || text.contains(u'_'))
        return std::nullopt;
    const std::string needle = asciiLower(text);
    std::vector<std::int64_t> ids;
    for (const Entry &e : m_rows.entries()) {
        if (e.active && match(e, needle)) {
            ids.push_back(e.id);
            // Tested after adding, so 2000 matches are still answered and the 2001st gives up.
            if (ids.size() > maxMatches)
                return std::nullopt;
        }
    }
    // An empty list is a real answer, no match, unlike nullopt.
    return ids;
}
