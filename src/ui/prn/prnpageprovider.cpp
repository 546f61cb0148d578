/*
 * Empties the return counter's chosen distributor, its preferences and the stored cart, in that
 * order; a cart that cannot be emptied is logged, and the listeners are still told at the end.
 */
#include "prn/prnpageprovider.h"

#include "cartstore/database.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"

void PrnPageProvider::resetSuppliers(Database &carts)
{
    {
        // Quietly: the one notice comes last.
        const QSignalBlocker quiet(this);
        setSelectedSupplier(std::nullopt);
        setDistributorId(QString());
    }
    counter().forget(Preferences::instance());
    try {
        carts.clearProductInPrnCart();
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("Return cart not emptied: ") + exceptionText(e));
    }
    notifyListeners();
}
