/*
 * Keeps a note of each creation through its send and finds out what became of it when no answer
 * came back. beforeSending and settleAll share one path: lookUp searches the list, situationOf
 * packs the finding for KeptWrite::plan, HeldNote::choose yields the outcome, and settled drops
 * the note. The notes live in Preferences under keyOf, with no copy held here between calls. A
 * caller runs keep before its send and sent after it.
 */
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

#include <memory>
#include <optional>

namespace NoteLookup {

namespace {
QString keyOf(const Kind &kind)
{
    // Worked out anew on each call, so every function here addresses the notes of the data mode in
    // force at that moment.
    return PendingWrite::keyInDataMode(kind.row->key);
}

// What the look-up of `note` found: its record in its list (empty when missing), and what that
// tells of its outcome.
struct Looked
{
    // The default matters: lookUp answers a plain Looked{} when the search never delivered.
    KeptWrite::Found found = KeptWrite::Found::unreadable;
    QJsonObject record;
};

QCoro::Task<Looked> lookUp(QWidget *context, Kind kind, QJsonObject note)
{
    // Found saved by a list read, and told then: nothing to look up.
    if (note.contains(foundField))
        co_return Looked{KeptWrite::Found::savedEarlier, note.value(foundField).toObject()};
    // Three states: no value means the search did not complete, an empty object means the list was
    // read without the record, and a filled one is the record. Folding the first two together
    // would pass an unread list off as a missing record.
    auto record = std::make_shared<std::optional<QJsonObject>>();
    auto reading = HeldNote::lookingUp(context, kind.describe(note), [context, kind, note, record]() -> QCoro::Task<> {
        auto find = kind.find(context, note);
        *record = co_await std::move(find);
    });
    co_await std::move(reading);
    if (!*record)
        co_return Looked{};
    if (!(*record)->isEmpty())
        co_return Looked{KeptWrite::Found::saved, **record};
    // A missing record proves nothing while the write may still land, so only a note past that
    // point counts as not saved.
    co_return Looked{PendingWrite::mayStillLand(note) ? KeptWrite::Found::notFoundYet : KeptWrite::Found::notSaved, {}};
}

KeptWrite::Situation situationOf(const Kind &kind, const QJsonObject &note, KeptWrite::Event event,
                                 KeptWrite::Found found)
{
    KeptWrite::Situation s;
    s.event = event;
    s.found = found;
    s.what = kind.describe(note);
    s.sentAt = PendingWrite::sentAtOf(note);
    return s;
}
}

void keep(const Kind &kind, const QJsonObject &note)
{
    // The stamp set here is what situationOf later reads back through sentAtOf.
    PendingWrite::add(Preferences::instance(), keyOf(kind), PendingWrite::stampedSend(note), kind.keyField);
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
        // Marked by an earlier read; skipping it keeps the returned list to notes found just now.
        if (note.contains(foundField))
            continue;
        const QJsonObject record = recordOf(note);
        if (record.isEmpty())
            continue;
        found << kind.describe(note);
        note.insert(foundField, record);
        // The loop variable is a copy, so the mark must be stored again. It goes in without
        // stampedSend, which leaves the time of the real send intact.
        PendingWrite::add(Preferences::instance(), keyOf(kind), note, kind.keyField);
    }
    return found;
}

bool foundSaved(const Kind &kind, const QString &key)
{
    return kept(kind, key).contains(foundField);
}

QCoro::Task<Answer> beforeSending(QWidget *context, Kind kind, QString key)
{
    const QJsonObject note = kept(kind, key);
    if (note.isEmpty())
        co_return Answer{};
    auto look = lookUp(context, kind, note);
    const Looked looked = co_await std::move(look);
    auto choosing = HeldNote::choose(
        context, KeptWrite::plan(*kind.row, situationOf(kind, note, KeptWrite::Event::sendAgain, looked.found)));
    const KeptWrite::Outcome outcome = co_await std::move(choosing);
    // Ending the note and going on are separate answers: a dropped note is settled here and can
    // still yield the verdict to send below.
    if (outcome.endNote)
        settled(kind, key);
    if (outcome.goOn)
        co_return Answer{};
    if (outcome.foundSaved)
        co_return Answer{Verdict::saved, looked.record};
    // The note stays until the send that follows is answered.
    co_return Answer{Verdict::stop, {}};
}

QCoro::Task<bool> settleAll(QWidget *context, Kind kind)
{
    // The view can be destroyed during one of the awaits below; the pointer then turns null
    // instead of dangling.
    QPointer<QWidget> screen(context);
    KeptWrite::Settled found;
    bool stay = false;
    for (const QJsonObject &note : PendingWrite::entries(Preferences::instance(), keyOf(kind))) {
        const QString key = note.value(kind.keyField).toString();
        auto look = lookUp(screen, kind, note);
        const Looked looked = co_await std::move(look);
        auto choosing = HeldNote::choose(
            screen, KeptWrite::plan(*kind.row, situationOf(kind, note, KeptWrite::Event::logout, looked.found)));
        const KeptWrite::Outcome outcome = co_await std::move(choosing);
        // Choosing to stay stops the walk but undoes nothing. With three notes and a stay at the
        // second, the first remains ended, the second and third are kept, and the result is false.
        if (!outcome.goOn) {
            stay = true;
            break;
        }
        // Going on here gives up a note whose outcome was never learned, so the log keeps a trace
        // of it.
        if (looked.found == KeptWrite::Found::unreadable || looked.found == KeptWrite::Found::notFoundYet)
            ErrorLog::logToFile(QStringLiteral("Dropped by the user, not looked up: ") + kind.describe(note));
        found.add(outcome, kind.describe(note));
        if (outcome.endNote)
            settled(kind, key);
    }
    // Reached after a stay too, so that notes settled before it are still told.
    auto told = HeldNote::tellSettled(screen, std::move(found));
    co_await std::move(told);
    co_return !stay;
}
}
