/*
 * Works out paths afresh on each call: a non-empty environment variable wins, then the override
 * held in a function-local static, then Qt's standard location. The data folder and shop file
 * derive from the documents folder, so redirecting that moves both, while the preferences file is
 * resolved separately.
 */
#include "apppaths.h"

#include <QStandardPaths>

namespace {
QString &documentsOverride()
{
    static QString path;
    return path;
}
QString &preferencesOverride()
{
    static QString path;
    return path;
}
}

QString AppPaths::documentsDir()
{
    const QString env = qEnvironmentVariable("VELNO_DOCUMENTS_DIR");
    if (!env.isEmpty())
        return env;
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void AppPaths::setDocumentsDir(const QString &path)
{
    // An empty path removes the override, so the platform's folder applies again.
    documentsOverride() = path;
}

QString AppPaths::dataDir()
{
    return documentsDir() + QStringLiteral("/VelnoPosData");
}

QString AppPaths::shopFile()
{
    return dataDir() + QStringLiteral("/VelnoDb.sqlite");
}

QString AppPaths::preferencesFile()
{
    const QString env = qEnvironmentVariable("VELNO_PREFERENCES_FILE");
    if (!env.isEmpty())
        return env;
    if (!preferencesOverride().isEmpty())
        return preferencesOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.ini");
}

void AppPaths::setPreferencesFile(const QString &path)
{
    preferencesOverride() = path;
}
