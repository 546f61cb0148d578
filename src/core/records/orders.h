/*
 * Describes two families of order records, each type pairing its members with a fields() table of
 * JSON keys and field kinds. Past bills run from OrderHistoryResponse through
 * OrderHistoryModel::History to shop, lines, customer and totals; home deliveries run from
 * HomeDeliveryData through HomdeDeliveryModel::History. Both namespaces have an Order, a Products
 * and a History, which are unrelated types with different member types. Past bills keep many
 * values as Json::Value, whereas deliveries use typed numbers. Inner records stand before the
 * records that hold them, because a member held in place or in an optional needs a complete type.
 */
#pragma once

// Past bills as the order screens see them (one page of the shop's history, from the back
// end or built by the local database), and the home-delivery orders of the back end, a
// separate and stricter family.

#include "json/extrawords.h"
#include "records/checkout.h"
#include "records/session.h"

#include <QStringList>

/// The GST split of a past bill: the checkout reply's two parts.
struct GSTOdrerHistoryDetails
{
    // These are the checkout types, not the Inclusive and NotInclusive of HomdeDeliveryModel
    // further down, so a change to the checkout records also changes how past bills are read and
    // written. Either part can be absent without the other.
    std::optional<CheckoutWithregisterModel::NotInclusive> notInclusive;
    std::optional<CheckoutWithregisterModel::Inclusive> inclusive;

    bool operator==(const GSTOdrerHistoryDetails &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("notInclusive", &GSTOdrerHistoryDetails::notInclusive),
                          Json::record("inclusive", &GSTOdrerHistoryDetails::inclusive)};
    }
};

/// The customer of a past bill; every key written, an empty one as null.
struct User
{
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> address;
    std::optional<QString> userId;
    std::optional<QString> date;
    // The key is "gst_no" here but "gstNo" in ShopInfo; the two spellings belong to different
    // records and are not interchangeable.
    std::optional<QString> gst_no;

    bool operator==(const User &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("name", &User::name),         Json::text("mobile", &User::mobile),
                          Json::text("address", &User::address),   Json::text("userId", &User::userId),
                          Json::text("date", &User::date),         Json::text("gst_no", &User::gst_no)};
    }
};

/// The shop that made a past bill. The order screens read name, address, gstNo and mobile;
/// the rest is carried as received.
struct ShopInfo
{
    // One declaration gives all these members the same optional text type, so a member that needs
    // another type has to move out of it. Figures such as tax and deliveryCharge are text too and
    // must be parsed before any calculation. long_ has its underscore because long is a C++
    // keyword; its key stays "long".
    std::optional<QString> address, gcmId, lat, shopId, long_, area, email, name, image, gstNo,
        paytmEnable, minimum_order, isDeliveryEnable, deliveryCharge, exitCode,
        homeDeliveryDiscount, scanDiscount, subscriptionDiscount, subscriptionCashBack, shopCode,
        zoneId, maxDiscount, tax, mobile, hdgdiscount, max_kivora_discount, scan_kivora_discount,
        openTime, closeTime, disable_shop, disable_reason, aloq, expectedDeliveryTime, loyalty, date;

    bool operator==(const ShopInfo &) const = default;
    static constexpr auto fields()
    {
        using R = ShopInfo;
        return std::tuple{
            Json::text("address", &R::address), Json::text("gcmId", &R::gcmId),
            Json::text("lat", &R::lat), Json::text("shopId", &R::shopId),
            Json::text("long", &R::long_), Json::text("area", &R::area),
            Json::text("email", &R::email), Json::text("name", &R::name),
            Json::text("image", &R::image), Json::text("gstNo", &R::gstNo),
            Json::text("paytmEnable", &R::paytmEnable), Json::text("minimum_order", &R::minimum_order),
            Json::text("isDeliveryEnable", &R::isDeliveryEnable),
            Json::text("deliveryCharge", &R::deliveryCharge), Json::text("exitCode", &R::exitCode),
            Json::text("homeDeliveryDiscount", &R::homeDeliveryDiscount),
            Json::text("scanDiscount", &R::scanDiscount),
            Json::text("subscriptionDiscount", &R::subscriptionDiscount),
            Json::text("subscriptionCashBack", &R::subscriptionCashBack),
            Json::text("shopCode", &R::shopCode), Json::text("zoneId", &R::zoneId),
            Json::text("maxDiscount", &R::maxDiscount), Json::text("tax", &R::tax),
            Json::text("mobile", &R::mobile), Json::text("hdgdiscount", &R::hdgdiscount),
            Json::text("max_kivora_discount", &R::max_kivora_discount),
            Json::text("scan_kivora_discount", &R::scan_kivora_discount),
            Json::text("openTime", &R::openTime), Json::text("closeTime", &R::closeTime),
            Json::text("disable_shop", &R::disable_shop),
            Json::text("disable_reason", &R::disable_reason), Json::text("aloq", &R::aloq),
            Json::text("expectedDeliveryTime", &R::expectedDeliveryTime),
            Json::text("loyalty", &R::loyalty), Json::text("date", &R::date)};
    }
};

