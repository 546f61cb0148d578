/*
 * Turns a counter's checkout request into stored rows and the answer for the bill. The path is:
 * register the customer, check the lines against their products, total them, split the GST, then
 * write the cart, the shop relation, an action row per line and finally the order. The lines are
 * changed in place on the way, so later steps and the stored JSON see what earlier steps wrote.
 * The order id is built from the cart row, which is why the cart comes before the order.
 */
#include "checkoutengine.h"

#include "catalogue/productname.h"

#include "common/comman.h"
#include "common/money.h"
#include "json/codec.h"
#include "localdb/customers.h"
#include "localdb/localvalues.h"
#include "records/checkout.h"
#include "records/session.h"

#include <QDateTime>

#include <cmath>

namespace {
using CheckoutEngine::isMeasured;
using CheckoutEngine::lineAmount;
using LocalValues::number;

// The checkout's date text: local time with milliseconds, and microseconds when not zero.
QString checkoutDate()
{
    return Comman::localTimestamp();
}

// The shop percentage for lines whose product has no rate of its own; a session rate that is
// not a number counts as none.
double shopRate(const QString &gst)
{
    if (const auto whole = LocalValues::wholeNumber(gst))
        return static_cast<double>(*whole);
    return Comman::tryParseDouble(gst).value_or(0.0);
}

// A missing key gives the word null as text, not an empty string, and that word then goes into the
// response.
QString mapText(const QVariantMap &map, const char *key)
{
    const auto found = map.constFind(QLatin1String(key));
    return found == map.constEnd() ? QStringLiteral("null") : dbValueText(*found);
}

// Only an Int or a LongLong passes; digits held as text are refused, because the ids read here tie
// the cart and the order to the customer.
std::int64_t wholeNumberOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        throw DbError(QStringLiteral("customer answer without a whole-number ")
                      + QLatin1String(key));
    return value.toLongLong();
}

UserShopingInfo shopingInfo(const QVariantMap &summary)
{
    UserShopingInfo info;
    if (summary.isEmpty())
        return info;
    info.total = summary.value(QStringLiteral("Total")).toDouble();
    info.total_prices = summary.value(QStringLiteral("TotalPrices")).toDouble();
    info.avg_purchased_price = summary.value(QStringLiteral("AvgPurchasedPrice")).toDouble();
    info.max_date = summary.value(QStringLiteral("MaxDate")).toString();
    info.min_date = summary.value(QStringLiteral("MinDate")).toString();
    return info;
}

// A money text of a stored line replaced by the text of its own value.
void normaliseNumberText(std::optional<QString> &text, const char *what)
{
    text = Comman::numberText(number(text, what));
}
}

// Both conditions are needed: a line marked Y whose unit is NA is priced by plain count.
bool CheckoutEngine::isMeasured(const Product &line)
{
    return line.isMeasurable == u"Y" && line.MeasureUnit != u"NA";
}

// For a measured line the price belongs to `weight` units: a price of 50 for weight 500 and a
// quantity of 250 gives 50 / 500 * 250 = 25. Any other line is price times quantity, so 50 for 3
// pieces gives 150.
double CheckoutEngine::lineAmount(double unitPrice, const Product &line)
{
    // activities calls this for each line in its first loop and later dereferences the quantity
    // without a test; that relies on this throw.
    if (!line.quantity)
        throw DbError(QStringLiteral("checkout line without quantity"));
    if (!isMeasured(line))
        return unitPrice * *line.quantity;
    const double weight = number(line.weight, "weight");
    // A measured line of weight 0 would store an infinite amount in the order.
    if (weight == 0)
        throw DbError(QStringLiteral("measured checkout line with weight 0"));
    return unitPrice / weight * *line.quantity;
}

// Registers the customer first, because the cart, the relation and the order need its two ids.
// activities leaves the customer's texts empty, and they are filled in here afterwards from the
// same customer answer.
CheckoutResponse CheckoutEngine::checkoutRegister(SqliteConnection &db, RegisterRequest::Info &request,
                                                  const LoginResponse &shop)
{
    const QVariantMap customer = Customers::registerUser(db, request);
    const std::int64_t userId = wholeNumberOf(customer, "userid");
    const std::int64_t authId = wholeNumberOf(customer, "authiD");
    CheckoutResponse response = activities(db, request, userId, authId, shop);
    response.customer_address = mapText(customer, "address");
    response.userId = mapText(customer, "userid");
    response.customer_name = mapText(customer, "name");
    response.gstno = mapText(customer, "gst_no");
    response.updateName = mapText(customer, "updateName");
    response.mobile = LocalValues::textOrNull(request.mobile);
    CreditNote note = Customers::getusersCreditNote(db, QString::number(userId),
                                                    request.shop_id.value_or(QString()));
    if (note.count == 1)
        response.creditNote = std::move(note);
    return response;
}

