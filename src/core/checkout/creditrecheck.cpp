#include "checkout/creditrecheck.h"

#include "checkout/checkoutbuilders.h"
#include "common/comman.h"
#include "common/money.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "orders/orderhistoryservice.h"

#include <cmath>

namespace {
QString textOf(const Json::Value &value)
{
    return value.isNull() ? QString() : value.toText();
}
}

bool CreditRecheck::sameCredit(const CheckoutWithregisterModel::Records *offered, const CreditNote &now)
{
    const CheckoutWithregisterModel::Records *open =
        now.records && !now.records->empty() ? &now.records->front() : nullptr;
    if (!offered || !open)
        return !offered && !open;
    return offered->orderId.value_or(QString()) == open->orderId.value_or(QString())
        && offered->creditFlag.value_or(QString()) == open->creditFlag.value_or(QString())
        && offered->creditAmount == open->creditAmount;
}

CreditRecheck::SettlementSearch::SettlementSearch(const CheckoutResponse &reply, int cartNo)
    : m_own(reply.orderId.value_or(QString()))
{
    if (const auto *old = Checkout::settledCreditNote(reply, cartNo))
        m_credit = old->orderId.value_or(QString());
}

CreditRecheck::SettlementSearch::Found
CreditRecheck::SettlementSearch::read(const std::vector<OrderHistoryModel::History> &page)
{
    if (page.empty())
        return Found::open;
    for (const OrderHistoryModel::History &bill : page) {
        if (!bill.order)
            continue;
        const QString id = textOf(bill.order->id);
        if (id == m_credit)
            return Found::open;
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
    if (cartNo == Checkout::returnCart)
        co_return Standing::asVerified;
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == QLatin1String("Y")) {
        const std::optional<double> user = Comman::tryParseDouble(reply.userId);
        if (!user || !std::isfinite(*user))
            co_return Standing::asVerified;
        auto reading = Databasehelper::instance().getusersCreditNote(Comman::wholePartText(*user), shopId);
        const CreditNote now = co_await std::move(reading);
        co_return sameCredit(Checkout::settledCreditNote(reply, cartNo), now) ? Standing::asVerified
                                                                               : Standing::changed;
    }
    SettlementSearch search(reply, cartNo);
    if (!search.needed())
        co_return Standing::asVerified;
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

double CreditRecheckText::toGiveBack(double total, std::optional<double> taken)
{
    return taken && *taken > total ? round2(*taken - total) : 0.0;
}

QString CreditRecheckText::changedTo(double was, double now, std::optional<double> taken)
{
    const auto rupees = [](double amount) -> QString { return QStringLiteral("\u20B9") + Comman::formatDouble(amount); };
    QString text = QStringLiteral("The customer's old credit was settled or changed on another bill since Verify. The "
                                  "bill was verified again: Grand Total ")
        + rupees(now) + QStringLiteral(" (it was ") + rupees(was) + QStringLiteral(").");
    // The cashier took what the counter showed: what the old credit added goes back.
    if (const double back = toGiveBack(now, taken); back > 0)
        text += QStringLiteral(" Of the ") + rupees(*taken) + QStringLiteral(" taken, give ") + rupees(back)
            + QStringLiteral(" back.");
    return text + QStringLiteral(" Check the new figures and save again.");
}
