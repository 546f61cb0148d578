#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

class SqliteConnection;

/// The copies of replaced shop data that an import or restore keeps in the documents folder
/// ("velnodb-replaced-<yyyy-MM-dd_HH-mm-ss>.sqlite", Databasehelper::importFrom), bounded as the
/// exports are: the program keeps the latest few of its own, so that a shop carrying its data
/// home each evening does not add a whole copy of the shop a day. Each copy carries a mark, a
/// table holding when it was kept; a file of that name without the mark (a person's, one put
/// there by hand) is none of the program's, and is never removed.
namespace KeptCopies {
/// How many of the program's own copies stay.
constexpr std::size_t bound = 3;
/// Marks the copy being written (SqliteConnection::copyTo's `finishCopy`).
void mark(SqliteConnection &copy);
/// Removes the program's own copies but the latest `bound` from the documents folder; answers
/// the paths removed.
QStringList removeBeyondBound();
}
