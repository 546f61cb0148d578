/*
 * Value records for the counter's product panels and customer search, each with public members and
 * a static fields() that ties JSON keys to member pointers and picks a converter for each.
 * Requests wrap one Info record under the key "info"; replies wrap a list, apart from the one that
 * returns a new catalogue id. ProductResponse holds a plain vector, while the other list replies
 * hold an optional one that has to be tested before use. Nothing is checked or computed here:
 * apart from member defaults and a few fixed texts, the records carry what they are given.
 */
#pragma once

// Products as the billing counter sees them: the lookup by name or barcode, the favourite,
// category and top-selling panels, a product created while billing, and the customer search.

#include "json/record.h"

namespace BillingPage {
/// One product found by the counter's lookup; ten keys are required.
struct Products
{
    // The ten required keys are exactly the ten plain QString members; the others are optional and
    // need a test before use. Prices, discount and stock are texts even where required, so the
    // caller converts them before doing arithmetic.
    QString productCatelogId;
    QString shopId;
    std::optional<QString> datetime;
    std::optional<QString> updated_time;
    QString productName;
    QString barcode;
    std::optional<QString> hsn;
    std::optional<QString> categoryId;
    std::optional<QString> IsActive;
    std::optional<QString> homeDelivery;
    std::optional<QString> quantity;
    std::optional<QString> purchaseprice;
    QString price;
    QString sellingPrice;
    QString discount;
    std::optional<QString> description;
    std::optional<QString> productType;
    QString openStock;
    std::optional<QString> weight;
    QString isMeasurable;
    QString MeasureUnit;
    std::optional<QString> image;
    std::optional<QString> IsImage;
    std::optional<QString> boost;
    // Optional, so it cannot serve to identify a product on its own; productCatelogId is the id
    // that is required.
    std::optional<QString> productId;
    std::optional<QString> gstPercent;
    std::optional<QString> isAdded;
    std::optional<QString> empId;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> restrictQty;
    std::optional<QString> cartMinAmount;
    std::optional<QString> rouge;
    std::optional<QString> offer_product;
    std::optional<QString> offer_present;
    std::optional<QString> cess;
    std::optional<QString> expiry_date;

    bool operator==(const Products &) const = default;
    static constexpr auto fields()
    {
        using R = Products;
        // IsActive, homeDelivery and rouge go through flagText, while isMeasurable and openStock
        // use requiredText and isAdded uses text. ProductFav makes a different choice for
        // isMeasurable and openStock, so do not copy entries from one description to the other
        // unchecked.
        return std::tuple{Json::requiredText("productCatelogId", &R::productCatelogId),
                          Json::requiredText("shopId", &R::shopId),
                          Json::text("datetime", &R::datetime),
                          Json::text("updated_time", &R::updated_time),
                          Json::requiredText("productName", &R::productName),
                          Json::requiredText("barcode", &R::barcode),
                          Json::text("hsn", &R::hsn),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::text("quantity", &R::quantity),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::requiredText("price", &R::price),
                          Json::requiredText("sellingPrice", &R::sellingPrice),
                          Json::requiredText("discount", &R::discount),
                          Json::text("description", &R::description),
                          Json::text("productType", &R::productType),
                          Json::requiredText("openStock", &R::openStock),
                          Json::text("weight", &R::weight),
                          Json::requiredText("isMeasurable", &R::isMeasurable),
                          Json::requiredText("MeasureUnit", &R::MeasureUnit),
                          Json::text("image", &R::image),
                          Json::text("IsImage", &R::IsImage),
                          Json::text("boost", &R::boost),
                          Json::text("productId", &R::productId),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::text("isAdded", &R::isAdded),
                          Json::text("empId", &R::empId),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("restrictQty", &R::restrictQty),
                          Json::text("cartMinAmount", &R::cartMinAmount),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("offer_product", &R::offer_product),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("cess", &R::cess),
                          Json::text("expiry_date", &R::expiry_date)};
    }
};
}

/// The counter lookup's reply; "products" absent or null reads as an empty list.
struct ProductResponse
{
    // A plain vector can be looped over at once, but it cannot tell a reply that left the key out
    // from one that found no product.
    std::vector<BillingPage::Products> products;

