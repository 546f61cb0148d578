#include "windowfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace WindowFit {

namespace {
// Keeps the window's minimum in step with the frame it is given, which the window manager
// only tells once the window is shown (and again when its decoration changes).
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget &window) : QObject(&window), m_window(window)
    {
        setObjectName(name());
        m_settle.setSingleShot(true);
        m_settle.setInterval(200);
        connect(&m_settle, &QTimer::timeout, this, &FrameWatch::fit);
    }

    static QString name() { return QStringLiteral("windowFitFrameWatch"); }

    void fit()
    {
        QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QMargins measured = frameOf(m_window);
        // A window with no frame yet keeps the allowance.
        const QMargins frame = measured.isNull() ? frameAllowance : measured;
        const QRect available = screen->availableGeometry();
        const QSize minimum = minimumFor(available.size(), frame);
        if (m_window.minimumSize() != minimum)
            m_window.setMinimumSize(minimum);
        // A window given back its first size (un-maximised, say) would, framed, be larger than
        // the free area: it is made to fill the free area frame and all.
        const QSize outer = m_window.frameGeometry().size();
        if (!measured.isNull() && !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            && (outer.width() > available.width() || outer.height() > available.height()))
            m_window.setGeometry(available - measured);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::WindowStateChange:
                fit();
                // The window manager tells the new frame a moment after the new state.
                m_settle.start();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget &m_window;
    QTimer m_settle;
};
}

QSize minimumFor(const QSize &available, const QMargins &frame)
{
    if (!available.isValid())
        return minimumSize;
    const QSize room = available.shrunkBy(frame);
    return minimumSize.boundedTo(room.expandedTo(QSize(1, 1)));
}

QMargins frameOf(const QWidget &window)
{
    if (!window.isVisible())
        return {};
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // A frame reported wrong while the window is being reparented counts as none.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

void showMaximised(QWidget &window, QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.setMinimumSize(minimumFor({}, frameAllowance));
        window.showMaximized();
        return;
    }
    const QRect available = screen->availableGeometry();
    window.setMinimumSize(minimumFor(available.size(), frameAllowance));
    if (!window.findChild<QObject *>(FrameWatch::name(), Qt::FindDirectChildrenOnly))
        window.installEventFilter(new FrameWatch(window));
    // Without a window manager a maximised state is not acted on: the window is first given
    // the free area itself, then asks to be maximised for desktops that have one (which
    // leave room for their frame).
    window.setGeometry(available);
    window.showMaximized();
}

}
