/*
 * Defines the tables and indexes of the local SQLite shop file and compares an existing file with
 * that definition. One function holds the SQL of each table, and both the first creation and the
 * refresh of an imported file run it over the same ordered list; only creation adds seed rows. The
 * checks look for missing tables and columns, the latter against an in-memory database built by
 * the refresh itself, so the expected columns cannot drift from the SQL. Hashing clear staff
 * passwords and building indexes are separate steps that need their tables to be there already.
 */
#include "localschema.h"

#include "admin/staffpassword.h"
#include "common/installsettings.h"
#include "localdb/sqliteconnection.h"

#include <QUrl>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// The creation order of the tables; the refresh after an import follows it too.
constexpr std::array<std::string_view, 26> tableOrder = {
    "my_table", "product", "supplier_detail", "grn", "grn_Transaction", "user", "payment_modes",
    "paymentMode", "gst_detail", "cart", "user_shop_relation", "product_user_action", "orders",
    "category", "expenses", "multiLogin", "expensesLog", "roles", "accessible_tab", "tabs",
    "favouriteProduct", "printer", "damageProduct", "PRN", "prn_Transaction", "lending_table"};

// The tables every shop file has held since the first version of the creation script. A
// file without one of them is no shop file, whatever else it holds: later tables may be
// missing (the refresh adds them), and `my_table` is a common sample name that proves nothing.
constexpr std::array<std::string_view, 3> coreTables = {"product", "user", "orders"};

// SQLite takes an expression as a column default only in parentheses. This one gives local time as
// text, while the CURRENT_TIMESTAMP defaults of orders, expenses and expensesLog give UTC, so the
// two kinds cannot be compared without a conversion.
constexpr std::string_view localNow = "(datetime('now','localtime'))";

