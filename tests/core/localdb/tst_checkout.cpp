/*
 * Checks the checkout of a local SQLite shop file from both ends: what the calls answer, and which
 * rows they leave behind. A bill goes through two steps: checkoutRegister prices the cart and
 * stores an order with status "Register", then checkout_update takes that reply, wrapped by
 * panelUpdate, and moves stock, customer totals, credit and the invoice number. The tests drive
 * both steps through helper() and then query the same database through file(), so the order of
 * calls within a test matters. Refused saves answer 0 or throw DbError, and the tests compare rows
 * or whole dumps to show that nothing moved.
 */
#include "checkoutbuilders.h"
#include "localdbfixture.h"

#include "common/money.h"
#include "records/gstreturns.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {
using ordered_json = nlohmann::ordered_json;

// One cart line and the figures its checkout must give. productRate above 0 means the tax is
// already inside the selling price; 0 means 5 percent is added on top.
struct PricingCase
{
    // Shown by SCOPED_TRACE when a check fails, which is the only way to tell the rows of the
    // table apart in the output.
    const char *name;
    double mrp, sp, quantity;
    int productRate;
    bool returnLine;
    // Together with weight this changes the billed amount only for a real unit: the text "NA" is
    // treated like a piece count.
    const char *measureUnit; // nullptr: counted by pieces
    double weight;
    // Expected figures.
    double revenue, saved, total, exclusiveGst, withoutGst;
    // NAN in inclusivePrice is a marker, not a figure: the test then expects an empty list of
    // inclusive entries and ignores the other three fields.
    double inclusivePrice, inclusiveRate, inclusiveNet, inclusiveGst; // NAN: no inclusive entry
};

// Worked figures: at 18 percent included, 118 / 1.18 gives net 100 and tax 18; at 5 percent, 100 /
// 1.05 = 95.238 is rounded to 95.24, leaving 4.76. Added tax is not rounded: 99.5 * 0.05 = 4.975.
// The weighed line bills quantity over weight, 3 / 2 = 1.5 units, so 50 * 1.5 = 75 and the saving
// is 10 * 1.5 = 15. With "NA" the same line bills 3 pieces, 150 and 30. A return changes only the
// sign of the rate, not of the amounts.
const PricingCase pricingCases[] = {
    {"tax included at 18", 120, 118, 1, 18, false, nullptr, 1, 118, 2, 118, 0, 0, 118, 18, 100, 18},
    {"tax included at 5 rounds the net", 100, 100, 1, 5, false, nullptr, 1, 100, 0, 100, 0, 0, 100, 5,
     95.24, 4.76},
    {"tax added keeps the fraction", 99.5, 99.5, 1, 0, false, nullptr, 1, 99.5, 0, 99.5 + 4.975, 4.975,
     99.5, NAN, 0, 0, 0},
    {"return line turns the rate negative", 120, 118, 1, 18, true, nullptr, 1, 118, 2, 118, 0, 0, 118, -18,
     100, 18},
    {"measured line by weight", 60, 50, 3, 0, false, "K", 2, 75, 15, 75 * 1.05, 3.75, 75, NAN, 0, 0, 0},
    {"unit NA counts by pieces", 60, 50, 3, 0, false, "NA", 2, 150, 30, 150 * 1.05, 7.5, 150, NAN, 0, 0, 0},
};

// Parses into ordered_json, not plain json, because the tests also check the order in which the
// keys were written; plain json would sort them. Text that is not JSON makes parse throw, which
// fails the calling test.
ordered_json storedRaw(SqliteConnection &db, const QString &orderId)
{
    return ordered_json::parse(
        db.scalar("SELECT raw FROM orders WHERE ordersId = ?", {orderId}).toString().toStdString());
}

