#include "counter/scankeyfilter.h"

#include "fakeclock.h"
#include "timedkeys.h"

#include "shell/edittextwithvalue.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
struct Screen
{
    FakeClock clock;
    QWidget area;
    QLineEdit *search = new QLineEdit(&area);
    QWidget *scanTarget = new QWidget(&area);
    ScanKeyBuffer buffer{clock.reader()};
    QStringList codes;

    Screen()
    {
        auto *layout = new QVBoxLayout(&area);
        layout->addWidget(search);
        layout->addWidget(scanTarget);
        scanTarget->setFocusPolicy(Qt::StrongFocus);
        new ScanKeyFilter(&area, &buffer);
        QObject::connect(&buffer, &ScanKeyBuffer::codeScanned,
                         [this](const QString &c) { codes << c; });
        area.show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    void focus(QWidget *w)
    {
        w->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
};
}

TEST(ScanKeyFilter, ShiftedLettersGiveTheirTextAndModifiersAddNothing)
{
    Screen s;
    s.focus(s.scanTarget);
    QTest::keyClick(s.scanTarget, Qt::Key_Shift);
    QTest::keyClick(s.scanTarget, Qt::Key_CapsLock);
    // As a keyboard delivers them: the shifted key carries its capital letter.
    QTest::sendKeyEvent(QTest::Click, s.scanTarget, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    QTest::sendKeyEvent(QTest::Click, s.scanTarget, Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier);
    QTest::keyClicks(s.scanTarget, QStringLiteral("-1234"));
    EXPECT_EQ(s.buffer.text(), QStringLiteral("AB-1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(s.codes, QStringList{QStringLiteral("AB-1234")});
    // A key that moves, erases or selects types nothing and ends the burst: no scanner sends one
    // inside a code.
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Right, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier},
                                         std::pair{Qt::Key_Backspace, Qt::NoModifier},
                                         std::pair{Qt::Key_A, Qt::ControlModifier}}) {
        s.focus(s.scanTarget);
        QTest::keyClicks(s.scanTarget, QStringLiteral("890"));
        QTest::keyClick(s.scanTarget, key, modifiers);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));
        EXPECT_EQ(s.buffer.text(), QStringLiteral("123")) << key;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(s.codes, QStringList{QStringLiteral("AB-1234")});
}

TEST(ScanKeyFilter, KeysTypedIntoTheSearchFieldReachTheBufferOnce)
{
    Screen s;
    s.focus(s.search);
    QTest::keyClicks(s.search, QStringLiteral("8901234567897"));
    QTest::keyClick(s.search, Qt::Key_Return);
    EXPECT_EQ(s.codes, QStringList{QStringLiteral("8901234567897")});
    // The code was the scanner's, not the cashier's text.
    EXPECT_EQ(s.search->text(), QString());
}

TEST(ScanKeyFilter, AHiddenScreenHearsNothing)
{
    Screen s;
    s.focus(s.scanTarget);
    s.area.hide();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QApplication::sendEvent(s.scanTarget, &press);
    EXPECT_TRUE(s.buffer.text().isEmpty());
    TimedKeys::type(s.scanTarget, QStringLiteral("8901234567897"), std::chrono::milliseconds(20));
    EXPECT_TRUE(s.buffer.text().isEmpty());
    EXPECT_TRUE(s.codes.isEmpty());
}

// The window manager may hand the focus back to the program's window (a dialog closed by a key)
// without the program hearing that the window is active: the program then knows of no focused
// control, while the window still gets the keys at its own focused control, and a key its
// control ignores travels on to the window. Each key is still heard once, wherever the screen's
// focus stands: on the screen itself, in its search field, or on a control inside it.
TEST(ScanKeyFilter, AWindowTheProgramDoesNotKnowActiveHearsEachKeyOnce)
{
    using namespace std::chrono_literals;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    Screen s;
    s.area.setParent(&window);
    s.area.setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(&s.area);
    s.area.show();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget *focus : {&s.area, static_cast<QWidget *>(s.search), s.scanTarget}) {
        SCOPED_TRACE(focus->metaObject()->className());
        s.codes.clear();
        focus->setFocus();
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        ASSERT_EQ(window.focusWidget(), focus);
        // Where the platform's window delivers them: to its own focused control.
        TimedKeys::type(focus, QStringLiteral("8901000000057"), 8ms);
        EXPECT_EQ(s.codes, QStringList{QStringLiteral("8901000000057")});
        EXPECT_EQ(s.search->text(), QString());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
}