// Makes a SQL string literal by doubling each single quote: O'Hara becomes 'O''Hara'. It is needed
// because the default in a CREATE TABLE cannot be a bound parameter. Going byte by byte through
// UTF-8 is sound, since the quote's byte never occurs inside a longer character.
std::string sqlQuoted(const QString &text)
{
    std::string out = "'";
    for (char c : text.toStdString()) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// Selects between the column types of a file created here and those of an imported one. A table
// already in the file keeps the form it was first made with, because both scripts use IF NOT
// EXISTS.
enum class Variant { Creation, Refresh };

// The definition of one table. `head` is the statement's start, so that both scripts give
// the same columns apart from the two tables whose imported form differs.
std::string tableSql(std::string_view table, Variant variant)
{
    const std::string now(localNow);
    const std::string head = "CREATE TABLE IF NOT EXISTS ";
    if (table == "my_table")
        return head + "my_table(id INTEGER PRIMARY KEY, name TEXT NOT NULL, age INTEGER NOT NULL)";
    // The image default is worked out when the table is created and stored in the file's schema,
    // so a later change of the image host leaves existing files with the old default. Quoted
    // numbers such as '0' are converted by the column's affinity and stored as numbers. The shopId
    // is TEXT here but INTEGER in grn and orders, for example; SQLite applies the column's
    // affinity when a bound value is stored or compared.
    if (table == "product")
        return head + "product(productCatelogId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "shopId TEXT NOT NULL, datetime DATETIME DEFAULT " + now + ", "
                      "updated_time DATETIME NOT NULL DEFAULT " + now + ", "
                      "productName TEXT NOT NULL, barcode TEXT NOT NULL, hsn TEXT DEFAULT NULL, "
                      "categoryId INTEGER NOT NULL DEFAULT '1', IsActive TEXT NOT NULL DEFAULT 'Y', "
                      "homeDelivery TEXT NOT NULL DEFAULT 'N', quantity REAL NOT NULL DEFAULT '0', "
                      "purchaseprice REAL NOT NULL DEFAULT '0', price REAL NOT NULL, "
                      "sellingPrice REAL NOT NULL, discount REAL NOT NULL DEFAULT '0', "
                      "description TEXT DEFAULT NULL, productType TEXT DEFAULT NULL, "
                      "openStock TEXT NOT NULL DEFAULT 'N', weight REAL NOT NULL DEFAULT '0', "
                      "isMeasurable TEXT NOT NULL DEFAULT 'N', MeasureUnit TEXT NOT NULL DEFAULT 'NA', "
                      "image TEXT NOT NULL DEFAULT " + sqlQuoted(LocalSchema::defaultProductImage()) + ", "
                      "IsImage INTEGER NOT NULL DEFAULT '0', boost INTEGER NOT NULL DEFAULT '0', "
                      "productId INTEGER DEFAULT NULL, gstPercent INTEGER NOT NULL DEFAULT '0', "
                      "cess INTEGER NOT NULL DEFAULT '0', isAdded TEXT NOT NULL DEFAULT 'N', "
                      "empId TEXT NOT NULL DEFAULT '0', alertOnProductQuantity INTEGER NOT NULL DEFAULT '0', "
                      "restrictQty INTEGER NOT NULL DEFAULT '0', cartMinAmount REAL NOT NULL DEFAULT '0', "
                      "rouge TEXT NOT NULL DEFAULT 'N', offer_product INTEGER NOT NULL DEFAULT '0', "
                      "offer_present TEXT NOT NULL DEFAULT 'N', expiry_date TEXT NOT NULL DEFAULT '2099-01-01')";
    // BIGINT(11) gives integer affinity and SQLite ignores the 11. A ten-digit number such as
    // 9876543210 is beyond 32 bits, so it has to be read as a 64-bit value; a leading zero is not
    // kept.
    if (table == "supplier_detail")
        return head + "supplier_detail(supplierId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "shopId TEXT NOT NULL, name TEXT NOT NULL, mobile BIGINT(11) NOT NULL, "
                      "GSTIN TEXT NOT NULL, email TEXT DEFAULT 'N/A', landLine TEXT NOT NULL DEFAULT '0', "
                      "address TEXT NOT NULL DEFAULT 'UNKNOWN', status TEXT)";
    if (table == "grn")
        return head + "grn(grnNo INTEGER PRIMARY KEY AUTOINCREMENT, invoiceNo TEXT NOT NULL, "
                      "distributorId INTEGER NOT NULL, shopId INTEGER NOT NULL, barcode TEXT NOT NULL, "
                      "productName TEXT NOT NULL, quantity REAL NOT NULL, purchasePrice REAL NOT NULL, "
                      "discount TEXT NOT NULL, gst TEXT NOT NULL DEFAULT '0', hsnNo TEXT NOT NULL, "
                      "mrp REAL NOT NULL, sellingPrice REAL NOT NULL, categoryId INTEGER NOT NULL, "
                      "cess INTEGER NOT NULL DEFAULT '0', entryDate DATETIME NOT NULL DEFAULT " + now + ", "
                      "flag TEXT NOT NULL, exp_time TEXT NOT NULL DEFAULT '2099-01-01', "
                      "invoiceDate DATETIME NOT NULL DEFAULT " + now + ", transactionId TEXT DEFAULT NULL, "
                      "alertOnProductQuantity INTEGER NOT NULL DEFAULT '0', rouge TEXT NOT NULL DEFAULT 'N', "
                      "productType TEXT DEFAULT NULL, measureUnit TEXT NOT NULL DEFAULT 'NA', "
                      "weight REAL NOT NULL DEFAULT '0', isMeasurable TEXT NOT NULL DEFAULT 'N')";
    // The sums and the transaction number are TEXT, so comparing or sorting them as they stand
    // goes by characters, with '9' after '10'. Cast them where the numeric order matters.
    if (table == "grn_Transaction")
        return head + "grn_Transaction(Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "grnTransactionId TEXT NOT NULL, shopId INTEGER NOT NULL, "
                      "distributorId INTEGER NOT NULL, stafId TEXT DEFAULT NULL, "
                      "grnInvoiceNo TEXT DEFAULT NULL, total TEXT NOT NULL, taxable TEXT DEFAULT NULL, "
                      "gst_type TEXT DEFAULT NULL, paidAmount TEXT NOT NULL, dueAmount TEXT NOT NULL, "
                      "paymentMode TEXT NOT NULL, chequeNo TEXT DEFAULT NULL, billing_Date DATE NOT NULL, "
                      "getDate DATETIME NOT NULL, status INTEGER NOT NULL, settledId INTEGER NOT NULL DEFAULT '0')";
    if (table == "user")
        return head + "user(userId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT DEFAULT NULL, "
                      "email TEXT DEFAULT NULL, mobile BIGINT(11) NOT NULL, authId TEXT NOT NULL, "
                      "address TEXT, gender TEXT NOT NULL, dob DATE DEFAULT NULL, image TEXT, "
                      "emailVerified TEXT NOT NULL DEFAULT 'N', mobileVerified TEXT NOT NULL DEFAULT 'N', "
                      "otp INTEGER NOT NULL, referrer_code TEXT NOT NULL DEFAULT 'qwer', password TEXT, "
                      "new_user TEXT NOT NULL DEFAULT 'N', rpg TEXT NOT NULL DEFAULT 'N', "
                      "isRefered TEXT NOT NULL DEFAULT 'N', referral_code TEXT DEFAULT NULL, "
                      "createdTime DATETIME NOT NULL DEFAULT " + now + ", "
                      "changeable TEXT NOT NULL DEFAULT 'Y', shopId TEXT NOT NULL, "
                      "gst_no TEXT NOT NULL DEFAULT 'NA')";
    // Ties a shop to a paymodeId; the names belonging to such ids are in the similarly named
    // paymentMode table, the one that creation seeds.
    if (table == "payment_modes")
        return head + "payment_modes(sno INTEGER PRIMARY KEY AUTOINCREMENT, shopId INTEGER NOT NULL, "
                      "paymodeId INTEGER NOT NULL)";
    if (table == "paymentMode")
        return head + "paymentMode(payModeId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "paymentMode TEXT DEFAULT NULL)";
    if (table == "gst_detail")
        return head + "gst_detail(sno INTEGER PRIMARY KEY AUTOINCREMENT, shopId INTEGER NOT NULL, "
                      "gstShow TEXT DEFAULT 'N', gstInProductDisplay TEXT NOT NULL DEFAULT 'N', "
                      "isinclusiveInProduct TEXT NOT NULL DEFAULT 'N', gstPercent INTEGER NOT NULL DEFAULT '0')";
    if (table == "cart")
        return head + "cart(cartId INTEGER PRIMARY KEY AUTOINCREMENT, authId TEXT NOT NULL, "
                      "state TEXT NOT NULL DEFAULT 'incomplete', shopId INTEGER NOT NULL DEFAULT '1', "
                      "type TEXT NOT NULL DEFAULT 'quorel', time DATETIME NOT NULL DEFAULT " + now + ")";
    // Nothing here makes authId and shopId unique together, and the index ensureIndexes adds on
    // them is a plain one, so the table accepts a second row for the same pair.
    if (table == "user_shop_relation")
        return head + "user_shop_relation(user_relationId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "authId TEXT NOT NULL, shopId INTEGER NOT NULL, "
                      "created_time DATETIME NOT NULL DEFAULT " + now + ", "
                      "last_seen DATETIME DEFAULT " + now + ", last_purchase TEXT DEFAULT NULL, "
                      "total_order REAL NOT NULL DEFAULT '0', total_revenue REAL NOT NULL DEFAULT '0', "
                      "empId INTEGER DEFAULT NULL)";
    if (table == "product_user_action")
        return head + "product_user_action(puId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "actionn TEXT NOT NULL, authId TEXT NOT NULL, raw TEXT NOT NULL, "
                      "barcodeid TEXT NOT NULL, time DATETIME NOT NULL DEFAULT " + now + ")";
    // The id is text with no generated value, so the inserting code has to supply it, and a
    // repeated id is refused. The mobile is TEXT here and an integer in user: this column keeps
    // leading zeros, the other does not.
    if (table == "orders")
        return head + "orders(ordersId TEXT PRIMARY KEY, invId TEXT DEFAULT NULL, "
                      "shopId INTEGER DEFAULT 'NULL', status TEXT NOT NULL, mobile TEXT NOT NULL, "
                      "raw TEXT NOT NULL, update_raw TEXT, isProductProcess TEXT NOT NULL DEFAULT 'N', "
                      "empId INTEGER NOT NULL DEFAULT '0', "
                      "time TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP)";
    // Has no primary key or unique constraint, so the table itself does not refuse a second row
    // with the same categoryId.
    if (table == "category")
        return head + "category(categoryId TEXT, parent_categoryID TEXT NOT NULL DEFAULT '0', "
                      "Name TEXT NOT NULL, boost TEXT NOT NULL DEFAULT '0.1', "
                      "categoryDescription TEXT DEFAULT NULL, shopId TEXT NOT NULL, "
                      "homeDelivery TEXT NOT NULL DEFAULT 'N', discountEnable TEXT NOT NULL DEFAULT 'Y', "
                      "genric_id TEXT DEFAULT NULL, image TEXT DEFAULT NULL, "
                      "isImage TEXT NOT NULL DEFAULT 'N', createdTime TEXT)";
    if (table == "expenses")
        return head + "expenses(expenseId INTEGER PRIMARY KEY AUTOINCREMENT, shopId INTEGER NOT NULL, "
                      "empId INTEGER NOT NULL, expenseType TEXT NOT NULL, flag TEXT NOT NULL, "
                      "amount REAL NOT NULL, dateEntered DATE NOT NULL, paymentMode TEXT NOT NULL, "
                      "paidTo TEXT DEFAULT NULL, comments TEXT DEFAULT NULL, IsActive TEXT NOT NULL, "
                      "isUpdated TEXT DEFAULT NULL, dateAdded TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP)";
    if (table == "multiLogin")
        return head + "multiLogin(stafId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT DEFAULT NULL, "
                      "mobile BIGINT(11) NOT NULL, shopId INTEGER NOT NULL, password TEXT NOT NULL, "
                      "active TEXT NOT NULL, admin_flag TEXT NOT NULL, role INTEGER NOT NULL)";
    // The refreshed form holds ids and amount as TEXT, the created form as INTEGER and REAL.
    // Queries have to work with both: in the TEXT form an amount of 100 sorts before 20 unless it
    // is cast.
    if (table == "expensesLog") {
        const std::string number = variant == Variant::Refresh ? "TEXT" : "INTEGER";
        const std::string amount = variant == Variant::Refresh ? "TEXT" : "REAL";
        return head + "expensesLog(expenseLogId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "expenseId " + number + " NOT NULL, shopId " + number + " NOT NULL, "
                      "empId " + number + " NOT NULL, expenseType TEXT NOT NULL, flag TEXT NOT NULL, "
                      "amount " + amount + " NOT NULL, dateEntered DATE NOT NULL, "
                      "paymentMode TEXT NOT NULL, paidTo TEXT DEFAULT NULL, comments TEXT DEFAULT NULL, "
                      "isUpdated TEXT DEFAULT NULL, dateAdded DATE DEFAULT NULL, "
                      "dateAddedMain TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP)";
    }
    if (table == "roles")
        return head + "roles(roleId INTEGER PRIMARY KEY AUTOINCREMENT, shopId INTEGER NOT NULL, "
                      "role_name INTEGER NOT NULL, first_page INTEGER NOT NULL DEFAULT 'Order')";
    if (table == "accessible_tab")
        return head + "accessible_tab(sno INTEGER PRIMARY KEY AUTOINCREMENT, roleId INTEGER NOT NULL, "
                      "access_tabId INTEGER NOT NULL)";
    // A type in SQLite is only a preference, so the 'Y' and 'N' of webTab stay text in its INTEGER
    // column; compare them as text.
    if (table == "tabs")
        return head + "tabs(access_tabId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "access_tab_name TEXT NOT NULL, url TEXT NOT NULL, segment TEXT NOT NULL, "
                      "icon TEXT NOT NULL, isActive TEXT NOT NULL DEFAULT 'y', "
                      "webTab INTEGER NOT NULL DEFAULT 'N')";
    if (table == "favouriteProduct")
        return head + "favouriteProduct(productCatelogId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "rank INTEGER NOT NULL, shopId INTEGER NOT NULL)";
    // With shopId as the primary key a shop has at most one row of settings. Apart from the key,
    // contact1 is the only column without a default, so an insert must give it.
    if (table == "printer")
        return "CREATE TABLE   IF NOT EXISTS printer(shopId INTEGER PRIMARY KEY, "
               "contact1 TEXT NOT NULL, contact2 TEXT NOT NULL DEFAULT 'NA', "
               "gstno_flag TEXT NOT NULL DEFAULT 'Y', fssaiNo_flag TEXT NOT NULL DEFAULT 'N', "
               "address_flag TEXT NOT NULL DEFAULT 'Y', mrp_flag TEXT NOT NULL DEFAULT 'Y', "
               "sp_flag TEXT NOT NULL DEFAULT 'Y', tnc_content TEXT NOT NULL DEFAULT "
               "'1. Exchange only excepted with  in 2 hour of purchase time0X12. No replacement without orignal', "
               "thankyou_msg TEXT NOT NULL DEFAULT 'Thankyou for shopping', "
               "pname_wrap_flag TEXT NOT NULL DEFAULT 'Y', contact_flag TEXT NOT NULL DEFAULT 'Y', "
               "yousaved_flag TEXT NOT NULL DEFAULT 'Y', policy_flag TEXT NOT NULL DEFAULT 'Y', "
               "billTag_flag TEXT NOT NULL DEFAULT 'N', printGst TEXT NOT NULL DEFAULT 'Y', "
               "footerOne TEXT NOT NULL DEFAULT 'Happy Shopping, Thank you!!', "
               "footerTwo TEXT NOT NULL DEFAULT 'Footer Two', "
               "footerThree TEXT NOT NULL DEFAULT 'Footer Three', "
               "footerOneOnOff TEXT NOT NULL DEFAULT 'Y', footerTwoOnOff TEXT NOT NULL DEFAULT 'N', "
               "footerThreeOnOff TEXT NOT NULL DEFAULT 'N', kot_print TEXT NOT NULL DEFAULT 'N', "
               "composition TEXT NOT NULL DEFAULT 'N', printer_type TEXT NOT NULL DEFAULT 'addon')";
    if (table == "damageProduct")
        return head + "damageProduct(damageProductId INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "productCatalogId TEXT NOT NULL, quantity INTEGER NOT NULL, "
                      "empid INTEGER DEFAULT NULL, date DATETIME NOT NULL DEFAULT " + now + ", "
                      "shopId INTEGER NOT NULL)";
    if (table == "PRN")
        return head + "PRN(PRNNo INTEGER PRIMARY KEY AUTOINCREMENT, distributorId INTEGER NOT NULL, "
                      "shopId INTEGER NOT NULL, barcode TEXT NOT NULL, productName TEXT NOT NULL, "
                      "quantity REAL NOT NULL, purchasePrice REAL NOT NULL, discount TEXT NOT NULL, "
                      "gst TEXT NOT NULL DEFAULT '0', hsnNo TEXT NOT NULL, mrp REAL NOT NULL, "
                      "sellingPrice REAL NOT NULL, categoryId INTEGER NOT NULL, "
                      "cess INTEGER NOT NULL DEFAULT '0', transactionId TEXT DEFAULT NULL, "
                      "entryDate DATETIME NOT NULL DEFAULT " + now + ")";
    if (table == "prn_Transaction")
        return head + "prn_Transaction(Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "prnTransactionId TEXT NOT NULL, shopId INTEGER NOT NULL, "
                      "distributorId INTEGER NOT NULL, stafId TEXT DEFAULT NULL, total TEXT NOT NULL, "
                      "dueAmount TEXT NOT NULL, status INTEGER NOT NULL, "
                      "settledId INTEGER NOT NULL DEFAULT '0', billing_Date DATE NOT NULL)";
    // lending_table
    const std::string shopType = variant == Variant::Refresh ? "INTEGER" : "TEXT";
    // Reached by any name that no branch above matched. A table added to tableOrder without a
    // branch of its own would silently run this statement instead, and never be created.
    return head + "lending_table(srNo INTEGER PRIMARY KEY AUTOINCREMENT, orderId TEXT NOT NULL, "
                  "shopId " + shopType + " NOT NULL, userId INTEGER NOT NULL, "
                  "creditAmount TEXT DEFAULT NULL, empId TEXT, creditFlag TEXT, "
                  "time DATE NOT NULL DEFAULT " + now + ")";
}

