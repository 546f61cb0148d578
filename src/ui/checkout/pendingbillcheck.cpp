#include "checkout/pendingbillcheck.h"

#include "cartstore/database.h"
#include "checkout/counterbill.h"
#include "checkout/customercard.h"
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
#include "shell/heldnote.h"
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

/// The bill was found saved: its sale ends as its save would have. Answers how the press goes on.
QCoro::Task<Checkout::PendingCheck> endFoundBill(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder,
                                                 int cartNo, PendingBill::Lookup found,
                                                 std::vector<PendingBill::Entry> pending,
                                                 Checkout::FoundBillReceipt receipt, Checkout::PendingPress press)
{
    // The back end booked the bill: its goods are sold, and the cart no longer waits on it.
    PendingBill::end(Preferences::instance(), cartNo, pending);
    const bool held = holder && found.entry
        && PendingBill::standsFor(*found.entry, holder->cartStore().getAllCartProduct(cartNo));
    QString more;
    if (holder && screen) {
        auto ending = endFoundSale(found, std::move(receipt), holder->shopDetail(), cartNo);
        more = co_await std::move(ending);
    }
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
    if (!held) {
        // Kept by an older version, which let the cart change after the lost save: nothing
        // tells that bill's goods from the others, so the cart stays as it is.
        if (holder && holder->isVerified())
            holder->setVerified(false);
        if (screen) {
            if (found.sent)
                PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
            Async::startGuarded(Comman::showAlertDialog({}, screen,
                                                        withMore(PendingBillText::savedButCartChanged(found), more),
                                                        QStringLiteral("Bill already saved")));
        }
        co_return Checkout::PendingCheck::stop;
    }
    if (holder) {
        holder->cartStore().deleteProductInCart(cartNo);
        CounterBill::resetAfterSave(*holder, cartNo);
    }
    if (!screen)
        co_return press == Checkout::PendingPress::change ? Checkout::PendingCheck::goOn
                                                          : Checkout::PendingCheck::saleEnded;
    Comman::showSnackBar(screen, withMore(PendingBillText::alreadySaved(found), more));
    if (press == Checkout::PendingPress::change) {
        // The counter stays for the change, the next sale's, which starts without the customer
        // of the bill found saved; its A4 invoice opens over the counter.
        CustomerCard::mobileEditingController().clear();
        if (found.sent)
            PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
        co_return Checkout::PendingCheck::goOn;
    }
    Navigator *nav = closeCounterOf(screen);
    if (found.sent)
        PaymentCard::openBusinessInvoice(nav, found.sent->lines, found.sent->a4Asked);
    co_return Checkout::PendingCheck::saleEnded;
}

/// The bill was found not saved while its goods still stand in the cart, which is about to
/// change: the cashier bills them now (the cart stays, the change does not go on) or takes them
/// out (the cart is emptied as after a cancelled bill, and the change goes on). Answers whether
/// the change goes on.
QCoro::Task<bool> tellNotSavedBill(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder, int cartNo,
                                   std::vector<PendingBill::Entry> pending)
{
    if (!screen || !holder)
        co_return false;
    auto asking = Comman::askTwoWays(screen, PendingBillText::billNowChoice, PendingBillText::takeOutChoice,
                                     PendingBillText::notSaved(pending), PendingBillText::notSavedTitle);
    const bool takeOut = co_await std::move(asking);
    if (!takeOut || !screen || !holder)
        co_return false;
    holder->cartStore().deleteProductInCart(cartNo);
    CounterBill::resetAfterSave(*holder, cartNo);
    CustomerCard::mobileEditingController().clear();
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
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
    const std::vector<PendingBill::Entry> pending = PendingBill::entries(Preferences::instance(), cartNo);
    if (pending.empty())
        co_return PendingCheck::goOn;
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    const bool wasBusy = counter.showProgressPar();
    struct Learnt
    {
        PendingBill::Lookup found;
        PendingCheck check = PendingCheck::goOn;
    };
    auto learnt = std::make_shared<Learnt>();
    HeldNote::Hold hold;
    hold.what = PendingBillText::billsText(pending);
    hold.sentAt = pending.front().sentAt;
    hold.whereToLook = PendingBillText::whereToLook;
    hold.lookUp = [screen, pending, learnt, press]() -> QCoro::Task<PendingWrite::Outcome> {
        auto lookup = PendingBill::lookUp(pending, historyReader(screen.data()));
        learnt->found = co_await std::move(lookup);
        // The same order sent again is booked once, whether or not the first save lands.
        if (learnt->found.notFoundYet && press == PendingPress::sameOrder)
            co_return PendingWrite::Outcome::notSaved;
        co_return learnt->found.status;
    };
    hold.notFoundYet = [learnt] { return learnt->found.notFoundYet ? PendingBillText::notFoundYet : QString(); };
    hold.afterDrop = PendingBillText::afterDrop;
    hold.endSaved = [screen, holder, cartNo, pending, learnt, receipt, press]() -> QCoro::Task<> {
        auto ending = endFoundBill(screen, holder, cartNo, learnt->found, pending, receipt, press);
        learnt->check = co_await std::move(ending);
    };
    hold.endNotSaved = [cartNo, pending] { PendingBill::end(Preferences::instance(), cartNo, pending); };
    // A Save or Verify bills the goods found not saved; any other change would mix them with
    // what comes next, unseen, so the cashier decides what they are first.
    if (press == PendingPress::change)
        hold.tellNotSaved = [screen, holder, cartNo, pending] { return tellNotSavedBill(screen, holder, cartNo, pending); };
    // The counter's own overlay refuses every scan, key and click meanwhile: a line that
    // joined the cart during the look-up would be emptied with the bill found saved.
    hold.busy = [holder](bool busy) {
        if (holder)
            holder->setShowProgressPar(busy);
    };
    auto asking = HeldNote::beforeChange(context, std::move(hold));
    const bool goOn = co_await std::move(asking);
    // The press that was already busy (Verify, Save) goes on as it was.
    if (wasBusy && holder && learnt->check != PendingCheck::saleEnded)
        holder->setShowProgressPar(true);
    co_return goOn ? learnt->check : PendingCheck::stop;
}

QCoro::Task<bool> Checkout::beforeCartChange(QWidget *context, BillingPageProvider &counter, int cartNo)
{
    // A bill found saved prints its receipt when its own save was to print it.
    QtReceiptPrinter systemPrinter(context);
    auto settle = settlePendingBill(context, counter, cartNo, lostSaveReceipt(systemPrinter), PendingPress::change);
    co_return co_await std::move(settle) == PendingCheck::goOn;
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
        auto lookup = PendingBill::lookUp(bills, historyReader(screen));
        const PendingBill::Lookup found = co_await std::move(lookup);
        if (found.status == PendingBill::Lookup::Status::unknown)
            continue;
        PendingBill::end(prefs, cartNo, bills);
        if (found.status != PendingBill::Lookup::Status::saved || !screen)
            continue;
        // Found saved: it ends as its save would, its receipt printed when that save was to
        // print it. The cart itself goes with the logout.
        QString more;
        if (found.entry) {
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
