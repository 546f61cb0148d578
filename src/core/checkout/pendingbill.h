#pragma once

#include "cartstore/producttable.h"
#include "checkout/checkoutbuilders.h"
#include "common/pendingwrite.h"
#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class Database;
class Preferences;

/// A bill whose checkout update got no reply within the write limit may or may not have been
/// booked by the back end. Until the sale of its cart ends, the cart keeps the bill's order id,
/// so that the next Save or Verify of that cart first looks the bill up in the shop's order
/// history instead of booking the same goods a second time (a Verify makes a new order of
/// them, and its save a second bill).
///
/// The ids are kept in the preferences ("pending_bill_<cart number>"), beside the cart's
/// customer: they outlive leaving the counter and a restart, as the cart rows do. A cart may
/// hold more than one id when a bill sent again (as a new order after a Verify) got no reply
/// either. A kept bill ends only when its outcome is known (found saved, or found not saved)
/// or when the cashier, told what may have been booked, chooses to drop it: emptying the cart
/// is not knowledge. Until then the cart holds what was sent: its first change looks the bill
/// up (Checkout::settlePendingBill), for nothing can tell the bill's goods from the next
/// customer's once the cart has changed.
///
/// With the id the cart keeps what the save sent: the rows, the reply and figures it was
/// booked with and the priced lines. A bill found saved ends from them as its own save would
/// have (receipt, last-bill preferences, A4 invoice), also after a restart.
namespace PendingBill {

/// What the counter sent with a bill whose save got no reply.
struct Sent
{
    /// The cart's rows at the save: the goods of the bill, as its receipt prints them.
    std::vector<ProductTableData> rows;
    /// The Verify reply and the figures the update was built from; no reply when the save
    /// was remembered without them.
    std::optional<CheckoutResponse> reply;
    Checkout::BillFigures figures;
    /// The priced lines of the Verify step, for the A4 invoice.
    std::vector<Product> lines;
    /// The save was "save and print".
    bool printAsked = false;
    /// Business Billing was ticked at the save: the bill's A4 invoice was asked for.
    bool a4Asked = false;
    /// The customer's mobile the bill was verified for; empty for a bill without a customer
    /// number (`skipped`).
    QString mobile{};
    /// SKIP NUMBER was pressed: the bill has no customer number.
    bool skipped = false;
    /// The figures of the earlier sends of the same order, oldest first: the back end books the
    /// first of them that reaches it, and refuses the rest.
    std::vector<Checkout::BillFigures> earlier{};
};

struct Entry
{
    /// The order id of the Verify reply the update was sent with.
    QString orderId;
    /// The cart's goods at that save (goodsOf); empty for a bill whose cart an older version
    /// let change since (standsFor).
    QString goods;
    /// What was sent; absent for a bill remembered before the counter kept it.
    std::optional<Sent> sent{};
    /// When it was sent ("dd-MM-yyyy HH:mm", local time); empty for a bill kept unstamped.
    QString sentAt{};
    /// "Drop it" was answered to a change of the bill's figures or customer: they may change again
    /// without a question, key by key (its Save sends the same order, which the back end books
    /// once, or a new order whose Save is asked about), while its goods stay held.
    bool figuresFree = false;
    /// Until when the back end may still book it though it is not in the history: a back end
    /// carries a write out whether or not the counter still waits for its answer. Invalid for a
    /// bill of the shop file, booked or not by the time its save ends, and for one kept by an
    /// older version.
    QDateTime mayLandUntil{};
};

/// Whether one of the bills may still be booked at `now` (Entry::mayLandUntil, kept by
/// PendingWrite::stampedSend: the landing window of every kept write).
bool mayStillLand(const std::vector<Entry> &bills, const QDateTime &now);

/// What the cart holds: catalogue id, quantity and selling price of each row, in a text that
/// does not depend on the rows' order.
QString goodsOf(const std::vector<ProductTableData> &rows);

/// Notes that the update of `orderId` for the cart got no reply, with what was sent.
void remember(Preferences &store, int cartNo, const QString &orderId, Sent sent);
/// The same with only the rows as they were sent.
void remember(Preferences &store, int cartNo, const QString &orderId,
              const std::vector<ProductTableData> &rows);
/// The sale of the cart ended with its save: the bills sent from the cart end with it, and so
/// does the memory of the orders sent (wasSent).
void forget(Preferences &store, int cartNo);
/// Whether the order was sent from the cart during its sale: kept, or ended while its goods stayed
/// in the cart (found not saved, or dropped by the cashier). The same order sent again may be
/// refused because its first save was booked after all.
bool wasSent(const Preferences &store, int cartNo, const QString &orderId);
/// Whether the order was sent from the cart (wasSent) with the goods of `rows`: sent again under
/// that order, the cart's bill is booked once, whether or not its first save lands.
bool sentWith(const Preferences &store, int cartNo, const QString &orderId,
              const std::vector<ProductTableData> &rows);
/// An order sent from a cart during its sale, with the goods it was sent with (goodsOf; empty
/// when a version kept none).
struct SentOrder
{
    QString orderId;
    QString goods;
    /// The figures of every send of the order, oldest first, also of those whose note ended as
    /// found not saved: a back end slower than the landing window may still book one of them
    /// when the same order is sent again. Empty when a version kept none.
    std::vector<Checkout::BillFigures> sends{};
};
/// The order and what was sent with it, noted before the send: the earlier sends' figures
/// (Sent::earlier) and this one's.
SentOrder sentOrderOf(const QString &orderId, const Sent &sent);
/// The figures of the sends of `orderId` before the one about to go, oldest first: those the cart
/// noted of the order during its sale (`sent`) and, for an order noted by a version that kept no
/// figures with it, those of its kept bill.
std::vector<Checkout::BillFigures> earlierSends(const std::vector<Entry> &kept, const std::vector<SentOrder> &sent,
                                                const QString &orderId);
/// What remember keeps of a send of `orderId`, on the cart's kept bills and sent orders as they
/// stand: the send with the figures of the order's earlier sends (earlierSends) before its own,
/// each in the place of the order's earlier one, or last. Answers the kept bill (unstamped).
Entry noteSend(std::vector<Entry> &kept, std::vector<SentOrder> &sent, const QString &orderId, Sent send);
/// The orders sent from the cart during its sale, kept bills included (what wasSent and sentWith
/// read).
std::vector<SentOrder> sentOrders(const Preferences &store, int cartNo);
/// The back end refused the bill the first time it was sent: nothing was booked, and the bill
/// ends as never sent.
void notBooked(Preferences &store, int cartNo, const QString &orderId);
/// The cart's bills' figures and customer may change without a question from now on
/// (Entry::figuresFree).
void freeFigures(Preferences &store, int cartNo);
/// Ends the given bills of the cart (their outcome is known, or the cashier chose to drop them).
void end(Preferences &store, int cartNo, const std::vector<Entry> &bills);
/// Whether the cart holds what the bill was sent with. It always does since the cart is held
/// while its bill is kept; a bill kept by an older version, which let the cart change or be
/// emptied afterwards, may not, and then nothing tells its goods from the cart's others.
bool standsFor(const Entry &bill, const std::vector<ProductTableData> &rows);
/// The goods of a kept bill as the cashier knows them ("Rice × 2, Dal × 1"); its order id when
/// its rows were not kept.
QString goodsText(const Entry &bill);
/// The bills of the cart whose save had an unknown outcome, oldest first; empty when none
/// (also when the stored text does not read).
std::vector<Entry> entries(const Preferences &store, int cartNo);
/// The carts that keep bills, whether or not they hold goods (counter carts are numbered from
/// 1 up to at most `lastCartNo`).
inline constexpr int lastCartNo = 200;
std::vector<int> cartsWithBills(const Preferences &store);
/// Whether `orderId` is one of them.
bool isPending(const Preferences &store, int cartNo, const QString &orderId);

/// Whether a history row shows a booked bill: an invoice number, or the status "purchased" or
/// "returned" (`statusToken`). A row of the order in any other state (an order verified and
/// never saved, a cancelled one) is not the bill saved.
bool showsSavedBill(const OrderHistoryModel::History &bill);

/// How far back a lookup reads the history past the time a bill was sent: the back end's clock
/// and time zone need not be the counter's.
inline constexpr int hoursBeforeSent = 24;
/// The most pages a lookup reads when the history's times do not show where the bills were
/// sent (unstamped bills, unreadable times): past that, nothing is known.
inline constexpr int pagesWithoutTimes = 500;

struct Lookup
{
    /// saved: one of the bills is in the history; notSaved: none is; unknown: the history
    /// could not be read, or none of the bills is in it yet while one may still be booked.
    using Status = PendingWrite::Outcome;
    Status status = Status::notSaved;
    /// The saved bill's order id and invoice number (empty when the history holds none).
    QString orderId;
    QString invoice;
    /// The saved bill as the history holds it (when saved).
    std::optional<OrderHistoryModel::History> bill;
    /// What the counter kept of that bill's save (when saved and kept).
    std::optional<Sent> sent{};
    /// The kept bill found saved.
    std::optional<Entry> entry{};
    /// Unknown because none of the bills is in the history yet while the back end may still
    /// book one (mayStillLand).
    bool notFoundYet = false;
    /// Another kept bill of the cart found booked beside the one above (an order sent anew while
    /// the first save was still on its way): the same goods may then be billed twice.
    struct AlsoBooked
    {
        QString orderId;
        QString invoice;
        Entry entry;
    };
    /// Oldest first; the bill above is the last of them sent.
    std::vector<AlsoBooked> alsoBooked{};
};

/// The figures a bill found saved may have been booked with: of its sends under that order (the
/// back end books the first that reaches it, which need not be the first sent), those the
/// history row fits by discount and total and, where the row carries it (the shop file's
/// history), by the amount of each payment mode. One send: that one was booked. Several, whose
/// figures differ: which of them was booked cannot be told from here (a back end's history
/// carries no payment split), and the words must not name one. None when nothing of the send
/// was kept.
std::vector<Checkout::BillFigures> bookedFigures(const Lookup &found);
/// The figures a bill found saved ends with, its receipt, last-bill figures and A4 invoice: the
/// send that was booked. None when which send was booked cannot be told (bookedFigures gives
/// several): no document is then made of figures that may not be the ones booked.
std::optional<Checkout::BillFigures> endsWith(const Lookup &found);

/// Reads one page of the shop's order history (1 is the newest).
using PageReader = std::function<QCoro::Task<std::vector<OrderHistoryModel::History>>(int page)>;

/// Looks the pending bills up in the history, newest page first, stopping at the first page
/// that is empty (the end of the history: the pages may be of any size) or whose bills are all
/// older than the oldest of them was sent (less `hoursBeforeSent`), however many bills were
/// saved since, or once every one of them was found saved (showsSavedBill). Without the times
/// to tell where the bills were sent, the page that holds one saved ends the look-up. More than
/// one found saved: the last sent of them is the bill found, the others Lookup::alsoBooked. A failure of the reader, or
/// `pagesWithoutTimes` pages read without reaching a time before the bills, answers
/// Status::unknown. None found while one of them may still be booked is no "not saved" either:
/// Status::unknown, notFoundYet.
QCoro::Task<Lookup> lookUp(std::vector<Entry> pending, PageReader read);
}

