/*
 * Hooks the checkout into the counter: install() fills the counter's function slots with the
 * payment panel, the reprint, the check before a cart change and the clearing of shared fields,
 * and registers the kept bills as notes. A reprint goes from its slot through a guarded coroutine,
 * which supplies the Qt printer, to reprintLastBill(), which fills the print job and turns an
 * exception into a snack bar.
 */
#include "checkout/checkoutextension.h"

#include "checkout/counterbill.h"
#include "checkout/pendingbillcheck.h"
#include "checkout/qtreceiptprinter.h"
#include "checkout/veryfy_paymentlayout.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "counter/counterextensions.h"
#include "printing/receiptprinting.h"
#include "shell/commandialogs.h"
#include "shell/keptnotes.h"
#include "shell/zandrelapp.h"

#include <QPointer>

namespace {
const QString keptBillKind = QStringLiteral("Bill");

QCoro::Task<> reprintOnQtPrinter(QPointer<QWidget> context, QString printerSize)
{
    if (!context)
        co_return;
    const BillingPageProvider &counter = ZandrelApp::holder<BillingPageProvider>(context);
    // reprintLastBill() holds a reference to the port across its wait, so the port lives in this
    // frame until the print has ended.
    QtReceiptPrinter port(context);
    auto printing = CheckoutExtension::reprintLastBill(context, counter, port, std::move(printerSize));
    co_await std::move(printing);
}
}

void CheckoutExtension::install()
{
    CounterExtensions::paymentPanel = [](BillingPageProvider &counter, QWidget *parent) -> QWidget * {
        return new Veryfy_paymentLayout(counter, parent);
    };
    CounterExtensions::reprintLastBill = [](QWidget *context, const QString &printerSize) {
        Async::startGuarded(reprintOnQtPrinter(context, printerSize));
    };
    CounterExtensions::beforeCartChange = [](QWidget *context, BillingPageProvider &counter, int cartNo,
                                             bool emptying) {
        return Checkout::beforeCartChange(context, counter, cartNo,
                                          emptying ? Checkout::PendingPress::emptying : Checkout::PendingPress::goods);
    };
    CounterExtensions::clearSharedFields = CounterBill::clearSharedFields;
    KeptNotes::add(keptBillKind, Checkout::settleBillsBeforeLogout, [] {
        std::vector<KeptNotes::Note> notes;
        // The list is built afresh at each call. A bill of cart 3 gives a text starting "cart 3,
        // ", followed by its goods.
        for (const Checkout::CartBill &kept : Checkout::keptBills())
            notes.push_back({keptBillKind, QStringLiteral("cart %1, ").arg(kept.cartNo) + PendingBill::goodsText(kept.bill),
                             kept.bill.sentAt});
        return notes;
    }, PendingBillText::loggedOut);
}

QCoro::Task<bool> CheckoutExtension::reprintLastBill(QWidget *context, const BillingPageProvider &counter,
                                                     ReceiptPrinterPort &port, QString printerSize)
{
    // The screen may be closed while the print is awaited; this pointer then turns null and the
    // failure is not shown.
    QPointer<QWidget> screen(context);
    OnDoneBottomLayout::PrintJob job;
    job.mode = OnDoneBottomLayout::PrintMode::last;
    // The counter's own shop record goes first; the one held by the billing screen stands in when
    // there is none.
    job.shop = counter.shopDetail() ? counter.shopDetail() : BillingPosScreen::shopInfo;
    job.printerSize = std::move(printerSize);
    job.counter = BillingPosScreen::receiptSwitches();
    QString failure;
    try {
        auto printing = OnDoneBottomLayout::callToPrint(port, Preferences::instance(), std::move(job));
        // A false answer from the print passes on with no snack bar from here; only an exception
        // leads to one.
        co_return co_await std::move(printing);
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    if (screen)
        Comman::showSnackBar(screen, QStringLiteral("The last bill could not be printed: ") + failure);
    co_return false;
}
