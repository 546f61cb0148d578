/*
 * Ties the session's JSON to plain value structs. Each record keeps its data in public members and
 * lists, in a static fields(), the JSON keys with pointers to the members that hold them, so
 * generic code can walk the tuple without knowing the record. LoginResponse is the outermost
 * record and nests the others: payment modes, menu tabs, seller blocks and a Category, which in
 * turn holds ShopCategory::Records. The nested types are defined first because std::optional needs
 * its type complete where the member is declared. Each record also has a defaulted operator==, so
 * two whole sessions compare in one expression.
 */
#pragma once

// The session record of both logins and its parts. Stored as JSON text under "shop_info"
// (without the password) and rebuilt from it wherever a shop id is needed (backend/session.h).

#include "json/record.h"

/// One payment mode the shop offers; an element of LoginResponse::paymentMode.
struct PaymentMode
{
    // A plain QString cannot tell a key that was absent from one with an empty text. It pairs with
    // requiredText below, and code can use it without a presence check.
    QString paymentMode;
    QString paymodeId;
    QString Flag;

    /// The payment-mode administration's records share this name; they are defined with it.
    struct Info;
    // Info and Records stay incomplete types for code that includes only this header. Such code
    // can name them in pointers or references, but holding one by value needs the header that
    // defines them.
    struct Records;

    // Modes that differ only in Flag are unequal. To look a mode up by its id, compare paymodeId
    // instead of the whole record.
    bool operator==(const PaymentMode &) const = default;
    static constexpr auto fields()
    {
        // The key is the string literal, not the member's name. Renaming a member leaves the JSON
        // as it is, while changing a literal loses the value in sessions already stored under the
        // old key.
        return std::tuple{Json::requiredText("paymentMode", &PaymentMode::paymentMode),
                          Json::requiredText("paymodeId", &PaymentMode::paymodeId),
                          Json::requiredText("Flag", &PaymentMode::Flag)};
    }
};

/// One menu tab the signed-in staff member may open.
struct AccessTabs
{
    // An entry without an id and one with an empty id are distinct: std::nullopt and "" compare
    // unequal. Check for a value before using *, which is undefined on an empty optional.
    std::optional<QString> tabId;

    bool operator==(const AccessTabs &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("tabId", &AccessTabs::tabId)}; }
};

namespace ShopCategory {
/// One product category: a row of the category fetch and of the session's categories.
struct Records
{
    std::optional<QString> categoryId;
    std::optional<QString> parent_categoryID;
    // Held as a JSON value, not as a text, so the member's type does not fix what kind of value it
    // is. Look at the kind before showing it as a name.
    Json::Value Name;
    std::optional<QString> boost;
    std::optional<QString> categoryDescription;
    std::optional<QString> shopId;
    // A flag kept as text inside an optional. Testing the optional itself only asks whether a
    // value is there: one that holds "0" still converts to true, so compare the text.
    std::optional<QString> homeDelivery;
    std::optional<QString> discountEnable;
    std::optional<QString> genric_id;
    std::optional<QString> image;
    std::optional<QString> isImage;
    std::optional<QString> createdTime;

    // Relies on Json::Value having its own operator==. Without one this operator would be deleted,
    // and with it those of Category and LoginResponse, which compare these rows.
    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        // homeDelivery, discountEnable and isImage go through flagText, the other optional texts
        // through text. The members have the same type either way, so the declaration does not
        // show which helper a key needs; keep the pairing when an entry is moved or copied.
        return std::tuple{Json::text("categoryId", &Records::categoryId),
                          Json::text("parent_categoryID", &Records::parent_categoryID),
                          Json::any("Name", &Records::Name),
                          Json::text("boost", &Records::boost),
                          Json::text("categoryDescription", &Records::categoryDescription),
                          Json::text("shopId", &Records::shopId),
                          Json::flagText("homeDelivery", &Records::homeDelivery),
                          Json::flagText("discountEnable", &Records::discountEnable),
                          Json::text("genric_id", &Records::genric_id),
                          Json::text("image", &Records::image),
                          Json::flagText("isImage", &Records::isImage),
                          Json::text("createdTime", &Records::createdTime)};
    }
};
}

/// The shop's categories, as the session carries them and the category fetch answers.
struct Category
{
    // No list (std::nullopt) and a list without rows are different states and compare unequal.
    // Check for the list before looping over it; an empty one then needs no special case.
    std::optional<std::vector<ShopCategory::Records>> records;
    // Carried beside the list and not tied to it: adding or removing a row leaves count as it was.
    // Take loop bounds from records->size().
    std::optional<std::int64_t> count;

    bool operator==(const Category &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &Category::records),
                          Json::integer("count", &Category::count)};
    }
};

/// One seller block offered on the A4 invoice (keys with blanks as on the wire).
struct BusinessBillingSellerDetails
{
    std::optional<QString> id;
    std::optional<QString> shopId;
    std::optional<QString> companyName;
    std::optional<QString> address;
    std::optional<QString> gstNo;
    std::optional<QString> bankName;
    std::optional<QString> bankBranch;
    std::optional<QString> ifsCode;
    std::optional<QString> accountNo;

