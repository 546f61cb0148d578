#include "checkout/keptbill.h"

#include "cartstore/database.h"
#include "checkout/paymentmath.h"
#include "checkout/pendingbill.h"
#include "scanning/countercart.h"
#include "common/comman.h"
#include "common/moneyformat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
bool differs(double a, double b)
{
    return std::abs(a - b) >= 0.005;
}

// What `a` holds beyond `b`, by catalogue id.
KeptBill::Goods beyond(const KeptBill::Goods &a, const KeptBill::Goods &b)
{
    KeptBill::Goods rest;
    for (const auto &[id, qty] : a) {
        const auto other = b.find(id);
        const double left = qty - (other == b.end() ? 0.0 : other->second);
        if (left > 1e-9)
            rest[id] = left;
    }
    return rest;
}

// The amounts a bill pays, by mode: the modes paid nothing are left out, as the update leaves them.
std::vector<std::pair<QString, double>> paidByMode(const Checkout::BillFigures &f)
{
    std::vector<std::pair<QString, double>> paid;
    for (const auto &[mode, amount] : f.payments) {
        const double value = PaymentMath::amountValue(amount).value_or(0);
        if (std::abs(value) < 0.005)
            continue;
        const auto same = std::find_if(paid.begin(), paid.end(), [&](const auto &p) { return p.first == mode; });
        if (same == paid.end())
            paid.emplace_back(mode, value);
        else
            same->second += value;
    }
    return paid;
}

double creditOf(const Checkout::BillFigures &f)
{
    return f.creditAction == u"CR" || f.creditAction == u"P" ? std::abs(f.creditValue) : 0.0;
}

const QString stillHeld = QStringLiteral("this cart stays held: that save is looked up again ");
const QString takenOutThen = QStringLiteral(
    "Found saved, exactly the goods it booked are taken out of the cart then, and what was added since stays.");
}

KeptBill::Goods KeptBill::goodsOf(const std::vector<ProductTableData> &rows)
{
    Goods goods;
    for (const ProductTableData &row : rows)
        goods[row.catelogId] += row.needQuantity * double(row.count);
    return goods;
}

QString KeptBill::goodsText(const Goods &goods, const std::vector<ProductTableData> &rows)
{
    QStringList parts;
    for (const auto &[id, qty] : goods) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ProductTableData &r) { return r.catelogId == id; });
        parts << (row == rows.end() || row->productName.isEmpty() ? id : row->productName) + QStringLiteral(" \u00D7 ")
                + QString::number(qty);
    }
    return parts.join(QStringLiteral(", "));
}

KeptBill::Goods KeptBill::takeOutBooked(Database &cart, int cartNo, const Goods &booked)
{
    Goods left = booked;
    for (const ProductTableData &row : cart.getAllCartProduct(cartNo)) {
        double &out = left[row.catelogId];
        const double held = row.needQuantity * double(row.count);
        const double taken = std::min(out, held);
        if (taken <= 0)
            continue;
        out -= taken;
        if (held - taken <= 1e-9) {
            cart.deleteSingleProductInCart(cartNo, row.catelogId);
            continue;
        }
        const double count = row.count > 0 ? double(row.count) : 1.0;
        const double need = (held - taken) / count;
        cart.updateProductQty(cartNo, row.catelogId, need,
                              row.sellingPrice * need / CounterCart::quantityStep(row.weight));
    }
    return goodsOf(cart.getAllCartProduct(cartNo));
}

