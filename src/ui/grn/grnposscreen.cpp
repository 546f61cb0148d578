#include "grn/grnposscreen.h"

#include "grn/grnpageprovider.h"
#include "grn/purchasenotes.h"
#include "grn/purchasecounterimpl.h"
#include "grn/savegrnposscreen.h"
#include "shell/navigator.h"

template class PurchaseCounter<GrnCounterKind>;

void GrnCounterKind::openSave(QWidget *screen, double total)
{
    Navigator::of(screen).pushNamed(QStringLiteral("/save_grn_pos_screen"),
                                    QVariant::fromValue(SaveGrnArgument{total}));
}

QCoro::Task<bool> GrnCounterKind::settleBeforeReset(QWidget *screen)
{
    return PurchaseNotes::settleGrnBeforeReset(screen);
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
    if (id.isEmpty() || id == u"-1") {
        Comman::showSnackBar(this, QStringLiteral("Add Distributor First"));
        return;
    }
    Async::startGuarded(openLine(std::nullopt, -1));
}
