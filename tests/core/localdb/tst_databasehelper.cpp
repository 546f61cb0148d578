/*
 * Checks how the local database file is created, reopened, retried after a failed open and
 * completed after an import. helper() drives the code under test, while file() gives direct SQL
 * access to the result. The user version stored in the file decides the path: 0 leads to creation
 * with seed rows, a higher one leaves the tables as found. Tables are compared by column order,
 * declared type and default, so a change to their definition shows up here.
 */
#include "localdbfixture.h"

#include "admin/staffpassword.h"
#include "common/preferences.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
QStringList columnsOf(SqliteConnection &db, const QString &table)
{
    QStringList names;
    for (const DbRow &row : db.select("SELECT name FROM pragma_table_info(?)", {table}))
        names.append(row.text(u"name"));
    return names;
}

// Returns the type as written in CREATE TABLE; SQLite keeps that text, such as BIGINT(11),
// although it stores values by affinity.
QString typeOf(SqliteConnection &db, const QString &table, const QString &column)
{
    return db.scalar("SELECT type FROM pragma_table_info(?) WHERE name = ?", {table, column}).toString();
}

qint64 count(SqliteConnection &db, std::string_view sql)
{
    return db.scalar(sql).toLongLong();
}
}

TEST_F(LocalDbTest, NewFileHasVersionOneTheTablesAndTheSeeds)
{
    // No documents folder yet either: the open makes the folder with its parents.
    AppPaths::setDocumentsDir(home.path() + QStringLiteral("/new/Documents"));
    // If the folder already existed, the test would say nothing about its creation.
    ASSERT_FALSE(QDir(AppPaths::dataDir()).exists());
    SqliteConnection &db = *file();
    EXPECT_TRUE(QFile::exists(dbPath()));
    EXPECT_EQ(db.userVersion(), 1);

    QStringList tables;
    // The rowid follows the order of creation, so the list fixes that order too. Names starting
    // with sqlite_ are reserved for SQLite's own tables.
    for (const DbRow &row : db.select("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"))
        tables.append(row.text(u"name"));
    EXPECT_EQ(tables,
              QStringList({"my_table", "product", "supplier_detail", "grn", "grn_Transaction", "user",
                           "payment_modes", "paymentMode", "gst_detail", "cart", "user_shop_relation",
                           "product_user_action", "orders", "category", "expenses", "multiLogin",
                           "expensesLog", "roles", "accessible_tab", "tabs", "favouriteProduct",
                           "printer", "damageProduct", "PRN", "prn_Transaction", "lending_table"}));

    QStringList modes;
    for (const DbRow &row : db.select("SELECT payModeId, paymentMode FROM paymentMode ORDER BY payModeId"))
        modes.append(row.text(u"payModeId") + u'=' + row.text(u"paymentMode"));
    EXPECT_EQ(modes, QStringList({"2=Card", "3=Paytm", "4=PhonePe", "5=Swiggy", "6=Google Pay", "7=Zomato"}));
    // The seeds end at 7, so the table itself numbers the next mode 8.
    EXPECT_EQ(db.insert("INSERT INTO paymentMode (paymentMode) VALUES ('Cash')"), 8);

    const DbRows staff = db.select("SELECT * FROM multiLogin");
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_EQ(staff[0].text(u"stafId"), "1");
    EXPECT_EQ(staff[0].text(u"name"), "Admin");
    EXPECT_EQ(staff[0].text(u"mobile"), "1122112211");
    EXPECT_EQ(staff[0].text(u"shopId"), "-1");
    // Kept as every staff password is: salted PBKDF2 of the installation's setting.
    EXPECT_TRUE(StaffPassword::matches(QStringLiteral("placeholder-19-char"), staff[0].text(u"password")))
        << staff[0].text(u"password").toStdString();
    EXPECT_EQ(staff[0].text(u"active"), "D");
    EXPECT_EQ(staff[0].text(u"role"), "2");

    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM tabs"), 16);
    QStringList ids;
    for (const DbRow &row : db.select("SELECT access_tabId FROM tabs ORDER BY access_tabId"))
        ids.append(row.text(u"access_tabId"));
    // The ids skip 5, 6 and 9, so they must be set explicitly; automatic numbering would give 1 to
    // 16.
    EXPECT_EQ(ids.join(u','), "1,2,3,4,7,8,10,11,12,13,14,15,16,17,18,19");
    const DbRow kitchen = *db.selectFirst("SELECT * FROM tabs WHERE access_tabId = 18");
    EXPECT_EQ(kitchen.text(u"access_tab_name"), "Kot Kitchen");
    EXPECT_EQ(kitchen.text(u"url"), "Order");
    EXPECT_EQ(kitchen.text(u"webTab"), "N");
}

