#include "shell/notelookup.h"

#include "backend/quietconnection.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "shell/commandialogs.h"
#include "shell/heldnote.h"
#include "shell/loadingoverlay.h"
#include "shell/writeguard.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace NoteLookup {

namespace {
QString keyOf(const Kind &kind)
{
    return PendingWrite::keyInDataMode(kind.what);
}

// The record of `note` in its list: found, missing (an empty object), or none when the list
// could not be read (logged).
QCoro::Task<std::optional<QJsonObject>> lookUp(QWidget *context, Kind kind, QJsonObject note)
{
    QPointer<QWidget> screen(context);
    if (screen)
        LoadingOverlay::show(screen);
    std::optional<QJsonObject> found;
    // A list that cannot be read is told in the question that follows (or in the logout's list):
    // its read raises no no-connection dialog of its own.
    const QuietConnection quiet(context);
    try {
        auto find = kind.find(context, note);
        found = co_await std::move(find);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("Could not look up ") + kind.describe(note) + QStringLiteral(": ")
                            + exceptionText(std::current_exception()));
    }
    if (screen)
        LoadingOverlay::dismiss(screen);
    co_return found;
}
}

void keep(const Kind &kind, const QJsonObject &note)
{
    PendingWrite::add(Preferences::instance(), keyOf(kind), PendingWrite::stampedSend(note), kind.keyField);
}

namespace {
QString notFoundYetText(const Kind &kind, const QJsonObject &note)
{
    return WriteOutcome::earlierSaveUnanswered(kind.describe(note), PendingWrite::sentAtOf(note))
        + QStringLiteral(", so it may already be saved, and ") + notFoundYet + QStringLiteral(". ") + kind.whereToLook
        + QStringLiteral(" Keep it to look it up again later: nothing is sent now. ")
        + HeldNote::dropSendsText(QStringLiteral("this one"));
}
}

QString foundSavedText(const Kind &kind, const QJsonObject &note)
{
    QString what = kind.describe(note);
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    return what + QStringLiteral(" was saved by the earlier save that got no answer: it is listed. ") + notAgainChoice
        + QStringLiteral(" leaves it at that one. ") + saveAgainChoice
        + QStringLiteral(" sends this one too: it is then saved twice.");
}

void sent(const Kind &kind, const QString &key, std::exception_ptr error)
{
    if (!WriteOutcome::isUnknown(error))
        settled(kind, key);
}

void settled(const Kind &kind, const QString &key)
{
    PendingWrite::drop(Preferences::instance(), keyOf(kind), kind.keyField, key);
}

QJsonObject kept(const Kind &kind, const QString &key)
{
    return PendingWrite::find(Preferences::instance(), keyOf(kind), kind.keyField, key);
}

QStringList settleShown(const Kind &kind, const std::function<QJsonObject(const QJsonObject &note)> &recordOf)
{
    QStringList found;
    for (QJsonObject note : PendingWrite::entries(Preferences::instance(), keyOf(kind))) {
        if (note.contains(foundField))
            continue;
        const QJsonObject record = recordOf(note);
        if (record.isEmpty())
            continue;
        found << kind.describe(note);
        note.insert(foundField, record);
        PendingWrite::add(Preferences::instance(), keyOf(kind), note, kind.keyField);
    }
    return found;
}

bool foundSaved(const Kind &kind, const QString &key)
{
    return kept(kind, key).contains(foundField);
}

namespace {
// The note of `key` is known saved as `found`. Of a kind that may recur, the same entered again
// may be a slip as well as a second one, and only the user knows which: asked (nothing is sent
// when the screen went). Of any other kind, it is the one saved.
QCoro::Task<Answer> askIfAnother(QPointer<QWidget> screen, Kind kind, QString key, QJsonObject note, QJsonObject found)
{
    if (kind.mayRecur) {
        if (!screen)
            co_return Answer{Verdict::stop, {}};
        auto asking = Comman::askTwoWays(screen, notAgainChoice, saveAgainChoice, foundSavedText(kind, note), savedTitle);
        const bool again = co_await std::move(asking);
        // Sent again, its send keeps the note anew in place of this one.
        if (again)
            co_return Answer{};
    }
    settled(kind, key);
    co_return Answer{Verdict::saved, found};
}
}

