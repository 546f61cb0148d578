#pragma once

#include "records/admin.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's loyalty scheme on the back end (both data modes); failures as ShopStaffNetwork.
/// The admin password travels only in the body of authenticateShopUser and is never logged.
class LoyalityNetwork
{
public:
    static QCoro::Task<LoyalityResponse> getLoyality(LoyalityRequest request, QObject *context);
    /// 204 when the back end accepts the password; any other status fails.
    static QCoro::Task<int> authenticateShopUser(AuthenticateForSetLoyalityRequest request, QObject *context);
    static QCoro::Task<SetUpLoyalityResponse> setUpLoyalityyForShop(SetUpLoyalityRequest request, QObject *context);
};