// One row of the tabs table. The strings are read as Latin-1 when inserted, so text outside ASCII
// in this UTF-8 source would come out garbled.
struct TabSeed
{
    int id;
    const char *name, *url, *segment, *icon, *active, *webTab;
};

// The ids are written out, gaps included, and do not follow from the position in the list, so a
// row can be added or moved without renumbering the rest. AUTOINCREMENT continues after the
// highest id inserted: with 19 as the last, the next tab gets 20.
constexpr TabSeed tabSeeds[] = {
    {1, "Overview", "Overview", "Overview", "icon-speedometer", "Y", "Y"},
    {2, "Transaction", "Order", "Order", "mdi mdi-file-document", "Y", "Y"},
    {3, "Home Delivery", "Homedelivery1", "Homedelivery1", "mdi mdi-truck", "Y", "Y"},
    {4, "Product", "Shop/productpage", "shop", "mdi mdi-cube", "Y", "Y"},
    {7, "Campaign", "Campaign", "Campaign", "mdi mdi-bullhorn", "N", "N"},
    {8, "Billing System", "ShoppingCart", "ShoppingCart", "mdi mdi-cart", "Y", "Y"},
    {10, "Import", "import/", "import", "mdi mdi-file-import", "N", "N"},
    {11, "Report", "Report/settle_report", "Report", "mdi mdi-chart-bar", "Y", "Y"},
    {12, "User", "User/", "User", "mdi mdi-account", "Y", "Y"},
    {13, "Receipt Note", "/Grn", "Grn", "mdi mdi-chart-pie", "Y", "Y"},
    {14, "GRN History", "/Grn/grnHistory", "GrnHistory", "mdi mdi-format-list-bulleted", "Y", "Y"},
    {15, "Order Settlement", "Shop/settlement", "settlement", "mdi mdi-clipboard-account", "Y", "N"},
    {16, "Review", "Shop/shop_review", "shop_review", "mdi mdi-comment-check-outline", "Y", "Y"},
    {17, "Setting", "Settings", "shop_Setting", "mdi mdi-settings", "Y", "Y"},
    {18, "Kot Kitchen", "Order", "Order", "mdi mdi-file-document", "Y", "N"},
    {19, "Kot Others", "Order", "Order", "mdi mdi-file-document", "Y", "N"},
};

