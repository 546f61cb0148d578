/*
 * Plain value records for pricing a bill and then closing it, each carrying its own JSON
 * description. A struct keeps its data in public members and has a static fields() that ties JSON
 * keys to member pointers, with a converter chosen for each key. Product lines go into
 * RegisterRequest::Info, which CheckoutRequest wraps; the answer is a CheckoutResponse, and
 * CheckoutUpdateModel::Info then settles the bill. Records held inside others are declared first,
 * because std::optional and by-value members need complete types. A member left out of fields()
 * still counts in operator== but has no JSON key.
 */
#pragma once

// The checkout exchange: the request built from the cart, the priced reply, the update that
// closes the bill, and the hand-over to the A4 invoice. The local checkout engine writes and
// reads the same records, so their JSON forms are also a stored format.

#include "json/record.h"
#include "records/session.h"

/// One kitchen order ticket of a bill (never set by this system).
struct KotId
{
    // Both members are optional, so a ticket without a status stays distinct from one whose status
    // is an empty text: an unset optional and one holding "" do not compare equal.
    std::optional<QString> id;
    std::optional<QString> status;

    bool operator==(const KotId &) const = default;
    // Needs no object, because it returns pointers to members; the same description is applied to
    // whichever record is at hand.
    static constexpr auto fields()
    {
        return std::tuple{Json::text("id", &KotId::id), Json::text("status", &KotId::status)};
    }
};

/// One cart line of a checkout request.
struct Product
{
    // The members from here to weight, and hsn, are optional and can say that a key had no value.
    // The plain double and QString members cannot, since 0 or an empty text also stands for that
    // case. Moving a member from one group to the other means changing its converter too, for
    // example from number (quantity) to numberOrZero (purchase_price).
    std::optional<QString> MeasureUnit;
    std::optional<QString> barcode_id;
    std::optional<QString> categoryId;
    std::optional<QString> discount;
    std::optional<QString> isMeasurable;
    std::optional<QString> kotCategoryId;
    std::optional<QString> kotCategoryName;
    std::optional<QString> pid;
    // Text, like selling_price, discount and weight, while quantity and purchase_price are
    // numbers. Arithmetic on a line has to convert the texts first and decide what an unset one
    // counts as.
    std::optional<QString> price;
    std::optional<QString> processed_type;
    std::optional<QString> productName;
    std::optional<double> quantity;
    std::optional<QString> rouge;
    std::optional<QString> selling_price;
    std::optional<QString> shop_id;
    std::optional<QString> transection_type;
    std::optional<QString> isReturn;
    std::optional<QString> weight;
    double purchase_price = 0;
    std::optional<QString> hsn;
    double gst_percentage = 0;
    QString action;
    QString authId;
    QString cartId;
    double cessAmount = 0;
    double cess_percentage = 0;
    QString empId;
    QString gst_type;
    QString isDiscount;
    QString productCatelogId;
    QString state;
    QString timestamp;

