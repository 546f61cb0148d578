#include "noconnectiondialog.h"

#include "commandialogs.h"
#include "navigator.h"
#include "overlaydialog.h"

#include "common/async.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QWidget *screenOf(QObject *context)
{
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(o))
            return widget;
    }
    return QApplication::activeWindow();
}

QCoro::Task<> untilClosed(QCoro::Task<int> dialog)
{
    co_await std::move(dialog);
}
}

void NoConnectionDialog::showNoConnection(NoConnection reaction, QObject *context,
                                          std::function<void()> onOk)
{
    QWidget *screen = screenOf(context);
    if (!screen || reaction == NoConnection::none)
        return;
    QPointer<QWidget> guard(screen);
    const bool closeScreen = reaction == NoConnection::closeTwo;
    // "Ok" closes its own dialog, whatever became of the screen it was opened over: the dialog
    // belongs to the window, and a screen removed meanwhile (a logout) must not leave it open
    // with nothing that can close it.
    auto dialog = std::make_shared<QPointer<OverlayDialog>>();
    const Comman::Callback ok = [guard, dialog, closeScreen, onOk] {
        if (*dialog)
            (*dialog)->close(0);
        else if (guard)
            Comman::closeDialog(guard);
        if (closeScreen && guard)
            Navigator::of(guard).pop();
        if (onOk)
            onOk();
    };
    // Opened without waiting: the call fails at once while the dialog stays on screen. The
    // dialog is the window's newest child once the operation has opened it.
    Async::startGuarded(untilClosed(reaction == NoConnection::dismissible
                                        ? Comman::DialogWithOneButton(ok, screen)
                                        : Comman::DialogForNoInternetConnection(ok, screen)));
    const QList<OverlayDialog *> open =
        screen->window()->findChildren<OverlayDialog *>(Qt::FindDirectChildrenOnly);
    if (open.isEmpty())
        return;
    *dialog = open.last();
    // A dialog about a failed call never outlives the screen it was about.
    if (screen != screen->window())
        QObject::connect(screen, &QObject::destroyed, *dialog, [dialog] {
            if (*dialog)
                (*dialog)->close(0);
        });
}
