#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

/// Keeps the keyboard away from a screen while it waits: as long as `busy` answers true, every
/// key press and release meant for the screen or a control inside it is swallowed before the
/// keyboard wedge or the control sees it, so neither a scan nor typing changes the cart while a
/// Verify or a Save is under way. Dialogs opened over the screen keep their keys. A swallowed
/// key press tells the cashier to try again once the screen is free.
class CounterKeyGuard : public QObject
{
    Q_OBJECT
public:
    /// `tellBusy`, when given, tells the cashier of a key refused while `busy` answers true
    /// (on the screen's own busy overlay); otherwise, and during a progress card, the snack
    /// bar does.
    CounterKeyGuard(QWidget *screen, std::function<bool()> busy,
                    std::function<void(const QString &)> tellBusy = {});

    /// Puts the guard ahead of every application-wide key listener installed so far.
    void takePrecedence();

    static const QString busyText;
    /// The snack bar's busy text over `screen`, unless it shows already.
    static void tellBusy(QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool meantForScreen(QWidget *receiver) const;

    QPointer<QWidget> m_screen;
    std::function<bool()> m_busy;
    std::function<void(const QString &)> m_tellBusy;
};
