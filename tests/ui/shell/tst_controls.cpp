/*
 * Checks the shell's small controls by what they draw, how large they are and how they answer a
 * click. The dashed line is rendered to an image and its dashes are measured pixel by pixel, the
 * buttons are compared with minimum sizes, and the elided label is squeezed until it has to cut
 * its text. The progress dialog is clicked beside its card and must stay until code closes it.
 */
#include "shell/controls.h"
#include "shell/elidedlabel.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/raisedbutton.h"
#include "runtask.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The dashes found along the middle row of the rendered line: {start, length} each.
QList<QPair<int, int>> renderedDashes(DashedLine &line)
{
    const QImage image = line.grab().toImage();
    const int y = image.height() / 2;
    QList<QPair<int, int>> dashes;
    for (int x = 0; x < image.width(); ++x) {
        // Pixels less than half opaque count as gap, which settles the blurred edges of a dash.
        if (qAlpha(image.pixel(x, y)) < 128)
            continue;
        // A pixel directly after the last dash extends it, otherwise a new one starts: with {0, 5}
        // stored, x = 5 makes it {0, 6}, while x = 10 adds {10, 1}.
        if (!dashes.isEmpty() && dashes.last().first + dashes.last().second == x)
            ++dashes.last().second;
        else
            dashes.append({x, 1});
    }
    return dashes;
}
}

TEST(DashedLine, DrawsOneDashPerTenPixelsSpreadEdgeToEdge)
{
    struct Case
    {
        int width;
        int dashes;
    };
    // The count is the width divided by ten, rounded down: 95 gives 9, 333 gives 33, and 9 leaves
    // no dash at all.
    for (const Case c : {Case{95, 9}, Case{9, 0}, Case{10, 1}, Case{100, 10}, Case{333, 33}}) {
        DashedLine line(1, Qt::black, 5);
        // Keeps the gaps transparent in the grabbed image; an opaque background would turn the
        // whole row into one dash.
        line.setAttribute(Qt::WA_TranslucentBackground);
        line.resize(c.width, 1);
        const auto dashes = renderedDashes(line);
        ASSERT_EQ(dashes.size(), c.dashes) << c.width;
        // A single dash cannot touch both edges, so the spread is checked from two dashes on.
        if (c.dashes > 1) {
            EXPECT_EQ(dashes.first().first, 0);
            EXPECT_EQ(dashes.last().first + dashes.last().second, c.width);
        }
        for (const auto &dash : dashes)
            EXPECT_NEAR(dash.second, 5, 1) << c.width;
    }
}

TEST(RaisedButtons, SurfacesKeepTheirMinimumSizesAndRunTheCallback)
{
    int pressed = 0;
    auto press = [&] { ++pressed; };
    RoundRectButton save(QStringLiteral("SAVE"), Qt::darkGreen, press, Qt::white);
    RoundedButton login(QStringLiteral("Login"), QColor(0xDC, 0xE7, 0x75), press);
    RoundButtonView verify(QStringLiteral("Verify"), Qt::darkGreen, press);
    MyImageButton image(QIcon(), Qt::darkGreen, press);
    struct Case
    {
        RaisedButton *button;
        int minWidth;
        int height;
    };
    // A height of 0 means that the height is not checked for that button.
    for (const Case &c : {Case{&save, 200, 50}, Case{&login, 200, 42}, Case{&verify, 80, 0},
                          Case{&image, 20, 0}}) {
        c.button->resize(c.button->sizeHint());
        EXPECT_GE(c.button->surfaceRect().width(), c.minWidth) << c.button->text().toStdString();
        if (c.height) {
            EXPECT_EQ(c.button->surfaceRect().height(), c.height) << c.button->text().toStdString();
        }
        QTest::mouseClick(c.button, Qt::LeftButton);
    }
    EXPECT_EQ(pressed, 4);
}

TEST(MyProgressDialog, StaysUntilClosedWhenNotDismissible)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    OverlayDialog *dialog = MyProgressDialog::open(&window, QStringLiteral("Please wait"), false);
    auto waiting = dialog->waitClosed();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(10);
    EXPECT_FALSE(waiting.isReady());
    EXPECT_EQ(OverlayDialog::top(&window), dialog);
    // The number given to close() is what waitClosed() yields.
    dialog->close(0);
    EXPECT_EQ(runTask(std::move(waiting)), 0);
}

TEST(ElidedLabel, CutsALongTextToItsWidthAndKeepsTheWholeTextAndASmallMinimum)
{
    const QString text = QStringLiteral("Venkataraghavan Subramaniam Iyer of Mylapore");
    ElidedLabel label(text);
    // At its preferred size the label shows the text whole, which gives the uncut state to compare
    // with.
    label.resize(label.sizeHint());
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(label.shownText(), text);

    label.resize(80, label.height());
    EXPECT_TRUE(label.isElided());
    EXPECT_TRUE(label.shownText().endsWith(u'\u2026'));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.shownText()), 80);
    // Cutting affects what is drawn, not what is stored, so text() can still be read back as the
    // full value.
    EXPECT_EQ(label.text(), text);
    EXPECT_EQ(label.toolTip(), text);
    // A long text never asks its column for its whole width.
    EXPECT_LT(label.minimumSizeHint().width(), 80);
}
