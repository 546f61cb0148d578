#include "addproduct/addproductextension.h"

#include "addproduct/addproductatbillingdialog.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/counterextensions.h"
#include "shell/zandrelapp.h"

namespace {
QCoro::Task<> openFromCounter(QWidget *context, AddProductTarget target, QString barcode)
{
    std::optional<QString> code = std::move(barcode);
    auto dialog = AddProductAtBillingDialog::open(context, std::move(target), std::move(code));
    co_await std::move(dialog);
}
}

void AddProductExtension::install()
{
    CounterExtensions::addProduct = [](QWidget *context, const QString &barcode) {
        BillingPageProvider &counter = ZandrelApp::holder<BillingPageProvider>(context);
        AddProductTarget target;
        target.carts = &counter.cartStore();
        target.counter = &counter;
        target.session = BillingPosScreen::shopInfo ? *BillingPosScreen::shopInfo : ShopSession::restore();
        target.cartNo = BillingPosScreen::cartNo;
        Async::startGuarded(openFromCounter(context, std::move(target), barcode));
    };
}
