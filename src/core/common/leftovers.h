#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// Clean-up of the files an operation that the program did not live to finish left behind.
namespace Leftovers {
/// Removes each file of `folder` (hidden ones too) whose name matches one of the wildcard
/// `patterns`, but those that `held` says a running operation still uses.
void remove(const QString &folder, const QStringList &patterns,
            const std::function<bool(const QString &path)> &held = {});
}