// The ids are given explicitly and start at 2, so the seed leaves id 1 without a row. A mode
// inserted later without an id gets 8.
void seedPaymentModes(SqliteConnection &db)
{
    const std::pair<int, const char *> modes[] = {{2, "Card"},    {3, "Paytm"},      {4, "PhonePe"},
                                                  {5, "Swiggy"},  {6, "Google Pay"}, {7, "Zomato"}};
    for (const auto &[id, name] : modes)
        db.execute("INSERT INTO paymentMode (payModeId, paymentMode) VALUES (?, ?)",
                   {id, QString::fromLatin1(name)});
}

// The insert names no stafId: it relies on the table being newly made, where AUTOINCREMENT hands
// out 1 first. Inserting another row before this one would take that id. The password is read from
// the install settings at this moment, so changing the setting later does not reach the stored
// row.
void seedPlaceholderStaff(SqliteConnection &db)
{
    // The owner's local bookings run under stafId 1; "D" and shop -1 keep the row out of
    // every staff list and from any login. Its password is kept as every staff password is.
    db.execute("INSERT INTO multiLogin (name, mobile, shopId, password, active, admin_flag, role) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               {QStringLiteral("Admin"), qint64(1122112211), -1,
                StaffPassword::hash(InstallSettings::get().staffPlaceholderPassword), QStringLiteral("D"),
                QStringLiteral("0"), 2});
}

