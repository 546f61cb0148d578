/*
 * Drives the shell's dialogs and snack bars with simulated clicks and keys, checking the texts
 * shown, the callbacks run and the number a dialog's task ends with. A dialog test opens one over
 * the fixture's window, looks up the topmost overlay through dialog(), acts on it, and passes the
 * task to runTask for its result. Where a dialog closes without a choice, that result is 0. The
 * fixture also counts crash reports in a file-wide counter, which has to be reset and hooked up
 * before a test body runs.
 */
#include "shell/commandialogs.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "dialogtaps.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "temphome.h"
#include "timedkeys.h"
#include "counter/scankeyfilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Lives outside the fixture because the sender is a plain function with no fixture to reach. SetUp
// sets it to zero, so a test counts just its own reports.
int crashReports = 0;
void countCrashReport(const QString &)
{
    ++crashReports;
}

// A shown, active window to open dialogs over.
class DialogTest : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test goes on over a window
    // that was not exposed.
    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
        // Qt gives keyboard focus within the active window, so the hasFocus() checks further down
        // depend on this.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        crashReports = 0;
        CrashReport::setSender(countCrashReport);
    }
    // Takes the counter out again, so a later test in the same process does not report into it.
    void TearDown() override { CrashReport::setSender(nullptr); }

    // Looked up afresh on each call, so no pointer is kept past a close. Null means no dialog is
    // open, and the tests use that as the sign of a finished close.
    OverlayDialog *dialog() { return OverlayDialog::top(&window); }

    // Gives the texts joined by '|', title first, then message and buttons, such as
    // "Product|Already added in cart|Cancel|Edit".
    QString dialogTexts() { return DialogTaps::texts(&window); }

    void tap(const QString &text) { DialogTaps::tap(&window, text); }

    // Clicks the overlay itself near its top left corner, a place the card must not cover. A
    // dialog has to be open, as the click needs a widget to go to.
    void tapBeside() { QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(4, 4)); }

    // Runs the event loop for up to two seconds until the task is ready, without taking its
    // result. A timeout marks the test as failed but returns from this helper alone, so the caller
    // carries on.
    template<typename T>
    static void settle(const QCoro::Task<T> &task)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 2000));
    }

    // Declared before the window, so it is built first and still exists while the window is
    // destroyed.
    TempHome home;
    QWidget window;
};
}

// The callback decides when this dialog closes. With closeOnTap false, a tap beside and one Ok
// leave the task waiting with one tap counted; with it true, the second Ok closes the dialog and
// the task ends with 0.
TEST_F(DialogTest, NoConnectionDialogStaysUntilItsCallbackClosesIt)
{
    int taps = 0;
    bool closeOnTap = false;
    auto task = Comman::DialogForNoInternetConnection(
        [&] {
            ++taps;
            if (closeOnTap)
                Comman::closeDialog(&window);
        },
        &window);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogTexts().toStdString(),
              "No internate connection|Please check your internet connection and try "
              "again.|Ok");

    tapBeside();
    tap(QStringLiteral("Ok"));
    // Gives the event loop time to finish a close that might be pending; without it, the checks
    // below could pass just because nothing had run yet.
    QTest::qWait(20);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(task.isReady());
    ASSERT_NE(dialog(), nullptr);

    closeOnTap = true;
    tap(QStringLiteral("Ok"));
    EXPECT_EQ(runTask(std::move(task)), 0);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(dialog(), nullptr);
}

// Unlike the dialog above, this one closes on a tap beside it. That counts as no choice: the task
// ends with 0 and the callback is not run.
TEST_F(DialogTest, OneButtonDialogClosedBesideRunsNoCallback)
{
    int taps = 0;
    auto task = Comman::DialogWithOneButton([&] { ++taps; }, &window);
    EXPECT_TRUE(dialogTexts().startsWith(QStringLiteral("No internate connection|")));
    tapBeside();
    EXPECT_EQ(runTask(std::move(task)), 0);
    EXPECT_EQ(taps, 0);
}

