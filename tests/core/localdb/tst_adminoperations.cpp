/*
 * Runs the admin operations on staff, roles, expenses and payment modes against a fresh shop file
 * in local mode. Calls go through the database helper or AdminData, and the results are checked
 * twice where it matters: in the answer, and in the rows as a second connection to the file sees
 * them. The fixture's methods fill in the request records, so that a test names only the values it
 * is about. A role has to be added before staff, since each staff record carries a role id.
 */
#include "localdbfixture.h"

#include "admin/admindata.h"
#include "admin/staffpassword.h"
#include "common/preferences.h"
#include "records/admin.h"

namespace {
// Adds request builders to the shop file fixture; the base constructor has stored the session of
// shop "12" by the time this one runs.
class AdminDbTest : public LocalDbTest
{
protected:
    // Local mode is set for the tests that go through AdminData with nullptr as the first
    // argument, where the shop file has to do the work.
    AdminDbTest() { Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y")); }

    // Gives the id as text, the form in which the staff and tab requests take it. The id is
    // dereferenced unchecked, so this is only for inserts that are expected to succeed.
    QString addRole(const QString &name, const QString &shopId = QStringLiteral("12"))
    {
        AddNewRole::Info info;
        info.shopId = shopId;
        info.role_name = name;
        return QString::number(*runTask(helper().insertRole(info)).roleId);
    }

    // Hands back the whole answer, because its response text tells the outcome: "inserted" on
    // success, no value when the mobile is already in use.
    InsertNewStaffResponse addStaff(const QString &name, const QString &mobile, const QString &password,
                                    const QString &role)
    {
        InsertNewStaff::Info info;
        info.name = name;
        info.mobile = mobile;
        info.password = password;
        info.role = role;
        info.shopId = QStringLiteral("12");
        return runTask(helper().insertStaff(info));
    }

    // value() throws when the answer has no list, so a failed query cannot pass for an empty staff
    // list.
    std::vector<ShopStaff::Records> listedStaff()
    {
        ShopStaff::Info info;
        info.shopId = QStringLiteral("12");
        return runTask(helper().getAllStaff(info)).allStaff->records.value();
    }

    // Reads the column straight from the file, since the staff list does not show what is stored.
    QString storedPassword(const QString &mobile)
    {
        return file()->scalar("SELECT password FROM multiLogin WHERE mobile = ?", {mobile}).toString();
    }

    // Books an expense and finds its id as the highest in the table, which holds as long as ids
    // grow and nothing else is inserted in between. The default empId "1" is the Admin row.
    QString addExpense(const QString &amount, const QString &empId = QStringLiteral("1"))
    {
        InsertShopExpenses::Info info;
        info.amount = amount;
        info.comments = QStringLiteral("NA");
        info.dateEntered = QStringLiteral("2026-02-10");
        info.empId = empId;
        info.expenseType = QStringLiteral("Rent");
        info.flag = QStringLiteral("Debit");
        info.paidTo = QStringLiteral("Landlord");
        info.paymentMode = QStringLiteral("Cash");
        info.shopId = QStringLiteral("12");
        runTask(helper().insertShopExpense(info));
        return file()->scalar("SELECT MAX(expenseId) FROM expenses").toString();
    }

    // An edit sends the full record, not just the changes. Passing "N" for isActive is how an
    // expense is deleted.
    UpdateShopExpenses::Info edit(const QString &expenseId, const QString &amount, const QString &isActive)
    {
        UpdateShopExpenses::Info info;
        info.IsActive = isActive;
        info.amount = amount;
        info.comments = QStringLiteral("NA");
        info.dateEntered = QStringLiteral("2026-02-10");
        info.empId = QStringLiteral("1");
        info.expenseId = expenseId;
        info.expenseType = QStringLiteral("Rent");
        info.flag = QStringLiteral("Debit");
        info.paidTo = QStringLiteral("Landlord");
        info.paymentMode = QStringLiteral("Cash");
        info.shopId = QStringLiteral("12");
        return info;
    }

    // Takes the month as yyyy-MM. As in listedStaff, a missing list throws instead of looking like
    // an empty month.
    std::vector<ShopExpenses::Records> month(const QString &yearMonth)
    {
        ShopExpenses::Info info;
        info.month = yearMonth;
        info.shopId = QStringLiteral("12");
        return runTask(helper().getShopExpense(info)).records.value();
    }
};
}

TEST_F(AdminDbTest, StaffPasswordsAreStoredHashedAndNeverListed)
{
    const QString cashier = addRole(QStringLiteral("Cashier"));
    EXPECT_EQ(addStaff(QStringLiteral("Asha"), QStringLiteral("9876543210"), QStringLiteral("4321"), cashier).response,
              QStringLiteral("inserted"));
    EXPECT_EQ(addStaff(QStringLiteral("Ravi"), QStringLiteral("9876500000"), QStringLiteral("4321"), cashier).response,
              QStringLiteral("inserted"));

    const auto staff = listedStaff();
    // Two and not three: the Admin row with stafId 1 is in the table but does not belong in this
    // list.
    ASSERT_EQ(staff.size(), 2u);
    EXPECT_EQ(staff[0].name, QStringLiteral("Asha"));
    EXPECT_EQ(staff[0].active, QStringLiteral("Y"));
    EXPECT_EQ(staff[0].role_name, QStringLiteral("Cashier"));
    // Holds only if the field is present and empty; a missing password would not be equal.
    EXPECT_EQ(staff[0].password, QString());
    EXPECT_EQ(staff[1].password, QString());

    const QString asha = storedPassword(QStringLiteral("9876543210"));
    const QString ravi = storedPassword(QStringLiteral("9876500000"));
    EXPECT_NE(asha, QStringLiteral("4321"));
    // The prefix is part of the stored format, so a change to the hashing settings shows up here.
    EXPECT_TRUE(asha.startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    EXPECT_NE(asha, ravi); // salted: the same password never stores the same text
    EXPECT_TRUE(StaffPassword::matches(QStringLiteral("4321"), asha));
    EXPECT_FALSE(StaffPassword::matches(QStringLiteral("4322"), asha));
}

TEST_F(AdminDbTest, StaffUpdateKeepsAnEmptyPasswordAndTouchesOnlyTheShopsRow)
{
    const QString cashier = addRole(QStringLiteral("Cashier"));
    addStaff(QStringLiteral("Asha"), QStringLiteral("9876543210"), QStringLiteral("4321"), cashier);
    // The stored text is kept for an exact comparison. Hashing the same password again would use
    // another salt and give a different text, so equality proves the column was not written.
    const QString before = storedPassword(QStringLiteral("9876543210"));
    UpdateStaffInfo::Info info;
    info.active = QStringLiteral("N");
    info.mobile = QStringLiteral("9876543210");
    info.name = QStringLiteral("Asha K");
    // An empty password means keep the old one, while the other fields are still saved.
    info.password = QString();
    info.role = cashier;
    info.roleName = QStringLiteral("Cashier");
    info.shopId = QStringLiteral("12");
    info.stafId = listedStaff()[0].stafId;
    // 204 is the answer when a row was changed; 0 means that none matched.
    EXPECT_EQ(runTask(helper().updateStaff(info)), 204);
    EXPECT_EQ(storedPassword(QStringLiteral("9876543210")), before);
    EXPECT_EQ(listedStaff()[0].active, QStringLiteral("N"));
    EXPECT_EQ(listedStaff()[0].name, QStringLiteral("Asha K"));

    info.password = QStringLiteral("98765");
    EXPECT_EQ(runTask(helper().updateStaff(info)), 204);
    EXPECT_TRUE(StaffPassword::matches(QStringLiteral("98765"), storedPassword(QStringLiteral("9876543210"))));

    // Another shop's id, or the placeholder row of another shop: nothing matched, nothing said 204.
    info.stafId = QStringLiteral("999");
    EXPECT_EQ(runTask(helper().updateStaff(info)), 0);
    info.stafId = QStringLiteral("1");
    EXPECT_EQ(runTask(helper().updateStaff(info)), 0);
    // The request still carried the name "Asha K", so an update that ignored the shop would have
    // renamed this row.
    EXPECT_EQ(file()->scalar("SELECT name FROM multiLogin WHERE stafId = 1").toString(), QStringLiteral("Admin"));
}

TEST_F(AdminDbTest, StaffCreateRefusesAKnownMobileAndDeleteMarksTheRow)
{
    const QString cashier = addRole(QStringLiteral("Cashier"));
    addStaff(QStringLiteral("Asha"), QStringLiteral("9876543210"), QStringLiteral("4321"), cashier);
    const QString stored = storedPassword(QStringLiteral("9876543210"));

    // The same mobile again: no answer text, nothing written.
    EXPECT_FALSE(addStaff(QStringLiteral("Other"), QStringLiteral("9876543210"), QStringLiteral("1111"), cashier)
                     .response.has_value());
    // Counts the rows in the table itself, as the staff list would not show a hidden duplicate.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM multiLogin WHERE mobile = 9876543210").toInt(), 1);
    EXPECT_EQ(storedPassword(QStringLiteral("9876543210")), stored);

    DeleteStaff::Info gone;
    gone.shopId = QStringLiteral("12");
    // Has to be looked up before the deletion, because afterwards the list is empty.
    gone.stafId = listedStaff()[0].stafId;
    gone.mobile = QStringLiteral("9876543210");
    EXPECT_EQ(runTask(AdminData::deleteStaff(nullptr, gone)), 204);
    EXPECT_TRUE(listedStaff().empty());
    // The row is already marked as deleted, so a second deletion finds nothing to change.
    EXPECT_EQ(runTask(AdminData::deleteStaff(nullptr, gone)), 0);
    gone.shopId = QStringLiteral("13");
    EXPECT_EQ(runTask(AdminData::deleteStaff(nullptr, gone)), 0);

    // A deleted account comes back when created again.
    EXPECT_EQ(addStaff(QStringLiteral("Asha"), QStringLiteral("9876543210"), QStringLiteral("5555"), cashier).response,
              QStringLiteral("inserted"));
    ASSERT_EQ(listedStaff().size(), 1u);
    // Still a single row: the marked one is taken back into use with the new password, and no
    // second one is added beside it.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM multiLogin WHERE mobile = 9876543210").toInt(), 1);
    EXPECT_TRUE(StaffPassword::matches(QStringLiteral("5555"), storedPassword(QStringLiteral("9876543210"))));
}

TEST_F(AdminDbTest, RoleTabsAreSavedWhole)
{
    // getAllRoles takes no shop, so this role of shop 13 is there to show that it stays out of the
    // list.
    addRole(QStringLiteral("Other shop role"), QStringLiteral("13"));
    const QString role = addRole(QStringLiteral("Billing"));
    // With another role already in the table, this catches an insert that answers with the wrong
    // id.
    EXPECT_EQ(role, file()->scalar("SELECT roleId FROM roles WHERE role_name = 'Billing'").toString());
    const auto roles = runTask(helper().getAllRoles()).records.value();
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].first_page, QStringLiteral("Order"));

