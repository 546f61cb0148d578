/*
 * Keeps the chosen distributor in step with the stored preferences. The record and the id held by
 * the base class are changed together, the id with signals blocked, so listeners are told once,
 * after both agree. The constructor ties the rereading to the notice of replaced shop data, while
 * a reset also forgets the preferences and empties the cart.
 */
#include "grn/grnpageprovider.h"

#include "cartstore/database.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "scanning/cartsafterreplace.h"

GrnPageProvider::GrnPageProvider(QObject *parent) : DistributorChoiceHolder(parent)
{
    connect(&ShopDataNotices::instance(), &ShopDataNotices::replaced, this, &GrnPageProvider::readDistributorAgain);
}

void GrnPageProvider::readDistributorAgain()
{
    const SupplierDetail::Records held = PurchasesAfterReplace::remembered(Preferences::instance(), counter());
    const QString id = held.supplierId.value_or(QString());
    // With no id stored and none held, listeners hear nothing.
    if (id.isEmpty() && distributorId().isEmpty())
        return;
    if (id.isEmpty())
        m_selectedSupplier.reset();
    else
        m_selectedSupplier = held;
    {
        // Quietly: the one notice comes last.
        const QSignalBlocker quiet(this);
        setDistributorId(id);
    }
    notifyListeners();
}

void GrnPageProvider::resetSuppliers(Database &carts)
{
    m_selectedSupplier.reset();
    {
        // Quietly: the one notice comes last.
        const QSignalBlocker quiet(this);
        setDistributorId(QString());
    }
    counter().forget(Preferences::instance());
    // A failure here is logged and goes no further: the distributor is already cleared, and the
    // listeners must still be told.
    try {
        carts.clearProductInGrnCart();
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("GRN cart not emptied: ") + exceptionText(e));
    }
    notifyListeners();
}