void seedTabs(SqliteConnection &db)
{
    for (const TabSeed &t : tabSeeds)
        db.execute("INSERT INTO tabs (access_tabId, access_tab_name, url, segment, icon, isActive, webTab) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {t.id, QString::fromLatin1(t.name), QString::fromLatin1(t.url),
                    QString::fromLatin1(t.segment), QString::fromLatin1(t.icon),
                    QString::fromLatin1(t.active), QString::fromLatin1(t.webTab)});
}

QString tableName(std::string_view table)
{
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromLatin1(table.data(), static_cast<qsizetype>(table.size()));
}

// True when the table has no row. The constant 1 is selected instead of a column, so a null answer
// can only mean that no row came back, not that a value was NULL. The name is put into the SQL
// text because identifiers cannot be bound; it must come from the fixed lists here, and the table
// must exist, or the statement fails.
bool isEmpty(SqliteConnection &db, std::string_view table)
{
    const std::string sql = "SELECT 1 FROM \"" + std::string(table) + "\" LIMIT 1";
    return db.scalar(sql).isNull();
}

// The columns of each table as the refresh would create it, in the creation order.
const std::vector<std::pair<std::string_view, QStringList>> &referenceColumns()
{
    // Built on the first call and kept for the life of the process; C++ makes other threads wait
    // while the initialiser runs. refresh must therefore not call anything that comes back here,
    // as re-entering the initialiser of a static is undefined behaviour.
    static const std::vector<std::pair<std::string_view, QStringList>> columns = [] {
        std::vector<std::pair<std::string_view, QStringList>> out;
        const auto reference = SqliteConnection::open(QStringLiteral(":memory:"));
        LocalSchema::refresh(*reference);
        for (std::string_view table : tableOrder) {
            QStringList names;
            for (const DbRow &row : reference->select("SELECT name FROM pragma_table_info(?)", {tableName(table)}))
                names.append(row.text(u"name"));
            out.emplace_back(table, names);
        }
        return out;
    }();
    return columns;
}
}