// Throws at the first line that fails, and runs before activities writes its rows, so a refused
// cart leaves no cart, action or order row behind.
void CheckoutEngine::refuseLinesWithoutProduct(SqliteConnection &db, const std::vector<Product> &lines)
{
    for (const Product &line : lines) {
        const QString code = line.barcode_id.value_or(QString()).trimmed();
        const QString name = line.productName.value_or(QString());
        const QString named = name + (code.isEmpty() ? QString() : QStringLiteral(" (code ") + code + u')');
        const std::optional<DbRow> product =
            db.selectFirst("SELECT productName, barcode FROM product WHERE productCatelogId = ?",
                           {line.pid.value_or(QString())});
        if (!product)
            throw DbError(named + QStringLiteral(" is not in the shop's data: take it out of the cart and add it again."));
        // The id of a line kept from other data (a panel's record, a cart of data since replaced)
        // may name another product now: a line is billed only on the product of its code, or,
        // without a code, of its name. A line with a code that the cashier renamed at the counter
        // is still its code's product.
        const QString heldCode = product->text(u"barcode").trimmed();
        // Two empty codes also compare equal here, which is why the next test asks for the same
        // name when the line has no code. A stored AB1 and a sent ab1 are the same code, and then
        // the name need not match.
        const bool sameCode = heldCode.compare(code, Qt::CaseInsensitive) == 0;
        if (sameCode && (!code.isEmpty() || ProductName::same(product->text(u"productName"), name)))
            continue;
        const QString held = product->text(u"productName")
                             + (heldCode.isEmpty() ? QString() : QStringLiteral(" (code ") + heldCode + u')');
        throw DbError(named + QStringLiteral(" is not billed: its product in the shop's data is now ") + held
                      + QStringLiteral(". Take the line out of the cart and add the goods again."));
    }
}

