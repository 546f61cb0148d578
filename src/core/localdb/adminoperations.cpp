// The staff, role and expense operations of Databasehelper.

#include "localdb/databasehelper.h"

#include "localdb/dbworker.h"
#include "localdb/expenseoperations.h"
#include "localdb/localstatus.h"
#include "localdb/staffoperations.h"
#include "records/admin.h"
#include "records/session.h"

#include <QDate>

namespace {
// Gives the month of the machine's local date, so a call on 5 March 2024 yields "2024-03". The
// zero-padded month keeps these texts in date order when compared as strings.
QString currentMonth()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
}
}

QCoro::Task<AllAccessTabResponse> Databasehelper::getTabsbyRole(QString roleId)
{
    // This function is no coroutine itself: it returns the worker's task at once. The job
    // therefore captures its arguments by value, as references to the parameters would dangle once
    // the function has returned.
    return m_worker->run([roleId](SqliteConnection &db) { return LocalStaff::getTabsbyRole(db, roleId); });
}

QCoro::Task<ShopAllRoleResponse> Databasehelper::getAllRoles()
{
    // readSession() runs here, while the job is being built, but get() runs inside the job, so an
    // exception from get() arises there and not at this call.
    return m_worker->run([session = readSession()](SqliteConnection &db) {
        return LocalStaff::getAllRoles(db, session.get().shopId);
    });
}

QCoro::Task<AddNewRoleResponse> Databasehelper::insertRole(AddNewRole::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return LocalStaff::insertRole(db, info); });
}

QCoro::Task<int> Databasehelper::updateRoleTab(UpdateAccessTab::Info info)
{
    return m_worker->run([info](SqliteConnection &db) {
        // A std::exception becomes the status for false, so the caller learns that the update
        // failed but not why. The other operations here let exceptions leave the job.
        try {
            LocalStaff::updateRoleTab(db, info);
        } catch (const std::exception &) {
            return LocalStatus::updateDone(false);
        }
        return LocalStatus::updateDone(true);
    });
}

QCoro::Task<ShopStaffResponse> Databasehelper::getAllStaff(ShopAllRole::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return LocalStaff::getAllStaff(db, info); });
}

QCoro::Task<InsertNewStaffResponse> Databasehelper::insertStaff(InsertNewStaff::Info info)
{
    return m_worker->run([info](SqliteConnection &db) { return LocalStaff::insertStaff(db, info); });
}

QCoro::Task<int> Databasehelper::updateStaff(UpdateStaffInfo::Info info)
{
    return m_worker->run([info](SqliteConnection &db) {
        // The status comes from the number of rows changed, whereas updateRoleTab reports only
        // whether the call threw.
        return LocalStatus::fromRowsChanged(LocalStaff::updateStaff(db, info));
    });
}

QCoro::Task<int> Databasehelper::deleteStaff(QString shopId, QString stafId)
{
    return m_worker->run([shopId, stafId](SqliteConnection &db) {
        return LocalStatus::fromRowsChanged(LocalStaff::deleteStaff(db, shopId, stafId));
    });
}

QCoro::Task<ShopExpensesResponse> Databasehelper::insertShopExpense(InsertShopExpenses::Info info)
{
    // The month is fixed at the call, before the job runs: an expense entered just before midnight
    // on 31 January keeps January even if its job starts in February.
    return m_worker->run([info, month = currentMonth()](SqliteConnection &db) {
        return LocalExpenses::insertShopExpense(db, info, month);
    });
}

QCoro::Task<ShopExpensesResponse> Databasehelper::updateExpense(UpdateShopExpenses::Info info)
{
    return m_worker->run([info, month = currentMonth()](SqliteConnection &db) {
        return LocalExpenses::updateExpense(db, info, month);
    });
}

QCoro::Task<ShopExpensesResponse> Databasehelper::getShopExpense(ShopExpenses::Info info)
{
    return m_worker->run([info, month = currentMonth()](SqliteConnection &db) {
        return LocalExpenses::getShopExpense(db, info, month);
    });
}

QCoro::Task<ShopExpensesLogResponse> Databasehelper::getShopExpenseLogbyid(ShopExpensesLog::Info info)
{
    // Unlike the other expense operations, this one passes no month, so its result does not depend
    // on the current date through this call.
    return m_worker->run([info](SqliteConnection &db) { return LocalExpenses::getShopExpenseLogbyid(db, info); });
}
