#pragma once

#include "records/admin.h"
#include "records/paymentmodes.h"

#include <qcoro/qcorotask.h>

class QObject;

/// The administration's reads and writes in the data mode: the local shop database when the
/// preference "Y" holds "Y", otherwise the back end (whose calls open their no-connection
/// dialog over `context`). One function per operation; both paths answer the same records
/// and statuses (204 for a change). Failures reach the caller.
namespace AdminData {
QCoro::Task<ShopStaffResponse> getShopStaff(QObject *context, ShopStaff::Info info);
QCoro::Task<InsertNewStaffResponse> insertNewStaff(QObject *context, InsertNewStaff::Info info);
QCoro::Task<int> updateStaff(QObject *context, UpdateStaffInfo::Info info);
/// Locally the shop's row is marked "D" and nothing is sent to the back end.
QCoro::Task<int> deleteStaff(QObject *context, DeleteStaff::Info info);

QCoro::Task<ShopAllRoleResponse> getShopRoles(QObject *context, ShopAllRole::Info info);
QCoro::Task<AddNewRoleResponse> addNewRole(QObject *context, AddNewRole::Info info);
QCoro::Task<AllAccessTabResponse> getAccessTabs(QObject *context, AllAccessTab::Info info);
QCoro::Task<int> updateAccessTabs(QObject *context, UpdateAccessTab::Info info);

QCoro::Task<PaymentModeResponse> getPaymentModes(QObject *context, PaymentMode::Info info);
/// 204 when saved. A local save also rewrites the stored session's payment modes (the
/// accepted ones, by id), which the next counter offers; a server save leaves it.
QCoro::Task<int> updatePaymentModes(QObject *context, UpdatePaymentMode::Info info);

QCoro::Task<ShopExpensesResponse> getShopExpenses(QObject *context, ShopExpenses::Info info);
QCoro::Task<ShopExpensesResponse> insertShopExpense(QObject *context, InsertShopExpenses::Info info);
QCoro::Task<ShopExpensesResponse> updateShopExpense(QObject *context, UpdateShopExpenses::Info info);
QCoro::Task<ShopExpensesLogResponse> getShopExpensesLog(QObject *context, ShopExpensesLog::Info info);
}
