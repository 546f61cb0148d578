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
#include "counter/cartscreen.h"
#include "counter/scankeyfilter.h"
#include "orders/orderhistoryservice.h"
#include "printing/orderreceipt.h"
#include "shell/commandialogs.h"
#include "shell/heldnote.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"
#include "shell/zandrelapp.h"

#include <QPointer>
#include <QScopeGuard>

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

/// A press that changes the cart's goods: a change, or the cart emptied.
bool changesCart(Checkout::PendingPress press)
{
    using Checkout::PendingPress;
    return press == PendingPress::change || press == PendingPress::emptying;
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
                                                 Checkout::FoundBillReceipt receipt, Checkout::PendingPress press,
                                                 std::optional<Checkout::BillFigures> shown)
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
        co_return changesCart(press) ? Checkout::PendingCheck::goOn : Checkout::PendingCheck::saleEnded;
    Comman::showSnackBar(screen, withMore(PendingBillText::alreadySaved(found), more));
    // The counter shows other figures than the save that went through booked: the customer paid
    // or is about to pay what the counter shows, so the cashier is told what was booked before
    // the next customer comes.
    const QString otherwise = shown && found.sent
        ? PendingBillText::bookedOtherwise(found.sent->figures, *shown)
        : QString();
    if (changesCart(press)) {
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
    if (!otherwise.isEmpty() && nav)
        Async::startGuarded(Comman::showAlertDialog({}, nav, PendingBillText::alreadySaved(found) + QStringLiteral(". ")
                                                                  + otherwise,
                                                    QStringLiteral("Booked otherwise")));
    co_return Checkout::PendingCheck::saleEnded;
}

/// The counter screen `context` belongs to, or the one on top of its navigator; null when
/// there is none.
BillingPosScreen *counterScreenOf(QWidget *context)
{
    for (QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *counter = qobject_cast<BillingPosScreen *>(w))
            return counter;
    }
    Navigator *nav = navigatorOf(context);
    return nav ? qobject_cast<BillingPosScreen *>(nav->top()) : nullptr;
}

/// A bill found not saved whose goods the cart still holds, billed now: the counter takes
/// back what the bill was sent with (its Verify reply, so the same order, which the back end
/// books once however often it is sent; its customer, figures, credit and the amounts its
/// payment card showed), ready for its Save. The counter after a restart or a reopening has
/// lost all of it, and a new Verify would bill the goods under a new order, its whole total
/// in Cash. A bill kept without what was sent leaves the goods alone.
void putBackSentBill(BillingPosScreen *counterScreen, BillingPageProvider &counter, int cartNo,
                     const std::vector<PendingBill::Entry> &pending)
{
    // The cart holds what the last of them was sent with.
    if (pending.empty() || !pending.back().sent || !pending.back().sent->reply)
        return;
    const PendingBill::Sent &sent = *pending.back().sent;
    const Checkout::BillFigures &f = sent.figures;
    BillingPosScreen::productForCheckoutt = sent.lines;
    counter.setTotal(f.subtotal);
    counter.setCheckoutResponse(*sent.reply, cartNo);
    BillingPageProvider::Verification bill;
    bill.userMobile = sent.mobile;
    bill.isVerified = true;
    bill.grandTotal = f.grandTotal;
    bill.instantDiscount = f.instantDiscount;
    bill.isSkipVisible = false;
    bill.isSkipNumber = sent.skipped;
    bill.roundOff = f.roundOff;
    bill.roundedOff = PaymentMath::amountValue(f.roundOff).value_or(0) != 0;
    bill.payment.mode = f.payments.empty() ? QStringLiteral("Cash") : f.payments.front().first;
    for (const auto &[mode, amount] : f.payments) {
        if (!bill.payment.values.contains(mode))
            bill.payment.values.insert(mode, amount);
    }
    bill.payment.creditAction = f.creditAction;
    bill.payment.creditValue = f.creditValue;
    counter.setVerification(bill);
    counter.setUserMobileInUserSession(sent.mobile, cartNo);
    CustomerCard::mobileEditingController().setText(sent.mobile);
    // Last: the card shows the amounts as they were, and nothing after refills them.
    if (auto *card = counterScreen ? counterScreen->findChild<PaymentCard *>() : nullptr)
        card->showPayments(f.payments);
}

