#pragma once

#include "localdb/productrowcache.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The names and barcodes of the catalogue held in memory for the counter's searches, which
/// otherwise read every product row on each keystroke. Kept per connection: rows this
/// connection changes are read again before the next search, and a change made to the file
/// from elsewhere (another process, an import) reads the whole table again.
/// Matches follow SQLite's LIKE: ASCII letters without regard to case, other text as is.
class ProductSearchIndex
{
public:
    explicit ProductSearchIndex(SqliteConnection &db);

    /// Ids, ascending, of the active products whose name contains `text`; no answer when the
    /// search is better left to SQL (a LIKE wildcard in the text, an empty text, or so many
    /// matches that a table scan is cheaper).
    std::optional<std::vector<std::int64_t>> nameContains(const QString &text);
    /// The same for the active products whose barcode ends with `text`.
    std::optional<std::vector<std::int64_t>> barcodeEndsWith(const QString &text);

private:
    struct Entry
    {
        std::int64_t id;
        std::string name;    // ASCII-lowercased UTF-8
        std::string barcode; // ASCII-lowercased UTF-8
        bool active;
    };
    template<class Match>
    std::optional<std::vector<std::int64_t>> search(const QString &text, Match match);
    static Entry entryOf(std::int64_t id, const DbRow &row);

    ProductRowCache<Entry> m_rows;
};