    // Covers all members, timestamp and state included, so two lines for the same pid made at
    // different times are unequal. The doubles are compared exactly: an amount computed as 0.1 +
    // 0.2 does not equal 0.3.
    bool operator==(const Product &) const = default;
    static constexpr auto fields()
    {
        using R = Product;
        // The quoted names belong to the stored format, the member names do not. A member can be
        // renamed freely, but a changed key no longer matches rows stored under the old one,
        // unless the old key is passed as a second name the way hsn does it.
        return std::tuple{Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("barcode_id", &R::barcode_id),
                          Json::text("categoryId", &R::categoryId),
                          Json::text("discount", &R::discount),
                          Json::text("isMeasurable", &R::isMeasurable),
                          Json::text("kotCategoryId", &R::kotCategoryId),
                          Json::text("kotCategoryName", &R::kotCategoryName),
                          Json::text("pid", &R::pid),
                          Json::text("price", &R::price),
                          Json::text("processed_type", &R::processed_type),
                          Json::text("productName", &R::productName),
                          Json::number("quantity", &R::quantity),
                          Json::text("rouge", &R::rouge),
                          Json::text("selling_price", &R::selling_price),
                          Json::text("shop_id", &R::shop_id),
                          Json::text("transection_type", &R::transection_type),
                          Json::text("isReturn", &R::isReturn),
                          Json::text("weight", &R::weight),
                          Json::numberOrZero("purchase_price", &R::purchase_price),
                          // Rows stored by older builds carry the code as "hsn_number".
                          Json::text("hsn", &R::hsn, "hsn_number"),
                          Json::numberOrZero("gst_percentage", &R::gst_percentage),
                          Json::textOrEmpty("action", &R::action),
                          Json::textOrEmpty("authId", &R::authId),
                          Json::textOrEmpty("cartId", &R::cartId),
                          Json::numberOrZero("cessAmount", &R::cessAmount),
                          Json::numberOrZero("cess_percentage", &R::cess_percentage),
                          Json::textOrEmpty("empId", &R::empId),
                          Json::textOrEmpty("gst_type", &R::gst_type),
                          Json::textOrEmpty("isDiscount", &R::isDiscount),
                          Json::textOrEmpty("productCatelogId", &R::productCatelogId),
                          Json::textOrEmpty("state", &R::state),
                          Json::textOrEmpty("timestamp", &R::timestamp)};
    }
};

namespace RegisterRequest {
/// The mobile a bill without a customer number (SKIP NUMBER) is checked out under.
inline const QString skippedMobile = QStringLiteral("11111111");

/// One bill to be priced: by the back end, or by the local checkout engine, which fills in the
/// priced figures and stores the record.
struct Info
{
    // Six amounts are plain doubles that start at 0: discount, org_amount, saved, savedPercentage,
    // total and total_purchase_price. They cannot show whether a bill has been priced yet or came
    // to 0; totalAmount is optional and can be unset.
    std::optional<QString> action;
    std::optional<QString> clintType;
    QString empId;
    // For kotId and product alike, an unset list and an empty list are different values. Test the
    // optional before walking the vector.
    std::optional<std::vector<KotId>> kotId;
    // May hold skippedMobile instead of a customer's own number, so compare with that constant
    // before using it to look up or contact a customer.
    std::optional<QString> mobile;
    std::optional<std::vector<Product>> product;
    std::optional<QString> shop_id;
    std::optional<double> totalAmount;
    std::optional<QString> type;
    std::optional<QString> updated_user;
    // authId and auth_id are separate members with separate keys, and setting one leaves the other
    // unset. Both are integers here, while Product, CheckoutResponse and CheckoutUpdateModel::Info
    // hold authId as text, so a value carried across needs converting.
    std::optional<std::int64_t> authId;
    std::optional<std::int64_t> auth_id;
    std::optional<QString> cartId;
    std::optional<QString> customerName;
    double discount = 0;
    // A whole number: 5 fits, 12.5 does not. CheckoutResponse holds discountPercentage as a
    // double, so copying it back into a request would lose the fraction. The same goes for s_tax.
    std::optional<std::int64_t> discountPercentage;
    std::optional<QString> gst_exclusive;
    double org_amount = 0;
    std::optional<QString> pt;
    std::optional<std::int64_t> s_tax;
    double saved = 0;
    double savedPercentage = 0;
    std::optional<QString> state;
    // A text with its own key, next to the numbers total and totalAmount. Nothing in this record
    // keeps the three in step.
    std::optional<QString> tAmout;
    std::optional<QString> timestamp;
    double total = 0;
    double total_purchase_price = 0;
    std::optional<std::int64_t> userId;

