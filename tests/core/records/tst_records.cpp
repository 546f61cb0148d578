/*
 * Pins down the JSON form of the session, checkout, counter and printer records: which input a
 * read accepts, what it fills in for missing keys, and what a write puts out. JSON from fixtures
 * or inline text goes through Json::fromText or Json::read into a record, and often back through
 * Json::write or Json::toText for comparison. Input that does not fit must raise Json::ReadError
 * for the whole read, even when the bad value sits deep inside a list. Key order counts, because
 * several checks compare whole texts or look at positions. The tests share two small helpers and
 * no state.
 */
#include "common/errors.h"
#include "json/codec.h"
#include "records/checkout.h"
#include "records/counter.h"
#include "records/printer.h"
#include "records/session.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// Gives an empty array when the file cannot be opened, so the round-trip tests assert on that
// before parsing. Trimming drops a final newline in the file, which would otherwise break the
// byte-for-byte comparisons. VELNO_FIXTURES_DIR is joined to the path at compile time and must be
// a string literal.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VELNO_FIXTURES_DIR "/records/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().trimmed();
}

// Keys come back in the order they were written, since ordered_json keeps insertion order; that
// makes back() the last key written.
std::vector<std::string> keysOf(const json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}
}

// ---- session ------------------------------------------------------------------------------

TEST(LoginResponseRecord, StoredTextRoundTripsByteForByte)
{
    const QByteArray stored = fixture("login_stored.json");
    ASSERT_FALSE(stored.isEmpty());
    const auto session = Json::fromText<LoginResponse>(stored);
    EXPECT_EQ(session.shopId, QStringLiteral("501"));
    ASSERT_TRUE(session.category && session.category->records);
    // Name keeps the JSON value as it came, so a category named by the number 1200 stays a number
    // and is not turned into "1200".
    EXPECT_EQ(session.category->records->at(1).Name.json(), json(1200));
    // Comparing bytes also covers key order, number format and which keys are null or left out, so
    // a reordered field in the record fails here.
    EXPECT_EQ(Json::toText(session), stored);
}

TEST(LoginResponseRecord, LoginReplyIsStoredWithoutPasswordAndWithItsDefaults)
{
    json reply = json::parse(fixture("login_stored.json").toStdString());
    // The password is planted so that both its key and its value can be searched for in the stored
    // text.
    reply["password"] = "s3cret-pass";
    // These five keys may be missing from a login reply without failing the read.
    for (const char *key : {"paymentMode", "access_tabs", "businessBillingSellerDetails",
                            "category", "staffId"})
        reply.erase(key);
    const auto session = Json::read<LoginResponse>(reply);
    EXPECT_TRUE(session.paymentMode.empty());
    EXPECT_TRUE(session.access_tabs.empty());
    EXPECT_FALSE(session.staffId);
    const QByteArray text = Json::toText(session);
    EXPECT_FALSE(text.contains("password"));
    EXPECT_FALSE(text.contains("s3cret-pass"));
    const json stored = json::parse(text.toStdString());
    EXPECT_EQ(stored["paymentMode"].dump(), "[]");
    EXPECT_EQ(stored["access_tabs"].dump(), "[]");
    // Missing values are stored in three ways: lists as [], businessBillingSellerDetails and
    // staffId as null, and category not at all. The key's presence is checked as well as its null
    // value, so leaving it out would fail.
    EXPECT_TRUE(stored.contains("businessBillingSellerDetails"));
    EXPECT_TRUE(stored["businessBillingSellerDetails"].is_null());
    EXPECT_FALSE(stored.contains("category"));
    EXPECT_TRUE(stored["staffId"].is_null());
    EXPECT_FALSE(Json::fromText<LoginResponse>(text).businessBillingSellerDetails);
}

