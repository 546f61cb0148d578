#pragma once

#include "records/admin.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's staff accounts on the back end. Replies at 200, statuses at 204; any other
/// status fails with "Failed to create album."; a lost connection opens the close-only dialog
/// over `context` and fails with "No Internet connection". Nothing here is logged: the bodies
/// carry passwords.
class ShopStaffNetwork
{
public:
    static QCoro::Task<ShopStaffResponse> getShopStaffDetails(ShopStaffRequest request, QObject *context);
    static QCoro::Task<InsertNewStaffResponse> insertNewStaffInShop(InsertNewStaffRequest request, QObject *context);
    /// 204 when changed.
    static QCoro::Task<int> updateStaffDetails(UpdateStaffRequest request, QObject *context);
    /// 204 when deleted.
    static QCoro::Task<int> deleteShopStaff(DeleteStaffRequest request, QObject *context);
};