    // The cart lines are compared in order, so the same products in another sequence make an
    // unequal request.
    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        // The converter follows the member's type: text for optional texts, integer for optional
        // 64-bit integers, numberOrZero for plain doubles, number for the optional totalAmount,
        // and textForm for empId, the only plain QString. Changing a member's type means choosing
        // its converter again.
        return std::tuple{Json::text("action", &R::action),
                          Json::text("clintType", &R::clintType),
                          Json::textForm("empId", &R::empId),
                          Json::list("kotId", &R::kotId),
                          Json::text("mobile", &R::mobile),
                          Json::list("product", &R::product),
                          Json::text("shop_id", &R::shop_id),
                          Json::number("totalAmount", &R::totalAmount),
                          Json::text("type", &R::type),
                          Json::text("updated_user", &R::updated_user),
                          Json::integer("authId", &R::authId),
                          Json::integer("auth_id", &R::auth_id),
                          Json::text("cartId", &R::cartId),
                          Json::text("customerName", &R::customerName),
                          Json::numberOrZero("discount", &R::discount),
                          Json::integer("discountPercentage", &R::discountPercentage),
                          Json::text("gst_exclusive", &R::gst_exclusive),
                          Json::numberOrZero("org_amount", &R::org_amount),
                          Json::text("pt", &R::pt),
                          Json::integer("s_tax", &R::s_tax),
                          Json::numberOrZero("saved", &R::saved),
                          Json::numberOrZero("savedPercentage", &R::savedPercentage),
                          Json::text("state", &R::state),
                          Json::text("tAmout", &R::tAmout),
                          Json::text("timestamp", &R::timestamp),
                          Json::numberOrZero("total", &R::total),
                          Json::numberOrZero("total_purchase_price", &R::total_purchase_price),
                          Json::integer("userId", &R::userId)};
    }
};
}

/// The body of the checkout call: {"info": RegisterRequest::Info}.
struct CheckoutRequest
{
    // Held by value, so a request has an info even when nothing has been set in it.
    RegisterRequest::Info info;

    bool operator==(const CheckoutRequest &) const = default;
    // The one key adds a level of nesting: the bill's mobile is found at info.mobile, not at the
    // top level.
    static constexpr auto fields() { return std::tuple{Json::record("info", &CheckoutRequest::info)}; }
};

namespace CheckoutWithregisterModel {
/// Tax at one GST rate of a bill.
struct GstInPercentages
{
    // Four independent figures. Nothing here recomputes gst_amount from the price and the
    // percentage, so code that changes one has to set the others itself.
    double product_price = 0;
    double gst_percentage = 0;
    double gst_amount = 0;
    double total_amount_without_gst = 0;

    bool operator==(const GstInPercentages &) const = default;
    static constexpr auto fields()
    {
        using R = GstInPercentages;
        // The GST figures in this namespace use parsedNumber, as does t_amout in CheckoutResponse;
        // the other plain amounts of that reply use lenientNumber. Keep the pairing when moving a
        // figure between records.
        return std::tuple{Json::parsedNumber("product_price", &R::product_price),
                          Json::parsedNumber("gst_percentage", &R::gst_percentage),
                          Json::parsedNumber("gst_amount", &R::gst_amount),
                          Json::parsedNumber("total_amount_without_gst", &R::total_amount_without_gst)};
    }
};

/// The lines whose price includes GST.
struct Inclusive
{
    // The total stands beside the list and is not summed from it, so it can be present when there
    // is no split by rate. Test the optional before looping over the rates.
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

/// The lines whose GST is added on top.
struct NotInclusive
{
    // Unlike Inclusive, this part has no list of rates. It has room for a single gstpercent, so a
    // group that mixes lines at 5 and 18 percent cannot be broken down by rate from this record.
    double NotInclusiveGst = 0;
    double totalAmountWithNotInclusiveGst = 0;
    double totalAmountWithoutGst = 0;
    double gstpercent = 0;

