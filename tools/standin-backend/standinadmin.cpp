// The stand-in's answers to the administration calls: roles and their tabs, staff accounts
// (passwords kept hashed, never listed), payment modes, expenses with their log, loyalty.

#include "standinrequest.h"
#include "standinstore.h"

#include "json/codec.h"

#include <QDate>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

using StandinRequest::text;
using StandinRequest::info;

// Reads one column as text. A column the row does not have and an SQL NULL both come back as an
// empty string, so callers cannot tell the two apart.
std::string value(const StandinDb::Row &row, const char *column)
{
    const auto it = row.find(QString::fromLatin1(column));
    return it != row.end() && it->second ? it->second->toStdString() : std::string();
}

// The column names double as the JSON keys, so the aliases in the queries ("AS stafId", "AS Flag")
// must be spelt exactly as in the list passed here; a name that does not match gives an empty
// text, not an error. Every value goes out as a string, numbers included.
json rowObject(const StandinDb::Row &row, std::initializer_list<const char *> columns)
{
    json out = json::object();
    for (const char *column : columns)
        out[column] = value(row, column);
    return out;
}

// Draws 16 bytes from the system's random generator and writes them as 32 hex digits. createStaff
// and updateStaff take a new salt for each password they hash, so equal passwords do not share
// one.
QString newSalt()
{
    QByteArray bytes(16, '\0');
    for (char &b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

struct Tab
{
    const char *id;
    const char *name;
    const char *url;
};

// The order here is the order of getRoleTabs' answer. The ids are texts, matched against
// role_tab.tabId, and have gaps (no 5, 6 or 9), so they must not be taken for positions; changing
// one would detach the grants already stored under it.
constexpr Tab tabs[] = {
    {"1", "Overview", "Overview"},          {"2", "Transaction", "Order"},
    {"3", "Home Delivery", "Homedelivery1"}, {"4", "Product", "Shop/productpage"},
    {"7", "Campaign", "Campaign"},          {"8", "Billing System", "ShoppingCart"},
    {"10", "Import", "import/"},            {"11", "Report", "Report/settle_report"},
    {"12", "User", "User/"},                {"13", "Receipt Note", "/Grn"},
    {"14", "GRN History", "/Grn/grnHistory"}, {"15", "Order Settlement", "Shop/settlement"},
    {"16", "Review", "Shop/shop_review"},   {"17", "Setting", "Settings"},
    {"18", "Kot Kitchen", "Order"},         {"19", "Kot Others", "Order"},
};

// Runs at every registration, so each statement must tolerate tables that already exist. The roles
// are seeded only while the role table is empty and shop 501 is there, which keeps later changes
// to the roles from being overwritten at the next start. The shop table must exist before this is
// called.
void createTables(StandinStore &store)
{
    store.db().script(R"(
CREATE TABLE IF NOT EXISTS role (
  roleId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL, role_name TEXT NOT NULL,
  first_page TEXT NOT NULL DEFAULT 'Order');
CREATE TABLE IF NOT EXISTS role_tab (roleId TEXT NOT NULL, tabId TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS expense (
  expenseId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL, empId TEXT, expenseType TEXT,
  flag TEXT, amount TEXT, dateEntered TEXT, paymentMode TEXT, paidTo TEXT, comments TEXT,
  IsActive TEXT NOT NULL, isUpdated TEXT NOT NULL,
  dateAdded TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));
CREATE TABLE IF NOT EXISTS expense_log (
  logId INTEGER PRIMARY KEY AUTOINCREMENT, expenseId TEXT NOT NULL, shopId TEXT, empId TEXT,
  expenseType TEXT, flag TEXT, amount TEXT, dateEntered TEXT, paymentMode TEXT, paidTo TEXT,
  comments TEXT, isUpdated TEXT);
CREATE TABLE IF NOT EXISTS loyalty (
  LoyaltyID INTEGER PRIMARY KEY AUTOINCREMENT, ShopId TEXT NOT NULL, Min_Point_To_Redeem TEXT,
  Min_Amt_To_Redeem_LP TEXT, Reward_Amount_Key TEXT, Reward_Point_Value TEXT, Redeem_Point_Key TEXT,
  Redeem_Amount_Value TEXT, IsActive TEXT, ExpiryDate TEXT,
  ActivationDate TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));
)");
    // The demo shop's roles: the demo employee's role "3" opens orders, payment modes and reports.
    if (store.db().query("SELECT 1 FROM role LIMIT 1").empty()
        && !store.db().query("SELECT 1 FROM shop WHERE shopId = '501'").empty()) {
        // The ids are given explicitly because the grants below refer to role '3' by its number.
        // On a fresh database AUTOINCREMENT goes on from there, so the first role made by
        // addNewRole gets 4.
        store.db().exec("INSERT INTO role (roleId, shopId, role_name) VALUES (2, '501', 'Cashier')");
        store.db().exec("INSERT INTO role (roleId, shopId, role_name) VALUES (3, '501', 'Manager')");
        for (const char *tab : {"2", "10", "11"})
            store.db().exec("INSERT INTO role_tab (roleId, tabId) VALUES ('3', ?)", {QString::fromLatin1(tab)});
    }
}

// Shared by getAllRoles and by fetchStaff, which sends the roles along with the staff. A shop
// without roles gives an empty array and count 0.
json roleList(StandinDb &db, const QString &shopId)
{
    json records = json::array();
    for (const auto &row : db.query("SELECT roleId, shopId, role_name, first_page FROM role WHERE shopId = ? "
                                    "ORDER BY roleId",
                                    {shopId}))
        records.push_back(rowObject(row, {"roleId", "shopId", "role_name", "first_page"}));
    return {{"records", records}, {"count", records.size()}};
}

StandinReply getAllRoles(StandinStore &store, const json &request)
{
    return StandinStore::reply(200, roleList(store.db(), text(info(request), "shopId")));
}

// A new role starts without any granted tab and with the table's default first page, 'Order';
// updateRoleTab sets both later. An empty name is refused with 400.
StandinReply addNewRole(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString name = text(fields, "role_name");
    if (name.isEmpty())
        return StandinStore::empty(400);
    store.db().exec("INSERT INTO role (shopId, role_name) VALUES (?, ?)", {text(fields, "shopId"), name});
    // The id has to be read before anything else is inserted on this connection, as it belongs to
    // the latest insert.
    return StandinStore::reply(200, {{"roleId", store.db().lastInsertId()}, {"role_name", name.toStdString()}});
}

// Answers the whole tab table, not just the granted part, and marks each entry with Flag "1" or
// "0" by looking for its row in role_tab. The seeded role 3 gets "1" for tabs 2, 10 and 11 and "0"
// for the rest; a role id without grants gets "0" throughout.
StandinReply getRoleTabs(StandinStore &store, const json &request)
{
    const QString roleId = text(info(request), "roleId");
    json records = json::array();
    for (const Tab &tab : tabs) {
        const bool granted = !store.db()
                                  .query("SELECT 1 FROM role_tab WHERE roleId = ? AND tabId = ?",
                                         {roleId, QString::fromLatin1(tab.id)})
                                  .empty();
        records.push_back({{"access_tab_name", tab.name}, {"access_tabId", tab.id}, {"url", tab.url},
                           {"Flag", granted ? "1" : "0"}});
    }
    return StandinStore::reply(200, {{"records", records}, {"count", records.size()}});
}

// Replaces the role's whole set of tabs with the list sent: a tab that is left out, or whose Flag
// is not "1", loses its grant. An empty array is therefore valid and takes all tabs away, while a
// missing list is refused with 400 before anything is deleted.
StandinReply updateRoleTab(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString roleId = text(fields, "roleId");
    const auto tabList = fields.find("tabList");
    if (roleId.isEmpty() || tabList == fields.end() || !tabList->is_array())
        return StandinStore::empty(400);
    // The delete, the inserts and the new first page belong together; without the transaction a
    // failure halfway could leave the role with only part of its tabs.
    StandinDb::Transaction transaction(store.db());
    // The old grants must go first: role_tab has no unique key, so inserting on top of them would
    // store the same grant twice.
    store.db().exec("DELETE FROM role_tab WHERE roleId = ?", {roleId});
    for (const json &tab : *tabList) {
        if (tab.is_object() && text(tab, "Flag") == u"1")
            store.db().exec("INSERT INTO role_tab (roleId, tabId) VALUES (?, ?)", {roleId, text(tab, "access_tabId")});
    }
    store.db().exec("UPDATE role SET first_page = ? WHERE roleId = ?", {text(fields, "url"), roleId});
    transaction.commit();
    return StandinStore::empty(204);
}

// The LEFT JOIN keeps staff whose role does not exist and gives them the text 'null' as role name.
// The cast is there because role.roleId is an integer while staff.roleId is compared as text.
// Accounts marked 'D' by deleteStaff are left out.
StandinReply fetchStaff(StandinStore &store, const json &request)
{
    const QString shopId = text(info(request), "shopId");
    json records = json::array();
    // Passwords are never listed: an empty password on update keeps the stored one.
    for (const auto &row : store.db().query(
             "SELECT staff.staffId AS stafId, staff.name AS name, staff.mobile AS mobile, staff.shopId AS shopId, "
             "'' AS password, staff.active AS active, '0' AS admin_flag, staff.roleId AS role, "
             "COALESCE(role.role_name, 'null') AS role_name FROM staff LEFT JOIN role "
             "ON CAST(role.roleId AS TEXT) = staff.roleId WHERE staff.shopId = ? AND staff.active != 'D' "
             "ORDER BY staff.staffId",
             {shopId}))
        records.push_back(rowObject(
            row, {"stafId", "name", "mobile", "shopId", "password", "active", "admin_flag", "role", "role_name"}));
    return StandinStore::reply(200, {{"allStaff", {{"records", records}, {"count", records.size()}}},
                                     {"Roles", roleList(store.db(), shopId)}});
}

// An account is recognised by its mobile number across all shops. An unknown number gets a new
// row; a number whose account was deleted gets that row back under its old staffId, with the new
// shop, name, password and role.
StandinReply createStaff(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString mobile = text(fields, "mobile");
    const QString password = text(fields, "password");
    // The mobile number must be exactly 10 characters long and the password at least 4, so a
    // password "123" is answered with 400 and nothing is stored.
    if (mobile.size() != 10 || password.size() < 4 || text(fields, "role").isEmpty())
        return StandinStore::empty(400);
    const auto known = store.db().query("SELECT active FROM staff WHERE mobile = ?", {mobile});
    // Any state other than 'D' counts as taken, an inactive account included. The answer is still
    // 200, but with an empty object: the caller recognises the refusal by the missing "response"
    // entry.
    if (!known.empty() && value(known[0], "active") != "D")
        return StandinStore::reply(200, json::object());
    const QString stored = StandinStore::hashPassword(password, newSalt());
    if (known.empty())
        store.db().exec("INSERT INTO staff (shopId, name, mobile, password, roleId, active) VALUES (?, ?, ?, ?, ?, 'Y')",
                        {text(fields, "shopId"), text(fields, "name"), mobile, stored, text(fields, "role")});
    else
        store.db().exec("UPDATE staff SET shopId = ?, name = ?, password = ?, roleId = ?, active = 'Y' WHERE mobile = ?",
                        {text(fields, "shopId"), text(fields, "name"), stored, text(fields, "role"), mobile});
    return StandinStore::reply(200, {{"response", "inserted"}});
}

// An empty password means "keep the old one", which fits fetchStaff always sending an empty
// password: a form filled from that list can be sent back unchanged without resetting it.
StandinReply updateStaff(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const QString password = text(fields, "password");
    const QString stored = password.isEmpty()
                               ? QString()
                               : StandinStore::hashPassword(password, newSalt());
    // A null parameter makes COALESCE fall back to the stored password; an empty string would not,
    // and would overwrite it. The row must match both staffId and shopId, so an id belonging to
    // another shop changes nothing and gives 404.
    const int changed = store.db().exec(
        "UPDATE staff SET name = ?, mobile = ?, password = COALESCE(?, password), active = ?, roleId = ? "
        "WHERE staffId = ? AND shopId = ?",
        {text(fields, "name"), text(fields, "mobile"),
         stored.isEmpty() ? StandinDb::Param(nullptr) : StandinDb::Param(stored), text(fields, "active"),
         text(fields, "role"), text(fields, "stafId"), text(fields, "shopId")});
    return StandinStore::empty(changed ? 204 : 404);
}

// Only marks the row as deleted. It has to stay, because the expense queries look up the
// employee's name by staffId and createStaff revives the row when the same mobile number is added
// again.
StandinReply deleteStaff(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const int changed = store.db().exec("UPDATE staff SET active = 'D' WHERE staffId = ? AND shopId = ?",
                                        {text(fields, "stafId"), text(fields, "shopId")});
    return StandinStore::empty(changed ? 204 : 404);
}

// The ids are cast for sorting so that they follow their numeric value: as text, "10" would come
// before "2".
StandinReply getPayModes(StandinStore &store, const json &request)
{
    json records = json::array();
    for (const auto &row : store.db().query("SELECT paymentMode, paymodeId, flag AS Flag FROM paymode "
                                            "WHERE shopId = ? ORDER BY CAST(paymodeId AS INTEGER)",
                                            {text(info(request), "shopId")}))
        records.push_back(rowObject(row, {"paymentMode", "paymodeId", "Flag"}));
    return StandinStore::reply(200, {{"records", records}, {"count", records.size()}});
}

// Unlike updateRoleTab, this touches only the modes that are sent; the others keep their flag. An
// id the shop does not have matches no row and is passed over, and the answer is 204 all the same.
StandinReply updatePayModes(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const auto records = fields.find("records");
    if (records == fields.end() || !records->is_array())
        return StandinStore::empty(400);
    for (const json &mode : *records) {
        // Any Flag other than "1" is stored as "0", so the column receives just these two values
        // from here.
        if (mode.is_object())
            store.db().exec("UPDATE paymode SET flag = ? WHERE shopId = ? AND paymodeId = ?",
                            {text(mode, "Flag") == u"1" ? QStringLiteral("1") : QStringLiteral("0"),
                             text(fields, "shopId"), text(mode, "paymodeId")});
    }
    return StandinStore::empty(204);
}

// Used by expenseList and getExpenseLog. A query with these columns must join staff, for the name,
// and the table prefixes are needed because expense and staff share column names such as shopId.
// The aliases are the JSON keys that rowObject looks up.
const char *const expenseColumns =
    "expense.expenseId AS expenseId, expense.shopId AS shopId, expense.empId AS empId, "
    "expense.expenseType AS expenseType, expense.flag AS flag, expense.amount AS amount, "
    "expense.dateEntered AS dateEntered, expense.paymentMode AS paymentMode, expense.paidTo AS paidTo, "
    "expense.comments AS comments, expense.IsActive AS IsActive, expense.isUpdated AS isUpdated, "
    "COALESCE(staff.name, '') AS name";

// Lists a shop's expenses for one month, given as "yyyy-MM". The month is that of dateAdded, which
// the database sets on insert, not of dateEntered from the request: a bill dated in April but
// recorded on "2024-05-02 09:15:00" is cut to "2024-05" and appears under May.
json expenseList(StandinDb &db, const QString &shopId, QString month)
{
    // The month filled in here also goes into the answer, so the caller learns which one was used.
    // It is the local date, like the table's default for dateAdded.
    if (month.isEmpty())
        month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    json records = json::array();
    // The joined string lives until the end of this expression, so the pointer from c_str() stays
    // valid throughout the query() call. Expenses whose employee is not found are kept, with an
    // empty name.
    for (const auto &row : db.query((std::string("SELECT ") + expenseColumns
                                     + " FROM expense LEFT JOIN staff ON CAST(staff.staffId AS TEXT) = expense.empId "
                                       "WHERE expense.shopId = ? AND substr(expense.dateAdded, 1, 7) = ? "
                                       "ORDER BY expense.expenseId")
                                        .c_str(),
                                    {shopId, month}))
        records.push_back(rowObject(row, {"expenseId", "shopId", "empId", "expenseType", "flag", "amount",
                                          "dateEntered", "paymentMode", "paidTo", "comments", "IsActive",
                                          "isUpdated", "name"}));
    return {{"records", records}, {"count", records.size()}, {"month", month.toStdString()}};
}

StandinReply getExpenses(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    return StandinStore::reply(200, expenseList(store.db(), text(fields, "shopId"), text(fields, "month")));
}

// A new expense starts with IsActive 'Y' and isUpdated 'N', the pair that getExpenseLog shows as
// 'Inserted'. The answer is the list for the current month, which includes the new row since its
// dateAdded is now.
StandinReply insertExpense(StandinStore &store, const json &request)
{
    const json &f = info(request);
    store.db().exec("INSERT INTO expense (shopId, empId, expenseType, flag, amount, dateEntered, paymentMode, "
                    "paidTo, comments, IsActive, isUpdated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y', 'N')",
                    {text(f, "shopId"), text(f, "empId"), text(f, "expenseType"), text(f, "flag"), text(f, "amount"),
                     text(f, "dateEntered"), text(f, "paymentMode"), text(f, "paidTo"), text(f, "comments")});
    return StandinStore::reply(200, expenseList(store.db(), text(f, "shopId"), QString()));
}

// Saves the row as it stands into expense_log before overwriting it, so the log holds the earlier
// states and the expense table the latest one. Swapping the two steps would log the new values and
// lose the old.
StandinReply updateExpense(StandinStore &store, const json &request)
{
    const json &f = info(request);
    const QString id = text(f, "expenseId");
    StandinDb::Transaction transaction(store.db());
    // The copy is also the existence check: when no expense has this id in this shop, the SELECT
    // yields nothing, no row is inserted and the call ends with 404 without a commit.
    if (store.db().exec("INSERT INTO expense_log (expenseId, shopId, empId, expenseType, flag, amount, dateEntered, "
                        "paymentMode, paidTo, comments, isUpdated) SELECT expenseId, shopId, empId, expenseType, "
                        "flag, amount, dateEntered, paymentMode, paidTo, comments, isUpdated FROM expense "
                        "WHERE expenseId = ? AND shopId = ?",
                        {id, text(f, "shopId")})
        == 0)
        return StandinStore::empty(404);
    // The id alone is enough here because the copy above has already matched it with the shop.
    // Setting IsActive to something other than 'Y' is how an expense gets deleted; dateAdded is
    // not touched, so the expense stays in its month.
    store.db().exec("UPDATE expense SET empId = ?, expenseType = ?, flag = ?, amount = ?, dateEntered = ?, "
                    "paymentMode = ?, paidTo = ?, comments = ?, IsActive = ?, isUpdated = 'Y' WHERE expenseId = ?",
                    {text(f, "empId"), text(f, "expenseType"), text(f, "flag"), text(f, "amount"),
                     text(f, "dateEntered"), text(f, "paymentMode"), text(f, "paidTo"), text(f, "comments"),
                     text(f, "IsActive"), id});
    transaction.commit();
    return StandinStore::reply(200, expenseList(store.db(), text(f, "shopId"), QString()));
}

// Lists the saved states in the order they were logged and then the current row as the last entry.
// An expense entered with 100, changed to 120 and then deactivated gives three records: 100
// 'Inserted' and 120 'Updated' from the log, and the present row as 'Deleted'.
StandinReply getExpenseLog(StandinStore &store, const json &request)
{
    const QString id = text(info(request), "expenseId");
    json records = json::array();
    // One key list for both queries gives all records the same shape; each query has to supply
    // name and Action itself.
    const std::initializer_list<const char *> keys{"expenseId", "shopId", "empId", "expenseType", "flag",
                                                   "amount", "dateEntered", "paymentMode", "paidTo", "comments",
                                                   "name", "isUpdated", "Action"};
    for (const auto &row : store.db().query(
             "SELECT expense_log.*, COALESCE(staff.name, '') AS name, "
             "CASE WHEN expense_log.isUpdated = 'N' THEN 'Inserted' ELSE 'Updated' END AS Action "
             "FROM expense_log LEFT JOIN staff ON CAST(staff.staffId AS TEXT) = expense_log.empId "
             "WHERE expense_log.expenseId = ? ORDER BY expense_log.logId",
             {id}))
        records.push_back(rowObject(row, keys));
    // Only the current row can be 'Deleted', since expense_log does not keep IsActive. An IsActive
    // other than 'Y' decides this, whether or not isUpdated is set.
    for (const auto &row : store.db().query(
             (std::string("SELECT ") + expenseColumns
              + ", CASE WHEN expense.isUpdated = 'N' AND expense.IsActive = 'Y' THEN 'Inserted' "
                "WHEN expense.isUpdated = 'Y' AND expense.IsActive = 'Y' THEN 'Updated' ELSE 'Deleted' END AS Action "
                "FROM expense LEFT JOIN staff ON CAST(staff.staffId AS TEXT) = expense.empId "
                "WHERE expense.expenseId = ?")
                 .c_str(),
             {id}))
        records.push_back(rowObject(row, keys));
    return StandinStore::reply(200, {{"records", records}, {"count", records.size()}});
}

// Returns the active schemes, newest first. Those replaced by setUpLoyalty stay in the table with
// IsActive 'N' and are not shown.
StandinReply getLoyalty(StandinStore &store, const json &request)
{
    json records = json::array();
    for (const auto &row : store.db().query("SELECT * FROM loyalty WHERE ShopId = ? AND IsActive = 'Y' "
                                            "ORDER BY LoyaltyID DESC",
                                            {text(info(request), "shopId")})) {
        json r = rowObject(row, {"LoyaltyID", "ShopId", "Min_Point_To_Redeem", "Min_Amt_To_Redeem_LP",
                                 "Reward_Amount_Key", "Reward_Point_Value", "Redeem_Point_Key",
                                 "Redeem_Amount_Value", "IsActive"});
        // The table has a single end date, sent under two names: here as the last day to redeem
        // and below as the expiry date.
        r["Lastdate_To_Redeem_LP"] = value(row, "ExpiryDate");
        r["ActivationDate"] = value(row, "ActivationDate");
        r["DeactivationDate"] = "";
        r["ExpiryDate"] = value(row, "ExpiryDate");
        records.push_back(r);
    }
    return StandinStore::reply(200, {{"records", records},
                                     {"count", records.size()},
                                     {"currentDate", QDate::currentDate().toString(Qt::ISODate).toStdString()}});
}

// Compares with the password of the shop's owner, not with that of a staff account. An unknown
// shop and a wrong password both give 401, so the answer does not tell them apart.
StandinReply checkPassword(StandinStore &store, const json &request)
{
    const json &fields = info(request);
    const auto rows = store.db().query("SELECT ownerPassword FROM shop WHERE shopId = ?", {text(fields, "shopId")});
    // The test for no rows must come first, as rows[0] needs a row to exist.
    if (rows.empty() || !StandinStore::checkPassword(text(fields, "password"), QString::fromStdString(value(rows[0], "ownerPassword"))))
        return StandinStore::empty(401);
    return StandinStore::empty(204);
}

// Each call adds a new row instead of changing the old one, so earlier schemes remain stored with
// their own values and dates.
StandinReply setUpLoyalty(StandinStore &store, const json &request)
{
    const json &f = info(request);
    // This has to run before the insert; afterwards it would switch off the new scheme as well.
    store.db().exec("UPDATE loyalty SET IsActive = 'N' WHERE ShopId = ?", {text(f, "shopId")});
    // IsActive comes from the request: with anything but 'Y' the shop is left without an active
    // scheme and getLoyalty answers an empty list. The request spells its key "expiryDate", while
    // the column and the answer use "ExpiryDate".
    store.db().exec("INSERT INTO loyalty (ShopId, Min_Point_To_Redeem, Min_Amt_To_Redeem_LP, Reward_Amount_Key, "
                    "Reward_Point_Value, Redeem_Point_Key, Redeem_Amount_Value, IsActive, ExpiryDate) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {text(f, "shopId"), text(f, "Min_Point_To_Redeem"), text(f, "Min_Amt_To_Redeem_LP"),
                     text(f, "Reward_Amount_Key"), text(f, "Reward_Point_Value"), text(f, "Redeem_Point_Key"),
                     text(f, "Redeem_Amount_Value"), text(f, "IsActive"), text(f, "expiryDate")});
    return StandinStore::reply(200, {{"LoyaltyID", store.db().lastInsertId()}});
}
}

