#include "checkout/pendingbillcheck.h"

#include "cartstore/database.h"
#include "checkout/counterbill.h"
#include "checkout/paymentcard.h"
#include "checkout/pendingbill.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "orders/orderhistoryservice.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"

#include <QPointer>

namespace {
void closeCounterOf(QWidget *context)
{
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *nav = qobject_cast<Navigator *>(o)) {
            if (QWidget *counter = nav->top(); counter && counter->isAncestorOf(context))
                nav->pop();
            return;
        }
    }
}
}

QCoro::Task<Checkout::PendingCheck> Checkout::settlePendingBill(QWidget *context,
                                                               BillingPageProvider &counter,
                                                               int cartNo, EndSale endSale)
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
    if (!found.sameGoods) {
        // Emptying the cart would let goods added since leave unbilled.
        if (holder && holder->isVerified())
            holder->setVerified(false);
        tell(PendingBillText::savedButCartChanged(found));
        co_return PendingCheck::stop;
    }
    // While the counter still shows the bill: its receipt and last-bill preferences are made
    // from it.
    QString more;
    if (endSale && holder && screen) {
        auto ending = endSale(found);
        more = co_await std::move(ending);
    }
    if (holder) {
        holder->cartStore().deleteProductInCart(cartNo);
        CounterBill::resetAfterSave(*holder, cartNo);
    }
    PaymentCard::paymentEditingController().clear();
    PaymentCard::clearSharedSplitFields();
    tell(more.isEmpty() ? PendingBillText::alreadySaved(found)
                        : PendingBillText::alreadySaved(found) + QStringLiteral(". ") + more);
    if (screen)
        closeCounterOf(screen);
    co_return PendingCheck::saleEnded;
}
