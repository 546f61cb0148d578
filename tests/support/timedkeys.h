#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <chrono>

/// Key presses as the platform delivers them: each event carries the time it was typed at, so
/// a keyboard wedge judges the pace of the typing, not how quickly a test hands the events on.
namespace TimedKeys {

/// The typing time of the last key sent; runs on from one call to the next.
inline quint64 &clock()
{
    static quint64 now = 1'000'000;
    return now;
}

inline void send(QWidget *target, QEvent::Type type, Qt::Key key, const QString &text, quint64 stamp,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *receiver = target ? target : QApplication::focusWidget();
    if (!receiver)
        receiver = QApplication::activeWindow();
    if (!receiver)
        return;
    // As QTest does: a shortcut may take the press first.
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(receiver, stamp, key, modifiers, text))
        return;
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(receiver, &event);
}

/// Types `keys` into `target` (into the focused widget when null): a press and a release per
/// key, `gap` between the presses, then Enter `gap` after the last key when `enter`. The first
/// key comes a minute of typing time after the last key of the call before.
inline void type(QWidget *target, const QString &keys, std::chrono::milliseconds gap, bool enter = true)
{
    quint64 &now = clock();
    now += 60'000;
    const auto click = [&](Qt::Key key, const QString &text, bool first) {
        if (!first)
            now += quint64(gap.count());
        send(target, QEvent::KeyPress, key, text, now);
        send(target, QEvent::KeyRelease, key, text, now + 2);
    };
    bool first = true;
    for (QChar c : keys) {
        // A letter beyond ASCII (an accent, Devanagari) comes as its text, as a keyboard layout
        // or an input method delivers it.
        click(c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown, QString(c), first);
        first = false;
    }
    if (enter)
        click(Qt::Key_Return, QStringLiteral("\r"), first);
}

/// One key that does not type (Enter, Backspace, Ctrl+A as `Qt::Key_A` with Control), pressed
/// `gap` after the last key sent.
inline void press(QWidget *target, Qt::Key key, std::chrono::milliseconds gap,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    quint64 &now = clock();
    now += quint64(gap.count());
    QString text;
    if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (modifiers == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(key - Qt::Key_A + 1);
    send(target, QEvent::KeyPress, key, text, now, modifiers);
    send(target, QEvent::KeyRelease, key, text, now + 2, modifiers);
}

/// Types on where the last call stopped: the first of `keys` comes `gap` after the last key
/// sent, as the rest of a code a window held up in the middle of its scan. Enter as `type`.
inline void typeOn(QWidget *target, const QString &keys, std::chrono::milliseconds gap, bool enter = true)
{
    quint64 &now = clock();
    const auto click = [&](Qt::Key key, const QString &text) {
        now += quint64(gap.count());
        send(target, QEvent::KeyPress, key, text, now);
        send(target, QEvent::KeyRelease, key, text, now + 2);
    };
    for (QChar c : keys)
        click(QTest::asciiToKey(c.toLatin1()), QString(c));
    if (enter)
        click(Qt::Key_Return, QStringLiteral("\r"));
}

/// Types `keys` over the whole text of `field` at a person's pace (300 ms a key), with
/// `between` run after each key, so that the screen reacts before the next one comes.
template <typename Between>
inline void typeOverByHand(QLineEdit *field, const QString &keys, Between between)
{
    field->setFocus();
    field->selectAll();
    bool first = true;
    for (const QChar c : keys) {
        if (first)
            type(field, QString(c), std::chrono::milliseconds(300), false);
        else
            typeOn(field, QString(c), std::chrono::milliseconds(300), false);
        first = false;
        between();
    }
}
}
