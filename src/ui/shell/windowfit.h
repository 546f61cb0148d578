#pragma once

#include <QMargins>
#include <QSize>

class QScreen;
class QWidget;

/// How the program's window takes its place on the shop's screen.
namespace WindowFit {

/// The smallest screen every screen of the program is laid out for.
inline constexpr QSize minimumSize{1024, 768};

/// Room kept for a window manager's frame (title bar, borders, a bottom handle) while the
/// real frame is not known yet: openbox takes 1 + 1 across and 20 + 5 down, most desktops
/// less than this.
inline constexpr QMargins frameAllowance{4, 32, 4, 6};

/// The smallest client area every screen is laid out for: a 1024 × 768 screen less the
/// frame allowance.
inline constexpr QSize smallestClient{minimumSize.width() - frameAllowance.left() - frameAllowance.right(),
                                      minimumSize.height() - frameAllowance.top() - frameAllowance.bottom()};

/// The minimum client size on a screen whose free area is `available`, under a frame of
/// `frame`: 1024 × 768, or the free area less the frame where that is smaller, so the window,
/// frame included, never reaches beyond the screen.
QSize minimumFor(const QSize &available, const QMargins &frame);

/// The frame the window manager has put round `window`: none while it is not shown or has
/// no frame.
QMargins frameOf(const QWidget &window);

/// Shows `window` maximised on the free area of `screen` (the primary screen when null),
/// with the panels of the window manager left free. Its minimum leaves room for the frame
/// allowance until the window manager has framed it, then for the frame itself. The window
/// stays resizable and keeps no stored position: each start fits the screen the program is
/// started on.
void showMaximised(QWidget &window, QScreen *screen = nullptr);

}