// Gives the keys in their stored order, since items() of an ordered_json walks them as they were
// inserted. Comparing the result with a list therefore fails on a moved key as well as on a
// missing or extra one.
std::vector<std::string> keysOf(const ordered_json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Every row of every table as text: a file compared before and after an operation.
QString dumpOf(SqliteConnection &db)
{
    QString text;
    // Sorting tables by name and rows by rowid makes two dumps of unchanged data equal as text;
    // without it the order of rows would be up to SQLite. Only tables are read, so a trigger
    // created or dropped between two dumps makes no difference.
    for (const DbRow &table : db.select("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string name = table.text(u"name").toStdString();
        text += QString::fromStdString(name) + u'\n';
        // The name is put in quotes because a table name cannot be bound as a parameter.
        for (const DbRow &row : db.select("SELECT * FROM \"" + name + "\" ORDER BY rowid")) {
            for (const QVariant &value : row.values())
                text += dbValueText(value) + u'|';
            text += u'\n';
        }
    }
    return text;
}
}

// All cases run in one database with one mobile number, so later ones meet an existing customer.
// An ASSERT that fails leaves the whole test, and the remaining cases do not run.
TEST_F(LocalDbTest, PricingFollowsTheTable)
{
    for (const PricingCase &c : pricingCases) {
        SCOPED_TRACE(c.name);
        const qint64 pid = addProduct(QStringLiteral("p"), QStringLiteral("1"), c.mrp, c.sp, c.productRate, 40);
        Product line = counterLine(pid, c.mrp, c.sp, c.quantity, c.returnLine);
        // A null unit leaves the line as counterLine built it; setting the three fields is what
        // turns it into a measured one.
        if (c.measureUnit) {
            line.isMeasurable = QStringLiteral("Y");
            line.MeasureUnit = QString::fromLatin1(c.measureUnit);
            line.weight = QString::number(c.weight);
        }
        const CheckoutResponse r = runTask(helper().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {line}, c.returnLine)));
        EXPECT_DOUBLE_EQ(r.revenue, c.revenue);
        EXPECT_DOUBLE_EQ(r.saved_amount, c.saved);
        EXPECT_DOUBLE_EQ(r.total, c.total);
        EXPECT_DOUBLE_EQ(r.gst_exclusive, c.exclusiveGst);
        EXPECT_DOUBLE_EQ(r.discount, 0.0);
        // Must stop here on failure, because the lines below dereference all three pointers.
        ASSERT_TRUE(r.gst_detail && r.gst_detail->inclusive && r.gst_detail->notInclusive);
        EXPECT_DOUBLE_EQ(r.gst_detail->notInclusive->totalAmountWithoutGst, c.withoutGst);
        // The added rate is reported as 5 even when no line of the bill had tax added.
        EXPECT_DOUBLE_EQ(r.gst_detail->notInclusive->gstpercent, 5);
        const auto &entries = *r.gst_detail->inclusive->gstInPercentages;
        // isnan is needed since NAN compares unequal to everything, itself included. The continue
        // also skips the purchase price check at the end for these cases.
        if (std::isnan(c.inclusivePrice)) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // Guards the entries[0] reads that follow.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_DOUBLE_EQ(entries[0].product_price, c.inclusivePrice);
        EXPECT_DOUBLE_EQ(entries[0].gst_percentage, c.inclusiveRate);
        EXPECT_DOUBLE_EQ(entries[0].total_amount_without_gst, c.inclusiveNet);
        EXPECT_DOUBLE_EQ(entries[0].gst_amount, c.inclusiveGst);
        const ordered_json raw = storedRaw(*file(), *r.orderId);
        // The purchase total counts cost times quantity for a sale, here 40 * 1, and stays 0 for a
        // return.
        EXPECT_EQ(raw["total_purchase_price"].get<double>(), c.returnLine ? 0.0 : 40.0 * c.quantity);
    }
}

