// Booking damaged stock: the local save of several entries in one transaction, the back-end
// call and the data-mode save against the stand-in, and the chosen product's record.

#include "../backend/backendtesting.h"
#include "../localdb/localdbfixture.h"

#include "backend/damageproductnetwork.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "damage/damagedata.h"
#include "json/codec.h"
#include "records/damagedstock.h"
#include "standinstore.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// The staff id is fixed at "1". The server tests rely on it differing from their session's "7", so
// that a request shows which of the two was sent.
ProductDam entry(const QString &productId, const QString &quantity, const QString &shopId = QStringLiteral("12"))
{
    ProductDam e;
    e.productCatalogId = productId;
    e.quantity = quantity;
    e.empId = QStringLiteral("1");
    e.shopId = shopId;
    return e;
}

// Runs the damage save against the local database. GoogleTest builds a new fixture for each test,
// so local mode is set again before every test body.
class DamageLocalTest : public LocalDbTest
{
protected:
    DamageLocalTest() { Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y")); }

    // Counts the whole table, so a row left behind by any entry shows.
    int damageRows() { return file()->scalar("SELECT COUNT(*) FROM damageProduct").toInt(); }
};
}

TEST_F(DamageLocalTest, SeveralEntriesAreBookedTogetherEachWithItsOwnQuantity)
{
    // The last argument is the opening stock, here 10 and 5, from which the expected stocks below
    // are worked out.
    const qint64 a = addProduct(QStringLiteral("Atta 5kg"), QStringLiteral("8900000000101"), 250, 240, 5, 200, 10);
    const qint64 b = addProduct(QStringLiteral("Loose sugar"), QStringLiteral("8900000000102"), 48, 45, 5, 40, 5);
    const DamageData::SaveOutcome saved = runTask(DamageData::saveDamage(
        nullptr, {entry(QString::number(a), QStringLiteral("3")), entry(QString::number(b), QStringLiteral("0.5"))}));
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.booked, 2);
    // 10 - 3 leaves 7 and 5 - 0.5 leaves 4.5, so neither entry took the other's quantity.
    EXPECT_DOUBLE_EQ(stockOf(a), 7);
    EXPECT_DOUBLE_EQ(stockOf(b), 4.5);
    // Ordered by the row's own id so that rows[0] is the first entry and rows[1] the second.
    const DbRows rows = file()->select("SELECT productCatalogId, quantity, empid, shopId FROM damageProduct"
                                       " ORDER BY damageProductId");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(u"productCatalogId"), QString::number(a));
    // The quantity is kept as typed: "3", not "3.0".
    EXPECT_EQ(rows[0].text(u"quantity"), "3");
    EXPECT_EQ(rows[1].text(u"quantity"), "0.5");
    for (const DbRow &row : rows) {
        EXPECT_EQ(row.text(u"empid"), "1");
        EXPECT_EQ(row.text(u"shopId"), "12");
    }
}

TEST_F(DamageLocalTest, OneBadEntryStoresNothingOfTheSave)
{
    const qint64 a = addProduct(QStringLiteral("Atta 5kg"), QStringLiteral("8900000000101"), 250, 240, 5, 200, 10);
    const qint64 b = addProduct(QStringLiteral("Loose sugar"), QStringLiteral("8900000000102"), 48, 45, 5, 40, 5);
    struct Case
    {
        const char *what;
        QString product;
        QString quantity;
    };
    // The first five spoil the quantity of an existing product, the last names a product that does
    // not exist. An empty quantity is refused at this level, although DamageData::quantityOf reads
    // an empty cell as 1, so that default has to be applied before the helper is called.
    const Case cases[] = {{"zero", QString::number(b), QStringLiteral("0")},
                          {"not a number", QString::number(b), QStringLiteral("abc")},
                          {"negative", QString::number(b), QStringLiteral("-2")},
                          {"not finite", QString::number(b), QStringLiteral("Infinity")},
                          {"empty", QString::number(b), QString()},
                          {"unknown product", QStringLiteral("999"), QStringLiteral("1")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The good entry comes first, so a save that kept its work up to the bad one would leave a
        // row and a stock of 7 for the first product. Because each refusal changes nothing, every
        // case can expect the same 0 rows and stocks of 10 and 5.
        const int status = runTask(helper().insertdamageProducts(
            {entry(QString::number(a), QStringLiteral("3")), entry(c.product, c.quantity)}));
        EXPECT_EQ(status, 0);
        EXPECT_EQ(damageRows(), 0);
        EXPECT_DOUBLE_EQ(stockOf(a), 10);
        EXPECT_DOUBLE_EQ(stockOf(b), 5);
    }
    // Saving no entries answers 0 as well, the same as a refused save.
    EXPECT_EQ(runTask(helper().insertdamageProducts({})), 0);
}

TEST(DamageQuantity, AnEmptyCellBooksOneAndOnlyFiniteNumbersAboveZeroCount)
{
    // Spaces around a figure are ignored, and a cell of spaces alone counts as empty. 1e400 is
    // beyond the range of a double, so it is turned away like the written "Infinity".
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"", 1.0}, {"  ", 1.0}, {"3", 3.0}, {" 0.5 ", 0.5}, {"0", std::nullopt}, {"-1", std::nullopt},
        {"abc", std::nullopt}, {"NaN", std::nullopt}, {"Infinity", std::nullopt}, {"1e400", std::nullopt}};
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(DamageData::quantityOf(QString::fromLatin1(typed)), expected) << typed;
}

