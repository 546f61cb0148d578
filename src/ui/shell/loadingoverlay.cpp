/*
 * Tracks one overlay for each top-level window, so any widget inside a window can show, query or
 * dismiss it.
 */
#include "loadingoverlay.h"

#include "myprogressdialog.h"
#include "overlaydialog.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
QHash<QWidget *, QPointer<OverlayDialog>> &shown()
{
    static QHash<QWidget *, QPointer<OverlayDialog>> overlays;
    return overlays;
}
}

void LoadingOverlay::show(QWidget *context, const QString &text)
{
    // Must come before the insert, which would overwrite the entry and lose the old overlay still
    // open.
    dismiss(context);
    shown().insert(context->window(), MyProgressDialog::open(context, text, false));
}

void LoadingOverlay::dismiss(QWidget *context)
{
    QPointer<OverlayDialog> overlay = shown().take(context->window());
    if (overlay)
        overlay->close(0);
}

bool LoadingOverlay::isShown(QWidget *context)
{
    const QPointer<OverlayDialog> overlay = shown().value(context->window());
    return overlay && !overlay->isClosing();
}
