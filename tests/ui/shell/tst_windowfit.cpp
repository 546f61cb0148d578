#include "shell/windowfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// openbox's frame: a border of 1 across, a title bar of 20 and a handle of 5 below.
const QMargins openboxFrame{1, 20, 1, 5};
}

TEST(WindowFit, TheMinimumLeavesRoomForTheFrameOnTheScreensFreeArea)
{
    struct Case
    {
        QSize available;
        QMargins frame;
        QSize minimum;
    };
    for (const Case c : {Case{{1920, 1040}, openboxFrame, {1024, 768}}, Case{{1024, 768}, openboxFrame, {1022, 743}},
                         Case{{1024, 768}, {}, {1024, 768}}, Case{{1366, 738}, openboxFrame, {1024, 713}},
                         Case{{1024, 768}, WindowFit::frameAllowance, WindowFit::smallestClient},
                         Case{{800, 600}, {}, {800, 600}}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.available.width()).arg(c.available.height()).toStdString());
        const QSize minimum = WindowFit::minimumFor(c.available, c.frame);
        EXPECT_EQ(minimum, c.minimum);
        // Frame and all, the smallest window lies on the free area.
        EXPECT_TRUE(QRect(QPoint(), c.available).contains(QRect(QPoint(), minimum.grownBy(c.frame))));
    }
}

TEST(WindowFit, TheWindowFillsTheFreeAreaOfItsScreenAndStaysResizable)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget window;
    // A size from an earlier start or a bigger screen must not carry over.
    window.resize(2560, 1600);
    WindowFit::showMaximised(window, screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = screen->availableGeometry();
    // Frame and all on the screen; the frame's edges are all it leaves of the free area.
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_GE(window.width(), available.width() - 16);
    EXPECT_GE(window.height(), available.height() - 40);
    // Until a window manager frames it, the minimum keeps room for a frame; then for its own.
    const QMargins frame = WindowFit::frameOf(window);
    EXPECT_EQ(window.minimumSize(),
              WindowFit::minimumFor(available.size(), frame.isNull() ? WindowFit::frameAllowance : frame));
    EXPECT_TRUE(available.contains(QRect(available.topLeft(), window.minimumSize().grownBy(frame))));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
