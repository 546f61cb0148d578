#include "counterkeyguard.h"

#include "scankeyfilter.h"

#include "shell/commandialogs.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

const QString CounterKeyGuard::busyText =
    QStringLiteral("Please wait: the counter is busy. Scan or type again when it is free.");

CounterKeyGuard::CounterKeyGuard(QWidget *screen, std::function<bool()> busy,
                                 std::function<void(const QString &)> tellBusy)
    : QObject(screen), m_screen(screen), m_busy(std::move(busy)), m_tellBusy(std::move(tellBusy))
{
    takePrecedence();
}

void CounterKeyGuard::takePrecedence()
{
    // Installing again moves the filter to the front: the last one installed sees events first.
    qApp->installEventFilter(this);
}

bool CounterKeyGuard::meantForScreen(QWidget *receiver) const
{
    if (receiver != m_screen && !m_screen->isAncestorOf(receiver))
        return false;
    // A dialog over the screen (a printer choice, an alert) keeps its keys; a progress card
    // is part of the wait.
    for (QWidget *w = receiver; w && w != m_screen; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(w))
            return qobject_cast<MyProgressDialog *>(dialog->content()) != nullptr;
    }
    return true;
}

bool CounterKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!m_screen || !m_screen->isVisible() || !watched->isWidgetType())
        return false;
    // A key a control ignores travels on to its parents: judge it at its first receiver, the
    // focused control, only. The Enter that ends a scan in a text field starts the lookup (the
    // counter is busy from then on) and, ignored by the field, would reach the screen and be
    // told as refused although the scan was taken.
    auto *receiver = static_cast<QWidget *>(watched);
    const QWidget *focus = QApplication::focusWidget();
    if (focus && receiver != focus && receiver->isAncestorOf(focus))
        return false;
    const bool ownWait = m_busy && m_busy();
    bool busy = ownWait;
    if (!busy) {
        // A progress card over the screen's window is a wait too.
        const OverlayDialog *top = OverlayDialog::top(m_screen);
        busy = top && !top->isClosing() && qobject_cast<MyProgressDialog *>(top->content());
    }
    if (!busy || !meantForScreen(receiver))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Accepted, the key goes to the control (and so to this guard) instead of a shortcut.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress) {
        // The wedge never sees the key: the rest of a code refused in part must not be looked
        // up as a code of its own.
        ScanKeyFilter::keyRefused(*static_cast<QKeyEvent *>(event));
    }
    if (type == QEvent::KeyPress && ownWait && m_tellBusy) {
        // A snack bar would cover the foot of the screen, where the buttons show the wait.
        m_tellBusy(busyText);
    } else if (type == QEvent::KeyPress) {
        tellBusy(m_screen);
    }
    return true;
}

void CounterKeyGuard::tellBusy(QWidget *screen)
{
    const SnackBar *bar = SnackBar::current(screen->window());
    if (!bar || bar->text() != busyText)
        Comman::showSnackBar(screen, busyText);
}
