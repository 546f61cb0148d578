#pragma once

#include "checkout/paymentmath.h"
#include "records/checkout.h"
#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

#include <vector>

class QObject;

/// Whether the old credit a verified bill settles is still the customer's open credit when the
/// bill is saved. Two tills (or two carts) can verify one customer side by side: the first to
/// save collects the debt, and the other must not collect it again.
namespace CreditRecheck {

/// The credit `offered` (none: nullptr) is the open credit `now` shows: the same order, flag and
/// amount, or none on both sides.
bool sameCredit(const CheckoutWithregisterModel::Records *offered, const CreditNote &now);

/// Looks through the shop's saved bills, newest first, for another bill that settled the old
/// credit a Verify reply offers. The bill that left that credit is older than every bill that
/// can settle it, so the search ends there.
class SettlementSearch
{
public:
    SettlementSearch(const CheckoutResponse &reply, int cartNo);

    /// The bill settles an old credit, so there is something to look for.
    bool needed() const { return !m_credit.isEmpty(); }

    enum class Found {
        /// Nothing decided yet: read the next (older) page.
        readOn,
        /// Another saved bill settled it (settledBy names that bill's order).
        settled,
        /// It is still open: the search reached the bill that left it, or the end of the history.
        open,
    };
    Found read(const std::vector<OrderHistoryModel::History> &page);
    QString settledBy() const { return m_settledBy; }

private:
    QString m_credit;
    QString m_own;
    QString m_settledBy;
};

enum class Standing {
    /// As the Verify showed it: the save may settle it.
    asVerified,
    /// Settled or changed since by another bill: the bill is to be verified again.
    changed,
};

/// Looks the customer's old credit up in the data mode: in the shop file, the customer's credit
/// row; on the back end, its saved bills (a read: it creates no order). A bill that settles no
/// old credit (a return, a customer who owed nothing) needs no read on the back end. Throws
/// when the credit cannot be read.
QCoro::Task<Standing> standing(QObject *context, CheckoutResponse reply, QString shopId, int cartNo);

/// What a Save the back end (or the shop file) refused leaves of a verified bill.
enum class AfterRefusal {
    /// The bill as the cashier made it: verified, with its figures, payment and credit choice;
    /// the refusal's own reason is told.
    keep,
    /// The old credit no longer stands as the Verify showed it: the bill is verified anew.
    verifyAnew,
};
/// Decided by the credit's standing read after the refusal, as before the Save: only a credit
/// known to have moved is a reason known. Not read (`standing` none: the read failed) the bill
/// is kept, and the next Save checks the credit again before it sends anything.
AfterRefusal afterRefusal(std::optional<Standing> standing);
/// Reads the standing (CreditRecheck::standing) and decides by it. A read that fails is logged
/// and keeps the bill.
QCoro::Task<AfterRefusal> afterRefusal(QObject *context, CheckoutResponse reply, QString shopId, int cartNo);

/// The cashier's payment on a bill verified anew, worked out from what the payment fields held
/// (`typed`) and the credit choice made on the old figures. The fields never show money that
/// was not taken: each keeps what was typed in it, less what goes back when the fields that read
/// hold more than the new total, taken off Cash first, then off the other fields in their order,
/// and each part named by its mode. What goes back is never more than the fields held: a new
/// total below zero gives back all that was taken, and names the rest as the customer's besides.
/// A field whose text does not read as an amount keeps it as typed, the cashier corrects it;
/// what the others hold beyond the new total goes back all the same (an amount is never
/// negative), and otherwise they stay as typed too. A part that was left on credit, or booked as
/// extras, is not carried over: the choice was made on the old figures and is asked again, never
/// filled with a payment.
struct PaymentAnew
{
    std::vector<PaymentMath::PaymentField> payments;
    /// What the fields held, when they read as amounts.
    std::optional<double> taken;
    /// What the fields that read as amounts held.
    double readable = 0;
    /// Of `readable`, what goes back to the customer: never more than it.
    double giveBack = 0;
    /// What a new total below zero leaves the customer besides all that was taken going back.
    double beyondTaken = 0;
    /// `giveBack` by the mode it comes off, in the order it is taken off (Cash first).
    std::vector<std::pair<QString, double>> givenBackBy;
    /// What is still to collect, or to leave on credit again.
    double stillDue = 0;
    /// The part that was left on credit ("CR") before: 0 when none.
    double wasOnCredit = 0;
    /// The part that was booked as extras ("P") before: 0 when none.
    double wasExtras = 0;
    /// The fields whose text does not read as an amount, as typed.
    std::vector<PaymentMath::PaymentField> unreadable;
};
PaymentAnew paymentAnew(double newTotal, const std::vector<PaymentMath::PaymentField> &typed,
                        const QString &creditAction, double creditValue);
}

/// The counter's words when a bill's old credit moved since its Verify.
namespace CreditRecheckText {
/// The head of the words once the bill was verified again: the grand total now beside the one
/// verified before.
QString verifiedAgain(double was, double now);
/// The whole words, with the payment kept (CreditRecheck::paymentAnew): a dropped credit or extras
/// choice, what goes back and off which mode, or what is still to collect, and a field to correct.
QString changedTo(double was, const CreditRecheck::PaymentAnew &kept, double now);
/// Whether those words are to stay until read: money goes back, is still to collect, a choice
/// was dropped or a field is to be corrected.
bool toldToStay(const CreditRecheck::PaymentAnew &kept);
inline const QString changedTitle = QStringLiteral("Old credit settled elsewhere");
inline const QString notVerified = QStringLiteral(
    "The customer's old credit was settled or changed on another bill since Verify. Nothing was "
    "saved: verify the customer again.");
inline const QString unreadable = QStringLiteral(
    "The customer's old credit could not be checked, so nothing was saved. Please try again.");
}
