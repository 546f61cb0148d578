/*
 * Shows a timed message as a child label laid over its window, outside any layout, so the bar sets
 * its own geometry and follows the window's resize events through an event filter.
 */
#include "snackbar.h"

#include <QEvent>
#include <QTimer>

SnackBar::SnackBar(QWidget *window, const QString &message) : QLabel(message, window), m_window(window)
{
    setObjectName(QStringLiteral("SnackBar"));
    // Messages carry names as typed and the back end's own words: shown as they are, never
    // read as markup.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("#SnackBar { background: #323232; color: white; font-size: 14px;"
                                 " padding: 14px 24px; }"));
    window->installEventFilter(this);
    QTimer::singleShot(durationMs, Qt::PreciseTimer, this, [this] {
        hide();
        deleteLater();
    });
}

SnackBar *SnackBar::show(QWidget *window, const QString &message)
{
    if (SnackBar *old = current(window)) {
        // Hidden at once because deleteLater waits for the event loop, and current() passes over
        // hidden bars.
        old->hide();
        old->deleteLater();
    }
    auto *bar = new SnackBar(window, message);
    bar->place();
    // Qualified because the static show(window, message) hides the inherited one.
    bar->QLabel::show();
    bar->raise();
    return bar;
}

SnackBar *SnackBar::current(QWidget *window)
{
    const auto bars = window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly);
    for (SnackBar *bar : bars) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

void SnackBar::place()
{
    const int width = m_window->width();
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // Anchored to the bottom edge: in a window 600 high, a bar 48 high starts at y = 552.
    setGeometry(0, m_window->height() - height, width, height);
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}
