#include "scanning/scankeybuffer.h"

#include "fakeclock.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct Wedge
{
    FakeClock clock;
    ScanKeyBuffer buffer{clock.starter()};
    QStringList codes;

    Wedge()
    {
        QObject::connect(&buffer, &ScanKeyBuffer::codeScanned,
                         [this](const QString &code) { codes << code; });
    }

    // A press and a release per character, `gap` after the previous key.
    void type(const QString &text, std::chrono::milliseconds gap)
    {
        for (QChar c : text) {
            clock.advance(gap);
            buffer.keyEvent({true, false, QString(c)});
            buffer.keyEvent({false, false, QString(c)});
        }
    }

    void enter(std::chrono::milliseconds gap = 5ms)
    {
        clock.advance(gap);
        buffer.keyEvent({true, true, {}});
        buffer.keyEvent({false, true, {}});
    }
};
}

TEST(ScanKeyBuffer, ScannerSpeedCodeIsHandedOnWhole)
{
    Wedge w;
    w.type(QStringLiteral("8901234567897"), 10ms);
    w.enter();
    EXPECT_EQ(w.codes, QStringList{QStringLiteral("8901234567897")});
    EXPECT_TRUE(w.buffer.text().isEmpty());
}

struct LengthCase
{
    const char *name;
    const char *typed;
    bool handedOn;
};

class ScanKeyBufferLength : public testing::TestWithParam<LengthCase>
{};

TEST_P(ScanKeyBufferLength, EnterNeedsMoreThanFiveCharacters)
{
    const auto &c = GetParam();
    Wedge w;
    w.type(QString::fromLatin1(c.typed), 10ms);
    w.enter();
    if (c.handedOn) {
        EXPECT_EQ(w.codes, QStringList{QString::fromLatin1(c.typed)});
    } else {
        EXPECT_TRUE(w.codes.isEmpty());
        // Enter adds nothing; what was typed is left to the timers.
        EXPECT_EQ(w.buffer.text(), QString::fromLatin1(c.typed));
        w.clock.advance(300ms);
        EXPECT_TRUE(w.buffer.text().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanKeyBufferLength,
                         testing::Values(LengthCase{"Empty", "", false},
                                         LengthCase{"Five", "12345", false},
                                         LengthCase{"Six", "A1-b2c", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScanKeyBuffer, TimersDropWhatCameBeforeAPause)
{
    Wedge w;
    w.type(QStringLiteral("999"), 10ms);
    w.clock.advance(350ms);
    w.type(QStringLiteral("1234567"), 10ms);
    w.enter();
    EXPECT_EQ(w.codes, QStringList{QStringLiteral("1234567")});
}

struct PaceCase
{
    const char *name;
    const char *typed;
    std::chrono::milliseconds gap; ///< before each key and before Enter
    bool handedOn;
};

class ScanKeyBufferPace : public testing::TestWithParam<PaceCase>
{};

// The window counts from the last key press: a slow scanner still delivers the whole code,
// keys typed by hand are cleared before the next one comes.
TEST_P(ScanKeyBufferPace, TheWindowCountsFromTheLastPress)
{
    const auto &c = GetParam();
    Wedge w;
    w.type(QString::fromLatin1(c.typed), c.gap);
    w.enter(c.gap);
    EXPECT_EQ(w.codes, c.handedOn ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanKeyBufferPace,
                         testing::Values(PaceCase{"SlowScanner", "8902000000018", 40ms, true},
                                         PaceCase{"JustUnderTheWindow", "8902000000018", 299ms, true},
                                         PaceCase{"AtTheWindow", "890200", 300ms, false},
                                         PaceCase{"HandTyping", "890200", 400ms, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScanKeyBuffer, SilentKeysAddNothingAndReleasesDoNotHoldTheBuffer)
{
    Wedge w;
    w.buffer.keyEvent({true, false, {}}); // Shift
    w.buffer.keyEvent({true, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, {}});
    EXPECT_EQ(w.buffer.text(), QStringLiteral("A"));
    // A key held down by hand: its release late in the window does not prolong it.
    w.clock.advance(250ms);
    w.buffer.keyEvent({false, false, QStringLiteral("A")});
    w.clock.advance(50ms);
    EXPECT_TRUE(w.buffer.text().isEmpty());
}

TEST(ScanKeyBuffer, TwoScansInARowAreTwoCodes)
{
    Wedge w;
    w.type(QStringLiteral("111111"), 5ms);
    w.enter();
    w.type(QStringLiteral("222222"), 5ms);
    w.enter();
    EXPECT_EQ(w.codes, (QStringList{QStringLiteral("111111"), QStringLiteral("222222")}));
}

struct CleanCase
{
    const char *name;
    const char *collected;
    const char *cleaned;
};

class ScanKeyBufferClean : public testing::TestWithParam<CleanCase>
{};

TEST_P(ScanKeyBufferClean, FollowsTheScanningScreensRule)
{
    EXPECT_EQ(ScanKeyBuffer::cleanCode(QString::fromLatin1(GetParam().collected)),
              QString::fromLatin1(GetParam().cleaned));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanKeyBufferClean,
    testing::Values(CleanCase{"Digits", "8901234567897", "8901234567897"},
                    CleanCase{"CapitalsAndHyphen", "AB-12-cd", "ab12cd"},
                    CleanCase{"Blanks", " 12 34 ", "1234"},
                    CleanCase{"KeyNameWords", "Shift LeftAShift LeftB", "ab"},
                    CleanCase{"CapsLockAfterBlanksGo", "Caps LockX1", "x1"},
                    CleanCase{"OtherWordsStay", "Shift Right9", "right9"},
                    CleanCase{"OneRoundInOrder", "sLEFThift7", "shift7"}),
    [](const auto &info) { return std::string(info.param.name); });
