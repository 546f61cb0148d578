#include "scanning/scankeybuffer.h"

#include "fakeclock.h"

#include <QStringList>

#include <ostream>

#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct Wedge
{
    FakeClock clock;
    ScanKeyBuffer buffer{clock.reader()};
    QStringList codes;
    int unread = 0;

    Wedge()
    {
        QObject::connect(&buffer, &ScanKeyBuffer::codeScanned,
                         [this](const QString &code) { codes << code; });
        QObject::connect(&buffer, &ScanKeyBuffer::headUnread, [this] { ++unread; });
    }

    // A press and a release per character, `gap` after the previous key, timed by the clock.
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

    // A press stamped by the platform at `stamp` ms, reaching the buffer at the clock's time.
    void stamped(quint64 stamp, const QString &text, bool enter = false)
    {
        buffer.keyEvent({true, enter, text, stamp});
        buffer.keyEvent({false, enter, text, stamp + 3});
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

TEST_P(ScanKeyBufferLength, EnterNeedsSixCharactersAndEndsTheBurst)
{
    const auto &c = GetParam();
    Wedge w;
    w.type(QString::fromLatin1(c.typed), 10ms);
    w.enter();
    EXPECT_EQ(w.codes, c.handedOn ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
    // Whatever it ended, the keys after an Enter never join the keys before it.
    EXPECT_TRUE(w.buffer.text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanKeyBufferLength,
                         testing::Values(LengthCase{"Empty", "", false},
                                         LengthCase{"Five", "12345", false},
                                         LengthCase{"Six", "A1-b2c", true}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
/// One step of a burst table: keys here or elsewhere, an Enter, an erase or selection, a click
/// or a focus move, each `before` after the step before it.
struct Step
{
    enum Kind { Keys, Enter, Erase, Click, FocusMove, Elsewhere, EnterElsewhere } kind;
    std::chrono::milliseconds before;
    const char *keys = "";
    std::chrono::milliseconds within = 10ms; ///< between the keys of a Keys or Elsewhere step
    bool refused = false;
};

void run(Wedge &w, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        const QString keys = QString::fromLatin1(s.keys);
        switch (s.kind) {
        case Step::Keys:
            w.type(keys.left(1), s.before);
            w.type(keys.mid(1), s.within);
            break;
        case Step::Elsewhere:
            for (int i = 0; i < keys.size(); ++i) {
                w.clock.advance(i == 0 ? s.before : s.within);
                w.buffer.keyElsewhere({true, false, keys.mid(i, 1)}, s.refused);
            }
            break;
        case Step::Enter:
            w.enter(s.before);
            break;
        case Step::EnterElsewhere:
            w.clock.advance(s.before);
            w.buffer.keyElsewhere({true, true, {}}, s.refused);
            break;
        case Step::Erase:
            w.clock.advance(s.before);
            w.buffer.keyEvent({true, false, {}, 0, true});
            break;
        case Step::Click:
            w.clock.advance(s.before);
            w.buffer.clicked();
            break;
        case Step::FocusMove:
            w.clock.advance(s.before);
            w.buffer.interrupt();
            break;
        }
    }
}
}

// A code is six or more keys at a scanner's pace ending in Enter. An Enter, an erase, a
// selection or a click ends every burst, so a person's figures on either side never join; a
// stall is forgiven once, only after a head as long as a code. Where keys just before a code may
// be its head, or its first keys went elsewhere, the code is dropped, never looked up by a part.
TEST(ScanKeyBuffer, TheBurstRule)
{
    using S = Step;
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        QStringList codes;
        QList<bool> dropped; ///< one per code dropped: whether keys of it were refused
    };
    const QString code = QStringLiteral("8901000000019");
    const Case cases[] = {
        {"a seven-key head stalled 300 ms stays one code",
         {{S::Keys, 60s, "8901000"}, {S::Keys, 300ms, "000019"}, {S::Enter, 10ms}}, {code}, {}},
        {"a six-key head stalled a second stays one code",
         {{S::Keys, 60s, "890100"}, {S::Keys, 1000ms, "0000019"}, {S::Enter, 10ms}}, {code}, {}},
        {"a whole code stalled before its Enter", {{S::Keys, 60s, "8901000000019"}, {S::Enter, 150ms}}, {code}, {}},
        {"a stalled code whose Enter comes after a stall too",
         {{S::Keys, 60s, "8901000"}, {S::Keys, 300ms, "000019"}, {S::Enter, 200ms}}, {code}, {}},
        {"a second stall is not forgiven, but told",
         {{S::Keys, 60s, "8901000"}, {S::Keys, 300ms, "00"}, {S::Keys, 300ms, "0019"}, {S::Enter, 10ms}}, {}, {false}},
        // Number-pad figures at 30 and 68 ms a key, two entries within a second.
        {"QTY 120 Enter, Ctrl+A, 100 Enter at 30 ms",
         {{S::Keys, 60s, "120", 30ms}, {S::Enter, 30ms}, {S::Erase, 500ms}, {S::Keys, 30ms, "100", 30ms}, {S::Enter, 30ms}},
         {}, {}},
        {"QTY 120 Enter, Ctrl+A, 100 Enter at 68 ms",
         {{S::Keys, 60s, "120", 68ms}, {S::Enter, 68ms}, {S::Erase, 500ms}, {S::Keys, 68ms, "100", 68ms}, {S::Enter, 68ms}},
         {}, {}},
        {"amount 25 Enter, Ctrl+A, 0.250 Enter at 30 ms",
         {{S::Keys, 60s, "25", 30ms}, {S::Enter, 30ms}, {S::Erase, 200ms}, {S::Keys, 30ms, "0.250", 30ms}, {S::Enter, 30ms}},
         {}, {}},
        {"an Enter after a figure, a code 0.4 s later",
         {{S::Keys, 60s, "36", 30ms}, {S::Enter, 30ms}, {S::Keys, 400ms, "8901000000019"}, {S::Enter, 10ms}}, {code}, {}},
        {"an erase after a figure, a code 0.3 s later",
         {{S::Keys, 60s, "36", 30ms}, {S::Erase, 300ms}, {S::Keys, 300ms, "8901000000019"}, {S::Enter, 10ms}}, {code}, {}},
        {"a click after a figure, a code 0.3 s later",
         {{S::Keys, 60s, "36", 30ms}, {S::Click, 300ms}, {S::Keys, 300ms, "8901000000019"}, {S::Enter, 10ms}}, {code}, {}},
        {"keys typed more than a second before a code",
         {{S::Keys, 60s, "36", 30ms}, {S::Keys, 1100ms, "8901000000019"}, {S::Enter, 10ms}}, {code}, {}},
        // The rule cannot tell a person's quick keys from a code's head held up by a stall.
        {"two quick keys, a code 0.5 s later",
         {{S::Keys, 60s, "36", 30ms}, {S::Keys, 500ms, "8909999999994"}, {S::Enter, 10ms}}, {}, {false}},
        {"three quick keys, a code 0.7 s later",
         {{S::Keys, 60s, "200", 60ms}, {S::Keys, 700ms, "8901000000019"}, {S::Enter, 10ms}}, {}, {false}},
        {"a code's first key stalled",
         {{S::Keys, 60s, "8"}, {S::Keys, 150ms, "901000000019"}, {S::Enter, 10ms}}, {}, {false}},
        {"a focus move in the middle of a code",
         {{S::Keys, 60s, "8901"}, {S::FocusMove, 5ms}, {S::Keys, 5ms, "000000019"}, {S::Enter, 10ms}}, {}, {false}},
        {"a short entry after a stall is no code",
         {{S::Keys, 60s, "1"}, {S::Keys, 500ms, "23", 30ms}, {S::Enter, 30ms}}, {}, {}},
        // Keys the screen did not get count for the pace.
        {"a code whose first keys went elsewhere",
         {{S::Elsewhere, 60s, "890100", 40ms}, {S::Keys, 40ms, "0000019", 40ms}, {S::Enter, 40ms}}, {}, {false}},
        {"... refused while the screen was busy",
         {{S::Elsewhere, 60s, "890100", 40ms, true}, {S::Keys, 40ms, "0000019", 40ms}, {S::Enter, 40ms}}, {}, {true}},
        {"... and after a stall",
         {{S::Elsewhere, 60s, "890", 40ms, true}, {S::Keys, 400ms, "1000000019"}, {S::Enter, 10ms}}, {}, {true}},
        {"a code into a dialog, the same code 0.4 s after the dialog's Cancel",
         {{S::Elsewhere, 60s, "8901000000019"}, {S::EnterElsewhere, 10ms}, {S::Click, 600ms},
          {S::Keys, 400ms, "8901000000019"}, {S::Enter, 10ms}},
         {code}, {}},
        {"a code refused whole while busy, the same code 0.85 s later",
         {{S::Elsewhere, 60s, "8901000000019", 10ms, true}, {S::EnterElsewhere, 10ms, "", 10ms, true},
          {S::Keys, 850ms, "8901000000019"}, {S::Enter, 10ms}},
         {code}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wedge w;
        QList<bool> dropped;
        QObject::connect(&w.buffer, &ScanKeyBuffer::scanDropped, [&](bool refused) { dropped << refused; });
        run(w, c.steps);
        EXPECT_EQ(w.codes, c.codes);
        EXPECT_EQ(dropped, c.dropped);
    }
}

// A cordless scanner may stall in the middle of a short code, leaving two bursts, each too short
// for a code. Together with the keys the stall broke off, the burst its Enter ends at a scanner's
// pace is as long as a code: it is told, and the screen is put back to before both. A person's
// figures on a number pad (30 to 100 ms a key, entries within a second of each other) never add
// up to a code so.
TEST(ScanKeyBuffer, ACodeAStallBrokeIntoShortBurstsIsTold)
{
    using S = Step;
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        QList<bool> scans; ///< per burst that was a scan: whether the burst before was part of it
    };
    const Case cases[] = {
        {"eight digits stalled 150 ms after the 3rd", {{S::Keys, 60s, "890"}, {S::Keys, 150ms, "12346"}, {S::Enter, 8ms}},
         {true}},
        {"... 300 ms after the 4th", {{S::Keys, 60s, "8901"}, {S::Keys, 300ms, "2346"}, {S::Enter, 8ms}}, {true}},
        {"... 400 ms after the 5th", {{S::Keys, 60s, "89012"}, {S::Keys, 400ms, "346"}, {S::Enter, 8ms}}, {true}},
        {"thirteen digits stalled after the 7th and the 10th",
         {{S::Keys, 60s, "8901000"}, {S::Keys, 300ms, "000"}, {S::Keys, 300ms, "019"}, {S::Enter, 8ms}}, {true}},
        {"eight digits whose head went elsewhere",
         {{S::Elsewhere, 60s, "8901", 8ms}, {S::Keys, 300ms, "2346"}, {S::Enter, 8ms}}, {false}},
        // A person's keys.
        {"1,250 with a slow key in it", {{S::Keys, 60s, "1,", 30ms}, {S::Keys, 95ms, "250", 60ms}, {S::Enter, 40ms}}, {}},
        {"QTY 120 with a slow last key", {{S::Keys, 60s, "12", 60ms}, {S::Keys, 100ms, "0"}, {S::Enter, 30ms}}, {}},
        {"1,250 Enter, 120 Enter within a second",
         {{S::Keys, 60s, "1,250", 60ms}, {S::Enter, 60ms}, {S::Keys, 300ms, "120", 30ms}, {S::Enter, 30ms}}, {}},
        {"1,250, a focus move, 120 Enter within a second",
         {{S::Keys, 60s, "1,250", 40ms}, {S::FocusMove, 100ms}, {S::Keys, 200ms, "120", 40ms}, {S::Enter, 40ms}}, {}},
        {"a figure at 140 ms a key, its last key and Enter quick",
         {{S::Keys, 60s, "1,00,00", 140ms}, {S::Keys, 140ms, "0", 60ms}, {S::Enter, 60ms}}, {}},
        {"a figure broken by a stall, its Enter after a stall",
         {{S::Keys, 60s, "1,00", 50ms}, {S::Keys, 300ms, "000", 50ms}, {S::Enter, 300ms}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wedge w;
        QList<bool> dropped;
        QList<bool> scans;
        QObject::connect(&w.buffer, &ScanKeyBuffer::scanDropped, [&](bool refused) { dropped << refused; });
        QObject::connect(&w.buffer, &ScanKeyBuffer::burstWasScan, [&](bool withBefore) { scans << withBefore; });
        run(w, c.steps);
        EXPECT_EQ(w.codes, QStringList{});
        EXPECT_EQ(scans, c.scans);
        EXPECT_EQ(dropped, QList<bool>(c.scans.size(), false));
    }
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

// Only the gap between presses counts: a slow scanner delivers the whole code however long it
// takes, while text typed at a person's pace never forms one, however long it is.
TEST_P(ScanKeyBufferPace, KeysFormACodeOnlyAtAScannersPace)
{
    const auto &c = GetParam();
    Wedge w;
    w.type(QString::fromLatin1(c.typed), c.gap);
    w.enter(c.gap);
    EXPECT_EQ(w.codes, c.handedOn ? QStringList{QString::fromLatin1(c.typed)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanKeyBufferPace,
                         testing::Values(PaceCase{"Scanner40", "8902000000018", 40ms, true},
                                         PaceCase{"SlowScanner60", "8902000000018", 60ms, true},
                                         PaceCase{"AtTheLimit80", "8902000000018", 80ms, true},
                                         PaceCase{"Typing100", "8902000000018", 100ms, false},
                                         PaceCase{"Mobile120", "9876543210", 120ms, false},
                                         PaceCase{"Name180", "basmati", 180ms, false},
                                         PaceCase{"Mobile250", "9876543210", 250ms, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScanKeyBuffer, EnterLongAfterTheLastKeyIsNotAScan)
{
    Wedge w;
    w.type(QStringLiteral("8901234567897"), 10ms);
    w.enter(1100ms);
    EXPECT_TRUE(w.codes.isEmpty());
    EXPECT_TRUE(w.buffer.text().isEmpty());
}

namespace {
struct UnreadCase
{
    const char *name;
    const char *typed;
    std::chrono::milliseconds gap;
    /// What ends the keys, `after` the last of them: "enter", "click", "erase" or more keys.
    const char *ending;
    std::chrono::milliseconds after;
    bool told;
};

void PrintTo(const UnreadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScanKeyBufferUnread : public testing::TestWithParam<UnreadCase>
{};
}

// A scanner's keys that get no Enter in time are typing that no code came of: the buffer says
// so once, whatever ends them; a person's keys, a short head and a whole code are not told.
TEST_P(ScanKeyBufferUnread, AScannersHeadWithoutItsEnterIsTold)
{
    const UnreadCase &c = GetParam();
    Wedge w;
    w.type(QString::fromLatin1(c.typed), c.gap);
    const QString ending = QString::fromLatin1(c.ending);
    if (ending == u"enter") {
        w.enter(c.after);
    } else if (ending == u"click") {
        w.clock.advance(c.after);
        w.buffer.clicked();
    } else if (ending == u"erase") {
        w.clock.advance(c.after);
        w.buffer.keyEvent({true, false, {}, 0, true});
    } else {
        w.clock.advance(c.after);
        w.type(ending, 10ms);
        w.enter();
    }
    EXPECT_EQ(w.unread, c.told ? 1 : 0);
    if (c.told) {
        EXPECT_TRUE(w.codes.isEmpty() || w.codes == QStringList{ending});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanKeyBufferUnread,
    ::testing::Values(UnreadCase{"EnterAfterTheStall", "8901234567897", 10ms, "enter", 1100ms, true},
                      UnreadCase{"EnterWithinTheStall", "8901234567897", 10ms, "enter", 900ms, false},
                      UnreadCase{"ClickInsteadOfEnter", "8901234567897", 10ms, "click", 200ms, true},
                      UnreadCase{"EraseInsteadOfEnter", "8901234567897", 10ms, "erase", 200ms, true},
                      UnreadCase{"AnotherCodeLater", "8901234567897", 10ms, "8902000000018", 2000ms, true},
                      UnreadCase{"ShortHeadLateEnter", "89012", 10ms, "enter", 1100ms, false},
                      UnreadCase{"PersonTypingAMobile", "9876543210", 150ms, "enter", 1100ms, false},
                      UnreadCase{"WholeCode", "8901234567897", 10ms, "enter", 10ms, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A window busy while the scanner types gets the keys late and all at once: their own
// timestamps, not the time they arrive, tell the pace.
TEST(ScanKeyBuffer, EventTimestampsTellThePace)
{
    const QString code = QStringLiteral("8901234567897");
    {
        Wedge w; // busy for 400 ms in the middle of a scan at 20 ms a key
        quint64 stamp = 5000;
        for (int i = 0; i < code.size(); ++i) {
            w.clock.advance(i == 6 ? 400ms : 1ms);
            w.stamped(stamp += 20, code.mid(i, 1));
        }
        w.clock.advance(1ms);
        w.stamped(stamp += 20, {}, true);
        EXPECT_EQ(w.codes, QStringList{code});
    }
    {
        Wedge w; // typed at 150 ms a key, handled in one go
        quint64 stamp = 5000;
        for (QChar c : QStringLiteral("9876543210"))
            w.stamped(stamp += 150, QString(c));
        w.stamped(stamp += 150, {}, true);
        EXPECT_TRUE(w.codes.isEmpty());
    }
    {
        Wedge w; // a stamp that goes back (the server's clock wrapped) is timed by the clock
        w.stamped(4294967290u, QStringLiteral("1"));
        quint64 stamp = 0;
        for (QChar c : QStringLiteral("234567")) {
            w.clock.advance(20ms);
            w.stamped(stamp += 20, QString(c));
        }
        w.clock.advance(20ms);
        w.stamped(stamp += 20, {}, true);
        EXPECT_EQ(w.codes, QStringList{QStringLiteral("1234567")});
    }
}

TEST(ScanKeyBuffer, SilentKeysAddNothingAndReleasesDoNotCount)
{
    Wedge w;
    w.clock.advance(1s);
    w.buffer.keyEvent({true, false, {}}); // Shift
    w.clock.advance(10ms);
    w.buffer.keyEvent({true, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, QStringLiteral("A")});
    w.buffer.keyEvent({false, false, {}});
    EXPECT_EQ(w.buffer.text(), QStringLiteral("A"));
    // A key held down by hand: its release shortly before the next press does not pace it.
    w.clock.advance(1000ms);
    w.buffer.keyEvent({false, false, QStringLiteral("A")});
    w.clock.advance(30ms);
    w.buffer.keyEvent({true, false, QStringLiteral("B")});
    EXPECT_EQ(w.buffer.text(), QStringLiteral("B"));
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

// A screen opened in the middle of a code hears of the key before it: only a key stamped by
// the platform can follow that one.
TEST(ScanKeyBuffer, AScreenOpenedInTheMiddleOfACodeDropsItsTail)
{
    QList<bool> dropped;
    Wedge stamped;
    QObject::connect(&stamped.buffer, &ScanKeyBuffer::scanDropped, [&](bool refused) { dropped << refused; });
    stamped.buffer.pressedBefore({true, false, QStringLiteral("8"), 5000}, false);
    quint64 stamp = 5000;
    for (QChar c : QStringLiteral("901000000019"))
        stamped.stamped(stamp += 40, QString(c));
    stamped.stamped(stamp += 40, {}, true);
    EXPECT_TRUE(stamped.codes.isEmpty());
    EXPECT_EQ(dropped, QList<bool>{false});
    Wedge synthesised;
    synthesised.buffer.pressedBefore({true, false, QStringLiteral("8"), 5000}, false);
    synthesised.type(QStringLiteral("8901000000019"), 0ms);
    synthesised.enter(0ms);
    EXPECT_EQ(synthesised.codes, QStringList{QStringLiteral("8901000000019")});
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
                    CleanCase{"CapitalsAndHyphensStay", "AB-12-cd", "AB-12-cd"},
                    CleanCase{"Blanks", " 12 34 ", "1234"},
                    CleanCase{"CodeMadeFromAName", "KajuPackS501E1", "KajuPackS501E1"},
                    CleanCase{"WordsOfKeyNamesInACode", "Left-HandGlovesS12E3", "Left-HandGlovesS12E3"},
                    CleanCase{"ShiftAndCapsLockAsLetters", "ShiftCapsLock7", "ShiftCapsLock7"}),
    [](const auto &info) { return std::string(info.param.name); });