TEST_F(LocalDbTest, ColumnsKeepTheExchangedOrderTypesAndDefaults)
{
    SqliteConnection &db = *file();
    // Compared as an ordered list: a column that is moved fails just like one that is missing or
    // renamed.
    EXPECT_EQ(columnsOf(db, "product"),
              QStringList({"productCatelogId", "shopId", "datetime", "updated_time", "productName",
                           "barcode", "hsn", "categoryId", "IsActive", "homeDelivery", "quantity",
                           "purchaseprice", "price", "sellingPrice", "discount", "description",
                           "productType", "openStock", "weight", "isMeasurable", "MeasureUnit",
                           "image", "IsImage", "boost", "productId", "gstPercent", "cess", "isAdded",
                           "empId", "alertOnProductQuantity", "restrictQty", "cartMinAmount", "rouge",
                           "offer_product", "offer_present", "expiry_date"}));
    EXPECT_EQ(columnsOf(db, "orders"),
              QStringList({"ordersId", "invId", "shopId", "status", "mobile", "raw", "update_raw",
                           "isProductProcess", "empId", "time"}));
    EXPECT_EQ(columnsOf(db, "lending_table"),
              QStringList({"srNo", "orderId", "shopId", "userId", "creditAmount", "empId",
                           "creditFlag", "time"}));
    EXPECT_EQ(columnsOf(db, "printer").size(), 25);
    EXPECT_EQ(typeOf(db, "supplier_detail", "mobile"), "BIGINT(11)");
    // A newly created file has TEXT here and REAL for the amount below, whereas updateimport makes
    // the same columns INTEGER and TEXT.
    EXPECT_EQ(typeOf(db, "lending_table", "shopId"), "TEXT");
    EXPECT_EQ(typeOf(db, "expensesLog", "amount"), "REAL");

    // Names just five columns, so the other values checked below are the table's defaults.
    const qint64 id = db.insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice) "
                                "VALUES ('12', 'Tea', '890', 10, 9)");
    const DbRow product = *db.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {id});
    EXPECT_EQ(product.value(u"categoryId"), QVariant(qlonglong(1)));
    EXPECT_EQ(product.text(u"IsActive"), "Y");
    EXPECT_EQ(product.value(u"quantity"), QVariant(0.0));
    EXPECT_EQ(product.text(u"quantity"), "0.0");
    EXPECT_EQ(product.text(u"expiry_date"), "2099-01-01");
    EXPECT_EQ(product.text(u"MeasureUnit"), "NA");
    // Plain HTTP on the image host, whatever scheme the host setting names.
    EXPECT_EQ(product.text(u"image"), "http://img.example:8443/images/common-images/image-not-found.png");

    db.execute("INSERT INTO orders (ordersId, status, mobile, raw) VALUES ('a', 'Register', '1', '{}')");
    const DbRow order = *db.selectFirst("SELECT shopId, empId, isProductProcess FROM orders");
    // The default is the four-letter text NULL, not an SQL null, so a query with IS NULL does not
    // find such an order.
    EXPECT_EQ(order.value(u"shopId"), QVariant(QStringLiteral("NULL")));
    EXPECT_EQ(order.text(u"empId"), "0");
    db.execute("INSERT INTO roles (shopId, role_name) VALUES (12, 'Cashier')");
    EXPECT_EQ(db.scalar("SELECT first_page FROM roles").toString(), "Order");
    db.execute("INSERT INTO printer (shopId, contact1) VALUES (12, '99')");
    const DbRow printer = *db.selectFirst("SELECT * FROM printer");
    EXPECT_EQ(printer.text(u"tnc_content"),
              "1. Exchange only excepted with  in 2 hour of purchase time0X12. No replacement without orignal");
    EXPECT_EQ(printer.text(u"printer_type"), "addon");
}

