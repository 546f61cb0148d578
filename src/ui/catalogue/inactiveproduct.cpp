#include "catalogue/inactiveproduct.h"

#include "catalogue/cataloguedata.h"
#include "common/errors.h"
#include "shell/commandialogs.h"
#include "shell/myprogressdialog.h"
#include "shell/overlaydialog.h"
#include "shell/writeguard.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<bool> InactiveProduct::makeActive(QWidget *context, BillingPage::Products product, QString shopId)
{
    QPointer<QWidget> self(context);
    OverlayDialog *progress = MyProgressDialog::open(context->window(), QStringLiteral("Processing you request"), false);
    auto done = [&progress] {
        if (progress)
            progress->close(0);
        progress = nullptr;
    };
    const QString notMade = QStringLiteral("Not made active: ") + product.productName;
    try {
        auto call = CatalogueData::makeActive(context, product, std::move(shopId));
        const int status = co_await std::move(call);
        done();
        if (status == 204)
            co_return true;
        if (self)
            Comman::showSnackBar(self, notMade);
    } catch (...) {
        done();
        if (WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                        product.productName + QStringLiteral(" was made active"),
                                        QStringLiteral("Save again: the product is looked up first, and making it "
                                                       "active twice does no harm."),
                                        QStringLiteral("Product made active: ")))
            co_return false;
        if (self)
            Comman::showSnackBar(self, notMade + QStringLiteral(": ") + exceptionText(std::current_exception()));
    }
    co_return false;
}