// The clock stands still, as in a window too busy to take the keys as they come: the events'
// own timestamps tell a person's typing from a scanner's.
TEST(ScanKeyFilter, TheKeysOwnTimestampsTellThePace)
{
    using namespace std::chrono_literals;
    Screen s;
    s.focus(s.search);
    TimedKeys::type(nullptr, QStringLiteral("9876543210"), 150ms);
    EXPECT_TRUE(s.codes.isEmpty());
    TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 20ms);
    EXPECT_EQ(s.codes, QStringList{QStringLiteral("8901234567897")});
    EXPECT_EQ(s.search->text(), QStringLiteral("9876543210"));
}

// Outside the scanning screens: a scan into a field is taken out again and its Enter reaches
// nothing, unless the field takes codes (a barcode field) or is a password; typing at a
// person's pace, a quick pair of keys among it, and keys without a timestamp are typing.
TEST(ScanKeyFilter, AScanNoScanningScreenHearsIsNoFieldsValueUnlessTheFieldTakesCodes)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    struct Case
    {
        const char *name;
        enum { Plain, TakesCodes, Password } kind;
        const char *scanned; ///< what the field then holds
        int enters;          ///< Enter presses the field received
    };
    const Case cases[] = {
        {"plain field", Case::Plain, "98", 0},
        {"barcode field", Case::TakesCodes, "98890203", 1},
        {"password", Case::Password, "98890203", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *field = new QLineEdit(&window);
        if (c.kind == Case::TakesCodes)
            ScanKeyFilter::takesCodes(field);
        if (c.kind == Case::Password)
            field->setEchoMode(QLineEdit::Password);
        int enters = 0;
        QObject::connect(field, &QLineEdit::returnPressed, [&] { ++enters; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("9"), 300ms, false);
        TimedKeys::typeOn(nullptr, QStringLiteral("8"), 50ms, false);
        EXPECT_EQ(field->text(), QStringLiteral("98"));
        TimedKeys::type(nullptr, QStringLiteral("890203"), 30ms);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.scanned));
        EXPECT_EQ(enters, c.enters);
        const SnackBar *bar = SnackBar::current(&window);
        EXPECT_EQ(bar ? bar->text() : QString(), c.kind == Case::Plain ? ScanKeyFilter::scanNotEnteredText : QString());
    }
    // Synthesised keys carry no timestamp: their pace is unknown, so they stay typing.
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Ramesh Kumar"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("Ramesh Kumar"));
}

// A scanner's keys whose Enter comes after the stall a scanner is forgiven are no code. Typed
// onto a screen itself they went nowhere, and the snack bar says so: on a scanning screen that
// the barcode was not read, elsewhere that nothing was entered. Typed into a field, they stand
// there to be seen.
TEST(ScanKeyFilter, AScannersKeysWithoutTheirEnterInTimeAreToldWhereTheyWentNowhere)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    for (const bool scanning : {true, false}) {
        for (const bool intoField : {false, true}) {
            SCOPED_TRACE(std::string(scanning ? "scanning screen, " : "other screen, ")
                         + (intoField ? "field" : "screen itself"));
            Screen s;
            if (!scanning)
                delete s.area.findChild<ScanKeyFilter *>();
            s.focus(intoField ? static_cast<QWidget *>(s.search) : s.scanTarget);
            TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 8ms, false);
            TimedKeys::press(nullptr, Qt::Key_Return, 1300ms);
            EXPECT_TRUE(s.codes.isEmpty());
            EXPECT_EQ(s.search->text(), intoField ? QStringLiteral("8901234567897") : QString());
            const SnackBar *bar = SnackBar::current(&s.area);
            const QString told = intoField ? QString()
                : scanning                 ? ScanKeyFilter::unreadText
                                           : ScanKeyFilter::scanNotEnteredText;
            EXPECT_EQ(bar ? bar->text() : QString(), told);
        }
    }
    // A scanner set to send no Enter: told once no Enter could be read with its keys, and once.
    Screen s;
    s.focus(s.scanTarget);
    TimedKeys::type(nullptr, QStringLiteral("8901234567897"), 8ms, false);
    EXPECT_EQ(SnackBar::current(&s.area), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(&s.area) != nullptr; }, 3000));
    SnackBar *told = SnackBar::current(&s.area);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->text(), ScanKeyFilter::unreadText);
    QTest::mouseClick(s.scanTarget, Qt::LeftButton);
    EXPECT_EQ(SnackBar::current(&s.area), told);
}