/// Whether a Save or Verify may bill the goods of the cart's kept bills, found not saved, with
/// what the counter shows: it shows the bill they were last sent with, verified for its order as
/// in the run that sent it, or nothing was kept that could be put back.
bool showsSentBill(const BillingPageProvider &counter, const std::vector<PendingBill::Entry> &pending)
{
    if (pending.empty() || !pending.back().sent || !pending.back().sent->reply)
        return true;
    const CheckoutResponse *shown = counter.verifiedReply();
    return shown && shown->orderId == pending.back().sent->reply->orderId;
}

/// Whether the press, once the kept bill is dropped, goes on with the bill as it was sent, under
/// its order: a Save or a change of its figures on the counter that shows it, or a Verify that
/// keeps that order (the goods and customer as they were sent). Anything else bills the goods
/// as a new order.
bool keepsSentOrder(const BillingPageProvider &counter, int cartNo, const std::vector<PendingBill::Entry> &pending,
                    Checkout::PendingPress press)
{
    using Checkout::PendingPress;
    if (changesCart(press) || press == PendingPress::customer || press == PendingPress::verifyAnew)
        return false;
    if (pending.empty() || !pending.back().sent || !pending.back().sent->reply || !showsSentBill(counter, pending))
        return false;
    if (press == PendingPress::figures || press == PendingPress::sameOrder)
        return true;
    const PendingBill::Sent &sent = *pending.back().sent;
    const QString mobile = counter.isSkipNumber() ? QString() : counter.userMobile();
    return PendingBill::standsFor(pending.back(), counter.cartStore().getAllCartProduct(cartNo))
        && mobile == (sent.skipped ? QString() : sent.mobile);
}

/// The "Bill not saved" question over `screen`, at the counter (`logoutCart` 0) or at a logout
/// that found the bills of that cart not saved: true when the cashier takes the goods out.
QCoro::Task<bool> askNotSaved(QWidget *screen, std::vector<PendingBill::Entry> pending, int logoutCart = 0)
{
    auto asking = Comman::askTwoWays(screen, PendingBillText::billNowChoice, PendingBillText::takeOutChoice,
                                     logoutCart ? PendingBillText::notSavedAtLogout(pending, logoutCart)
                                                : PendingBillText::notSaved(pending),
                                     PendingBillText::notSavedTitle);
    co_return co_await std::move(asking);
}

/// The goods of a bill found not saved taken out: the cart is emptied as after a cancelled
/// bill, its customer and payment with it.
void takeOutGoods(BillingPageProvider &counter, int cartNo)
{
    counter.cartStore().deleteProductInCart(cartNo);
    CounterBill::resetAfterSave(counter, cartNo);
    CustomerCard::mobileEditingController().clear();
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
}

/// The bill was found not saved while its goods still stand in the cart, which is about to
/// change: the cashier bills them now (the cart stays with the customer and payment it was
/// sent with, and the change does not go on) or takes them out (the cart is emptied as after a
/// cancelled bill, and the change goes on). Answers whether the change goes on.
QCoro::Task<bool> tellNotSavedBill(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder, int cartNo,
                                   std::vector<PendingBill::Entry> pending)
{
    if (!screen || !holder)
        co_return false;
    auto asking = askNotSaved(screen, pending);
    const bool takeOut = co_await std::move(asking);
    if (!screen || !holder)
        co_return false;
    if (!takeOut) {
        putBackSentBill(counterScreenOf(screen), *holder, cartNo, pending);
        co_return false;
    }
    takeOutGoods(*holder, cartNo);
    co_return true;
}
}

