#include "windowfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowFit {

QSize minimumFor(const QSize &available)
{
    return available.isValid() ? minimumSize.boundedTo(available) : minimumSize;
}

void showMaximised(QWidget &window, QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.setMinimumSize(minimumSize);
        window.showMaximized();
        return;
    }
    const QRect available = screen->availableGeometry();
    window.setMinimumSize(minimumFor(available.size()));
    // Without a window manager a maximised state is not acted on: the window is first given
    // the free area itself, then asks to be maximised for desktops that have one.
    window.setGeometry(available);
    window.showMaximized();
}

}
