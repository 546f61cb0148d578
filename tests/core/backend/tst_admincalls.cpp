#include "backendtesting.h"

#include "backend/loyalitynetwork.h"
#include "backend/rolenetwork.h"
#include "backend/shopstaffnetwork.h"
#include "common/errors.h"

#include <nlohmann/json.hpp>

TEST_F(BackendTest, AStaffMemberSignsInWithTheTabsOfTheirRole)
{
    signInOwner();
    AddNewRoleRequest role;
    role.info.shopId = QStringLiteral("501");
    role.info.role_name = QStringLiteral("Billing");
    const AddNewRoleResponse added = runTask(RoleNetwork::addShopNewRoles(role, nullptr));
    ASSERT_TRUE(added.roleId);
    const QString roleId = QString::number(*added.roleId);

    AllAccessTabRequest question;
    question.info.roleId = roleId;
    AllAccessTabResponse tabs = runTask(RoleNetwork::getAllAccessTab(question, nullptr));
    ASSERT_EQ(tabs.records->size(), 16u);
    for (auto &tab : *tabs.records)
        tab.Flag = (tab.access_tabId == u"2" || tab.access_tabId == u"11") ? QStringLiteral("1") : QStringLiteral("0");
    UpdateAccessTabRequest save;
    save.info.roleId = roleId;
    save.info.shopId = QStringLiteral("501");
    save.info.tabList = *tabs.records;
    save.info.url = QStringLiteral("Order");
    EXPECT_EQ(runTask(RoleNetwork::updateRoleTab(save, nullptr)), 204);

    InsertNewStaffRequest staff;
    staff.info.mobile = QStringLiteral("9876543210");
    staff.info.name = QStringLiteral("Asha");
    staff.info.password = QStringLiteral("4321");
    staff.info.role = roleId;
    staff.info.shopId = QStringLiteral("501");
    EXPECT_EQ(runTask(ShopStaffNetwork::insertNewStaffInShop(staff, nullptr)).response, QStringLiteral("inserted"));
    EXPECT_FALSE(runTask(ShopStaffNetwork::insertNewStaffInShop(staff, nullptr)).response.has_value());

    const LoginResponse session = runTask(LoginNetwork::LoginStaff(QStringLiteral("9876543210"),
                                                                    QStringLiteral("4321"), nullptr));
    QStringList granted;
    for (const AccessTabs &tab : session.access_tabs)
        granted << tab.tabId.value_or(QString());
    EXPECT_EQ(granted, (QStringList{"2", "11"}));
    EXPECT_EQ(session.staff_roleId, roleId);

    // The list never carries a password; an empty one on a change keeps the stored one.
    ShopStaffRequest list;
    list.info.shopId = QStringLiteral("501");
    const ShopStaffResponse listed = runTask(ShopStaffNetwork::getShopStaffDetails(list, nullptr));
    for (const auto &row : *listed.allStaff->records)
        EXPECT_EQ(row.password, QString());
    UpdateStaffRequest change;
    change.info.active = QStringLiteral("Y");
    change.info.mobile = QStringLiteral("9876543210");
    change.info.name = QStringLiteral("Asha K");
    change.info.password = QString();
    change.info.role = roleId;
    change.info.shopId = QStringLiteral("501");
    change.info.stafId = listed.allStaff->records->back().stafId;
    EXPECT_EQ(runTask(ShopStaffNetwork::updateStaffDetails(change, nullptr)), 204);
    EXPECT_NO_THROW(runTask(LoginNetwork::LoginStaff(QStringLiteral("9876543210"), QStringLiteral("4321"), nullptr)));

    // The demo employee's role opens orders, payment modes and reports.
    const LoginResponse demo = runTask(LoginNetwork::LoginStaff(QStringLiteral("9000000002"),
                                                                 QStringLiteral("staff123"), nullptr));
    granted.clear();
    for (const AccessTabs &tab : demo.access_tabs)
        granted << tab.tabId.value_or(QString());
    EXPECT_EQ(granted, (QStringList{"2", "10", "11"}));
}

TEST_F(BackendTest, TheLoyaltyPasswordIsCheckedAgainstTheOwners)
{
    signInOwner();
    AuthenticateForSetLoyalityRequest check;
    check.info.shopId = QStringLiteral("501");
    check.info.password = QStringLiteral("wrong-77");
    EXPECT_THROW(runTask(LoyalityNetwork::authenticateShopUser(check, nullptr)), PosError);
    check.info.password = QStringLiteral("owner123");
    EXPECT_EQ(runTask(LoyalityNetwork::authenticateShopUser(check, nullptr)), 204);
    // 200 is not the success status of the check.
    standin->forceReply(QStringLiteral("/api/shop/checkPassword"), 200, "{}");
    EXPECT_THROW(runTask(LoyalityNetwork::authenticateShopUser(check, nullptr)), PosError);
}
