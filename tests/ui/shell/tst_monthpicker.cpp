/*
 * Drives the month picker through its buttons and checks what showMonthPicker hands back. Each
 * test opens it over the fixture's window, finds the picker in the top overlay dialog, presses
 * buttons by their text and finally takes the result with runTask. OK yields the first day of the
 * chosen month, while Cancel or a click beside the card yields nothing. The helpers need an open
 * picker, so they must run before the dialog closes.
 */
#include "shell/monthpickerdialog.h"

#include "common/errors.h"
#include "runtask.h"
#include "shell/overlaydialog.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class MonthPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Month names are compared and pressed as English text, so the locale must not come from
        // the machine.
        window.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QCoro::Task<std::optional<QDate>> open(QDate initial)
    {
        // Both limits fall inside a month, yet September 2025 can be chosen whole although the
        // range ends on the 3rd.
        return showMonthPicker(&window, QDate(2023, 5, 20), initial, QDate(2025, 9, 3));
    }

    // Null when no dialog is open; button() and cells() use the result unchecked.
    MonthPickerDialog *picker()
    {
        OverlayDialog *dialog = OverlayDialog::top(&window);
        return dialog ? dialog->findChild<MonthPickerDialog *>() : nullptr;
    }

    QPushButton *button(const QString &text)
    {
        // Takes the first exact match, so "Aug" finds the month cell and not a title such as "Aug
        // 2024".
        for (QPushButton *b : picker()->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    void press(const QString &text)
    {
        QPushButton *b = button(text);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QStringList cells()
    {
        QStringList texts;
        for (QPushButton *b : picker()->findChildren<QPushButton *>()) {
            // Cells are told from the other buttons by the size of their parent, so another grid
            // size would leave this list empty. Their order is that of findChildren.
            if (b->parentWidget()->size() == QSize(300, 220))
                texts << b->text();
        }
        return texts;
    }

    QWidget window;
};
}

TEST_F(MonthPickerTest, OpensOnTheInitialMonthAndOkReturnsIt)
{
    auto task = open(QDate(2024, 8, 17));
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->headerTitle().toStdString(), "Aug 2024");
    EXPECT_EQ(picker()->headerPageText().toStdString(), "2024");
    EXPECT_EQ(cells().join(u' ').toStdString(), "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec");
    EXPECT_TRUE(button(QStringLiteral("Aug"))->property("selected").toBool());
    EXPECT_FALSE(button(QStringLiteral("Sep"))->property("selected").toBool());
    press(QStringLiteral("OK"));
    // The day is dropped: opened on the 17th, returned as the 1st.
    EXPECT_EQ(runTask(std::move(task)), std::optional<QDate>(QDate(2024, 8, 1)));
}

TEST_F(MonthPickerTest, OnlyMonthsInsideTheRangeCanBeChosen)
{
    auto task = open(QDate(2024, 8, 1));
    picker()->pageDown();
    EXPECT_EQ(picker()->displayedPage(), 2025);
    press(QStringLiteral("Oct"));
    // October 2025 lies past the end of the range, so the press leaves August 2024 selected.
    EXPECT_EQ(picker()->selectedDate(), QDate(2024, 8, 1));
    press(QStringLiteral("Sep"));
    EXPECT_EQ(picker()->headerTitle().toStdString(), "Sep 2025");

    // The arrows go on past the range; the months there stay unselectable.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(picker()->findChild<QWidget *>(QStringLiteral("pageDown")), Qt::LeftButton);
    // Five pages on from 2025; the nine steps back below then lead from 2030 to 2021, before the
    // range starts.
    EXPECT_EQ(picker()->headerPageText().toStdString(), "2030");
    press(QStringLiteral("Jan"));
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(picker()->findChild<QWidget *>(QStringLiteral("pageUp")), Qt::LeftButton);
    EXPECT_EQ(picker()->displayedPage(), 2021);
    press(QStringLiteral("Dec"));
    EXPECT_EQ(picker()->selectedDate(), QDate(2025, 9, 1));
    press(QStringLiteral("OK"));
    EXPECT_EQ(runTask(std::move(task)), std::optional<QDate>(QDate(2025, 9, 1)));
}

TEST_F(MonthPickerTest, YearModeShowsTheTwelveYearsAroundTheShownYear)
{
    auto task = open(QDate(2024, 8, 1));
    // In month mode the only button with this text is the page label in the header, and pressing
    // it switches to the years.
    press(QStringLiteral("2024"));
    EXPECT_TRUE(picker()->isYearMode());
    EXPECT_EQ(picker()->headerPageText().toStdString(), "2016-2027");
    EXPECT_EQ(cells().join(u' ').toStdString(),
              "2016 2017 2018 2019 2020 2021 2022 2023 2024 2025 2026 2027");
    EXPECT_TRUE(button(QStringLiteral("2024"))->property("selected").toBool());
    picker()->pageDown();
    EXPECT_EQ(picker()->headerPageText().toStdString(), "2028-2039");
    // Back to 2016-2027 first, as the page of 2028-2039 has no 2019 to press.
    picker()->pageUp();
    press(QStringLiteral("2019"));
    EXPECT_FALSE(picker()->isYearMode());
    EXPECT_EQ(picker()->displayedPage(), 2019);
    EXPECT_EQ(cells().first().toStdString(), "Jan");
    // Years are not limited by the range, and choosing one does not choose a month.
    EXPECT_EQ(picker()->selectedDate(), QDate(2024, 8, 1));
    press(QStringLiteral("Cancel"));
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST_F(MonthPickerTest, CancelAndTapBesideReturnNothing)
{
    for (bool beside : {false, true}) {
        auto task = open(QDate(2024, 8, 1));
        press(QStringLiteral("Mar"));
        // March is selected by now, so the empty result below shows that a choice already made is
        // discarded.
        EXPECT_EQ(picker()->selectedDate(), QDate(2024, 3, 1));
        if (beside)
            QTest::mouseClick(OverlayDialog::top(&window), Qt::LeftButton, {}, QPoint(2, 2));
        else
            press(QStringLiteral("Cancel"));
        EXPECT_EQ(runTask(std::move(task)), std::nullopt) << beside;
    }
}

TEST_F(MonthPickerTest, WithoutAContextItFailsWithException)
{
    try {
        runTask(showMonthPicker(nullptr, QDate(2023, 5, 1), QDate(2024, 8, 1), QDate(2025, 9, 1)));
        // Reached only if nothing was thrown; an exception of another type passes this handler and
        // fails the test too.
        FAIL();
    } catch (const PosError &e) {
        EXPECT_EQ(e.text().toStdString(), "Exception");
    }
}
