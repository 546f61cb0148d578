/*
 * Points documents and preferences into a temporary folder before it resets the shared store.
 */
#include "temphome.h"

#include "common/apppaths.h"
#include "common/preferences.h"

#include <QDir>

TempHome::TempHome()
{
    QDir().mkpath(documents());
    AppPaths::setDocumentsDir(documents());
    AppPaths::setPreferencesFile(m_dir.path() + QStringLiteral("/config/preferences.ini"));
    Preferences::reset();
}

TempHome::~TempHome()
{
    // m_dir and its folder still exist here, as members outlive this body.
    Preferences::reset();
}

QString TempHome::documents() const
{
    return m_dir.path() + QStringLiteral("/Documents");
}