TEST(LoginResponseRecord, RequiredKeysAndTypesFailTheWholeRead)
{
    const json full = json::parse(fixture("login_stored.json").toStdString());
    for (const char *key : {"shopId", "name", "latitude", "longitude", "gst", "skipNumber",
                            "printerSize", "ProductAddedWhileBilling"}) {
        // Each round starts from a fresh copy, so exactly one required key is missing and the
        // failure can be traced to it.
        json j = full;
        j.erase(key);
        EXPECT_THROW(Json::read<LoginResponse>(j), Json::ReadError) << key;
    }
    json numericShop = full;
    // The shop id must be text. A number is not converted here, unlike userId in the checkout
    // reply.
    numericShop["shopId"] = 5;
    EXPECT_THROW(Json::read<LoginResponse>(numericShop), Json::ReadError);
    json badMode = full;
    // One incomplete entry in the paymentMode list fails the whole session; the entry is not
    // skipped.
    badMode["paymentMode"][0].erase("Flag");
    EXPECT_THROW(Json::read<LoginResponse>(badMode), Json::ReadError);
    // Empty text must raise the same ReadError, so a caller can handle a missing stored session
    // and a damaged one alike.
    EXPECT_THROW(Json::fromText<LoginResponse>(QByteArray()), Json::ReadError);
}

// ---- checkout -----------------------------------------------------------------------------

TEST(CheckoutResponseRecord, RoundTripsByteForByte)
{
    const QByteArray text = fixture("checkout_response.json");
    ASSERT_FALSE(text.isEmpty());
    const auto reply = Json::fromText<CheckoutResponse>(text);
    EXPECT_EQ(reply.t_amout, 181.7);
    ASSERT_TRUE(reply.creditNote && reply.creditNote->records);
    EXPECT_EQ(reply.creditNote->records->front().creditFlag, QStringLiteral("P"));
    EXPECT_EQ(Json::toText(reply), text);
}

TEST(CheckoutResponseRecord, AmountsAndOptionalParts)
{
    // Shows the lenient side of the reply: an amount given as text, a null amount and a numeric
    // user id. They read as 99.0, 0.0 and "42".
    const json min = json::parse(R"({"t_amout":"99","saved_amount":null,"userId":42})");
    const auto reply = Json::read<CheckoutResponse>(min);
    EXPECT_EQ(reply.t_amout, 99.0);
    EXPECT_EQ(reply.saved_amount, 0.0);
    EXPECT_EQ(reply.userId, QStringLiteral("42"));
    // A missing loyaltyNoteId reads as the four-letter text "null", not as an empty string, so an
    // isEmpty() test would not detect it.
    EXPECT_EQ(reply.loyaltyNoteId, QStringLiteral("null"));
    const json back = Json::write(reply);
    for (const char *key : {"gst_detail", "lendingNotes", "user_shoping_info", "creditNote"})
        EXPECT_FALSE(back.contains(key)) << key;
    // Three keys went in and 34 come out, because plain fields are written with their defaults
    // while the four absent objects above are left out.
    EXPECT_EQ(keysOf(back).size(), 34u);

    EXPECT_EQ(Json::read<CheckoutResponse>(json::parse(R"({"t_amout":1,"saved_amount":"12.50"})"))
                  .saved_amount,
              12.5);
    // t_amout is the key a reply cannot do without; saved_amount alone is not enough.
    EXPECT_THROW(Json::read<CheckoutResponse>(json::parse(R"({"saved_amount":1})")),
                 Json::ReadError);
    // An optional part may be absent, but one that is present and does not fit fails the whole
    // reply.
    EXPECT_THROW(Json::read<CheckoutResponse>(
                     json::parse(R"({"t_amout":1,"lendingNotes":{"creditAmount":5}})")),
                 Json::ReadError);
    EXPECT_THROW(Json::read<CheckoutResponse>(json::parse(
                     R"({"t_amout":1,"gst_detail":{"notInclusive":{"NotInclusiveGst":1}}})")),
                 Json::ReadError);
}