TEST_F(LocalDbTest, ReopeningAddsNoSeedRowsAndTheSqliteClientReadsTheFile)
{
    // Seeding belongs to creation alone, so the second open must leave 6 payment modes, 1 staff
    // row and 16 tabs.
    runTask(helper().databse());
    runTask(helper().close());
    runTask(helper().databse());
    SqliteConnection &db = *file();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM paymentMode"), 6);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM multiLogin"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM tabs"), 16);

    QProcess client;
    // Needs the sqlite3 command on the PATH; if it cannot start, waitForFinished returns false and
    // the test stops. The output has one line for the integrity check and one for the count.
    client.start(QStringLiteral("sqlite3"),
                 {dbPath(), QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM tabs;")});
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(), "ok\n16");
}

TEST_F(LocalDbTest, OperationsStartedTogetherOnAFreshStartShareOneCreation)
{
    // Both queue before the file exists; the worker opens it once.
    auto first = helper().getPaymentMode(QStringLiteral("12"));
    // Both tasks exist before either is waited for, and both must find a finished database: six
    // payment modes and a single staff row.
    auto second = helper().getAvailablePaymentModes(QStringLiteral("12"));
    EXPECT_EQ(runTask(std::move(first)), "null");
    EXPECT_EQ(runTask(std::move(second)).count, 6);
    EXPECT_EQ(count(*file(), "SELECT COUNT(*) FROM multiLogin"), 1);
}

TEST_F(LocalDbTest, AFileAboveVersionOneIsUsedUnchangedAtVersionOne)
{
    QDir().mkpath(AppPaths::dataDir());
    {
        // The inner block lets go of this connection before the helper opens the file.
        auto foreign = SqliteConnection::open(dbPath());
        // Version 3 counts as already created, so the open adds no tables, as the absent product
        // table shows, yet it sets the version to 1.
        foreign->execScript("CREATE TABLE notes(x); PRAGMA user_version = 3;");
    }
    runTask(helper().databse());
    SqliteConnection &db = *file();
    EXPECT_EQ(db.userVersion(), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'product'"), 0);
}

TEST_F(LocalDbTest, ANewFileThatAlreadyHoldsMyTableIsStillCreated)
{
    QDir().mkpath(AppPaths::dataDir());
    {
        auto foreign = SqliteConnection::open(dbPath());
        // No version is set, so it stays at SQLite's initial 0 and the file counts as new.
        // Creation has to accept the my_table already there and go on to the other tables and the
        // seeds.
        foreign->execScript("CREATE TABLE my_table(id INTEGER PRIMARY KEY, name TEXT NOT NULL, age INTEGER NOT NULL)");
    }
    runTask(helper().databse());
    EXPECT_EQ(file()->userVersion(), 1);
    EXPECT_EQ(count(*file(), "SELECT COUNT(*) FROM tabs"), 16);
}

TEST_F(LocalDbTest, AFailedOpenIsTriedAgainByTheNextOperation)
{
    // A file where the data folder should be: the folder cannot be made.
    QFile blocker(AppPaths::dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The failure must not be remembered: once the blocking file is gone, the same helper opens
    // the database on the next call.
    EXPECT_THROW(runTask(helper().databse()), DbError);
    ASSERT_TRUE(QFile::remove(AppPaths::dataDir()));
    runTask(helper().databse());
    EXPECT_EQ(file()->userVersion(), 1);
}

TEST_F(LocalDbTest, UpdateimportAddsOnlyTheMissingTablesInTheirImportedForm)
{
    SqliteConnection &db = *file();
    // All three tables come back, but not as they were: expensesLog and lending_table get other
    // column types, and tabs returns without its 16 seed rows.
    db.execScript("DROP TABLE expensesLog; DROP TABLE tabs; DROP TABLE lending_table;");
    // Makes paymentMode differ from its seeds; the count of 7 below shows that a table still
    // present keeps its rows.
    db.execute("INSERT INTO paymentMode (paymentMode) VALUES ('Cash')");
    runTask(helper().updateimport());

    EXPECT_EQ(typeOf(db, "expensesLog", "expenseId"), "TEXT");
    EXPECT_EQ(typeOf(db, "expensesLog", "amount"), "TEXT");
    EXPECT_EQ(typeOf(db, "lending_table", "shopId"), "INTEGER");
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM tabs"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM paymentMode"), 7);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), 26);

    // Takes the whole schema as one text, so the comparison shows that a second run creates or
    // alters nothing.
    const QString before = db.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString();
    runTask(helper().updateimport());
    EXPECT_EQ(db.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString(), before);
}

TEST_F(LocalDbTest, AMissingSessionFailsTheOperationsThatNeedIt)
{
    Preferences::instance().remove(PrefKey::shopInfo);
    // Top sellers take their shop from the stored session and fail without it; getPaymentMode is
    // given the shop as an argument and still answers.
    EXPECT_THROW(runTask(helper().getTopSellingProducts()), PosError);
    EXPECT_EQ(runTask(helper().getPaymentMode(QStringLiteral("12"))), "null");
}