/// The amounts paid by each mode on one past bill; written only, never read back.
struct PaymentModes
{
    // Json::Value lets an amount be a text or a number, so code that adds up the modes must handle
    // both. A further mode needs a member and an entry in fields(); the key may differ from the
    // member name, as "Google Pay" does from GooglePay.
    Json::Value Paytm;
    Json::Value GooglePay;
    Json::Value PhonePe;
    Json::Value Cash;
    Json::Value Card;

    bool operator==(const PaymentModes &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::any("Paytm", &PaymentModes::Paytm),
                          Json::any("Google Pay", &PaymentModes::GooglePay),
                          Json::any("PhonePe", &PaymentModes::PhonePe),
                          Json::any("Cash", &PaymentModes::Cash),
                          Json::any("Card", &PaymentModes::Card)};
    }
};

namespace OrderHistoryModel {
/// The header and totals of a past bill; every key written, an absent GST split as null.
struct Order
{
    // The Json::Value members hold a value without fixing its type, so the same figure may be a
    // text in one bill and a number in another. Check the kind before calculating or comparing,
    // for price and tax as much as for id.
    Json::Value id;
    Json::Value statusToken;
    Json::Value type;
    Json::Value price;
    Json::Value payment_type;
    Json::Value payment;
    Json::Value tax;
    Json::Value applied_cashback;
    Json::Value Applied_spllitCashBAck;
    Json::Value applied_super_cashback;
    // discount, instantDiscount, credit, pending, credit_clear and pending_clear are plain texts
    // that start at "0", so an Order built in code can be shown without a test for absence. The
    // price is that an amount never set cannot be told from a real zero.
    QString discount = QStringLiteral("0");
    Json::Value discountPercentage;
    QString instantDiscount = QStringLiteral("0");
    // The one figure of this record held as a double. It starts at 0, and the defaulted comparison
    // is exact, so totals that differ only by a rounding error make two orders unequal.
    double total = 0;
    Json::Value time;
    Json::Value startDate;
    Json::Value endDate;
    QString credit = QStringLiteral("0");
    QString pending = QStringLiteral("0");
    QString credit_clear = QStringLiteral("0");
    QString pending_clear = QStringLiteral("0");
    Json::Value past_orderID;
    Json::Value pendingUsed;
    Json::Value gst_exclusive;
    // Bound with recordOrNull, where the parts of History use record: this key has to stay in the
    // output as null when there is no split. Replacing the field kind would change what a reader
    // of the bill receives.
    std::optional<GSTOdrerHistoryDetails> gst;
    Json::Value split_cashback_discount;
    Json::Value super_cashback_discount;
    Json::Value cashback_discount;
    Json::Value max_disc;
    Json::Value delivery_charge;
    Json::Value loyaltyRewardPoint;
    Json::Value loyaltyAmountUsed;
    Json::Value invoice;
    // Starts at "0" like the other text amounts but is bound with requiredText instead of
    // textFormOrZero, so the lenient handling of those amounts should not be assumed for this key.
    // The default serves an Order that is built in code.
    QString RoundoffAmount = QStringLiteral("0");

