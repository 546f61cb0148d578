/*
 * Settles purchase writes that got no answer, kept as notes in the preferences, before a cart
 * changes, another save goes out or a logout clears them. Notes are read by a key made of the kind
 * of write and the data mode. A KeptWrite::Situation is filled in from a note, KeptWrite::plan
 * turns it into a question, and HeldNote::choose gives back the Outcome to carry out. A GRN is
 * looked up first, while returns and damage entries go in as unreadable. Where a cart is emptied,
 * that happens before its note is dropped. The GRN and return paths check a QPointer to the
 * context after their waits.
 */
#include "grn/purchasenotes.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/pendinggrn.h"
#include "grn/grnrules.h"
#include "prn/prnpageprovider.h"
#include "shell/commandialogs.h"
#include "shell/dialogcard.h"
#include "shell/heldnote.h"
#include "shell/overlaydialog.h"
#include "shell/zandrelapp.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// Reads the list under `key` again instead of taking the caller's copy, so that notes added or
// dropped while a dialog was open are not undone by this write. The match is on the whole object:
// a note that differs in one field stays, equal copies go together, and a note already gone
// changes nothing.
void dropNote(const QString &key, const QJsonObject &note)
{
    Preferences &prefs = Preferences::instance();
    std::vector<QJsonObject> notes = PendingWrite::entries(prefs, key);
    std::erase(notes, note);
    PendingWrite::keep(prefs, key, notes);
}

// A held cart of the purchase side: the goods it holds, and how it empties.
struct HeldCart
{
    // Plain function pointers are enough, as the lambdas below capture nothing and find the carts
    // and providers through their arguments.
    QString (*goods)(Database &carts);
    void (*empty)(QWidget *context);

    // Compares the goods written into the note when it was sent with the goods in the cart at the
    // moment of the call. The answer can change during a wait, so it has to be asked for again
    // after one.
    bool holds(QWidget *context, const QJsonObject &note) const
    {
        return PendingGrn::goodsOf(note) == goods(ZandrelApp::holder<Database>(context));
    }
};

// Emptying goes through the same resetSuppliers call that beforeGrnCartChange makes for a GRN
// found saved, so both ways of ending the cart leave it alike.
const HeldCart grnCart{
    [](Database &carts) { return GrnRules::goodsOf(carts.getAllGrnCartProduct()); },
    [](QWidget *context) {
        ZandrelApp::holder<GrnPageProvider>(context).resetSuppliers(ZandrelApp::holder<Database>(context));
    }};
// The cart read and the provider reset must belong to the same side; mixed up, a return note would
// be compared with the wrong goods or the wrong cart emptied.
const HeldCart returnCart{
    [](Database &carts) { return GrnRules::goodsOf(carts.getAllPrnCartProduct()); },
    [](QWidget *context) {
        ZandrelApp::holder<PrnPageProvider>(context).resetSuppliers(ZandrelApp::holder<Database>(context));
    }};

// Splits the look-up's `unknown` in two: with notFoundYet set it becomes Found::notFoundYet,
// otherwise Found::unreadable. The two definite cases return from the switch, and `unknown` breaks
// out to the last line. There is no default label, so a compiler can warn here when a status is
// added.
KeptWrite::Found foundOf(const PendingGrn::Lookup &found)
{
    switch (found.status) {
    case PendingGrn::Lookup::Status::saved:
        return KeptWrite::Found::saved;
    case PendingGrn::Lookup::Status::notSaved:
        return KeptWrite::Found::notSaved;
    case PendingGrn::Lookup::Status::unknown:
        break;
    }
    return found.notFoundYet ? KeptWrite::Found::notFoundYet : KeptWrite::Found::unreadable;
}

// A GRN note as the rule knows it, once looked up (or, `lookedUp` false, sent in the other data
// mode).
KeptWrite::Situation grnSituation(const QJsonObject &note, KeptWrite::Event event, const PendingGrn::Lookup &found,
                                  bool lookedUp, bool cartHolds, std::optional<double> paidOnScreen = std::nullopt)
{
    const QString invoiceNo = PendingGrn::invoiceOf(note);
    KeptWrite::Situation s;
    s.event = event;
    // A note that was not looked up must not pass through foundOf, or its untouched Lookup would
    // be taken for a look-up that failed.
    s.found = lookedUp ? foundOf(found) : KeptWrite::Found::otherMode;
    s.cartHolds = cartHolds;
    // For invoice 57 with the shown goods "Soap" this reads "the GRN of invoice 57 (Soap)".
    s.what = QStringLiteral("the GRN of invoice ") + invoiceNo + QStringLiteral(" (") + PendingGrn::shownGoodsOf(note)
             + u')';
    s.sentAt = PendingWrite::sentAtOf(note);
    s.whereToLook = QStringLiteral("Look for invoice ") + invoiceNo + QStringLiteral(" of this distributor in GRN History.");
    // Built whatever the look-up found, so it names a GRN number just when the look-up brought
    // one. GRN 12 of invoice 57 without booked words gives "GRN 12, invoice 57".
    s.savedAs = QStringLiteral("GRN ") + found.grnNo + QStringLiteral(", invoice ") + invoiceNo;
    const QString booked = PendingGrn::bookedWords(found, paidOnScreen);
    if (!booked.isEmpty())
        s.savedAs += QStringLiteral(", booked with ") + booked;
    return s;
}

