#pragma once

#include "records/admin.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's roles and each role's access tabs on the back end; failures as ShopStaffNetwork.
class RoleNetwork
{
public:
    static QCoro::Task<ShopAllRoleResponse> getShopDefineRoles(ShopAllRoleRequest request, QObject *context);
    static QCoro::Task<AddNewRoleResponse> addShopNewRoles(AddNewRoleRequest request, QObject *context);
    static QCoro::Task<AllAccessTabResponse> getAllAccessTab(AllAccessTabRequest request, QObject *context);
    /// 204 when saved.
    static QCoro::Task<int> updateRoleTab(UpdateAccessTabRequest request, QObject *context);
};
