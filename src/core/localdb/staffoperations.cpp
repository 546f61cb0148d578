/*
 * Keeps a shop's staff accounts, its roles and the tabs each role may open, as functions that turn
 * request records into SQL and rows into response records. Changes that take several statements
 * run in one SqliteTransaction, so they happen whole or not at all. Accounts are not removed:
 * multiLogin.active holds 'D' for a deleted one, which the staff list skips and a later insert can
 * bring back. Passwords pass through StaffPassword::hash before they are stored.
 */
#include "localdb/staffoperations.h"

#include "admin/staffpassword.h"
#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/admin.h"

using LocalValues::orNull;

// Lists all tabs, not just the role's own: Flag is 1 where accessible_tab links the tab to the
// role and 0 elsewhere. A role with no links gets the full list with 0 throughout. updateRoleTab()
// takes records of the same type back.
AllAccessTabResponse LocalStaff::getTabsbyRole(SqliteConnection &db, const QString &roleId)
{
    const DbRows rows = db.select(
        "SELECT tabs.access_tab_name AS access_tab_name, tabs.access_tabId AS access_tabId, "
        "tabs.url AS url, CASE WHEN EXISTS (SELECT 1 FROM accessible_tab "
        "WHERE accessible_tab.roleId = ? AND accessible_tab.access_tabId = tabs.access_tabId) "
        "THEN 1 ELSE 0 END AS Flag FROM tabs",
        {roleId});
    std::vector<AllAccessTab::Records> records;
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<AllAccessTab::Records>(row));
    AllAccessTabResponse response;
    response.count = std::int64_t(records.size());
    response.records = std::move(records);
    return response;
}

ShopAllRoleResponse LocalStaff::getAllRoles(SqliteConnection &db, const QString &shopId)
{
    const DbRows rows =
        db.select("SELECT roleId, shopId, role_name, first_page FROM roles WHERE shopId = ?", {shopId});
    std::vector<ShopAllRole::Records> records;
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<ShopAllRole::Records>(row));
    ShopAllRoleResponse response;
    response.count = std::int64_t(records.size());
    response.records = std::move(records);
    return response;
}

// The answered roleId is the rowid of the new row. first_page is not set here; updateRoleTab()
// writes it.
AddNewRoleResponse LocalStaff::insertRole(SqliteConnection &db, const AddNewRole::Info &info)
{
    const qint64 id = db.insert("INSERT INTO roles (role_name, shopId) VALUES (?, ?)",
                                {orNull(info.role_name), orNull(info.shopId)});
    AddNewRoleResponse response;
    response.roleId = id;
    response.role_name = info.role_name;
    return response;
}

// Replaces the role's whole set of tabs. Flags "1", "0", "1" leave two links, and an empty tabList
// leaves none. The transaction keeps others from seeing the role between the delete and the
// inserts.
void LocalStaff::updateRoleTab(SqliteConnection &db, const UpdateAccessTab::Info &info)
{
    const QVariant roleId = orNull(info.roleId);
    SqliteTransaction transaction(db);
    db.execute("DELETE FROM accessible_tab WHERE roleId = ?", {roleId});
    for (const AllAccessTab::Records &tab : info.tabList) {
        if (tab.Flag == u"1")
            db.insert("INSERT INTO accessible_tab (roleId, access_tabId) VALUES (?, ?)",
                      {roleId, orNull(tab.access_tabId)});
    }
    db.execute("UPDATE roles SET first_page = ? WHERE roleId = ?", {orNull(info.url), roleId});
    transaction.commit();
}