// Fills the request and the response side by side. The request's values have to be set before
// order_insert, since the order row stores the request as JSON and would miss anything set later.
CheckoutResponse CheckoutEngine::activities(SqliteConnection &db, RegisterRequest::Info &request,
                                            std::int64_t userId, std::int64_t authId,
                                            const LoginResponse &shop)
{
    CheckoutResponse response;
    response.shop_name = QString();
    response.authId = QString();
    response.orderId = QString();
    response.userId = QString();
    response.mobile = QString();
    response.responseCode = 0;

    request.authId = authId;
    request.auth_id = authId;
    // A request without a product list stops here with a nearly empty answer and no rows written;
    // past this point the list may be dereferenced, as booking_insert does.
    if (!request.product)
        return response;
    std::vector<Product> &lines = *request.product;
    refuseLinesWithoutProduct(db, lines);
    request.state = QStringLiteral("checkout");

    double saved = 0;
    double mrpTotal = 0;
    for (Product &line : lines) {
        const double mrp = number(line.price, "price");
        const double sp = number(line.selling_price, "selling_price");
        // With an MRP of 100, a selling price of 80 and a quantity of 2, `saved` grows by 40 and
        // `mrpTotal` by 200. A selling price above the MRP adds no negative saving.
        if (mrp > sp)
            saved += lineAmount(mrp - sp, line);
        mrpTotal += lineAmount(mrp, line);
        if (line.barcode_id)
            line.barcode_id = line.barcode_id->trimmed();
        // These two kinds become sales before the GST part looks at `transection_type`, so they
        // are not taken for returns there.
        if (line.processed_type == u"homedelivery" || line.processed_type == u"pickfromstore")
            line.transection_type = QStringLiteral("sell");
    }
    request.saved = saved;
    response.saved_amount = saved;
    // The counter's own total gives the percentage; with no MRP total there is none.
    const double percentage = 100 - (request.totalAmount.value_or(0) * 100 / mrpTotal);
    // A counter total of 160 on an MRP total of 200 gives 20. An MRP total of 0 makes the division
    // infinite or not a number, and 0 is stored instead.
    request.savedPercentage = std::isfinite(percentage) ? percentage : 0.0;

    const double spTotal = calculatediscountPercentage(lines);
    // Replaces the counter's total with the one summed from the lines; it must stay after the
    // percentage, which reads the old value.
    request.totalAmount = spTotal;
    double billTotal = spTotal;
    response.discount = 0.0;
    response.t_amout = mrpTotal;
    response.s_tax = 0.0;

    const QString shopId = request.shop_id.value_or(QString());
    const QVariantMap gstSettings = shop_gst_details(db, shopId, shop.gst);
    const double rate = shopRate(shop.gst);

    CheckoutWithregisterModel::GstDetail split;
    double exclusiveGst = 0;
    // Without Y the split stays empty, no tax is added, and the lines keep the rate and HSN they
    // came with.
    if (gstSettings.value(QStringLiteral("Gstshow")).toString() == u"Y") {
        double purchaseTotal = 0;
        // Kept with its fraction: the tax-added lines' amount before tax.
        double withoutGst = 0;
        std::vector<CheckoutWithregisterModel::GstInPercentages> entries;
        for (Product &line : lines) {
            // This look-up also asks for the shop, so a product stored under another shop id
            // passes the earlier check yet gives no row here.
            const std::optional<DbRow> product =
                SearchingProductByproductCatelogId(db, line.pid.value_or(QString()), shopId);
            // A line whose product row is gone keeps the rate and price the counter sent.
            const double rateOfLine = product ? number(product->text(u"gstPercent"), "gstPercent")
                                              : line.gst_percentage;
            const double purchase = product ? number(product->text(u"purchaseprice"), "purchaseprice")
                                            : line.purchase_price;
            const bool isReturn = line.transection_type == u"return";
            if (!isReturn)
                purchaseTotal += *line.quantity * purchase;
            if (rateOfLine != 0) {
                const double amount = lineAmount(number(line.selling_price, "selling_price"), line);
                // Takes the tax out of a price that includes it: an amount of 118 at 18 percent
                // gives 118 * 100 / 118 = 100 net, which leaves 18 as the GST amount.
                const double net = round2(amount * 100 / (rateOfLine + 100));
                CheckoutWithregisterModel::GstInPercentages entry;
                entry.product_price = amount;
                // A return is marked by a negated rate; the amounts keep the sign that the line
                // itself gives them.
                entry.gst_percentage = isReturn ? -rateOfLine : rateOfLine;
                entry.gst_amount = round2(amount - net);
                entry.total_amount_without_gst = net;
                entries.push_back(entry);
            } else {
                const double amount = lineAmount(number(line.selling_price, "selling_price"), line);
                // A line with rate 0 is taxed at the shop's rate, on top of its price: 200 at 5
                // percent adds 10 to the bill.
                const double tax = amount * rate / 100;
                exclusiveGst += tax;
                billTotal += tax;
                withoutGst += amount;
            }
            line.purchase_price = purchase;
            // The line is stored with the rate it was priced at, not the one its cart row took
            // when it was added: the product's rate may have changed while the line waited, and
            // the sales reports and GST returns read the stored line's rate, not the split's.
            line.gst_percentage = rateOfLine;
            if (product) {
                // A missing code is "0" on every bill; product rows saved by the catalogue edit
                // may hold the text "null" for it, and older receipts of a product added at the
                // counter the empty text.
                const QVariant hsn = product->value(u"hsn");
                const QString code = hsn.isNull() ? QString() : dbValueText(hsn).trimmed();
                line.hsn = code.isEmpty() || code == u"null" ? QStringLiteral("0") : code;
            }
        }
        // Return lines add nothing: the figure is the purchase total of what was sold.
        request.total_purchase_price = purchaseTotal;
        CheckoutWithregisterModel::Inclusive inclusive;
        inclusive.totalAmountWithInclusiveGst = 0;
        // Summed before `entries` is moved away below, since the moved-from vector can no longer
        // be relied on to hold them.
        for (const auto &entry : entries)
            inclusive.totalAmountWithInclusiveGst += entry.product_price;
        inclusive.gstInPercentages = std::move(entries);
        CheckoutWithregisterModel::NotInclusive notInclusive;
        notInclusive.NotInclusiveGst = exclusiveGst;
        notInclusive.totalAmountWithNotInclusiveGst = withoutGst + exclusiveGst;
        notInclusive.totalAmountWithoutGst = withoutGst;
        notInclusive.gstpercent = rate;
        split.inclusive = std::move(inclusive);
        split.notInclusive = notInclusive;
    }

    // Runs whether GST is shown or not, so the purchase price is taken from the product in both
    // cases.
    calculate_cess(db, lines);

    // Taken once, so the response and the stored request carry the same time.
    const QString date = checkoutDate();
    response.gst_detail = split;
    response.gst_exclusive = exclusiveGst;
    response.authId = QString::number(authId);
    response.t_amout = mrpTotal;
    response.revenue = spTotal;
    response.total_saved_amount = saved;
    // The bill total includes the tax added on top, unlike `revenue`: selling prices of 200 with
    // 10 of added tax give 210 here and 200 there.
    response.total = billTotal;
    response.s_tax = 0.0;
    response.customer_address = QString();
    response.customer_name = QString();
    response.userId = QString::number(userId);
    response.date = date;

    request.tAmout = Comman::numberText(mrpTotal);
    request.customerName = QString();
    request.total = billTotal;
    request.timestamp = date;
    request.userId = userId;
    request.type = QStringLiteral("Pos");
    request.s_tax = 0;
    request.gst_exclusive = Comman::numberText(exclusiveGst);
    request.discount = 0.0;
    request.discountPercentage = std::nullopt;
    request.org_amount = mrpTotal;

    // Has to run before order_insert: it yields the order id and rewrites the price texts that the
    // order's JSON will hold.
    const QString orderId =
        booking_insert(db, request, QString::number(authId), QString::number(userId), shop);
    response.orderId = orderId;
    // Set before the order is written, since order_insert serialises the request.
    request.cartId = orderId;
    order_insert(db, request, orderId, split);

    response.user_shoping_info =
        shopingInfo(Customers::getusershoppinginfo(db, shopId, QString::number(userId)));
    return response;
}

