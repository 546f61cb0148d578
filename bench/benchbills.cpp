// Saved bills of the generated shop, written in the form the local checkout and its save
// store them, for the benchmarks of the reports, the order history and the settlement.
#include "benchshop.h"

#include "../tests/support/runtask.h"
#include "common/apppaths.h"
#include "common/comman.h"
#include "common/money.h"
#include "json/codec.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/checkout.h"

#include <QDateTime>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <map>
#include <random>

namespace {
using json = nlohmann::ordered_json;

// Customer c gets the authId 100000 + c, so the customers take 100000 to 100499.
constexpr int customerCount = 500;
const char *const hsnCodes[] = {"0401", "0402", "0405", "0406", "0713", "0902", "0904", "1006",
                                "1101", "1507", "1701", "1905", "2106", "2201", "2202", "3305",
                                "3306", "3401", "3402", "2501", "0910", "1904", "2009", "2103"};
const int rates[] = {0, 5, 12, 18, 28};

// What the catalogue row of the i-th generated product (0-based) holds once fillBills has
// given the shop its rates, codes, prices and loose goods.
struct Item
{
    int rate;
    QString hsn;
    QString category;
    double mrp;
    double sp;
    double purchase;
    bool loose; // sold by the gram, priced per 1000 g
    bool rouge;
};

// Depends on nothing but i, so the catalogue update and the bill lines agree without reading the
// product back. For i = 3: rate 18, code "0401", category "4", mrp 131, sp 121 (120.52 rounded),
// purchase 97 (96.8 rounded), loose.
Item itemOf(int i)
{
    Item item;
    item.rate = rates[i % 5];
    // i / 5 moves to the next code only after all five rates were used, so each code occurs with
    // each rate; the pattern repeats after 120 products.
    item.hsn = QString::fromLatin1(hsnCodes[(i / 5) % std::size(hsnCodes)]);
    item.category = QString::number(1 + i % 8);
    // Whole numbers from 20 to 499.
    item.mrp = 20 + (i * 37) % 480;
    item.sp = std::round(item.mrp * 0.92);
    item.purchase = std::round(item.sp * 0.8);
    // Because 25 and 10 are multiples of 5, these choices are tied to the rate: every loose
    // product has 18 %, every rouge one 28 %, and no product is both.
    item.loose = i % 25 == 3;
    item.rouge = i % 10 == 4;
    return item;
}

// A line of the request object in `orders.raw`, as the local checkout stores it.
Product lineOf(int i, double quantity, bool returned, const QString &when)
{
    const Item item = itemOf(i);
    Product line;
    line.MeasureUnit = item.loose ? QStringLiteral("GM") : QStringLiteral("NA");
    line.barcode_id = BenchShop::barcodeOf(i);
    line.categoryId = item.category;
    line.discount = QStringLiteral("0.0");
    line.isMeasurable = item.loose ? QStringLiteral("Y") : QStringLiteral("N");
    // Product rows are taken to be numbered from 1 in the order fill() inserted them; the
    // catalogue update in fillBills uses the same i + 1.
    line.pid = QString::number(i + 1);
    line.price = Comman::numberText(item.mrp);
    line.processed_type = QStringLiteral("POS");
    line.productName = BenchShop::nameOf(i);
    // Grams for loose goods, pieces for the rest; amountOf tells them apart by isMeasurable.
    line.quantity = quantity;
    line.rouge = item.rouge ? QStringLiteral("Y") : QStringLiteral("N");
    line.selling_price = Comman::numberText(item.sp);
    line.shop_id = BenchShop::shopId;
    line.transection_type = returned ? QStringLiteral("return") : QStringLiteral("sell");
    line.isReturn = returned ? QStringLiteral("Y") : QStringLiteral("N");
    line.weight = item.loose ? QStringLiteral("1000.0") : QStringLiteral("0.0");
    line.purchase_price = item.purchase;
    line.hsn = item.hsn;
    line.gst_percentage = item.rate;
    line.action = returned ? QStringLiteral("returned") : QStringLiteral("purchased");
    line.empId = QStringLiteral("3");
    line.isDiscount = QStringLiteral("N");
    line.productCatelogId = *line.pid;
    line.state = QStringLiteral("checkout");
    line.timestamp = when;
    return line;
}

// The price of loose goods is for 1000 g: 750 g at 121 make 90.75, while 2 pieces at 121 make 242.
// The quantity must be set, as it is dereferenced unchecked.
double amountOf(const Product &line, double unitPrice)
{
    return line.isMeasurable == u"Y" ? unitPrice / 1000.0 * *line.quantity : unitPrice * *line.quantity;
}

// Running totals of one customer, gathered while the bills are written and stored in one go after
// the last bill.
struct Customer
{
    qint64 userId = 0;
    QString mobile;
    int orders = 0;
    double revenue = 0;
    QString lastSave;
    // Belongs to the latest bill only: a later bill without credit empties it again.
    std::optional<std::pair<QString, double>> lastCredit; // order id, amount
    QString lastOrder;
    QString lastStaff;
};
}

