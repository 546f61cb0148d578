#include "checkout/pendingbillcheck.h"

#include "cartstore/database.h"
#include "checkout/counterbill.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbill.h"
#include "checkout/qtreceiptprinter.h"
#include "common/async.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "orders/orderhistoryservice.h"
#include "printing/orderreceipt.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"

#include <QPointer>

#include <exception>

namespace {
Navigator *navigatorOf(QWidget *context)
{
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *nav = qobject_cast<Navigator *>(o))
            return nav;
    }
    return nullptr;
}

Navigator *closeCounterOf(QWidget *context)
{
    Navigator *nav = navigatorOf(context);
    if (QWidget *counter = nav ? nav->top() : nullptr; counter && counter->isAncestorOf(context))
        nav->pop();
    return nav;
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

namespace {
PendingBill::PageReader historyReader(QWidget *context)
{
    QPointer<QWidget> screen(context);
    return [screen](int page) { return OrderHistoryService::historyPage(screen.data(), page); };
}

/// The bills of a cart emptied after their lost save. They are looked up; none of them takes
/// anything out of the cart, which holds other goods or none. Answers whether one was found
/// saved (and the cashier told so).
QCoro::Task<bool> settleDetachedBills(QWidget *context, int cartNo, std::vector<PendingBill::Entry> bills)
{
    QPointer<QWidget> screen(context);
    auto lookup = PendingBill::lookUp(bills, {}, historyReader(context));
    const PendingBill::Lookup found = co_await std::move(lookup);
    Preferences &prefs = Preferences::instance();
    switch (found.status) {
    case PendingBill::Lookup::Status::unknown:
        // Still not known: kept for a later look-up. The cart's goods are another sale's, so
        // this press may go on without it.
        co_return false;
    case PendingBill::Lookup::Status::notSaved:
        PendingBill::end(prefs, cartNo, bills);
        co_return false;
    case PendingBill::Lookup::Status::saved:
        break;
    }
    PendingBill::end(prefs, cartNo, bills);
    if (screen)
        Async::startGuarded(Comman::showAlertDialog({}, screen, PendingBillText::savedAfterCartEmptied(found),
                                                    QStringLiteral("Bill already saved")));
    co_return true;
}
}

Checkout::FoundBillReceipt Checkout::lostSaveReceipt(ReceiptPrinterPort &fallback)
{
    FoundBillReceipt receipt;
    receipt.print = BillSaver::PrintSetup{PaymentCard::printerPort ? PaymentCard::printerPort : &fallback,
                                          Preferences::instance().getString(PrefKey::printerSize, QString()),
                                          CounterReceiptSwitches::fromPreferences(Preferences::instance())};
    receipt.asTheLostSaveAsked = true;
    return receipt;
}

QCoro::Task<Checkout::PendingCheck> Checkout::settlePendingBill(QWidget *context,
                                                               BillingPageProvider &counter,
                                                               int cartNo, FoundBillReceipt receipt,
                                                               PendingPress press)
{
    Preferences &prefs = Preferences::instance();
    std::vector<PendingBill::Entry> pending = PendingBill::entries(prefs, cartNo);
    if (pending.empty())
        co_return PendingCheck::goOn;
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    std::vector<PendingBill::Entry> detached;
    std::erase_if(pending, [&detached](const PendingBill::Entry &e) {
        if (e.detached)
            detached.push_back(e);
        return e.detached;
    });
    if (!detached.empty()) {
        auto settling = settleDetachedBills(context, cartNo, std::move(detached));
        const bool foundSaved = co_await std::move(settling);
        if (foundSaved && press == PendingPress::billing)
            co_return PendingCheck::stop;
    }
    if (pending.empty() || !holder)
        co_return PendingCheck::goOn;
    std::vector<ProductTableData> asked = holder->cartStore().getAllCartProduct(cartNo);
    auto lookup = PendingBill::lookUp(pending, asked, historyReader(context));
    PendingBill::Lookup found = co_await std::move(lookup);
    // The history may take a while to answer: a line that joined the cart meanwhile is not in
    // the saved bill, and emptying the cart would let it leave unbilled.
    if (found.sameGoods && holder && holder->cartStore().getAllCartProduct(cartNo) != asked)
        found.sameGoods = false;
    // Cancelling ends whatever the cart holds: a bill found saved empties it as its save would.
    if (press == PendingPress::cancel)
        found.sameGoods = true;
    const auto tell = [&screen](const QString &text) {
        if (screen)
            Comman::showSnackBar(screen, text);
    };
    switch (found.status) {
    case PendingBill::Lookup::Status::notSaved:
        if (press == PendingPress::cancel)
            PendingBill::end(prefs, cartNo, pending);
        co_return PendingCheck::goOn;
    case PendingBill::Lookup::Status::unknown: {
        if (press == PendingPress::billing || !screen) {
            tell(PendingBillText::historyUnread);
            co_return PendingCheck::stop;
        }
        // The look-up is over: the counter's busy overlay must not cover the question.
        if (holder)
            holder->setShowProgressPar(false);
        auto asking = Comman::askTwoWays(screen, QStringLiteral("Keep it"), QStringLiteral("Cancel and forget it"),
                                         PendingBillText::mayHaveBeenSaved(pending),
                                         QStringLiteral("Bill may have been saved"));
        const bool drop = co_await std::move(asking);
        if (!drop)
            co_return PendingCheck::stop;
        PendingBill::end(prefs, cartNo, pending);
        co_return PendingCheck::goOn;
    }
    case PendingBill::Lookup::Status::saved:
        break;
    }
    // The back end booked the bill: its goods are sold. Its sale ends here, whatever the
    // counter shows, and the cart no longer waits on it.
    PendingBill::end(prefs, cartNo, pending);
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
        if (screen) {
            // The A4 invoice of the bill opens over the counter, which keeps the goods added.
            PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
            Async::startGuarded(Comman::showAlertDialog({}, screen,
                                                        withMore(PendingBillText::savedGoodsTakenOut(found), more),
                                                        QStringLiteral("Bill already saved")));
        }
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
            PaymentCard::openBusinessInvoice(nav, found.sent->lines, found.sent->a4Asked);
    }
    co_return PendingCheck::saleEnded;
}

