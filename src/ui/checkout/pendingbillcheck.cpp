#include "checkout/pendingbillcheck.h"

#include "cartstore/database.h"
#include "checkout/counterbill.h"
#include "checkout/customercard.h"
#include "checkout/keptbill.h"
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

/// The bill was found saved: it ends as its save would have (its receipt, last-bill preferences and
/// A4 invoice), and the cart gives up what it booked as the plan says. Answers how the press goes on.
QCoro::Task<Checkout::PendingCheck> endFoundBill(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder,
                                                 int cartNo, PendingBill::Lookup found,
                                                 std::vector<PendingBill::Entry> pending,
                                                 Checkout::FoundBillReceipt receipt, KeptBill::Outcome outcome)
{
    // The back end booked the bill: its goods are sold, and the cart no longer waits on it.
    PendingBill::end(Preferences::instance(), cartNo, pending);
    QString more;
    if (holder && screen) {
        auto ending = endFoundSale(found, std::move(receipt), holder->shopDetail(), cartNo);
        more = co_await std::move(ending);
    }
    // A press that changes the cart goes on, as the rule planned; any other ends with the sale.
    const bool cartPress = outcome.goOn;
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
    if (outcome.cart != KeptBill::CartAfter::endSale) {
        // The cart held other goods than the bill booked: what it booked left the cart (or,
        // kept by an older version, nothing tells them apart and the cart stays as it is). The
        // rest is billed anew.
        if (holder) {
            if (outcome.cart == KeptBill::CartAfter::takeOutBooked && found.sent)
                KeptBill::takeOutBooked(holder->cartStore(), cartNo, KeptBill::goodsOf(found.sent->rows));
            if (holder->isVerified())
                holder->setVerified(false);
        }
        if (screen) {
            if (found.sent)
                PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
            const QString told = outcome.cart == KeptBill::CartAfter::asIs
                ? PendingBillText::savedButCartChanged(found)
                : PendingBillText::alreadySaved(found) + QStringLiteral(". ") + outcome.told;
            Async::startGuarded(Comman::showAlertDialog({}, screen, withMore(told, more),
                                                        QStringLiteral("Bill already saved")));
        }
        co_return outcome.goOn ? Checkout::PendingCheck::goOn : Checkout::PendingCheck::stop;
    }
    if (holder) {
        holder->cartStore().deleteProductInCart(cartNo);
        CounterBill::resetAfterSave(*holder, cartNo);
    }
    if (!screen)
        co_return cartPress ? Checkout::PendingCheck::goOn : Checkout::PendingCheck::saleEnded;
    Comman::showSnackBar(screen, withMore(PendingBillText::alreadySaved(found), more));
    // The counter showed other figures than the save that went through booked: the customer paid
    // or is about to pay what the counter showed, so the cashier is told what was booked before
    // the next customer comes.
    QWidget *over = screen;
    if (cartPress) {
        // The counter stays for the change, the next sale's, which starts without the customer
        // of the bill found saved; its A4 invoice opens over the counter.
        CustomerCard::mobileEditingController().clear();
        if (found.sent)
            PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
    } else {
        Navigator *nav = closeCounterOf(screen);
        if (found.sent)
            PaymentCard::openBusinessInvoice(nav, found.sent->lines, found.sent->a4Asked);
        over = nav;
    }
    if (!outcome.told.isEmpty() && over)
        Async::startGuarded(Comman::showAlertDialog({}, over, PendingBillText::alreadySaved(found) + QStringLiteral(". ")
                                                                  + outcome.told,
                                                    QStringLiteral("Booked otherwise")));
    co_return cartPress ? Checkout::PendingCheck::goOn : Checkout::PendingCheck::saleEnded;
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

/// Whether the counter shows the bill the kept bills were last sent with, verified for its order
/// as in the run that sent it.
bool showsSentBill(const BillingPageProvider &counter, const std::vector<PendingBill::Entry> &pending)
{
    if (pending.empty() || !pending.back().sent || !pending.back().sent->reply)
        return false;
    const CheckoutResponse *shown = counter.verifiedReply();
    return shown && shown->orderId == pending.back().sent->reply->orderId;
}

/// Whether the counter shows the last kept bill verified, its cart and customer as they were sent:
/// a Verify then keeps its order.
bool asLastSent(const BillingPageProvider &counter, int cartNo, const std::vector<PendingBill::Entry> &pending)
{
    if (!showsSentBill(counter, pending))
        return false;
    const PendingBill::Sent &sent = *pending.back().sent;
    const QString mobile = counter.isSkipNumber() ? QString() : counter.userMobile();
    return PendingBill::standsFor(pending.back(), counter.cartStore().getAllCartProduct(cartNo))
        && mobile == (sent.skipped ? QString() : sent.mobile);
}

/// What the counter shows of its bill, when it shows one verified: what a bill found saved is
/// compared with.
std::optional<Checkout::BillFigures> shownBill(QWidget *context, BillingPageProvider &counter, int cartNo)
{
    if (!counter.verifiedReply())
        return std::nullopt;
    BillingPosScreen *counterScreen = counterScreenOf(context);
    auto *card = counterScreen ? counterScreen->findChild<PaymentCard *>() : nullptr;
    return CounterBill::fromCounter(counter, cartNo,
                                    card ? card->shownPayments() : std::vector<PaymentMath::PaymentField>{}, {})
        .figures;
}

/// The kept bill's situation once it was looked up: what the rule decides from.
KeptBill::Situation situationOf(QWidget *context, BillingPageProvider &counter, int cartNo,
                                const std::vector<PendingBill::Entry> &pending, const PendingBill::Lookup &found,
                                Checkout::PendingPress press, const std::optional<Checkout::BillFigures> &shown)
{
    KeptBill::Situation s;
    s.press = press;
    switch (found.status) {
    case PendingBill::Lookup::Status::saved:
        s.found = KeptBill::Found::saved;
        break;
    case PendingBill::Lookup::Status::notSaved:
        s.found = KeptBill::Found::notSaved;
        break;
    case PendingBill::Lookup::Status::unknown:
        s.found = found.notFoundYet ? KeptBill::Found::notFoundYet : KeptBill::Found::unreadable;
        break;
    }
    const std::vector<ProductTableData> rows = counter.cartStore().getAllCartProduct(cartNo);
    s.cart = KeptBill::goodsOf(rows);
    const std::optional<PendingBill::Entry> &bill = found.entry ? found.entry
                                                                : (pending.empty() ? std::nullopt
                                                                                   : std::optional(pending.back()));
    s.sentKnown = bill && bill->sent && !bill->goods.isEmpty();
    if (s.sentKnown)
        s.sent = KeptBill::goodsOf(bill->sent->rows);
    s.canPutBack = !pending.empty() && pending.back().sent && pending.back().sent->reply;
    s.showsSentOrder = showsSentBill(counter, pending);
    s.asSent = asLastSent(counter, cartNo, pending);
    // Only a counter that shows a verified bill showed figures the customer may have paid, or one
    // that sent the bill again: it showed what it sent then, until the back end refused it.
    if (counter.verifiedReply())
        s.shown = shown ? shown : shownBill(context, counter, cartNo);
    else if (found.sent && !found.sent->earlier.empty())
        s.shown = found.sent->figures;
    s.booked = PendingBill::bookedFigures(found);
    s.named = rows;
    if (bill && bill->sent)
        s.named.insert(s.named.end(), bill->sent->rows.begin(), bill->sent->rows.end());
    return s;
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

/// Carries out what the rule planned for a bill found not saved (or let go on without a question):
/// the cashier is asked when the plan asks, and the note ends once the answer is carried out.
/// Answers whether the press goes on.
QCoro::Task<bool> carryOutNotSaved(QPointer<QWidget> screen, QPointer<BillingPageProvider> holder, int cartNo,
                                   std::vector<PendingBill::Entry> pending, KeptBill::Plan plan)
{
    if (!screen || !holder)
        co_return false;
    KeptBill::Outcome outcome = plan.first;
    if (plan.ask == KeptBill::Plan::Ask::billNowOrTakeOut) {
        auto asking = askNotSaved(screen, pending);
        const bool takeOut = co_await std::move(asking);
        if (!screen || !holder)
            co_return false;
        if (takeOut)
            outcome = plan.second;
    }
    if (outcome.cart == KeptBill::CartAfter::putBack)
        putBackSentBill(counterScreenOf(screen), *holder, cartNo, pending);
    else if (outcome.cart == KeptBill::CartAfter::takeOutAll)
        takeOutGoods(*holder, cartNo);
    if (outcome.endNote)
        PendingBill::end(Preferences::instance(), cartNo, pending);
    co_return outcome.goOn;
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
    // What the counter showed when the press was made: a look-up that finds the bill saved
    // compares what was booked with it.
    if (!shown)
        shown = shownBill(context, counter, cartNo);
    struct Learnt
    {
        PendingBill::Lookup found;
        KeptBill::Plan plan;
        PendingCheck check = PendingCheck::goOn;
    };
    auto learnt = std::make_shared<Learnt>();
    HeldNote::Hold hold;
    hold.what = PendingBillText::billsText(pending);
    hold.sentAt = pending.front().sentAt;
    hold.whereToLook = PendingBillText::whereToLook;
    // The rule decides from what the look-up found and what the cart holds once it answered.
    hold.lookUp = [screen, holder, cartNo, pending, learnt, press, shown]() -> QCoro::Task<PendingWrite::Outcome> {
        auto lookup = PendingBill::lookUp(pending, historyReader(screen.data()));
        learnt->found = co_await std::move(lookup);
        if (!holder)
            co_return PendingWrite::Outcome::unknown;
        learnt->plan = KeptBill::plan(situationOf(screen.data(), *holder, cartNo, pending, learnt->found, press, shown));
        if (learnt->found.status == PendingBill::Lookup::Status::saved)
            co_return PendingWrite::Outcome::saved;
        // Asked or not, what a bill not known to be saved leads to is carried out below.
        co_return learnt->plan.ask == KeptBill::Plan::Ask::keepOrDrop ? PendingWrite::Outcome::unknown
                                                                       : PendingWrite::Outcome::notSaved;
    };
    hold.notFoundYet = [learnt] { return learnt->found.notFoundYet ? PendingBillText::notFoundYet : QString(); };
    hold.dropping = KeptBill::Words::dropping(press, asLastSent(counter, cartNo, pending));
    hold.endSaved = [screen, holder, cartNo, pending, learnt, receipt]() -> QCoro::Task<> {
        auto ending = endFoundBill(screen, holder, cartNo, learnt->found, pending, receipt, learnt->plan.first);
        learnt->check = co_await std::move(ending);
    };
    hold.tellNotSaved = [screen, holder, cartNo, pending, learnt] {
        return carryOutNotSaved(screen, holder, cartNo, pending, learnt->plan);
    };
    // Carried out by carryOutNotSaved, once its answer is.
    hold.endNotSaved = [] {};
    // "Drop it" answers this press only: the cart stays held, unless its goods leave it now.
    hold.endDropped = [cartNo, pending, learnt] {
        if (learnt->plan.second.endNote)
            PendingBill::end(Preferences::instance(), cartNo, pending);
        else if (learnt->plan.second.figuresFree)
            PendingBill::freeFigures(Preferences::instance(), cartNo);
    };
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

std::vector<Checkout::CartBill> Checkout::keptBills()
{
    std::vector<CartBill> kept;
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
        if (!screen || !holder)
            co_return false;
        const KeptBill::Plan plan =
            KeptBill::plan(situationOf(screen, *holder, cartNo, bills, found, PendingPress::logout, std::nullopt));
        // Not known: asked after this with every other kept write, in one list (KeptNotes).
        if (plan.ask == KeptBill::Plan::Ask::stayOrForget)
            continue;
        if (found.status != PendingBill::Lookup::Status::saved) {
            // Its goods are still in the cart the logout empties: the cashier, told, bills them
            // first or lets them go.
            KeptBill::Outcome outcome = plan.first;
            if (plan.ask == KeptBill::Plan::Ask::billNowOrTakeOut) {
                auto asking = askNotSaved(screen, bills, cartNo);
                const bool takeOut = co_await std::move(asking);
                if (!screen || !holder)
                    co_return false;
                if (takeOut)
                    outcome = plan.second;
            }
            if (outcome.cart == KeptBill::CartAfter::takeOutAll)
                takeOutGoods(*holder, cartNo);
            // Put back on its counter, it is billed there as it was sent; a cart that did not
            // open keeps the note, for its next press to tell it again.
            if (outcome.cart == KeptBill::CartAfter::putBack && !billAfterLogoutStopped(screen, cartNo, bills))
                co_return false;
            if (outcome.endNote)
                PendingBill::end(prefs, cartNo, bills);
            if (!outcome.goOn)
                co_return false;
            continue;
        }
        // Found saved: it ends as its save would, what it booked taken out of its cart (what
        // was added since stays), its receipt printed when that save was to print it.
        if (plan.first.cart != KeptBill::CartAfter::asIs && found.entry && found.entry->sent
            && KeptBill::takeOutBooked(holder->cartStore(), cartNo, KeptBill::goodsOf(found.entry->sent->rows))
                   .empty())
            CounterBill::resetAfterSave(*holder, cartNo);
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
    const std::vector<PendingBill::Entry> kept = PendingBill::entries(Preferences::instance(), BillingPosScreen::cartNo);
    return std::any_of(kept.begin(), kept.end(), [](const PendingBill::Entry &e) { return !e.figuresFree; });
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
