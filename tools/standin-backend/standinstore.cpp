/*
 * Keeps a demo shop in a SQLite database and answers JSON calls about it through a table of path
 * handlers. Construction creates the tables, seeds a shop if there is none, and lets each area add
 * its handlers. A call then goes through handle(), which finds the handler, parses the body, takes
 * the lock and turns exceptions into error replies. The path table is read before the lock is
 * taken, so routes must be in place before calls arrive from other threads. The password helpers
 * fix the stored format that the seeded logins use.
 */
#include "standinstore.h"

#include "json/codec.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

// The order matters: the tables must exist before the shop table can be queried, and the query
// decides whether to seed.
StandinStore::StandinStore(const QString &file)
    : m_db(file.isEmpty() ? QStringLiteral(":memory:") : file)
{
    createSchema();
    // Only a database without a shop is seeded. A data file used before keeps its contents, and a
    // second seeding would collide with the existing shopId 501.
    if (m_db.query("SELECT 1 FROM shop LIMIT 1").empty())
        seedDemoShop();
    // Should two areas name the same path, the one registered later wins, because route()
    // overwrites.
    registerSalesRoutes(*this);
    registerCatalogueRoutes(*this);
    registerGrnRoutes(*this);
    registerPrnRoutes(*this);
    registerDamageRoutes(*this);
    registerOrdersRoutes(*this);
    registerGstReportRoutes(*this);
    registerReportRoutes(*this);
    registerAdminRoutes(*this);
}

// The path is matched exactly and with case; there are no patterns or prefixes. Registering a path
// again replaces its handler.
void StandinStore::route(const QString &path, StandinHandler handler)
{
    m_routes[path] = std::move(handler);
}

// The path is checked before the body, so an unknown path gives 404 even when the body is
// malformed. Exceptions from parsing and those derived from std::exception in a handler become
// replies instead of reaching the caller.
StandinReply StandinStore::handle(const QString &path, const QByteArray &body)
{
    const auto it = m_routes.find(path);
    if (it == m_routes.end())
        return reply(404, {{"message", "Not found"}});
    json request;
    try {
        // The explicit end pointer makes the parser use the array's size instead of looking for a
        // terminating zero. An empty body is a parse error and so also ends in 400.
        request = json::parse(body.constData(), body.constData() + body.size());
    } catch (const nlohmann::json::exception &) {
        return reply(400, {{"message", "Bad request"}});
    }
    // Valid JSON such as [] or 5 stops here, so handlers can look up members without checking the
    // type of the request itself.
    if (!request.is_object())
        return reply(400, {{"message", "Bad request"}});
    // Handlers run one at a time and may use db() without locking. The mutex is not recursive: a
    // handler that called handle() on the same store would block itself.
    std::lock_guard lock(m_mutex);
    try {
        // No transaction is opened here, so a handler whose writes must all succeed or all fail
        // has to arrange that itself.
        return it->second(*this, request);
    } catch (const nlohmann::json::exception &) {
        // A handler can read members with at() or get() and let a missing key or wrong type throw;
        // the client then gets 400. This catch must stay above the std::exception one, from which
        // the library's exceptions derive, or such requests would be answered with 500.
        return reply(400, {{"message", "Bad request"}});
    } catch (const Json::ReadError &) {
        return reply(400, {{"message", "Bad request"}});
    } catch (const std::exception &) {
        return reply(500, {{"message", "Server error"}});
    }
}

