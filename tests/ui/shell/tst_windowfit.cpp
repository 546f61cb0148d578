#include "shell/windowfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowFit, TheMinimumIs1024By768UnlessTheScreenIsSmaller)
{
    struct Case
    {
        QSize available;
        QSize minimum;
    };
    for (const Case c : {Case{{1920, 1040}, {1024, 768}}, Case{{1366, 738}, {1024, 738}},
                         Case{{1024, 768}, {1024, 768}}, Case{{800, 600}, {800, 600}}}) {
        SCOPED_TRACE(c.available.width());
        EXPECT_EQ(WindowFit::minimumFor(c.available), c.minimum);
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
    EXPECT_EQ(window.minimumSize(), WindowFit::minimumFor(available.size()));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
