#pragma once

#include "common/keptwrite.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QWidget;

/// Creations that have a key of their own (an expense, a distributor, a role, a category) are
/// kept as notes (PendingWrite), each under its key: what makes the same creation entered again
/// the same one (a distributor's mobile, a role's or category's name, an expense's date, head,
/// amount and remark). A note is kept before its send goes out, so that a kill or a closed
/// window while it waits leaves one, and ends only when its outcome is known (answered,
/// refused, or looked up), or when the user, told what may be saved, lets it go. Screens do
/// not decide this themselves: they keep a note before sending, hand the send's end to
/// `sent`, and ask here before sending the same key again.
namespace NoteLookup {

/// One kind of kept note (its row of the rule, KeptWrite) and how to find one in the list the
/// back end (or the shop file) holds.
struct Kind
{
    /// The kind's row: its name among the notes, where it shows, whether it may recur.
    const KeptWrite::Kind *row = nullptr;
    /// The note's field that holds its key.
    QString keyField;
    /// How the user knows a note ("the expense Rent of ₹252.00 for 16-12-2026").
    QString (*describe)(const QJsonObject &note) = nullptr;
    /// The saved record the note is about, read from the data mode's list (an empty object when
    /// it is not there). Throws when the list cannot be read.
    QCoro::Task<QJsonObject> (*find)(QWidget *context, QJsonObject note) = nullptr;
};

/// Keeps `note` (which holds its key under `kind.keyField`) just before it is sent, stamped
/// with the time now (PendingWrite::stampedSend), in the place of an earlier note of the same key.
void keep(const Kind &kind, const QJsonObject &note);
/// The send of `key` ended with `error` (none: answered). An answer or a refusal is a known
/// outcome and ends the note; an answer lost (OutcomeUnknown) keeps it for a look-up.
void sent(const Kind &kind, const QString &key, std::exception_ptr error = {});
/// Ends the note of `key`: its outcome is known.
void settled(const Kind &kind, const QString &key);
/// The note kept for `key` in the data mode now; an empty object when there is none.
QJsonObject kept(const Kind &kind, const QString &key);
/// A read of the data mode's list showed records: every note of `kind` kept in the data mode now
/// whose saved record `recordOf` finds among them (an empty object when it does not) was saved.
/// Its write is known, but the user may not have seen it told (a snack bar under a dialog): the
/// note stays as found saved until the same key is entered again, which then asks before a second
/// one is booked (beforeSending), or until a logout, which ends it untold. Answers how the user
/// knows each note found now.
QStringList settleShown(const Kind &kind, const std::function<QJsonObject(const QJsonObject &note)> &recordOf);
/// The field of a note a list read found saved (settleShown): the record it was found as. Such a
/// note is no outcome unknown.
inline const QString foundField = QStringLiteral("foundSaved");
/// Whether the note of `key` is one a list read found saved (settleShown).
bool foundSaved(const Kind &kind, const QString &key);

enum class Verdict {
    send,  ///< nothing is kept for the key, or the look-up did not find it: send it (once)
    saved, ///< found saved: the note ended and nothing may be sent; `found` is the record
    stop,  ///< the list could not be read, or did not show it while a back end may still save it,
           ///< and the user chose not to send: nothing was sent and the note stays
};

struct Answer
{
    Verdict verdict = Verdict::send;
    QJsonObject found;
};

/// Before `key` of `kind` is sent: when a note of it is kept, it is looked up first. Where the
/// list cannot be read, the user is asked, with what was sent and when, before it goes again;
/// where it does not show the note while a back end may still save it, the user is told it is
/// not found yet and it goes again only when they drop the note ("Keep it" sends nothing).
/// Found saved ends the note; the screen tells it and ends as after its own save. A note a list
/// read already found saved is not looked up. A note of a kind that may recur, found saved either
/// way, is asked about: the same is booked a second time (sent) or not (the note ends, answered as
/// found saved).
QCoro::Task<Answer> beforeSending(QWidget *context, Kind kind, QString key);

/// Looks up every note of `kind` kept in the data mode now, before they would be left behind
/// (a logout). Found saved or found missing ends a note, and the user is told which; a note
/// whose list cannot be read, or that is not found yet, is dropped only when the user, told what may be saved and when,
/// says so. True when nothing of the kind is outstanding any more; false when the user chose
/// to stay (the notes not yet seen are kept).
QCoro::Task<bool> settleAll(QWidget *context, Kind kind);
}