    bool operator==(const BusinessBillingSellerDetails &) const = default;
    static constexpr auto fields()
    {
        using R = BusinessBillingSellerDetails;
        // The last five keys contain blanks and differ in their capitals, as in "Bank Name" beside
        // "bank Branch". They cannot be derived from the member names, so copy them exactly. The
        // tax number's key here is "GST No", while LoginResponse uses "gstNo" for its own.
        return std::tuple{Json::text("id", &R::id),
                          Json::text("shopId", &R::shopId),
                          Json::text("companyName", &R::companyName),
                          Json::text("address", &R::address),
                          Json::text("GST No", &R::gstNo),
                          Json::text("Bank Name", &R::bankName),
                          Json::text("bank Branch", &R::bankBranch),
                          Json::text("IFS Code", &R::ifsCode),
                          Json::text("Account No", &R::accountNo)};
    }
};

/// The reply of both logins and the stored session. The login reply's "password" has no
/// field: the reader skips it and the writer can never write it.
struct LoginResponse
{
    // The plain QString members are those bound with requiredText; the optional texts use text or
    // flagText. Making a value optional or required therefore concerns two places, the declaration
    // here and its entry in fields().
    QString shopId;
    QString name;
    std::optional<QString> mgd;
    std::optional<QString> sgd;
    std::optional<QString> hdgdiscount;
    std::optional<QString> maxDiscount;
    std::optional<QString> scanDiscount;
    std::optional<QString> homeDeliveryDiscount;
    // Not to be confused with gst and gst_billing further down. The three have separate keys, and
    // only gst is a required text.
    std::optional<QString> gstNo;
    std::optional<QString> paytmEnable;
    std::optional<QString> homeDelivery;
    std::optional<QString> area;
    std::optional<QString> mobile;
    std::optional<QString> email;
    std::optional<QString> address;
    QString latitude;
    QString longitude;
    std::optional<QString> image;
    std::optional<QString> boost;
    std::optional<QString> description;
    std::optional<QString> entryCode;
    std::optional<QString> exitCode;
    std::optional<QString> entryTime;
    std::optional<QString> exitTime;
    std::optional<QString> tax;
    std::optional<QString> shopCode;
    std::optional<QString> zoneId;
    std::optional<QString> gcmId;
    std::optional<QString> minimum_order;
    std::optional<QString> deliveryCharge;
    std::optional<QString> isDeliveryEnable;
    std::optional<QString> tag;
    std::optional<QString> shop_type;
    std::optional<QString> badge;
    std::optional<QString> review;
    std::optional<QString> createdTime;
    QString gst;
    std::optional<QString> tdr;
    std::optional<QString> deal;
    std::optional<QString> scan;
    std::optional<QString> sub_discount;
    std::optional<QString> sub_cb;
    std::optional<QString> sub_area;
    std::optional<QString> pay;
    std::optional<QString> cashback_condition;
    std::optional<QString> webkey;
    std::optional<QString> creditModel;
    QString skipNumber;
    QString printerSize;
    std::optional<QString> debug;
    std::optional<QString> isUserNameSearch;
    QString ProductAddedWhileBilling;
    std::optional<QString> fcp;
    std::optional<QString> expectedDeliveryTime;
    std::optional<QString> deliveryRating;
    std::optional<QString> productRating;
    std::optional<QString> ratingCount;
    std::optional<QString> aolq;
    std::optional<QString> payment_opt;
    std::optional<QString> product_page;
    std::optional<QString> disable_shop;
    std::optional<QString> disable_reason;
    std::optional<QString> masterHomeDelivery;
    std::optional<QString> ingredient;
    std::optional<QString> printGst;
    std::optional<QString> editMrpSpOnBilling;
    std::optional<QString> customerGst;
    std::optional<QString> createStaffFlag;
    std::optional<QString> roge;
    std::optional<QString> editQty;
    std::optional<QString> receipt_pdf;
    std::optional<QString> isTable;
    std::optional<QString> discount_apply;
    std::optional<QString> loyalty;
    std::optional<QString> productByUser;
    std::optional<QString> multiStore;
    std::optional<QString> reminder;
    std::optional<QString> staffId;
    // This list and access_tabs have no optional around them. A shop without entries has an empty
    // vector, so loops need no presence check.
    std::vector<PaymentMode> paymentMode;
    std::vector<AccessTabs> access_tabs;
    std::optional<QString> staff_roleId;
    // Two levels can be absent here, the category block and the list inside it. Check category
    // first and then category->records before reading a row.
    std::optional<Category> category;
    // Unlike paymentMode, this list can be absent as well as empty, which is why its entry is
    // listOrNull and not listOrEmpty.
    std::optional<std::vector<BusinessBillingSellerDetails>> businessBillingSellerDetails;
    std::optional<QString> gst_billing;