TEST_F(DialogTest, TwoButtonDialogLeavesClosingToItsCallbacks)
{
    QStringList ran;
    // The message is passed before the title, yet the title comes first in the dialog's texts.
    auto task = Comman::DialogWithTwoButton(
        QStringLiteral("Cancel"), QStringLiteral("Edit"), [&] { ran << QStringLiteral("first"); },
        [&] { ran << QStringLiteral("second"); }, &window, QStringLiteral("Already added in cart"),
        QStringLiteral("Product"));
    EXPECT_EQ(dialogTexts().toStdString(), "Product|Already added in cart|Cancel|Edit");
    tap(QStringLiteral("Edit"));
    tap(QStringLiteral("Cancel"));
    QTest::qWait(20);
    EXPECT_FALSE(task.isReady());
    // The order follows the taps, Edit before Cancel, which shows that each button has its own
    // callback and that the first tap left the dialog open for the second.
    EXPECT_EQ(ran, QStringList({QStringLiteral("second"), QStringLiteral("first")}));
    tapBeside();
    EXPECT_EQ(runTask(std::move(task)), 0);
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(DialogTest, MyDialogOneButtonClosesOnlyWithDoneThenRunsCallback)
{
    // Starts as true, so a callback that did not run cannot satisfy the last check.
    bool dialogOpenDuringCallback = true;
    int calls = 0;
    auto task = Comman::showMyDialogOneButton(
        [&] {
            ++calls;
            dialogOpenDuringCallback = dialog() != nullptr;
        },
        &window, QStringLiteral("Session expired"), QStringLiteral("Login"));
    // This dialog ignores a tap beside it, so the user cannot get past it without Done.
    tapBeside();
    QTest::qWait(20);
    ASSERT_FALSE(task.isReady());
    tap(QStringLiteral("Done"));
    runTask(std::move(task));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialogOpenDuringCallback);
}

