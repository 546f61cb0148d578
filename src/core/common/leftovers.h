#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// The files the program writes while it copies the shop's data, and the clean-up of those an
/// operation that the program did not live to finish left behind. Every such file is named
/// "<folder>/.velnopos-unfinished-<name>": a hidden name with the program's own tag, which no
/// person types, so the clean-up never meets a file of anyone else.
namespace Leftovers {
/// The tag every unfinished file's name begins with.
inline const QString prefix = QStringLiteral(".velnopos-unfinished-");
/// The unfinished file of `path`: its copy being written before it takes that name.
QString unfinished(const QString &path);
/// Removes each unfinished file of `folder` (and what SQLite wrote beside it), but those that
/// `held` says a running operation still uses. Nothing else is touched.
void remove(const QString &folder, const std::function<bool(const QString &path)> &held = {});
}