    bool operator==(const NotInclusive &) const = default;
    static constexpr auto fields()
    {
        using R = NotInclusive;
        return std::tuple{Json::parsedNumber("NotInclusiveGst", &R::NotInclusiveGst),
                          Json::parsedNumber("totalAmountWithNotInclusiveGst",
                                             &R::totalAmountWithNotInclusiveGst),
                          Json::parsedNumber("totalAmountWithoutGst", &R::totalAmountWithoutGst),
                          Json::parsedNumber("gstpercent", &R::gstpercent)};
    }
};

/// The GST split of a bill; each part only when present.
struct GstDetail
{
    // Independent optionals: a bill can carry either part, both or neither. An unset part is not
    // the same as a part whose totals are 0, and the two do not compare equal.
    std::optional<Inclusive> inclusive;
    std::optional<NotInclusive> notInclusive;

    bool operator==(const GstDetail &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("inclusive", &GstDetail::inclusive),
                          Json::record("notInclusive", &GstDetail::notInclusive)};
    }
};

/// One open credit entry of the customer ("P" marks a pending amount).
struct Records
{
    // A number here but a text in LendingNotes, although both use the key creditAmount, so the two
    // record types cannot stand in for each other.
    double creditAmount = 0;
    std::optional<QString> creditFlag;
    std::optional<QString> orderId;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::lenientNumber("creditAmount", &Records::creditAmount),
                          Json::text("creditFlag", &Records::creditFlag),
                          Json::text("orderId", &Records::orderId)};
    }
};
}

/// The customer's open credit.
struct CreditNote
{
    // The list and count are read separately, and nothing keeps count equal to the size of the
    // list. Either can be unset while the other is present.
    std::optional<std::vector<CheckoutWithregisterModel::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const CreditNote &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &CreditNote::records),
                          Json::integer("count", &CreditNote::count)};
    }
};

/// A credit note of the customer, all texts.
struct LendingNotes
{
    // Not parsed here. Code that adds this amount to a bill has to convert it and decide what an
    // unset or non-numeric text counts as.
    std::optional<QString> creditAmount;
    std::optional<QString> creditFlag;
    std::optional<QString> orderId;

    bool operator==(const LendingNotes &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("creditAmount", &LendingNotes::creditAmount),
                          Json::text("creditFlag", &LendingNotes::creditFlag),
                          Json::text("orderId", &LendingNotes::orderId)};
    }
};

/// The customer's purchase summary at the shop; "loyaltyNotes" carries nothing here.
struct UserShopingInfo
{
    // total, total_prices and avg_purchased_price are taken as given. None is worked out from the
    // others, so changing one leaves the average as it was.
    double total = 0;
    std::optional<QString> max_date;
    std::optional<QString> min_date;
    double total_prices = 0;
    double avg_purchased_price = 0;

    bool operator==(const UserShopingInfo &) const = default;
    static constexpr auto fields()
    {
        using R = UserShopingInfo;
        // alwaysNull takes a key but no member pointer, so loyaltyNotes has a place in the JSON
        // form while nothing of it is kept in the struct or seen by operator==.
        return std::tuple{Json::lenientNumber("total", &R::total),
                          Json::text("max_date", &R::max_date),
                          Json::text("min_date", &R::min_date),
                          Json::lenientNumber("total_prices", &R::total_prices),
                          Json::lenientNumber("avg_purchased_price", &R::avg_purchased_price),
                          Json::alwaysNull("loyaltyNotes")};
    }
};

