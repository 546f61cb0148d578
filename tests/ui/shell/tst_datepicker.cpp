/*
 * Opens the date picker's calendar in an overlay and checks which day it shows, which days it
 * reports and when its state holder signals a change. The fixture's pickers share one holder and
 * one list of picks, so a test can see whether a change reaches a picker it does not concern.
 * selectDate() returns a task that ends when the calendar closes, and a test presses OK, CANCEL or
 * beside the card before running it to its end.
 */
#include "shell/datepicker.h"

#include "runtask.h"
#include "shell/overlaydialog.h"
#include "shell/stateholder.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class DatePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    DatePicker *makePicker(const QString &initial)
    {
        auto *picker = new DatePicker(&holder, [this](const QDate &d) { picks << d; }, initial, &window);
        picker->setGeometry(10, 10, 300, 40);
        picker->show();
        return picker;
    }

    // Null when no overlay is open or the open one holds no calendar.
    QCalendarWidget *calendar()
    {
        OverlayDialog *dialog = OverlayDialog::top(&window);
        return dialog ? dialog->findChild<QCalendarWidget *>() : nullptr;
    }

    // Finds the button by its exact text, so a dialog must be open. A missing button fails the
    // test but returns from this helper alone.
    void press(const char *text)
    {
        for (QPushButton *b : OverlayDialog::top(&window)->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String(text)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        FAIL() << text;
    }

    QWidget window;
    StateHolder holder;
    QList<QDate> picks;
};
}

TEST_F(DatePickerTest, ShowsTheInitialDayAsDdMmYyyy)
{
    // A time after the day, set off by a space or a T, is ignored.
    EXPECT_EQ(makePicker(QStringLiteral("2024-02-29"))->text().toStdString(), "29-02-2024");
    EXPECT_EQ(makePicker(QStringLiteral("2024-02-29 18:45:00"))->text().toStdString(), "29-02-2024");
    EXPECT_EQ(makePicker(QStringLiteral("2024-02-29T18:45:00.123"))->text().toStdString(), "29-02-2024");
    // A text that is no date leaves today rather than breaking the screen.
    EXPECT_EQ(makePicker(QStringLiteral("29/02/2024"))->text(),
              QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
}

TEST_F(DatePickerTest, TapOpensTheCalendarWithinItsRange)
{
    DatePicker *picker = makePicker(QStringLiteral("2024-02-29"));
    QSignalSpy notified(&holder, &StateHolder::changed);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_NE(calendar(), nullptr);
    // Opening the calendar already notifies the holder once, before a day is picked. The counts in
    // the tests below include this.
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(calendar()->selectedDate(), QDate(2024, 2, 29));
    EXPECT_EQ(calendar()->minimumDate(), QDate(2020, 8, 1));
    EXPECT_EQ(calendar()->maximumDate(), QDate(2101, 1, 1));
    // A day outside the range is moved to the nearest end, so 31 July 2020 becomes 1 August 2020.
    calendar()->setSelectedDate(QDate(2020, 7, 31));
    EXPECT_EQ(calendar()->selectedDate(), QDate(2020, 8, 1));
    calendar()->setSelectedDate(QDate(2101, 1, 2));
    EXPECT_EQ(calendar()->selectedDate(), QDate(2101, 1, 1));
    press("CANCEL");
    // The overlay may still be there when the press returns, so its removal is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) == nullptr; }));
    EXPECT_TRUE(picks.isEmpty());
}

TEST_F(DatePickerTest, PickingAnotherDayCallsBackThenNotifies)
{
    DatePicker *picker = makePicker(QStringLiteral("2024-02-29"));
    DatePicker *other = makePicker(QStringLiteral("2023-01-15"));
    QSignalSpy notified(&holder, &StateHolder::changed);
    auto task = picker->selectDate();
    calendar()->setSelectedDate(QDate(2024, 3, 5));
    press("OK");
    runTask(std::move(task));
    EXPECT_EQ(picks, QList<QDate>{QDate(2024, 3, 5)});
    EXPECT_EQ(picker->text().toStdString(), "05-03-2024");
    // The picked day is held as the start of that day, with no time of day carried along.
    EXPECT_EQ(picker->shownDate(), QDate(2024, 3, 5).startOfDay());
    // One notification for opening and one for the pick.
    EXPECT_EQ(notified.count(), 2);
    // Shares the holder and so sees both notifications, yet has to keep its own day.
    EXPECT_EQ(other->text().toStdString(), "15-01-2023");
}

TEST_F(DatePickerTest, SameDayCancelAndTapBesideChangeNothing)
{
    DatePicker *picker = makePicker(QStringLiteral("2024-02-29"));
    QSignalSpy notified(&holder, &StateHolder::changed);

    auto same = picker->selectDate();
    press("OK");
    runTask(std::move(same));

    auto beside = picker->selectDate();
    calendar()->setSelectedDate(QDate(2024, 3, 5));
    // Another day is selected but not confirmed, so leaving this way has to drop it.
    QTest::mouseClick(OverlayDialog::top(&window), Qt::LeftButton, {}, QPoint(2, 2));
    runTask(std::move(beside));

    EXPECT_TRUE(picks.isEmpty());
    // Two openings account for both notifications; neither closing adds one.
    EXPECT_EQ(notified.count(), 2);
    EXPECT_EQ(picker->text().toStdString(), "29-02-2024");

    holder.notifyListeners();
    EXPECT_EQ(picker->text().toStdString(), "29-02-2024");
}

// A value that holds no day says so; the calendar opens on the day shown before, and that very
// day picked is the value's, said as a day from then on.
TEST_F(DatePickerTest, NoDayShownUntilOneIsPickedTheOpeningDayIncluded)
{
    DatePicker *picker = makePicker(QStringLiteral("2024-02-29"));
    // Replaces the text alone: the day shown before is kept as the one the calendar opens on, and
    // a notification does not bring it back into view.
    picker->showNone(QStringLiteral("No date"));
    EXPECT_EQ(picker->text().toStdString(), "No date");
    holder.notifyListeners();
    EXPECT_EQ(picker->text().toStdString(), "No date");

    auto same = picker->selectDate();
    ASSERT_NE(calendar(), nullptr);
    EXPECT_EQ(calendar()->selectedDate(), QDate(2024, 2, 29));
    // In the test above, OK on an unchanged day reports nothing. Here no day was shown, so the
    // same press counts as a pick.
    press("OK");
    runTask(std::move(same));
    EXPECT_EQ(picks, QList<QDate>{QDate(2024, 2, 29)});
    EXPECT_EQ(picker->text().toStdString(), "29-02-2024");

    picker->showNone(QStringLiteral("No date"));
    // Showing a date ends the dayless state without a pick.
    picker->showDate(QStringLiteral("2025-01-10"));
    EXPECT_EQ(picker->text().toStdString(), "10-01-2025");
}