// The LEFT JOIN keeps staff whose role matches no row in roles, with a NULL role_name. The shop's
// roles come along from a second query.
ShopStaffResponse LocalStaff::getAllStaff(SqliteConnection &db, const ShopAllRole::Info &info)
{
    const QString shopId = info.shopId.value_or(QString());
    // The stored password text is never listed: the list carries "" in its place.
    const DbRows rows = db.select(
        "SELECT multiLogin.stafId AS stafId, multiLogin.name AS name, multiLogin.mobile AS mobile, "
        "multiLogin.shopId AS shopId, '' AS password, multiLogin.active AS active, "
        "multiLogin.admin_flag AS admin_flag, multiLogin.role AS role, roles.role_name AS role_name "
        "FROM multiLogin LEFT JOIN roles ON multiLogin.role = roles.roleId "
        "WHERE multiLogin.shopId = ? AND multiLogin.active != 'D' ORDER BY multiLogin.stafId",
        {shopId});
    AllStaff staff;
    std::vector<ShopStaff::Records> records;
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<ShopStaff::Records>(row));
    staff.count = std::int64_t(records.size());
    staff.records = std::move(records);
    const ShopAllRoleResponse roleList = getAllRoles(db, shopId);
    Roles roles;
    roles.records = roleList.records;
    roles.count = roleList.count;
    ShopStaffResponse response;
    response.allStaff = std::move(staff);
    response.roles = std::move(roles);
    return response;
}

// Answers "inserted" on success and an untouched response when the mobile already has a live
// account ('Y' or 'N') in this shop. The check and the writes share one transaction, so two
// requests for the same mobile cannot both pass the check.
InsertNewStaffResponse LocalStaff::insertStaff(SqliteConnection &db, const InsertNewStaff::Info &info)
{
    const QVariant mobile = orNull(info.mobile);
    const QVariant shopId = orNull(info.shopId);
    InsertNewStaffResponse response;
    SqliteTransaction transaction(db);
    // Returning here drops the uncommitted transaction, which has written nothing yet.
    if (!db.scalar("SELECT 1 FROM multiLogin WHERE mobile = ? AND shopId = ? AND active IN ('Y', 'N')",
                   {mobile, shopId})
             .isNull())
        return response;
    const QString stored = StaffPassword::hash(info.password.value_or(QString()));
    // A deleted account of this shop comes back (with its earlier role); the same mobile
    // active in another shop is switched off there, since one mobile signs in to one shop.
    db.execute("UPDATE multiLogin SET active = 'Y', name = ?, password = ? "
               "WHERE mobile = ? AND shopId = ? AND active = 'D'",
               {orNull(info.name), stored, mobile, shopId});
    // Has to come before the next check, which looks at all shops: a live account elsewhere would
    // otherwise stop the insert.
    db.execute("UPDATE multiLogin SET active = 'D' WHERE mobile = ? AND shopId != ? AND active IN ('Y', 'N')",
               {mobile, shopId});
    // A live row at this point can only be the one just brought back, so nothing is inserted. With
    // no deleted row in this shop the first update changed nothing, and a new account is added
    // here.
    if (db.scalar("SELECT 1 FROM multiLogin WHERE mobile = ? AND active IN ('Y', 'N')", {mobile}).isNull())
        db.insert("INSERT INTO multiLogin (name, mobile, shopId, password, active, admin_flag, role) "
                  "VALUES (?, ?, ?, ?, 'Y', '0', ?)",
                  {orNull(info.name), mobile, shopId, stored, orNull(info.role)});
    transaction.commit();
    response.response = QStringLiteral("inserted");
    return response;
}

// Returns 0 when the shop has no such stafId. admin_flag is set to '0' whatever it was before.
int LocalStaff::updateStaff(SqliteConnection &db, const UpdateStaffInfo::Info &info)
{
    const QString password = info.password.value_or(QString());
    // An empty or absent password becomes NULL, and COALESCE(NULL, password) keeps the stored one;
    // otherwise the new hash takes its place.
    const QVariant stored = password.isEmpty() ? QVariant() : QVariant(StaffPassword::hash(password));
    return db.execute("UPDATE multiLogin SET name = ?, mobile = ?, password = COALESCE(?, password), "
                      "active = ?, role = ?, admin_flag = '0' WHERE stafId = ? AND shopId = ?",
                      {orNull(info.name), orNull(info.mobile), stored, orNull(info.active),
                       orNull(info.role), orNull(info.stafId), orNull(info.shopId)});
}

// Marks the row instead of removing it, so insertStaff() can revive it. Deleting the same account
// twice gives 1, then 0.
int LocalStaff::deleteStaff(SqliteConnection &db, const QString &shopId, const QString &stafId)
{
    return db.execute("UPDATE multiLogin SET active = 'D' WHERE stafId = ? AND shopId = ? AND active != 'D'",
                      {stafId, shopId});
}
