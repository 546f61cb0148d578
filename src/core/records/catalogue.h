/*
 * Defines the request bodies and replies of the catalogue calls as plain value structs that
 * describe their own JSON form. Each struct pairs its members with a defaulted comparison and a
 * static fields(), whose tuple ties JSON keys to pointers to members through the Json helpers.
 * Most calls nest an Info under "info" in a request struct, while the category fetch puts its key
 * at the top level. List replies hold an optional vector of records, usually beside a count. The
 * structs keep no shared state and check no values, so filling the right members before a call is
 * up to the caller.
 */
#pragma once

// The catalogue's records: product pages and their removal, the free-product list, the
// upload lookup, a new product, a product change, and the category fetch and creation.

#include "json/record.h"
#include "records/session.h"

namespace ShopProductInfoModel {
/// One page of one product list. All four keys are always written, null where unset;
/// `offset` is a page number counted from 1.
struct Info
{
    // An unset optional and a set but empty text are two different states: the first is null in
    // the JSON, and the two compare unequal.
    std::optional<QString> shopId;
    std::optional<QString> type;
    // Has no default, so the caller must set it, with 1 for the first page. The free-product
    // question further down starts at 1 by itself.
    std::optional<std::int64_t> offset;
    std::optional<QString> categoryId;

    // A member added to the struct joins this comparison without further work, but it reaches the
    // JSON only once fields() names it too.
    bool operator==(const Info &) const = default;
    // Needs no object: the descriptors hold pointers to members, so one tuple describes all
    // instances. The return type is deduced, so the body has to stay in the header, ahead of its
    // users.
    static constexpr auto fields()
    {
        // The key text and the member pointer are independent. The compiler catches a renamed
        // member, but a mistyped key compiles and simply becomes a different JSON key.
        return std::tuple{Json::text("shopId", &Info::shopId), Json::text("type", &Info::type),
                          Json::integer("offset", &Info::offset),
                          Json::text("categoryId", &Info::categoryId)};
    }
};

/// One product of the shop's catalogue: the 36 columns of the product table, each a text or
/// null. The edit screen changes the fields in place.
struct Records
{
    // The spelling "Catelog" is part of the JSON key and recurs in the removal, lookup and change
    // structs, so correcting it in one place would break the match with the others.
    std::optional<QString> productCatelogId;
    std::optional<QString> shopId;
    // Times are held as plain text here and in the two fields that follow the same pattern,
    // updated_time and expiry_date. The type fixes no format, so code that orders or compares
    // dates must parse them first.
    std::optional<QString> datetime;
    std::optional<QString> updated_time;
    std::optional<QString> productName;
    std::optional<QString> barcode;
    std::optional<QString> hsn;
    std::optional<QString> categoryId;
    // Text like its neighbours, but mapped with Json::flagText, as are homeDelivery, openStock,
    // isMeasurable and rouge. A new flag column has to choose its helper deliberately, since both
    // kinds share the same C++ type and a mix-up still compiles.
    std::optional<QString> IsActive;
    std::optional<QString> homeDelivery;
    // Amounts and prices are text too, so they need converting before any arithmetic. Equality
    // works on the characters: "10" and "10.0" count as different quantities.
    std::optional<QString> quantity;
    std::optional<QString> purchaseprice;
    std::optional<QString> price;
    std::optional<QString> sellingPrice;
    std::optional<QString> discount;
    std::optional<QString> description;
    std::optional<QString> productType;
    std::optional<QString> openStock;
    std::optional<QString> weight;
    std::optional<QString> isMeasurable;
    std::optional<QString> MeasureUnit;
    std::optional<QString> image;
    // Mapped with Json::text in spite of its flag-like name, and so is isAdded. The name alone
    // does not tell which helper a column uses.
    std::optional<QString> IsImage;
    std::optional<QString> boost;
    // Separate from productCatelogId. The removal and change requests identify a product by
    // productCatelogId, so this value must not be passed in its place.
    std::optional<QString> productId;
    std::optional<QString> gstPercent;
    std::optional<QString> cess;
    std::optional<QString> isAdded;
    std::optional<QString> empId;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> restrictQty;
    std::optional<QString> cartMinAmount;
    std::optional<QString> rouge;
    std::optional<QString> offer_product;
    std::optional<QString> offer_present;
    std::optional<QString> expiry_date;