    AllAccessTabResponse tabs = runTask(helper().getTabsbyRole(role));
    // A new role gets the full list of tabs, each with flag "0", not an empty list.
    ASSERT_EQ(tabs.records->size(), 16u);
    EXPECT_EQ(tabs.count, 16);
    for (const auto &tab : *tabs.records)
        EXPECT_EQ(tab.Flag, QStringLiteral("0")) << tab.access_tab_name->toStdString();

    UpdateAccessTab::Info save;
    save.roleId = role;
    save.shopId = QStringLiteral("12");
    // The url is what the save stores as the role's first page; the failing save further down
    // sends another one to show that it is not kept.
    save.url = roles[0].first_page;
    for (auto &tab : *tabs.records) {
        if (tab.access_tab_name == u"Transaction" || tab.access_tab_name == u"Report")
            tab.Flag = QStringLiteral("1");
    }
    save.tabList = *tabs.records;
    EXPECT_EQ(runTask(helper().updateRoleTab(save)), 204);
    // Saving the same tabs again must replace the grants. If they were added on top, the list
    // below would read 2, 2, 11, 11.
    EXPECT_EQ(runTask(helper().updateRoleTab(save)), 204);
    QStringList granted;
    for (const DbRow &row : file()->select("SELECT access_tabId FROM accessible_tab WHERE roleId = ? ORDER BY 1", {role}))
        granted << row.text(u"access_tabId");
    EXPECT_EQ(granted, (QStringList{"2", "11"}));
    EXPECT_EQ(file()->scalar("SELECT first_page FROM roles WHERE roleId = ?", {role}).toString(), QStringLiteral("Order"));

