/*
 * Builds the shared purchase counter for returns and defines two of its hooks: one passes the cart
 * total to the save screen as route argument, the other lets PurchaseNotes answer before a cart
 * change.
 */
#include "prn/prnposscreen.h"

#include "grn/purchasenotes.h"
#include "grn/purchasecounterimpl.h"
#include "shell/navigator.h"

template class PurchaseCounter<PrnCounterKind>;

void PrnCounterKind::openSave(QWidget *screen, double total)
{
    Navigator::of(screen).pushNamed(QStringLiteral("/save_prn_pos_screen"),
                                    QVariant::fromValue(SavePrnArgument{total}));
}

QCoro::Task<bool> PrnCounterKind::beforeChange(QWidget *screen, PrnPageProvider &, Database &carts,
                                               KeptWrite::Event event)
{
    return PurchaseNotes::beforeReturnCartChange(screen, carts, event);
}
