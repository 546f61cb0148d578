#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

/// The keyboard-wedge input of a scanning screen. A barcode scanner types a code as fast key
/// presses followed by Enter; the buffer tells these apart from typing by the gaps between
/// the presses.
///
/// Only presses that follow each other within `maxKeyGap` form a code: a press that comes
/// later than that after the previous one starts the buffer afresh with just its own text, so a
/// slow scanner may take as long as it needs for a whole code while text typed by hand (a
/// name, a mobile number) never adds up to one, however long it is. A key-down Enter that
/// follows the last press within `maxKeyGap`, with more than five characters collected, hands
/// them on (`codeScanned`) and empties the buffer; any other key-down appends the text the key
/// produces, so modifier keys (Shift, Caps Lock) add nothing. Releases are not counted.
///
/// A scanner held up by a busy machine or its cable stalls in the middle of a code: once for
/// up to `maxStall`, or twice for up to `maxPause` each. A burst that began after a pause
/// longer than `maxPause` (or right after a code) and has had at least two keys at a scanner's
/// pace may stall so and still be one code, so neither of its pieces is taken for a code of
/// its own or left behind as typed text. Only keys at a scanner's pace after a stall go on
/// with it: a key after a stall that is followed by a person's pace was a person's. A stall
/// after a single key (a key typed by hand just before a scan), one in a burst that itself
/// began after a short gap, or one more than forgiven starts afresh as before: keys typed at a
/// person's quick pace never join up.
///
/// The gaps are measured between the key events' own timestamps when both presses carry one,
/// so a window that was busy for a while and delivers the scanner's keys late, all at once,
/// still sees the scanner's pace. Events without a timestamp (0, as synthesised ones are) are
/// timed by the clock when they reach the buffer.
///
/// Presses that the screen did not get (they went to another screen or a dialog, or were
/// refused while the screen was busy) are told too (`keyElsewhere`): they count for the pace,
/// and a burst that had one of its keys taken away is a code's tail, never handed on. Its
/// Enter drops it (`scanDropped`) instead.
class ScanKeyBuffer : public QObject
{
    Q_OBJECT

public:
    /// One key event as the buffer sees it.
    struct Key
    {
        bool down = true;   ///< a key press (auto-repeat included); false for a release
        bool enter = false; ///< Enter or the keypad's Enter
        QString text;       ///< what the key types; empty for modifiers and other silent keys
        quint64 timestamp = 0; ///< when the platform saw the key, in ms; 0 when unknown
    };

    /// A monotonic clock. Tests hand in a fake one.
    using Clock = std::function<std::chrono::milliseconds()>;

    /// The longest gap between two presses of one code. Scanners type a key every 5 to 60 ms;
    /// people, even fast ones, rarely keep below 100 ms for more than a few keys in a row.
    static constexpr std::chrono::milliseconds maxKeyGap{80};
    /// The longest of two stalls forgiven in the middle of a code; a burst that begins after a
    /// longer gap is set apart from the keys before it.
    static constexpr std::chrono::milliseconds maxPause{200};
    /// The longest stall forgiven once in the middle of a code; a longer gap is a person's.
    static constexpr std::chrono::milliseconds maxStall{1000};
    /// A stall longer than `maxPause` is forgiven only after this many keys at a scanner's
    /// pace, or after keys all within `briskKeyGap` of each other: a person's quick pair of
    /// keys just before a scan stays the person's.
    static constexpr int minKeysBeforeLongStall = 3;
    static constexpr std::chrono::milliseconds briskKeyGap{40};
    /// Enter hands the buffer on only when it holds more than this many characters.
    static constexpr int maxIgnoredLength = 5;

    /// Without a clock the buffer uses the steady clock.
    explicit ScanKeyBuffer(Clock clock = {}, QObject *parent = nullptr);

    void keyEvent(const Key &key);
    /// A press the screen did not get, typed at `timestamp` (0 when unknown); `refused` when
    /// the screen turned it away because it was busy.
    void keyElsewhere(quint64 timestamp, bool refused);
    /// The last press typed before the buffer listened, at `timestamp` (0 when unknown): a
    /// press that follows it at a scanner's pace (judged by the timestamps alone) is a tail.
    void pressedBefore(quint64 timestamp, bool refused);
    /// A key whose pace cannot be told (no timestamp where only timestamps count): the next
    /// press starts afresh.
    void forget();
    const QString &text() const { return m_text; }
    /// The longest gap after the last press that would still go on with the current burst, as
    /// a stall of a scanner's; zero when none would.
    std::chrono::milliseconds stallForgiven() const;
    /// The time on the buffer's clock.
    std::chrono::milliseconds now() const { return m_clock(); }

    /// The scanning screens' clean-up of a collected code: lower-case it, then remove every
    /// "shift", "left", blank, "capslock" and "-", in that order.
    static QString cleanCode(const QString &code);

Q_SIGNALS:
    /// Every key-down, before it is counted (and before `codeScanned` for an Enter):
    /// whether it followed the previous press at a scanner's pace.
    void keyPressed(bool atScannerPace);
    void codeScanned(const QString &code);
    /// Before the first key of a collection is counted (and before it reaches its receiver):
    /// the screen's fields are still as they were before the burst.
    void burstStarting();
    /// A burst turned out to be a scanner's, before `codeScanned` or `scanDropped`: whatever
    /// its keys typed into a field is not the cashier's text.
    void burstWasScan();
    /// A scan's tail ended by its Enter, whose first keys the screen did not get: it is not
    /// looked up. `refused` when some of them were turned away while the screen was busy.
    void scanDropped(bool refused);

private:
    enum class Pace { Scanner, Stall, LongStall, Person };
    /// How this press follows the previous one; records it as the previous press.
    Pace paceOf(quint64 timestamp);
    /// Whether a press at `pace` goes on with the current burst; counts a forgiven stall.
    bool continuesBurst(Pace pace);
    /// Whether the current burst may go on through a stall longer than `maxPause`.
    bool mayStallLong() const;

    Clock m_clock;
    QString m_text;
    bool m_pressed = false; ///< a press came before
    bool m_broken = false;  ///< the current burst lost keys to another receiver
    bool m_refused = false; ///< ... some of them refused while the screen was busy
    bool m_mayStall = false; ///< the current burst began apart from the keys before it
    int m_stalls = 0;        ///< stalls the current burst went on through
    bool m_longStall = false; ///< ... one of them longer than `maxPause`
    int m_pacedKeys = 0;     ///< presses at a scanner's pace since the burst's start or last stall
    bool m_quickPaced = false; ///< ... one of them later than `briskKeyGap`
    std::chrono::milliseconds m_lastGap{0}; ///< the gap before the last press
    quint64 m_lastStamp = 0;
    std::chrono::milliseconds m_lastClock{0};
};
