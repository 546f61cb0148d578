#include "noconnectiondialog.h"

#include "commandialogs.h"
#include "navigator.h"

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
    const Comman::Callback ok = [guard, closeScreen, onOk] {
        if (guard) {
            Comman::closeDialog(guard);
            if (closeScreen)
                Navigator::of(guard).pop();
        }
        if (onOk)
            onOk();
    };
    // Opened without waiting: the call fails at once while the dialog stays on screen.
    if (reaction == NoConnection::dismissible)
        Async::startGuarded(untilClosed(Comman::DialogWithOneButton(ok, screen)));
    else
        Async::startGuarded(untilClosed(Comman::DialogForNoInternetConnection(ok, screen)));
}
