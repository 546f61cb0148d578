#include "stockatsave.h"

#include "catalogue/productedit.h"
#include "catalogue/productstock.h"
#include "common/moneyformat.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"

#include <QPointer>
#include <QWidget>

namespace StockAtSave {

QCoro::Task<Settled> settle(QWidget *form, UpdateProductModel::Info opened, UpdateProductModel::Info typed,
                            QString barcode)
{
    QPointer<QWidget> self(form);
    const QString name = typed.productName.value_or(QString());
    const bool local = CounterLookup::isLocalMode();
    // The conflicts the user already chose to write over: asked again only when what is stored
    // moved once more while the question was open.
    std::vector<ProductEdit::Conflict> accepted;
    for (;;) {
        LoadingOverlay::show(form);
        std::optional<ShopProductInfoModel::Records> stored;
        try {
            auto read = ProductStock::stored(form, typed.productCatelogId.value_or(QString()), barcode);
            stored = co_await std::move(read);
        } catch (...) {
            if (self)
                LoadingOverlay::dismiss(self);
            throw;
        }
        if (!self)
            co_return Settled{};
        // A question that follows must not sit under it; the send shows it again.
        LoadingOverlay::dismiss(self);
        if (!stored) {
            // Locally the change finds no row and says so itself.
            if (local)
                co_return Settled{std::move(typed), std::nullopt};
            const QString typedShown = MoneyFormat::quantityText(typed.quantity.value_or(QStringLiteral("0")));
            auto asking = Comman::askTwoWays(
                self, QStringLiteral("Cancel"), QStringLiteral("Save stock %1").arg(typedShown),
                QStringLiteral("The stock of %1 held now could not be read: no product of its barcode %2 was found. "
                               "Saving writes the stock this form shows, %3, and undoes any sale, damage or GRN "
                               "booked since the form opened.")
                    .arg(name, barcode, typedShown),
                QStringLiteral("Stock not read"));
            const bool go = co_await std::move(asking);
            co_return go && self ? Settled{std::move(typed), std::nullopt} : Settled{};
        }
        ProductEdit::Merged merged =
            ProductEdit::merge(opened, typed, ProductEdit::asWrite(*stored),
                               local ? ProductEdit::Untouched::stockLeftOut : ProductEdit::Untouched::asStored);
        bool asked = false;
        for (const ProductEdit::Conflict &c : merged.conflicts)
            asked = asked || std::find(accepted.begin(), accepted.end(), c) == accepted.end();
        if (!asked)
            co_return Settled{std::move(merged.write), std::move(merged.after)};
        const ProductEdit::Question q = ProductEdit::question(merged.conflicts, name);
        auto asking = Comman::askTwoWays(self, QStringLiteral("Cancel"), q.send, q.message, q.title);
        const bool go = co_await std::move(asking);
        if (!go || !self)
            co_return Settled{};
        // Read again: the write carries what is stored once the answer is given.
        accepted = std::move(merged.conflicts);
    }
}
}
