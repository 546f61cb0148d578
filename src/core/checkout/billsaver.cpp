/*
 * Carries a bill through one save as a coroutine: check it, build the update map, hand it to the
 * injected sender, turn the answer or exception into a Result, then run the success steps. save()
 * raises m_busy before its first suspension, which is what keeps two saves from overlapping.
 * completeSaved() is static and leaves m_busy alone, so it can also finish a bill that was booked
 * earlier. The cart and preference stores are held by reference or pointer across suspensions, so
 * they must outlive the task.
 */
#include "checkout/billsaver.h"

#include "backend/apiclient.h"
#include "backend/backendrefusal.h"
#include "backend/checkoutupdatenetwork.h"
#include "cartstore/database.h"
#include "checkout/refundinfull.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "printing/receiptprinting.h"

#include <nlohmann/json.hpp>

#include <QPointer>

BillSaver::BillSaver(UpdateSender sender, QObject *parent)
    : QObject(parent), m_sender(std::move(sender))
{
}

BillSaver::UpdateSender BillSaver::dataModeSender(QObject *context, std::function<void()> retry)
{
    // The sender may run long after it is made; the QPointer reads null once the context object is
    // destroyed, so no dangling pointer is passed on.
    QPointer<QObject> guard(context);
    return [guard, retry](nlohmann::ordered_json map) -> QCoro::Task<int> {
        // Read at each send, not when the sender is made, so a changed mode applies from the next
        // save.
        if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N"))
            == QLatin1String("Y"))
            co_return co_await Databasehelper::instance().checkout_update(std::move(map));
        co_return co_await CheckoutUpdateNetwork::hitCheckoutUpdate(guard.data(), std::move(map),
                                                                    retry);
    };
}

void BillSaver::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

QCoro::Task<BillSaver::Result> BillSaver::save(Bill bill, std::optional<PrintSetup> print,
                                               Database &carts, Preferences &store,
                                               std::function<void()> aboutToSend)
{
    if (m_busy)
        co_return Result{};
    PaymentMath::SaveCheck check;
    // A bill flagged verified but holding no reply is checked as unverified, because the reply is
    // dereferenced further down.
    check.verified = bill.verified && bill.reply.has_value();
    check.dueAmount = bill.dueAmount;
    check.grandTotal = bill.figures.grandTotal;
    check.creditAction = bill.figures.creditAction;
    check.creditValue = bill.figures.creditValue;
    check.payments = bill.figures.payments;
    check.noGoods = bill.rows.empty();
    // The return rule below may replace this text, but a return whose amounts do not read as
    // numbers keeps the general refusal.
    std::optional<QString> refusal = PaymentMath::saveRefusal(check);
    // A return names the refund it must pay out, once its amounts read as numbers.
    if (bill.cartNo == Checkout::returnCart && check.verified
        && PaymentMath::paidAmount(check.payments) && !Checkout::paysOutInFull(check))
        refusal = Checkout::refundInFullText(check.grandTotal);
    if (refusal)
        co_return Result{Outcome::refused, *refusal};
    if (!bill.session)
        co_return Result{Outcome::refused, BillSaveText::notSaved};

    // Nothing suspends between the busy test and this call, so a second press cannot slip in
    // between.
    setBusy(true);
    // Stays 0 when anything below throws, which leads into the not-saved branch.
    int answer = 0;
    QString failure;
    QString refusedWith;
    bool noReply = false;
    try {
        // Built inside the try and before aboutToSend: if the builder throws, nothing is noted as
        // sent and nothing goes out.
        nlohmann::ordered_json map = Checkout::buildCheckoutUpdate(*bill.reply, bill.figures,
                                                                   *bill.session, bill.cartNo);
        if (aboutToSend)
            aboutToSend();
        answer = co_await m_sender(std::move(map));
    } catch (const OutcomeUnknown &e) {
        noReply = true;
        failure = exceptionText(e);
    } catch (const BackendRefusal &e) {
        failure = exceptionText(e);
        refusedWith = e.words();
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    // A sender that answers 0 without throwing also ends here; failure is then empty and nothing
    // is logged.
    if (answer != 1) {
        setBusy(false);
        if (!failure.isEmpty())
            ErrorLog::logToFile(QStringLiteral("Checkout update failed: ") + failure);
        if (noReply)
            co_return Result{Outcome::outcomeUnknown, BillSaveText::outcomeUnknown};
        co_return Result{Outcome::notSaved,
                         refusedWith.isEmpty() ? BillSaveText::notSaved : BillSaveText::refused(refusedWith),
                         refusedWith};
    }

    // Busy stays true through the receipt and the emptying of the cart, so no new save starts on
    // rows already booked.
    auto completing = completeSaved(std::move(bill), std::move(print), &carts, store);
    Result result = co_await std::move(completing);
    setBusy(false);
    co_return result;
}

QCoro::Task<BillSaver::Result> BillSaver::completeSaved(Bill bill, std::optional<PrintSetup> print,
                                                        Database *carts, Preferences &store)
{
    // Saved: from here on every step runs, whatever the printer does.
    Result result{Outcome::saved, {}};
    if (print && print->port && bill.reply) {
        OnDoneBottomLayout::PrintJob job;
        job.mode = OnDoneBottomLayout::PrintMode::current;
        job.shop = bill.session;
        job.current = ReceiptBill{*bill.reply, bill.rows,
                                  ReceiptFigures{bill.figures.subtotal, bill.figures.instantDiscount,
                                                 bill.figures.grandTotal, bill.figures.creditAction,
                                                 bill.figures.creditValue}};
        job.printerSize = print->printerSize;
        job.counter = print->counter;
        // Caught here so that a printer exception cannot skip the cart and last-bill steps below.
        try {
            co_await OnDoneBottomLayout::callToPrint(*print->port, store, std::move(job));
        } catch (const std::exception &) {
            result = Result{Outcome::savedPrintFailed, BillSaveText::printFailed};
        }
    }
    if (carts)
        carts->deleteProductInCart(bill.cartNo);
    // Written after a failed receipt too, so that the bill can be printed again.
    if (bill.reply)
        Checkout::storeLastBill(store, *bill.reply, bill.figures);
    co_return result;
}

QString BillSaveText::refused(const QString &words)
{
    return QStringLiteral("The bill was not saved: the server answered \u201C") + words
        + QStringLiteral("\u201D. Please try again.");
}