// This task is ready while the alert is still on screen, so awaiting it does not wait for the
// user. The test therefore looks at dialog() to see the close, once through OK, which runs the
// callback, and once beside, which leaves calls at 1.
TEST_F(DialogTest, AlertDialogCompletesAtOnce)
{
    int calls = 0;
    auto task = Comman::showAlertDialog([&] { ++calls; }, &window, QStringLiteral("Saved"),
                                        QStringLiteral("GRN"));
    EXPECT_TRUE(task.isReady());
    ASSERT_NE(dialog(), nullptr);
    tap(QStringLiteral("OK"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog(), nullptr);

    auto beside = Comman::showAlertDialog([&] { ++calls; }, &window, QStringLiteral("Saved"),
                                          QStringLiteral("GRN"));
    tapBeside();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(calls, 1);
}

// Words of many lines (what a replace of the shop's data changed, bills found at a logout) keep
// the alert's OK inside a window of a small shop screen, short words stay as they are, and every
// line can still be read.
TEST_F(DialogTest, AnAlertOfManyLinesKeepsItsOkOnTheWindow)
{
    window.resize(1024, 728);
    QStringList lines;
    for (int n = 1; n <= 40; ++n)
        lines << QStringLiteral("Cart %1: Toor Dal 1kg (code 890100000%1) was taken out: the shop's data now holds no "
                                "product of its code.")
                     .arg(n);
    for (const QString &words : {lines.join(u'\n'), QStringLiteral("Saved")}) {
        SCOPED_TRACE(words.left(20).toStdString());
        auto task = Comman::showAlertDialog({}, &window, words, QStringLiteral("Import done"));
        ASSERT_NE(dialog(), nullptr);
        // Lets pending layout work finish, since the positions and sizes read below are
        // meaningless before it.
        QCoreApplication::processEvents();
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog()->findChildren<QPushButton *>()) {
            if (button->text() == u"OK")
                ok = button;
        }
        ASSERT_NE(ok, nullptr);
        // The button's own coordinates are relative to its parent, so its corner is mapped to the
        // window first. The check then asks for the whole button, not just its corner, to lie
        // inside.
        const QRect onWindow(ok->mapTo(&window, QPoint(0, 0)), ok->size());
        EXPECT_TRUE(window.rect().contains(onWindow)) << onWindow.y() << " of " << window.height();
        EXPECT_TRUE(dialogTexts().contains(words));
        // Read whole, or by scrolling: the text is never squeezed below its own height.
        for (QLabel *label : dialog()->findChildren<QLabel *>()) {
            if (label->text() == words) {
                // heightForWidth gives the height the wrapped text needs at the label's present
                // width; a lower label would cut lines off.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            }
        }
        tap(QStringLiteral("OK"));
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(DialogTest, EditDialogResultsAndChanges)
{
    struct Case
    {
        const char *action;
        int expected;
    };
    // Cancel ends the task with 1 and Save with 2. The empty action stands for a tap beside the
    // card, which ends it with 0.
    for (const Case &c : {Case{"Cancel", 1}, Case{"Save", 2}, Case{"", 0}}) {
        QStringList changes;
        auto task = Comman::EditTwoButtonDialog(&window, QStringLiteral("Milk"),
                                                [&](const QString &t) { changes << t; },
                                                QStringLiteral("Product Name"), 4);
        auto *field = dialog()->findChild<EditTextWithValue *>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text().toStdString(), "Milk");
        EXPECT_EQ(field->placeholderText().toStdString(), "Product Name");
        EXPECT_TRUE(field->hasFocus());
        // The keys go in after the given text. The callback gets the whole text once per key and
        // is not called for the starting text, so three keys make exactly three entries.
        QTest::keyClicks(field, QStringLiteral(" 1L"));
        EXPECT_EQ(changes, QStringList({QStringLiteral("Milk "), QStringLiteral("Milk 1"),
                                        QStringLiteral("Milk 1L")}));
        if (*c.action)
            tap(QString::fromLatin1(c.action));
        else
            tapBeside();
        EXPECT_EQ(runTask(std::move(task)), c.expected) << c.action;
    }
}

TEST_F(DialogTest, EditDialogFieldTakesTheKindFilters)
{
    QString last;
    auto task = Comman::EditTwoButtonDialog(&window, QString(), [&](const QString &t) { last = t; },
                                            QStringLiteral("Discount"), 7);
    // With 7 as the last argument the field takes digits, the dot and the percent sign but drops
    // the letter, so the last text reported stays "12.5%".
    QTest::keyClicks(dialog()->findChild<EditTextWithValue *>(), QStringLiteral("12.5%a"));
    EXPECT_EQ(last.toStdString(), "12.5%");
    tap(QStringLiteral("Save"));
    EXPECT_EQ(runTask(std::move(task)), 2);
}

// Save ends this task with 1 and Cancel with 2, the reverse of EditTwoButtonDialog, so a caller
// must not share the result check between them. A blank field keeps the dialog open and shows a
// snack bar instead.
TEST_F(DialogTest, TwoEditDialogChecksNameThenAddress)
{
    TextController name;
    // Holds an old text to prove that opening the dialog replaces it with the given address,
    // trimmed from "  MG Road  " to "MG Road".
    TextController address(QStringLiteral("kept from before"));
    QStringList nameChanges;
    auto task = Comman::TwoEditTwoButtonDialog(
        [&](const QString &t) { nameChanges << t; }, [](const QString &) {}, &window, &name,
        &address, QStringLiteral("   "), QStringLiteral("  MG Road  "));
    const auto fields = dialog()->findChildren<EditTextWithValue *>();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->placeholderText().toStdString(), "Name");
    EXPECT_EQ(fields[1]->placeholderText().toStdString(), "Address");
    EXPECT_TRUE(fields[0]->hasFocus());
    EXPECT_EQ(address.text().toStdString(), "MG Road");

    // The name was given as three spaces, which counts as empty, while the address is filled, so
    // the message must be the one about the name.
    tap(QStringLiteral("Save"));
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_EQ(SnackBar::current(&window)->text().toStdString(), "Name field not empty");
    ASSERT_NE(dialog(), nullptr);

    QTest::keyClicks(fields[0], QStringLiteral("Ravi"));
    EXPECT_EQ(nameChanges.last().toStdString(), "Ravi");
    // A change made through the controller shows up in the field as it is, without trimming. Two
    // spaces still count as empty when Save checks them.
    address.setText(QStringLiteral("  "));
    EXPECT_EQ(fields[1]->text().toStdString(), "  ");
    tap(QStringLiteral("Save"));
    EXPECT_EQ(SnackBar::current(&window)->text().toStdString(), "Address field not empty");
    ASSERT_NE(dialog(), nullptr);

    // Typing goes on after the two spaces. Save accepts the text and leaves them in the
    // controller, so a caller that wants "Pune" has to trim it.
    QTest::keyClicks(fields[1], QStringLiteral("Pune"));
    tap(QStringLiteral("Save"));
    EXPECT_EQ(runTask(std::move(task)), 1);
    EXPECT_EQ(name.text().toStdString(), "Ravi");
    EXPECT_EQ(address.text().toStdString(), "  Pune");
}

// A scan while the name dialog is open: the code is not the name, its Enter saves nothing,
// and typing at a person's pace still edits the name.
TEST_F(DialogTest, AScanIntoTheNameFieldLeavesItAsItWas)
{
    using namespace std::chrono_literals;
    // The fixture does not start the scan filter, so this test does so before its dialog opens.
    ScanKeyFilter::watchKeys();
    TextController name;
    TextController address;
    QStringList nameChanges;
    auto task = Comman::TwoEditTwoButtonDialog([&](const QString &t) { nameChanges << t; }, {}, &window, &name,
                                               &address, QStringLiteral("Ravi"), QStringLiteral("Pune"));
    const auto fields = dialog()->findChildren<EditTextWithValue *>();
    ASSERT_EQ(fields.size(), 2);
    ASSERT_TRUE(fields[0]->hasFocus());
    // Puts the cursor between "Ra" and "vi", so that digits left behind would show up inside the
    // name and a moved cursor would be noticed.
    fields[0]->setCursorPosition(2);
    // The code's keys come 40 ms apart and are taken as a scan. The letters further down, after
    // 300 ms and 60 ms, are taken as typing.
    TimedKeys::type(nullptr, QStringLiteral("8903000000018"), 40ms);
    EXPECT_EQ(fields[0]->text().toStdString(), "Ravi");
    EXPECT_EQ(fields[0]->cursorPosition(), 2);
    EXPECT_EQ(name.text().toStdString(), "Ravi");
    // Both outcomes are fine: no change reported at all, or changes that end with the old name put
    // back. What must not happen is a caller left with part of the code.
    EXPECT_TRUE(nameChanges.isEmpty() || nameChanges.last() == QStringLiteral("Ravi"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_NE(SnackBar::current(&window), nullptr);
    EXPECT_EQ(SnackBar::current(&window)->text(), ScanKeyFilter::scanNotEnteredText);

    // The letters land at the restored cursor, turning "Ra" and "vi" into "Rajuvi".
    TimedKeys::type(nullptr, QStringLiteral("j"), 300ms, false);
    TimedKeys::typeOn(nullptr, QStringLiteral("u"), 60ms, false);
    EXPECT_EQ(name.text().toStdString(), "Rajuvi");
    tap(QStringLiteral("Save"));
    EXPECT_EQ(runTask(std::move(task)), 1);
    EXPECT_EQ(name.text().toStdString(), "Rajuvi");
}

TEST_F(DialogTest, TwoEditDialogCancelBesideAndOwnFilters)
{
    TextController name;
    TextController address;
    auto cancelled = Comman::TwoEditTwoButtonDialog(
        {}, {}, &window, &name, &address, QStringLiteral("Ravi"), QStringLiteral("Pune"));
    tap(QStringLiteral("Cancel"));
    EXPECT_EQ(runTask(std::move(cancelled)), 2);

    // The same controllers serve a second dialog once the first is closed. The empty callbacks
    // show that typing works with nobody listening.
    auto beside = Comman::TwoEditTwoButtonDialog(
        {}, {}, &window, &name, &address, QStringLiteral("Ravi"), QStringLiteral("Pune"),
        QList<InputFilter>{InputFilters::deny(QStringLiteral("[0-9]"))});
    const auto fields = dialog()->findChildren<EditTextWithValue *>();
    // The given list replaces the defaults on both fields: no cut at 10, digits refused.
    QTest::keyClicks(fields[0], QStringLiteral(" Kumar 42 Sharma"));
    QTest::keyClicks(fields[1], QStringLiteral(" 7 Station Road"));
    // Just the two digits of "42" are dropped, so the spaces around them meet and the name has 18
    // characters.
    EXPECT_EQ(name.text().toStdString(), "Ravi Kumar  Sharma");
    EXPECT_EQ(address.text().toStdString(), "Pune  Station Road");
    tapBeside();
    EXPECT_EQ(runTask(std::move(beside)), 0);
}

TEST_F(DialogTest, ClicksDoNotReachTheWindowBelow)
{
    auto *below = new QPushButton(QStringLiteral("below"), &window);
    below->setGeometry(10, 10, 100, 30);
    below->show();
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    auto task = Comman::DialogForNoInternetConnection([] {}, &window);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(clicks, 0);
    ASSERT_NE(dialog(), nullptr);
    // Closing from outside a callback also counts as no choice, so the task ends with 0.
    Comman::closeDialog(&window);
    EXPECT_EQ(runTask(std::move(task)), 0);
}

// A click beside a dialog that closes so was meant for what lies beneath: a text field there
// takes the keys typed next (a customer's number after "Product Not found"), and a button
// beneath is not pressed by it.
TEST_F(DialogTest, AClickBesideThatClosesTheDialogLeavesTheFieldBeneathTakingKeys)
{
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    auto *button = new QPushButton(QStringLiteral("below"), &window);
    button->setGeometry(10, 60, 100, 30);
    field->show();
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // The first point lies on the button (y 60 to 90) and the second on the field (y 10 to 40).
    // The field has to come last, as the focus is checked after the loop.
    for (const QPoint &at : {QPoint(50, 75), QPoint(50, 25)}) {
        auto task = Comman::DialogWithOneButton([] {}, &window);
        ASSERT_NE(dialog(), nullptr);
        QTest::mouseClick(dialog(), Qt::LeftButton, {}, at);
        // The dialog must be gone before the next round opens another one over the same window.
        settle(task);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(field->hasFocus());
    // Sends the keys to whatever holds the focus rather than to the field by name, as a real
    // keyboard would.
    QTest::keyClicks(window.focusWidget(), QStringLiteral("9811000008"));
    EXPECT_EQ(field->text(), QStringLiteral("9811000008"));
}

TEST_F(DialogTest, ClosingTheWindowCompletesAnOpenDialog)
{
    // A window of its own on the heap, because it has to be deleted while the dialog is open. The
    // waiting task must then end with 0 instead of hanging for good.
    auto *context = new QWidget;
    context->resize(300, 200);
    context->show();
    auto task = Comman::EditTwoButtonDialog(context, QString(), {}, QString(), 4);
    delete context;
    EXPECT_EQ(runTask(std::move(task)), 0);
}

TEST_F(DialogTest, FailuresSendACrashReportAndThrowException)
{
    // The task is made inside the try block, so the check holds whether the failure comes when the
    // dialog function is called or when its task is run.
    auto expectException = [](auto makeTask) {
        try {
            runTask(makeTask());
            ADD_FAILURE() << "no failure";
        } catch (const PosError &e) {
            EXPECT_EQ(e.text().toStdString(), "Exception");
        }
    };
    expectException([] { return Comman::DialogForNoInternetConnection([] {}, nullptr); });
    expectException([] { return Comman::DialogWithOneButton([] {}, nullptr); });
    expectException([] {
        return Comman::DialogWithTwoButton(QStringLiteral("a"), QStringLiteral("b"), {}, {}, nullptr,
                                           QString(), QString());
    });
    expectException([] { return Comman::showMyDialogOneButton({}, nullptr, QString(), QString()); });
    expectException([] { return Comman::showAlertDialog({}, nullptr, QString(), QString()); });
    expectException([] { return Comman::EditTwoButtonDialog(nullptr, QString(), {}, QString(), 4); });
    expectException([] {
        return Comman::TwoEditTwoButtonDialog({}, {}, nullptr, nullptr, nullptr, QString(), QString());
    });
    EXPECT_THROW(Comman::showSnackBar(nullptr, QStringLiteral("x")), PosError);
    // Seven dialog calls and one snack bar call, each with a null window, send one report apiece.
    EXPECT_EQ(crashReports, 8);
}

TEST_F(DialogTest, FailingSaveIsLoggedNotThrownIntoTheEventLoop)
{
    // Qt does not support exceptions passing through its event delivery, so a throwing callback
    // has to be caught before it gets back there.
    auto task = Comman::EditTwoButtonDialog(
        &window, QString(), [](const QString &) { throw PosError(QStringLiteral("boom")); },
        QString(), 4);
    QTest::keyClicks(dialog()->findChild<EditTextWithValue *>(), QStringLiteral("x"));
    // The change callback's failure ends in the error log; the dialog goes on working.
    tap(QStringLiteral("Save"));
    EXPECT_EQ(runTask(std::move(task)), 2);
    QFile log(ErrorLog::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("boom"));
}

TEST_F(DialogTest, SnackBarSitsAtTheBottomForFiveSecondsAndIsReplaced)
{
    Comman::showSnackBar(&window, QStringLiteral("first"));
    Comman::showSnackBar(&window, QStringLiteral("Saved"));
    SnackBar *bar = SnackBar::current(&window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text().toStdString(), "Saved");
    // QRect::bottom() is the last row inside the rectangle, so a bar flush with the edge of a
    // window 600 high gives 599.
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(bar->width(), window.width());
    // Together the two waits bracket the five seconds: the bar is still there after 4.8 and has to
    // be gone within one more second.
    QTest::qWait(4800);
    EXPECT_EQ(SnackBar::current(&window), bar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(&window) == nullptr; }, 1000));
}

// A message holds what others typed (a product's name, the back end's words): markup in it is
// shown as written, never drawn.
TEST_F(DialogTest, SnackBarShowsMarkupAsWritten)
{
    const QString words = QStringLiteral("Grn not saved (<b>Order</b> locked <img src=\"x.png\">)");
    Comman::showSnackBar(&window, words);
    SnackBar *bar = SnackBar::current(&window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), words);
    // text() returns the string as set in either format, so this check is the one that rules out
    // drawn markup. QLabel's default format would guess rich text from the tags.
    EXPECT_EQ(bar->textFormat(), Qt::PlainText);
}
