/*
 * Sends the role and access-tab requests through the AdminNetworkForm helper that fits each
 * outcome: readFor for the two look-ups, postForReply for a new role, whose answer is a record,
 * and postFor204 for changed tabs, which yields a number. The methods are not coroutines; each
 * moves its request into the helper and returns the helper's task as it is.
 */
#include "backend/rolenetwork.h"

#include "backend/adminnetworkform.h"

QCoro::Task<ShopAllRoleResponse> RoleNetwork::getShopDefineRoles(ShopAllRoleRequest request, QObject *context)
{
    return AdminNetworkForm::readFor<ShopAllRoleResponse>(QStringLiteral("/api/shop/getAllRoles"),
                                                          std::move(request), context);
}

QCoro::Task<AddNewRoleResponse> RoleNetwork::addShopNewRoles(AddNewRoleRequest request, QObject *context)
{
    return AdminNetworkForm::postForReply<AddNewRoleResponse>(QStringLiteral("/api/shop/addNewRole"),
                                                              std::move(request), context);
}

QCoro::Task<AllAccessTabResponse> RoleNetwork::getAllAccessTab(AllAccessTabRequest request, QObject *context)
{
    return AdminNetworkForm::readFor<AllAccessTabResponse>(QStringLiteral("/api/shop/getRoleTabs"),
                                                           std::move(request), context);
}

QCoro::Task<int> RoleNetwork::updateRoleTab(UpdateAccessTabRequest request, QObject *context)
{
    return AdminNetworkForm::postFor204(QStringLiteral("/api/shop/updateRoleTab"), std::move(request), context);
}
