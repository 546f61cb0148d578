#pragma once

#include "cartstore/producttable.h"
#include "checkout/checkoutbuilders.h"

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
    /// The figures the bill found saved was booked with, when known.
    std::optional<Checkout::BillFigures> booked;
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
    /// The only outcome (none), or the first choice's.
    Outcome first;
    /// The second choice's.
    Outcome second;
};

/// The whole rule: what is asked and what each answer does, for the press once the kept bill
/// was looked up.
Plan plan(const Situation &s);

/// The words of the outcomes, in the shop's words.
namespace Words {
/// "Drop it" on each press.
QString dropping(Press press, bool asSent);
/// The bill found saved when the cart held other goods than it booked: what was booked, what
/// left the cart and what stays.
QString takenOut(const QString &bookedGoods, const QString &restGoods, bool lessThanBooked);
/// What was booked, when the counter showed other figures ("" when the same).
QString bookedOtherwise(const Checkout::BillFigures &booked, const Checkout::BillFigures &shown);
/// A scan whose product the cart did not take because the cashier kept the earlier save.
QString scanNotAdded(const QString &code);
/// "Grand Total ₹85.00, no discount, Cash 85.00, ₹20.00 on credit"
QString figuresText(const Checkout::BillFigures &f);
}
}
