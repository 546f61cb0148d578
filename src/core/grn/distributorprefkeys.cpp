/*
 * Gives each purchase counter its own set of preference keys and clears such a set by writing
 * empty strings.
 */
#include "grn/distributorprefkeys.h"

#include "common/preferences.h"

DistributorPrefKeys DistributorPrefKeys::grn()
{
    // Filled by position: five QStrings in field order, title first, so a swap would still
    // compile.
    return {QStringLiteral("GRN"), PrefKey::distributorId, PrefKey::distributorName, PrefKey::distributorMobile,
            PrefKey::distributorGstin};
}

DistributorPrefKeys DistributorPrefKeys::purchaseReturn()
{
    return {QStringLiteral("Purchase return"), PrefKey::prnDistributorId, PrefKey::prnDistributorName,
            PrefKey::prnDistributorMobile, PrefKey::prnDistributorGstin};
}

void DistributorPrefKeys::forget(Preferences &prefs) const
{
    for (const QString &key : all())
        prefs.setString(key, QString());
}
