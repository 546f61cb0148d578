#pragma once

#include <QString>

class QWidget;

/// The loading overlay that any screen shows over its window while it waits, with a text,
/// and dismisses when done. One per window; it takes no click and no tap beside it.
namespace LoadingOverlay {
/// Shows the overlay with `text` over the context's window, replacing one already shown.
void show(QWidget *context, const QString &text = QStringLiteral("Please wait..."));
/// Removes the overlay of the context's window; nothing when none is shown.
void dismiss(QWidget *context);
bool isShown(QWidget *context);
}