// Two lines with different tax treatment on one bill: Tea has its 18 percent inside the price,
// Rice gets 5 percent added.
TEST_F(LocalDbTest, CheckoutBooksTheOrderWithItsStoredRequest)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90);
    const qint64 rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902"), 60, 60, 0, 50);
    // The spaces around the number are deliberate: the reply gives them back as typed, while the
    // customer is stored under the trimmed number. The null QString at the end is what leads to
    // the customer name "null" in the reply.
    const CheckoutResponse r = runTask(helper().checkoutRegister(counterRequest(
        QStringLiteral(" 11111111 "), {counterLine(tea, 120, 118, 2), counterLine(rice, 60, 60, 1)},
        false, QString())));

    EXPECT_TRUE(r.orderId->startsWith(u"7_12_"));
    EXPECT_EQ(r.customer_name, "null");
    EXPECT_EQ(r.customer_address, "null");
    EXPECT_EQ(r.mobile, " 11111111 ");
    EXPECT_FALSE(r.creditNote);
    EXPECT_EQ(r.user_shoping_info->total, 0.0);
    // At full price the bill is 2 * 120 + 60 = 300.
    EXPECT_DOUBLE_EQ(r.t_amout, 300);
    // At selling price it is 2 * 118 + 60 = 296, and only the 60 of Rice is taxed on top: 60 *
    // 0.05 = 3.
    EXPECT_DOUBLE_EQ(r.total, 296 + 3);

    SqliteConnection &db = *file();
    const DbRow order = *db.selectFirst("SELECT * FROM orders");
    EXPECT_EQ(order.text(u"ordersId"), *r.orderId);
    EXPECT_EQ(order.text(u"status"), "Register");
    EXPECT_EQ(order.text(u"empId"), "-1");
    EXPECT_EQ(order.text(u"shopId"), "12");
    // update_raw stays NULL until a save fills it.
    EXPECT_EQ(order.value(u"update_raw"), QVariant());

    const ordered_json raw = storedRaw(db, *r.orderId);
    // The exact list in its exact order, so adding, dropping or moving a key in the stored request
    // breaks this check.
    EXPECT_EQ(keysOf(raw),
              (std::vector<std::string>{"action", "clintType", "empId", "mobile", "product", "shop_id",
                                        "totalAmount", "type", "updated_user", "authId", "auth_id",
                                        "cartId", "customerName", "discount", "discountPercentage",
                                        "gst_exclusive", "org_amount", "pt", "s_tax", "saved",
                                        "savedPercentage", "state", "tAmout", "timestamp", "total",
                                        "total_purchase_price", "userId", "gstDetail"}));
    EXPECT_EQ(raw["empId"], "-1");
    EXPECT_EQ(raw["type"], "Pos");
    EXPECT_EQ(raw["state"], "checkout");
    EXPECT_EQ(raw["cartId"], r.orderId->toStdString());
    // Several amounts are stored as text with a decimal part, "300.0" rather than 300, while
    // others further down are real JSON numbers. The checks keep the two forms apart.
    EXPECT_EQ(raw["tAmout"], "300.0");
    EXPECT_EQ(raw["gst_exclusive"], "3.0");
    // The same id is a number in the stored request but text in the reply, hence the conversion
    // before comparing.
    EXPECT_TRUE(raw["authId"].is_number_integer());
    EXPECT_EQ(std::to_string(raw["authId"].get<qint64>()), r.authId->toStdString());
    EXPECT_TRUE(raw["discountPercentage"].is_null());
    // Cost of the goods: 2 * 90 for Tea and 50 for Rice, 230 together.
    EXPECT_EQ(raw["total_purchase_price"].get<double>(), 2 * 90 + 50);
    // Looks at the text because a parsed 4.0 equals 4 and would hide the form. Both searches must
    // land on the same position, so the value has to be written as 4.0, which is 2 * (120 - 118).
    // The closing quote keeps "savedPercentage" from matching.
    EXPECT_EQ(raw.dump().find("\"saved\":4.0"), raw.dump().find("\"saved\""));
    const ordered_json &first = raw["product"][0];
    // The expected code is put together from the product's row id: id 1 gives 8901, the code Tea
    // was added with.
    EXPECT_EQ(first["barcode_id"], QStringLiteral("890%1").arg(tea).toStdString());
    EXPECT_EQ(first["price"], "120.0");
    EXPECT_EQ(first["selling_price"], "118.0");
    EXPECT_EQ(first["discount"], "0.0");
    EXPECT_EQ(first["purchase_price"].get<double>(), 90);
    EXPECT_EQ(first["hsn"], "HSN8901");
    // Only Rice belongs to the part with added tax, so Tea's 236 must not show up here.
    EXPECT_EQ(raw["gstDetail"]["notInclusive"]["totalAmountWithoutGst"].get<double>(), 60);
    EXPECT_EQ(keysOf(raw["gstDetail"]), (std::vector<std::string>{"inclusive", "notInclusive"}));

    // One row for each of the two lines.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM product_user_action").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT state FROM cart").toString(), "");
    EXPECT_EQ(db.scalar("SELECT mobile FROM user").toLongLong(), 11111111);
    // The customer's row at the shop already exists after Verify, but its totals stay 0 until a
    // save.
    EXPECT_EQ(db.scalar("SELECT total_order FROM user_shop_relation").toDouble(), 0.0);

    // The same number again is the same customer, answered as an existing one.
    const CheckoutResponse again = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("11111111"), {counterLine(tea, 120, 118, 1)})));
    // The first checkout sent this number with spaces around it, so matching the customer depends
    // on trimming.
    EXPECT_EQ(again.userId, r.userId);
    EXPECT_EQ(again.customer_name, "");
    EXPECT_NE(again.orderId, r.orderId);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM user").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM user_shop_relation").toInt(), 1);

    // The date carries the microseconds when they are not zero, in the reply and the stored
    // request alike (three checkouts all falling on a whole millisecond: about 1 in 10^9).
    static const QRegularExpression dateForm(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"));
    int withMicros = 0;
    for (const CheckoutResponse *checkout : {&r, &again}) {
        EXPECT_TRUE(dateForm.match(*checkout->date).hasMatch()) << checkout->date->toStdString();
        EXPECT_EQ(storedRaw(db, *checkout->orderId)["timestamp"], checkout->date->toStdString());
        // 26 characters is the form with six digits after the point; with three it is 23. The
        // comparison adds 1 or 0.
        withMicros += checkout->date->size() == 26;
    }
    const CheckoutResponse third = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("11111111"), {counterLine(tea, 120, 118, 1)})));
    withMicros += third.date->size() == 26;
    EXPECT_GE(withMicros, 1);
}