/// The priced answer to a checkout request.
struct CheckoutResponse
{
    // The amounts are plain doubles that start at 0, so a missing figure looks like a zero one.
    // The texts and nested records are optional and can be unset, except userId and loyaltyNoteId,
    // which are plain texts and can only be empty.
    std::optional<QString> shop_name;
    // Comparing an unset code with a number is simply false: responseCode == 200 fails both for
    // another code and for no code at all, so test for a value where the difference matters.
    std::optional<std::int64_t> responseCode;
    std::optional<QString> authId;
    std::optional<QString> orderId;
    double t_amout = 0;
    double saved_amount = 0;
    std::optional<QString> expected_delivery_time;
    double revenue = 0;
    double cashback_amount = 0;
    double cashback_discount = 0;
    double applied_cashback = 0;
    // JSON keys are case-sensitive and this mixed-case spelling is also the key, so it has to stay
    // letter for letter in fields().
    double Applied_spllitCashBAck = 0;
    double applied_super_cashback = 0;
    double discount = 0;
    double total_saved_amount = 0;
    double total = 0;
    // Three levels can each be missing: this record, its inclusive or notInclusive part, and the
    // list of rates inside inclusive. Test them in turn, because dereferencing an unset optional
    // is undefined behaviour.
    std::optional<CheckoutWithregisterModel::GstDetail> gst_detail;
    double gst_exclusive = 0;
    double s_tax = 0;
    double delivery_charge = 0;
    double discountPercentage = 0;
    double max_disc = 0;
    // A whole number that can be unset, while discountPercentage above is a double that starts at
    // 0.
    std::optional<std::int64_t> cashback_discount_percentage;
    double cashback_available = 0;
    // The address and the name below can hold the literal text "null" as well as being unset, so
    // pass them through shownCustomerText before showing them.
    std::optional<QString> customer_address;
    std::optional<QString> customer_name;
    double cashback_can_get = 0;
    QString userId;
    std::optional<QString> date;
    // A single note with its amount as text, whereas creditNote further down holds a list with
    // numeric amounts. Both can be set at once, and nothing here reconciles them.
    std::optional<LendingNotes> lendingNotes;
    std::optional<UserShopingInfo> user_shoping_info;
    double loyaltyAmountUsed = 0;
    QString loyaltyNoteId;
    std::optional<CreditNote> creditNote;
    std::optional<QString> mobile;
    std::optional<QString> gstno;
    std::optional<QString> updateName;
    std::optional<QString> customer_state;

    bool operator==(const CheckoutResponse &) const = default;
    static constexpr auto fields()
    {
        using R = CheckoutResponse;
        // The entries follow the order of the members, which makes a forgotten one easy to spot
        // when a member is added.
        return std::tuple{
            Json::text("shop_name", &R::shop_name),
            Json::integer("responseCode", &R::responseCode),
            Json::text("authId", &R::authId),
            Json::text("orderId", &R::orderId),
            Json::parsedNumber("t_amout", &R::t_amout),
            Json::lenientNumber("saved_amount", &R::saved_amount),
            Json::text("expected_delivery_time", &R::expected_delivery_time),
            Json::lenientNumber("revenue", &R::revenue),
            Json::lenientNumber("cashback_amount", &R::cashback_amount),
            Json::lenientNumber("cashback_discount", &R::cashback_discount),
            Json::lenientNumber("applied_cashback", &R::applied_cashback),
            Json::lenientNumber("Applied_spllitCashBAck", &R::Applied_spllitCashBAck),
            Json::lenientNumber("applied_super_cashback", &R::applied_super_cashback),
            Json::lenientNumber("discount", &R::discount),
            Json::lenientNumber("total_saved_amount", &R::total_saved_amount),
            Json::lenientNumber("total", &R::total),
            Json::record("gst_detail", &R::gst_detail),
            Json::lenientNumber("gst_exclusive", &R::gst_exclusive),
            Json::lenientNumber("s_tax", &R::s_tax),
            Json::lenientNumber("delivery_charge", &R::delivery_charge),
            Json::lenientNumber("discountPercentage", &R::discountPercentage),
            Json::lenientNumber("max_disc", &R::max_disc),
            Json::integer("cashback_discount_percentage", &R::cashback_discount_percentage),
            Json::lenientNumber("cashback_available", &R::cashback_available),
            Json::text("customer_address", &R::customer_address),
            Json::text("customer_name", &R::customer_name),
            Json::lenientNumber("cashback_can_get", &R::cashback_can_get),
            Json::textForm("userId", &R::userId),
            Json::text("date", &R::date),
            Json::record("lendingNotes", &R::lendingNotes),
            Json::record("user_shoping_info", &R::user_shoping_info),
            Json::lenientNumber("loyaltyAmountUsed", &R::loyaltyAmountUsed),
            Json::textForm("loyaltyNoteId", &R::loyaltyNoteId),
            Json::record("creditNote", &R::creditNote),
            Json::text("mobile", &R::mobile),
            Json::text("gstno", &R::gstno),
            Json::text("updateName", &R::updateName),
            Json::text("customer_state", &R::customer_state)};
    }
};

