#include "shell/writeguard.h"

#include "backend/apiclient.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "shell/commandialogs.h"

WriteGuard::WriteGuard(QList<QWidget *> buttons) : m_state(std::make_shared<State>())
{
    for (QWidget *button : buttons)
        addButton(button);
}

void WriteGuard::addButton(QWidget *button)
{
    if (!button)
        return;
    // A guard that lives for the run (one shared by every counter) keeps only buttons alive.
    m_state->buttons.removeIf([](const QPointer<QWidget> &b) { return b.isNull(); });
    m_state->buttons.append(button);
    if (m_state->running && !m_state->heldOff && button->isEnabled())
        m_state->turnedOff.append(button); // on again when the running call ends
    if (m_state->running || m_state->heldOff)
        button->setEnabled(false);
}

bool WriteGuard::blocked() const
{
    return m_state->running || m_state->heldOff;
}

bool WriteGuard::heldOff() const
{
    return m_state->heldOff;
}

std::optional<WriteGuard::Pass> WriteGuard::begin()
{
    if (blocked())
        return std::nullopt;
    m_state->running = true;
    m_state->turnedOff.clear();
    for (const QPointer<QWidget> &button : std::as_const(m_state->buttons)) {
        if (button && button->isEnabled()) {
            button->setEnabled(false);
            m_state->turnedOff.append(button);
        }
    }
    return Pass(m_state);
}

WriteGuard::Pass::Pass(std::shared_ptr<State> state) : m_state(std::move(state)) {}

WriteGuard::Pass::Pass(Pass &&other) noexcept : m_state(std::move(other.m_state)) {}

WriteGuard::Pass::~Pass()
{
    if (!m_state)
        return;
    m_state->running = false;
    if (m_state->heldOff)
        return;
    for (const QPointer<QWidget> &button : std::as_const(m_state->turnedOff)) {
        if (button)
            button->setEnabled(true);
    }
    m_state->turnedOff.clear();
}

void WriteGuard::Pass::holdOff()
{
    if (m_state)
        m_state->heldOff = true;
}

namespace WriteOutcome {

bool isUnknown(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const OutcomeUnknown &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString text(const QString &what, const QString &whereToLook)
{
    return OutcomeUnknown::message(what, whereToLook);
}

void tell(QWidget *context, const QString &what, const QString &whereToLook)
{
    if (!context)
        return;
    Async::startGuarded(
        Comman::showAlertDialog({}, context, text(what, whereToLook), QStringLiteral("No reply from the server")));
}

bool tellIfUnknown(std::exception_ptr error, QWidget *context, WriteGuard::Pass *pass, const QString &what,
                   const QString &whereToLook, const QString &logLine)
{
    if (!isUnknown(error))
        return false;
    if (pass)
        pass->holdOff();
    ErrorLog::logToFile((logLine.isEmpty() ? QStringLiteral("Answer lost: ") : logLine)
                        + exceptionText(error));
    tell(context, what, whereToLook);
    return true;
}

QString restNotSent(const QStringList &notSent, const QString &nextPress)
{
    if (notSent.isEmpty())
        return nextPress;
    return QStringLiteral("Not sent, as sending stopped there: ") + notSent.join(QStringLiteral("; "))
           + QStringLiteral(". ") + nextPress;
}

}