KeptBill::Plan KeptBill::plan(const Situation &s)
{
    Plan p;
    // A press that changes the cart goes on in what the answer leaves of it; Verify, Save and a
    // change of the bill's figures or customer were for the bill that has just been settled.
    const bool cartPress = s.press == Press::goods || s.press == Press::emptying || s.press == Press::logout;
    switch (s.found) {
    case Found::saved: {
        Outcome &o = p.first;
        o.endNote = true;
        if (!s.sentKnown) {
            // Kept by an older version that let the cart change after the save: nothing tells
            // that bill's goods from the others, so the cart stays as it is.
            o.cart = CartAfter::asIs;
            o.lasting = true;
            return p;
        }
        o.goOn = cartPress;
        const Goods rest = beyond(s.cart, s.sent);
        const Goods missing = beyond(s.sent, s.cart);
        // The counter showed the bill for someone else since: the invoice, and any credit, name
        // the customer it was booked for, whoever is at the counter now.
        const QString otherCustomer = s.bookedFor && s.shownFor && *s.bookedFor != *s.shownFor
            ? Words::bookedForOther(*s.bookedFor, *s.shownFor)
            : QString();
        // Orders of the cart booked beside this one: told by invoice, whatever else is.
        const QString several = s.bookedBills.size() > 1 ? Words::severalBooked(s.bookedBills) : QString();
        const auto joined = [](const QString &a, const QString &b) -> QString {
            return a.isEmpty() || b.isEmpty() ? QString(a + b) : QString(a + u' ' + b);
        };
        if (rest.empty() && missing.empty()) {
            o.cart = CartAfter::endSale;
            if (s.shown && !s.booked.empty())
                o.told = Words::bookedOtherwise(s.booked, *s.shown);
            o.told = joined(several, joined(otherCustomer, o.told));
            o.lasting = !o.told.isEmpty();
            return p;
        }
        // At a logout, which empties the cart, what was added since leaves with it, at once: a
        // later cart's answer may stop the logout, and the words said it leaves.
        o.cart = s.press == Press::logout ? CartAfter::takeOutAll : CartAfter::takeOutBooked;
        o.rest = rest;
        o.told = Words::takenOut(goodsText(s.sent, s.named), goodsText(rest, s.named), !missing.empty(),
                                 s.press == Press::logout);
        if (!s.booked.empty())
            o.told += u' ' + Words::bookedText(s.booked);
        o.told = joined(joined(several, o.told), otherCustomer);
        o.lasting = true;
        return p;
    }
    case Found::notSaved: {
        if (s.cart.empty()) {
            // Its goods left the cart: nothing of them can be billed twice.
            p.first.goOn = true;
            p.first.endNote = true;
            return p;
        }
        const bool changed = s.sentKnown && s.cart != s.sent;
        // The logout empties the cart: whatever it holds of the bill is billed now, or goes
        // knowingly, as asked below.
        if (s.press != Press::logout && changed) {
            // Changed since a drop: every unit of it is in the cart, none booked, and the cart
            // goes on as the cashier changed it, to be verified anew. A customer who paid at that
            // save is asked for the whole cart now, so the cashier is told first.
            p.first.goOn = true;
            p.first.endNote = true;
            p.first.told = Words::notSavedCartChanged(s.bills, goodsText(s.cart, s.named), s.press == Press::emptying);
            p.first.lasting = true;
            return p;
        }
        if (!cartPress && (s.showsSentOrder || !s.canPutBack)) {
            // The counter shows the bill as it was sent: the press bills it.
            p.first.goOn = true;
            p.first.endNote = true;
            return p;
        }
        // Its goods must not mix unseen with what comes next, nor be billed anew without its
        // customer and payment: the cashier bills them now or takes them out. A cart changed
        // since (a logout) is billed now as all it holds, a new bill (the cart opens unverified),
        // never as the order sent over more goods.
        p.ask = Plan::Ask::billNowOrTakeOut;
        if (changed)
            p.cartNow = goodsText(s.cart, s.named);
        p.first.goOn = false;
        p.first.endNote = true;
        p.first.cart = changed ? CartAfter::billAnew : CartAfter::putBack;
        p.second.goOn = cartPress;
        p.second.endNote = true;
        p.second.cart = CartAfter::takeOutAll;
        return p;
    }
    case Found::notFoundYet:
        // The same order sent again is booked once, whether or not the first save lands; the
        // note stands until that send keeps it anew.
        if (s.press == Press::saveSameOrder) {
            p.first.goOn = true;
            p.first.endNote = false;
            return p;
        }
        [[fallthrough]];
    case Found::unreadable:
        if (s.press == Press::logout) {
            // Asked with every other write not known, in one list, even when its goods left the
            // cart: the logout stays, or goes on and empties the cart.
            p.ask = Plan::Ask::stayOrForget;
            p.dropping = PendingBillText::loggedOut;
            p.second.goOn = true;
            p.second.endNote = true;
            p.second.cart = CartAfter::takeOutAll;
            return p;
        }
        if (s.cart.empty()) {
            p.first.goOn = true;
            p.first.endNote = true;
            return p;
        }
        p.ask = Plan::Ask::keepOrDrop;
        p.dropping = Words::dropping(s.press, s.asSent);
        p.first.goOn = false;
        p.first.endNote = false;
        // The drop answers this press only: the cart stays held, unless its goods leave it now. A
        // change of the figures or the customer dropped once needs no question again, key by key:
        // the bill keeps its order, booked once, or is verified anew as a new order, whose Save is
        // asked about; the goods stay held.
        p.second.goOn = true;
        p.second.endNote = s.press == Press::emptying;
        p.second.figuresFree = s.press == Press::figures || s.press == Press::customer;
        return p;
    }
    return p;
}