// A return note as the rule knows it: nothing lists returns, so it is never looked up.
KeptWrite::Situation returnSituation(const QJsonObject &note, KeptWrite::Event event, bool cartHolds)
{
    KeptWrite::Situation s;
    s.event = event;
    // The value foundOf also gives for a GRN whose look-up stayed unknown: the rule is told that
    // nobody can say whether the write was booked. whereToLook and savedAs are left as they are,
    // there being no search result to describe.
    s.found = KeptWrite::Found::unreadable;
    s.cartHolds = cartHolds;
    s.what = QStringLiteral("the return of ") + PendingGrn::shownGoodsOf(note);
    s.sentAt = PendingWrite::sentAtOf(note);
    return s;
}

// HeldNote::lookingUp takes a callback that returns no value, so the result comes out through a
// shared Lookup. That starts as `unknown`: if the callback ends without writing it, the caller
// gets an answer that claims neither saved nor not saved.
QCoro::Task<PendingGrn::Lookup> lookUpGrn(QWidget *context, QJsonObject note)
{
    // Shared ownership keeps the Lookup alive for the callback even if this coroutine's frame ends
    // first.
    auto found = std::make_shared<PendingGrn::Lookup>(PendingGrn::Lookup{PendingGrn::Lookup::Status::unknown, {}, {}, {}});
    auto reading = HeldNote::lookingUp(context, QStringLiteral("a GRN"), [context, note, found]() -> QCoro::Task<> {
        auto lookUp = PendingGrn::lookUp(context, note);
        *found = co_await std::move(lookUp);
    });
    co_await std::move(reading);
    co_return *found;
}

// Carries out `outcome` for `note` under `key`: the cart that holds its goods first (a later
// answer may stop a logout, and a full cart with no note would be sent again with no look-up),
// then the note. Answers whether the event goes on.
bool carryOut(QWidget *context, const HeldCart &cart, const QString &key, const QJsonObject &note,
              const KeptWrite::Outcome &outcome)
{
    // The cart is compared once more because it may have changed while the question was open;
    // goods other than those of the note are not thrown away with it.
    if (outcome.cart != KeptWrite::Cart::asIs && cart.holds(context, note))
        cart.empty(context);
    if (outcome.endNote)
        dropNote(key, note);
    // The cart and the note have been dealt with by now even if this is false: an answer that
    // stops the event can still end the note.
    return outcome.goOn;
}

// The GRN notes under `key` before `event` (a logout, or another GRN's save); looked up when
// they went out in the data mode now.
QCoro::Task<bool> settleGrnKey(QWidget *context, QString key, bool lookUpHere, KeptWrite::Event event)
{
    // The widget can be destroyed during a wait below. The loop then ends with false, as neither
    // the carts nor another dialog can be reached from it.
    QPointer<QWidget> self(context);
    KeptWrite::Settled settled;
    bool goOn = true;
    for (const QJsonObject &note : PendingWrite::entries(Preferences::instance(), key)) {
        PendingGrn::Lookup found{PendingGrn::Lookup::Status::unknown, {}, {}, {}};
        if (lookUpHere) {
            auto lookUp = lookUpGrn(context, note);
            found = co_await std::move(lookUp);
            if (!self)
                co_return false;
        }
        // The cart is read for a logout alone. For a save beside other notes the rule is told that
        // the cart does not hold these goods, and the && skips the read.
        const bool cartHolds = event == KeptWrite::Event::logout && grnCart.holds(context, note);
        const KeptWrite::Situation s = grnSituation(note, event, found, lookUpHere, cartHolds);
        auto choosing = HeldNote::choose(context, KeptWrite::plan(KeptWrite::grn(), s));
        const KeptWrite::Outcome outcome = co_await std::move(choosing);
        if (!self)
            co_return false;
        // An answer that stops the event leaves the notes after it unasked and is not added to
        // `settled`. If the third of four notes stops a logout, the first two are still told below
        // and the fourth stays kept.
        goOn = carryOut(context, grnCart, key, note, outcome);
        if (!goOn)
            break;
        settled.add(outcome, s.what, s.savedAs);
        if (!outcome.told.isEmpty()) {
            auto told = PurchaseNotes::tell(context, outcome.toldTitle, outcome.told);
            co_await std::move(told);
            if (!self)
                co_return false;
        }
    }
    // What was found is told also when a later answer stopped here: those notes ended.
    auto told = HeldNote::tellSettled(self, std::move(settled));
    co_await std::move(told);
    // A context lost during the last wait gives false even when no answer stopped the event.
    co_return goOn && self;
}