TEST(CheckoutRequestRecord, LinesReadTheirDefaultsAndRoundTrip)
{
    const json stored = json::parse(R"({"action":"returned","product":[{"pid":"7","quantity":2,
        "hsn":"1006","transection_type":"return","isReturn":"Y"}],"totalAmount":40})");
    const auto info = Json::read<RegisterRequest::Info>(stored);
    EXPECT_EQ(info.empId, QStringLiteral("null"));
    ASSERT_TRUE(info.product);
    const Product &line = info.product->front();
    // The line names none of these keys: missing amounts become 0 and missing text becomes an
    // empty string.
    EXPECT_EQ(line.purchase_price, 0.0);
    EXPECT_EQ(line.cess_percentage, 0.0);
    EXPECT_EQ(line.state, QString());
    EXPECT_EQ(line.hsn, QStringLiteral("1006"));

    const json written = Json::write(info);
    EXPECT_FALSE(written.contains("kotId"));
    // The quantity came in as the whole number 2 but is held as a double, so it is written as 2.0.
    // The output therefore differs from the input text, and the round trip is checked on the
    // records instead.
    EXPECT_EQ(written["product"][0]["quantity"].dump(), "2.0");
    EXPECT_EQ(written["product"][0]["state"], "");
    EXPECT_EQ(Json::read<RegisterRequest::Info>(written), info);

    RegisterRequest::Info withTickets = info;
    // An unset kotId is left out, as checked above, while a set but empty one is written as [].
    // The two states must stay distinct.
    withTickets.kotId.emplace();
    EXPECT_EQ(Json::write(withTickets)["kotId"].dump(), "[]");

    CheckoutRequest request{info};
    EXPECT_EQ(keysOf(Json::write(request)), std::vector<std::string>{"info"});

    EXPECT_THROW(Json::read<RegisterRequest::Info>(json::parse(R"({"authId":"5"})")),
                 Json::ReadError);
    // Unlike the amounts of a checkout reply, a quantity given as text is not accepted, and the
    // bad line fails the whole request.
    EXPECT_THROW(Json::read<RegisterRequest::Info>(json::parse(R"({"product":[{"quantity":"2"}]})")),
                 Json::ReadError);
}

TEST(CheckoutRequestRecord, OlderHsnKeyIsRead)
{
    // A line stored under hsn_number still loads, and writing it again puts the value under hsn.
    const auto line = Json::read<Product>(json::parse(R"({"hsn_number":"0402"})"));
    EXPECT_EQ(line.hsn, QStringLiteral("0402"));
    EXPECT_EQ(Json::write(line)["hsn"], "0402");
}

TEST(CheckoutUpdateRecord, StoredUpdateReadsItsDefaults)
{
    const json stored = json::parse(R"({"clintType":"andoidPos","instant_discount":0,
        "payment":"self","state":"purchased","total":150.5,"type":"POS","subtotal":"n/a",
        "userId":15.0,"pay-modes":{"Cash":"100.5","UPI":"50"},"credit_value":25,
        "creditdata":{"action":"CR","amount":25},"isInvoice":"Y"})");
    const auto update = Json::read<CheckoutUpdateModel::Info>(stored);
    EXPECT_EQ(update.cashback_deduct, 0.0);
    EXPECT_EQ(update.super_cashback_deduct, 0.0);
    EXPECT_EQ(update.payment_type, QStringLiteral("POS_PAY"));
    // A subtotal that is not a number, here "n/a", falls back to 0 instead of failing the read.
    EXPECT_EQ(update.subtotal, 0.0);
    // The stored 15.0 becomes "15", the whole part without a decimal point.
    EXPECT_EQ(update.userId, QStringLiteral("15"));
    // A stored update without RoundoffAmount reads as the text "null", while a newly made record
    // starts with "0", so the two defaults must not be merged.
    EXPECT_EQ(update.RoundoffAmount, QStringLiteral("null"));
    EXPECT_EQ(update.credit_value.json(), json(25));
    EXPECT_TRUE(update.past_credit.isNull());
    EXPECT_EQ(Json::read<CheckoutUpdateModel::Info>(Json::write(update)), update);
    // Amounts in pay-modes stay text and keep their order; "100.5" is not turned into a number.
    EXPECT_EQ(Json::write(update)["pay-modes"].dump(), R"({"Cash":"100.5","UPI":"50"})");

    json noUser = stored;
    // A missing userId is allowed and gives empty text, but an unreadable one such as "n/a" is
    // refused in the table below.
    noUser.erase("userId");
    EXPECT_EQ(Json::read<CheckoutUpdateModel::Info>(noUser).userId, QString());

    // Each pair spoils one key of an update that otherwise reads well. Text is refused for
    // cashback_deduct though subtotal tolerates it, null is refused for total and clintType, and
    // creditdata and pastCredit may not be present but incomplete.
    for (const auto &[key, value] :
         std::vector<std::pair<const char *, json>>{{"userId", "n/a"},
                                                    {"cashback_deduct", "1"},
                                                    {"total", nullptr},
                                                    {"clintType", nullptr},
                                                    {"creditdata", json::object()},
                                                    {"pastCredit", json::parse(R"({"pastFlag":"P"})")}}) {
        json bad = stored;
        bad[key] = value;
        EXPECT_THROW(Json::read<CheckoutUpdateModel::Info>(bad), Json::ReadError) << key;
    }
}

