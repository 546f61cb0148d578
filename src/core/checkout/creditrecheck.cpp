/*
 * Finds out whether the old credit a verified bill settles still stands, and what becomes of the
 * typed payment when the bill is verified again at a new total. standing() compares with the local
 * database or walks the order history through a SettlementSearch, and afterRefusal() turns the
 * finding into keeping the bill or verifying anew. paymentAnew() then sets the typed fields
 * against the new total, and its PaymentAnew result feeds the cashier's text and the toldToStay()
 * test.
 */
#include "checkout/creditrecheck.h"

#include "checkout/checkoutbuilders.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "orders/orderhistoryservice.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// Null reads as empty text, just as a missing order id does elsewhere here, so ids can be compared
// as text.
QString textOf(const Json::Value &value)
{
    return value.isNull() ? QString() : value.toText();
}
}

bool CreditRecheck::sameCredit(const CheckoutWithregisterModel::Records *offered, const CreditNote &now)
{
    const CheckoutWithregisterModel::Records *open =
        now.records && !now.records->empty() ? &now.records->front() : nullptr;
    // No credit on either side counts as the same; a credit on one side only is a change.
    if (!offered || !open)
        return !offered && !open;
    // The amounts are compared exactly, so 100.00 against 100.01 is a change. A missing order id
    // or flag equals an empty one.
    return offered->orderId.value_or(QString()) == open->orderId.value_or(QString())
        && offered->creditFlag.value_or(QString()) == open->creditFlag.value_or(QString())
        && offered->creditAmount == open->creditAmount;
}

// Keeps the bill's own order id and the order id of the credit it settles; m_credit is left at its
// default when the bill settles none.
CreditRecheck::SettlementSearch::SettlementSearch(const CheckoutResponse &reply, int cartNo)
    : m_own(reply.orderId.value_or(QString()))
{
    if (const auto *old = Checkout::settledCreditNote(reply, cartNo))
        m_credit = old->orderId.value_or(QString());
}

CreditRecheck::SettlementSearch::Found
CreditRecheck::SettlementSearch::read(const std::vector<OrderHistoryModel::History> &page)
{
    // The history has run out without any bill naming the credit.
    if (page.empty())
        return Found::open;
    // The first match decides. With credit order 12, the ids 20, 15 (past order 12), 12 give
    // settled by 15, while 20, 12 give open. Stopping at the credit's own order is right only if
    // the history lists newer bills first.
    for (const OrderHistoryModel::History &bill : page) {
        if (!bill.order)
            continue;
        const QString id = textOf(bill.order->id);
        if (id == m_credit)
            return Found::open;
        // The bill's own id is passed over, so that its own use of the credit is not taken for
        // another bill's.
        if (id != m_own && textOf(bill.order->past_orderID) == m_credit) {
            m_settledBy = id;
            return Found::settled;
        }
    }
    return Found::readOn;
}

QCoro::Task<CreditRecheck::Standing> CreditRecheck::standing(QObject *context, CheckoutResponse reply,
                                                             QString shopId, int cartNo)
{
    // A return bill settles no old credit, so there is nothing to compare.
    if (cartNo == Checkout::returnCart)
        co_return Standing::asVerified;
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == QLatin1String("Y")) {
        const std::optional<double> user = Comman::tryParseDouble(reply.userId);
        // Without a usable customer number there is no note to look up, and the bill is left as
        // verified.
        if (!user || !std::isfinite(*user))
            co_return Standing::asVerified;
        auto reading = Databasehelper::instance().getusersCreditNote(Comman::wholePartText(*user), shopId);
        // This path also reports a credit that appeared where none was offered; the history search
        // below only notices the offered one being settled.
        const CreditNote now = co_await std::move(reading);
        co_return sameCredit(Checkout::settledCreditNote(reply, cartNo), now) ? Standing::asVerified
                                                                               : Standing::changed;
    }
    SettlementSearch search(reply, cartNo);
    if (!search.needed())
        co_return Standing::asVerified;
    // The search object carries over from page to page, and pages are read one at a time until it
    // decides. Reaching maxScanPages undecided ends the same way as finding the credit open.
    for (int page = 1; page <= OrderHistoryService::maxScanPages; ++page) {
        auto reading = OrderHistoryService::historyPage(context, page);
        const std::vector<OrderHistoryModel::History> bills = co_await std::move(reading);
        const SettlementSearch::Found found = search.read(bills);
        if (found == SettlementSearch::Found::settled)
            co_return Standing::changed;
        if (found == SettlementSearch::Found::open)
            break;
    }
    co_return Standing::asVerified;
}