bool LocalSchema::hasTable(SqliteConnection &db, std::string_view table)
{
    return !db.scalar("SELECT 1 FROM pragma_table_info(?) LIMIT 1", {tableName(table)}).isNull();
}

// Makes whatever tables are missing, then seeds paymentMode, multiLogin and tabs where they are
// empty. It opens no transaction of its own, so a caller that wants all or nothing must hold one
// around the call; otherwise a failure half-way leaves the earlier tables in place.
void LocalSchema::create(SqliteConnection &db)
{
    // A file that already holds the shop's tables (one the sqlite3 client rebuilt, which
    // leaves the user version at 0) keeps them and their rows: only an empty seed table is
    // seeded, so no seed row clashes with one that is there.
    for (std::string_view table : tableOrder) {
        db.execScript(tableSql(table, Variant::Creation));
        // These names and the branches below belong together: a table added here without its own
        // branch would fall through to seedTabs.
        const bool seed = table == "paymentMode" || table == "multiLogin" || table == "tabs";
        // The emptiness test has to come after the CREATE above, as selecting from a missing table
        // fails. It also means that a seed table whose rows were all deleted is seeded again on
        // the next run.
        if (!seed || !isEmpty(db, table))
            continue;
        if (table == "paymentMode")
            seedPaymentModes(db);
        else if (table == "multiLogin")
            seedPlaceholderStaff(db);
        else
            seedTabs(db);
    }
}