TEST(CheckoutUpdateRecord, NewRecordDefaults)
{
    // No reader is involved here: these values come from the record's own initial values, which
    // need not match what a read fills in for missing keys.
    const CheckoutUpdateModel::Info fresh;
    EXPECT_EQ(fresh.clintType, QStringLiteral("andoidPos"));
    EXPECT_EQ(fresh.empId, QStringLiteral("1"));
    EXPECT_EQ(fresh.payment, QStringLiteral("self"));
    EXPECT_EQ(fresh.state, QStringLiteral("purchased"));
    EXPECT_EQ(fresh.type, QStringLiteral("POS"));
    EXPECT_EQ(fresh.invoiceId, QStringLiteral("0"));
    EXPECT_EQ(fresh.RoundoffAmount, QStringLiteral("0"));
}

TEST(SellerProductlistRecord, WritesBothListsAlways)
{
    // Empty lists are written as [] rather than left out, with sellerlist first.
    EXPECT_EQ(Json::toText(SellerProductlist{}),
              QByteArray(R"({"sellerlist":[],"productForCheckout":[]})"));
}

// ---- counter ------------------------------------------------------------------------------

TEST(CounterRecords, LookupProductRequiresItsTenKeys)
{
    // Holds just the ten required keys; the cases below remove one or add a badly typed one.
    const json product = json::parse(R"({"productCatelogId":"7","shopId":"501","productName":"Rice",
        "barcode":"8901","price":"60","sellingPrice":"55","discount":"5","openStock":"N",
        "isMeasurable":"N","MeasureUnit":"K"})");
    const auto reply = Json::read<ProductResponse>(json{{"products", json::array({product})}});
    ASSERT_EQ(reply.products.size(), 1u);
    const json back = Json::write(reply.products.front());
    EXPECT_EQ(back.size(), 36u);
    EXPECT_TRUE(back["expiry_date"].is_null());
    // Position 34 counted from zero is the last but one of the 36 keys, so this pins the key order
    // near the end of the record.
    EXPECT_EQ(std::next(back.begin(), 34).key(), "cess");

    // A missing list and a null list both read as empty, so callers of this reply cannot tell them
    // apart.
    EXPECT_TRUE(Json::read<ProductResponse>(json::object()).products.empty());
    EXPECT_TRUE(Json::read<ProductResponse>(json{{"products", nullptr}}).products.empty());
    EXPECT_EQ(Json::toText(ProductResponse{}), QByteArray(R"({"products":[]})"));

    json noUnit = product;
    noUnit.erase("MeasureUnit");
    // The first product is complete, yet the second one's missing unit fails the whole reply, so
    // no partial list is returned.
    EXPECT_THROW(Json::read<ProductResponse>(json{{"products", json::array({product, noUnit})}}),
                 Json::ReadError);
    json numericQty = product;
    // quantity may be absent, as in the product above, but when present it must be text.
    numericQty["quantity"] = 3;
    EXPECT_THROW(Json::read<ProductResponse>(json{{"products", json::array({numericQty})}}),
                 Json::ReadError);
}

TEST(CounterRecords, ProductFavQuantityAndUnit)
{
    // The unit is read from measureUnit but written as MeasureUnit, so the output key differs from
    // the input key. A null quantity counts as "1".
    const auto fav = Json::read<ProductFav>(json::parse(R"({"measureUnit":"K","quantity":null})"));
    EXPECT_EQ(fav.quantity, QStringLiteral("1"));
    EXPECT_EQ(fav.measureUnit, QStringLiteral("K"));
    const json back = Json::write(fav);
    EXPECT_EQ(back.size(), 20u);
    EXPECT_EQ(back["MeasureUnit"], "K");
    EXPECT_FALSE(back.contains("measureUnit"));

    EXPECT_EQ(ProductFav{}.quantity, QStringLiteral("1"));
    ProductFav empty;
    // Even a record whose quantity was cleared comes back as "1" after a write and a read, so the
    // cleared state does not survive storage.
    empty.quantity.reset();
    EXPECT_EQ(Json::read<ProductFav>(Json::write(empty)).quantity, QStringLiteral("1"));

    // Here a missing list stays unset and differs from an empty one, unlike in ProductResponse.
    EXPECT_FALSE(Json::read<FavoriteProductsResponse>(json::object()).products);
    const auto none = Json::read<FavoriteProductsResponse>(json::parse(R"({"products":[]})"));
    ASSERT_TRUE(none.products);
    EXPECT_TRUE(none.products->empty());
}