// A drop-down takes a code's characters as its keyboard search, and a blank in a code ticks a
// focused check box: a scan leaves every choice as it was made, and their owners hear of it
// again, in a scanning screen and in any other.
TEST(ScanKeyFilter, AScanLeavesEveryChoiceAsItWas)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    for (const bool scanning : {false, true}) {
        SCOPED_TRACE(scanning ? "scanning screen" : "other screen");
        FakeClock clock;
        ScanKeyBuffer buffer{clock.reader()};
        QStringList codes;
        QObject::connect(&buffer, &ScanKeyBuffer::codeScanned, [&](const QString &c) { codes << c; });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *gst = new QComboBox(&window);
        gst->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("18"),
                       QStringLiteral("28")});
        gst->setCurrentIndex(3);
        auto *loose = new QCheckBox(QStringLiteral("Loose"), &window);
        layout->addWidget(gst);
        layout->addWidget(loose);
        QString chosen = gst->currentText();
        bool ticked = false;
        QObject::connect(gst, &QComboBox::textActivated, [&](const QString &text) { chosen = text; });
        QObject::connect(loose, &QCheckBox::toggled, [&](bool on) { ticked = on; });
        if (scanning)
            new ScanKeyFilter(&window, &buffer);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        gst->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("5000000000011"), 8ms);
        EXPECT_EQ(gst->currentText(), QStringLiteral("18"));
        EXPECT_EQ(chosen, QStringLiteral("18"));
        loose->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("AB 123456"), 8ms);
        EXPECT_FALSE(loose->isChecked());
        EXPECT_FALSE(ticked);
        EXPECT_EQ(codes, scanning ? QStringList({QStringLiteral("5000000000011"), QStringLiteral("AB 123456")})
                                  : QStringList());
        const SnackBar *bar = SnackBar::current(&window);
        EXPECT_EQ(bar ? bar->text() : QString(), scanning ? QString() : ScanKeyFilter::scanNotEnteredText);
    }
}

// A scanner that stalls in the middle of a code, into an amount no scanning screen hears: after
// a head as long as a code the whole code is taken back out and the amount reads as it was
// typed. After a shorter head the keys before the stall may be the person's: they stay, and the
// snack bar names the field to check rather than saying that nothing was entered. A short code
// whose two pieces are each too short for a code is told too, and neither piece stays.
TEST(ScanKeyFilter, AStalledScanIsTakenOutOfAnAmountWhole)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    struct Case
    {
        const char *name;
        int after; ///< keys of the code before the stall
        std::chrono::milliseconds pause;
        const char *left; ///< what the amount then holds
        bool named;       ///< the word names the field to check
        const char *code = "8901000000019";
    };
    const Case cases[] = {
        {"300 ms after the 7th key", 7, 300ms, "250", false},
        {"a second after the 6th key", 6, 1000ms, "250", false},
        {"a second after the 3rd key", 3, 1000ms, "250890", true},
        {"100 ms after the 1st key", 1, 100ms, "2508", true},
        {"300 ms after the 4th key of eight", 4, 300ms, "250", true, "89012346"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QString::fromLatin1(c.code);
        QWidget window;
        auto *amount = new EditTextWithValue({}, QString(), QStringLiteral("Amount"), 6, nullptr, std::nullopt, false, &window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        amount->setFocus();
        TimedKeys::type(nullptr, QStringLiteral("250"), 250ms, false);
        TimedKeys::type(nullptr, code.left(c.after), 8ms, false);
        TimedKeys::typeOn(nullptr, code.mid(c.after, 1), c.pause, false);
        TimedKeys::typeOn(nullptr, code.mid(c.after + 1), 8ms);
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.left));
        const SnackBar *bar = SnackBar::current(&window);
        EXPECT_EQ(bar ? bar->text() : QString(),
                  c.named ? ScanKeyFilter::checkFieldText(amount) : ScanKeyFilter::scanNotEnteredText);
    }
}