/// What the counter tells the cashier about a bill whose save had an unknown outcome.
namespace PendingBillText {
/// The bill is in the order history: the sale ended without sending it again.
QString alreadySaved(const PendingBill::Lookup &found);
/// The invoice number of a bill found saved, or its order id when the history gives none.
QString invoiceOrOrder(const QString &invoice, const QString &orderId);
/// The bill found saved was sent more than once, and which send was booked cannot be told: no
/// receipt nor A4 invoice is made of the sends' figures.
inline const QString documentsFromHistory = QStringLiteral(
    "Which of its saves was booked cannot be told here, so no receipt or A4 invoice is made of them: print them "
    "from the order history.");
/// The bill is in the order history, but the cart holds other goods than it was sent with (a
/// bill kept by an older version): the cart is kept as it is.
QString savedButCartChanged(const PendingBill::Lookup &found);
/// Verify on a counter that shows a bill already sent under its order, its goods and customer as
/// they were sent: nothing new is made of them, and its Save sends that order again.
QString verifiedAsSent(const QString &orderId);
/// The back end did not take a bill sent again after a save without a reply; `words` are its
/// own reason (BackendRefusal::words), when it gave one. The counter no longer shows the bill
/// verified, and its next Verify looks it up.
QString repeatRefused(const QString &orderId, const QString &words = {});
inline const QString repeatRefusedTitle = QStringLiteral("Bill not taken again");
/// Why a kept bill that the history does not show is no bill "not saved" (Lookup::notFoundYet).
inline const QString notFoundYet =
    QStringLiteral("it is not in the order history yet: the server may still be booking it");
/// How the cashier knows the kept bills of a cart ("the bill of Rice × 2, Dal × 1").
QString billsText(const std::vector<PendingBill::Entry> &bills);
/// Whom a bill was sent for and how it was paid ("It was sent for 9876543210 (Ravi), paid
/// Cash 100.00, Card 70.00, with 50.00 on credit."); empty when its save was not kept.
QString customerAndPayment(const PendingBill::Sent &sent);
/// "The bill of Rice × 2 (sent …) was not saved: it is not in the order history."
QString notSavedLead(const std::vector<PendingBill::Entry> &bills);
/// The kept bills were looked up and are not in the order history, but their goods are still
/// in the cart: the cashier bills them now (with the customer and payment they were sent
/// with) or takes them out before anything joins them.
QString notSaved(const std::vector<PendingBill::Entry> &bills);
/// The same found by a logout, which the cashier stops to bill them in cart `cartNo` or lets
/// go on, emptying the cart.
/// `cartNow`: the goods the cart holds when they are no longer those the bill was sent with
/// ("Rice × 2, Dal × 1"): all of them are billed as a new bill, or taken out.
QString notSavedAtLogout(const std::vector<PendingBill::Entry> &bills, int cartNo, const QString &cartNow = {});
inline const QString notSavedTitle = QStringLiteral("Bill not saved");
/// The cart stays as it is, for its own Save; the change asked for does not go on.
inline const QString billNowChoice = QStringLiteral("Bill them now");
/// The cart's lines go; the change asked for goes on in the emptied cart.
inline const QString takeOutChoice = QStringLiteral("Take them out");
/// Where the cashier can look when the history cannot be read.
inline const QString whereToLook = QStringLiteral("Look for it in the order history.");
/// The bill was found saved, but its receipt could not be printed.
inline const QString receiptFailed =
    QStringLiteral("Its receipt could not be printed: print it from the order history.");
/// One kept bill as a logout found it: saved (under `invoice`, its invoice number or order id) or
/// not saved, with its goods.
struct FoundAtLogout
{
    int cartNo = 0;
    bool saved = false;
    QString invoice;
    QString goods;
    /// What else is to be known of it (its receipt failed); empty when nothing.
    QString more{};
};
/// Every bill a logout found saved and every one it found not saved, a line each, in the order
/// found.
QString foundAtLogout(const std::vector<FoundAtLogout> &found);
/// The found bills of one cart as `foundAtLogout` names them: the bill found (and every other
/// kept bill booked beside it) when saved, else each kept bill as not saved.
std::vector<FoundAtLogout> foundOfCart(int cartNo, const PendingBill::Lookup &found,
                                       const std::vector<PendingBill::Entry> &bills);
inline const QString foundAtLogoutTitle = QStringLiteral("Bills looked up at logout");
/// What a logout that forgets kept bills does to their goods (KeptNotes).
inline const QString loggedOut = QStringLiteral(
    "Every cart is emptied: the goods of these bills leave their carts, and those of a bill that was not saved "
    "are then billed nowhere.");
}
