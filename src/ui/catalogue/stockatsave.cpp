#include "stockatsave.h"

#include "catalogue/productstock.h"
#include "common/moneyformat.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"

#include <QPointer>
#include <QWidget>

namespace StockAtSave {

QCoro::Task<Settled> settle(QWidget *form, UpdateProductModel::Info info, QString opened, QString barcode)
{
    QPointer<QWidget> self(form);
    const QString typed = info.quantity.value_or(QStringLiteral("0"));
    // Figures said alike whichever data mode or form they came from.
    const QString typedShown = MoneyFormat::quantityText(typed);
    const QString name = info.productName.value_or(QString());
    LoadingOverlay::show(form);
    std::optional<QString> held;
    try {
        auto read = ProductStock::held(form, info.productCatelogId.value_or(QString()), barcode);
        held = co_await std::move(read);
    } catch (...) {
        if (self)
            LoadingOverlay::dismiss(self);
        throw;
    }
    if (!self)
        co_return Settled{};
    // A question that follows must not sit under it; the send shows it again.
    LoadingOverlay::dismiss(self);
    if (!held) {
        // Locally the change finds no row and says so itself.
        if (CounterLookup::isLocalMode())
            co_return Settled{std::move(info), held};
        auto asking = Comman::askTwoWays(
            self, QStringLiteral("Cancel"), QStringLiteral("Save stock %1").arg(typedShown),
            QStringLiteral("The stock of %1 held now could not be read: no product of its barcode %2 was found. "
                           "Saving writes the stock this form shows, %3, and undoes any sale, damage or GRN "
                           "booked since the form opened.")
                .arg(name, barcode, typedShown),
            QStringLiteral("Stock not read"));
        const bool go = co_await std::move(asking);
        co_return go && self ? Settled{std::move(info), held} : Settled{std::nullopt, held};
    }
    switch (ProductStock::change(opened, typed, *held)) {
    case ProductStock::Change::untouched:
        if (CounterLookup::isLocalMode())
            info.quantity.reset();
        else
            info.quantity = *held;
        co_return Settled{std::move(info), held};
    case ProductStock::Change::typed:
        co_return Settled{std::move(info), held};
    case ProductStock::Change::typedOver:
        break;
    }
    auto asking = Comman::askTwoWays(
        self, QStringLiteral("Cancel"), QStringLiteral("Save stock %1").arg(typedShown),
        QStringLiteral("The stock of %1 changed since this form opened: the form read %2, the shop holds %3 now "
                       "(a sale, a damage or a GRN booked meanwhile). Save the stock as %4?")
            .arg(name, MoneyFormat::quantityText(opened), MoneyFormat::quantityText(*held), typedShown),
        QStringLiteral("Stock changed"));
    const bool go = co_await std::move(asking);
    co_return go && self ? Settled{std::move(info), held} : Settled{std::nullopt, held};
}
}