    bool operator==(const Order &) const = default;
    static constexpr auto fields()
    {
        using R = Order;
        return std::tuple{Json::any("id", &R::id),
                          Json::any("statusToken", &R::statusToken),
                          Json::any("type", &R::type),
                          Json::any("price", &R::price),
                          Json::any("payment_type", &R::payment_type),
                          Json::any("payment", &R::payment),
                          Json::any("tax", &R::tax),
                          Json::any("applied_cashback", &R::applied_cashback),
                          Json::any("Applied_spllitCashBAck", &R::Applied_spllitCashBAck),
                          Json::any("applied_super_cashback", &R::applied_super_cashback),
                          Json::textFormOrZero("discount", &R::discount),
                          Json::any("discountPercentage", &R::discountPercentage),
                          Json::textFormOrZero("instantDiscount", &R::instantDiscount),
                          Json::parsedNumberOrZero("total", &R::total),
                          Json::any("time", &R::time),
                          Json::any("startDate", &R::startDate),
                          Json::any("endDate", &R::endDate),
                          Json::textFormOrZero("credit", &R::credit),
                          Json::textFormOrZero("pending", &R::pending),
                          Json::textFormOrZero("credit_clear", &R::credit_clear),
                          Json::textFormOrZero("pending_clear", &R::pending_clear),
                          Json::any("past_orderID", &R::past_orderID),
                          Json::any("pendingUsed", &R::pendingUsed),
                          Json::any("gst_exclusive", &R::gst_exclusive),
                          Json::recordOrNull("gst", &R::gst),
                          Json::any("split_cashback_discount", &R::split_cashback_discount),
                          Json::any("super_cashback_discount", &R::super_cashback_discount),
                          Json::any("cashback_discount", &R::cashback_discount),
                          Json::any("max_disc", &R::max_disc),
                          Json::any("delivery_charge", &R::delivery_charge),
                          Json::any("loyaltyRewardPoint", &R::loyaltyRewardPoint),
                          Json::any("loyaltyAmountUsed", &R::loyaltyAmountUsed),
                          Json::any("invoice", &R::invoice),
                          Json::requiredText("RoundoffAmount", &R::RoundoffAmount)};
    }
};

/// One line of a past bill. "shopId" and "shop_id" are one field: the reader keeps the
/// value of "shop_id" (empty when that key is missing), the writer writes it under both.
struct Products
{
    // Given "shopId" as "5" and "shop_id" as "7", the record holds "7" and is written back with
    // "7" under both keys. Given "shopId" alone, the member ends up empty, so a line does not
    // always survive a read and a write unchanged.
    std::optional<QString> shopId;
    std::optional<QString> datetime;
    std::optional<QString> barcode;
    std::optional<QString> categoryId;
    // The flags bound with flagText are IsActive, homeDelivery, openStock, isMeasurable, rouge,
    // isDiscount, isReturn and free. The name is no guide: isAdded and IsImage look like flags but
    // are plain text fields. All of them are kept as optional texts, so compare the text and do
    // not treat a filled optional as true.
    std::optional<QString> IsActive;
    std::optional<QString> homeDelivery;
    // quantity, discount, original_price, price and selling_price keep the JSON type they hold,
    // while totalsellingprice is text. Code that multiplies a quantity by a price has to convert
    // both sides first.
    Json::Value quantity;
    Json::Value discount;
    std::optional<QString> description;
    std::optional<QString> productType;
    std::optional<QString> openStock;
    std::optional<QString> weight;
    std::optional<QString> isMeasurable;
    std::optional<QString> MeasureUnit;
    std::optional<QString> image;
    std::optional<QString> IsImage;
    std::optional<QString> boost;
    // productId and pid are separate fields, as are barcode and barcode_id, or name, productName
    // and product_title. The record does not fall back from one to another, so a caller that finds
    // one empty must choose the substitute itself.
    std::optional<QString> productId;
    std::optional<QString> gstPercent;
    std::optional<QString> isAdded;
    // The default is the four-letter text "null", not a null string, so isNull() and isEmpty()
    // both return false for it. Code that looks for a line without an employee id has to compare
    // with this text.
    QString empId = QStringLiteral("null");
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> restrictQty;
    std::optional<QString> cartMinAmount;
    std::optional<QString> rouge;
    std::optional<QString> offer_product;
    std::optional<QString> offer_present;
    std::optional<QString> expiry_date;
    Json::Value original_price;
    std::optional<QString> product_title;
    Json::Value price;
    std::optional<QString> name;
    std::optional<QString> barcode_id;
    std::optional<QString> kotCategoryId;
    std::optional<QString> kotCategoryName;
    std::optional<QString> pid;
    std::optional<QString> processed_type;
    std::optional<QString> productName;
    Json::Value selling_price;
    std::optional<QString> transection_type;
    std::optional<QString> isDiscount;
    std::optional<QString> totalsellingprice;
    std::optional<QString> isReturn;
    std::optional<QString> free;
    std::optional<QString> hsn;

    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        using R = Products;
        // Two entries, "shopId" here and "shop_id" after "selling_price", point at the same
        // member. Keep both, and keep their order, since the value that stays depends on which
        // entry has the last word.
        return std::tuple{Json::text("shopId", &R::shopId),
                          Json::text("datetime", &R::datetime),
                          Json::text("barcode", &R::barcode),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::any("quantity", &R::quantity),
                          Json::any("discount", &R::discount),
                          Json::text("description", &R::description),
                          Json::text("productType", &R::productType),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("weight", &R::weight),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("image", &R::image),
                          Json::text("IsImage", &R::IsImage),
                          Json::text("boost", &R::boost),
                          Json::text("productId", &R::productId),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::text("isAdded", &R::isAdded),
                          Json::textForm("empId", &R::empId),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("restrictQty", &R::restrictQty),
                          Json::text("cartMinAmount", &R::cartMinAmount),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("offer_product", &R::offer_product),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("expiry_date", &R::expiry_date),
                          Json::any("original_price", &R::original_price),
                          Json::text("product_title", &R::product_title),
                          Json::any("price", &R::price),
                          Json::text("name", &R::name),
                          Json::text("barcode_id", &R::barcode_id),
                          Json::text("kotCategoryId", &R::kotCategoryId),
                          Json::text("kotCategoryName", &R::kotCategoryName),
                          Json::text("pid", &R::pid),
                          Json::text("processed_type", &R::processed_type),
                          Json::text("productName", &R::productName),
                          Json::any("selling_price", &R::selling_price),
                          Json::text("shop_id", &R::shopId),
                          Json::text("transection_type", &R::transection_type),
                          Json::flagText("isDiscount", &R::isDiscount),
                          Json::text("totalsellingprice", &R::totalsellingprice),
                          Json::flagText("isReturn", &R::isReturn),
                          Json::flagText("free", &R::free),
                          Json::text("hsn", &R::hsn)};
    }
};