    // Compares all 36 columns, including updated_time, so two copies of a product that differ only
    // in their time of change are unequal.
    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        using R = Records;
        // Lists the columns in the order of the members above, which makes it possible to check
        // the two lists against each other line by line. Keep that order when adding a column.
        return std::tuple{Json::text("productCatelogId", &R::productCatelogId),
                          Json::text("shopId", &R::shopId),
                          Json::text("datetime", &R::datetime),
                          Json::text("updated_time", &R::updated_time),
                          Json::text("productName", &R::productName),
                          Json::text("barcode", &R::barcode),
                          Json::text("hsn", &R::hsn),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::text("quantity", &R::quantity),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::text("price", &R::price),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("discount", &R::discount),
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
                          Json::text("cess", &R::cess),
                          Json::text("isAdded", &R::isAdded),
                          Json::text("empId", &R::empId),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("restrictQty", &R::restrictQty),
                          Json::text("cartMinAmount", &R::cartMinAmount),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("offer_product", &R::offer_product),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("expiry_date", &R::expiry_date)};
    }
};
}

/// {"info": ShopProductInfoModel::Info}.
struct ShopProductInfoRequest
{
    // Held by value and not optional, so a request always has an info object; only the members
    // inside it can be unset.
    ShopProductInfoModel::Info info;

    bool operator==(const ShopProductInfoRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &ShopProductInfoRequest::info)}; }
};

/// One page of products; a reply without "records" (or with null) has no list.
struct ShopProductInfoResponse
{
    // Test the optional before looping. An unset list means the reply carried none, while a set
    // but empty vector means it carried a list without products.
    std::optional<std::vector<ShopProductInfoModel::Records>> records;
    // Received separately from the list and not tied to its size here, so do not use it as a bound
    // when indexing records.
    std::optional<std::int64_t> count;

    bool operator==(const ShopProductInfoResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &ShopProductInfoResponse::records),
                          Json::integer("count", &ShopProductInfoResponse::count)};
    }
};

namespace ShopProductInfoUpdateModel {
/// The product to take off (or, locally, put back into) the active catalogue.
struct Info
{
    // Both ids start unset, and together they name the product. The struct has no member for the
    // direction, so whether the product is taken off or put back is decided by the code that uses
    // it.
    std::optional<QString> shopId;
    std::optional<QString> productCatelogId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shopId", &Info::shopId),
                          Json::text("productCatelogId", &Info::productCatelogId)};
    }
};
}

/// {"info": ShopProductInfoUpdateModel::Info}.
struct ShopProductInfoUpdateRequest
{
    // Several namespaces here declare a struct called Info. They are unrelated types, so putting
    // the Info of another call into this request does not compile.
    ShopProductInfoUpdateModel::Info info;

    bool operator==(const ShopProductInfoUpdateRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &ShopProductInfoUpdateRequest::info)};
    }
};

namespace FreeProductInfo {
/// The question for the products with a free offer: exactly {"offset": 1, "shopId"}. The
/// call sends the offset 1 whatever the field holds.
struct Info
{
    // A plain integer with no null state, unlike the offset of the product page. It still takes
    // part in the comparison: a question with 2 differs from one with 1, although the same offset
    // is sent for both.
    std::int64_t offset = 1;
    std::optional<QString> shopId;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        // Json::integer is used here on a plain integer member and elsewhere on optional ones, so
        // it has to keep accepting both.
        return std::tuple{Json::integer("offset", &Info::offset), Json::text("shopId", &Info::shopId)};
    }
};

/// One product with a free offer.
struct Records
{
    // These records carry neither productCatelogId nor shopId, so one of them is not enough to
    // fill a removal or change request; the ids must come from elsewhere.
    std::optional<QString> barcode;
    std::optional<QString> productName;
    std::optional<QString> categoryId;
    std::optional<QString> IsActive;
    std::optional<QString> quantity;
    std::optional<QString> purchaseprice;
    std::optional<QString> price;
    std::optional<QString> sellingPrice;
    std::optional<QString> isMeasurable;
    std::optional<QString> MeasureUnit;
    // Exists only in this record. The full product record has offer_product and offer_present
    // instead, so copying between the two types needs an explicit choice of field.
    std::optional<QString> offerPerProduct;

    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        using R = Records;
        return std::tuple{Json::text("barcode", &R::barcode),
                          Json::text("productName", &R::productName),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::text("quantity", &R::quantity),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::text("price", &R::price),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("offerPerProduct", &R::offerPerProduct)};
    }
};
}

/// {"info": FreeProductInfo::Info}.
struct FreeProductInfoRequest
{
    FreeProductInfo::Info info;

    bool operator==(const FreeProductInfoRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &FreeProductInfoRequest::info)}; }
};

