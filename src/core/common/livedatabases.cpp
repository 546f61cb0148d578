/*
 * Builds the list of live database paths afresh on each call and tests a given path against it. A
 * path matches by its file name within the same resolved folder, which also works for a file not
 * created yet, or by device and inode, which catches a hard link under another name. The test only
 * stats the files and opens none, so SQLite's locks on them stay.
 */
#include "common/livedatabases.h"

#include "cartstore/database.h"
#include "common/apppaths.h"
#include "common/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
// The empty suffix stands for the database file itself.
constexpr const char *companions[] = {"", "-wal", "-shm", "-journal"};

QStringList databases()
{
    QString carts = Database::instance().filePath();
    // While the cart store reports no path, its place in the documents folder is listed instead.
    if (carts.isEmpty() && !AppPaths::documentsDir().isEmpty())
        carts = QDir(AppPaths::documentsDir()).filePath(QString::fromLatin1(Database::fileName));
    QStringList files;
    if (!AppPaths::documentsDir().isEmpty())
        files << AppPaths::shopFile();
    if (!carts.isEmpty())
        files << carts;
    return files;
}

// The folder as the file system resolves it, so that a link to it names the same files.
QString resolvedFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path, so its cleaned absolute path is
    // compared.
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// Whether both paths are one file on the disk (a hard link names it too).
bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // A missing file fails stat, so two missing files do not match here.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
}

QStringList LiveDatabases::paths()
{
    QStringList all;
    for (const QString &file : databases()) {
        for (const char *suffix : companions)
            all << file + QString::fromLatin1(suffix);
    }
    return all;
}

namespace {
bool namesAny(const QString &path, const QStringList &files)
{
    if (path.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    const QString folder = resolvedFolder(path);
    for (const QString &live : files) {
        if ((QFileInfo(live).fileName() == name && resolvedFolder(live) == folder) || sameFile(live, path))
            return true;
    }
    return false;
}
}

bool LiveDatabases::contains(const QString &path)
{
    return namesAny(path, paths());
}

bool LiveDatabases::isProgramFile(const QString &path)
{
    QStringList files = paths();
    if (!AppPaths::documentsDir().isEmpty())
        files << SingleInstance::lockPath();
    return namesAny(path, files);
}