TEST_F(LocalDbTest, WithoutGstDisplayTheSplitIsEmptyAndNoTaxIsAdded)
{
    // Has to be in the file before the checkout runs, since the flag decides how that checkout is
    // priced and stored.
    file()->execute("INSERT INTO gst_detail (shopId, gstShow) VALUES (12, 'N')");
    const qint64 rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902"), 60, 55, 0, 50);
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9000000001"), {counterLine(rice, 60, 55, 2)})));
    // 2 * 55 with nothing on top; with the 5 percent added it would be 115.5.
    EXPECT_DOUBLE_EQ(r.total, 110);
    EXPECT_EQ(r.gst_exclusive, 0.0);
    EXPECT_EQ(*r.gst_detail, CheckoutWithregisterModel::GstDetail{});
    const ordered_json raw = storedRaw(*file(), *r.orderId);
    // An empty object, not a missing key or null. The hsn and the purchase total are blanked in
    // the same way, as the next checks show.
    EXPECT_EQ(raw["gstDetail"], ordered_json::object());
    EXPECT_TRUE(raw["product"][0]["hsn"].is_null());
    EXPECT_EQ(raw["total_purchase_price"].get<double>(), 0.0);
    // The purchase price still comes from the product.
    EXPECT_EQ(raw["product"][0]["purchase_price"].get<double>(), 50);
}

TEST_F(LocalDbTest, CheckoutWithoutLinesWritesNoOrderAndBadLinesWriteNothing)
{
    RegisterRequest::Info empty = counterRequest(QStringLiteral("9000000002"), {});
    // Makes the list absent altogether, which is different from a list holding no lines.
    empty.product.reset();
    const CheckoutResponse r = runTask(helper().checkoutRegister(empty));
    EXPECT_EQ(r.orderId, "");
    EXPECT_EQ(r.mobile, "9000000002");
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM orders").toInt(), 0);

    const qint64 pid = addProduct(QStringLiteral("Oil"), QStringLiteral("77"), 10, 10);
    Product bad = counterLine(pid, 10, 10, 1);
    // A price that is not a number must fail the checkout with DbError instead of being billed as
    // 0.
    bad.selling_price = QStringLiteral("ten");
    EXPECT_THROW(runTask(helper().checkoutRegister(counterRequest(QStringLiteral("9000000003"), {bad}))),
                 DbError);
    // Not even the customer stays: the checkout is one transaction.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM user WHERE mobile = 9000000003").toInt(), 0);
}

