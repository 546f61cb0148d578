#pragma once

#include "scanning/scankeybuffer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QWidget;

/// Feeds a ScanKeyBuffer with the key events of one screen: every key press and release that
/// is delivered to the screen or to a control inside it while the screen is shown (typing in
/// its text fields counts too), and, when no control has the focus, the keys of the screen's
/// window. It only listens; the events go on to their receivers.
///
/// Every other key press of the program, and every press a busy screen refuses
/// (`keyRefused`), is told to the buffer as one it did not get, so that a code whose first
/// keys went elsewhere is never looked up by its tail; a screen opened in the middle of a
/// code hears of the keys before it. A click or a focus move anywhere ends every burst.
///
/// A code the buffer cannot take whole (keys typed just before it may be its head, or its first
/// keys went elsewhere) is not looked up: the fields are put back as they were at its burst's
/// first key, so what was typed before stays, and the snack bar names the field to check and
/// asks for the code again. A code that a stall broke into two bursts, each too short for a
/// code, is told the same way; the fields are put back as they were at its first burst's first
/// key, since both bursts were the scanner's.
///
/// A scanned code is not the cashier's text: the screen is put back as it was before the scan's
/// first key. Its drop-downs and check boxes get their choice back (a drop-down takes a code's
/// characters as its keyboard search), as if the cashier had chosen it; its text fields their
/// text, cursor and selection, as if the cashier had typed it again, so that what the fields'
/// owners keep follows too; and the values a screen holds beside its fields (`keepsValues`)
/// are put back last, whatever the roads before moved.
///
/// A scanner's keys that get no Enter in time (`ScanKeyBuffer::headUnread`) are no code either.
/// Typed into a field they stand there to be seen; typed onto the screen itself they went
/// nowhere, and the snack bar says that the barcode was not read and is to be scanned again
/// (`unreadText`), or, where no scanning screen heard them, that nothing was entered.
///
/// Everywhere else the same holds: a scan that no scanning screen hears (it was fired into a
/// dialog, or into a screen that does not scan) is never the value of the field it went into,
/// unless that field takes codes (`takesCodes`). The fields of its dialog or window are put
/// back, its Enter is swallowed so that no button or field acts on it, and the snack bar says
/// that a barcode was scanned and nothing was entered (or, for a code that came right after
/// typing, which field to check). Only keys the platform stamped with
/// their time are judged so: the pace of other keys cannot be told.
class ScanKeyFilter : public QObject
{
    Q_OBJECT
public:
    /// Listens for `area` and feeds `buffer`; lives as long as `area`.
    ScanKeyFilter(QWidget *area, ScanKeyBuffer *buffer);
    ~ScanKeyFilter() override;

    /// The buffer's view of a key event: the text the key types (printable characters only,
    /// so Shift, Caps Lock, arrows and Tab add nothing), Return or the keypad's Enter as Enter,
    /// and the event's timestamp (the X server's time under xcb).
    static ScanKeyBuffer::Key toKey(const QKeyEvent &event);

    /// Starts watching the program's keys; the first screen that scans does so too, but the
    /// program calls it at its start so that keys typed before any scanning screen count.
    static void watchKeys();
    /// A key a busy screen turned away before any listener saw it.
    static void keyRefused(const QKeyEvent &event);

    /// Marks `field` as one whose value may be a scanned code (a barcode field, a search
    /// that looks codes up): a scan into it stays there and its Enter goes on.
    static void takesCodes(QWidget *field);
    /// Whether a scan into `field` stays there: one marked so, or a password field (a password
    /// typed by a keyboard tool arrives as fast as a scan).
    static bool isCodeField(const QWidget *field);
    /// What the snack bar says of a scan that went into a field that does not take codes.
    static const QString scanNotEnteredText;
    /// What names `field` to the person: its accessible name, else its hint; empty for none.
    static QString fieldName(const QWidget *field);
    /// What the snack bar says of a code that came right after keys typed into `field`, which
    /// may have been its head: what was typed stays, the person is to check it.
    static QString checkFieldText(const QWidget *field);
    /// ... on a scanning screen, which does not look the code up either: scan again.
    static QString scanAgainText(const QWidget *field);
    /// What a scanning screen says of a code whose product could not be looked up or added.
    static QString notAddedText(const QString &code);
    /// What a scanning screen says of a scanner's keys that got no Enter in time and that no
    /// field of it took: nothing was read, and they typed nowhere.
    static const QString unreadText;

