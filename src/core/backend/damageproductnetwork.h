#pragma once

#include "records/damagedstock.h"

#include <qcoro/qcorotask.h>

class QObject;

/// Damaged stock on the back end.
class DamageProductNetwork
{
public:
    /// Books one entry: posts {"info": {"productCatalogId", "quantity", "empId", "shopId"}} to
    /// "/api/DamagedProduct/damageProductInfo", with the session's staff id as "empId" ("1" when
    /// the session has none; the entry's own is not sent), and hands back 200 or 400 (body unread). The session is read
    /// from "shop_info" before anything is sent, so a missing one fails first. Another status
    /// fails with "Failed to create album."; a lost connection opens the close-only dialog over
    /// `context` and fails with "No Internet connection".
    static QCoro::Task<int> saveDamageProducts(ProductDam product, QObject *context);
};
