#pragma once

#include "records/admin.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The shop's expenses on the back end; every call answers at 200, failures as
/// ShopStaffNetwork.
class ShopExpansesNetwork
{
public:
    static QCoro::Task<ShopExpensesResponse> getShopExpensesMonthWise(ShopExpensesRequest request, QObject *context);
    static QCoro::Task<ShopExpensesResponse> insertShopExpenses(InsertShopExpensesRequest request, QObject *context);
    static QCoro::Task<ShopExpensesResponse> updateShopExpenses(UpdateShopExpensesRequest request, QObject *context);
    /// The log of one expense (by its id, not by month).
    static QCoro::Task<ShopExpensesLogResponse> getShopExpensesLogMonthWise(ShopExpensesLogRequest request,
                                                                            QObject *context);
};
