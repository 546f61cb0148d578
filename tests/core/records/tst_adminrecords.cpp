/*
 * Pins the JSON that the staff, role, access-tab, expense and loyalty records write, and what
 * their readers accept. Records are built or parsed in memory through the Json functions, so no
 * network or shop file takes part and the tests share no state. One test sets fields to values the
 * writers must override; the other feeds reply texts to the readers. Several checks compare the
 * whole text, so the order of keys and the nulls count as well.
 */
#include "records/admin.h"
#include "records/paymentmodes.h"

#include "json/codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using json = nlohmann::ordered_json;

namespace {
// Returns a std::string so that the text compares directly with the raw literals and prints
// readably on failure.
template<class T>
std::string written(const T &record)
{
    return Json::toText(record).toStdString();
}
}

TEST(AdminRecords, WritersPutTheirFixedValuesWhateverTheFieldsHold)
{
    ShopAllRole::Info question{QStringLiteral("N"), QStringLiteral("12")};
    EXPECT_EQ(written(ShopStaffRequest{question}), R"({"info":{"isOwner":"Y","shopId":"12"}})");

    // Fields left unset are written as null, not left out.
    InsertNewStaff::Info create;
    create.active = QStringLiteral("N");
    create.admin_flag = QStringLiteral("1");
    create.mobile = QStringLiteral("9876543210");
    EXPECT_EQ(written(create), R"({"active":"Y","admin_flag":"0","mobile":"9876543210","name":null,)"
                               R"("password":null,"role":null,"shopId":null})");

    // Unlike the create request, an update passes the active value through, so N reaches the
    // reply's reader as N; only admin_flag stays fixed at 0.
    UpdateStaffInfo::Info update;
    update.active = QStringLiteral("N");
    update.admin_flag = QStringLiteral("1");
    const json u = Json::write(update);
    EXPECT_EQ(u["active"], "N");
    EXPECT_EQ(u["admin_flag"], "0");
    DeleteStaff::Info deleted;
    deleted.active = QStringLiteral("Y");
    EXPECT_EQ(Json::write(deleted)["active"], "D");

    // Insert and deletion send opposite pairs: Y and N for a new expense, N and Y for a deleted
    // one.
    InsertShopExpenses::Info insert;
    insert.IsActive = QStringLiteral("N");
    insert.isUpdated = QStringLiteral("Y");
    EXPECT_EQ(Json::write(insert)["IsActive"], "Y");
    EXPECT_EQ(Json::write(insert)["isUpdated"], "N");
    UpdateShopExpenses::Info deletion;
    deletion.IsActive = QStringLiteral("N");
    deletion.isUpdated = QStringLiteral("N");
    EXPECT_EQ(Json::write(deletion)["IsActive"], "N");
    EXPECT_EQ(Json::write(deletion)["isUpdated"], "Y");
    SetUpLoyality::Info scheme;
    scheme.IsActive = QStringLiteral("N");
    EXPECT_EQ(Json::write(scheme)["IsActive"], "Y");

    // The tab list is always written, unticked tabs with "0".
    UpdateAccessTab::Info tabs;
    EXPECT_EQ(written(tabs), R"({"roleId":null,"shopId":null,"tabList":[],"url":null})");
}

TEST(AdminRecords, RepliesKeepAbsentPartsAbsentAndRefuseWrongTypes)
{
    // A part without records is kept, with its list absent, whereas the roles part here is not
    // kept at all, and writing the reply again leaves it out.
    const auto staff = Json::fromText<ShopStaffResponse>(R"({"allStaff":{"count":0},"roles":{"count":1}})");
    ASSERT_TRUE(staff.allStaff);
    EXPECT_FALSE(staff.allStaff->records);
    EXPECT_FALSE(staff.roles);
    EXPECT_EQ(written(staff), R"({"allStaff":{"count":0}})");

    // A null list reads as absent, but [] reads as a list that is present and empty.
    const auto roles = Json::fromText<ShopAllRoleResponse>(R"({"count":0,"records":null})");
    EXPECT_FALSE(roles.records);
    EXPECT_EQ(Json::fromText<ShopAllRoleResponse>(R"({"records":[],"count":0})").records->size(), 0u);

    EXPECT_EQ(Json::fromText<AddNewRoleResponse>(R"({"roleId":7,"role_name":"Billing"})").roleId, 7);
    EXPECT_EQ(Json::fromText<SetUpLoyalityResponse>(R"({"LoyaltyID":3})").LoyaltyID, 3);
    // The record type is a template argument, so each text is paired with a lambda that names its
    // reader. Nothing is converted: a quoted number is no integer, a bare number is no text, and
    // an array is no object.
    const std::pair<const char *, std::function<void(const QByteArray &)>> wrong[] = {
        {R"({"roleId":"7"})", [](const QByteArray &t) { Json::fromText<AddNewRoleResponse>(t); }},
        {R"({"LoyaltyID":"3"})", [](const QByteArray &t) { Json::fromText<SetUpLoyalityResponse>(t); }},
        {R"({"records":[{"Flag":1}]})", [](const QByteArray &t) { Json::fromText<AllAccessTabResponse>(t); }},
        {R"({"records":[{"amount":12.5}]})", [](const QByteArray &t) { Json::fromText<ShopExpensesResponse>(t); }},
        {R"({"count":"2"})", [](const QByteArray &t) { Json::fromText<PaymentModeResponse>(t); }},
        {R"({"allStaff":[]})", [](const QByteArray &t) { Json::fromText<ShopStaffResponse>(t); }},
    };
    for (const auto &[text, read] : wrong)
        EXPECT_THROW(read(QByteArray(text)), Json::ReadError) << text;

    // A log row ignores "IsActive"; a list row ignores "Action".
    const auto log = Json::fromText<ShopExpensesLogResponse>(R"({"records":[{"IsActive":"Y","Action":"Updated"}]})");
    EXPECT_EQ(log.records->at(0).Action, QStringLiteral("Updated"));
    // Writing the row again shows that the ignored key was not carried along.
    EXPECT_EQ(written(log.records->at(0)).find("IsActive"), std::string::npos);
}