// Adds the tables a file lacks, without seed rows, and leaves existing ones untouched. It does not
// add columns to a table that is already there, which is the gap firstLackedColumn reports.
// Running it again changes nothing.
void LocalSchema::refresh(SqliteConnection &db)
{
    for (std::string_view table : tableOrder)
        db.execScript(tableSql(table, Variant::Refresh));
}

// Names the first missing table in the order of coreTables, or gives an empty string when all are
// there. A file with product and user but no orders gives "orders".
QString LocalSchema::firstLackedCoreTable(SqliteConnection &db)
{
    for (std::string_view table : coreTables) {
        if (!hasTable(db, table))
            return tableName(table);
    }
    return {};
}

// True exactly when refresh would have a table to add. Unlike firstLackedCoreTable it goes through
// the whole creation list, so a genuine but older shop file can answer true.
bool LocalSchema::lacksAnyTable(SqliteConnection &db)
{
    for (std::string_view table : tableOrder) {
        if (!hasTable(db, table))
            return true;
    }
    return false;
}

// Answers "table.column" for the first expected column that an existing table lacks, such as
// "product.expiry_date", and an empty string when none is lacking. Only names are compared: extra
// columns, types and defaults pass unnoticed, so both forms of expensesLog and lending_table are
// accepted.
QString LocalSchema::firstLackedColumn(SqliteConnection &db)
{
    for (const auto &[table, expected] : referenceColumns()) {
        QStringList present;
        for (const DbRow &row : db.select("SELECT name FROM pragma_table_info(?)", {tableName(table)}))
            present.append(row.text(u"name"));
        // A table the file lacks is added whole by the refresh.
        if (present.isEmpty())
            continue;
        for (const QString &column : expected) {
            // SQLite treats column names without regard to case, so a file that spells one
            // differently still has it.
            if (!present.contains(column, Qt::CaseInsensitive))
                return tableName(table) + u'.' + column;
        }
    }
    return {};
}

// Replaces staff passwords still stored as clear text with their hashes, keyed by stafId. Rows
// already hashed are skipped, so it can run repeatedly. Each row is its own update, with no
// transaction opened here.
void LocalSchema::hashClearStaffPasswords(SqliteConnection &db)
{
    // The pattern only narrows the rows fetched; '%' is the wildcard and '$' an ordinary
    // character. The matching rows are collected before the first update, so the updates do not
    // disturb the reading.
    const DbRows clear = db.select("SELECT stafId, password FROM multiLogin "
                                   "WHERE password NOT LIKE 'pbkdf2-sha256$%'");
    for (const DbRow &row : clear) {
        const QString password = row.value(u"password").toString();
        // Decides for the rows the pattern let through. Hashing a value that is already a hash
        // would leave the real password no longer matching it.
        if (StaffPassword::isHashed(password))
            continue;
        db.execute("UPDATE multiLogin SET password = ? WHERE stafId = ?",
                   {StaffPassword::hash(password), row.value(u"stafId")});
    }
}