/// One past bill; the writer leaves out each absent part.
struct History
{
    // Each part is an optional, so test it before use. For products and sellerlist an empty
    // optional differs from an empty list: the first means the part is absent, the second that it
    // is there with no entries.
    std::optional<ShopInfo> shop_info;
    std::optional<std::vector<Products>> products;
    std::optional<User> user;
    std::optional<Order> order;
    std::optional<std::vector<BusinessBillingSellerDetails>> sellerlist;
    /// The bill's payment split, built by the local history only. Not part of the record's
    /// JSON: the back end's pages never carry it and the writer never writes it.
    std::optional<PaymentModes> paymentModes;

    // Compares paymentModes too, although fields() leaves it out. A bill with a payment split that
    // is written to JSON and read back comes out with an empty paymentModes, and is therefore
    // unequal to the bill it came from.
    bool operator==(const History &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("shop_info", &History::shop_info),
                          Json::list("products", &History::products),
                          Json::record("user", &History::user),
                          Json::record("order", &History::order),
                          Json::list("sellerlist", &History::sellerlist)};
    }
};
}

/// One page of past bills, newest first.
struct OrderHistoryResponse
{
    // The order of the vector carries the meaning "newest first"; nothing in the record sorts it,
    // so code that adds or joins bills has to keep that order. An empty list is a page without
    // bills, an empty optional a reply without the list.
    std::optional<std::vector<OrderHistoryModel::History>> history;
    std::optional<QString> orderDate;

    bool operator==(const OrderHistoryResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("history", &OrderHistoryResponse::history),
                          Json::text("orderDate", &OrderHistoryResponse::orderDate)};
    }
};

namespace HomdeDeliveryModel {
/// The tax at one GST rate of a home-delivery order; the amounts must carry a fraction.
struct GstInPercentages
{
    // Bound with parsedNumber and not optional, so it is 0 until set. The two amounts below use
    // decimal and are optional, so for them absence can be told from 0.
    double product_price = 0;
    std::optional<QString> gst_percentage;
    std::optional<double> gst_amount;
    std::optional<double> total_amount_without_gst;

    bool operator==(const GstInPercentages &) const = default;
    static constexpr auto fields()
    {
        using R = GstInPercentages;
        return std::tuple{Json::parsedNumber("product_price", &R::product_price),
                          Json::text("gst_percentage", &R::gst_percentage),
                          Json::decimal("gst_amount", &R::gst_amount),
                          Json::decimal("total_amount_without_gst", &R::total_amount_without_gst)};
    }
};

// The tax already contained in the prices, split by rate. The total is a value of its own and is
// not added up from the list, so code that changes a rate's entry must also adjust
// totalAmountWithInclusiveGst.
struct Inclusive
{
    std::optional<std::vector<GstInPercentages>> gstInPercentages;
    double totalAmountWithInclusiveGst = 0;

