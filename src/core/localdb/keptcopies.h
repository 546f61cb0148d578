#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

class SqliteConnection;

/// The copies of replaced shop data that an import or restore keeps in the documents folder
/// ("velnodb-replaced-<yyyy-MM-dd_HH-mm-ss>.sqlite", Databasehelper::importReplacing), bounded as
/// the exports are: the program keeps the latest few of its own, so that a shop carrying its data
/// home each evening does not add a whole copy of the shop a day. Each copy carries a mark, a
/// table holding the order it was made in (one more than the latest copy's), when, and the
/// replace it was kept for; a file of that name without the mark (a person's, one put there by
/// hand) is none of the program's, and is never removed. The order is the copies' own: a PC clock
/// set behind (a flat CMOS battery, a date set back) never makes the newest copy the oldest.
namespace KeptCopies {
/// How many of the program's own copies stay.
constexpr std::size_t bound = 3;
/// Marks the copy being written (SqliteConnection::copyTo's `finishCopy`) as kept for the
/// replace `token`, after every copy the documents folder holds.
void mark(SqliteConnection &copy, const QString &token);
/// The program's own copies beyond the bound, oldest first, never `justKept` (the copy of the
/// replace under way).
QStringList beyondBound(const QString &justKept);
/// Removes those of `paths` that are still the program's own copies; answers the ones removed.
QStringList remove(const QStringList &paths);
/// The copy kept for the replace `token` ("" when none is).
QString keptFor(const QString &token);
/// Removes the copies kept for the replace `token` (one that did not take place: a copy of the
/// data the shop still holds); answers the ones removed.
QStringList removeOf(const QString &token);
}