    /// Takes the values a screen's fields cannot give back: `keep` is called at the first key of
    /// every burst that may be a scan into `holder`'s dialog or screen and answers what puts them
    /// back; that runs when the burst was a scan, after the fields were put back. For values an
    /// edit does not set from the field's text alone (an emptied or refused figure leaves the last
    /// one), or that the keys' owners moved beside the field (a due amount, a credit choice).
    using Keeper = std::function<std::function<void()>()>;
    static void keepsValues(QWidget *holder, Keeper keep);

    /// For a field that asks before it takes a typed key (a bill whose save got no answer):
    /// runs `ask`, while `context` stands, once the key just typed turns out to be a person's,
    /// when no key follows it at a scanner's pace (or within a stall forgiven to a scanner's
    /// head). When the keys turn out to be a scan, `ask` never runs: its question would take
    /// the focus, and with it the rest of the code, from the screen that scans. A key whose
    /// pace cannot be told asks at once. Only the latest `ask` is kept.
    static void unlessScan(QObject *context, std::function<void()> ask);

private:
    class Watch;
    class ValueKeeper;
    struct Field
    {
        QPointer<QLineEdit> field;
        QString text;
        int cursor = 0;
        int anchor = 0;
    };
    struct Choice
    {
        QPointer<QComboBox> box;
        int index = -1;
    };
    struct Tick
    {
        QPointer<QAbstractButton> button;
        bool checked = false;
    };
    struct Note
    {
        QPointer<QPlainTextEdit> edit;
        QString text;
        int cursor = 0;
    };
    struct Values
    {
        QPointer<QObject> keeper;
        std::function<void()> putBack;
    };
    /// A screen as it was at a burst's first key.
    struct Kept
    {
        std::vector<Choice> choices;
        std::vector<Tick> ticks;
        std::vector<Field> fields;
        std::vector<Note> notes;
        std::vector<Values> values;
    };

    /// The screen at the first key of the current burst and, when a stall broke that burst off
    /// keys just before, at theirs: a scan made of both is put back to before both.
    struct Keeping
    {
        Kept burst;
        Kept before;
        /// At a burst's first key, of the screen under `scope` (none: nothing to keep).
        void starting(QWidget *scope, bool afterStall);
        /// The burst was a scan: the screen as it was before it (and the burst before).
        void putBackScan(bool withBurstBefore);
    };

    /// The screen under `scope` as it is now.
    static Kept keep(QWidget *scope);
    /// Puts the screen back as kept: the choices first (their owners may empty fields), then
    /// the text fields, the focused one first, and the kept values last.
    static void putBack(Kept &kept);

    /// Whether a key whose first receiver is `receiver` is meant for this screen.
    bool hears(QWidget *receiver) const;
    /// After the buffer took a key heard here: notes whether a field took its text.
    void took(const QWidget *receiver, const QKeyEvent &key);
    void keepFields(bool afterStall);
    void restoreFields(bool withBurstBefore);

    QPointer<QWidget> m_area;
    QPointer<ScanKeyBuffer> m_buffer;
    Keeping m_kept;
    /// Tells of the current burst's keys once they can no longer be read.
    void tellUnread();

    /// A key of the current burst went into a control that takes text.
    bool m_burstIntoField = false;
    /// ... and it was told unread.
    bool m_unreadTold = false;
    /// Runs out when a scanner's head has waited for its Enter longer than a stall.
    QTimer *m_enterDue;
};