KeptBill::Found KeptBill::foundOf(const PendingBill::Lookup &found)
{
    switch (found.status) {
    case PendingBill::Lookup::Status::saved:
        return Found::saved;
    case PendingBill::Lookup::Status::notSaved:
        return Found::notSaved;
    case PendingBill::Lookup::Status::unknown:
        break;
    }
    return found.notFoundYet ? Found::notFoundYet : Found::unreadable;
}

bool KeptBill::showsSentOrder(const Counter &counter, const std::vector<PendingBill::Entry> &pending)
{
    if (pending.empty() || !pending.back().sent || !pending.back().sent->reply)
        return false;
    return counter.verifiedOrder && *counter.verifiedOrder == pending.back().sent->reply->orderId;
}

bool KeptBill::asSent(const Counter &counter, const std::vector<PendingBill::Entry> &pending)
{
    if (!showsSentOrder(counter, pending))
        return false;
    const PendingBill::Sent &sent = *pending.back().sent;
    const QString mobile = counter.skipped ? QString() : counter.mobile;
    return PendingBill::standsFor(pending.back(), counter.rows) && mobile == (sent.skipped ? QString() : sent.mobile);
}

KeptBill::Situation KeptBill::situationOf(Press press, const Counter &counter,
                                          const std::vector<PendingBill::Entry> &pending,
                                          const PendingBill::Lookup &found)
{
    Situation s;
    s.press = press;
    s.found = foundOf(found);
    s.cart = goodsOf(counter.rows);
    const std::optional<PendingBill::Entry> &bill =
        found.entry ? found.entry : (pending.empty() ? std::nullopt : std::optional(pending.back()));
    s.sentKnown = bill && bill->sent && !bill->goods.isEmpty();
    if (s.sentKnown)
        s.sent = goodsOf(bill->sent->rows);
    s.canPutBack = !pending.empty() && pending.back().sent && pending.back().sent->reply;
    s.showsSentOrder = showsSentOrder(counter, pending);
    s.asSent = asSent(counter, pending);
    // Only a counter that shows a verified bill showed figures the customer may have paid, or one
    // that sent the bill again: it showed what it sent then, until the back end refused it.
    if (counter.verifiedOrder)
        s.shown = counter.figures;
    else if (found.sent && !found.sent->earlier.empty())
        s.shown = found.sent->figures;
    s.booked = PendingBill::bookedFigures(found);
    if (found.sent)
        s.bookedFor = Words::customerOf(*found.sent);
    if (counter.skipped || !counter.mobile.isEmpty()) {
        PendingBill::Sent shownFor;
        shownFor.mobile = counter.mobile;
        shownFor.skipped = counter.skipped;
        // The name the counter shows is the bill's only while the number is the one it was sent for.
        if (found.sent && found.sent->mobile == counter.mobile)
            shownFor.reply = found.sent->reply;
        s.shownFor = Words::customerOf(shownFor);
    }
    s.named = counter.rows;
    if (bill && bill->sent)
        s.named.insert(s.named.end(), bill->sent->rows.begin(), bill->sent->rows.end());
    s.bills = pending;
    if (!found.alsoBooked.empty() && found.entry) {
        s.bookedBills.emplace_back(PendingBillText::invoiceOrOrder(found.invoice, found.orderId),
                                   PendingBill::goodsText(*found.entry));
        for (const PendingBill::Lookup::AlsoBooked &other : found.alsoBooked)
            s.bookedBills.emplace_back(PendingBillText::invoiceOrOrder(other.invoice, other.orderId),
                                       PendingBill::goodsText(other.entry));
    }
    return s;
}