// The return notes under `key`, each asked about before a logout.
QCoro::Task<bool> settleReturnKey(QWidget *context, QString key)
{
    QPointer<QWidget> self(context);
    for (const QJsonObject &note : PendingWrite::entries(Preferences::instance(), key)) {
        const KeptWrite::Situation s =
            returnSituation(note, KeptWrite::Event::logout, returnCart.holds(context, note));
        auto choosing = HeldNote::choose(context, KeptWrite::plan(KeptWrite::purchaseReturn(), s));
        const KeptWrite::Outcome outcome = co_await std::move(choosing);
        // `self` is tested first because carryOut finds the cart through the context. Stopping
        // here leaves the remaining notes of this key untouched.
        if (!self || !carryOut(context, returnCart, key, note, outcome))
            co_return false;
    }
    co_return true;
}
}

// The coroutine stays suspended in waitClosed until the dialog closes, so whatever a caller does
// after awaiting it comes once the message is gone.
QCoro::Task<> PurchaseNotes::tell(QWidget *context, QString title, QString message)
{
    auto *dialog = new OverlayDialog(context);
    auto *card = new DialogCard;
    card->setTitle(title);
    card->setMessage(message);
    QPushButton *ok = card->addTextButton(QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });
    dialog->setContent(card);
    dialog->open();
    co_await dialog->waitClosed();
}

// Takes goOn from the outcome and nothing else: no note is dropped and no cart is touched here, so
// both are left to the caller.
QCoro::Task<bool> PurchaseNotes::maySendAgain(QWidget *context, const KeptWrite::Kind &kind, QString what,
                                              QString sentAt)
{
    KeptWrite::Situation s;
    s.event = KeptWrite::Event::sendAgain;
    s.found = KeptWrite::Found::unreadable;
    s.what = std::move(what);
    s.sentAt = std::move(sentAt);
    auto choosing = HeldNote::choose(context, KeptWrite::plan(kind, s));
    const KeptWrite::Outcome outcome = co_await std::move(choosing);
    co_return outcome.goOn;
}

namespace {
// The note of `what` kept in the data mode now for exactly the goods the cart holds; the cart
// is read only when such a note is kept at all.
QJsonObject noteHolding(const QString &what, const HeldCart &cart, Database &carts)
{
    Preferences &prefs = Preferences::instance();
    const QString key = PendingWrite::keyInDataMode(what);
    if (PendingWrite::entries(prefs, key).empty())
        return {};
    // No match gives an empty object as well, so one isEmpty() test at the caller covers both no
    // kept note and a cart that holds other goods.
    return PendingWrite::find(prefs, key, PendingGrn::goodsField, cart.goods(carts));
}
}

// The note's name and the cart must be of the same side, or a standing note would be missed and
// the cart changed under it.
QJsonObject PurchaseNotes::grnHolding(Database &carts)
{
    return noteHolding(GrnRules::pendingGrn, grnCart, carts);
}

QJsonObject PurchaseNotes::returnHolding(Database &carts)
{
    return noteHolding(GrnRules::pendingPrn, returnCart, carts);
}

QCoro::Task<bool> PurchaseNotes::beforeGrnCartChange(
    QWidget *context, GrnPageProvider &provider, Database &carts,
    std::function<QCoro::Task<>(QString title, QString message)> tellSaved, KeptWrite::Event event,
    std::optional<double> paidOnScreen)
{
    const QJsonObject note = grnHolding(carts);
    if (note.isEmpty())
        co_return true;
    QPointer<QWidget> self(context);
    // Taken before the first wait, so the note is later dropped from the list it was found in even
    // if the data mode changes meanwhile.
    const QString key = PendingWrite::keyInDataMode(GrnRules::pendingGrn);
    auto lookUp = lookUpGrn(context, note);
    const PendingGrn::Lookup found = co_await std::move(lookUp);
    if (!self)
        co_return false;
    // The two `true` arguments are lookedUp and cartHolds: the look-up has just run, and
    // grnHolding returned this note because the cart holds its goods.
    auto choosing = HeldNote::choose(context, KeptWrite::plan(KeptWrite::grn(), grnSituation(note, event, found, true, true, paidOnScreen)));
    const KeptWrite::Outcome outcome = co_await std::move(choosing);
    if (!self)
        co_return false;
    // Found saved, its goods were received with it: the cart and its distributor end as after
    // that save, and the note after the cart. The user is told without the ending waiting.
    if (outcome.cart == KeptWrite::Cart::endAsSaved && grnHolding(carts) == note)
        provider.resetSuppliers(carts);
    // Does not depend on the cart check above: that check protects goods put in during the waits,
    // while the note ends as the outcome says.
    if (outcome.endNote)
        dropNote(key, note);
    if (outcome.told.isEmpty())
        co_return outcome.goOn;
    if (outcome.cart == KeptWrite::Cart::endAsSaved) {
        Async::startGuarded(tellSaved(outcome.toldTitle, outcome.told));
        co_return outcome.goOn;
    }
    // Goods that stay in the cart are told of before the change goes on over them.
    auto telling = tellSaved(outcome.toldTitle, outcome.told);
    co_await std::move(telling);
    // The wait may outlast the widget, and a change must not go on for a screen that is gone.
    co_return outcome.goOn && self;
}