// A line is billed only on the product of its code (a line without a code: of its name). A
// line kept from data since replaced, whose id names another product now, is refused with words
// naming it, and nothing of the bill is written; a line the cashier renamed keeps its code and
// is billed on its product.
TEST_F(LocalDbTest, AVerifyRefusesALineWhoseIdNamesAnotherProductNow)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118);
    const qint64 loose = addProduct(QStringLiteral("Loose Sugar"), QString(), 50, 48);
    // Starts from a valid line and changes only the code and the name, so a refusal can come from
    // nothing but the mismatch with the product behind pid.
    const auto line = [](qint64 pid, const char *code, const char *name) {
        Product l = counterLine(pid, 120, 118, 1);
        l.barcode_id = QString::fromUtf8(code);
        l.productName = QString::fromUtf8(name);
        return l;
    };
    const struct
    {
        // The table shows how lines are matched: spaces around a code are ignored, a code of only
        // spaces counts as none, and a name is compared without regard to letter case or doubled
        // spaces. With a matching code the name does not matter.
        const char *what;
        Product line;
        const char *refusal; // none: billed
    } cases[] = {
        {"another code under the id", line(tea, "8909999", "Ghee 500ml"),
         "Ghee 500ml (code 8909999) is not billed: its product in the shop's data is now Tea (code 8901). Take the "
         "line out of the cart and add the goods again."},
        {"a code where the product has none", line(loose, "8909999", "Ghee 500ml"),
         "Ghee 500ml (code 8909999) is not billed: its product in the shop's data is now Loose Sugar. Take the line "
         "out of the cart and add the goods again."},
        {"no code where the product has one", line(tea, "", "Tea"),
         "Tea is not billed: its product in the shop's data is now Tea (code 8901). Take the line out of the cart "
         "and add the goods again."},
        {"no code, another name", line(loose, " ", "Loose Rice"),
         "Loose Rice is not billed: its product in the shop's data is now Loose Sugar. Take the line out of the "
         "cart and add the goods again."},
        {"an id that holds nothing", line(9999, "8901", "Tea"),
         "Tea (code 8901) is not in the shop's data: take it out of the cart and add it again."},
        {"renamed by the cashier, with its code", line(tea, " 8901 ", "Tea for the canteen"), nullptr},
        {"no code, its name spelt otherwise", line(loose, "", "loose  sugar"), nullptr},
    };
    int mobile = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 orders = file()->scalar("SELECT COUNT(*) FROM orders").toLongLong();
        // A new number for every case, 9000000101, 9000000102 and so on, so that a customer row
        // found after a refusal could only come from that refused checkout.
        const QString customer = QStringLiteral("90000001%1").arg(++mobile, 2, 10, QLatin1Char('0'));
        const auto verify = [&] { return runTask(helper().checkoutRegister(counterRequest(customer, {c.line}))); };
        if (!c.refusal) {
            // Accepted cases add one order, which is why the count is read afresh at the top of
            // the loop rather than once before it.
            EXPECT_TRUE(verify().orderId.has_value());
            EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM orders").toLongLong(), orders + 1);
            continue;
        }
        try {
            verify();
            // Reached only if the checkout did not throw. Without it a line wrongly accepted would
            // slip past the text check in the catch block.
            ADD_FAILURE() << "billed";
        } catch (const DbError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM orders").toLongLong(), orders);
        EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM user WHERE mobile = ?", {customer}).toInt(), 0);
    }
}

TEST_F(LocalDbTest, SavingMovesStockTotalsAndCreditOnce)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 3)})));
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));

    // Saves the bill with 20 left as credit. The answer 1 means that the order was saved.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r, QStringLiteral("purchased"), "CR", 20))), 1);
    SqliteConnection &db = *file();
    // Stock starts at 10 and the bill takes 3.
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);
    const DbRow order = *db.selectFirst("SELECT * FROM orders");
    EXPECT_EQ(order.text(u"status"), "purchased");
    // The order's own "Register" row counts: the first invoice of a shop is 002.
    EXPECT_EQ(order.text(u"invId"), month + "002");
    const ordered_json update = ordered_json::parse(order.text(u"update_raw").toStdString());
    const std::vector<std::string> keys = keysOf(update);
    // The save adds these three keys behind the ones the panel sent, and the panel's own order is
    // kept, starting with cashback_deduct.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
              (std::vector<std::string>{"invoiceId", "isInvoice", "tdr"}));
    EXPECT_EQ(keys.front(), "cashback_deduct");
    EXPECT_EQ(update["invoiceId"], QString(month + "002").toStdString());
    EXPECT_EQ(update["isInvoice"], "Y");
    EXPECT_EQ(update["tdr"], 0);
    const DbRow relation = *db.selectFirst("SELECT * FROM user_shop_relation");
    EXPECT_EQ(relation.value(u"total_order").toDouble(), 1.0);
    // The revenue grows by the full bill, 3 * 118 = 354, although 20 of it is still owed.
    EXPECT_DOUBLE_EQ(relation.value(u"total_revenue").toDouble(), r.total);
    EXPECT_FALSE(relation.value(u"last_purchase").isNull());
    const DbRow credit = *db.selectFirst("SELECT * FROM lending_table");
    EXPECT_EQ(credit.text(u"creditFlag"), "CR");
    EXPECT_EQ(credit.text(u"creditAmount"), "20.0");
    EXPECT_EQ(credit.text(u"orderId"), *r.orderId);

    // A second save of the same order is refused and moves nothing.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r))), 0);
    // A second deduction would have left 4.
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);
    EXPECT_EQ(db.scalar("SELECT invId FROM orders").toString(), month + "002");

    // The open credit comes back with the next checkout, and a plain save closes it.
    const CheckoutResponse next = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 1)})));
    // Stops before the credit records are read when no note came back.
    ASSERT_TRUE(next.creditNote);
    EXPECT_EQ(next.creditNote->count, 1);
    EXPECT_EQ(next.creditNote->records->at(0).creditAmount, 20.0);
    EXPECT_EQ(next.creditNote->records->at(0).orderId, *r.orderId);
    EXPECT_EQ(next.user_shoping_info->total, 1.0);
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(next))), 1);
    // Closing rewrites the customer's row to flag N and amount 0.0 instead of deleting it or
    // adding another, so the count below stays 1.
    EXPECT_EQ(db.scalar("SELECT creditFlag || ' ' || creditAmount FROM lending_table").toString(), "N 0.0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM lending_table").toInt(), 1);
    const CheckoutResponse third = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 1)})));
    EXPECT_FALSE(third.creditNote);
    // The average covers the two saved bills only: (354 + 118) / 2 = 236. The third is just
    // verified and does not count yet.
    EXPECT_DOUBLE_EQ(third.user_shoping_info->avg_purchased_price, round2((r.total + next.total) / 2));
}

