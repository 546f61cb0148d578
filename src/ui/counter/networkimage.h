#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

class QLabel;
class QWidget;

/// Pictures from the image host, loaded by one shared network manager.
namespace NetworkImage {
/// A label of `size` that shows `placeholder` while the picture loads, then the picture scaled
/// into it, or `failedText` when it cannot be loaded. A label closed before the answer aborts
/// the load.
QLabel *label(const QUrl &url, const QSize &size, QWidget *parent,
              const QString &placeholder = QStringLiteral("\u2026"),
              const QString &failedText = QStringLiteral("\u26A0"));
}