TEST(DamageRecords, AChosenProductIsWrittenInTheBackEndsKeyOrder)
{
    ProductDamage chosen;
    chosen.productCatelogId = QStringLiteral("4");
    chosen.productName = QStringLiteral("Jam");
    chosen.price = QStringLiteral("90.0");
    chosen.alertOnProductQuantity = QStringLiteral("7"); // always written as "0"
    chosen.openStock = QStringLiteral("N");
    // json is nlohmann's ordered_json here, which keeps keys in the order they were written. The
    // default json type sorts them, and the comparison below would then say nothing about the
    // order.
    const json written = Json::write(chosen);
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"productCatelogId", "productName", "categoryId", "barcode", "price",
                                              "sellingPrice", "purchaseprice", "quantity", "shopId", "homeDelivery",
                                              "IsActive", "isAdded", "openStock", "MeasureUnit", "discount",
                                              "gstPercent", "isMeasurable", "alertOnProductQuantity", "weight",
                                              "rouge"}));
    EXPECT_EQ(written["alertOnProductQuantity"], "0");
    // Fields left unset are written as null and keep their place among the keys; they are not
    // dropped.
    EXPECT_TRUE(written["homeDelivery"].is_null());
    EXPECT_TRUE(written["IsActive"].is_null());
    EXPECT_EQ(written["price"], "90.0");
}

// ---- the back end ------------------------------------------------------------------------------

namespace {
class DamageServerTest : public BackendTest
{
protected:
    /// Signs in and stores a session whose staff id is not the entry's "1".
    LoginResponse session()
    {
        LoginResponse s = signInOwner();
        s.staffId = QStringLiteral("7");
        ShopSession::store(s);
        return s;
    }

    QString productId(const char *barcode)
    {
        return *standin->store().db().query("SELECT productCatelogId FROM product WHERE barcode = ?",
                                            {QString::fromLatin1(barcode)})[0].at(QStringLiteral("productCatelogId"));
    }

    double stock(const QString &id)
    {
        return standin->store().db().query("SELECT quantity FROM product WHERE productCatelogId = ?",
                                           {id})[0].at(QStringLiteral("quantity"))->toDouble();
    }

    std::vector<json> damageBodies()
    {
        std::vector<json> bodies;
        for (const auto &r : standin->received())
            if (r.path == u"/api/DamagedProduct/damageProductInfo")
                bodies.push_back(json::parse(r.body.toStdString()));
        return bodies;
    }
};
}