    bool operator==(const Inclusive &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("gstInPercentages", &Inclusive::gstInPercentages),
                          Json::parsedNumber("totalAmountWithInclusiveGst",
                                             &Inclusive::totalAmountWithInclusiveGst)};
    }
};

// The tax that comes on top of the prices. Unlike Inclusive it has no list by rate, just one
// optional gstpercent text beside three amounts, which start at 0.
struct NotInclusive
{
    double NotInclusiveGst = 0;
    double totalAmountWithNotInclusiveGst = 0;
    double totalAmountWithoutGst = 0;
    std::optional<QString> gstpercent;

    bool operator==(const NotInclusive &) const = default;
    static constexpr auto fields()
    {
        using R = NotInclusive;
        return std::tuple{Json::parsedNumber("NotInclusiveGst", &R::NotInclusiveGst),
                          Json::parsedNumber("totalAmountWithNotInclusiveGst",
                                             &R::totalAmountWithNotInclusiveGst),
                          Json::parsedNumber("totalAmountWithoutGst", &R::totalAmountWithoutGst),
                          Json::text("gstpercent", &R::gstpercent)};
    }
};

// Joins the two tax parts of a delivery order, either of which can be absent. It has the same keys
// as GSTOdrerHistoryDetails but other types and the opposite member order, so positional
// initialisers cannot be carried over from one to the other.
struct Gst
{
    std::optional<Inclusive> inclusive;
    std::optional<NotInclusive> notInclusive;

    bool operator==(const Gst &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("inclusive", &Gst::inclusive),
                          Json::record("notInclusive", &Gst::notInclusive)};
    }
};

// The header and totals of a delivery order. Where OrderHistoryModel::Order holds Json::Value or
// "0" texts, this record has doubles and an integer statusToken, so callers can calculate without
// checking kinds. It has no credit, pending or RoundoffAmount member, so code written for past
// bills does not fit it unchanged.
struct Order
{
    std::optional<QString> id;
    std::int64_t statusToken = 0;
    std::optional<QString> type;
    double price = 0;
    std::optional<QString> payment;
    std::optional<QString> payment_type;
    double tax = 0;
    double cashback_discount = 0;
    double discount = 0;
    double discountPercentage = 0;
    double delivery_charge = 0;
    double split_cashback_discount = 0;
    double super_cashback_discount = 0;
    double total = 0;
    std::optional<QString> time;
    // Optional, as are loyaltyRewardPoint and loyaltyAmountUsed, so an absent value differs from
    // 0. The plain doubles cannot show this: a discount of 0 may be a real zero or simply the
    // starting value.
    std::optional<std::int64_t> max_disc;
    double pendingUsed = 0;
    double credit_clear = 0;
    double pending_clear = 0;
    double gst_exclusive = 0;
    // Bound with record, not with the recordOrNull that the past bill's Order uses for the same
    // key, so an absent split is not written the same way in the two families.
    std::optional<Gst> gst;
    std::optional<std::int64_t> loyaltyRewardPoint;
    std::optional<std::int64_t> loyaltyAmountUsed;
    std::optional<QString> invoice;

    bool operator==(const Order &) const = default;
    static constexpr auto fields()
    {
        using R = Order;
        return std::tuple{Json::text("id", &R::id),
                          Json::parsedInteger("statusToken", &R::statusToken),
                          Json::text("type", &R::type),
                          Json::parsedNumber("price", &R::price),
                          Json::text("payment", &R::payment),
                          Json::text("payment_type", &R::payment_type),
                          Json::parsedNumber("tax", &R::tax),
                          Json::parsedNumber("cashback_discount", &R::cashback_discount),
                          Json::parsedNumber("discount", &R::discount),
                          Json::parsedNumber("discountPercentage", &R::discountPercentage),
                          Json::parsedNumber("delivery_charge", &R::delivery_charge),
                          Json::parsedNumber("split_cashback_discount", &R::split_cashback_discount),
                          Json::parsedNumber("super_cashback_discount", &R::super_cashback_discount),
                          Json::parsedNumber("total", &R::total),
                          Json::text("time", &R::time),
                          Json::integer("max_disc", &R::max_disc),
                          Json::parsedNumber("pendingUsed", &R::pendingUsed),
                          Json::parsedNumber("credit_clear", &R::credit_clear),
                          Json::parsedNumber("pending_clear", &R::pending_clear),
                          Json::parsedNumber("gst_exclusive", &R::gst_exclusive),
                          Json::record("gst", &R::gst),
                          Json::integer("loyaltyRewardPoint", &R::loyaltyRewardPoint),
                          Json::integer("loyaltyAmountUsed", &R::loyaltyAmountUsed),
                          Json::text("invoice", &R::invoice)};
    }
};