    // A save that fails half-way (a ticked tab without an id) keeps the earlier grants.
    save.tabList.push_back(AllAccessTab::Records{QStringLiteral("Broken"), std::nullopt, QString(), QStringLiteral("1")});
    // Ticks a tab that was not granted before and stands ahead of the broken one. The save thus
    // has something valid to write before it fails, and a grant left behind would show up next to
    // 2 and 11.
    save.tabList.front().Flag = QStringLiteral("1");
    save.url = QStringLiteral("Elsewhere");
    EXPECT_EQ(runTask(helper().updateRoleTab(save)), 0);
    // The list still holds the first result; without clearing it, the new rows would be appended.
    granted.clear();
    for (const DbRow &row : file()->select("SELECT access_tabId FROM accessible_tab WHERE roleId = ? ORDER BY 1", {role}))
        granted << row.text(u"access_tabId");
    EXPECT_EQ(granted, (QStringList{"2", "11"}));
    EXPECT_EQ(file()->scalar("SELECT first_page FROM roles WHERE roleId = ?", {role}).toString(), QStringLiteral("Order"));
}

TEST_F(AdminDbTest, ExpensesListByTheLocalMonthOfTheirAddition)
{
    const QString id = addExpense(QStringLiteral("1234567.5"));
    // 20:00 UTC on 28 February is 01:30 on 1 March in India.
    file()->execute("UPDATE expenses SET dateAdded = '2026-02-28 20:00:00' WHERE expenseId = ?", {id});
    // The entered date of this expense is 10 February, yet February is empty: the month goes by
    // the time of adding, turned into local time.
    EXPECT_TRUE(month(QStringLiteral("2026-02")).empty());
    const auto march = month(QStringLiteral("2026-03"));
    ASSERT_EQ(march.size(), 1u);
    // The amount comes back as plain text, with no exponent and no grouping.
    EXPECT_EQ(march[0].amount, QStringLiteral("1234567.5"));
    EXPECT_EQ(march[0].name, QStringLiteral("Admin"));
    EXPECT_EQ(march[0].IsActive, QStringLiteral("Y"));
    EXPECT_EQ(march[0].isUpdated, QStringLiteral("N"));

    // An expense booked by a login that has no staff row still lists, without a name.
    const QString orphan = addExpense(QStringLiteral("50"), QStringLiteral("77"));
    // This expense keeps the time at which it was really inserted, so it is looked up under the
    // current month.
    const auto now = month(QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].expenseId, orphan);
    // The name is an empty text, not a missing value. A query that demanded a matching staff row
    // would lose the expense altogether.
    EXPECT_EQ(now[0].name, QString());
}