namespace {
/// The logout stopped to bill the goods of a bill found not saved: their cart opens from the
/// cart chooser the logout was asked from, with the bill as it was sent. False when no cart
/// could be opened.
bool billAfterLogoutStopped(QWidget *context, int cartNo, const std::vector<PendingBill::Entry> &bills)
{
    CartScreen *chooser = nullptr;
    for (QWidget *w = context; w && !chooser; w = w->parentWidget())
        chooser = qobject_cast<CartScreen *>(w);
    if (!chooser)
        return false;
    chooser->openCart(cartNo);
    Navigator *nav = navigatorOf(chooser);
    auto *counter = nav ? qobject_cast<BillingPosScreen *>(nav->top()) : nullptr;
    if (!counter || counter->arguments().cartNo != cartNo)
        return false;
    putBackSentBill(counter, counter->provider(), cartNo, bills);
    return true;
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
                                                               PendingPress press, std::optional<BillFigures> shown)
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
    // What a drop leads to: the press goes on with the bill as it was sent, under its own order,
    // which the server books once; or what comes next bills the goods as a new order.
    if (keepsSentOrder(counter, cartNo, pending, press)) {
        hold.dropping = press == PendingPress::figures ? PendingBillText::dropKeepsOrderChanged
                                                       : PendingBillText::dropKeepsOrder;
    } else if (press == PendingPress::emptying) {
        hold.dropping = PendingBillText::dropEmptying;
    } else {
        hold.afterDrop = PendingBillText::afterDrop;
    }
    hold.endSaved = [screen, holder, cartNo, pending, learnt, receipt, press, shown]() -> QCoro::Task<> {
        auto ending = endFoundBill(screen, holder, cartNo, learnt->found, pending, receipt, press, shown);
        learnt->check = co_await std::move(ending);
    };
    hold.endNotSaved = [cartNo, pending, learnt, press] {
        // The same order about to go out again while the first may still land: the note stands
        // until that send, which keeps it anew; a press its checks then refuse sends nothing, and
        // the first save may still be booked.
        if (learnt->found.notFoundYet && press == PendingPress::sameOrder)
            return;
        PendingBill::end(Preferences::instance(), cartNo, pending);
    };
    // A Save or Verify bills the goods found not saved; any other change would mix them with
    // what comes next, unseen, so the cashier decides what they are first.
    if (changesCart(press)) {
        hold.tellNotSaved = [screen, holder, cartNo, pending] { return tellNotSavedBill(screen, holder, cartNo, pending); };
    } else if (!showsSentBill(counter, pending)) {
        // The counter no longer shows the bill as it was sent (started again, or the cart
        // reopened): the press would bill its goods anew, a new order with its whole total in
        // Cash, its customer and credit gone unseen. The cashier is told first, and the press
        // stops either way: the bill put back waits for its Save, an emptied cart has nothing
        // to bill.
        hold.tellNotSaved = [screen, holder, cartNo, pending]() -> QCoro::Task<bool> {
            auto telling = tellNotSavedBill(screen, holder, cartNo, pending);
            co_await std::move(telling);
            co_return false;
        };
    }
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

QCoro::Task<bool> Checkout::beforeCartChange(QWidget *context, BillingPageProvider &counter, int cartNo,
                                             PendingPress press)
{
    // A bill found saved prints its receipt when its own save was to print it.
    QtReceiptPrinter systemPrinter(context);
    auto settle = settlePendingBill(context, counter, cartNo, lostSaveReceipt(systemPrinter), press);
    const PendingCheck pending = co_await std::move(settle);
    co_return pending == PendingCheck::goOn;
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
    if (!screen)
        co_return false;
    // What an answer here promises of a cart is done at once, not left to the logout: a later
    // answer (another cart's "Bill them now", a note kept) may stop the logout, and a cart left
    // holding goods it was told would go, its note ended, bills them to its next customer. A
    // note ends only once that is done: a kill while a question is open leaves it to ask again.
    BillingPosScreen *counterScreen = counterScreenOf(context);
    QPointer<BillingPageProvider> holder(counterScreen ? &counterScreen->provider()
                                                       : &ZandrelApp::holder<BillingPageProvider>(context));
    Preferences &prefs = Preferences::instance();
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        const std::vector<PendingBill::Entry> bills = PendingBill::entries(prefs, cartNo);
        if (bills.empty() || !screen)
            continue;
        auto lookup = PendingBill::lookUp(bills, historyReader(screen));
        const PendingBill::Lookup found = co_await std::move(lookup);
        if (found.status == PendingBill::Lookup::Status::unknown)
            continue;
        if (!screen || !holder)
            co_return false;
        if (found.status == PendingBill::Lookup::Status::notSaved) {
            // Its goods are still in the cart the logout empties: the cashier, told, bills
            // them first or lets them go.
            auto asking = askNotSaved(screen, bills, cartNo);
            const bool takeOut = co_await std::move(asking);
            if (!screen || !holder)
                co_return false;
            if (takeOut) {
                takeOutGoods(*holder, cartNo);
                PendingBill::end(prefs, cartNo, bills);
                continue;
            }
            // Put back on its counter, it is billed there as it was sent; a cart that did not
            // open keeps the note, for its next press to tell it again.
            if (billAfterLogoutStopped(screen, cartNo, bills))
                PendingBill::end(prefs, cartNo, bills);
            co_return false;
        }
        // Found saved: it ends as its save would, its cart emptied when it still holds that
        // bill's goods, its receipt printed when that save was to print it.
        if (found.entry && PendingBill::standsFor(*found.entry, holder->cartStore().getAllCartProduct(cartNo))) {
            holder->cartStore().deleteProductInCart(cartNo);
            CounterBill::resetAfterSave(*holder, cartNo);
        }
        PendingBill::end(prefs, cartNo, bills);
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

namespace {
/// A question about the open cart's kept bill is open for a change of its figures: a second
/// road (the next key in an amount field) waits for that answer rather than asking again.
bool billChangeAsked = false;
}

bool Checkout::billIsHeld()
{
    return !PendingBill::entries(Preferences::instance(), BillingPosScreen::cartNo).empty();
}

QCoro::Task<bool> Checkout::mayChangeBill(QWidget *context, BillingPageProvider &counter, BillChange change)
{
    if (!billIsHeld())
        co_return true;
    if (billChangeAsked)
        co_return false;
    billChangeAsked = true;
    const auto asked = qScopeGuard([] { billChangeAsked = false; });
    // A bill found saved prints its receipt when its own save was to print it.
    QtReceiptPrinter systemPrinter(context);
    auto settle = settlePendingBill(context, counter, BillingPosScreen::cartNo, lostSaveReceipt(systemPrinter),
                                    change == BillChange::customer ? PendingPress::customer : PendingPress::figures);
    const PendingCheck check = co_await std::move(settle);
    co_return check == PendingCheck::goOn;
}

void Checkout::changeBill(QWidget *context, BillingPageProvider &counter, BillChange change,
                          std::function<void()> apply)
{
    if (!billIsHeld()) {
        apply();
        return;
    }
    Async::startGuarded([](QPointer<QWidget> screen, QPointer<BillingPageProvider> holder, BillChange change,
                           std::function<void()> apply) -> QCoro::Task<> {
        auto asking = mayChangeBill(screen.data(), *holder, change);
        const bool mayGoOn = co_await std::move(asking);
        if (mayGoOn && screen && holder)
            apply();
    }(context, &counter, change, std::move(apply)));
}

InputFilter Checkout::heldBillFilter(BillingPageProvider &counter, BillChange change, QWidget *context)
{
    QPointer<QWidget> screen(context);
    QPointer<BillingPageProvider> holder(&counter);
    return [screen, holder, change](const QString &oldText, const QString &newText) {
        if (oldText == newText || !screen || !holder || !billIsHeld())
            return newText;
        // The key is not taken: what the bill books waits for the answer, and the cashier types
        // again once it may change. The question waits for the keys to be a person's: a scan
        // that started here goes to the cart, with the cart's own question.
        if (!billChangeAsked) {
            ScanKeyFilter::unlessScan(screen.data(), [screen, holder, change] {
                if (screen && holder)
                    changeBill(screen, *holder, change, [] {});
            });
        }
        return oldText;
    };
}