TEST(CounterRecords, AddedProductFixedKeysAndCatalogueId)
{
    AddProductWhileBillingPkg::Info info;
    // Four of these fields are given values that the writer must ignore: category 9 goes out as
    // "1", gst 18 as "0", homeDelivery Y as "N" and isAdded N as "Y".
    info.shopId = QStringLiteral("501");
    info.categoryId = QStringLiteral("9");
    info.gstPercent = QStringLiteral("18");
    info.homeDelivery = QStringLiteral("Y");
    info.isAdded = QStringLiteral("N");
    const json out = Json::write(AddProductWhileBillingRequest{info})["info"];
    EXPECT_EQ(out["categoryId"], "1");
    EXPECT_EQ(out["gstPercent"], "0");
    EXPECT_EQ(out["homeDelivery"], "N");
    EXPECT_EQ(out["isAdded"], "Y");
    EXPECT_EQ(out.size(), 15u);

    // The catalogue id may arrive as a number or as text and is held as text either way; null
    // leaves it unset.
    EXPECT_EQ(Json::read<InsertAddedProductResponse>(json{{"catelogId", 5123}}).catelogId,
              QStringLiteral("5123"));
    EXPECT_EQ(Json::read<InsertAddedProductResponse>(json{{"catelogId", "77"}}).catelogId,
              QStringLiteral("77"));
    EXPECT_FALSE(Json::read<InsertAddedProductResponse>(json{{"catelogId", nullptr}}).catelogId);
    EXPECT_EQ(Json::toText(InsertAddedProductResponse{}), QByteArray(R"({"catelogId":null})"));
}

TEST(CounterRecords, CustomerSearch)
{
    // Without info the request is an empty object, but inside info an unset userName is still
    // written as null.
    EXPECT_EQ(Json::toText(CustomerSearch{}), QByteArray("{}"));
    CustomerSearchPkj::Info info{QStringLiteral("501"), QStringLiteral("98"), std::nullopt};
    EXPECT_EQ(Json::toText(CustomerSearch{info}),
              QByteArray(R"({"info":{"shopId":"501","mobile":"98","userName":null}})"));
    EXPECT_FALSE(Json::read<CustomerSearchResponse>(json::object()).users);
    EXPECT_THROW(Json::read<CustomerSearchResponse>(json::parse(R"({"users":[{"mobile":98}]})")),
                 Json::ReadError);
}

// ---- printer ------------------------------------------------------------------------------

TEST(PrinterRecords, RequestsAndReplies)
{
    EXPECT_EQ(Json::toText(PrinterSettingRequest{{QStringLiteral("501")}}),
              QByteArray(R"({"info":{"shopId":"501","contact1":null,"contact2":null}})"));

    ShopPrinterUpdateModel::Info update;
    update.shopId = QStringLiteral("501");
    update.kot_print = QStringLiteral("Y");
    const json out = Json::write(ShopPrinterUpdateRequest{update})["info"];
    // All 23 keys are written although only two fields were set; the rest go out with their
    // defaults, such as null for header_1.
    EXPECT_EQ(out.size(), 23u);
    EXPECT_EQ(keysOf(out).back(), "header_2_flag");
    EXPECT_TRUE(out["header_1"].is_null());

    EXPECT_FALSE(Json::read<PrinterSettingResponse>(json::object()).printer_detail);
    EXPECT_FALSE(Json::read<PrinterSettingResponse>(json{{"printer_detail", nullptr}}).printer_detail);
    // A reply with an empty records list is kept as present but empty, which differs from the two
    // cases above where printer_detail is unset.
    const auto empty = Json::read<PrinterSettingResponse>(json::parse(R"({"printer_detail":{"records":[]}})"));
    ASSERT_TRUE(empty.printer_detail && empty.printer_detail->records);
    EXPECT_TRUE(empty.printer_detail->records->empty());
    EXPECT_THROW(Json::read<PrinterSettingResponse>(
                     json::parse(R"({"printer_detail":{"records":[{"shopId":501}]}})")),
                 Json::ReadError);
    EXPECT_EQ(Json::read<ShopPrinterUpdateResponse>(json{{"code", 1}}).code, 1);
    EXPECT_EQ(Json::write(PrinterSettingModel::Records{}).size(), 23u);
}
