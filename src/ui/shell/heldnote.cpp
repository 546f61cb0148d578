#include "shell/heldnote.h"

#include "backend/quietconnection.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"
#include "shell/writeguard.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>

QString HeldNote::unknownText(const Hold &hold, const QString &notFoundYet)
{
    return WriteOutcome::earlierSaveUnanswered(hold.what, hold.sentAt)
        + QStringLiteral(", so it may already be saved, and ")
        + (notFoundYet.isEmpty() ? QStringLiteral("whether it was could not be read now") : notFoundYet)
        + QStringLiteral(". ") + (hold.whereToLook.isEmpty() ? QString() : hold.whereToLook + u' ')
        + QStringLiteral("Keep it to look it up again later: nothing changes here. ")
        + (hold.dropping.isEmpty() ? QStringLiteral("Dropping it forgets that save and changes what it was sent from: "
                                                    "if it was saved, it stays booked.")
                                   : hold.dropping)
        + (hold.afterDrop.isEmpty() ? QString() : u' ' + hold.afterDrop);
}

QString HeldNote::dropSendsText(const QString &thisOne)
{
    return QStringLiteral("Dropping it sends ") + thisOne
        + QStringLiteral(": if that earlier save went through, it is then saved twice.");
}

QString HeldNote::dropForgetsText(const QString &cart, const QString &twice)
{
    return QStringLiteral("Dropping it forgets that save and lets this change go on in ") + cart
        + QStringLiteral(", whose next save is sent with no look-up: if that earlier save went through, its goods "
                         "are then ")
        + twice + u'.';
}

QString HeldNote::notFoundYetIn(const QString &where)
{
    return QStringLiteral("it is not in ") + where + QStringLiteral(" yet: the server may still be booking it");
}

QCoro::Task<bool> HeldNote::beforeChange(QWidget *context, Hold hold)
{
    QPointer<QWidget> screen(context);
    // A look-up that answers at once shows nothing; a longer one shows that work goes on,
    // unless the screen already shows its own.
    bool overlaid = false;
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, [&screen, &overlaid] {
        if (screen && !LoadingOverlay::isShown(screen)) {
            LoadingOverlay::show(screen);
            overlaid = true;
        }
    });
    if (hold.busy)
        hold.busy(true);
    else
        moment.start(momentMs);
    PendingWrite::Outcome outcome = PendingWrite::Outcome::unknown;
    try {
        // A look-up that cannot read is told in the one question below: its reads raise no
        // no-connection dialog of their own, which would follow that question.
        const QuietConnection quiet(context);
        auto looking = hold.lookUp();
        outcome = co_await std::move(looking);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("A held note could not be looked up: ")
                            + exceptionText(std::current_exception()));
        outcome = PendingWrite::Outcome::unknown;
    }
    moment.stop();
    // The sign of work stays over the ending, so that nothing joins a cart about to be emptied,
    // and goes before a question, which it must not cover.
    const auto workDone = [&] {
        if (overlaid && screen)
            LoadingOverlay::dismiss(screen);
        overlaid = false;
        if (hold.busy)
            hold.busy(false);
    };
    switch (outcome) {
    case PendingWrite::Outcome::saved: {
        try {
            auto ending = hold.endSaved();
            co_await std::move(ending);
        } catch (...) {
            workDone();
            throw;
        }
        workDone();
        co_return true;
    }
    case PendingWrite::Outcome::notSaved: {
        if (!hold.tellNotSaved) {
            hold.endNotSaved();
            workDone();
            co_return true;
        }
        workDone();
        // The note ends once the answer is carried out (the goods taken out, the bill put
        // back), not before the question: a kill while it is open leaves the note, and the cart
        // it holds is asked about again rather than taken for new goods.
        auto telling = hold.tellNotSaved();
        const bool goOn = co_await std::move(telling);
        if (screen)
            hold.endNotSaved();
        co_return goOn;
    }
    case PendingWrite::Outcome::unknown:
        break;
    }
    workDone();
    if (!screen)
        co_return false;
    const QString notFoundYet = hold.notFoundYet ? hold.notFoundYet() : QString();
    auto asking = Comman::askTwoWays(screen, keepChoice, dropChoice, unknownText(hold, notFoundYet),
                                     notFoundYet.isEmpty() ? QStringLiteral("Saved already?") : notFoundYetTitle);
    const bool dropped = co_await std::move(asking);
    if (!dropped)
        co_return false;
    if (hold.endDropped)
        hold.endDropped();
    else
        hold.endNotSaved();
    co_return true;
}