KeptBill::Counter KeptBill::keptCart(std::vector<ProductTableData> rows, QString mobile)
{
    Counter cart;
    cart.rows = std::move(rows);
    cart.mobile = std::move(mobile);
    return cart;
}

KeptBill::Press KeptBill::pressOfKeys(bool scan, Press field)
{
    return scan ? Press::goods : field;
}

bool KeptBill::figuresHeld(const std::vector<PendingBill::Entry> &pending)
{
    return std::any_of(pending.begin(), pending.end(), [](const PendingBill::Entry &e) { return !e.figuresFree; });
}

bool KeptBill::wasSent(const std::vector<PendingBill::SentOrder> &sent, const QString &orderId)
{
    return !orderId.isEmpty()
        && std::any_of(sent.begin(), sent.end(), [&](const PendingBill::SentOrder &o) { return o.orderId == orderId; });
}

bool KeptBill::sentWith(const std::vector<PendingBill::SentOrder> &sent, const QString &orderId, const QString &goods)
{
    if (orderId.isEmpty())
        return false;
    const auto order = std::find_if(sent.begin(), sent.end(), [&](const PendingBill::SentOrder &o) { return o.orderId == orderId; });
    // Sent by a version that kept no goods with it: the order verified stands for the cart.
    return order != sent.end() && (order->goods.isEmpty() || order->goods == goods);
}

bool KeptBill::verifyKeepsOrder(const Counter &counter, const QString &mobile,
                                const std::vector<PendingBill::SentOrder> &sent, bool anew)
{
    return !anew && counter.verifiedOrder && mobile == counter.mobile
        && sentWith(sent, *counter.verifiedOrder, PendingBill::goodsOf(counter.rows));
}

KeptBill::SaveRoad KeptBill::saveRoad(const Counter &counter, const std::vector<PendingBill::Entry> &pending,
                                      const std::vector<PendingBill::SentOrder> &sent)
{
    SaveRoad road;
    if (!counter.verifiedOrder || counter.verifiedOrder->isEmpty())
        return road;
    const QString &order = *counter.verifiedOrder;
    // The order verified is the kept bill's: sent again, it may have been booked the first time,
    // also once the cashier knowingly dropped the note.
    const bool kept =
        std::any_of(pending.begin(), pending.end(), [&](const PendingBill::Entry &e) { return e.orderId == order; });
    road.press = kept ? Press::saveSameOrder : Press::save;
    // Sent before from this cart, also when its note has ended since with the goods left in the
    // cart (found not saved, or dropped): the first save may have been booked meanwhile.
    road.again = kept || wasSent(sent, order);
    return road;
}

KeptBill::AfterSend KeptBill::afterSend(const SaveRoad &road, SendEnd end)
{
    AfterSend after;
    if (end != SendEnd::refused)
        return after;
    if (!road.again) {
        // Refused the first time it was sent: nothing was booked, nothing to keep.
        after.noteEnds = true;
        return after;
    }
    // The back end refuses an order it has already closed: a bill sent again after a save without
    // a reply is not known to be unsaved. What this send asked for was booked nowhere, and the
    // first save may have been booked with other figures: the counter no longer offers them for a
    // Save, and its next Verify or Save looks the bill, still kept, up first.
    after.toldRefused = true;
    after.unverify = true;
    return after;
}

KeptBill::NoteAfter KeptBill::noteAfter(const Outcome &outcome)
{
    if (outcome.endNote)
        return NoteAfter::ends;
    return outcome.figuresFree ? NoteAfter::freesFigures : NoteAfter::stays;
}

KeptBill::AfterFound KeptBill::afterFound(const Outcome &outcome)
{
    if (outcome.goOn)
        return AfterFound::goOn;
    return outcome.cart == CartAfter::endSale ? AfterFound::saleEnded : AfterFound::stop;
}

