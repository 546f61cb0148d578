/*
 * Checks customer records: registration at the counter, search, a change of name and address, the
 * shopping summary and the credit note. Requests go through helper(), while file() prepares rows
 * and shows what was stored. A missing value can reach the caller as the text null, an empty map,
 * an empty list or a default struct, and the tests pin down which one a given case gives.
 */
#include "checkoutbuilders.h"
#include "localdbfixture.h"

#include <time.h>

TEST_F(LocalDbTest, RegisterUserCreatesOnceAndFindsTheTrimmedMobile)
{
    // Shop 12 has modes 6 and 2, yet the answer below names just Google Pay, which is mode 6. Shop
    // 14 gets no row here, so its payment mode is the text null.
    file()->execute("INSERT INTO payment_modes (shopId, paymodeId) VALUES (12, 6), (12, 2), (13, 3)");
    const QVariantMap created = runTask(helper().registerUser(counterRequest(QStringLiteral("9876543210"), {})));
    EXPECT_EQ(created.value("responsecode"), "200");
    // QVariantMap sorts its keys, so the expected list is alphabetical.
    EXPECT_EQ(created.keys(), QStringList({"authiD", "responsecode", "userid"}));
    const DbRow row = *file()->selectFirst("SELECT * FROM user");
    EXPECT_EQ(row.text(u"gender"), "male");
    EXPECT_EQ(row.text(u"shopId"), "12");
    EXPECT_EQ(row.text(u"authId"), created.value("authiD").toString());
    EXPECT_LE(row.value(u"otp").toInt(), 9999);

    // Code 500 means here that the mobile is already registered, not that the call failed. The
    // blanks around the number are ignored, so the first row is found and its userid returned.
    const QVariantMap found = runTask(helper().registerUser(counterRequest(QStringLiteral("  9876543210 "), {})));
    EXPECT_EQ(found.value("responsecode"), "500");
    EXPECT_EQ(found.value("message"), "already exist");
    EXPECT_EQ(found.value("userid"), created.value("userid"));
    EXPECT_EQ(found.value("name"), "");
    EXPECT_EQ(found.value("gst_no"), "NA");
    EXPECT_EQ(found.value("updateName"), "Y");
    EXPECT_EQ(found.value("paymodes"), "Google Pay");
    // Every call makes a new checkout key.
    EXPECT_NE(found.value("authiD"), created.value("authiD"));
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM user").toInt(), 1);
    EXPECT_EQ(runTask(helper().getPaymentMode(QStringLiteral("14"))), "null");
}

TEST_F(LocalDbTest, SearchMatchesTheStartOfNameOrMobileInAnyCase)
{
    // RAJ belongs to shop 13 though the search asks for shop 12, so the shop does not narrow the
    // result. The row with a NULL name shows that a missing name comes back as the text null.
    file()->execScript("INSERT INTO user (name, mobile, authId, gender, otp, shopId) VALUES "
                       "('Ravi', 9811111111, '1', 'male', 1, '12'), ('RAJ', 9822222222, '2', 'male', 1, '13'), "
                       "('sita', 7000000000, '3', 'male', 1, '12'), (NULL, 9833333333, '4', 'male', 1, '12')");
    auto search = [&](std::optional<QString> mobile, std::optional<QString> name) {
        CustomerSearchPkj::Info info;
        info.shopId = QStringLiteral("12");
        info.mobile = mobile;
        info.userName = name;
        QStringList found;
        const CustomerSearchResponse response = runTask(helper().searchCustomer(info));
        for (const Users &u : *response.users)
            found.append(*u.mobile + u':' + *u.name);
        return found;
    };
    EXPECT_EQ(search(std::nullopt, QStringLiteral("ra")), QStringList({"9811111111:Ravi", "9822222222:RAJ"}));
    EXPECT_EQ(search(QStringLiteral("98"), std::nullopt),
              QStringList({"9811111111:Ravi", "9822222222:RAJ", "9833333333:null"}));
    // A name, when given, wins over the mobile.
    EXPECT_EQ(search(QStringLiteral("98"), QStringLiteral("Si")), QStringList({"7000000000:sita"}));
    EXPECT_TRUE(search(QStringLiteral("5"), std::nullopt).isEmpty());
}

