#pragma once

#include "cartstore/producttable.h"
#include "checkout/checkoutbuilders.h"
#include "common/pendingwrite.h"
#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QString>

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
/// is not knowledge. A cart emptied by hand detaches its bills from the cart's goods, so that
/// a bill found saved later never takes anything out of the next customer's cart.
///
/// With the id the cart keeps what the save sent: the rows, the reply and figures it was
/// booked with and the priced lines. A bill found saved ends from them as its own save would
/// have (receipt, last-bill preferences, A4 invoice), also after a restart, and its goods
/// leave a cart that changed since.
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
};

struct Entry
{
    /// The order id of the Verify reply the update was sent with.
    QString orderId;
    /// The cart's goods at that save (goodsOf), to tell whether the cart changed since.
    QString goods;
    /// What was sent; absent for a bill remembered before the counter kept it.
    std::optional<Sent> sent{};
    /// When it was sent ("dd-MM-yyyy HH:mm", local time); empty for a bill kept unstamped.
    QString sentAt{};
    /// The cart was emptied after the lost save: the bill no longer stands for the cart's
    /// goods, and a bill found saved takes nothing out of the cart.
    bool detached = false;
};

/// What the cart holds: catalogue id, quantity and selling price of each row, in a text that
/// does not depend on the rows' order.
QString goodsOf(const std::vector<ProductTableData> &rows);

/// Notes that the update of `orderId` for the cart got no reply, with what was sent.
void remember(Preferences &store, int cartNo, const QString &orderId, Sent sent);
/// The same with only the rows as they were sent.
void remember(Preferences &store, int cartNo, const QString &orderId,
              const std::vector<ProductTableData> &rows);
/// The sale of the cart ended (saved, found saved or found not saved): the bills sent from
/// the cart's goods end with it. Bills detached from the goods stay until they are looked up.
void forget(Preferences &store, int cartNo);
/// Ends the given bills of the cart, detached or not (their outcome is known, or the cashier
/// chose to drop them).
void end(Preferences &store, int cartNo, const std::vector<Entry> &bills);
/// The cart was emptied while bills of it were kept: they no longer stand for its goods.
void detach(Preferences &store, int cartNo);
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

/// Takes the goods of a bill found saved out of the cart: each product's quantity less what
/// the bill held of it, the line removed when nothing is left. Lines and quantities added
/// since stay.
void takeOutBilled(Database &carts, int cartNo, const std::vector<ProductTableData> &billed);

/// How far back a lookup reads the history past the time a bill was sent: the back end's clock
/// and time zone need not be the counter's.
inline constexpr int hoursBeforeSent = 24;
/// The most pages a lookup reads when the history's times do not show where the bills were
/// sent (unstamped bills, unreadable times): past that, nothing is known.
inline constexpr int pagesWithoutTimes = 500;

struct Lookup
{
    /// saved: one of the bills is in the history; notSaved: none is; unknown: the history
    /// could not be read.
    using Status = PendingWrite::Outcome;
    Status status = Status::notSaved;
    /// The saved bill's order id and invoice number (empty when the history holds none).
    QString orderId;
    QString invoice;
    /// The cart holds what was sent with the saved bill.
    bool sameGoods = false;
    /// The saved bill as the history holds it (when saved).
    std::optional<OrderHistoryModel::History> bill;
    /// What the counter kept of that bill's save (when saved and kept).
    std::optional<Sent> sent{};
    /// The kept bill found saved.
    std::optional<Entry> entry{};
};

/// Reads one page of the shop's order history (1 is the newest).
using PageReader = std::function<QCoro::Task<std::vector<OrderHistoryModel::History>>(int page)>;

/// Looks the pending bills up in the history, newest page first, stopping at the first page
/// that holds one saved (showsSavedBill), that is not full (the end of the history) or whose
/// bills are all older than the oldest of them was sent (less `hoursBeforeSent`), however
/// many bills were saved since. `rows` are the cart's rows now. A failure of the reader, or
/// `pagesWithoutTimes` pages read without reaching a time before the bills, answers
/// Status::unknown.
QCoro::Task<Lookup> lookUp(std::vector<Entry> pending, std::vector<ProductTableData> rows,
                           PageReader read);
}

/// What the counter tells the cashier about a bill whose save had an unknown outcome.
namespace PendingBillText {
/// The bill is in the order history: the sale ended without sending it again.
QString alreadySaved(const PendingBill::Lookup &found);
/// The bill is in the order history, but the cart holds other goods than it was sent with and
/// the counter does not know which (a bill remembered without its rows).
QString savedButCartChanged(const PendingBill::Lookup &found);
/// The bill is in the order history; its goods left the cart, and what was added since stays.
QString savedGoodsTakenOut(const PendingBill::Lookup &found);
inline const QString historyUnread =
    QStringLiteral("The order history could not be read, so it is not known whether this bill "
                   "was already saved. Please try again.");
/// The back end did not take a bill sent again after a save without a reply.
QString repeatRefused(const QString &orderId);
/// A bill of a cart emptied after its lost save was found saved: the cart was not touched.
QString savedAfterCartEmptied(const PendingBill::Lookup &found);
/// The history could not be read on cancelling a cart with a kept bill: cancel and drop it?
QString mayHaveBeenSaved(const std::vector<PendingBill::Entry> &bills);
/// The bill was found saved, but its receipt could not be printed.
inline const QString receiptFailed =
    QStringLiteral("Its receipt could not be printed: print it from the order history.");
}