std::vector<Checkout::KeptBill> Checkout::keptBills()
{
    std::vector<KeptBill> kept;
    const Preferences &prefs = Preferences::instance();
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        for (PendingBill::Entry &bill : PendingBill::entries(prefs, cartNo))
            kept.push_back({cartNo, std::move(bill)});
    }
    return kept;
}

QCoro::Task<bool> Checkout::settleBillsBeforeLogout(QWidget *context)
{
    QPointer<QWidget> screen(context);
    Preferences &prefs = Preferences::instance();
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        const std::vector<PendingBill::Entry> bills = PendingBill::entries(prefs, cartNo);
        if (bills.empty() || !screen)
            continue;
        auto lookup = PendingBill::lookUp(bills, {}, historyReader(screen));
        const PendingBill::Lookup found = co_await std::move(lookup);
        if (found.status == PendingBill::Lookup::Status::unknown)
            continue;
        PendingBill::end(prefs, cartNo, bills);
        if (found.status != PendingBill::Lookup::Status::saved || !screen)
            continue;
        // Found saved: it ends as its save would, its receipt printed when that save was to
        // print it. The cart itself goes with the logout.
        QString more;
        if (found.entry && !found.entry->detached) {
            QtReceiptPrinter systemPrinter(screen);
            std::optional<LoginResponse> session = BillingPosScreen::shopInfo;
            auto ending = endFoundSale(found, lostSaveReceipt(systemPrinter), std::move(session), cartNo);
            more = co_await std::move(ending);
        }
        if (screen)
            Comman::showSnackBar(screen, withMore(PendingBillText::alreadySaved(found), more));
    }
    co_return true;
}
