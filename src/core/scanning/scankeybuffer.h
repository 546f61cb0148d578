#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

/// The keyboard-wedge input of a scanning screen. A barcode scanner types a code as fast key
/// presses followed by Enter; the buffer tells these apart from typing by time.
///
/// The buffer empties once no key has been pressed for `clearDelay`: the window counts from the
/// last key press, so a scanner may take as long as it needs for a code as long as its keys
/// follow each other closely, while keys typed by hand seconds apart never form one. A key-down
/// Enter with more than five characters collected hands them on (`codeScanned`) and empties the
/// buffer; any other key-down appends the text the key produces, so modifier keys (Shift,
/// Caps Lock) add nothing. Releases neither add nor extend the window.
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
    };

    /// Starts a one-shot timer that runs the action after the delay. Tests hand in a fake clock.
    using TimerStarter = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static constexpr std::chrono::milliseconds clearDelay{300};
    /// Enter hands the buffer on only when it holds more than this many characters.
    static constexpr int maxIgnoredLength = 5;

    /// Without a starter the buffer uses Qt's single-shot timers on the event thread.
    explicit ScanKeyBuffer(TimerStarter startTimer = {}, QObject *parent = nullptr);

    void keyEvent(const Key &key);
    const QString &text() const { return m_text; }

    /// The scanning screens' clean-up of a collected code: lower-case it, then remove every
    /// "shift", "left", blank, "capslock" and "-", in that order.
    static QString cleanCode(const QString &code);

Q_SIGNALS:
    void codeScanned(const QString &code);

private:
    TimerStarter m_startTimer;
    QString m_text;
    /// Counts the key presses; a timer empties the buffer only if no press came after its own.
    quint64 m_presses = 0;
};
