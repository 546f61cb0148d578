/*
 * Sends each administration operation to the local shop database or to the back end, choosing by
 * the owner's-login check when the operation is called. The local path hands the database helper
 * the Info record, or as much of it as the query takes; the other wraps it in a request record and
 * passes the screen's context along. Exceptions go through uncaught. Saving payment modes does
 * more than forward: its local path also refreshes the stored session, in an order that matters.
 */
#include "admin/admindata.h"

#include "admin/adminaccess.h"
#include "backend/paymentmodenetwork.h"
#include "backend/rolenetwork.h"
#include "backend/shopexpansesnetwork.h"
#include "backend/shopsession.h"
#include "backend/shopstaffnetwork.h"
#include "localdb/databasehelper.h"

namespace AdminData {
namespace {
bool local()
{
    return AdminAccess::isOwnerLogin();
}
}

QCoro::Task<ShopStaffResponse> getShopStaff(QObject *context, ShopStaff::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().getAllStaff(std::move(info));
    // The call is built in its own statement and awaited in the next, so the temporary request is
    // not an argument inside the co_await expression, where g++ 12 can destroy it twice. The other
    // server paths here keep the same two steps.
    auto call = ShopStaffNetwork::getShopStaffDetails(ShopStaffRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<InsertNewStaffResponse> insertNewStaff(QObject *context, InsertNewStaff::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().insertStaff(std::move(info));
    auto call = ShopStaffNetwork::insertNewStaffInShop(InsertNewStaffRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<int> updateStaff(QObject *context, UpdateStaffInfo::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().updateStaff(std::move(info));
    auto call = ShopStaffNetwork::updateStaffDetails(UpdateStaffRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<int> deleteStaff(QObject *context, DeleteStaff::Info info)
{
    if (local()) {
        // Built before it is awaited for the same reason: both ids are temporaries made by
        // value_or. A missing id is passed on as an empty string.
        auto mark = Databasehelper::instance().deleteStaff(info.shopId.value_or(QString()),
                                                           info.stafId.value_or(QString()));
        co_return co_await std::move(mark);
    }
    auto call = ShopStaffNetwork::deleteShopStaff(DeleteStaffRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<ShopAllRoleResponse> getShopRoles(QObject *context, ShopAllRole::Info info)
{
    // The local query takes no shop id, so info goes unused on this path.
    if (local())
        co_return co_await Databasehelper::instance().getAllRoles();
    auto call = RoleNetwork::getShopDefineRoles(ShopAllRoleRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<AddNewRoleResponse> addNewRole(QObject *context, AddNewRole::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().insertRole(std::move(info));
    auto call = RoleNetwork::addShopNewRoles(AddNewRoleRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<AllAccessTabResponse> getAccessTabs(QObject *context, AllAccessTab::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().getTabsbyRole(info.roleId.value_or(QString()));
    auto call = RoleNetwork::getAllAccessTab(AllAccessTabRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<int> updateAccessTabs(QObject *context, UpdateAccessTab::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().updateRoleTab(std::move(info));
    auto call = RoleNetwork::updateRoleTab(UpdateAccessTabRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<PaymentModeResponse> getPaymentModes(QObject *context, PaymentMode::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().getAvailablePaymentModes(info.shopId.value_or(QString()));
    auto call = PaymentModeNetwork::getPaymentMode(PaymentModeRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<int> updatePaymentModes(QObject *context, UpdatePaymentMode::Info info)
{
    if (!local()) {
        auto call = PaymentModeNetwork::updatePaymentMode(UpdatePaymentModeRequest{std::move(info)}, context);
        co_return co_await std::move(call);
    }
    // Copied before info is moved into the update, since the read-back further down needs the shop
    // id again.
    const QString shopId = info.shopId.value_or(QString());
    const int status = co_await Databasehelper::instance().updatePaymentMode(std::move(info));
    // Any other status ends here with the stored session untouched, so it does not take up modes
    // that were not saved.
    if (status != 204)
        co_return status;
    // Read back from the database, so the session follows what is stored now and not what the
    // caller sent.
    const PaymentModeResponse modes = co_await Databasehelper::instance().getAvailablePaymentModes(shopId);
    std::vector<PaymentMode> accepted;
    for (const PaymentMode::Records &mode : modes.records.value_or(std::vector<PaymentMode::Records>{})) {
        // A mode without a Flag does not equal "1", so the dereference below has a value. With
        // flags "1", "0" and "1" the first and third are kept, in that order; with no records the
        // session ends up with no accepted modes.
        if (mode.Flag == u"1")
            accepted.push_back({mode.paymentMode.value_or(QString()), mode.paymodeId.value_or(QString()),
                                *mode.Flag});
    }
    // Restored after the last co_await: nothing is awaited between this and the store, so a
    // session change made while the database worked is not overwritten by an older copy.
    LoginResponse session = ShopSession::restore();
    session.paymentMode = std::move(accepted);
    ShopSession::store(session);
    co_return status;
}

QCoro::Task<ShopExpensesResponse> getShopExpenses(QObject *context, ShopExpenses::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().getShopExpense(std::move(info));
    auto call = ShopExpansesNetwork::getShopExpensesMonthWise(ShopExpensesRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<ShopExpensesResponse> insertShopExpense(QObject *context, InsertShopExpenses::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().insertShopExpense(std::move(info));
    auto call = ShopExpansesNetwork::insertShopExpenses(InsertShopExpensesRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<ShopExpensesResponse> updateShopExpense(QObject *context, UpdateShopExpenses::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().updateExpense(std::move(info));
    auto call = ShopExpansesNetwork::updateShopExpenses(UpdateShopExpensesRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}

QCoro::Task<ShopExpensesLogResponse> getShopExpensesLog(QObject *context, ShopExpensesLog::Info info)
{
    if (local())
        co_return co_await Databasehelper::instance().getShopExpenseLogbyid(std::move(info));
    auto call = ShopExpansesNetwork::getShopExpensesLogMonthWise(ShopExpensesLogRequest{std::move(info)}, context);
    co_return co_await std::move(call);
}
}
