#pragma once

#include <QString>

class SqliteConnection;
struct AddNewRoleResponse;
struct AllAccessTabResponse;
struct InsertNewStaffResponse;
struct ShopAllRoleResponse;
struct ShopStaffResponse;
namespace AddNewRole { struct Info; }
namespace InsertNewStaff { struct Info; }
namespace ShopAllRole { struct Info; }
namespace UpdateAccessTab { struct Info; }
namespace UpdateStaffInfo { struct Info; }

/// The shop's staff logins, roles and the menu tabs each role may open. Runs on the database
/// worker. Passwords are stored as StaffPassword texts and listed as "".
namespace LocalStaff {
/// Every `tabs` row (inactive ones too), "Flag" "1" where the role has the tab.
AllAccessTabResponse getTabsbyRole(SqliteConnection &db, const QString &roleId);
ShopAllRoleResponse getAllRoles(SqliteConnection &db, const QString &shopId);
/// Inserts the role and answers its own new id.
AddNewRoleResponse insertRole(SqliteConnection &db, const AddNewRole::Info &info);
/// Replaces the role's grants by the ticked tabs and stores its first page, in one
/// transaction; throws (nothing changed) on failure.
void updateRoleTab(SqliteConnection &db, const UpdateAccessTab::Info &info);
/// The shop's accounts but the deleted ones, with their role names, and the shop's roles.
ShopStaffResponse getAllStaff(SqliteConnection &db, const ShopAllRole::Info &info);
/// Adds (or revives the shop's deleted) account, in one transaction: "response" "inserted";
/// no "response" and nothing changed when the mobile is already active or inactive in the
/// shop. Throws (nothing changed) when a statement fails.
InsertNewStaffResponse insertStaff(SqliteConnection &db, const InsertNewStaff::Info &info);
/// Changes the account of that id and shop; an empty password keeps the stored one. Answers
/// the number of rows changed.
int updateStaff(SqliteConnection &db, const UpdateStaffInfo::Info &info);
/// Marks the shop's account deleted ("D"); answers the number of rows changed.
int deleteStaff(SqliteConnection &db, const QString &shopId, const QString &stafId);
}