KeptBill::LogoutStep KeptBill::logoutStep(Found found, const Plan &plan, bool second)
{
    LogoutStep step;
    // Not known: asked after this with every other kept write, in one list.
    if (plan.ask == Plan::Ask::stayOrForget) {
        step.listed = true;
        return step;
    }
    const Outcome &o = plan.ask == Plan::Ask::none || !second ? plan.first : plan.second;
    step.cart = o.cart;
    step.note = noteAfter(o);
    // Found saved, what it booked leaves its cart and the logout goes on; found not saved, the
    // cashier bills its goods now (the logout stops) or lets them go with the cart.
    step.toldSaved = found == Found::saved;
    if (o.lasting)
        step.told = o.told;
    step.stops = found != Found::saved && !o.goOn;
    step.opens = step.stops && (o.cart == CartAfter::putBack || o.cart == CartAfter::billAnew);
    return step;
}

QString KeptBill::Words::dropping(Press press, bool asSent)
{
    switch (press) {
    case Press::goods:
        return QStringLiteral("Dropping it lets this change be made, and ") + stillHeld
            + QStringLiteral("at its next change, Verify and Save. ") + takenOutThen;
    case Press::emptying:
        return QStringLiteral("Dropping it empties this cart and forgets that save: if it went through, its goods "
                              "stay booked; if it did not, they are billed nowhere.");
    case Press::figures:
        return QStringLiteral("Dropping it lets this change be made, and until the next Save the payment, discount, "
                              "round-off and customer change without a question; ")
            + stillHeld
            + QStringLiteral("at a change of its goods, at Verify and at Save. Save sends the same order again, "
                             "which the server books once: if that save went through, the server keeps the figures "
                             "sent then, and the look-up that finds it tells them.");
    case Press::customer:
        return QStringLiteral("Dropping it lets the customer be changed, and until the next Save the customer, "
                              "payment, discount and round-off change without a question; the bill is verified anew "
                              "as a new order, and ")
            + stillHeld + QStringLiteral("at a change of its goods, at Verify and before that order is saved. ")
            + takenOutThen;
    case Press::verify:
        if (asSent)
            return QStringLiteral("Dropping it verifies the bill as it was sent, under the same order, which the "
                                  "server books once; ")
                + stillHeld + QStringLiteral("at its next change and Save.");
        [[fallthrough]];
    case Press::verifyAnew:
        return QStringLiteral("Dropping it verifies these goods as a new order, and ") + stillHeld
            + QStringLiteral("before that order is saved. ") + takenOutThen;
    case Press::save:
        return QStringLiteral("Dropping it saves this bill, a new order: if that earlier save went through, its "
                              "goods are then billed twice.");
    case Press::saveSameOrder:
        return QStringLiteral("Dropping it sends the same order again, which the server books once: if that save "
                              "went through, the server keeps the figures sent then, and the look-up that finds "
                              "it tells them.");
    case Press::logout:
        return PendingBillText::loggedOut;
    }
    return QString();
}

QString KeptBill::Words::takenOut(const QString &bookedGoods, const QString &restGoods, bool lessThanBooked,
                                  bool loggingOut)
{
    QString text = QStringLiteral("It booked ") + bookedGoods;
    text += lessThanBooked ? QStringLiteral(", more than this cart still held: what it booked is sold; settle the "
                                            "goods taken out since with the customer.")
                           : QStringLiteral(": those goods were taken out of this cart.");
    if (!restGoods.isEmpty() && loggingOut)
        text += QStringLiteral(" Added since, ") + restGoods
            + QStringLiteral(" was in the cart too: the logout empties the cart, and it is billed nowhere.");
    else if (!restGoods.isEmpty())
        text += QStringLiteral(" Added since, ") + restGoods
            + QStringLiteral(" stays in the cart, to be verified and billed.");
    return text;
}

QString KeptBill::Words::severalBooked(const std::vector<std::pair<QString, QString>> &bills)
{
    QStringList each;
    for (const auto &[invoice, goods] : bills)
        each << invoice + QStringLiteral(" (") + goods + u')';
    return QStringLiteral("More than one bill of this cart was booked: ") + each.join(QStringLiteral(", and "))
        + QStringLiteral(". Goods on more than one of them were billed twice: settle them with the customer.");
}

QString KeptBill::Words::scanNotAdded(const QString &code)
{
    return QStringLiteral("Barcode %1 was not added: this cart is kept until that earlier save is known. Scan it "
                          "again then, or drop that save when asked.")
        .arg(code);
}