// Of the outcome, the note's end and goOn are used; nothing in this function changes the cart.
// With no note holding the cart it answers true without a dialog.
QCoro::Task<bool> PurchaseNotes::beforeReturnCartChange(QWidget *context, Database &carts, KeptWrite::Event event)
{
    const QJsonObject note = returnHolding(carts);
    if (note.isEmpty())
        co_return true;
    QPointer<QWidget> self(context);
    auto choosing = HeldNote::choose(context, KeptWrite::plan(KeptWrite::purchaseReturn(),
                                                              returnSituation(note, event, true)));
    const KeptWrite::Outcome outcome = co_await std::move(choosing);
    if (!self)
        co_return false;
    if (outcome.endNote)
        dropNote(PendingWrite::keyInDataMode(GrnRules::pendingPrn), note);
    co_return outcome.goOn;
}

QCoro::Task<bool> PurchaseNotes::settleGrnNotesHere(QWidget *context)
{
    // The key is that of the data mode now, which is why lookUpHere can be true.
    return settleGrnKey(context, PendingWrite::keyInDataMode(GrnRules::pendingGrn), true,
                        KeptWrite::Event::saveBeside);
}

QCoro::Task<bool> PurchaseNotes::settleGrnNotes(QWidget *context)
{
    // Read once, so that `local` and `!local` cover both keys even if the mode changes during the
    // first wait. The notes that can be looked up come first, and a stop among them leaves the
    // other mode's unasked.
    const bool local = GrnData::isLocalMode();
    auto here = settleGrnKey(context, PendingWrite::keyOf(GrnRules::pendingGrn, local), true, KeptWrite::Event::logout);
    const bool settled = co_await std::move(here);
    if (!settled)
        co_return false;
    auto other = settleGrnKey(context, PendingWrite::keyOf(GrnRules::pendingGrn, !local), false,
                              KeptWrite::Event::logout);
    co_return co_await std::move(other);
}

QCoro::Task<bool> PurchaseNotes::settleReturnNotes(QWidget *context)
{
    // Returns are not looked up in either mode, so the order does not depend on the current one.
    for (const bool local : {true, false}) {
        auto settling = settleReturnKey(context, PendingWrite::keyOf(GrnRules::pendingPrn, local));
        const bool settled = co_await std::move(settling);
        if (!settled)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> PurchaseNotes::settleDamageNotes(QWidget *context)
{
    Preferences &prefs = Preferences::instance();
    for (const bool local : {true, false}) {
        const QString key = PendingWrite::keyOf(pendingDamage, local);
        const std::vector<QJsonObject> notes = PendingWrite::entries(prefs, key);
        if (notes.empty())
            continue;
        QStringList goods;
        for (const QJsonObject &note : notes) {
            // A note without a name is shown as "product " and its product value. The quantity
            // goes through QVariant, which reads both the number 2 and the text "2" as 2.
            const QString name = note.value(damageName).toString();
            goods << (name.isEmpty() ? QStringLiteral("product ") + note.value(damageProduct).toString() : name)
                         + QStringLiteral(" ×") + Comman::numberText(note.value(QStringLiteral("quantity")).toVariant().toDouble());
        }
        // Nothing lists damage entries: the entries of a data mode are asked about together.
        KeptWrite::Situation s;
        s.event = KeptWrite::Event::logout;
        s.found = KeptWrite::Found::unreadable;
        s.what = QStringLiteral("the damage of ") + goods.join(QStringLiteral(", "));
        // One question covers several entries but has room for one time, that of the first note in
        // the list.
        s.sentAt = PendingWrite::sentAtOf(notes.front());
        auto choosing = HeldNote::choose(context, KeptWrite::plan(KeptWrite::damage(), s));
        const KeptWrite::Outcome outcome = co_await std::move(choosing);
        // Stopping keeps this mode's notes and skips a mode still to come; notes dropped for the
        // mode before stay dropped.
        if (!outcome.goOn)
            co_return false;
        if (outcome.endNote)
            PendingWrite::keep(prefs, key, {});
    }
    co_return true;
}