// The tables are made before any route is set, so that no handler can run against a table that is
// not there yet. Each handler gets the store and the request and returns its reply; they keep no
// state of their own between calls, everything lives in the database.
void registerAdminRoutes(StandinStore &store)
{
    createTables(store);
    store.route(QStringLiteral("/api/shop/getAllRoles"), getAllRoles);
    store.route(QStringLiteral("/api/shop/addNewRole"), addNewRole);
    store.route(QStringLiteral("/api/shop/getRoleTabs"), getRoleTabs);
    store.route(QStringLiteral("/api/shop/updateRoleTab"), updateRoleTab);
    store.route(QStringLiteral("/api/shop/fetchStaff"), fetchStaff);
    store.route(QStringLiteral("/api/shop/createStaff"), createStaff);
    store.route(QStringLiteral("/api/shop/updateStaff"), updateStaff);
    store.route(QStringLiteral("/api/shop/deleteStaff"), deleteStaff);
    store.route(QStringLiteral("/api/shop/getAvailabePayMode"), getPayModes);
    store.route(QStringLiteral("/api/shop/updatePaymentMode"), updatePayModes);
    store.route(QStringLiteral("/api/Expenses/getExpenses"), getExpenses);
    store.route(QStringLiteral("/api/Expenses/insertExpenses"), insertExpense);
    store.route(QStringLiteral("/api/Expenses/updateExpenses"), updateExpense);
    store.route(QStringLiteral("/api/Expenses/getExpensesLog"), getExpenseLog);
    store.route(QStringLiteral("/api/Loyalty/getLoyalty"), getLoyalty);
    store.route(QStringLiteral("/api/shop/checkPassword"), checkPassword);
    store.route(QStringLiteral("/api/Loyalty/setUployalty"), setUpLoyalty);
}
