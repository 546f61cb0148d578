/*
 * Puts an inactive product back on sale, either directly or after asking the user. The question
 * leads into the same activation: a clash check first, then the write, then a barcode lookup that
 * fetches the product in the form the counter uses. Each step suspends, so the context widget is
 * watched from the start. An empty result means the caller has no product to go on with, and it
 * does not prove that nothing was written.
 */
#include "catalogue/inactiveproduct.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/clashrefusal.h"
#include "common/moneyformat.h"
#include "common/errors.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<std::optional<BillingPage::Products>> InactiveProduct::makeActive(QWidget *context,
                                                                             BillingPage::Products product,
                                                                             QString shopId)
{
    // The widget may be destroyed while a step below is awaited; this pointer then reads null,
    // where the raw `context` would dangle.
    QPointer<QWidget> self(context);
    ProductClash::Write write;
    write.productCatelogId = product.productCatelogId;
    // Both fields get the same barcode because activation leaves the code as it was.
    write.code = write.codeBefore = product.barcode;
    write.name = product.productName;
    auto asking = ClashRefusal::refuses(context, std::move(write), QStringLiteral("Not made active"));
    const bool refused = co_await std::move(asking);
    if (refused || !self)
        co_return std::nullopt;
    OverlayDialog *progress = MyProgressDialog::open(context->window(), QStringLiteral("Processing you request"), false);
    // Clearing the pointer makes a second call harmless: an exception thrown after done() in the
    // try block reaches the handler, which calls it again.
    auto done = [&progress] {
        if (progress)
            progress->close(0);
        progress = nullptr;
    };
    const QString notMade = QStringLiteral("Not made active: ") + product.productName;
    try {
        auto call = CatalogueData::makeActive(context, product, std::move(shopId));
        const int status = co_await std::move(call);
        // Only 204 counts as activated; another status falls through to the "Not made active"
        // message.
        if (status == 204) {
            auto lookup = CounterLookup::byBarcode(context, product.barcode);
            const std::vector<BillingPage::Products> found = co_await std::move(lookup);
            done();
            // The lookup goes by barcode and can bring several products, so the right one is
            // picked by its catalogue id.
            for (const BillingPage::Products &p : found) {
                if (p.productCatelogId == product.productCatelogId)
                    co_return p;
            }
            if (self)
                Comman::showSnackBar(self, product.productName + QStringLiteral(" is active again, but the search does "
                                                                                "not find it yet: pick it from the search"));
            // The write did succeed here, but without the looked-up product the caller gets none
            // and the user is told to search for it.
            co_return std::nullopt;
        }
        done();
        if (self)
            Comman::showSnackBar(self, notMade);
    } catch (...) {
        done();
        // True means the user has been told that the outcome is unknown, so the plain failure
        // message below must not follow.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                        product.productName + QStringLiteral(" was made active"),
                                        QStringLiteral("Save again: the product is looked up first, and making it "
                                                       "active twice does no harm."),
                                        QStringLiteral("Product made active: ")))
            co_return std::nullopt;
        if (self)
            Comman::showSnackBar(self, notMade + QStringLiteral(": ") + exceptionText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<BillingPage::Products>> InactiveProduct::offerToMakeActive(QWidget *context,
                                                                                    BillingPage::Products product,
                                                                                    QString goLabel, QString purpose)
{
    QPointer<QWidget> self(context);
    QString message = product.productName + QStringLiteral(" at selling price ")
                      + MoneyFormat::amountText(product.sellingPrice) + QStringLiteral(" and MRP ")
                      + MoneyFormat::amountText(product.price) + QStringLiteral(" is in the catalogue but inactive (barcode ")
                      + product.barcode + QStringLiteral("). Make that product active again, as it is stored, and ")
                      + purpose + u'?';
    auto asking = Comman::askTwoWays(context, QStringLiteral("Cancel"), std::move(goLabel), std::move(message),
                                     QStringLiteral("Inactive Product"));
    const bool go = co_await std::move(asking);
    // Nothing has been written yet, so a cancelled question or a closed widget can simply end
    // here.
    if (!self || !go)
        co_return std::nullopt;
    auto activating = makeActive(context, std::move(product), ShopSession::restore().shopId);
    co_return co_await std::move(activating);
}