TEST_F(AdminDbTest, EditsAndDeletionLeaveTheirLog)
{
    const QString id = addExpense(QStringLiteral("100"));
    runTask(helper().updateExpense(edit(id, QStringLiteral("150"), QStringLiteral("Y"))));
    runTask(helper().updateExpense(edit(id, QStringLiteral("175"), QStringLiteral("Y"))));
    // The amount stays at 175 and only the active flag changes, which the log has to report as
    // "Deleted" and not as one more update.
    const ShopExpensesResponse answer = runTask(helper().updateExpense(edit(id, QStringLiteral("175"), QStringLiteral("N"))));
    // The answer holds the edited expense alone, and its values are those after the edit.
    ASSERT_EQ(answer.records->size(), 1u);
    EXPECT_EQ(answer.records->at(0).IsActive, QStringLiteral("N"));
    EXPECT_EQ(answer.records->at(0).dateEntered, QStringLiteral("2026-02-10"));

    ShopExpensesLog::Info info;
    info.expenseId = id;
    info.shopId = QStringLiteral("12");
    const auto log = runTask(helper().getShopExpenseLogbyid(info)).records.value();
    QStringList actions, amounts;
    for (const auto &version : log) {
        // A missing field becomes an empty text, so it shows in the comparison below instead of
        // throwing here.
        actions << version.Action.value_or(QString());
        amounts << version.amount.value_or(QString());
    }
    EXPECT_EQ(actions, (QStringList{"Inserted", "Updated", "Updated", "Deleted"}));
    // The amounts are those in force after each step, in order of time: booked at 100, changed to
    // 150 and to 175, then deleted at 175. "100" was sent and "100.0" comes back.
    EXPECT_EQ(amounts, (QStringList{"100.0", "150.0", "175.0", "175.0"}));

    // An edit of an unknown expense fails and logs nothing.
    EXPECT_THROW(runTask(helper().updateExpense(edit(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("Y")))),
                 DbError);
    // Four versions are listed but the table has three rows, so one of the versions is not a row
    // of its own there. The failed edit must not add a fourth.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM expensesLog").toInt(), 3);
}

TEST_F(AdminDbTest, ALocalPaymentModeSaveRewritesTheSessionsModes)
{
    // The stored session has no payment modes yet, which is why each flag in this list starts as
    // "0".
    PaymentModeResponse modes = runTask(AdminData::getPaymentModes(nullptr, PaymentMode::Info{QStringLiteral("12")}));
    QStringList names;
    for (auto &mode : *modes.records) {
        names << *mode.paymentMode;
        EXPECT_EQ(mode.Flag, QStringLiteral("0"));
        // Flags are changed in place, so the save below sends the whole list with just these two
        // ticked.
        if (mode.paymentMode == u"Card" || mode.paymentMode == u"Paytm")
            mode.Flag = QStringLiteral("1");
    }
    EXPECT_EQ(names, (QStringList{"Card", "Paytm", "PhonePe", "Swiggy", "Google Pay", "Zomato"}));
    UpdatePaymentMode::Info save;
    save.records = *modes.records;
    save.shopId = QStringLiteral("12");
    EXPECT_EQ(runTask(AdminData::updatePaymentModes(nullptr, save)), 204);
    // Reads the session back from storage, to show that the save reached it and not only the shop
    // file.
    const LoginResponse session = ShopSession::restore();
    // Modes that are not ticked are left out of the session instead of being kept with flag "0";
    // of the six, two remain, in the order of the list.
    ASSERT_EQ(session.paymentMode.size(), 2u);
    EXPECT_EQ(session.paymentMode[0], (PaymentMode{QStringLiteral("Card"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(session.paymentMode[1], (PaymentMode{QStringLiteral("Paytm"), QStringLiteral("3"), QStringLiteral("1")}));
}