/// A customer's name or address from a checkout reply as the counter shows it: empty when the
/// reply has none, only blanks, or the text "null" (what the local checkout gives for a
/// customer it has just created); otherwise the text as it stands.
inline QString shownCustomerText(const std::optional<QString> &text)
{
    // This test has to come first: the next step reads through the optional, which is undefined
    // when it is unset.
    if (!text)
        return QString();
    // The trimmed copy serves the tests only. " Main Road " passes them and is returned with its
    // blanks, while " null " is trimmed to "null" and gives an empty text.
    const QString given = text->trimmed();
    // The match is case-sensitive and takes in the whole trimmed text, so "NULL" and "null road"
    // are both returned unchanged.
    return given.isEmpty() || given == u"null" ? QString() : *text;
}

/// The customer's earlier credit entry settled with a bill.
struct PastCredit
{
    // Required inside this record, so the absence of an earlier entry is expressed by leaving
    // CheckoutUpdateModel::Info::pastCredit unset, not by an amount of 0.
    double pastAmount = 0;
    std::optional<QString> pastFlag;
    std::optional<QString> orderId;

    bool operator==(const PastCredit &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::requiredNumber("pastAmount", &PastCredit::pastAmount),
                          Json::text("pastFlag", &PastCredit::pastFlag),
                          Json::text("orderId", &PastCredit::orderId)};
    }
};

/// What is done with the rest of a bill: "CR" books it as credit, any other action leaves it
/// pending.
struct Creditdata
{
    // Has no default. A Creditdata built without an action holds an empty text, which falls under
    // "any other action" and so means pending; set "CR" explicitly to book credit.
    QString action;
    double amount = 0;

    bool operator==(const Creditdata &) const = default;
    static constexpr auto fields()
    {
        // Both keys are required, in line with the plain members, which have no unset state to
        // fall back on.
        return std::tuple{Json::requiredText("action", &Creditdata::action),
                          Json::requiredNumber("amount", &Creditdata::amount)};
    }
};

