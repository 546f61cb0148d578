#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class Database;
class GrnPageProvider;
class QWidget;

/// The purchase side's notes whose save got no answer (GRN, return, damage entry), settled
/// before what they were sent from goes away. Emptying a form or logging out is no knowledge
/// of whether a note was booked, so a note ends only when its outcome is known or the user,
/// told what may be booked, chooses to drop it:
/// - a GRN is looked up in the GRN history of its distributor (PendingGrn::lookUp): found,
///   the user is told its number; not found, it ends; unreadable, the user is asked;
/// - a return or a damage entry cannot be looked up (no screen lists them): the user is asked,
///   with the goods and the time it was sent.
/// While a GRN or a return note stands, the cart it was sent from is held as it was sent: its
/// first change looks the note up first (HeldNote), so that nothing is ever guessed from a
/// changed cart.
/// Each settle answers true when nothing of its kind is outstanding any more (or the user
/// dropped it knowingly), false when the user chose to stop: what they were about to empty
/// or leave stays, and so does the note.
namespace PurchaseNotes {

/// The name of the damage entries kept by product (PendingWrite), and the field naming it.
inline const QString pendingDamage = QStringLiteral("damage");
inline const QString damageProduct = QStringLiteral("productCatalogId");
inline const QString damageName = QStringLiteral("name");
/// Where a return may be seen booked: no screen lists returns.
inline const QString returnCheck =
    QStringLiteral("Look at the returned products' stock in Product Info: a saved return has lowered it.");
/// The same for a damage entry.
inline const QString damageCheck =
    QStringLiteral("Look at the product's stock and under Damage in Product Info: a booked damage has "
                   "lowered the one and is listed in the other.");

/// The GRN note that holds the GRN cart: the data mode's note whose goods the cart holds as
/// they were sent; an empty object when none does.
QJsonObject grnHolding(Database &carts);
/// The return note that holds the return cart, the same way.
QJsonObject returnHolding(Database &carts);

/// Before the first change of the GRN cart (a scan, a line added, edited or deleted, Reset
/// Supplier, another distributor) or its save while a GRN note holds it (HeldNote): the note is
/// looked up in GRN History. Found, the cart and the distributor end as after that GRN's save
/// and `tellSaved` (started, not awaited: it may only use what it captured before its first
/// wait) says foundSavedText; not found, the note ends; not
/// readable, the user keeps it or drops it. True when the change may go on (on a cart now
/// empty when the GRN was found); at once when no note holds the cart.
/// `savePress`: the change is the GRN's SAVE, which "Drop it" lets send the cart at once.
QCoro::Task<bool> beforeGrnCartChange(QWidget *context, GrnPageProvider &provider, Database &carts,
                                      std::function<QCoro::Task<>(QString title, QString message)> tellSaved,
                                      bool savePress = false);
/// The same for the return cart: a return cannot be looked up, so the user keeps it or drops it.
QCoro::Task<bool> beforeReturnCartChange(QWidget *context, Database &carts);

/// The GRN notes of the data mode now that hold no cart, looked up before a save (see
/// settleGrnNotes): such a note is no question of the cart being sent, but it is not forgotten.
QCoro::Task<bool> settleGrnNotesHere(QWidget *context);

/// Before logout, which clears every kept note with the preferences: the notes of both data
/// modes (a GRN of the other mode cannot be looked up now and is asked about). A GRN found not
/// saved whose goods the GRN cart still holds is told (notSavedAtLogoutText): "Save it now"
/// stops the logout (false) with the cart and its note as they are, so that the save looks the
/// GRN up again before it sends; "Log out" ends the note and lets the logout go on. A GRN not
/// found while the back end may still book it is asked about as one that cannot be looked up.
/// Every answer that lets a note's goods go empties the cart that holds them at once, before the
/// note ends: a later answer may stop the logout, and a full cart with no note would be sent
/// again with no look-up. A return dropped empties the return cart the same way.
QCoro::Task<bool> settleGrnNotes(QWidget *context);
QCoro::Task<bool> settleReturnNotes(QWidget *context);
QCoro::Task<bool> settleDamageNotes(QWidget *context);

/// A GRN found not saved at a logout, its goods still in the GRN cart: `what` ("the GRN of
/// invoice ...") sent `sentAt`, with what each choice does.
QString notSavedAtLogoutText(const QString &what, const QString &sentAt);
inline const QString notSavedTitle = QStringLiteral("GRN not saved");
/// The logout stops; the GRN cart stays as it is, for its save.
inline const QString saveNowChoice = QStringLiteral("Save it now");
/// The logout goes on and empties the GRN cart.
inline const QString letGoChoice = QStringLiteral("Log out");

/// What a GRN found saved by its look-up is told with: "This GRN was already saved: GRN `grnNo`,
/// invoice `invoiceNo`", the invoice it was saved with, whatever invoice is typed now.
QString foundSavedText(const QString &grnNo, const QString &invoiceNo);

/// Shows `message` over `context` until "OK"; completes once it is closed.
QCoro::Task<> tell(QWidget *context, QString title, QString message);

/// Asks over `context` before a note whose outcome is unknown is dropped: "An earlier save of
/// `what` (sent `sentAt`) got no answer from the server, so it may already be saved." then
/// `why` and what each choice does (`emptied`, when given: what dropping empties at once, "empties
/// the GRN cart now: ..."), with "Cancel" and "Drop it". True only after "Drop it".
QCoro::Task<bool> askBeforeDropping(QWidget *context, QString what, QString sentAt, QString why,
                                    QString emptied = {});
}