TEST_F(DamageServerTest, TheCallSendsFourKeysWithTheSessionsStaffIdAndHandsBackItsStatus)
{
    const LoginResponse s = session();
    const QString id = productId("8901000000019");
    const double before = stock(id);
    // Called directly, without DamageData::saveDamage, so the status seen here is the network
    // call's own.
    EXPECT_EQ(runTask(DamageProductNetwork::saveDamageProducts(entry(id, QStringLiteral("2"), s.shopId), nullptr)),
              200);
    const std::vector<json> bodies = damageBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // Comparing the dumped text checks the order of the keys and that the quantity goes out as the
    // string "2", not as a number. The staff id is the session's "7", not the entry's "1".
    EXPECT_EQ(bodies[0].dump(),
              json({{"info", {{"productCatalogId", id.toStdString()}, {"quantity", "2"}, {"empId", "7"},
                              {"shopId", s.shopId.toStdString()}}}})
                  .dump());
    EXPECT_DOUBLE_EQ(stock(id), before - 2);

    // An unknown product is refused with 400, which is handed back, not thrown.
    EXPECT_EQ(runTask(DamageProductNetwork::saveDamageProducts(entry(QStringLiteral("999"), QStringLiteral("1"), s.shopId),
                                                               nullptr)),
              400);
    // Another success code is not taken for a booking: 200 and 400 come back as statuses, while
    // 201 has to raise a PosError whose text names it.
    standin->forceReply(QStringLiteral("/api/DamagedProduct/damageProductInfo"), 201, "{}");
    try {
        runTask(DamageProductNetwork::saveDamageProducts(entry(id, QStringLiteral("1"), s.shopId), nullptr));
        ADD_FAILURE() << "201 must fail";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Failed to create album. The server answered 201"));
    }
}

TEST_F(DamageServerTest, EmpIdIsTheSessionsStaffIdOrOneWithoutIt)
{
    const QString id = productId("8901000000019");
    // A staff id that is absent and one that is an empty text both fall back to "1".
    const struct
    {
        std::optional<QString> staffId;
        const char *empId;
    } cases[] = {{std::nullopt, "1"}, {QString(), "1"}, {QStringLiteral("7"), "7"}};
    for (const auto &c : cases) {
        LoginResponse s = signInOwner();
        s.staffId = c.staffId;
        ShopSession::store(s);
        EXPECT_EQ(runTask(DamageProductNetwork::saveDamageProducts(entry(id, QStringLiteral("1"), s.shopId),
                                                                   nullptr)),
                  200);
        const std::vector<json> bodies = damageBodies();
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0]["info"]["empId"], c.empId) << c.staffId.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST_F(DamageServerTest, AMissingSessionFailsBeforeAnythingIsSent)
{
    signInOwner();
    // Takes the stored session away after the sign-in. The entry still carries shop "12", but that
    // does not stand in for the session: the call throws and no request goes out.
    Preferences::instance().remove(QStringLiteral("shop_info"));
    EXPECT_ANY_THROW(runTask(DamageProductNetwork::saveDamageProducts(entry(QStringLiteral("1"), QStringLiteral("1")),
                                                                      nullptr)));
    EXPECT_TRUE(standin->received().empty());
}

TEST_F(DamageServerTest, TheSaveStopsAtTheFirstRefusalAndTheDamageListShowsWhatWasBooked)
{
    const LoginResponse s = session();
    const QString first = productId("8901000000019");
    // The first entry books 1.5, the unknown product "999" is refused with 400, and the valid
    // third one is never tried. Unlike the local save, which is all or nothing, what was booked
    // before the refusal stays, and booked tells the caller how many entries that was.
    const DamageData::SaveOutcome outcome = runTask(DamageData::saveDamage(
        nullptr, {entry(first, QStringLiteral("1.5"), s.shopId), entry(QStringLiteral("999"), QStringLiteral("1"), s.shopId),
                  entry(first, QStringLiteral("1"), s.shopId)}));
    EXPECT_EQ(outcome.status, 400);
    EXPECT_EQ(outcome.booked, 1);
    EXPECT_EQ(damageBodies().size(), 2u); // the third entry is not sent

    // The list is read back through the same back end and shows the single booked entry with its
    // own quantity, 1.5, not the product's stock.
    const ShopProductInfoResponse page = runTask(DamageData::damagePage(nullptr, 1));
    ASSERT_TRUE(page.records.has_value());
    ASSERT_EQ(page.records->size(), 1u);
    EXPECT_EQ(page.records->at(0).productCatelogId, first);
    EXPECT_EQ(page.records->at(0).quantity, QStringLiteral("1.5"));
    // back() is the latest request, so this must be read before the next page is asked for. The
    // first page goes out as offset 1, not 0, and the category is sent as null.
    const json pageBody = json::parse(standin->received().back().body.toStdString());
    EXPECT_EQ(pageBody.dump(), json({{"info", {{"shopId", s.shopId.toStdString()}, {"type", "damageProduct"},
                                               {"offset", 1}, {"categoryId", nullptr}}}})
                                   .dump());
    // A page past the end still carries a list, only an empty one.
    EXPECT_TRUE(runTask(DamageData::damagePage(nullptr, 2)).records->empty());
}