/// The products with a free offer; "count" must be an integer when present.
struct FreeProductInfoResponse
{
    // Has the same shape as the product page's list but another element type, so the two lists
    // cannot be assigned to each other.
    std::optional<std::vector<FreeProductInfo::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const FreeProductInfoResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &FreeProductInfoResponse::records),
                          Json::integer("count", &FreeProductInfoResponse::count)};
    }
};

/// The criterion of the upload lookup and of the local product search: "name" is "barcode"
/// (barcodes ending with the value) or "productName" (names containing it).
struct Field
{
    // Selects how `value` is matched. With the value "123", "barcode" finds 890123 but not 123890,
    // while "productName" finds a name such as "Pack 123 g" because the text may stand anywhere.
    std::optional<QString> name;
    std::optional<QString> value;

    bool operator==(const Field &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("name", &Field::name), Json::text("value", &Field::value)};
    }
};

namespace ProductByNameOrBarcode {
/// One lookup; all three keys are always written ("searchFromMasterTable" null for a name).
struct Info
{
    // Written with an underscore in both member and key, whereas the other structs here use
    // shopId. Code that fills several requests has to keep the two spellings apart.
    std::optional<QString> shop_id;
    // Held by value, so the "field" object is present even when its name and value are both unset.
    // The criterion ends up two levels down, as info, then field, then name and value.
    Field field;
    std::optional<QString> searchFromMasterTable;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::text("shop_id", &Info::shop_id), Json::record("field", &Info::field),
                          Json::text("searchFromMasterTable", &Info::searchFromMasterTable)};
    }
};

/// One product found: the 36 catalogue keys with the purchase price under "purchase_price"
/// and the catalogue id held as received (text or number).
struct Records
{
    // Keeps the received kind, so 57 and "57" are not unified here. Copying the id into a text
    // member, such as the productCatelogId of a change, takes an explicit conversion that handles
    // both kinds.
    Json::Value productCatelogId;
    std::optional<QString> shopId;
    std::optional<QString> datetime;
    std::optional<QString> updated_time;
    std::optional<QString> productName;
    std::optional<QString> barcode;
    std::optional<QString> hsn;
    std::optional<QString> categoryId;
    std::optional<QString> IsActive;
    std::optional<QString> homeDelivery;
    std::optional<QString> quantity;
    // The catalogue record calls the same column purchaseprice. A member-by-member copy between
    // the two record types must map this name by hand.
    std::optional<QString> purchase_price;
    std::optional<QString> price;
    std::optional<QString> sellingPrice;
    std::optional<QString> discount;
    std::optional<QString> description;
    std::optional<QString> productType;
    std::optional<QString> openStock;
    std::optional<QString> weight;
    std::optional<QString> isMeasurable;
    std::optional<QString> MeasureUnit;
    std::optional<QString> image;
    std::optional<QString> IsImage;
    std::optional<QString> boost;
    std::optional<QString> productId;
    std::optional<QString> gstPercent;
    std::optional<QString> cess;
    std::optional<QString> isAdded;
    std::optional<QString> empId;
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> restrictQty;
    std::optional<QString> cartMinAmount;
    std::optional<QString> rouge;
    std::optional<QString> offer_product;
    std::optional<QString> offer_present;
    std::optional<QString> expiry_date;

    // Being defaulted, this exists only as long as Json::Value can itself be compared with ==;
    // without that the comparison would be deleted.
    bool operator==(const Records &) const = default;
    static constexpr auto fields()
    {
        using R = Records;
        // Differs from the catalogue record's mapping in two entries only: Json::any for the id
        // and the key "purchase_price". A column added to one list usually needs its counterpart
        // in the other.
        return std::tuple{Json::any("productCatelogId", &R::productCatelogId),
                          Json::text("shopId", &R::shopId),
                          Json::text("datetime", &R::datetime),
                          Json::text("updated_time", &R::updated_time),
                          Json::text("productName", &R::productName),
                          Json::text("barcode", &R::barcode),
                          Json::text("hsn", &R::hsn),
                          Json::text("categoryId", &R::categoryId),
                          Json::flagText("IsActive", &R::IsActive),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::text("quantity", &R::quantity),
                          Json::text("purchase_price", &R::purchase_price),
                          Json::text("price", &R::price),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("discount", &R::discount),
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
                          Json::text("cess", &R::cess),
                          Json::text("isAdded", &R::isAdded),
                          Json::text("empId", &R::empId),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("restrictQty", &R::restrictQty),
                          Json::text("cartMinAmount", &R::cartMinAmount),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("offer_product", &R::offer_product),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("expiry_date", &R::expiry_date)};
    }
};
}