// Answers a sum of money, not a percentage: 2 pieces at 80 and 1 at 40 give 200.
double CheckoutEngine::calculatediscountPercentage(const std::vector<Product> &lines)
{
    double total = 0;
    for (const Product &line : lines)
        total += lineAmount(number(line.selling_price, "selling_price"), line);
    return total;
}

QVariantMap CheckoutEngine::shop_gst_details(SqliteConnection &db, const QString &shopId,
                                             const QString &shopGst)
{
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT sno, shopId, gstShow, gstInProductDisplay, isinclusiveInProduct FROM gst_detail "
        "WHERE shopId = ?",
        {shopId});
    QVariantMap details;
    if (row) {
        details.insert(QStringLiteral("Sno"), row->value(u"sno"));
        details.insert(QStringLiteral("Shopid"), row->value(u"shopId"));
        details.insert(QStringLiteral("Gstshow"), row->text(u"gstShow"));
        details.insert(QStringLiteral("Gstinproductdisplay"), row->text(u"gstInProductDisplay"));
        details.insert(QStringLiteral("Isinclusiveproduct"), row->text(u"isinclusiveInProduct"));
    } else {
        // A shop without a settings row is treated as showing GST, so activities still works out
        // the split for it.
        details.insert(QStringLiteral("Sno"), 1);
        details.insert(QStringLiteral("Shopid"), shopId);
        details.insert(QStringLiteral("Gstshow"), QStringLiteral("Y"));
        details.insert(QStringLiteral("Gstinproductdisplay"), QStringLiteral("Y"));
        details.insert(QStringLiteral("Isinclusiveproduct"), QStringLiteral("Y"));
    }
    details.insert(QStringLiteral("Gstpercent"), shopGst);
    return details;
}

std::optional<DbRow> CheckoutEngine::SearchingProductByproductCatelogId(SqliteConnection &db,
                                                                        const QString &pid,
                                                                        const QString &shopId)
{
    return db.selectFirst("SELECT sellingPrice, cess, gstPercent, purchaseprice, hsn FROM product "
                          "WHERE productCatelogId = ? AND shopId = ?",
                          {pid, shopId});
}

