#pragma once

#include <QString>
#include <QStringList>

/// The SQLite files the program keeps open while it runs: the shop file
/// "<Documents>/VelnoPosData/VelnoDb.sqlite" and the cart store in the documents folder.
///
/// SQLite's locks on them are POSIX locks of the process, and closing any descriptor of such a
/// file drops every one of them: another program's SQLite then takes the file for unused and
/// checkpoints and deletes its write-ahead log under the running program. So nothing but SQLite
/// opens these files (nor their "-wal", "-shm" and "-journal" files) in this process.
namespace LiveDatabases {
/// The live files' paths, each with its "-wal", "-shm" and "-journal" companions.
QStringList paths();
/// Whether `path` names one of them (through any link to its folder); a path that does not
/// exist yet names one when it would be created as one.
bool contains(const QString &path);
/// Whether `path` names a live database (as `contains`) or the program's lock file, which a
/// second start would take over if it were replaced.
bool isProgramFile(const QString &path);
}
