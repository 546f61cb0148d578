#include "grn/grnpageprovider.h"

#include "cartstore/database.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"

void GrnPageProvider::resetSuppliers(Database &carts)
{
    m_selectedSupplier.reset();
    {
        // Quietly: the one notice comes last.
        const QSignalBlocker quiet(this);
        setDistributorId(QString());
    }
    Preferences &prefs = Preferences::instance();
    for (const QString &key : {GrnPrefKey::distributorId, GrnPrefKey::distributorName,
                               GrnPrefKey::distributorMobile, GrnPrefKey::distributorGstin})
        prefs.setString(key, QString());
    try {
        carts.clearProductInGrnCart();
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("GRN cart not emptied: ") + exceptionText(e));
    }
    notifyListeners();
}
