#include "addproduct/addproductextension.h"

#include "addproduct/addproductatbillingdialog.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/counterextensions.h"

#include <QPointer>

namespace {
QCoro::Task<> openFromCounter(QPointer<QWidget> context, QPointer<BillingPageProvider> counter,
                              AddProductTarget target, QString barcode)
{
    // The product's line joins the open cart: a cart held by a bill whose save got no answer
    // is settled first, before anything is typed, so that the line never joins that bill's
    // goods unseen. A bill found saved may open its A4 invoice over the counter: the dialog
    // then stays shut.
    auto asking = counter->mayChangeCart(context.data(), int(target.cartNo));
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !context || !counter || !context->isVisible())
        co_return;
    std::optional<QString> code = std::move(barcode);
    auto dialog = AddProductAtBillingDialog::open(context, std::move(target), std::move(code));
    co_await std::move(dialog);
}
}

void AddProductExtension::install()
{
    CounterExtensions::addProduct = [](QWidget *context, BillingPageProvider &counter, const QString &barcode) {
        AddProductTarget target;
        target.carts = &counter.cartStore();
        target.counter = &counter;
        target.session = BillingPosScreen::shopInfo ? *BillingPosScreen::shopInfo : ShopSession::restore();
        target.cartNo = BillingPosScreen::cartNo;
        Async::startGuarded(openFromCounter(context, &counter, std::move(target), barcode));
    };
}
