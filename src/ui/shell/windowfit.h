#pragma once

#include <QSize>

class QScreen;
class QWidget;

/// How the program's window takes its place on the shop's screen.
namespace WindowFit {

/// The smallest window every screen is laid out for.
inline constexpr QSize minimumSize{1024, 768};

/// The minimum size on a screen whose free area is `available`: 1024 × 768, or the free
/// area itself where that is smaller, so the window never reaches beyond the screen.
QSize minimumFor(const QSize &available);

/// Shows `window` maximised on the free area of `screen` (the primary screen when null),
/// with the panels of the window manager left free. The window stays resizable and keeps
/// no stored position: each start fits the screen the program is started on.
void showMaximised(QWidget &window, QScreen *screen = nullptr);

}
