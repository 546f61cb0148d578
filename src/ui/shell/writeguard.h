#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

/// Keeps the buttons of a screen or dialog that start a call changing data from starting a
/// second one while it runs: begin() turns them off and hands out a Pass; the buttons come on
/// again when the Pass ends, on whatever path the call leaves. A call whose answer was lost
/// (OutcomeUnknown) may have been carried out, so its Pass can hold the buttons off for as long
/// as the guard lives (the screen or dialog): pressing again could book the change twice, and
/// the user looks first where the screen says.
///
/// The Pass may outlive the guard's owner (a coroutine that resumes after the screen closed):
/// the two share their state, and buttons already gone are skipped.
class WriteGuard
{
    struct State
    {
        QList<QPointer<QWidget>> buttons;
        /// The buttons that were on when the running call began, to be turned on again.
        QList<QPointer<QWidget>> turnedOff;
        bool running = false;
        bool heldOff = false;
    };

public:
    explicit WriteGuard(QList<QWidget *> buttons = {});

    /// Adds a button (a null one is ignored); while a call runs or the guard holds off, it is off.
    void addButton(QWidget *button);
    /// A call runs, or an earlier one ended with its outcome unknown.
    bool blocked() const;
    bool heldOff() const;

    class Pass
    {
    public:
        Pass(Pass &&other) noexcept;
        Pass &operator=(Pass &&) = delete;
        ~Pass();
        /// The call ended without knowing whether it was carried out: the buttons stay off.
        void holdOff();

    private:
        friend class WriteGuard;
        explicit Pass(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };

    /// Starts a call: its Pass, or none while another runs or after an unknown outcome (the
    /// press is then ignored).
    [[nodiscard]] std::optional<Pass> begin();

private:
    std::shared_ptr<State> m_state;
};

/// What every writing screen says when the answer to its call was lost (OutcomeUnknown).
namespace WriteOutcome {
/// The failure is a write whose answer was lost (OutcomeUnknown).
bool isUnknown(std::exception_ptr error);

/// OutcomeUnknown::message: "The server's answer did not arrive, so it is not known whether
/// `what`." then `whereToLook`.
QString text(const QString &what, const QString &whereToLook);

/// Shows text() over `context` in a dialog that stays until "OK" (title "No reply from the
/// server"); never "not saved" or "try again": the change may have been made.
void tell(QWidget *context, const QString &what, const QString &whereToLook);

/// When `error` is an unknown outcome: logs it under `logLine`, tells it over `context` (when
/// that still lives), holds the pass's buttons off, and answers true. Any other failure answers
/// false and leaves everything to the screen's own handling.
bool tellIfUnknown(std::exception_ptr error, QWidget *context, WriteGuard::Pass *pass,
                   const QString &what, const QString &whereToLook, const QString &logLine = {});

/// The words that follow where to look when one press sends several writes in turn and one's
/// answer was lost: the turn stops there, so the writes after it (`notSent`, how the user knows
/// each) were never sent; `nextPress` says what the next press does with both. Only `nextPress`
/// when nothing was left unsent.
QString restNotSent(const QStringList &notSent, const QString &nextPress);

}