// One line of a delivery order. The shop id has just the key "shopId" here, without the second key
// of the past bill's line, and a single member never serves two entries.
struct Products
{
    std::optional<QString> shopId;
    std::optional<QString> barcode;
    std::optional<QString> hsn;
    std::optional<QString> categoryId;
    std::optional<QString> IsActive;
    // A whole number, so a quantity such as 1.5 cannot be represented, whereas the Json::Value
    // quantity of a past bill could hold it. It is optional, so check it before multiplying.
    std::optional<std::int64_t> quantity;
    double discount = 0;
    std::optional<QString> description;
    std::optional<QString> productType;
    std::optional<QString> openStock;
    std::optional<QString> weight;
    std::optional<QString> MeasureUnit;
    std::optional<QString> image;
    std::optional<QString> IsImage;
    std::optional<QString> gstPercent;
    std::optional<QString> offer_product;
    std::optional<QString> offer_present;
    // Text, although price and selling_price are doubles; parse it before working out a difference
    // between them. In the same way gstPercent is an optional text and gst_percentage an optional
    // integer, two fields with separate keys that the record does not keep equal.
    std::optional<QString> original_price;
    std::optional<QString> product_title;
    double price = 0;
    std::optional<QString> name;
    std::optional<QString> productCatelogId;
    double selling_price = 0;
    std::optional<QString> gst_type;
    std::optional<std::int64_t> gst_percentage;

    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        using R = Products;
        return std::tuple{Json::text("shopId", &R::shopId),
                          Json::text("barcode", &R::barcode),
                          Json::text("hsn", &R::hsn),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::integer("quantity", &R::quantity),
                          Json::parsedNumber("discount", &R::discount),
                          Json::text("description", &R::description),
                          Json::text("productType", &R::productType),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("weight", &R::weight),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("image", &R::image),
                          Json::text("IsImage", &R::IsImage),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::text("offer_product", &R::offer_product),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("original_price", &R::original_price),
                          Json::text("product_title", &R::product_title),
                          Json::parsedNumber("price", &R::price),
                          Json::text("name", &R::name),
                          Json::text("productCatelogId", &R::productCatelogId),
                          Json::parsedNumber("selling_price", &R::selling_price),
                          Json::text("gst_type", &R::gst_type),
                          Json::integer("gst_percentage", &R::gst_percentage)};
    }
};
}

/// The customer of a home-delivery order.
struct UserInfo
{
    // Stands between the two blocks of HomdeDeliveryModel because it belongs to the global
    // namespace and has to be complete before History holds it by value. It resembles User but has
    // no gst_no, and the two types do not convert into each other.
    std::optional<QString> name, mobile, address, userId, date;

    bool operator==(const UserInfo &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("name", &UserInfo::name), Json::text("mobile", &UserInfo::mobile),
                          Json::text("address", &UserInfo::address),
                          Json::text("userId", &UserInfo::userId), Json::text("date", &UserInfo::date)};
    }
};

namespace HomdeDeliveryModel {
/// One placed home-delivery order; its customer and header are required.
struct History
{
    std::optional<std::vector<Products>> products;
    // Held by value, not in an optional as in the past bill's History, so callers can use both
    // parts without a test. In return, a History built in code has an empty customer and a zero
    // order that look like filled ones. The key is "user_info", not "user".
    UserInfo user_info;
    Order order;

    bool operator==(const History &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("products", &History::products),
                          Json::record("user_info", &History::user_info),
                          Json::record("order", &History::order)};
    }
};
}

/// The shop's placed home-delivery orders.
struct HomeDeliveryData
{
    // The path to a line is history, then an order's products, and both are optionals that need a
    // test; user_info and order between them do not.
    std::optional<std::vector<HomdeDeliveryModel::History>> history;
    // Bound with requiredTextList, where the header lists of the GST records use textList, so this
    // key is under a stricter rule. The member itself starts as an empty list.
    QStringList cancel;

    bool operator==(const HomeDeliveryData &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("history", &HomeDeliveryData::history),
                          Json::requiredTextList("cancel", &HomeDeliveryData::cancel)};
    }
};