// The salt's text is put in front of the password and the UTF-8 bytes are hashed. Salt "ab" and
// password "x" hash "abx" and give "ab$" followed by 64 hex digits. The salt must be non-empty and
// free of '$', or checkPassword() cannot split the result again.
QString StandinStore::hashPassword(const QString &password, const QString &salt)
{
    const QByteArray digest = QCryptographicHash::hash((salt + password).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return salt + u'$' + QString::fromLatin1(digest.toHex());
}

// Takes the salt from before the first '$', hashes the offered password with it and compares the
// whole strings.
bool StandinStore::checkPassword(const QString &password, const QString &stored)
{
    const qsizetype dollar = stored.indexOf(u'$');
    // The index is -1 without a '$' and 0 with an empty salt; both count as a mismatch.
    return dollar > 0 && hashPassword(password, stored.left(dollar)) == stored;
}

StandinReply StandinStore::reply(int status, const nlohmann::ordered_json &body)
{
    return {status, Json::detail::dump(body)};
}

// The body has no bytes at all, unlike reply() with an empty object, which sends "{}".
StandinReply StandinStore::empty(int status)
{
    return {status, {}};
}

// Runs at every start, hence IF NOT EXISTS. A table already in a data file is left as it is, so a
// column added here does not reach older files.
void StandinStore::createSchema()
{
    // Profile and the category and printer records hold whole JSON objects as text. Product prices
    // and quantities are text too, so SQL compares them as strings: "120" sorts before "33" unless
    // cast to a number. Staff and owner mobiles are unique within their tables across shops, a
    // customer's only within one shop.
    m_db.script(R"(
CREATE TABLE IF NOT EXISTS shop (
  shopId TEXT PRIMARY KEY, profile TEXT NOT NULL,
  ownerMobile TEXT NOT NULL UNIQUE, ownerPassword TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS staff (
  staffId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL REFERENCES shop(shopId),
  name TEXT NOT NULL, mobile TEXT NOT NULL UNIQUE, password TEXT NOT NULL,
  roleId TEXT NOT NULL, active TEXT NOT NULL DEFAULT 'Y');
CREATE TABLE IF NOT EXISTS access_tab (
  staffId INTEGER NOT NULL REFERENCES staff(staffId), tabId TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS category (
  categoryId TEXT NOT NULL, shopId TEXT NOT NULL REFERENCES shop(shopId), record TEXT NOT NULL,
  PRIMARY KEY (shopId, categoryId));
CREATE TABLE IF NOT EXISTS paymode (
  paymodeId TEXT NOT NULL, shopId TEXT NOT NULL REFERENCES shop(shopId),
  paymentMode TEXT NOT NULL, flag TEXT NOT NULL, PRIMARY KEY (shopId, paymodeId));
CREATE TABLE IF NOT EXISTS printer (
  shopId TEXT PRIMARY KEY REFERENCES shop(shopId), record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS product (
  productCatelogId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL REFERENCES shop(shopId),
  barcode TEXT NOT NULL, productName TEXT NOT NULL, categoryId TEXT NOT NULL DEFAULT '1',
  price TEXT NOT NULL, sellingPrice TEXT NOT NULL, purchaseprice TEXT NOT NULL DEFAULT '0',
  quantity TEXT NOT NULL DEFAULT '0', gstPercent TEXT NOT NULL DEFAULT '0', hsn TEXT,
  MeasureUnit TEXT NOT NULL DEFAULT 'U', isMeasurable TEXT NOT NULL DEFAULT 'N',
  openStock TEXT NOT NULL DEFAULT 'N', weight TEXT NOT NULL DEFAULT '0',
  IsActive TEXT NOT NULL DEFAULT 'Y', homeDelivery TEXT NOT NULL DEFAULT 'Y',
  isAdded TEXT NOT NULL DEFAULT 'N', rouge TEXT NOT NULL DEFAULT 'N', empId TEXT,
  alertOnProductQuantity TEXT NOT NULL DEFAULT '5', cess TEXT NOT NULL DEFAULT '0',
  expiry_date TEXT, datetime TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  UNIQUE (shopId, barcode));
CREATE TABLE IF NOT EXISTS favorite (
  shopId TEXT NOT NULL REFERENCES shop(shopId), position INTEGER NOT NULL,
  productCatelogId INTEGER NOT NULL REFERENCES product(productCatelogId),
  PRIMARY KEY (shopId, position));
CREATE TABLE IF NOT EXISTS customer (
  userId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL REFERENCES shop(shopId),
  mobile TEXT NOT NULL, name TEXT, address TEXT, UNIQUE (shopId, mobile));
CREATE TABLE IF NOT EXISTS orders (
  authId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL REFERENCES shop(shopId),
  orderId TEXT NOT NULL UNIQUE, userId INTEGER REFERENCES customer(userId),
  amount REAL NOT NULL, state TEXT NOT NULL, request TEXT NOT NULL, response TEXT NOT NULL,
  update_info TEXT, created TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));
CREATE TABLE IF NOT EXISTS credit (
  creditId INTEGER PRIMARY KEY AUTOINCREMENT, shopId TEXT NOT NULL, userId INTEGER NOT NULL,
  orderId TEXT NOT NULL, amount REAL NOT NULL, flag TEXT NOT NULL, settled TEXT NOT NULL DEFAULT 'N');
CREATE TABLE IF NOT EXISTS crash_report (
  id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL,
  received TEXT NOT NULL DEFAULT (datetime('now', 'localtime')));
)");
}

namespace {
// Sixteen random bytes become 32 hex digits, which can never contain the '$' separator.
QString newSalt()
{
    QByteArray bytes(16, '\0');
    // The upper bound is exclusive, so each byte takes a value from 0 to 255.
    for (char &b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}
}

// The shop row goes in first because the other rows refer to its shopId. Favourites come after
// products for the same reason.
void StandinStore::seedDemoShop()
{
    const QString shopId = QStringLiteral("501");
    json profile;
    // Every value is a string, including flags, numbers and coordinates.
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"shopId", "501"}, {"name", "Demo Kirana Store"}, {"gstNo", "27AAAAA0000A1Z5"},
             {"homeDelivery", "N"}, {"area", "Shivaji Nagar"}, {"mobile", "9000000001"},
             {"email", "demo@velnopos.test"}, {"address", "12 Station Road, Pune 411005"},
             {"latitude", "18.5204"}, {"longitude", "73.8567"}, {"shopCode", "DKS"},
             {"zoneId", "Z1"}, {"gst", "0"}, {"tdr", "0"}, {"creditModel", "Y"},
             {"skipNumber", "Y"}, {"printerSize", "80"}, {"isUserNameSearch", "Y"},
             {"ProductAddedWhileBilling", "Y"}, {"ingredient", "N"}, {"printGst", "Y"},
             {"editMrpSpOnBilling", "Y"}, {"roge", "N"}})
        profile[key] = value;
    // A list holding a single object; json::array makes the outer level an array explicitly.
    profile["businessBillingSellerDetails"] = json::array(
        {{{"id", "1"}, {"shopId", "501"}, {"companyName", "Demo Kirana Store"},
          {"address", "12 Station Road, Pune 411005"}, {"GST No", "27AAAAA0000A1Z5"},
          {"Bank Name", "Demo Bank"}, {"bank Branch", "Pune Camp"}, {"IFS Code", "DEMO0000001"},
          {"Account No", "000111222333"}}});
    // The owner's login is part of the shop row; employees log in from the staff table.
    m_db.exec("INSERT INTO shop (shopId, profile, ownerMobile, ownerPassword) VALUES (?, ?, ?, ?)",
              {shopId, QString::fromUtf8(Json::detail::dump(profile)), QStringLiteral("9000000001"),
               hashPassword(QStringLiteral("owner123"), newSalt())});
    // The id is set by hand, so the next employee added without one gets 13. The active column is
    // left to its default, 'Y'.
    m_db.exec("INSERT INTO staff (staffId, shopId, name, mobile, password, roleId)"
              " VALUES (12, ?, ?, ?, ?, ?)",
              {shopId, QStringLiteral("Ravi Counter"), QStringLiteral("9000000002"),
               hashPassword(QStringLiteral("staff123"), newSalt()), QStringLiteral("3")});

    const std::initializer_list<std::pair<const char *, const char *>> categories{
        {"1", "General"}, {"2", "Grocery"}, {"3", "Dairy"}, {"4", "Personal Care"}};
    for (const auto &[id, name] : categories) {
        // The braces become an object because each element is a pair starting with a string. The
        // id is also stored in its own column, where it forms the key together with shopId.
        const json record{{"categoryId", id}, {"parent_categoryID", "0"}, {"Name", name},
                          {"boost", nullptr}, {"categoryDescription", name}, {"shopId", "501"},
                          {"homeDelivery", "Y"}, {"discountEnable", "N"}, {"genric_id", nullptr},
                          {"image", nullptr}, {"isImage", "N"},
                          {"createdTime", "2024-01-01 09:00:00"}};
        m_db.exec("INSERT INTO category (categoryId, shopId, record) VALUES (?, ?, ?)",
                  {QString::fromLatin1(id), shopId, QString::fromUtf8(Json::detail::dump(record))});
    }

    const std::initializer_list<std::pair<const char *, const char *>> modes{
        {"1", "Cash"},    {"2", "Card"},   {"3", "Google Pay"}, {"4", "Paytm"},
        {"5", "PhonePe"}, {"6", "Swiggy"}, {"7", "Zomato"}};
    for (const auto &[id, name] : modes)
        m_db.exec("INSERT INTO paymode (paymodeId, shopId, paymentMode, flag) VALUES (?, ?, ?, '1')",
                  {QString::fromLatin1(id), shopId, QString::fromLatin1(name)});

    const json printer{{"shopId", "501"}, {"contact1", "9000000001"}, {"contact2", "NA"},
                       {"gstno_flag", "Y"}, {"address_flag", "Y"}, {"mrp_flag", "Y"},
                       {"sp_flag", "Y"},
                       {"tnc_content", "1. Exchange only excepted with  in 2 hour of purchase "
                                       "time0X12. No replacement without orignal"},
                       {"thankyou_msg", "Thankyou for shopping"}, {"pname_wrap_flag", "Y"},
                       {"contact_flag", "Y"}, {"yousaved_flag", "Y"}, {"policy_flag", "Y"},
                       {"billTag_flag", "N"}, {"printGst", "Y"},
                       {"footerOne", "Happy Shopping, Thank you!!"}, {"footerTwo", "Footer Two"},
                       {"footerThree", "Footer Three"}, {"footerOneOnOff", "Y"},
                       {"footerTwoOnOff", "N"}, {"footerThreeOnOff", "N"}, {"kot_print", "N"},
                       {"composition", "N"}};
    m_db.exec("INSERT INTO printer (shopId, record) VALUES (?, ?)",
              {shopId, QString::fromUtf8(Json::detail::dump(printer))});

    // All fields have the same type, so two values swapped in a row below would still compile.
    // Keep the rows in exactly this field order; category is an id from the list above, such as
    // "2" for Grocery.
    struct DemoProduct
    {
        const char *barcode, *name, *category, *mrp, *sp, *pp, *qty, *gst, *hsn, *unit, *measurable;
    };
    // Row order fixes the product ids, which the favourites below rely on; add new products at the
    // end.
    const DemoProduct products[] = {
        {"8901000000019", "Basmati Rice 1kg", "2", "120", "110", "90", "40", "5", "1006", "K", "N"},
        {"8901000000026", "Toor Dal 1kg", "2", "160", "150", "128", "25", "5", "0713", "K", "N"},
        {"8901000000033", "Full Cream Milk 500ml", "3", "33", "33", "29", "60", "0", "0401", "L", "N"},
        {"8901000000040", "Paneer 200g", "3", "90", "85", "70", "15", "5", "0406", "U", "N"},
        {"8901000000057", "Bath Soap 100g", "4", "45", "40", "31", "50", "18", "3401", "U", "N"},
        {"8901000000064", "Toothpaste 150g", "4", "99", "92", "74", "30", "18", "3306", "U", "N"},
        {"8901000000071", "Loose Sugar", "2", "48", "46", "40", "100", "5", "1701", "K", "Y"},
    };
    for (const DemoProduct &p : products) {
        // The measurable flag is bound twice, for isMeasurable and openStock, so Loose Sugar gets
        // 'Y' in both. Columns not named here, such as IsActive, take their schema defaults.
        m_db.exec("INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice,"
                  " purchaseprice, quantity, gstPercent, hsn, MeasureUnit, isMeasurable, openStock,"
                  " weight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')",
                  {shopId, QString::fromLatin1(p.barcode), QString::fromLatin1(p.name),
                   QString::fromLatin1(p.category), QString::fromLatin1(p.mrp),
                   QString::fromLatin1(p.sp), QString::fromLatin1(p.pp), QString::fromLatin1(p.qty),
                   QString::fromLatin1(p.gst), QString::fromLatin1(p.hsn),
                   QString::fromLatin1(p.unit), QString::fromLatin1(p.measurable),
                   QString::fromLatin1(p.measurable)});
    }
    // Ids 1 and 3 are the rice and the milk, counting from 1 in a product table that has never
    // held rows.
    m_db.exec("INSERT INTO favorite (shopId, position, productCatelogId) VALUES (?, 1, 1), (?, 2, 3)",
              {shopId, shopId});
    m_db.exec("INSERT INTO customer (shopId, mobile, name, address) VALUES (?, ?, ?, ?)",
              {shopId, QStringLiteral("9876543210"), QStringLiteral("Asha Patil"),
               QStringLiteral("Flat 3, Deccan, Pune")});
}
