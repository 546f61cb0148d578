#include "checkout/pendingbillcheck.h"

#include "cartstore/database.h"
#include "checkout/counterbill.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbill.h"
#include "common/async.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "orders/orderhistoryservice.h"
#include "printing/orderreceipt.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"

#include <QPointer>

#include <exception>

namespace {
Navigator *closeCounterOf(QWidget *context)
{
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *nav = qobject_cast<Navigator *>(o)) {
            if (QWidget *counter = nav->top(); counter && counter->isAncestorOf(context))
                nav->pop();
            return nav;
        }
    }
    return nullptr;
}

/// The found bill's receipt and last-bill preferences, as its own save would have left them:
/// from the bill the counter kept of that save, whose figures and payments are those booked,
/// whatever the counter shows now; without it the receipt is the order history's reprint.
/// Answers a text to add to what the cashier is told (empty when all went well).
QCoro::Task<QString> endFoundSale(PendingBill::Lookup found, Checkout::FoundBillReceipt receipt,
                                  std::optional<LoginResponse> session, int cartNo)
{
    Preferences &prefs = Preferences::instance();
    std::optional<BillSaver::PrintSetup> print = receipt.print;
    if (receipt.asTheLostSaveAsked && !(found.sent && found.sent->printAsked))
        print.reset();
    if (found.sent && found.sent->reply) {
        BillSaver::Bill bill;
        bill.reply = found.sent->reply;
        bill.figures = found.sent->figures;
        bill.rows = found.sent->rows;
        bill.session = std::move(session);
        bill.cartNo = cartNo;
        auto completing = BillSaver::completeSaved(std::move(bill), std::move(print), nullptr, prefs);
        const BillSaver::Result done = co_await std::move(completing);
        co_return done.outcome == BillSaver::Outcome::savedPrintFailed ? PendingBillText::receiptFailed
                                                                       : QString();
    }
    // A bill remembered without its save's reply: the history record is all there is, and the
    // last-bill preferences, which need that reply, stay as they were.
    if (!print || !print->port || !found.bill)
        co_return QString();
    bool printed = true;
    try {
        auto printing = OrderReceipt::printOnReceiptPrinter(*print->port, prefs, *found.bill, print->printerSize,
                                                            OrderReceipt::Switches::fromPreferences(prefs));
        co_await std::move(printing);
    } catch (const std::exception &) {
        printed = false;
    }
    co_return printed ? QString() : PendingBillText::receiptFailed;
}

QString withMore(const QString &text, const QString &more)
{
    if (more.isEmpty())
        return text;
    return text + (text.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + more;
}
}

QCoro::Task<Checkout::PendingCheck> Checkout::settlePendingBill(QWidget *context,
                                                               BillingPageProvider &counter,
                                                               int cartNo, FoundBillReceipt receipt)
{
    Preferences &prefs = Preferences::instance();
    std::vector<PendingBill::Entry> pending = PendingBill::entries(prefs, cartNo);
    if (pending.empty())
        co_return PendingCheck::goOn;
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    PendingBill::PageReader read = [screen](int page) {
        return OrderHistoryService::historyPage(screen.data(), page);
    };
    std::vector<ProductTableData> asked = counter.cartStore().getAllCartProduct(cartNo);
    auto lookup = PendingBill::lookUp(std::move(pending), asked, std::move(read));
    PendingBill::Lookup found = co_await std::move(lookup);
    // The history may take a while to answer: a line that joined the cart meanwhile is not in
    // the saved bill, and emptying the cart would let it leave unbilled.
    if (found.sameGoods && holder && holder->cartStore().getAllCartProduct(cartNo) != asked)
        found.sameGoods = false;
    const auto tell = [&screen](const QString &text) {
        if (screen)
            Comman::showSnackBar(screen, text);
    };
    switch (found.status) {
    case PendingBill::Lookup::Status::notSaved:
        co_return PendingCheck::goOn;
    case PendingBill::Lookup::Status::unknown:
        tell(PendingBillText::historyUnread);
        co_return PendingCheck::stop;
    case PendingBill::Lookup::Status::saved:
        break;
    }
    // The back end booked the bill: its goods are sold. Its sale ends here, whatever the
    // counter shows, and the cart no longer waits on it.
    PendingBill::forget(prefs, cartNo);
    const bool goodsKnown = found.sent && !found.sent->rows.empty();
    if (!found.sameGoods && !goodsKnown) {
        // Emptying the cart would let goods added since leave unbilled.
        if (holder && holder->isVerified())
            holder->setVerified(false);
        tell(PendingBillText::savedButCartChanged(found));
        co_return PendingCheck::stop;
    }
    QString more;
    if (holder && screen) {
        auto ending = endFoundSale(found, std::move(receipt), holder->shopDetail(), cartNo);
        more = co_await std::move(ending);
    }
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
    if (!found.sameGoods) {
        // Goods were added since the lost save: the bill's own leave the cart, the rest is
        // the next bill, to be verified afresh.
        if (holder) {
            PendingBill::takeOutBilled(holder->cartStore(), cartNo, found.sent->rows);
            holder->resetChakoutFromCart();
        }
        if (screen)
            Async::startGuarded(Comman::showAlertDialog({}, screen,
                                                        withMore(PendingBillText::savedGoodsTakenOut(found), more),
                                                        QStringLiteral("Bill already saved")));
        co_return PendingCheck::stop;
    }
    if (holder) {
        holder->cartStore().deleteProductInCart(cartNo);
        CounterBill::resetAfterSave(*holder, cartNo);
    }
    tell(withMore(PendingBillText::alreadySaved(found), more));
    if (screen) {
        Navigator *nav = closeCounterOf(screen);
        if (found.sent)
            PaymentCard::openBusinessInvoice(nav, found.sent->lines);
    }
    co_return PendingCheck::saleEnded;
}