QCoro::Task<Answer> beforeSending(QWidget *context, Kind kind, QString key)
{
    const QJsonObject note = kept(kind, key);
    if (note.isEmpty())
        co_return Answer{};
    QPointer<QWidget> screen(context);
    // Known saved: nothing to look up.
    if (note.contains(foundField)) {
        auto asking = askIfAnother(screen, kind, key, note, note.value(foundField).toObject());
        co_return co_await std::move(asking);
    }
    auto look = lookUp(context, kind, note);
    const std::optional<QJsonObject> found = co_await std::move(look);
    if (found && !found->isEmpty()) {
        auto asking = askIfAnother(screen, kind, key, note, *found);
        co_return co_await std::move(asking);
    }
    if (found && !PendingWrite::mayStillLand(note))
        co_return Answer{};
    // The note stays until the send that follows is answered.
    if (!screen)
        co_return Answer{Verdict::stop, {}};
    if (found) {
        // Missing from a list a back end may still add it to: nothing goes out again unless the
        // user, told so, drops it.
        auto asking = Comman::askTwoWays(screen, HeldNote::keepChoice, HeldNote::dropChoice, notFoundYetText(kind, note),
                                         HeldNote::notFoundYetTitle);
        const bool dropped = co_await std::move(asking);
        co_return Answer{dropped ? Verdict::send : Verdict::stop, {}};
    }
    auto ask = WriteOutcome::askBeforeSendingAgain(screen, kind.describe(note), PendingWrite::sentAtOf(note),
                                                   kind.whereToLook);
    const bool again = co_await std::move(ask);
    co_return Answer{again ? Verdict::send : Verdict::stop, {}};
}

QCoro::Task<bool> settleAll(QWidget *context, Kind kind)
{
    QPointer<QWidget> screen(context);
    QStringList saved, missing;
    bool stay = false;
    for (const QJsonObject &note : PendingWrite::entries(Preferences::instance(), keyOf(kind))) {
        const QString key = note.value(kind.keyField).toString();
        // Found saved by a list read, and told then: known, it ends untold.
        if (note.contains(foundField)) {
            settled(kind, key);
            continue;
        }
        auto look = lookUp(screen, kind, note);
        const std::optional<QJsonObject> found = co_await std::move(look);
        const bool notYet = found && found->isEmpty() && PendingWrite::mayStillLand(note);
        if (found && !notYet) {
            (found->isEmpty() ? missing : saved) << kind.describe(note);
            settled(kind, key);
            continue;
        }
        if (!screen) {
            stay = true;
            break;
        }
        const QString sentAt = PendingWrite::sentAtOf(note);
        auto ask = Comman::askTwoWays(
            screen, QStringLiteral("Stay"), QStringLiteral("Drop it"),
            WriteOutcome::earlierSaveUnanswered(kind.describe(note), sentAt)
                + (notYet ? QStringLiteral(", so it may already be saved, and ") + notFoundYet + QStringLiteral(". ")
                          : QStringLiteral(", and it could not be looked up now, so it may or "
                                           "may not be saved. "))
                + kind.whereToLook
                + QStringLiteral(" Drop it: the logout goes on and forgets it; enter it again later only if it is "
                                 "missing. Stay: the logout stops, and it is kept."),
            notYet ? HeldNote::notFoundYetTitle : QStringLiteral("Saved already?"));
        const bool drop = co_await std::move(ask);
        if (!drop) {
            stay = true;
            break;
        }
        ErrorLog::logToFile(QStringLiteral("Dropped by the user, not looked up: ") + kind.describe(note));
        settled(kind, key);
    }
    if (screen && (!saved.isEmpty() || !missing.isEmpty())) {
        QStringList lines;
        if (!saved.isEmpty())
            lines << QStringLiteral("Found saved: ") + saved.join(QStringLiteral("; ")) + u'.';
        if (!missing.isEmpty())
            lines << QStringLiteral("Not saved, enter it again: ") + missing.join(QStringLiteral("; ")) + u'.';
        auto told = Comman::showMyDialogOneButton({}, screen, lines.join(u'\n'), QStringLiteral("Earlier saves"));
        co_await std::move(told);
    }
    co_return !stay;
}
}
