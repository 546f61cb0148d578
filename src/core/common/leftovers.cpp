#include "common/leftovers.h"

#include <QDir>
#include <QFile>

void Leftovers::remove(const QString &folder, const QStringList &patterns,
                       const std::function<bool(const QString &path)> &held)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (!held || !held(path))
            QFile::remove(path);
    }
}
