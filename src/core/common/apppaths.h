#pragma once

#include <QString>

/// Where the program keeps its files. Tests point all of it into a temporary folder.
namespace AppPaths {
/// The user's documents folder: VELNO_DOCUMENTS_DIR, else the one set by setDocumentsDir, else the platform's.
QString documentsDir();
void setDocumentsDir(const QString &path);
/// The program's data folder "<Documents>/VelnoPosData" (not created here).
QString dataDir();
/// The shop's own SQLite file of the local mode, "<Documents>/VelnoPosData/VelnoDb.sqlite".
QString shopFile();
/// The preference store's file: VELNO_PREFERENCES_FILE, else the one set, else the platform's config folder.
QString preferencesFile();
void setPreferencesFile(const QString &path);
}