CreditRecheck::AfterRefusal CreditRecheck::afterRefusal(std::optional<Standing> standing)
{
    // An empty standing, meaning the check itself failed, compares unequal and so keeps the bill.
    return standing == Standing::changed ? AfterRefusal::verifyAnew : AfterRefusal::keep;
}

QCoro::Task<CreditRecheck::AfterRefusal> CreditRecheck::afterRefusal(QObject *context, CheckoutResponse reply,
                                                                     QString shopId, int cartNo)
{
    // Stays empty if the reading throws: the failure is logged and the bill is kept, so a failed
    // check does not hide the refusal that led to it.
    std::optional<Standing> read;
    try {
        auto reading = standing(context, std::move(reply), std::move(shopId), cartNo);
        read = co_await std::move(reading);
    } catch (...) {
        ErrorLog::logToFile(QStringLiteral("Old credit check after a refused save failed: ")
                            + exceptionText(std::current_exception()));
    }
    co_return afterRefusal(read);
}

// Worked example: Cash 200 and Card 250 against a new total of 200 leave 250 over. Cash gives back
// its 200 and Card 50, so the fields end at 0 and 200.
CreditRecheck::PaymentAnew CreditRecheck::paymentAnew(double newTotal,
                                                      const std::vector<PaymentMath::PaymentField> &typed,
                                                      const QString &creditAction, double creditValue)
{
    PaymentAnew kept;
    kept.payments = typed;
    kept.taken = PaymentMath::paidAmount(typed);
    // Credit is held as a positive value and extras as a negative one, so "P" with -20 gives
    // wasExtras 20. Zero in either field means no choice was made.
    if (creditAction == u"CR" && creditValue > 0)
        kept.wasOnCredit = round2(creditValue);
    if (creditAction == u"P" && creditValue < 0)
        kept.wasExtras = round2(-creditValue);
    // Fields that do not read as amounts are the cashier's to correct, and stay as typed.
    double readable = 0;
    for (const PaymentMath::PaymentField &field : typed) {
        // A negative amount counts as 0, so it cannot cancel money held in another field.
        if (const auto amount = PaymentMath::amountValue(field.second))
            readable += std::max(*amount, 0.0);
        else
            kept.unreadable.push_back(field);
    }
    kept.readable = round2(readable);
    // What the fields that read hold beyond the new total goes back whatever the others hold (an
    // amount is never negative); only what was taken can go back, and a total below zero leaves
    // the customer the rest besides.
    const double over = round2(kept.readable - newTotal);
    // With 450 readable and a new total of 500, nothing goes back and 50 is still due.
    if (over <= 0) {
        // With a field to correct, what is still to pay is not known yet.
        if (kept.unreadable.empty())
            kept.stillDue = round2(newTotal - kept.readable);
        return kept;
    }
    // With 100 readable and a new total of -30, 130 is over: 100 goes back and 30 becomes
    // beyondTaken.
    kept.giveBack = std::min(over, kept.readable);
    kept.beyondTaken = round2(over - kept.giveBack);
    // What goes back leaves the fields, Cash first (the drawer's money), then the others in
    // their order: they show what stays with the shop, and the words name each part by its mode.
    std::vector<size_t> order;
    // Two passes over indices put Cash first for the giving back, while the payments themselves
    // keep their order on the panel.
    for (size_t i = 0; i < kept.payments.size(); ++i) {
        if (kept.payments[i].first == u"Cash")
            order.push_back(i);
    }
    for (size_t i = 0; i < kept.payments.size(); ++i) {
        if (kept.payments[i].first != u"Cash")
            order.push_back(i);
    }
    double back = kept.giveBack;
    for (const size_t i : order) {
        if (back <= 0)
            break;
        PaymentMath::PaymentField &field = kept.payments[i];
        const std::optional<double> amount = PaymentMath::amountValue(field.second);
        // Unreadable fields are left as typed, and empty-handed ones get no entry in givenBackBy.
        if (!amount || *amount <= 0)
            continue;
        const double off = std::min(*amount, back);
        field.second = Comman::formatDouble(round2(*amount - off));
        // Rounded at each step, so that a tiny floating-point remainder does not take a further
        // bite out of the next field.
        back = round2(back - off);
        kept.givenBackBy.emplace_back(field.first, round2(off));
    }
    return kept;
}

