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
        // Sent more than once with other figures, the one booked is the one its documents show;
        // when that cannot be told, none is made.
        const std::optional<Checkout::BillFigures> booked = PendingBill::endsWith(found);
        if (!booked)
            co_return PendingBillText::documentsFromHistory;
        BillSaver::Bill bill;
        bill.reply = found.sent->reply;
        bill.figures = *booked;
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

Checkout::PendingCheck checkAfter(KeptBill::AfterFound after)
{
    switch (after) {
    case KeptBill::AfterFound::goOn:
        return Checkout::PendingCheck::goOn;
    case KeptBill::AfterFound::saleEnded:
        return Checkout::PendingCheck::saleEnded;
    case KeptBill::AfterFound::stop:
        break;
    }
    return Checkout::PendingCheck::stop;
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
    // Its payment was booked: no amount of it, the fifth and later modes' included, stays for
    // what the cart bills next.
    PaymentCard::clearAllPaymentFields();
    if (outcome.cart != KeptBill::CartAfter::endSale) {
        // The cart held other goods than the bill booked: what it booked left the cart (or,
        // kept by an older version, nothing tells them apart and the cart stays as it is). The
        // rest is billed anew.
        if (holder) {
            // Taken out to the last unit, the cart is the next sale's, as after its save.
            if (outcome.cart == KeptBill::CartAfter::takeOutBooked && found.sent
                && KeptBill::takeOutBooked(holder->cartStore(), cartNo, KeptBill::goodsOf(found.sent->rows)).empty())
                CounterBill::resetAfterSave(*holder, cartNo);
            if (holder->isVerified())
                holder->setVerified(false);
        }
        if (screen) {
            if (found.sent && PendingBill::endsWith(found))
                PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
            const QString told = outcome.cart == KeptBill::CartAfter::asIs
                ? PendingBillText::savedButCartChanged(found)
                : PendingBillText::alreadySaved(found) + QStringLiteral(". ") + outcome.told;
            Async::startGuarded(Comman::showAlertDialog({}, screen, withMore(told, more),
                                                        QStringLiteral("Bill already saved")));
        }
        co_return checkAfter(KeptBill::afterFound(outcome));
    }
    if (holder) {
        holder->cartStore().deleteProductInCart(cartNo);
        CounterBill::resetAfterSave(*holder, cartNo);
    }
    if (!screen)
        co_return checkAfter(KeptBill::afterFound(outcome));
    Comman::showSnackBar(screen, withMore(PendingBillText::alreadySaved(found), more));
    // The counter showed other figures than the save that went through booked: the customer paid
    // or is about to pay what the counter showed, so the cashier is told what was booked before
    // the next customer comes.
    QWidget *over = screen;
    if (cartPress) {
        // The counter stays for the change, the next sale's; its A4 invoice opens over the counter.
        if (found.sent && PendingBill::endsWith(found))
            PaymentCard::openBusinessInvoice(navigatorOf(screen), found.sent->lines, found.sent->a4Asked, true);
    } else {
        Navigator *nav = closeCounterOf(screen);
        if (found.sent && PendingBill::endsWith(found))
            PaymentCard::openBusinessInvoice(nav, found.sent->lines, found.sent->a4Asked);
        over = nav;
    }
    // No document of it was made: said in words that stay, as what was booked is.
    const bool noDocuments = more == PendingBillText::documentsFromHistory;
    if ((!outcome.told.isEmpty() || noDocuments) && over)
        Async::startGuarded(Comman::showAlertDialog(
            {}, over,
            withMore(outcome.told.isEmpty() ? PendingBillText::alreadySaved(found)
                                            : PendingBillText::alreadySaved(found) + QStringLiteral(". ") + outcome.told,
                     noDocuments ? more : QString()),
            QStringLiteral("Booked otherwise")));
    co_return checkAfter(KeptBill::afterFound(outcome));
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

/// What the counter shows, as the kept bill's rule reads it (`shown`: the figures the press saw,
/// when it read them itself).
KeptBill::Counter counterView(QWidget *context, BillingPageProvider &counter, int cartNo,
                              const std::optional<Checkout::BillFigures> &shown = std::nullopt)
{
    KeptBill::Counter view;
    view.rows = counter.cartStore().getAllCartProduct(cartNo);
    if (const CheckoutResponse *reply = counter.verifiedReply(); reply && reply->orderId)
        view.verifiedOrder = *reply->orderId;
    view.mobile = counter.isSkipNumber() ? QString() : counter.userMobile();
    view.skipped = counter.isSkipNumber();
    if (counter.verifiedReply())
        view.figures = shown ? shown : shownBill(context, counter, cartNo);
    return view;
}

/// What an answer leaves of the cart's kept notes, carried out once its cart is.
void endNote(int cartNo, const std::vector<PendingBill::Entry> &pending, KeptBill::NoteAfter after)
{
    switch (after) {
    case KeptBill::NoteAfter::stays:
        break;
    case KeptBill::NoteAfter::ends:
        PendingBill::end(Preferences::instance(), cartNo, pending);
        break;
    case KeptBill::NoteAfter::freesFigures:
        PendingBill::freeFigures(Preferences::instance(), cartNo);
        break;
    }
}

/// The "Bill not saved" question over `screen`, at the counter (`logoutCart` 0) or at a logout
/// that found the bills of that cart not saved: true when the cashier takes the goods out.
QCoro::Task<bool> askNotSaved(QWidget *screen, std::vector<PendingBill::Entry> pending, int logoutCart = 0,
                              QString cartNow = {})
{
    auto asking = Comman::askTwoWays(screen, PendingBillText::billNowChoice, PendingBillText::takeOutChoice,
                                     logoutCart ? PendingBillText::notSavedAtLogout(pending, logoutCart, cartNow)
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
    // Told before the press goes on: what the cart holds now is billed anew.
    if (outcome.lasting && !outcome.told.isEmpty()) {
        auto telling = Comman::showMyDialogOneButton({}, screen, outcome.told, PendingBillText::notSavedTitle);
        co_await std::move(telling);
        if (!screen || !holder)
            co_return false;
    }
    if (outcome.cart == KeptBill::CartAfter::putBack)
        putBackSentBill(counterScreenOf(screen), *holder, cartNo, pending);
    else if (outcome.cart == KeptBill::CartAfter::takeOutAll)
        takeOutGoods(*holder, cartNo);
    endNote(cartNo, pending, KeptBill::noteAfter(outcome));
    co_return outcome.goOn;
}
}

namespace {
/// The customer a cart keeps while the counter is not open on it; none when that does not read.
QString keptCustomerOf(int cartNo)
{
    try {
        return CartScreen::keptCustomer(cartNo);
    } catch (const std::exception &) {
        return QString();
    }
}

/// The logout stopped to bill the goods of a bill found not saved: their cart opens from the
/// cart chooser the logout was asked from, with the bill as it was sent (none in `bills`: as the
/// cart holds, unverified). False when no cart could be opened.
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
        learnt->plan = KeptBill::plan(
            KeptBill::situationOf(press, counterView(screen.data(), *holder, cartNo, shown), pending, learnt->found));
        if (learnt->found.status == PendingBill::Lookup::Status::saved)
            co_return PendingWrite::Outcome::saved;
        // Asked or not, what a bill not known to be saved leads to is carried out below.
        co_return learnt->plan.ask == KeptBill::Plan::Ask::keepOrDrop ? PendingWrite::Outcome::unknown
                                                                       : PendingWrite::Outcome::notSaved;
    };
    hold.notFoundYet = [learnt] { return learnt->found.notFoundYet ? PendingBillText::notFoundYet : QString(); };
    hold.dropping = KeptBill::Words::dropping(press, KeptBill::asSent(counterView(context, counter, cartNo), pending));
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
    hold.endDropped = [cartNo, pending, learnt] { endNote(cartNo, pending, KeptBill::noteAfter(learnt->plan.second)); };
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
    // Every bill found saved or not saved is named before the session ends, in words that stay
    // until read: a snack bar a cart at a time would leave only the last one told.
    // Bills each told in a question of their own (not saved, their goods still in the cart) need no
    // list unless another was found beside them.
    std::vector<PendingBillText::FoundAtLogout> named;
    bool untold = false;
    const auto tellFound = [&named, &untold](QPointer<QWidget> over) -> QCoro::Task<> {
        if (!untold || !over)
            co_return;
        auto telling = Comman::showMyDialogOneButton({}, over, PendingBillText::foundAtLogout(named),
                                                     PendingBillText::foundAtLogoutTitle);
        named.clear();
        untold = false;
        co_await std::move(telling);
    };
    for (const int cartNo : PendingBill::cartsWithBills(prefs)) {
        const std::vector<PendingBill::Entry> bills = PendingBill::entries(prefs, cartNo);
        if (bills.empty() || !screen)
            continue;
        auto lookup = PendingBill::lookUp(bills, historyReader(screen));
        const PendingBill::Lookup found = co_await std::move(lookup);
        if (!screen || !holder)
            co_return false;
        // A cart compares what was booked with what it showed itself: the counter's state is the
        // open cart's, and a cart left for the chooser keeps only its goods and customer.
        const bool open = counterScreen && BillingPosScreen::cartNo == cartNo;
        const KeptBill::Counter shown = open ? counterView(screen, *holder, cartNo)
                                             : KeptBill::keptCart(holder->cartStore().getAllCartProduct(cartNo),
                                                                  keptCustomerOf(cartNo));
        const KeptBill::Plan plan = KeptBill::plan(KeptBill::situationOf(PendingPress::logout, shown, bills, found));
        bool second = false;
        if (plan.ask == KeptBill::Plan::Ask::billNowOrTakeOut) {
            // Its goods are still in the cart the logout empties: the cashier, told, bills them
            // first or lets them go.
            auto asking = askNotSaved(screen, bills, cartNo, plan.cartNow);
            second = co_await std::move(asking);
            if (!screen || !holder)
                co_return false;
        }
        const KeptBill::LogoutStep step = KeptBill::logoutStep(KeptBill::foundOf(found), plan, second);
        // Not known: asked after this with every other kept write, in one list (KeptNotes).
        if (step.listed)
            continue;
        // The bill the logout stops for is billed now, not named as left behind.
        if (!step.stops) {
            const std::vector<PendingBillText::FoundAtLogout> ofCart = PendingBillText::foundOfCart(cartNo, found, bills);
            named.insert(named.end(), ofCart.begin(), ofCart.end());
            untold = untold || (!ofCart.empty() && plan.ask != KeptBill::Plan::Ask::billNowOrTakeOut);
        }
        // What was found before the stop is told before its cart opens.
        if (step.opens) {
            auto telling = tellFound(screen);
            co_await std::move(telling);
            if (!screen || !holder)
                co_return false;
        }
        // The cart opens for the cashier to bill it now: put back as it was sent, or as it holds
        // now, to be verified anew. A cart that did not open keeps the note, for its next press to
        // tell it again.
        if (step.opens && !billAfterLogoutStopped(screen, cartNo,
                                                  step.cart == KeptBill::CartAfter::putBack
                                                      ? bills
                                                      : std::vector<PendingBill::Entry>{}))
            co_return false;
        switch (step.cart) {
        case KeptBill::CartAfter::asIs:
        case KeptBill::CartAfter::putBack:
        case KeptBill::CartAfter::billAnew:
            break;
        case KeptBill::CartAfter::takeOutAll:
            takeOutGoods(*holder, cartNo);
            break;
        case KeptBill::CartAfter::endSale:
        case KeptBill::CartAfter::takeOutBooked:
            // Found saved: what it booked leaves its cart (what was added since stays).
            if (found.entry && found.entry->sent
                && KeptBill::takeOutBooked(holder->cartStore(), cartNo, KeptBill::goodsOf(found.entry->sent->rows))
                       .empty())
                CounterBill::resetAfterSave(*holder, cartNo);
            break;
        }
        endNote(cartNo, bills, step.note);
        if (step.stops) {
            if (!step.opens) {
                auto telling = tellFound(screen);
                co_await std::move(telling);
            }
            co_return false;
        }
        if (!step.toldSaved)
            continue;
        // Found saved: it ends as its save would, its receipt printed when that save was to print it.
        QString more;
        if (found.entry) {
            QtReceiptPrinter systemPrinter(screen);
            std::optional<LoginResponse> session = BillingPosScreen::shopInfo;
            auto ending = endFoundSale(found, lostSaveReceipt(systemPrinter), std::move(session), cartNo);
            more = co_await std::move(ending);
        }
        if (!screen)
            continue;
        if (!more.isEmpty() && more != PendingBillText::documentsFromHistory && !named.empty())
            named.back().more = more;
        // What was booked differs from what the counter showed: told before the session ends.
        if (!step.told.isEmpty() || more == PendingBillText::documentsFromHistory) {
            const QString told = step.told.isEmpty() ? PendingBillText::alreadySaved(found)
                                                     : PendingBillText::alreadySaved(found) + QStringLiteral(". ")
                    + step.told;
            auto telling = Comman::showMyDialogOneButton(
                {}, screen, withMore(told, more == PendingBillText::documentsFromHistory ? more : QString()),
                QStringLiteral("Booked otherwise"));
            co_await std::move(telling);
        }
    }
    auto telling = tellFound(screen);
    co_await std::move(telling);
    co_return true;
}

namespace {
/// A question about the open cart's kept bill is open for a change of its figures: a second
/// road (the next key in an amount field) waits for that answer rather than asking again.
bool billChangeAsked = false;
}

bool Checkout::billIsHeld()
{
    return KeptBill::figuresHeld(PendingBill::entries(Preferences::instance(), BillingPosScreen::cartNo));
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
    // A person's keys, a pick or a press (a scanner's burst never reaches here: it is the cart's).
    const PendingPress press = KeptBill::pressOfKeys(
        false, change == BillChange::customer ? PendingPress::customer : PendingPress::figures);
    auto settle = settlePendingBill(context, counter, BillingPosScreen::cartNo, lostSaveReceipt(systemPrinter), press);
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
                // The keys taken out while it was asked are gone: told, not left to be found
                // missing from the figure.
                if (screen && holder)
                    changeBill(screen, *holder, change, [screen] {
                        if (screen)
                            Comman::showSnackBar(screen, keysNotTaken);
                    });
            });
        }
        return oldText;
    };
}