/// {"info": ProductByNameOrBarcode::Info}.
struct ProductByNameOrBarcodeRequest
{
    ProductByNameOrBarcode::Info info;

    bool operator==(const ProductByNameOrBarcodeRequest &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::record("info", &ProductByNameOrBarcodeRequest::info)};
    }
};

/// The lookup's reply; the local lookup answers code 100 and "done".
struct ProductByNameOrBarcodeResponse
{
    // Optional, so a reply without a code can be told from one with code 0. Check that it is set
    // before comparing it with 100.
    std::optional<std::int64_t> responseCode;
    std::optional<QString> message;
    // This reply has no count, so the number of products found is the size of the list, once the
    // list is known to be set.
    std::optional<std::vector<ProductByNameOrBarcode::Records>> records;

    bool operator==(const ProductByNameOrBarcodeResponse &) const = default;
    static constexpr auto fields()
    {
        using R = ProductByNameOrBarcodeResponse;
        return std::tuple{Json::integer("responseCode", &R::responseCode),
                          Json::text("message", &R::message), Json::list("records", &R::records)};
    }
};

namespace InsertProduct {
/// A new product: 19 keys, all written (null ones too); `price` is the one JSON number and
/// `isAdded` is always "Z".
struct Info
{
    // There is no productCatelogId among these members, so a new product is sent without a
    // catalogue id.
    std::optional<QString> barcode;
    std::optional<QString> categoryId;
    std::optional<QString> discount;
    std::optional<QString> empId;
    std::optional<QString> gstPercent;
    std::optional<QString> homeDelivery;
    std::optional<QString> hsn;
    // The default and the literal given to Json::fixedText below are two copies of one value;
    // change them together. The member can still be assigned, and a different value would make two
    // requests unequal.
    std::optional<QString> isAdded = QStringLiteral("Z");
    std::optional<QString> openStock;
    // Catalogue records hold the price as text, so it must be parsed on the way in: "12.50"
    // becomes 12.5 and loses its trailing zero. An unset price is null, which is not the same as
    // 0. The other two prices here remain text.
    std::optional<double> price;
    std::optional<QString> productName;
    std::optional<QString> purchaseprice;
    std::optional<QString> quantity;
    std::optional<QString> rouge;
    std::optional<QString> sellingPrice;
    std::optional<QString> shopId;
    std::optional<QString> weight;
    std::optional<QString> MeasureUnit;
    std::optional<QString> isMeasurable;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        return std::tuple{Json::text("barcode", &R::barcode),
                          Json::text("categoryId", &R::categoryId),
                          Json::text("discount", &R::discount),
                          Json::text("empId", &R::empId),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::text("hsn", &R::hsn),
                          Json::fixedText("isAdded", &R::isAdded, "Z"),
                          Json::flagText("openStock", &R::openStock),
                          Json::number("price", &R::price),
                          Json::text("productName", &R::productName),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::text("quantity", &R::quantity),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("shopId", &R::shopId),
                          Json::text("weight", &R::weight),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::flagText("isMeasurable", &R::isMeasurable)};
    }
};
}

/// {"info": InsertProduct::Info}.
struct InsertProductRequest
{
    InsertProduct::Info info;

    bool operator==(const InsertProductRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &InsertProductRequest::info)}; }
};

