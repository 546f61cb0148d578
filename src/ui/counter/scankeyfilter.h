#pragma once

#include "scanning/scankeybuffer.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

/// Feeds a ScanKeyBuffer with the key events of one screen: every key press and release that
/// is delivered to the screen or to a control inside it while the screen is shown (typing in
/// its search field counts too). It only listens; the events go on to their receivers.
class ScanKeyFilter : public QObject
{
    Q_OBJECT
public:
    /// Listens for `area` and feeds `buffer`; lives as long as `area`.
    ScanKeyFilter(QWidget *area, ScanKeyBuffer *buffer);

    /// The buffer's view of a key event: the text the key types (printable characters only,
    /// so Shift, Caps Lock, arrows and Tab add nothing), Return or the keypad's Enter as Enter,
    /// and the event's timestamp (the X server's time under xcb).
    static ScanKeyBuffer::Key toKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_area;
    QPointer<ScanKeyBuffer> m_buffer;
};
