/*
 * Names the temporary file beside its target and later deletes such files by their shared prefix,
 * sparing those `held` claims.
 */
#include "common/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString Leftovers::unfinished(const QString &path)
{
    const QFileInfo file(path);
    return file.dir().filePath(prefix + file.fileName());
}

void Leftovers::remove(const QString &folder, const std::function<bool(const QString &path)> &held)
{
    const QDir dir(folder);
    // The names begin with a dot, so QDir::Hidden is needed to list them.
    const QStringList names = dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (!held || !held(path))
            QFile::remove(path);
    }
}
