#pragma once

#include "cartstore/producttable.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/pendingbill.h"

#include <QString>

class Database;

#include <map>
#include <optional>
#include <vector>

/// The rule of a kept bill, in one place: a bill whose Save got no answer may or may not have
/// been booked, and until that is known its cart is held (PendingBill keeps the note). Every
/// press on a held cart is looked up first; what the look-up found, the press and what the
/// counter shows decide what is asked, what each answer does and the words, here and nowhere
/// else. The screens report the press and carry out the answer; they decide nothing of it.
///
/// The rule: the note ends only when that Save's outcome is known (found saved, or found not
/// saved once it can no longer land) or when the bill's goods leave the cart. An answer decides
/// only the press it was asked about: "Drop it" lets that press go on and the cart stays held,
/// so the next press is asked again. A bill found saved takes out of the cart exactly what it
/// booked; what was added since stays, to be billed. Whenever the counter showed other figures
/// than the ones booked, the cashier is told what was booked.
namespace KeptBill {

/// What the cashier pressed on a held cart.
enum class Press {
    /// A line added (a scan, a pick, "+"), a quantity or price changed, a line deleted while
    /// others stay.
    goods,
    /// The cart emptied: ✕, or the delete of its last line.
    emptying,
    /// A change of what the verified bill books other than its goods: the discount, the
    /// round-off, a payment amount or mode, a credit choice.
    figures,
    /// Another customer, or the customer's number taken off: the bill is verified anew.
    customer,
    /// Verify: the same goods and customer as sent keep the sent order; anything else is a new
    /// order.
    verify,
    /// A Verify that must price the goods anew (the old credit moved): always a new order.
    verifyAnew,
    /// Save of an order that is not the kept one (a new order of the cart's goods).
    save,
    /// Save of the very order the kept bill was sent with: the back end books an order once.
    saveSameOrder,
    /// The logout, which empties every cart: a bill not known to be saved is asked about, with
    /// the other kept writes, before its goods go.
    logout,
};

/// What the look-up of the kept bill found.
enum class Found {
    saved,
    /// Not in the order history, and it can no longer be booked.
    notSaved,
    /// Not in the order history yet, while the back end may still book it.
    notFoundYet,
    /// The history could not be read.
    unreadable,
};

/// Goods by catalogue id: the quantity.
using Goods = std::map<QString, double>;
Goods goodsOf(const std::vector<ProductTableData> &rows);
/// "Rice × 2, Dal × 1" of `goods`, named from `rows` (the ids when a row is missing).
QString goodsText(const Goods &goods, const std::vector<ProductTableData> &rows);

/// Takes the goods a bill found saved booked out of the cart's rows, by catalogue id: a row
/// that held more keeps the rest. Answers the goods that stayed.
Goods takeOutBooked(Database &cart, int cartNo, const Goods &booked);

/// What the counter and the note hold when the look-up has answered.
struct Situation
{
    Press press = Press::goods;
    Found found = Found::unreadable;
    /// The cart's goods now.
    Goods cart;
    /// Whether the goods the bill was sent with are known (an older version kept only an id).
    bool sentKnown = true;
    /// The goods of the bill found saved or, for other answers, of the last bill kept.
    Goods sent;
    /// Whether something of the send was kept that the counter can put back (its Verify reply).
    bool canPutBack = true;
    /// The counter shows the kept order, verified, as in the run that sent it.
    bool showsSentOrder = false;
    /// The cart and customer are as the last kept bill was sent with (a Verify keeps its order).
    bool asSent = false;
    /// What the counter shows of the bill, when it shows a verified one.
    std::optional<Checkout::BillFigures> shown;
    /// The rows that name the goods in the words (the cart's and the bill's).
    std::vector<ProductTableData> named;
    /// The figures the bill found saved may have been booked with (PendingBill::bookedFigures):
    /// one when known, several when which send was booked cannot be told, none when not kept.
    std::vector<Checkout::BillFigures> booked;
    /// Whom the bill found saved was booked for ("9811000008 (Ravi)", "no customer number"),
    /// when its send was kept.
    std::optional<QString> bookedFor;
    /// Whom the counter shows the bill for, in the same words; none when it shows no number
    /// (the field empty, SKIP NUMBER not pressed).
    std::optional<QString> shownFor;
    /// The kept bills of the cart (for the words of a bill found not saved).
    std::vector<PendingBill::Entry> bills;
    /// Each bill of the cart found booked, when more than one was ("invoice 202612008", "Rice ×
    /// 2"), the bill found first.
    std::vector<std::pair<QString, QString>> bookedBills;
};

/// What follows an answer (or the look-up, when nothing is asked).
enum class CartAfter {
    /// Nothing happens to the cart.
    asIs,
    /// The bill found saved ends its sale as its own Save would have: the cart empties.
    endSale,
    /// The bill found saved leaves the cart: its goods are taken out, what was added since stays.
    takeOutBooked,
    /// The goods of a bill found not saved are taken out: the cart empties.
    takeOutAll,
    /// The bill found not saved goes back on the counter as it was sent, for its Save.
    putBack,
    /// The cart stays as it holds now, to be verified and billed as a new bill of all of it (a
    /// logout stops and opens it).
    billAnew,
};

struct Outcome
{
    /// The press goes on.
    bool goOn = false;
    /// The note ends.
    bool endNote = false;
    CartAfter cart = CartAfter::asIs;
    /// The goods that stay in the cart after takeOutBooked.
    Goods rest;
    /// What the cashier is told after, beside the invoice (empty: nothing more).
    QString told;
    /// Told in a dialog that stays until closed (a difference to settle, goods left to bill).
    bool lasting = false;
    /// The bill's figures and customer may change from now on without a question (its goods stay
    /// held).
    bool figuresFree = false;
};

struct Plan
{
    enum class Ask {
        none,
        /// The outcome is not known: "Keep it" (first) or "Drop it" (second).
        keepOrDrop,
        /// Found not saved with its goods in the cart: "Bill them now" (first) or "Take them
        /// out" (second).
        billNowOrTakeOut,
        /// At a logout, not known: "Stay" (first) or log out and forget it (second).
        stayOrForget,
    };
    Ask ask = Ask::none;
    /// What "Drop it" does, in the question's words (keepOrDrop).
    QString dropping;
    /// billNowOrTakeOut over a cart that no longer holds what the bill was sent with: its goods now
    /// ("Rice × 2, Dal × 1"), all of them billed anew or taken out.
    QString cartNow;
    /// The only outcome (none), or the first choice's.
    Outcome first;
    /// The second choice's.
    Outcome second;
};

/// The whole rule: what is asked and what each answer does, for the press once the kept bill
/// was looked up.
Plan plan(const Situation &s);

/// What the counter shows when a press is made: all the rule reads of the screens.
struct Counter
{
    /// The cart's rows.
    std::vector<ProductTableData> rows;
    /// The order of the bill the counter shows verified; none when it shows none verified.
    std::optional<QString> verifiedOrder;
    /// The customer's number the counter shows, and whether SKIP NUMBER was pressed.
    QString mobile;
    bool skipped = false;
    /// The figures the counter shows of its verified bill (the payment card's amounts).
    std::optional<Checkout::BillFigures> figures;
};

/// What a cart shows while the counter is not open on it (a logout from the cart chooser): its
/// goods and the customer it keeps (`mobile`), and no bill verified, for a cart opened again is
/// verified anew. The counter's own state belongs to whichever cart was open last.
Counter keptCart(std::vector<ProductTableData> rows, QString mobile);

/// Whether the counter shows the bill the kept bills were last sent with, verified for its order
/// as in the run that sent it.
bool showsSentOrder(const Counter &counter, const std::vector<PendingBill::Entry> &pending);
/// Whether it shows that bill with the cart and customer as they were sent: a Verify keeps its
/// order.
bool asSent(const Counter &counter, const std::vector<PendingBill::Entry> &pending);
/// The situation of the press once the kept bills were looked up: what the rule decides from.
Situation situationOf(Press press, const Counter &counter, const std::vector<PendingBill::Entry> &pending,
                      const PendingBill::Lookup &found);
/// The look-up's answer as the rule knows it.
Found foundOf(const PendingBill::Lookup &found);

/// The press that keys typed into a field of the bill (an amount, the customer's number or name)
/// make while figuresHeld: a person's keys change the field's figure or customer (`field`); a
/// scanner's burst is a line for the cart, asked as the cart's change, whatever field had the
/// cursor.
Press pressOfKeys(bool scan, Press field);

/// Whether a change of the bill's figures or customer is asked about: while a kept bill holds
/// them, until a change of them was knowingly dropped (PendingBill::Entry::figuresFree).
bool figuresHeld(const std::vector<PendingBill::Entry> &pending);

/// Whether the order was sent from the cart during its sale.
bool wasSent(const std::vector<PendingBill::SentOrder> &sent, const QString &orderId);
/// Whether it was sent with these goods (PendingBill::goodsOf): sent again under that order, the
/// cart's bill is booked once, whether or not its first save lands.
bool sentWith(const std::vector<PendingBill::SentOrder> &sent, const QString &orderId, const QString &goods);

/// Verify on a counter that shows, verified, an order already sent with the goods the cart holds,
/// for the customer it is verified for now (`mobile`), keeps that order: nothing new is made of
/// the same goods, and Save sends it again. Not when `anew` (the old credit moved since).
bool verifyKeepsOrder(const Counter &counter, const QString &mobile,
                      const std::vector<PendingBill::SentOrder> &sent, bool anew);

/// What a Save of the counter's order is, as the rule sees it.
struct SaveRoad
{
    /// saveSameOrder when the order the counter shows is the kept bill's, else save.
    Press press = Press::save;
    /// The order the counter shows is one sent before from the cart: refused now, its first save
    /// may have been booked.
    bool again = false;
};
/// At the press, before the look-up: `pending` and `sent` as the cart keeps them.
SaveRoad saveRoad(const Counter &counter, const std::vector<PendingBill::Entry> &pending,
                  const std::vector<PendingBill::SentOrder> &sent);

/// How a Save's send ended.
enum class SendEnd { booked, refused, unknown };
/// What follows a Save's send.
struct AfterSend
{
    /// Its note ends: refused the first time it was sent, nothing was booked.
    bool noteEnds = false;
    /// A refused re-send: told in a dialog that stays ("Bill not taken again"), and the counter
    /// no longer shows the refused figures verified; the note stays.
    bool toldRefused = false;
    bool unverify = false;
};
AfterSend afterSend(const SaveRoad &road, SendEnd end);

/// What an answer does to the kept notes of the cart, once its cart is carried out.
enum class NoteAfter {
    stays,
    ends,
    /// The note stays, its figures and customer free (figuresHeld no longer).
    freesFigures,
};
NoteAfter noteAfter(const Outcome &outcome);

/// How the press goes on once a bill found saved was ended as `outcome` says.
enum class AfterFound {
    /// The press goes on in what is left of the cart.
    goOn,
    /// The sale ended as after its save: the counter closes, nothing is sent.
    saleEnded,
    /// The cart holds goods the bill did not book: nothing more happens, the cashier is told.
    stop,
};
AfterFound afterFound(const Outcome &outcome);

/// A logout's step for one cart's kept bills, once looked up and (when asked) answered.
struct LogoutStep
{
    /// Not known: left for the logout's one list of what stays kept.
    bool listed = false;
    /// What is done to the cart first, then to its note.
    CartAfter cart = CartAfter::asIs;
    NoteAfter note = NoteAfter::stays;
    /// The logout stops here (the cashier bills the goods now).
    bool stops = false;
    /// The cart opens at the counter for that (putBack: with the bill on it as it was sent).
    bool opens = false;
    /// Found saved: told beside the invoice.
    bool toldSaved = false;
    /// What the cashier is told after, in a dialog that stays (Outcome::told when lasting).
    QString told;
};
LogoutStep logoutStep(Found found, const Plan &plan, bool second);

/// The words of the outcomes, in the shop's words.
namespace Words {
/// "Drop it" on each press.
QString dropping(Press press, bool asSent);
/// The bill found saved when the cart held other goods than it booked: what was booked, what
/// left the cart and what stays.
/// `loggingOut`: what stays leaves with the logout, which empties the cart.
QString takenOut(const QString &bookedGoods, const QString &restGoods, bool lessThanBooked, bool loggingOut = false);
/// More than one bill of the cart was booked: each invoice and its goods (Situation::bookedBills).
QString severalBooked(const std::vector<std::pair<QString, QString>> &bills);
/// What was booked, when the counter showed other figures ("" when the same). Several `booked`:
/// which send was booked cannot be told, and the words say so, naming each.
QString bookedOtherwise(const std::vector<Checkout::BillFigures> &booked, const Checkout::BillFigures &shown);
/// The figures booked, in words that name one set only when it is known ("" when none kept).
QString bookedText(const std::vector<Checkout::BillFigures> &booked);
/// The bill found saved was booked for another customer than the counter shows.
QString bookedForOther(const QString &bookedFor, const QString &shownFor);
/// Whom a send was for, as the words name a customer.
QString customerOf(const PendingBill::Sent &sent);
/// A bill found not saved while its cart holds other goods than it was sent with: told before the
/// press goes on (`emptying`: the press takes them out).
/// `cart` names the cart in the words ("This cart", "Cart 2" at a logout from the chooser).
QString notSavedCartChanged(const std::vector<PendingBill::Entry> &bills, const QString &cartGoods, bool emptying,
                            const QString &cart = QStringLiteral("This cart"));
/// A scan whose product the cart did not take because the cashier kept the earlier save.
QString scanNotAdded(const QString &code);
/// "Grand Total ₹85.00, no discount, Cash 85.00, ₹20.00 on credit"
QString figuresText(const Checkout::BillFigures &f);
}
}