// Refreshes the purchase price by the line's own shop id, not the request's; a line without a
// matching product keeps the price it has.
void CheckoutEngine::calculate_cess(SqliteConnection &db, std::vector<Product> &lines)
{
    for (Product &line : lines) {
        const std::optional<DbRow> product = SearchingProductByproductCatelogId(
            db, line.pid.value_or(QString()), line.shop_id.value_or(QString()));
        if (product)
            line.purchase_price = number(product->text(u"purchaseprice"), "purchaseprice");
    }
}

// A zoneId of Z1 and a shopCode of 07 give Z1_07_, and with cart id 42 the order id becomes
// Z1_07_42.
QString CheckoutEngine::orderIdPrefix(const LoginResponse &shop)
{
    return LocalValues::textOrNull(shop.zoneId) + u'_' + LocalValues::textOrNull(shop.shopCode) + u'_';
}

QString CheckoutEngine::booking_insert(SqliteConnection &db, RegisterRequest::Info &request,
                                       const QString &authId, const QString &userId,
                                       const LoginResponse &shop)
{
    const QString shopId = request.shop_id.value_or(QString());
    const QString orderId = orderIdPrefix(shop) + cart_insert(db, authId, shopId);
    user_shop_relation_insert(db, userId, shopId);
    const QString action = request.action.value_or(QString());
    // The lines are references into the request, so the rewritten texts reach both the action rows
    // and the order's JSON. Each line is rewritten before its action row is inserted.
    for (Product &line : *request.product) {
        if (line.discount && !line.discount->isEmpty())
            normaliseNumberText(line.discount, "discount");
        if (line.price && !line.price->isEmpty())
            normaliseNumberText(line.price, "price");
        if (line.selling_price)
            normaliseNumberText(line.selling_price, "selling_price");
        productUseraction_insert(db, line, authId, action);
    }
    return orderId;
}

// Asking again for the same authId and shop answers the id of the row already there; a new row is
// written only when the pair has none.
QString CheckoutEngine::cart_insert(SqliteConnection &db, const QString &authId, const QString &shopId)
{
    const QVariant existing =
        db.scalar("SELECT cartId FROM cart WHERE authId = ? AND shopId = ?", {authId, shopId});
    if (!existing.isNull())
        return dbValueText(existing);
    const qint64 cartId = db.insert("INSERT INTO cart (authId, shopId, state) VALUES (?, ?, ?)",
                                    {authId, shopId, QStringLiteral("")});
    // Without a valid row id there would be no number to build the order id from, so the checkout
    // stops.
    if (cartId <= 0)
        throw DbError(QStringLiteral("the cart row was not written"));
    return QString::number(cartId);
}

// The authId column of this table is given the user id, in the look-up and the insert alike. Only
// a missing pair is inserted, so a returning customer adds no second row.
void CheckoutEngine::user_shop_relation_insert(SqliteConnection &db, const QString &userId,
                                               const QString &shopId)
{
    const QVariant existing = db.scalar(
        "SELECT user_relationId FROM user_shop_relation WHERE authId = ? AND shopId = ?",
        {userId, shopId});
    if (existing.isNull())
        db.insert("INSERT INTO user_shop_relation (authId, shopId) VALUES (?, ?)", {userId, shopId});
}

void CheckoutEngine::productUseraction_insert(SqliteConnection &db, const Product &line,
                                              const QString &authId, const QString &action)
{
    db.insert("INSERT INTO product_user_action (actionn, authId, raw, barcodeid) VALUES (?, ?, ?, ?)",
              {action, authId, QString::fromUtf8(Json::toText(line)),
               LocalValues::orNull(line.barcode_id)});
}

void CheckoutEngine::order_insert(SqliteConnection &db, RegisterRequest::Info &request,
                                  const QString &orderId,
                                  const CheckoutWithregisterModel::GstDetail &split)
{
    // Done before the request is turned into JSON, so that the empId column and the JSON are built
    // from the same value.
    if (request.empId.isEmpty())
        request.empId = QStringLiteral("-1");
    nlohmann::ordered_json raw = Json::write(request);
    raw["gstDetail"] = Json::write(split);
    db.insert("INSERT INTO orders (ordersId, mobile, status, shopId, empId, raw) "
              "VALUES (?, ?, ?, ?, ?, ?)",
              {orderId, LocalValues::orNull(request.mobile),
               QStringLiteral("Register"),
               LocalValues::orNull(request.shop_id), request.empId,
               QString::fromUtf8(Json::detail::dump(raw))});
}