namespace CheckoutUpdateModel {
/// The checkout update of a bill, as the payment panel builds it and the local engine stores it.
struct Info
{
    // A default-built update already describes a counter sale: state "purchased", payment "self",
    // type "POS", payment_type "POS_PAY", empId "1". The order, shop and customer have no
    // defaults, and the amounts start at 0, so the builder has to fill those in for each bill.
    double cashback_deduct = 0;
    QString clintType = QStringLiteral("andoidPos");
    std::optional<Creditdata> creditdata;
    // Kept as raw JSON, like past_credit, past_pending and pending_value, so code that reads one
    // has to check what kind of value it holds. These stand beside the typed creditdata and
    // pastCredit, and nothing here keeps the two forms in agreement.
    Json::Value credit_value;
    // Optional, so no discount stays distinct from a discount of 0; instant_discount, a plain
    // double, cannot make that difference.
    std::optional<double> discount;
    QString empId = QStringLiteral("1");
    std::optional<QString> ingredient;
    double instant_discount = 0;
    std::optional<double> loyaltyAmountUsed;
    std::optional<QString> order_id;
    std::optional<PastCredit> pastCredit;
    Json::Value past_credit;
    std::optional<QString> past_orderId;
    Json::Value past_pending;
    QString payment = QStringLiteral("self");
    // The same text is passed as the fallback in fields(). Change both together, or a
    // default-built record and its JSON description will disagree.
    std::optional<QString> payment_type = QStringLiteral("POS_PAY");
    Json::Value pending_value;
    std::optional<QString> shop_id;
    double spllit_cashback_deduct = 0;
    QString state = QStringLiteral("purchased");
    double subtotal = 0;
    double super_cashback_deduct = 0;
    double total = 0;
    QString type = QStringLiteral("POS");
    QString usedLoyaltyNoteId;
    // Held as text but described with wholeNumberText, unlike the other texts here, so fill it
    // with the digits of a whole number such as "42".
    QString userId;
    std::optional<QString> authId;
    std::optional<QString> auth_id;
    // The JSON key is "pay-modes". A C++ identifier cannot contain a hyphen, so the names differ
    // and a search for one does not find the other.
    Json::Value payModes;
    // Optional, yet it starts as the text "0": has_value() is true on a fresh record and says
    // nothing about whether an invoice id was assigned.
    std::optional<QString> invoiceId = QStringLiteral("0");
    // A text that starts at "0", unlike the other amounts in this record, which are numbers, so
    // rounding arithmetic has to convert it on the way in and out.
    QString RoundoffAmount = QStringLiteral("0");

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        // Amounts do not share one converter: total and instant_discount are required, subtotal
        // uses numberTextOrZero, and the cashback deductions use numberOrZero. Since updates are
        // stored in this form, swapping a converter can affect how existing rows are read.
        return std::tuple{Json::numberOrZero("cashback_deduct", &R::cashback_deduct),
                          Json::requiredText("clintType", &R::clintType),
                          Json::record("creditdata", &R::creditdata),
                          Json::any("credit_value", &R::credit_value),
                          Json::number("discount", &R::discount),
                          Json::textForm("empId", &R::empId),
                          Json::text("ingredient", &R::ingredient),
                          Json::requiredNumber("instant_discount", &R::instant_discount),
                          Json::number("loyaltyAmountUsed", &R::loyaltyAmountUsed),
                          Json::text("order_id", &R::order_id),
                          Json::record("pastCredit", &R::pastCredit),
                          Json::any("past_credit", &R::past_credit),
                          Json::text("past_orderId", &R::past_orderId),
                          Json::any("past_pending", &R::past_pending),
                          Json::requiredText("payment", &R::payment),
                          Json::textOr("payment_type", &R::payment_type, "POS_PAY"),
                          Json::any("pending_value", &R::pending_value),
                          Json::text("shop_id", &R::shop_id),
                          Json::numberOrZero("spllit_cashback_deduct", &R::spllit_cashback_deduct),
                          Json::requiredText("state", &R::state),
                          Json::numberTextOrZero("subtotal", &R::subtotal),
                          Json::numberOrZero("super_cashback_deduct", &R::super_cashback_deduct),
                          Json::requiredNumber("total", &R::total),
                          Json::requiredText("type", &R::type),
                          Json::textForm("usedLoyaltyNoteId", &R::usedLoyaltyNoteId),
                          Json::wholeNumberText("userId", &R::userId),
                          Json::text("authId", &R::authId),
                          Json::text("auth_id", &R::auth_id),
                          Json::object("pay-modes", &R::payModes),
                          Json::text("invoiceId", &R::invoiceId),
                          Json::textForm("RoundoffAmount", &R::RoundoffAmount)};
    }
};
}

/// A just-completed bill handed to the A4 invoice screen; never sent, never stored.
struct SellerProductlist
{
    // Both lists are plain vectors that start empty, so they can be walked without a test. The
    // lines are the same Product type as in the request, which means price and selling_price are
    // still texts here.
    std::vector<BusinessBillingSellerDetails> sellerlist;
    std::vector<Product> productForCheckout;

    bool operator==(const SellerProductlist &) const = default;
    static constexpr auto fields()
    {
        // listOrEmpty goes with a plain vector and list with an optional one, so making either
        // member optional means changing its converter as well.
        return std::tuple{Json::listOrEmpty("sellerlist", &SellerProductlist::sellerlist),
                          Json::listOrEmpty("productForCheckout",
                                            &SellerProductlist::productForCheckout)};
    }
};