namespace UpdateProductModel {
/// A product change (or, with only IsActive "N", catalogue id and shop id, a deactivation):
/// 23 text keys, all written, unset ones as null.
struct Info
{
    // For a deactivation, set this to "N" along with, say, productCatelogId "57" and shopId "9";
    // the body then still has 23 keys, 20 of them null.
    std::optional<QString> IsActive;
    std::optional<QString> barcode;
    // For a full change, carry over the values that were not edited as well. A member left unset
    // is written as null rather than left out of the body.
    std::optional<QString> categoryId;
    std::optional<QString> discount;
    std::optional<QString> empId;
    std::optional<QString> gstPercent;
    std::optional<QString> homeDelivery;
    std::optional<QString> hsn;
    std::optional<QString> isMeasurable;
    std::optional<QString> openStock;
    // Text here, though a new product sends its price as a number, so the two Info types cannot
    // share one conversion for it.
    std::optional<QString> price;
    std::optional<QString> productCatelogId;
    std::optional<QString> productName;
    std::optional<QString> purchaseprice;
    std::optional<QString> quantity;
    std::optional<QString> rouge;
    std::optional<QString> sellingPrice;
    std::optional<QString> shopId;
    std::optional<QString> weight;
    std::optional<QString> MeasureUnit;
    // Compared with a new product's 19 keys, a change drops isAdded and gains five: IsActive,
    // productCatelogId, this one, offer_present and expiry_date, which gives 23. It has no
    // offer_product, so an edit of that column cannot travel in this request.
    std::optional<QString> alertOnProductQuantity;
    std::optional<QString> offer_present;
    std::optional<QString> expiry_date;

    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        using R = Info;
        return std::tuple{Json::flagText("IsActive", &R::IsActive),
                          Json::text("barcode", &R::barcode),
                          Json::text("categoryId", &R::categoryId),
                          Json::text("discount", &R::discount),
                          Json::text("empId", &R::empId),
                          Json::text("gstPercent", &R::gstPercent),
                          Json::flagText("homeDelivery", &R::homeDelivery),
                          Json::text("hsn", &R::hsn),
                          Json::flagText("isMeasurable", &R::isMeasurable),
                          Json::flagText("openStock", &R::openStock),
                          Json::text("price", &R::price),
                          Json::text("productCatelogId", &R::productCatelogId),
                          Json::text("productName", &R::productName),
                          Json::text("purchaseprice", &R::purchaseprice),
                          Json::text("quantity", &R::quantity),
                          Json::flagText("rouge", &R::rouge),
                          Json::text("sellingPrice", &R::sellingPrice),
                          Json::text("shopId", &R::shopId),
                          Json::text("weight", &R::weight),
                          Json::text("MeasureUnit", &R::MeasureUnit),
                          Json::text("alertOnProductQuantity", &R::alertOnProductQuantity),
                          Json::text("offer_present", &R::offer_present),
                          Json::text("expiry_date", &R::expiry_date)};
    }
};
}

/// {"info": UpdateProductModel::Info}.
struct UpdateProductRequest
{
    UpdateProductModel::Info info;

    bool operator==(const UpdateProductRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &UpdateProductRequest::info)}; }
};

/// The body of the category fetch: {"shopId"} without an "info" envelope.
struct ShopCategoryRequest
{
    // Sits directly in the body, as {"shopId": "9"}. Moving it into an Info struct for uniformity
    // would add a level and change what is sent.
    std::optional<QString> shopId;

    bool operator==(const ShopCategoryRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::text("shopId", &ShopCategoryRequest::shopId)}; }
};

/// A shop's categories.
struct ShopCategoryResponse
{
    // The element type is not declared in this header but comes in through the includes. It has to
    // support == for the comparison below to work, and a change to its fields changes this reply
    // too.
    std::optional<std::vector<ShopCategory::Records>> records;
    std::optional<std::int64_t> count;

    bool operator==(const ShopCategoryResponse &) const = default;
    static constexpr auto fields()
    {
        return std::tuple{Json::list("records", &ShopCategoryResponse::records),
                          Json::integer("count", &ShopCategoryResponse::count)};
    }
};

namespace CreateCategory {
/// One new category; "parent_categoryID" is always "1" and "image" always null.
struct Info
{
    // Repeats the "1" given to Json::fixedText below, so both places must change together.
    std::optional<QString> parent_categoryID = QStringLiteral("1");
    std::optional<QString> Name;
    std::optional<QString> categoryDescription;
    std::optional<QString> shopId;
    std::optional<QString> homeDelivery;

    // Covers the five members only. The sixth key, "image", has no member behind it and so cannot
    // make two categories differ.
    bool operator==(const Info &) const = default;
    static constexpr auto fields()
    {
        // Yields six keys from five members: Json::alwaysNull takes just a key and no member
        // pointer, so a caller has no way to supply an image. Sending one would need a new member
        // and another helper.
        return std::tuple{Json::fixedText("parent_categoryID", &Info::parent_categoryID, "1"),
                          Json::text("Name", &Info::Name),
                          Json::text("categoryDescription", &Info::categoryDescription),
                          Json::text("shopId", &Info::shopId),
                          Json::flagText("homeDelivery", &Info::homeDelivery), Json::alwaysNull("image")};
    }
};
}

/// {"info": CreateCategory::Info}.
struct CreateCategoryRequest
{
    CreateCategory::Info info;

    bool operator==(const CreateCategoryRequest &) const = default;
    static constexpr auto fields() { return std::tuple{Json::record("info", &CreateCategoryRequest::info)}; }
};
