#include "scankeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ScanKeyFilter::ScanKeyFilter(QWidget *area, ScanKeyBuffer *buffer)
    : QObject(area), m_area(area), m_buffer(buffer)
{
    // Listening at the application level sees a key before the focused control takes it, so a
    // scan also arrives while the cashier's focus is in a text field of the screen.
    qApp->installEventFilter(this);
}

ScanKeyBuffer::Key ScanKeyFilter::toKey(const QKeyEvent &event)
{
    ScanKeyBuffer::Key key;
    key.down = event.type() == QEvent::KeyPress;
    key.timestamp = event.timestamp();
    key.enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!key.enter) {
        const QString typed = event.text();
        for (QChar c : typed) {
            if (c.isPrint())
                key.text += c;
        }
    }
    return key;
}

bool ScanKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (!m_area || !m_buffer || !watched->isWidgetType() || !m_area->isVisible())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    // An ignored key travels on to the receiver's parents; count it at its first receiver
    // only, which is the focused control whenever one has the focus.
    const QWidget *focus = QApplication::focusWidget();
    if (focus ? receiver != focus : receiver != m_area.data())
        return false;
    if (receiver != m_area && !m_area->isAncestorOf(receiver))
        return false;
    m_buffer->keyEvent(toKey(*static_cast<QKeyEvent *>(event)));
    return false;
}