// Builds the indexes a file lacks, for the tables it has. IF NOT EXISTS goes by the index name
// alone: changing the columns of an index here has no effect on files that already hold that name,
// so a changed index needs a new name or a drop first. Only the table is checked beforehand, so an
// indexed column missing from an existing table fails the statement.
void LocalSchema::ensureIndexes(SqliteConnection &db)
{
    struct Index
    {
        // Must be the table that `sql` indexes, as its presence decides whether the statement
        // runs.
        const char *table;
        const char *sql;
    };
    // SQLite uses an expression index only where the query repeats the expression, and a NOCASE
    // index only for a NOCASE comparison. Queries must therefore keep CAST(transactionId AS
    // INTEGER) as written here, and barcode has one index for each way of comparing. In
    // orders(shopId, status, time) the time comes last so that a range of times can be read within
    // one shop and status.
    static constexpr Index indexes[] = {
        {"product", "CREATE INDEX IF NOT EXISTS idx_product_barcode ON product(barcode)"},
        // A scanned code is looked up whatever the case of its letters.
        {"product", "CREATE INDEX IF NOT EXISTS idx_product_barcode_nocase ON product(barcode COLLATE NOCASE)"},
        // The GST returns name each HSN code and rate after the shop's first product of it.
        // Led by the code, so that no look-up by shop alone prefers it to its own key.
        {"product", "CREATE INDEX IF NOT EXISTS idx_product_hsn ON product(hsn, gstPercent)"},
        {"orders", "CREATE INDEX IF NOT EXISTS idx_orders_shop ON orders(shopId, status, time)"},
        {"orders", "CREATE INDEX IF NOT EXISTS idx_orders_invoice ON orders(invId)"},
        {"orders", "CREATE INDEX IF NOT EXISTS idx_orders_mobile ON orders(mobile, time)"},
        {"user", "CREATE INDEX IF NOT EXISTS idx_user_mobile ON user(mobile)"},
        {"cart", "CREATE INDEX IF NOT EXISTS idx_cart_auth ON cart(authId, shopId)"},
        {"user_shop_relation",
         "CREATE INDEX IF NOT EXISTS idx_relation_user ON user_shop_relation(authId, shopId)"},
        {"lending_table", "CREATE INDEX IF NOT EXISTS idx_lending_user ON lending_table(userId, shopId)"},
        {"payment_modes", "CREATE INDEX IF NOT EXISTS idx_payment_modes_shop ON payment_modes(shopId)"},
        {"grn", "CREATE INDEX IF NOT EXISTS idx_grn_barcode ON grn(barcode, entryDate)"},
        {"grn", "CREATE INDEX IF NOT EXISTS idx_grn_barcode_nocase ON grn(barcode COLLATE NOCASE)"},
        {"grn", "CREATE INDEX IF NOT EXISTS idx_grn_number ON grn(transactionId)"},
        {"grn_Transaction",
         "CREATE INDEX IF NOT EXISTS idx_grn_ledger_number ON grn_Transaction(grnTransactionId, Id)"},
        // A new GRN or return takes one more than the highest number in use: read off these, not by a
        // scan of every line ever received.
        {"grn", "CREATE INDEX IF NOT EXISTS idx_grn_number_value ON grn(CAST(transactionId AS INTEGER))"},
        {"grn_Transaction", "CREATE INDEX IF NOT EXISTS idx_grn_ledger_number_value "
                            "ON grn_Transaction(CAST(grnTransactionId AS INTEGER))"},
        {"PRN", "CREATE INDEX IF NOT EXISTS idx_prn_number_value ON PRN(CAST(transactionId AS INTEGER))"},
        {"prn_Transaction", "CREATE INDEX IF NOT EXISTS idx_prn_ledger_number_value "
                            "ON prn_Transaction(CAST(prnTransactionId AS INTEGER))"},
    };
    // One transaction for the whole set spares a separate commit to disk for each index, and a
    // failure on the way never reaches the commit.
    SqliteTransaction transaction(db);
    for (const Index &index : indexes) {
        // A file of a newer version may lack a table; it is used as it is.
        if (!db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                       {QString::fromLatin1(index.table)})
                 .isNull())
            db.execScript(index.sql);
    }
    transaction.commit();
}

// Builds the address of the fallback picture from the configured image host, keeping only its host
// and port: a scheme or path in the setting is dropped, and http is used. The setting must include
// a scheme, because QUrl reads a bare name as a path and then reports an empty host.
QString LocalSchema::defaultProductImage()
{
    const QUrl host(InstallSettings::get().imageHost);
    QString authority = host.host();
    // port() is -1 when the setting names none, and nothing is appended then. A host "pictures"
    // with port 8080 gives "pictures:8080".
    if (host.port() > 0)
        authority += u':' + QString::number(host.port());
    return QStringLiteral("http://") + authority
        + QStringLiteral("/images/common-images/image-not-found.png");
}