void BenchShop::fillBills(int bills)
{
    auto db = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
    // One transaction for all rows: SQLite would otherwise commit each of the many thousand
    // statements on its own, which is far slower.
    SqliteTransaction transaction(*db);
    const int products = db->scalar("SELECT COUNT(*) FROM product WHERE shopId = ?", {shopId}).toInt();
    // Besides giving a clear message, this keeps pick(products) below from dividing by zero.
    if (products == 0)
        throw DbError(QStringLiteral("fillBills needs the products of fill() first"));

    // The catalogue as a real shop has it: five GST slabs, HSN codes, eight categories, loose
    // goods priced per kilogram and sold by the gram, some rouge products.
    for (int i = 0; i < products; ++i) {
        // The bill lines are built from the same itemOf, so catalogue and bills carry the same
        // prices, rates and codes.
        const Item item = itemOf(i);
        db->execute("UPDATE product SET gstPercent = ?, hsn = ?, categoryId = ?, price = ?, sellingPrice = ?, "
                    "purchaseprice = ?, isMeasurable = ?, MeasureUnit = ?, weight = ?, rouge = ? "
                    "WHERE productCatelogId = ?",
                    {item.rate, item.hsn, item.category, item.mrp, item.sp, item.purchase,
                     item.loose ? QStringLiteral("Y") : QStringLiteral("N"),
                     item.loose ? QStringLiteral("GM") : QStringLiteral("NA"), item.loose ? 1000.0 : 0.0,
                     item.rouge ? QStringLiteral("Y") : QStringLiteral("N"), i + 1});
    }
    const char *const categories[] = {"Dairy", "Grocery", "Beverages", "Personal Care",
                                      "Household", "Snacks", "Spices", "Staples"};
    // The ids "1" to "8" are the ones itemOf hands out with 1 + i % 8.
    for (int c = 0; c < 8; ++c)
        db->execute("INSERT INTO category (categoryId, Name, shopId) VALUES (?, ?, ?)",
                    {QString::number(c + 1), QString::fromLatin1(categories[c]), shopId});
    // Two counter staff besides the owner's own bookings (staff 1).
    for (const char *name : {"Ravi", "Meena"})
        db->execute("INSERT INTO multiLogin (name, mobile, shopId, password, active, admin_flag, role) "
                    "VALUES (?, ?, ?, 'not-a-password', 'Y', '0', 3)",
                    {QString::fromLatin1(name), qint64(9800000000) + qint64(name[0]), shopId});

    // Sized once and never grown: the bill loop keeps pointers into it and derives a customer's
    // number from the pointer's distance to data().
    std::vector<Customer> customers(customerCount);
    for (int c = 0; c < customerCount; ++c) {
        customers[c].mobile = QString::number(qint64(9810000000) + c * 7919);
        customers[c].userId = db->insert(
            "INSERT INTO user (name, mobile, authId, address, gender, otp, shopId) VALUES (?, ?, ?, ?, 'M', 0, ?)",
            {QStringLiteral("Customer %1").arg(c), customers[c].mobile, QString::number(100000 + c),
             QStringLiteral("Lane %1, Pune").arg(c % 40), shopId});
    }

    // The seed is fixed and the standard prescribes the numbers of mt19937. An added, removed or
    // moved pick() changes every bill after it.
    std::mt19937 random(20250101);
    // Gives 0 to n - 1, so n must be above zero. The plain remainder is used because the results
    // of the standard distributions may differ between libraries.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The bills of 2025 by India time, spread over the year.
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0), QTimeZone("Asia/Kolkata"));
    // The seconds of the year shared out among the bills: 50,000 bills give 630. The lower bound
    // of 1 avoids a division by zero when no bills are asked for.
    const qint64 step = 365LL * 86400 / std::max(bills, 1);
    const QString payModes[] = {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Paytm"),
                                QStringLiteral("Google Pay")};
    for (int b = 0; b < bills; ++b) {
        // Each bill gets a random second inside its own slot, so with b the time rises too, and
        // the last bill seen for a customer is also the latest. The inner bound of 1 covers a step
        // of 0, when there are more bills than seconds.
        const QDateTime local = start.addSecs(b * step + pick(int(std::max<qint64>(step, 1))));
        // The same moment twice: the order row's time is in UTC, the times inside the request are
        // India's. 08:00:00 at the counter is stored as 02:30:00.
        const QString stored = local.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString counterTime = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool returned = b % 20 == 7;
        // Null in three of ten cases: a bill on the skipped number, which counts towards no
        // customer's totals.
        Customer *customer = pick(10) < 3 ? nullptr : &customers[size_t(pick(customerCount))];
        const QString staff = QString::number(1 + b % 3);

        std::vector<Product> lines;
        const int count = returned ? 1 + pick(2) : 1 + pick(7);
        for (int l = 0; l < count; ++l) {
            // Drawn with repetition, so a bill can hold the same product on two lines.
            const int i = pick(products);
            // Loose goods weigh 250 to 2200 g in steps of 50; others are 1 to 3 pieces.
            const double quantity = itemOf(i).loose ? 250 + 50 * pick(40) : 1 + pick(3);
            lines.push_back(lineOf(i, quantity, returned, counterTime));
        }

        // The GST split of a shop that shows GST: rated lines inside the price, rate-0 lines
        // 5 % on top.
        json entries = json::array();
        double spTotal = 0, mrpTotal = 0, purchaseTotal = 0, withoutGst = 0;
        for (const Product &line : lines) {
            const double amount = amountOf(line, Comman::tryParseDouble(*line.selling_price).value_or(0));
            spTotal += amount;
            mrpTotal += amountOf(line, Comman::tryParseDouble(*line.price).value_or(0));
            if (!returned)
                purchaseTotal += *line.quantity * line.purchase_price;
            if (line.gst_percentage > 0) {
                // The price already contains the tax, so the net is taken out of it: 121 at 18 %
                // gives 102.54 net and 18.46 GST. One entry is made per line; equal rates are not
                // merged.
                const double net = round2(amount * 100 / (line.gst_percentage + 100));
                entries.push_back({{"product_price", amount},
                                   {"gst_percentage", returned ? -line.gst_percentage : line.gst_percentage},
                                   {"gst_amount", round2(amount - net)},
                                   {"total_amount_without_gst", net}});
            } else {
                // Lines without a rate get no entry; their sum is taxed as a whole after the loop.
                withoutGst += amount;
            }
        }
        // Goods of 200 at rate 0 add 10 to the bill.
        const double onTop = withoutGst * 5 / 100;
        const double billTotal = spTotal + onTop;

        // The cart row comes first because its id becomes the last part of the order id, which
        // makes that id unique.
        const qint64 cart = db->insert("INSERT INTO cart (authId, shopId, state) VALUES (?, ?, '')",
                                       {customer ? QString::number(100000 + (customer - customers.data())) : QStringLiteral("1"),
                                        shopId});
        const QString orderId = QStringLiteral("7_12_%1").arg(cart);
        // The year and month, then b + 2 padded to at least three digits: the first bill gets
        // 202501002, the last of 50,000 gets 20251250001. The counter runs on through the year and
        // does not restart with a month.
        const QString invoice = local.toString(QStringLiteral("yyyyMM"))
                                + QStringLiteral("%1").arg(b + 2, 3, 10, QLatin1Char('0'));
        const QString mobile = customer ? customer->mobile : QStringLiteral("11111111");

        RegisterRequest::Info request;
        request.action = returned ? QStringLiteral("returned") : QStringLiteral("purchased");
        request.clintType = QStringLiteral("androidPos");
        request.empId = staff;
        request.mobile = mobile;
        request.shop_id = shopId;
        request.totalAmount = spTotal;
        request.type = QStringLiteral("Pos");
        request.updated_user = QStringLiteral("Y");
        // The pointer distance is the customer's number, so this is the authId stored in the user
        // table; bills without a customer use 1.
        request.authId = request.auth_id = customer ? 100000 + (customer - customers.data()) : 1;
        request.cartId = orderId;
        request.customerName = QString();
        request.gst_exclusive = Comman::numberText(onTop);
        request.org_amount = mrpTotal;
        request.pt = QString();
        request.s_tax = 0;
        request.saved = mrpTotal - spTotal;
        // The percentage saved against the mrp: 92 paid for 100 gives 8. The check avoids a
        // division by zero.
        request.savedPercentage = mrpTotal > 0 ? 100 - spTotal * 100 / mrpTotal : 0;
        request.state = QStringLiteral("checkout");
        request.tAmout = Comman::numberText(mrpTotal);
        request.timestamp = counterTime + QStringLiteral(".000");
        request.total = billTotal;
        request.total_purchase_price = purchaseTotal;
        request.userId = customer ? customer->userId : 1;
        // Moves the lines away, so everything computed from them has to come before this.
        request.product = std::move(lines);
        json raw = Json::write(request);
        // Added to the finished JSON: the rated lines with their entries on one side, the rate-0
        // goods with the 5 % on top on the other.
        raw["gstDetail"] = {{"inclusive", {{"gstInPercentages", entries}, {"totalAmountWithInclusiveGst", spTotal - withoutGst}}},
                            {"notInclusive",
                             {{"NotInclusiveGst", onTop},
                              {"totalAmountWithNotInclusiveGst", withoutGst + onTop},
                              {"totalAmountWithoutGst", withoutGst},
                              {"gstpercent", 5.0}}}};

        // The payment panel's update map with the save's three keys.
        const double grand = std::round(billTotal);
        json update = json::object();
        update["cashback_deduct"] = 0.0;
        update["super_cashback_deduct"] = 0.0;
        update["spllit_cashback_deduct"] = 0.0;
        update["clintType"] = "andoidPos";
        double credit = 0;
        // Credit needs a known customer, so of every 15th bill only those with one get it. A fifth
        // is lent: of 250, 50 stay open and 200 are paid.
        if (!returned && customer && b % 15 == 4) {
            credit = std::round(grand * 0.2);
            update["creditdata"] = {{"action", "CR"}, {"amount", credit}};
            update["credit_value"] = credit;
            update["pending_value"] = 0;
        }
        update["instant_discount"] = 0.0;
        update["empId"] = staff.toStdString();
        update["loyaltyAmountUsed"] = nullptr;
        update["usedLoyaltyNoteId"] = nullptr;
        update["order_id"] = orderId.toStdString();
        update["payment"] = "self";
        update["shop_id"] = shopId.toStdString();
        update["state"] = returned ? "returned" : "purchased";
        update["type"] = "POS";
        update["payment_type"] = "POS_PAY";
        // The pay modes below add up to this, not to the bill's total.
        const double paid = grand - credit;
        json modes = json::object();
        // Half of the bills are cash, a quarter use one other mode and a quarter are split.
        // Returns have b % 20 == 7 and so b % 4 == 3: every return is a split.
        switch (b % 4) {
        case 0:
        case 1:
            modes["Cash"] = Comman::numberText(paid).toStdString();
            break;
        case 2:
            // Index 0 is Cash, so 1 + pick(3) chooses among the other three.
            modes[payModes[1 + pick(3)].toStdString()] = Comman::numberText(paid).toStdString();
            break;
        default:
            modes["Cash"] = Comman::numberText(std::round(paid / 2)).toStdString();
            // The rest rather than a second rounded half, so the two parts add up: 201 becomes 101
            // and 100.
            modes["Paytm"] = Comman::numberText(paid - std::round(paid / 2)).toStdString();
        }
        update["pay-modes"] = modes;
        update["userId"] = double(customer ? customer->userId : 1);
        update["authId"] = update["auth_id"] = QString::number(request.authId.value_or(1)).toStdString();
        update["total"] = grand;
        update["subtotal"] = billTotal;
        update["ingredient"] = nullptr;
        update["RoundoffAmount"] = Comman::numberText(grand - billTotal).toStdString();
        update["invoiceId"] = invoice.toStdString();
        update["isInvoice"] = returned ? "N" : "Y";
        update["tdr"] = 0;

        db->execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw, update_raw, "
                    "isProductProcess, empId, time) VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)",
                    {orderId, invoice, shopId, *request.action, mobile, QString::fromStdString(raw.dump()),
                     QString::fromStdString(update.dump()), staff, stored});
        if (customer) {
            ++customer->orders;
            customer->revenue += grand;
            customer->lastSave = stored;
            customer->lastOrder = orderId;
            customer->lastStaff = staff;
            // Overwritten by each bill, with or without credit, because only the last one shows in
            // the lending row.
            customer->lastCredit = credit > 0 ? std::optional(std::pair{orderId, credit}) : std::nullopt;
        }
    }

    // The customers' totals and their last credit row, as the saves leave them.
    for (const Customer &c : customers) {
        // A customer the random draw never chose gets neither of the two rows.
        if (c.orders == 0)
            continue;
        db->execute("INSERT INTO user_shop_relation (authId, shopId, last_seen, last_purchase, total_order, "
                    "total_revenue) VALUES (?, ?, ?, ?, ?, ?)",
                    {c.userId, shopId, c.lastSave, c.lastSave, c.orders, c.revenue});
        // One row per customer, for the last order: "CR" with the amount if that bill had credit,
        // otherwise "N" with 0.
        db->execute("INSERT INTO lending_table (orderId, shopId, userId, creditAmount, empId, creditFlag) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {c.lastOrder, shopId, c.userId,
                     Comman::numberText(c.lastCredit ? c.lastCredit->second : 0.0), c.lastStaff,
                     c.lastCredit ? QStringLiteral("CR") : QStringLiteral("N")});
    }
    transaction.commit();
}
