#pragma once

#include "scanning/scankeybuffer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

/// Feeds a ScanKeyBuffer with the key events of one screen: every key press and release that
/// is delivered to the screen or to a control inside it while the screen is shown (typing in
/// its text fields counts too), and, when no control has the focus, the keys of the screen's
/// window. It only listens; the events go on to their receivers.
///
/// Every other key press of the program, and every press a busy screen refuses
/// (`keyRefused`), is told to the buffer as one it did not get, so that a code whose first
/// keys went elsewhere is never looked up by its tail; a screen opened in the middle of a
/// code hears of the keys before it.
///
/// A scanned code is not the cashier's text: the screen's text fields are put back as they
/// were before the scan's first key (text, cursor and selection), as if the cashier had typed
/// that text again, so that what the fields' owners keep follows too.
///
/// Everywhere else the same holds: a scan that no scanning screen hears (it was fired into a
/// dialog, or into a screen that does not scan) is never the value of the field it went into,
/// unless that field takes codes (`takesCodes`). The fields of its dialog or window are put
/// back, its Enter is swallowed so that no button or field acts on it, and the snack bar says
/// that a barcode was scanned and nothing was entered. Only keys the platform stamped with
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

private:
    class Watch;
    struct Field
    {
        QPointer<QLineEdit> field;
        QString text;
        int cursor = 0;
        int anchor = 0;
    };

    /// The text fields under `scope` as they are now.
    static std::vector<Field> fieldsOf(QWidget *scope);
    /// Puts the fields back as kept, the focused one first.
    static void putBack(std::vector<Field> &kept);

    /// Whether a key whose first receiver is `receiver` is meant for this screen.
    bool hears(QWidget *receiver) const;
    void keepFields();
    void restoreFields();

    QPointer<QWidget> m_area;
    QPointer<ScanKeyBuffer> m_buffer;
    std::vector<Field> m_kept;
};
