#pragma once

#include "common/keptwrite.h"
#include "damage/damagedata.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class Database;
class GrnPageProvider;
class QWidget;

/// The purchase side's notes whose save got no answer (GRN, return, damage entry), settled
/// before what they were sent from goes away, each as its row of the kept writes' rule
/// (KeptWrite) says: a GRN is looked up in the GRN history of its distributor (PendingGrn::lookUp);
/// a return or a damage entry cannot be looked up (no screen lists them), so only the user,
/// told what may be booked, drops it. While a GRN or a return note stands, the cart it was sent
/// from is held as it was sent: its first change looks the note up first, so that nothing is
/// ever guessed from a changed cart.
/// Each settle answers true when nothing of its kind is outstanding any more (or the user
/// dropped it knowingly), false when the user chose to stop: what they were about to empty
/// or leave stays, and so does the note.
namespace PurchaseNotes {

/// The name of the damage entries kept by product (PendingWrite), and the field naming it.
inline const QString pendingDamage = KeptWrite::damage().key;
inline const QString &damageProduct = DamageData::noteProduct;
inline const QString &damageName = DamageData::noteName;
/// Where a return may be seen booked: no screen lists returns.
inline const QString returnCheck = KeptWrite::purchaseReturn().whereToLook;

/// The GRN note that holds the GRN cart: the data mode's note whose goods the cart holds as
/// they were sent; an empty object when none does.
QJsonObject grnHolding(Database &carts);
/// The return note that holds the return cart, the same way.
QJsonObject returnHolding(Database &carts);

/// Before `event` (a change, an emptying or the SAVE) of the GRN cart while a GRN note holds it:
/// the note is looked up in GRN History, and the rule says what follows. Found, the cart and the
/// distributor end as after that GRN's save and `tellSaved` (started, not awaited: it may only
/// use what it captured before its first wait) tells it. Found not saved, its goods stay in the
/// cart and the change goes on once `tellSaved` has told so. True when the event may go on (on a
/// cart now empty when the GRN was found); at once when no note holds the cart. A GRN found saved
/// is named with the total, paid and due it was booked with, and where its paid amount is not
/// `paidOnScreen` (the SAVE's), that this one was not booked.
QCoro::Task<bool> beforeGrnCartChange(QWidget *context, GrnPageProvider &provider, Database &carts,
                                      std::function<QCoro::Task<>(QString title, QString message)> tellSaved,
                                      KeptWrite::Event event = KeptWrite::Event::change,
                                      std::optional<double> paidOnScreen = std::nullopt);
/// The same for the return cart: a return cannot be looked up, so the user keeps it or drops it.
QCoro::Task<bool> beforeReturnCartChange(QWidget *context, Database &carts,
                                         KeptWrite::Event event = KeptWrite::Event::change);

/// The GRN notes of the data mode now that hold no cart, looked up before a save: such a note is
/// no question of the cart being sent, but it is not forgotten untold.
QCoro::Task<bool> settleGrnNotesHere(QWidget *context);

/// Before logout, which clears every kept note with the preferences: the notes of both data
/// modes (one of the other mode cannot be looked up now and is asked about). Every answer that
/// lets a note's goods go empties the cart that holds them at once, before the note ends: a
/// later answer may stop the logout, and a full cart with no note would be sent again with no
/// look-up.
QCoro::Task<bool> settleGrnNotes(QWidget *context);
QCoro::Task<bool> settleReturnNotes(QWidget *context);
QCoro::Task<bool> settleDamageNotes(QWidget *context);

inline const QString notSavedTitle = KeptWrite::grn().name + QStringLiteral(" not saved");
/// The logout stops; the GRN cart stays as it is, for its save.
inline const QString &saveNowChoice = KeptWrite::Words::saveNowChoice;
/// The logout goes on and empties the GRN cart.
inline const QString &letGoChoice = KeptWrite::Words::letGoChoice;

/// Shows `message` over `context` until "OK"; completes once it is closed.
QCoro::Task<> tell(QWidget *context, QString title, QString message);

/// Before the same goods (`what`, sent `sentAt`) of `kind` (a return, a damage entry: nothing
/// lists them) are sent again: true when the user, told they may be booked twice, sends them.
QCoro::Task<bool> maySendAgain(QWidget *context, const KeptWrite::Kind &kind, QString what, QString sentAt);
}
