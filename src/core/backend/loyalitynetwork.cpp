/*
 * Forwards the loyalty scheme's calls to AdminNetworkForm, each with its own path and its own way
 * of reading the answer: a record for the read, the bare status for the password check, a reply
 * record for the write. Each function returns the helper's task directly and awaits nothing
 * itself.
 */
#include "backend/loyalitynetwork.h"

#include "backend/adminnetworkform.h"

QCoro::Task<LoyalityResponse> LoyalityNetwork::getLoyality(LoyalityRequest request, QObject *context)
{
    return AdminNetworkForm::readFor<LoyalityResponse>(QStringLiteral("/api/Loyalty/getLoyalty"),
                                                       std::move(request), context);
}

QCoro::Task<int> LoyalityNetwork::authenticateShopUser(AuthenticateForSetLoyalityRequest request, QObject *context)
{
    return AdminNetworkForm::postFor204(QStringLiteral("/api/shop/checkPassword"), std::move(request), context);
}

QCoro::Task<SetUpLoyalityResponse> LoyalityNetwork::setUpLoyalityyForShop(SetUpLoyalityRequest request,
                                                                          QObject *context)
{
    return AdminNetworkForm::postForReply<SetUpLoyalityResponse>(QStringLiteral("/api/Loyalty/setUployalty"),
                                                                 std::move(request), context);
}