// Both orders stand as "Register" before either is saved. The number is therefore given at the
// save, and the second save has to see the one just taken by the first.
TEST_F(LocalDbTest, CartsVerifiedSideBySideGetDifferentInvoiceNumbers)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10);
    const CheckoutResponse a = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9000000010"), {counterLine(tea, 10, 10, 1)})));
    const CheckoutResponse b = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9000000011"), {counterLine(tea, 10, 10, 1)})));
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(a))), 1);
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(b))), 1);
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The inner query sorts first so that the joined text has a fixed order.
    EXPECT_EQ(file()->scalar("SELECT group_concat(invId, ',') FROM (SELECT invId FROM orders ORDER BY invId)")
                  .toString(),
              month + "002," + month + "003");
}

// A customer adds one more item after Verify and the bill is verified again before its save;
// another customer walks away after Verify. Neither left order takes a number: the month's
// invoices run on without a gap, and the return's document summary accounts for each.
TEST_F(LocalDbTest, BillsVerifiedAgainOrLeftTakeNoInvoiceNumber)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10);
    const qint64 rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902"), 60, 60);
    // Returns the reply, which can be saved through panelUpdate or dropped; dropping it leaves the
    // order in the file without an invoice number.
    auto verify = [&](const char *mobile, std::vector<Product> lines) {
        return runTask(helper().checkoutRegister(counterRequest(QString::fromLatin1(mobile), std::move(lines))));
    };
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(verify("9000000010", {counterLine(tea, 10, 10, 1)})))), 1);
    verify("9000000011", {counterLine(tea, 10, 10, 1)});
    const CheckoutResponse again =
        verify("9000000011", {counterLine(tea, 10, 10, 1), counterLine(rice, 60, 60, 1)});
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(again))), 1);
    verify("9000000012", {counterLine(rice, 60, 60, 2)});
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(verify("9000000013", {counterLine(tea, 10, 10, 3)})))), 1);

    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // Five bills were verified and three saved. The two left ones hold NULL in invId and are
    // filtered out, and 002, 003, 004 follow without a hole.
    EXPECT_EQ(file()->scalar("SELECT group_concat(invId, ',') FROM (SELECT invId FROM orders "
                             "WHERE invId IS NOT NULL ORDER BY invId)")
                  .toString(),
              month + "002," + month + "003," + month + "004");
    const FinalDocReport doc = runTask(
        helper().getgstr1doc(QDate::currentDate().toString(QStringLiteral("yyyy-MM")), QStringLiteral("12")));
    EXPECT_EQ((QStringList{*doc.report->SrNoFrom, *doc.report->SrNoTo, *doc.report->TotalNumber}),
              (QStringList{month + "002", month + "004", QStringLiteral("3")}));
    // Bills left after Verify are not reported as cancelled documents either.
    EXPECT_EQ(doc.report->Cancelled, 0);

    // A file an older program numbered with gaps: the month's numbers still only go up.
    file()->execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw) "
                    "VALUES ('older', ?, 12, 'purchased', '9000000014', '{}')",
                    {QString(month + "009")});
    const CheckoutResponse next = verify("9000000015", {counterLine(tea, 10, 10, 1)});
    // The next number follows the highest one, 009 to 010. Counting the four numbered orders would
    // have given 005.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(next))), 1);
    EXPECT_EQ(file()->scalar("SELECT invId FROM orders WHERE ordersId = ?", {*next.orderId}).toString(),
              month + "010");
}