QString KeptBill::Words::figuresText(const Checkout::BillFigures &f)
{
    QStringList parts{QStringLiteral("Grand Total ") + MoneyFormat::rupees(f.grandTotal)};
    parts << (std::abs(f.instantDiscount) < 0.005 ? QStringLiteral("no discount")
                                                  : QStringLiteral("discount ") + MoneyFormat::rupees(f.instantDiscount));
    const auto paid = paidByMode(f);
    if (paid.empty())
        parts << QStringLiteral("nothing paid");
    for (const auto &[mode, amount] : paid)
        parts << mode + u' ' + Comman::formatDouble(amount);
    const double credit = std::abs(f.creditValue);
    if (f.creditAction == u"CR" && credit >= 0.005)
        parts << MoneyFormat::rupees(credit) + QStringLiteral(" on credit");
    else if (f.creditAction == u"P" && credit >= 0.005)
        parts << MoneyFormat::rupees(credit) + QStringLiteral(" as extras");
    return parts.join(QStringLiteral(", "));
}

QString KeptBill::Words::bookedOtherwise(const std::vector<Checkout::BillFigures> &booked,
                                         const Checkout::BillFigures &shown)
{
    if (booked.empty())
        return QString();
    if (booked.size() > 1)
        return bookedText(booked) + QStringLiteral(" This counter shows ") + figuresText(shown)
            + QStringLiteral(". Settle any difference with the customer.");
    const Checkout::BillFigures &one = booked.front();
    const auto paidBooked = paidByMode(one);
    const auto paidShown = paidByMode(shown);
    const bool samePaid = paidBooked.size() == paidShown.size()
        && std::all_of(paidBooked.begin(), paidBooked.end(), [&](const auto &p) {
               const auto other = std::find_if(paidShown.begin(), paidShown.end(),
                                               [&](const auto &q) { return q.first == p.first; });
               return other != paidShown.end() && !differs(other->second, p.second);
           });
    if (samePaid && !differs(one.grandTotal, shown.grandTotal) && !differs(one.instantDiscount, shown.instantDiscount)
        && !differs(creditOf(one), creditOf(shown)) && (creditOf(one) < 0.005 || one.creditAction == shown.creditAction))
        return QString();
    return QStringLiteral("It was booked as it was sent then: ") + figuresText(one) + QStringLiteral(". This counter shows ")
        + figuresText(shown) + QStringLiteral(". Settle the difference with the customer.");
}

QString KeptBill::Words::bookedText(const std::vector<Checkout::BillFigures> &booked)
{
    if (booked.empty())
        return QString();
    if (booked.size() == 1)
        return QStringLiteral("It was booked with ") + figuresText(booked.front()) + u'.';
    QStringList sends;
    for (const Checkout::BillFigures &f : booked)
        sends << figuresText(f);
    return QStringLiteral("It was sent more than once, and which of those saves was booked cannot be told here (the "
                          "order history does not show how it was paid): it was booked either with ")
        + sends.join(QStringLiteral(", or with ")) + u'.';
}

QString KeptBill::Words::bookedForOther(const QString &bookedFor, const QString &shownFor)
{
    return QStringLiteral("It was booked for ") + bookedFor + QStringLiteral(", not for ") + shownFor
        + QStringLiteral(" as this counter shows: its invoice, and any credit, are in the name it was booked for.");
}

QString KeptBill::Words::customerOf(const PendingBill::Sent &sent)
{
    if (sent.skipped || sent.mobile.isEmpty())
        return QStringLiteral("no customer number");
    const QString name = sent.reply ? shownCustomerText(sent.reply->customer_name) : QString();
    return sent.mobile + (name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')');
}

QString KeptBill::Words::notSavedCartChanged(const std::vector<PendingBill::Entry> &bills, const QString &cartGoods,
                                             bool emptying, const QString &cart)
{
    const QString sent = bills.empty() || !bills.back().sent ? QString()
                                                             : u' ' + PendingBillText::customerAndPayment(*bills.back().sent);
    return PendingBillText::notSavedLead(bills)
        + (sent.trimmed().isEmpty() ? QString() : sent)
        + (emptying ? QStringLiteral(" This emptying takes its goods out of the cart: they are billed nowhere.")
                    : u' ' + cart + QStringLiteral(" now holds ") + cartGoods
                          + QStringLiteral(": it is verified and billed as a new bill, so take payment for all of "
                                           "it, less anything the customer paid at that save."));
}