    bool operator==(const ProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::listOrEmpty("products", &ProductResponse::products)};
    }
};

/// One favourite, category or top-selling product. Its JSON text is also kept in the
/// preference store by the counter's panels, so reader and writer round-trip.
struct ProductFav
{
    // Unlike BillingPage::Products, all members are optional, so a panel has to test even the name
    // and the price. There is no member for hsn, cess or expiry_date, and turning a Products into
    // a ProductFav loses them.
    std::optional<QString> productCatelogId;
    std::optional<QString> productName;
    std::optional<QString> categoryId;
    std::optional<QString> barcode;
    std::optional<QString> price;
    std::optional<QString> sellingPrice;
    std::optional<QString> purchaseprice;
    // A favourite built without a quantity counts as one unit. The fallback in fields() repeats
    // this "1", so change the two together.
    std::optional<QString> quantity = QStringLiteral("1");
    std::optional<QString> shopId;
    std::optional<QString> homeDelivery;
    std::optional<QString> IsActive;
    std::optional<QString> isAdded;
    std::optional<QString> openStock;
    // The member begins with a lower-case letter but the first key is "MeasureUnit". fields() also
    // passes "measureUnit" as a second key, in the way Product does with "hsn_number".
    std::optional<QString> measureUnit;
    std::optional<QString> discount;
    std::optional<QString> gstPercent;
    std::optional<QString> isMeasurable;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> weight;
    std::optional<QString> rouge;

    // An unset member and one holding an empty text are unequal, and quantity takes part with its
    // default: a fresh record differs from one whose quantity was reset.
    bool operator==(const ProductFav &) const = default;
    static constexpr auto fields()
    {
        using R = ProductFav;
        // Since the panels keep this JSON text in the preference store, the keys are a stored
        // format: renaming one affects lists that were saved earlier, not just replies from the
        // back end.
        return std::tuple{Json::text("productCatelogId", &R::productCatelogId),
                          Json::text("productName", &R::productName),
                          Json::text("categoryId", &R::categoryId),
                          Json::text("barcode", &R::barcode),
                          Json::text("price", &R::price),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::textOr("quantity", &R::quantity, "1"),
                          Json::text("shopId", &R::shopId),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::text("isAdded", &R::isAdded),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("MeasureUnit", &R::measureUnit, "measureUnit"),
                          Json::text("discount", &R::discount),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("weight", &R::weight),
                          Json::flagText("rouge", &R::rouge)};
    }
};

/// The shop's favourites; a reply without "products" has no list (a 400 reply, say).
struct FavoriteProductsResponse
{
    // An empty list that was received is still a set optional, so testing products alone does not
    // show that there is something to display; check that the vector is not empty as well.
    std::optional<std::vector<ProductFav>> products;

    bool operator==(const FavoriteProductsResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("products", &FavoriteProductsResponse::products)};
    }
};

/// The products of one category.
struct CategoryWiseProductResponse
{
    // The key is "product_detail" here and "products" in the favourites, though the elements are
    // the same ProductFav. Read with the wrong type, a reply would leave its list unset.
    std::optional<std::vector<ProductFav>> product_detail;

    bool operator==(const CategoryWiseProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("product_detail", &CategoryWiseProductResponse::product_detail)};
    }
};

/// The shop's top-selling products, built by the local shop database only.
struct TopSellingProductResponse
{
    // Same key and element type as CategoryWiseProductResponse, yet a separate type: the records
    // cannot be assigned to each other, but their lists can.
    std::optional<std::vector<ProductFav>> product_detail;

    bool operator==(const TopSellingProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("product_detail", &TopSellingProductResponse::product_detail)};
    }
};