// India time: a bill verified at 23:59:41 on 30 November and saved after midnight is dated
// 30 November (its receipt, the reports) and so numbered in November's series; the bill of
// 00:00:20 that follows opens December's. Each month's GSTR-1 declares its own numbers only.
TEST_F(LocalDbTest, ABillVerifiedBeforeAMonthsEndAndSavedAfterItIsNumberedInItsOwnMonth)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10);
    int customer = 0;
    // The Verify of `utcTime` (the moment stored with the order), saved later: now.
    auto billOf = [&](const char *utcTime) {
        const CheckoutResponse bill = runTask(helper().checkoutRegister(counterRequest(
            QStringLiteral("90000000%1").arg(++customer, 2, 10, QLatin1Char('0')), {counterLine(tea, 10, 10, 1)})));
        // Done between Verify and save, so the save can only get the right month by reading the
        // stored time; today's date would give another prefix.
        file()->execute("UPDATE orders SET time = ? WHERE ordersId = ?",
                        {QString::fromLatin1(utcTime), *bill.orderId});
        EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(bill))), 1);
        const DbRow order = *file()->selectFirst("SELECT invId, update_raw FROM orders WHERE ordersId = ?",
                                                 {*bill.orderId});
        // The number is kept twice, in its own column and inside the saved request, and the two
        // must agree.
        EXPECT_EQ(ordered_json::parse(order.text(u"update_raw").toStdString())["invoiceId"],
                  order.text(u"invId").toStdString());
        return order.text(u"invId");
    };
    EXPECT_EQ(billOf("2025-11-30 12:00:00"), "202511002");
    EXPECT_EQ(billOf("2025-11-30 18:29:41"), "202511003"); // 23:59:41, saved after midnight
    // UTC plus 5:30 turns 18:30:20 into 00:00:20 of the next day, so the prefix changes to 202512.
    // The running part does not restart with the month: it goes on from 003 to 004.
    EXPECT_EQ(billOf("2025-11-30 18:30:20"), "202512004"); // 00:00:20 on 1 December

    auto documents = [&](const char *month) {
        // Copies the row out, because the report it is read from is a temporary that ends with
        // this statement.
        const Report_2 row = *runTask(helper().getgstr1doc(QString::fromLatin1(month), QStringLiteral("12"))).report;
        return QStringList{*row.SrNoFrom, *row.SrNoTo, *row.TotalNumber, QString::number(row.Cancelled)};
    };
    EXPECT_EQ(documents("2025-11"), (QStringList{"202511002", "202511003", "2", "0"}));
    EXPECT_EQ(documents("2025-12"), (QStringList{"202512004", "202512004", "1", "0"}));
}

TEST_F(LocalDbTest, AReturnCartSaveRaisesStock)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 5);
    // Both the line and the request are marked as a return.
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 2, true)}, true)));
    // A return refunds in full: one that books part of its refund as credit or extras is
    // not saved, and the customer's credit row and the stock stay as they were.
    file()->insert("INSERT INTO lending_table (orderId, shopId, userId, creditAmount, empId, creditFlag)"
                   " VALUES ('old-bill', '12', ?, '500.0', '1', 'CR')", {r.userId});
    for (const char *action : {"CR", "P"}) {
        EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r, QStringLiteral("returned"), action, 118))), 0)
            << action;
        EXPECT_DOUBLE_EQ(stockOf(tea), 5);
    }
    // Unlike a plain sale, which closes an open credit, a plain return leaves the 500 as it was,
    // and the stock goes from 5 to 7.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r, QStringLiteral("returned")))), 1);
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);
    const DbRows credit = file()->select("SELECT creditAmount, creditFlag FROM lending_table");
    ASSERT_EQ(credit.size(), 1u);
    EXPECT_EQ(credit[0].text(u"creditAmount"), "500.0");
    EXPECT_EQ(credit[0].text(u"creditFlag"), "CR");
    const DbRow order = *file()->selectFirst("SELECT status, update_raw FROM orders");
    EXPECT_EQ(order.text(u"status"), "returned");
    // A return is stored as not being an invoice, where a sale has "Y".
    EXPECT_EQ(ordered_json::parse(order.text(u"update_raw").toStdString())["isInvoice"], "N");
}

