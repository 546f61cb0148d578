#include "scanning/scankeybuffer.h"

#include "fakeclock.h"

#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct Wedge
{
    FakeClock clock;
    ScanKeyBuffer buffer{clock.reader()};
    QStringList codes;

    Wedge()
    {
        QObject::connect(&buffer, &ScanKeyBuffer::codeScanned,
                         [this](const QString &code) { codes << code; });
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
        // Enter adds nothing and leaves what was typed; the next key after a pause starts afresh.
        EXPECT_EQ(w.buffer.text(), QString::fromLatin1(c.typed));
        w.type(QStringLiteral("7"), 1100ms);
        EXPECT_EQ(w.buffer.text(), QStringLiteral("7"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanKeyBufferLength,
                         testing::Values(LengthCase{"Empty", "", false},
                                         LengthCase{"Five", "12345", false},
                                         LengthCase{"Six", "A1-b2c", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A scanner that stalls in the middle of a code (a busy machine, its cable) still hands on the
// whole code, never its tail: the head would stay in a field as typed text and the tail find
// another product or none. A pause longer than a stall, or a stall more, is a person's.
TEST(ScanKeyBuffer, OneStallIsForgivenAPersonsPauseStartsAfresh)
{
    struct Case
    {
        std::chrono::milliseconds pause;
        const char *code;
    };
    for (const Case &c : {Case{100ms, "9991234567"}, Case{200ms, "9991234567"}, Case{1010ms, "1234567"},
                          Case{1500ms, "1234567"}}) {
        Wedge w;
        w.type(QStringLiteral("999"), 10ms);
        w.type(QStringLiteral("1"), c.pause);
        w.type(QStringLiteral("234567"), 10ms);
        w.enter();
        EXPECT_EQ(w.codes, QStringList{QString::fromLatin1(c.code)}) << c.pause.count() << " ms";
    }
    {
        Wedge w; // the stall right after the second key, and one before the Enter
        w.type(QStringLiteral("8"), 300ms);
        w.type(QStringLiteral("9"), 10ms);
        w.type(QStringLiteral("0"), 120ms);
        w.type(QStringLiteral("2000000011"), 10ms);
        w.enter(5ms);
        w.type(QStringLiteral("8902000000011"), 10ms);
        w.enter(150ms);
        EXPECT_EQ(w.codes, (QStringList{QStringLiteral("8902000000011"), QStringLiteral("8902000000011")}));
    }
    {
        Wedge w; // a key typed by hand just before a scan is the person's, not the code's head
        w.type(QStringLiteral("3"), 300ms);
        w.type(QStringLiteral("8"), 150ms);
        w.type(QStringLiteral("902000000011"), 10ms);
        w.enter();
        EXPECT_EQ(w.codes, QStringList{QStringLiteral("8902000000011")});
    }
    {
        Wedge w; // two stalls: the keys after the second one are a code of their own
        w.type(QStringLiteral("11"), 300ms);
        w.type(QStringLiteral("2"), 150ms);
        w.type(QStringLiteral("2"), 10ms);
        w.type(QStringLiteral("3"), 150ms);
        w.type(QStringLiteral("33333"), 10ms);
        w.enter();
        EXPECT_EQ(w.codes, QStringList{QStringLiteral("333333")});
    }
}

// A stall of up to a second, or two short ones, in the middle of a scan: the code is handed on
// whole. Keys typed by hand around it never join a scan: a stall after a single key, a third
// stall, a second one after a long one, or a key after a stall that a person's pace follows.
TEST(ScanKeyBuffer, AStallOfUpToASecondOrTwoShortOnesKeepTheCodeWhole)
{
    struct Piece
    {
        const char *keys;
        std::chrono::milliseconds before; ///< the gap before the piece's first key
        std::chrono::milliseconds within = std::chrono::milliseconds(10); ///< between its keys
    };
    struct Case
    {
        const char *name;
        std::vector<Piece> pieces; ///< keys at 10 ms within a piece, Enter 10 ms after the last
        const char *code;
    };
    const Case cases[] = {
        {"300 ms after the 7th key", {{"8901000", 60s}, {"000019", 300ms}}, "8901000000019"},
        {"a second after the 2nd key", {{"89", 60s}, {"01000000019", 1000ms}}, "8901000000019"},
        {"twice for 100 ms", {{"890", 60s}, {"1000", 100ms}, {"000019", 120ms}}, "8901000000019"},
        {"three times for 100 ms", {{"890", 60s}, {"1000", 100ms}, {"000", 100ms}, {"019123", 100ms}}, "019123"},
        {"a long stall, then a short one", {{"890", 60s}, {"1000", 400ms}, {"000019", 100ms}}, "000019"},
        {"after a single key", {{"8", 60s}, {"901000000019", 300ms}}, "901000000019"},
        {"a person's quick pair, then a scan", {{"12", 60s}, {"3", 400ms}, {"8901000000019", 300ms}}, "8901000000019"},
        {"the burst began just after typing", {{"7", 60s}, {"12", 150ms}, {"8901000000019", 300ms}}, "8901000000019"},
        {"a person's quick pair, then a scan within a second", {{"20", 60s, 75ms}, {"8901000000019", 500ms}},
         "8901000000019"},
        {"a person's quick three, then a scan within a second", {{"200", 60s, 60ms}, {"8901000000019", 700ms}},
         "8901000000019"},
        {"a second after the 4th key at a slow scanner's pace", {{"8901", 60s, 60ms}, {"000000019", 1000ms}},
         "8901000000019"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wedge w;
        for (const Piece &p : c.pieces) {
            const QString keys = QString::fromLatin1(p.keys);
            w.type(keys.left(1), p.before);
            w.type(keys.mid(1), p.within);
        }
        w.enter(10ms);
        EXPECT_EQ(w.codes, QStringList{QString::fromLatin1(c.code)});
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

// Keys the screen did not get (another screen's, a dialog's, refused while busy) count for the
// pace: the rest of a code whose first keys went there is its tail, dropped at its Enter and
// never handed on; a code typed after a pause is whole again.
TEST(ScanKeyBuffer, ACodeWhoseFirstKeysWentElsewhereIsDropped)
{
    struct Case
    {
        const char *name;
        bool refused;
        std::chrono::milliseconds pauseBeforeTail;
        bool handedOn;
    };
    const Case cases[] = {
        {"went elsewhere", false, 40ms, false},
        {"refused while busy", true, 40ms, false},
        {"a pause, then a whole code", true, 1100ms, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wedge w;
        QList<bool> dropped;
        QObject::connect(&w.buffer, &ScanKeyBuffer::scanDropped, [&](bool refused) { dropped << refused; });
        for (int i = 0; i < 6; ++i) {
            w.clock.advance(40ms);
            w.buffer.keyElsewhere(0, c.refused);
        }
        w.type(QStringLiteral("0"), c.pauseBeforeTail);
        w.type(QStringLiteral("000019"), 40ms);
        w.enter(40ms);
        EXPECT_EQ(w.codes, c.handedOn ? QStringList{QStringLiteral("0000019")} : QStringList{});
        EXPECT_EQ(dropped, c.handedOn ? QList<bool>{} : QList<bool>{c.refused});
    }

    // A screen opened in the middle of a code hears of the key before it: only a key stamped
    // by the platform can follow that one.
    Wedge stamped;
    stamped.buffer.pressedBefore(5000, false);
    quint64 stamp = 5000;
    for (QChar c : QStringLiteral("0000019"))
        stamped.stamped(stamp += 40, QString(c));
    stamped.stamped(stamp += 40, {}, true);
    EXPECT_TRUE(stamped.codes.isEmpty());
    Wedge synthesised;
    synthesised.buffer.pressedBefore(5000, false);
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
                    CleanCase{"CapitalsAndHyphen", "AB-12-cd", "ab12cd"},
                    CleanCase{"Blanks", " 12 34 ", "1234"},
                    CleanCase{"KeyNameWords", "Shift LeftAShift LeftB", "ab"},
                    CleanCase{"CapsLockAfterBlanksGo", "Caps LockX1", "x1"},
                    CleanCase{"OtherWordsStay", "Shift Right9", "right9"},
                    CleanCase{"OneRoundInOrder", "sLEFThift7", "shift7"}),
    [](const auto &info) { return std::string(info.param.name); });