QString CreditRecheckText::verifiedAgain(double was, double now)
{
    return QStringLiteral("The customer's old credit was settled or changed on another bill since Verify. The "
                          "bill was verified again: Grand Total ")
        + MoneyFormat::rupees(now) + QStringLiteral(" (it was ") + MoneyFormat::rupees(was) + QStringLiteral(").");
}

QString CreditRecheckText::changedTo(double was, const CreditRecheck::PaymentAnew &kept, double now)
{
    QString text = verifiedAgain(was, now);
    // A choice made on the old figures is dropped, and said so.
    if (kept.wasOnCredit > 0)
        text += QStringLiteral(" ") + MoneyFormat::rupees(kept.wasOnCredit)
            + QStringLiteral(" of it was left on credit: that choice is dropped.");
    if (kept.wasExtras > 0)
        text += QStringLiteral(" ") + MoneyFormat::rupees(kept.wasExtras)
            + QStringLiteral(" of it was booked as Extras: that choice is dropped.");
    // Written without a leading space and ending in the instruction to save again, because it
    // serves as the tail of two different sentences below.
    QString correct;
    if (!kept.unreadable.empty()) {
        QStringList named;
        for (const auto &[mode, typed] : kept.unreadable)
            named << mode + QStringLiteral(" \"") + typed + u'"';
        correct = named.join(QStringLiteral(", "))
            + (named.size() == 1 ? QStringLiteral(" is not an amount") : QStringLiteral(" are not amounts"))
            + QStringLiteral(": correct it, then save again.");
    }
    // Giving back and still being due exclude each other, since paymentAnew() returns before
    // setting the second. This branch therefore returns without looking at stillDue.
    if (kept.giveBack > 0) {
        // The cashier took what the counter showed: what the old credit added goes back, off the
        // mode each part was taken in, and never more than a field held.
        text += QStringLiteral(" Of the ") + MoneyFormat::rupees(kept.readable)
            + (kept.unreadable.empty() ? QStringLiteral(" taken") : QStringLiteral(" taken in the fields that read"))
            + QStringLiteral(", give ") + MoneyFormat::rupees(kept.giveBack) + QStringLiteral(" back");
        // One mode gave back the whole sum, already named, so only the mode follows; several modes
        // are listed with their amounts.
        if (kept.givenBackBy.size() == 1) {
            text += QStringLiteral(" from the ") + kept.givenBackBy.front().first + u'.';
        } else {
            QStringList parts;
            for (const auto &[mode, amount] : kept.givenBackBy)
                parts << MoneyFormat::rupees(amount) + QStringLiteral(" from the ") + mode;
            text += QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + u'.';
        }
        if (kept.beyondTaken > 0)
            text += QStringLiteral(" The new total is below zero: ") + MoneyFormat::rupees(kept.beyondTaken)
                + QStringLiteral(" more is the customer's, to book as Extras.");
        // A field to correct replaces the general closing, so the text does not ask for a save
        // twice.
        return text + u' ' + (correct.isEmpty() ? QStringLiteral("Check the new figures and save again.") : correct);
    }
    if (!correct.isEmpty())
        return text + QStringLiteral(" The payment is shown as typed, and ") + correct;
    if (kept.stillDue > 0) {
        text += QStringLiteral(" ") + MoneyFormat::rupees(kept.stillDue) + QStringLiteral(" is still to pay: collect it")
            + (kept.wasOnCredit > 0 ? QStringLiteral(" or leave it on Credit again") : QString())
            + QStringLiteral(", then save again.");
        return text;
    }
    // Reached when the readable payment needs no money returned, no correction and no further
    // collecting.
    return text + QStringLiteral(" Check the new figures and save again.");
}

// Tests the same fields that add a sentence in changedTo(), so a new sentence there needs its
// field here. beyondTaken is covered by giveBack, because its sentence appears only inside that
// branch.
bool CreditRecheckText::toldToStay(const CreditRecheck::PaymentAnew &kept)
{
    return kept.giveBack > 0 || kept.stillDue > 0 || kept.wasOnCredit > 0 || kept.wasExtras > 0
        || !kept.unreadable.empty();
}