TEST_F(LocalDbTest, SavesThatCannotProceedAnswerZeroOrFailWithoutWriting)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10, 0, 0, 5);
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9000000020"), {counterLine(tea, 10, 10, 1)})));
    // Changes only the order id of an otherwise valid save, so the 0 comes from the order not
    // being found.
    ordered_json unknown = panelUpdate(r);
    unknown["order_id"] = "7_12_999";
    EXPECT_EQ(runTask(helper().checkout_update(unknown)), 0);
    for (const char *key : {"authId", "order_id", "state"}) {
        ordered_json lacking = panelUpdate(r);
        // The key stays in the request with a null value; that counts as lacking and is answered
        // with 0, not with an exception.
        lacking[key] = nullptr;
        EXPECT_EQ(runTask(helper().checkout_update(lacking)), 0) << key;
    }
    ordered_json textTotal = panelUpdate(r);
    // A total sent as text is an error rather than a refusal: it throws, and the order stays at
    // "Register" with the stock at 5.
    textTotal["total"] = "10";
    EXPECT_THROW(runTask(helper().checkout_update(textTotal)), DbError);
    EXPECT_DOUBLE_EQ(stockOf(tea), 5);
    EXPECT_EQ(file()->scalar("SELECT status FROM orders").toString(), "Register");

    // A customer without totals at the shop has nothing to add to: the save still goes through.
    file()->execute("DELETE FROM user_shop_relation");
    // This save also shows that the failed attempts above did not use up the order: it is still
    // open and takes 1 from the stock.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r))), 1);
    EXPECT_DOUBLE_EQ(stockOf(tea), 4);
}

TEST_F(LocalDbTest, AFailureHalfWayThroughASaveLeavesTheFileAsItWas)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    const CheckoutResponse r = runTask(helper().checkoutRegister(
        counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 3)})));
    SqliteConnection &db = *file();
    // The credit row is the save's last write: everything before it has run when it fails.
    db.execScript("CREATE TRIGGER refuse_credit BEFORE INSERT ON lending_table "
                  "BEGIN SELECT RAISE(ABORT, 'disk went away'); END;");
    // Taken after the Verify, so the registered order belongs to the state that must survive the
    // failure.
    const QString before = dumpOf(db);
    EXPECT_THROW(runTask(helper().checkout_update(panelUpdate(r))), DbError);
    EXPECT_EQ(dumpOf(db), before);
    EXPECT_DOUBLE_EQ(stockOf(tea), 10);

    db.execScript("DROP TRIGGER refuse_credit");
    // The same request succeeds once the trigger is gone. Stock 7 means the 3 pieces were taken
    // once, with nothing left over from the failed attempt.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(r))), 1);
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);
}

TEST_F(LocalDbTest, AnOldCreditIsCollectedOnceAcrossTwoCarts)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 10, 10, 0, 0, 10);
    const QString customer = QStringLiteral("9876543210");
    const auto verify = [&] {
        return runTask(helper().checkoutRegister(counterRequest(customer, {counterLine(tea, 10, 10, 1)})));
    };
    // The customer owes 20 from an earlier bill.
    const CheckoutResponse owing = verify();
    ASSERT_EQ(runTask(helper().checkout_update(panelUpdate(owing, QStringLiteral("purchased"), "CR", 20))), 1);
    SqliteConnection &db = *file();

    // Cart 1 verifies; cart 2 verifies and saves, collecting the 20; cart 1 then saves.
    const CheckoutResponse first = verify();
    const CheckoutResponse second = verify();
    // Both replies carry the open 20, because a Verify only shows a credit and does not reserve
    // it.
    ASSERT_TRUE(first.creditNote && second.creditNote);
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(second))), 1);
    const QString afterSecond = dumpOf(db);
    // Cart 1 would collect a credit that is already closed, so its save answers 0 and the dump
    // must not change.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(first))), 0);
    EXPECT_EQ(dumpOf(db), afterSecond);
    EXPECT_EQ(db.scalar("SELECT status FROM orders WHERE ordersId = ?", {*first.orderId}).toString(), "Register");

    // Verified again, the bill shows no old credit and saves.
    const CheckoutResponse again = verify();
    // The customer's credit row still exists, now with flag N; a closed row must not be shown as a
    // credit note.
    EXPECT_FALSE(again.creditNote);
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(again))), 1);
    // Three saves of one piece went through, owing, second and again, so 10 becomes 7. The refused
    // cart took nothing.
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);

    // A credit left by another cart since the Verify is not written over by a bill that
    // did not show it: the customer's new debt stays.
    const CheckoutResponse plain = verify();
    const CheckoutResponse onCredit = verify();
    ASSERT_FALSE(plain.creditNote);
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(onCredit, QStringLiteral("purchased"), "CR", 50))), 1);
    // The bill was verified while no credit was open, but one of 50 exists by now. Saving it would
    // close that row as a plain save does, so it is refused.
    EXPECT_EQ(runTask(helper().checkout_update(panelUpdate(plain))), 0);
    EXPECT_EQ(db.scalar("SELECT creditFlag || ' ' || creditAmount FROM lending_table").toString(), "CR 50.0");
}
