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

TEST(ScanKeyBuffer, TimersAreNeverRestartedSoASlowScanLosesItsStart)
{
    // 13 keys 30 ms apart take 360 ms: from 300 ms after the first key on, each key's own
    // timer empties the buffer again, so only the last key is left when Enter comes.
    Wedge w;
    w.type(QStringLiteral("8901234567897"), 30ms);
    EXPECT_EQ(w.buffer.text(), QStringLiteral("7"));
    w.enter();
    EXPECT_TRUE(w.codes.isEmpty());
}

TEST(ScanKeyBuffer, HandTypingNeverFormsACode)
{
    Wedge w;
    w.type(QStringLiteral("8901234"), 400ms);
    w.enter(400ms);
    EXPECT_TRUE(w.codes.isEmpty());
}

TEST(ScanKeyBuffer, SilentKeysAndReleasesAddNothingButStillStartTimers)
{
    Wedge w;
    w.buffer.keyEvent({true, false, {}}); // Shift
    w.buffer.keyEvent({true, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, {}});
    EXPECT_EQ(w.buffer.text(), QStringLiteral("A"));
    EXPECT_EQ(w.clock.pending(), 4u);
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
