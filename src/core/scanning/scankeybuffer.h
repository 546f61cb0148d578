#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

/// The keyboard-wedge input of a scanning screen. A barcode scanner types a code as fast key
/// presses followed by Enter; the buffer tells these apart from a person's keys.
///
/// A code is six or more printable keys at a scanner's pace (each within `maxKeyGap` of the
/// one before) ending in Enter. Anything else ends a burst: an Enter, an erase, a selection or
/// any other key that acts rather than types (`Key::ends`), a click (`clicked`) or a focus
/// move (`interrupt`), and a gap longer than `maxKeyGap`. A stall of up to `maxStall` is forgiven
/// once, and only inside a head that is surely a scanner's: `minCodeLength` keys at a scanner's
/// pace with nothing else between, so a person's quick figure never joins a scan (and once more
/// before the Enter of such a code).
///
/// When the rule cannot tell, it does not choose: a code whose burst began within `maxStall`
/// of keys it was not joined with (they may be its head, held up by a stall or a focus move),
/// or whose first keys went to another receiver, is never handed on. Its Enter drops it
/// (`scanDropped`), so that the screen tells the person to check the field and scan again.
/// The same holds for a burst too short for a code that a stall broke off keys at a scanner's
/// pace: when the two hold as many keys as a code and its Enter follows at a scanner's pace,
/// they are one code held up in the middle (a cordless scanner's way), which is told rather
/// than left unsaid, and whatever both typed is not the person's.
/// An Enter, an erase, a selection or a click ends every burst cleanly: the keys after it are
/// judged afresh, also after a code whose keys went into a dialog. A head that is surely a
/// scanner's and gets no Enter in time (a scanner held up longer than a stall, or one that sends
/// none) is no code either, and is told (`headUnread`): what it typed was nowhere read.
///
/// The gaps are measured between the key events' own timestamps when both presses carry one,
/// so a window that was busy for a while and delivers the scanner's keys late, all at once,
/// still sees the scanner's pace. Events without a timestamp (0, as synthesised ones are) are
/// timed by the clock when they reach the buffer.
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
        bool ends = false;  ///< an erase, a selection, a move or another key that does not type
    };

    /// A monotonic clock. Tests hand in a fake one.
    using Clock = std::function<std::chrono::milliseconds()>;

    /// The longest gap between two presses of one code. Scanners type a key every 5 to 60 ms;
    /// people, even fast ones, rarely keep below 100 ms for more than a few keys in a row.
    static constexpr std::chrono::milliseconds maxKeyGap{80};
    /// The longest stall forgiven in the middle of a code; within it, keys before a burst may
    /// be its head.
    static constexpr std::chrono::milliseconds maxStall{1000};
    /// The fewest keys of a code; as many at a scanner's pace are a head that may stall.
    static constexpr int minCodeLength = 6;

    /// Without a clock the buffer uses the steady clock.
    explicit ScanKeyBuffer(Clock clock = {}, QObject *parent = nullptr);

    void keyEvent(const Key &key);
    /// A press the screen did not get (it went to another screen or a dialog); `refused` when
    /// the screen turned it away because it was busy.
    void keyElsewhere(const Key &key, bool refused);
    /// The last press typed before the buffer listened: a burst that follows it closely may be
    /// its tail. Judged by the timestamps alone.
    void pressedBefore(const Key &key, bool refused);
    /// A click: a person's act, which no code goes on through; the next keys start afresh.
    void clicked();
    /// A focus move, which the program may make in the middle of a code: the current burst
    /// ends, and keys soon after it may still be that code's tail.
    void interrupt();
    /// A key whose pace cannot be told (no timestamp where only timestamps count): the next
    /// press starts afresh.
    void forget();
    const QString &text() const { return m_text; }
    /// The longest gap after the last press that would still go on with the current burst, as
    /// a stall of a scanner's; zero when none would.
    std::chrono::milliseconds stallForgiven() const;
    /// The time on the buffer's clock.
    std::chrono::milliseconds now() const { return m_clock(); }
    /// Whether the keys since the last clean end hold a head that is surely a scanner's, still
    /// without its Enter: once no key has come for longer than a stall, none will be read.
    bool holdsScannerHead() const;

    /// The scanning screens' clean-up of a collected code: every blank removed, nothing else.
    /// Shift, Caps Lock and the other silent keys never reach the text (a `Key` of theirs types
    /// nothing), so the code keeps its letters as printed, capitals and hyphens included: a code
    /// made from a name ("Left-HandGlovesS12E3") is looked up as it is stored.
    static QString cleanCode(const QString &code);

Q_SIGNALS:
    /// Every key-down, before it is counted (and before `codeScanned` for an Enter):
    /// whether it followed the previous press at a scanner's pace.
    void keyPressed(bool atScannerPace);
    void codeScanned(const QString &code);
    /// Before the first key of a burst is counted (and before it reaches its receiver): the
    /// screen's fields are still as they were before the burst. `afterStall` when a stall broke
    /// it off keys heard here just before, which may turn out to be the same code's.
    void burstStarting(bool afterStall);
    /// A burst turned out to be a scanner's, before `codeScanned` or `scanDropped`: whatever
    /// its keys typed into a field is not the person's text; with `withBurstBefore`, neither is
    /// what the keys a stall broke off before it typed.
    void burstWasScan(bool withBurstBefore);
    /// A code ended by its Enter that is not looked up: its first keys went elsewhere, or keys
    /// just before it may be its head. `refused` when some of them were turned away while the
    /// screen was busy.
    void scanDropped(bool refused);
    /// A burst heard here whose head was surely a scanner's ended without being a code: its
    /// Enter came after the stall forgiven, or never before other keys, an erase or a click.
    /// Its keys went to their receivers as typing; no code was handed on.
    void headUnread();

private:
    enum class Pace { Scanner, Stall, Apart };
    /// How this press follows the previous one; records it as the previous press.
    Pace paceOf(quint64 timestamp);
    /// Whether a press at `pace` goes on with the current burst; counts a forgiven stall.
    bool continuesBurst(Pace pace);
    /// A new burst from a press at `pace` that did not go on with the one before.
    void startBurst(Pace pace);
    /// Ends the burst at an Enter, an erase or a selection: nothing after it joins it.
    void endBurst();
    /// Ends a burst that is no code, telling a scanner's head that it leaves unread.
    void endUnread();
    /// A press that types or a silent one (a modifier), heard here or not.
    void typed(const Key &key, Pace pace, bool here);

    Clock m_clock;
    QString m_text;
    bool m_pressed = false;  ///< a press came before
    bool m_open = false;     ///< the keys since the last clean end may go on into a code
    bool m_cut = false;      ///< a click or a focus move ended the burst; keys may follow
    bool m_heard = false;    ///< the current burst has had a key here
    bool m_doubtful = false; ///< the current burst began soon after keys it was not joined with
    bool m_broken = false;   ///< the current burst lost keys to another receiver
    bool m_refused = false;  ///< ... some of them refused while the screen was busy
    bool m_stalled = false;  ///< the current burst went on through its one stall
    int m_headKeys = 0;      ///< printable keys of the current burst before any stall
    int m_keys = 0;          ///< printable keys of the current burst
    int m_keysBefore = 0;    ///< ... of the burst a stall broke off just before this one
    bool m_heardBefore = false; ///< ... which had keys here
    quint64 m_lastStamp = 0;
    std::chrono::milliseconds m_lastClock{0};
};