TEST_F(LocalDbTest, UpdateUserTableAnswers204OnlyWhenARowChanged)
{
    const QVariantMap created = runTask(helper().registerUser(counterRequest(QStringLiteral("9000000000"), {})));
    const QString userId = created.value("userid").toString();
    EXPECT_EQ(runTask(helper().update_user_table(userId, QStringLiteral("Asha"), QStringLiteral("MG Road"))), 204);
    EXPECT_EQ(file()->scalar("SELECT name || '/' || address FROM user").toString(), "Asha/MG Road");
    // No user has id 999, so no row changes and the answer is 0.
    EXPECT_EQ(runTask(helper().update_user_table(QStringLiteral("999"), QStringLiteral("X"), QStringLiteral("Y"))), 0);
}

namespace {
/// Runs the test in India's time zone and puts the earlier zone back afterwards.
class IndiaTime
{
public:
    IndiaTime() : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", "Asia/Kolkata");
        // The C library may keep using the earlier zone until tzset reads TZ again, so the call
        // follows each change of the variable.
        tzset();
    }
    ~IndiaTime()
    {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};
}

TEST_F(LocalDbTest, SummaryAndCreditNoteOfACustomer)
{
    // Lives to the end of the test, so its destructor runs even when an ASSERT returns early.
    IndiaTime india;
    SqliteConnection &db = *file();
    // The first visit is stored in local time, the last purchase in UTC (04:30 UTC is 10:00 in
    // India): the summary hands both in local time.
    db.execScript("INSERT INTO user_shop_relation (authId, shopId) VALUES ('5', 12);"
                  "INSERT INTO user_shop_relation (authId, shopId, total_order, total_revenue, last_purchase, created_time) "
                  "VALUES ('6', 12, 3, 100, '2026-05-01 04:30:00', '2026-04-30 18:00:00');"
                  "INSERT INTO lending_table (orderId, shopId, userId, creditAmount, creditFlag) "
                  "VALUES ('7_12_1', '12', 5, '0.0', 'N'), ('7_12_2', '12', 6, '45.5', 'P');");
    // The shop comes first and the customer second; getusersCreditNote takes them the other way
    // round. Customer 5 has no recorded purchase, so the average is 0 instead of a division by
    // zero.
    const QVariantMap fresh = runTask(helper().getusershoppinginfo(QStringLiteral("12"), QStringLiteral("5")));
    EXPECT_EQ(fresh.value("Total").toDouble(), 0.0);
    EXPECT_EQ(fresh.value("AvgPurchasedPrice").toDouble(), 0.0);
    EXPECT_EQ(fresh.value("MaxDate"), "null");
    const QVariantMap regular = runTask(helper().getusershoppinginfo(QStringLiteral("12"), QStringLiteral("6")));
    // A revenue of 100 over 3 orders is 33.333..., rounded to two decimals.
    EXPECT_EQ(regular.value("AvgPurchasedPrice").toDouble(), 33.33);
    EXPECT_EQ(regular.value("MaxDate"), "2026-05-01 10:00:00");
    EXPECT_EQ(regular.value("MinDate"), "2026-04-30 18:00:00");
    // Customer 6 has no relation to shop 13, which gives an empty map.
    EXPECT_TRUE(runTask(helper().getusershoppinginfo(QStringLiteral("13"), QStringLiteral("6"))).isEmpty());

    // Customer 5 has a lending row too, with amount 0.0 and flag N, but it does not count as
    // credit.
    EXPECT_EQ(runTask(helper().getusersCreditNote(QStringLiteral("5"), QStringLiteral("12"))), CreditNote{});
    const CreditNote note = runTask(helper().getusersCreditNote(QStringLiteral("6"), QStringLiteral("12")));
    EXPECT_EQ(note.count, 1);
    ASSERT_TRUE(note.records);
    EXPECT_EQ(note.records->at(0).creditAmount, 45.5);
    EXPECT_EQ(note.records->at(0).creditFlag, "P");
    EXPECT_EQ(note.records->at(0).orderId, "7_12_2");
}