    // Goes down into the nested lists, so one changed category row makes two sessions unequal. It
    // does not consult fields(): a member without an entry there still counts, and a session
    // rebuilt from JSON would differ from the original once that member held anything but its
    // default.
    bool operator==(const LoginResponse &) const = default;
    static constexpr auto fields()
    {
        using R = LoginResponse;
        // An entry here puts its member into the stored session text as well as into the login
        // reply's reading. A value that must not be stored has to stay out of this tuple, and a
        // new setting that should survive storing needs both a member and an entry.
        return std::tuple{
            Json::requiredText("shopId", &R::shopId),
            Json::requiredText("name", &R::name),
            Json::text("mgd", &R::mgd),
            Json::text("sgd", &R::sgd),
            Json::text("hdgdiscount", &R::hdgdiscount),
            Json::text("maxDiscount", &R::maxDiscount),
            Json::text("scanDiscount", &R::scanDiscount),
            Json::text("homeDeliveryDiscount", &R::homeDeliveryDiscount),
            Json::text("gstNo", &R::gstNo),
            Json::text("paytmEnable", &R::paytmEnable),
            Json::flagText("homeDelivery", &R::homeDelivery),
            Json::text("area", &R::area),
            Json::text("mobile", &R::mobile),
            Json::text("email", &R::email),
            Json::text("address", &R::address),
            Json::requiredText("latitude", &R::latitude),
            Json::requiredText("longitude", &R::longitude),
            Json::text("image", &R::image),
            Json::text("boost", &R::boost),
            Json::text("description", &R::description),
            Json::text("entryCode", &R::entryCode),
            Json::text("exitCode", &R::exitCode),
            Json::text("entryTime", &R::entryTime),
            Json::text("exitTime", &R::exitTime),
            Json::text("tax", &R::tax),
            Json::text("shopCode", &R::shopCode),
            Json::text("zoneId", &R::zoneId),
            Json::text("gcmId", &R::gcmId),
            Json::text("minimum_order", &R::minimum_order),
            Json::text("deliveryCharge", &R::deliveryCharge),
            Json::text("isDeliveryEnable", &R::isDeliveryEnable),
            Json::text("tag", &R::tag),
            Json::text("shop_type", &R::shop_type),
            Json::text("badge", &R::badge),
            Json::text("review", &R::review),
            Json::text("createdTime", &R::createdTime),
            Json::requiredText("gst", &R::gst),
            Json::text("tdr", &R::tdr),
            Json::text("deal", &R::deal),
            Json::text("scan", &R::scan),
            Json::text("sub_discount", &R::sub_discount),
            Json::text("sub_cb", &R::sub_cb),
            Json::text("sub_area", &R::sub_area),
            Json::text("pay", &R::pay),
            Json::text("cashback_condition", &R::cashback_condition),
            Json::text("webkey", &R::webkey),
            Json::flagText("creditModel", &R::creditModel),
            Json::requiredText("skipNumber", &R::skipNumber),
            Json::requiredText("printerSize", &R::printerSize),
            Json::text("debug", &R::debug),
            Json::flagText("isUserNameSearch", &R::isUserNameSearch),
            Json::requiredText("ProductAddedWhileBilling", &R::ProductAddedWhileBilling),
            Json::text("fcp", &R::fcp),
            Json::text("expectedDeliveryTime", &R::expectedDeliveryTime),
            Json::text("deliveryRating", &R::deliveryRating),
            Json::text("productRating", &R::productRating),
            Json::text("ratingCount", &R::ratingCount),
            Json::text("aolq", &R::aolq),
            Json::text("payment_opt", &R::payment_opt),
            Json::text("product_page", &R::product_page),
            Json::text("disable_shop", &R::disable_shop),
            Json::text("disable_reason", &R::disable_reason),
            Json::text("masterHomeDelivery", &R::masterHomeDelivery),
            Json::text("ingredient", &R::ingredient),
            Json::flagText("printGst", &R::printGst),
            Json::flagText("editMrpSpOnBilling", &R::editMrpSpOnBilling),
            Json::text("customerGst", &R::customerGst),
            Json::text("createStaffFlag", &R::createStaffFlag),
            Json::flagText("roge", &R::roge),
            Json::text("editQty", &R::editQty),
            Json::text("receipt_pdf", &R::receipt_pdf),
            Json::text("isTable", &R::isTable),
            Json::text("discount_apply", &R::discount_apply),
            Json::text("loyalty", &R::loyalty),
            Json::text("productByUser", &R::productByUser),
            Json::text("multiStore", &R::multiStore),
            Json::text("reminder", &R::reminder),
            Json::text("staffId", &R::staffId),
            Json::listOrEmpty("paymentMode", &R::paymentMode),
            Json::listOrEmpty("access_tabs", &R::access_tabs),
            Json::text("staff_roleId", &R::staff_roleId),
            Json::record("category", &R::category),
            Json::listOrNull("businessBillingSellerDetails", &R::businessBillingSellerDetails),
            Json::text("gst_billing", &R::gst_billing)};
    }
};
