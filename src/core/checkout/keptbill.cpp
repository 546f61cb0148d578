#include "checkout/keptbill.h"

#include "cartstore/database.h"
#include "checkout/paymentmath.h"
#include "checkout/pendingbill.h"
#include "scanning/countercart.h"
#include "common/comman.h"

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

QString rupees(double amount)
{
    return QStringLiteral("\u20B9") + Comman::formatDouble(amount);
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
        if (rest.empty() && missing.empty()) {
            o.cart = CartAfter::endSale;
            if (s.shown && s.booked)
                o.told = Words::bookedOtherwise(*s.booked, *s.shown);
            o.lasting = !o.told.isEmpty();
            return p;
        }
        o.cart = CartAfter::takeOutBooked;
        o.rest = rest;
        o.told = Words::takenOut(goodsText(s.sent, s.named), goodsText(rest, s.named), !missing.empty());
        if (s.booked)
            o.told += QStringLiteral(" It was booked with ") + Words::figuresText(*s.booked) + u'.';
        o.lasting = true;
        return p;
    }
    case Found::notSaved: {
        if (s.cart.empty()) {
            // Its goods left the cart: nothing of them can be billed twice.
            p.first = Outcome{true, true};
            return p;
        }
        // The logout empties the cart: whatever it holds of the bill is billed now, or goes
        // knowingly, as asked below.
        if (s.press != Press::logout && s.sentKnown && s.cart != s.sent) {
            // Changed since a drop: every unit of it is in the cart, none booked, and the cart
            // goes on as the cashier changed it, to be verified anew.
            p.first = Outcome{true, true};
            return p;
        }
        if (!cartPress && (s.showsSentOrder || !s.canPutBack)) {
            // The counter shows the bill as it was sent: the press bills it.
            p.first = Outcome{true, true};
            return p;
        }
        // Its goods must not mix unseen with what comes next, nor be billed anew without its
        // customer and payment: the cashier bills them now or takes them out.
        p.ask = Plan::Ask::billNowOrTakeOut;
        p.first = Outcome{false, true, CartAfter::putBack};
        p.second = Outcome{cartPress, true, CartAfter::takeOutAll};
        return p;
    }
    case Found::notFoundYet:
        // The same order sent again is booked once, whether or not the first save lands; the
        // note stands until that send keeps it anew.
        if (s.press == Press::saveSameOrder) {
            p.first = Outcome{true, false};
            return p;
        }
        [[fallthrough]];
    case Found::unreadable:
        if (s.press == Press::logout) {
            // Asked with every other write not known, in one list, even when its goods left the
            // cart: the logout stays, or goes on and empties the cart.
            p.ask = Plan::Ask::stayOrForget;
            p.dropping = PendingBillText::loggedOut;
            p.second = Outcome{true, true, CartAfter::takeOutAll};
            return p;
        }
        if (s.cart.empty()) {
            p.first = Outcome{true, true};
            return p;
        }
        p.ask = Plan::Ask::keepOrDrop;
        p.dropping = Words::dropping(s.press, s.asSent);
        p.first = Outcome{false, false};
        // The drop answers this press only: the cart stays held, unless its goods leave it now. A
        // change of the figures or the customer dropped once needs no question again, key by key:
        // the bill keeps its order, booked once, or is verified anew as a new order, whose Save is
        // asked about; the goods stay held.
        p.second = Outcome{.goOn = true,
                           .endNote = s.press == Press::emptying,
                           .figuresFree = s.press == Press::figures || s.press == Press::customer};
        return p;
    }
    return p;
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
        return QStringLiteral("Dropping it lets this change be made, and further changes of the payment, discount, "
                              "round-off and customer are not asked about again; ")
            + stillHeld
            + QStringLiteral("at a change of its goods or customer and at Save. Save sends the same order again, "
                             "which the server books once: if that save went through, the server keeps the figures "
                             "sent then, and the look-up that finds it tells them.");
    case Press::customer:
        return QStringLiteral("Dropping it lets the customer be changed, and further changes of the customer and "
                              "payment are not asked about again; the bill is verified anew as a new order, and ")
            + stillHeld + QStringLiteral("at a change of its goods and before that order is saved. ") + takenOutThen;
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

QString KeptBill::Words::takenOut(const QString &bookedGoods, const QString &restGoods, bool lessThanBooked)
{
    QString text = QStringLiteral("It booked ") + bookedGoods;
    text += lessThanBooked ? QStringLiteral(", more than this cart still held: what it booked is sold; settle the "
                                            "goods taken out since with the customer.")
                           : QStringLiteral(": those goods were taken out of this cart.");
    if (!restGoods.isEmpty())
        text += QStringLiteral(" Added since, ") + restGoods
            + QStringLiteral(" stays in the cart, to be verified and billed.");
    return text;
}

QString KeptBill::Words::scanNotAdded(const QString &code)
{
    return QStringLiteral("Barcode %1 was not added: this cart is kept until that earlier save is known. Scan it "
                          "again then, or drop that save when asked.")
        .arg(code);
}

QString KeptBill::Words::figuresText(const Checkout::BillFigures &f)
{
    QStringList parts{QStringLiteral("Grand Total ") + rupees(f.grandTotal)};
    parts << (std::abs(f.instantDiscount) < 0.005 ? QStringLiteral("no discount")
                                                  : QStringLiteral("discount ") + rupees(f.instantDiscount));
    const auto paid = paidByMode(f);
    if (paid.empty())
        parts << QStringLiteral("nothing paid");
    for (const auto &[mode, amount] : paid)
        parts << mode + u' ' + Comman::formatDouble(amount);
    const double credit = std::abs(f.creditValue);
    if (f.creditAction == u"CR" && credit >= 0.005)
        parts << rupees(credit) + QStringLiteral(" on credit");
    else if (f.creditAction == u"P" && credit >= 0.005)
        parts << rupees(credit) + QStringLiteral(" as extras");
    return parts.join(QStringLiteral(", "));
}

QString KeptBill::Words::bookedOtherwise(const Checkout::BillFigures &booked, const Checkout::BillFigures &shown)
{
    const auto paidBooked = paidByMode(booked);
    const auto paidShown = paidByMode(shown);
    const bool samePaid = paidBooked.size() == paidShown.size()
        && std::all_of(paidBooked.begin(), paidBooked.end(), [&](const auto &p) {
               const auto other = std::find_if(paidShown.begin(), paidShown.end(),
                                               [&](const auto &q) { return q.first == p.first; });
               return other != paidShown.end() && !differs(other->second, p.second);
           });
    if (samePaid && !differs(booked.grandTotal, shown.grandTotal)
        && !differs(booked.instantDiscount, shown.instantDiscount) && !differs(creditOf(booked), creditOf(shown))
        && (creditOf(booked) < 0.005 || booked.creditAction == shown.creditAction))
        return QString();
    return QStringLiteral("It was booked as it was sent then: ") + figuresText(booked) + QStringLiteral(". This counter shows ")
        + figuresText(shown) + QStringLiteral(". Settle the difference with the customer.");
}
