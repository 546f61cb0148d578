/*
 * Supplies what the goods-received counter adds to the shared purchase counter: the way to the
 * save screen with the cart's total, the question to PurchaseNotes before the cart changes, and a
 * button that starts a line without a searched or scanned product.
 */
#include "grn/grnposscreen.h"

#include "grn/grnpageprovider.h"
#include "grn/purchasenotes.h"
#include "grn/purchasecounterimpl.h"
#include "grn/savegrnposscreen.h"
#include "shell/navigator.h"

#include <QPointer>

// The member bodies come from purchasecounterimpl.h; instantiating them here lets a unit that
// includes only purchasecounter.h link against them.
template class PurchaseCounter<GrnCounterKind>;

void GrnCounterKind::openSave(QWidget *screen, double total)
{
    Navigator::of(screen).pushNamed(QStringLiteral("/save_grn_pos_screen"),
                                    QVariant::fromValue(SaveGrnArgument{total}));
}

QCoro::Task<bool> GrnCounterKind::beforeChange(QWidget *screen, GrnPageProvider &provider, Database &carts,
                                               KeptWrite::Event event)
{
    // The message may come due after the screen has been destroyed; the QPointer is null then and
    // nothing is shown.
    QPointer<QWidget> self(screen);
    std::function<QCoro::Task<>(QString, QString)> tell = [self](QString title, QString message) -> QCoro::Task<> {
        if (!self)
            co_return;
        auto told = PurchaseNotes::tell(self, std::move(title), std::move(message));
        co_await std::move(told);
    };
    return PurchaseNotes::beforeGrnCartChange(screen, provider, carts, std::move(tell), event);
}

GrnPosScreen::GrnPosScreen(GrnPageProvider &provider, Database &carts, QWidget *parent,
                           ScanKeyBuffer::Clock scanClock)
    : PurchaseCounter(provider, carts, parent, std::move(scanClock))
{
    addFooterButton(GrnWidgets::button(QStringLiteral("New Product"), this, [this] { newProduct(); }));
}

void GrnPosScreen::newProduct()
{
    const QString id = provider().selectedSupplierId().trimmed();
    // An id of "-1" counts as no distributor, as does one of spaces only, which trimmed() leaves
    // empty.
    if (id.isEmpty() || id == u"-1") {
        Comman::showSnackBar(this, QStringLiteral("Add Distributor First"));
        return;
    }
    Async::startGuarded(openLine(std::nullopt, -1));
}