namespace AddProductWhileBillingPkg {
/// A product created at the counter. Four keys are always written with fixed values; the
/// fields keep what the dialog set (the local shop database stores the fields).
struct Info
{
    // Only the fields with initialisers are filled in a fresh record: categoryId "1", gstPercent
    // "0", homeDelivery "N" and isAdded "Y". The dialog supplies the rest, and what it leaves out
    // stays unset.
    std::optional<QString> shopId;
    std::optional<QString> MeasureUnit;
    std::optional<QString> barcode;
    std::optional<QString> categoryId = QStringLiteral("1");
    std::optional<QString> discount;
    std::optional<QString> empId;
    // The dialog may replace this default, and the two uses then part ways: with "18" here the
    // local shop database gets "18", while the JSON still says "0".
    std::optional<QString> gstPercent = QStringLiteral("0");
    std::optional<QString> homeDelivery = QStringLiteral("N");
    std::optional<QString> isAdded = QStringLiteral("Y");
    std::optional<QString> isMeasurable;
    std::optional<QString> openStock;
    std::optional<QString> price;
    std::optional<QString> productName;
    std::optional<QString> sellingPrice;
    std::optional<QString> weight;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        // Each fixedText entry repeats the initialiser of its member, so an untouched record has
        // the same values in its fields and its JSON. Because the written text ignores later
        // changes to those four fields, it cannot be used to recover what the dialog set.
        return std::tuple{Json::text("shopId", &R::shopId),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("barcode", &R::barcode),
                          Json::fixedText("categoryId", &R::categoryId, "1"),
                          Json::text("discount", &R::discount),
                          Json::text("empId", &R::empId),
                          Json::fixedText("gstPercent", &R::gstPercent, "0"),
                          Json::fixedText("homeDelivery", &R::homeDelivery, "N"),
                          Json::fixedText("isAdded", &R::isAdded, "Y"),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("price", &R::price),
                          Json::text("productName", &R::productName),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("weight", &R::weight)};
    }
};
}

/// The body of the add-product call: {"info": AddProductWhileBillingPkg::Info}.
struct AddProductWhileBillingRequest
{
    // Held by value, so a default-built request already carries an Info with its four defaults.
    AddProductWhileBillingPkg::Info info;

    bool operator==(const AddProductWhileBillingRequest &) const = default;
    static constexpr auto fields()
    {
        // One entry still has to be returned as a tuple, so that a record with a single key has
        // the same form of description as a larger one.
        return std::tuple{Json::record("info", &AddProductWhileBillingRequest::info)};
    }
};

/// The created product's catalogue id; no id means the product was not created.
struct InsertAddedProductResponse
{
    // Test for a value before using the id; an unset optional is the only sign of failure in this
    // record.
    std::optional<QString> catelogId;

    bool operator==(const InsertAddedProductResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::textFormOrNull("catelogId", &InsertAddedProductResponse::catelogId)};
    }
};

namespace CustomerSearchPkj {
/// What the customer search looks for: `mobile` or `userName`, the other left null.
struct Info
{
    // Nothing here enforces the choice between mobile and userName. The caller has to set one and
    // leave the other unset, and clear the old one when the same record is used for a second
    // search.
    std::optional<QString> shopId;
    std::optional<QString> mobile;
    std::optional<QString> userName;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId),
                          Json::text("mobile", &Info::mobile),
                          Json::text("userName", &Info::userName)};
    }
};
}

/// The body of the customer search: {"info": CustomerSearchPkj::Info}, info left out when unset.
struct CustomerSearch
{
    // Unset in a default-built search, so assign an Info before filling in its members: writing
    // through info-> while it is unset is undefined behaviour.
    std::optional<CustomerSearchPkj::Info> info;

    bool operator==(const CustomerSearch &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &CustomerSearch::info)}; }
};

/// One customer found.
struct Users
{
    // Either member can be unset, so a customer may come back with a number and no name, or the
    // reverse; test both before showing them.
    std::optional<QString> mobile;
    std::optional<QString> name;

    bool operator==(const Users &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("mobile", &Users::mobile), Json::text("name", &Users::name)};
    }
};

/// The customers found, in the order received.
struct CustomerSearchResponse
{
    // Unset when the reply had no list, which differs from a search that found nobody and returned
    // an empty one. The order of the entries counts in operator== too, so the same customers in
    // another sequence are unequal.
    std::optional<std::vector<Users>> users;

    bool operator==(const CustomerSearchResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("users", &CustomerSearchResponse::users)};
    }
};
