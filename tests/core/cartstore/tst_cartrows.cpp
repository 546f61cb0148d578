/*
 * Checks how cart rows turn into JSON and text and back, and how they compare and hash, all
 * without opening a database. Billing lines come from the shared fixture, purchase lines are
 * filled by hand. Key order, key count and number types are pinned, so adding or moving a column
 * shows up here.
 */
#include "cartfixtures.h"
#include "cartstore/cartrowcodec.h"
#include "cartstore/cartstoreerror.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

TEST(CartRows, BillingLineJsonKeepsEveryKeyInOrderAndReadsBackEqual)
{
    const ProductTableData line = billingLine(3, QStringLiteral("12"), 40);
    const json j = line.toJson();
    // Unset optional fields count too: they are written as null, not left out.
    ASSERT_EQ(j.size(), 26u);
    EXPECT_EQ(j.begin().key(), "productName");
    EXPECT_EQ(std::prev(j.end()).key(), "cartNo");
    EXPECT_TRUE(j["description"].is_null());
    EXPECT_TRUE(j["parentCatelogId"].is_null());
    EXPECT_TRUE(j["count"].is_number_integer());
    EXPECT_TRUE(j["total"].is_number_float());
    // Both searches give the same position only if the first "total" key is directly followed by
    // 40.0, so a whole amount keeps its decimal point in the text.
    EXPECT_EQ(j.dump().find("\"total\":40.0"), j.dump().find("\"total\""));

    // Going through text and not just the JSON object also shows that the number types survive
    // being written and parsed.
    EXPECT_EQ(ProductTableData::fromJson(json::parse(j.dump())), line);

    ProductTableData withOptionals = line;
    withOptionals.description = QStringLiteral("loose");
    withOptionals.parentCatelogId = QStringLiteral("12");
    EXPECT_EQ(ProductTableData::fromJson(withOptionals.toJson()), withOptionals);
}

TEST(CartRows, BillingLineJsonTakesAnIntegerForADecimalField)
{
    json j = billingLine(1, QStringLiteral("1"), 10).toJson();
    j["price"] = 40;
    // An optional key may be missing and reads as absent; the cases further down show that a
    // required one may not.
    j.erase("description");
    const ProductTableData line = ProductTableData::fromJson(j);
    EXPECT_EQ(line.price, 40.0);
    EXPECT_FALSE(line.description.has_value());
}

struct BadJson
{
    const char *name;
    // The key to change, which the error text must also name.
    const char *key;
    json value; // a discarded value erases the key
};

class BillingLineJsonRefuses : public ::testing::TestWithParam<BadJson>
{};

TEST_P(BillingLineJsonRefuses, AMissingOrMistypedValue)
{
    json j = billingLine(1, QStringLiteral("1"), 10).toJson();
    // A discarded value stands for removal because null is itself one of the cases tested.
    if (GetParam().value.is_discarded())
        j.erase(GetParam().key);
    else
        j[GetParam().key] = GetParam().value;
    try {
        ProductTableData::fromJson(j);
        // Reached only if the bad value was accepted.
        FAIL() << "accepted";
    } catch (const CartStoreError &e) {
        EXPECT_EQ(e.kind(), CartStoreError::Kind::Type);
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().key)));
    }
}

// A decimal is refused for cartNo even when it is whole, as 1.0 is, although an integer is
// accepted for a decimal field. The last case shows that an optional field may be absent but not
// of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Values, BillingLineJsonRefuses,
    ::testing::Values(BadJson{"freeMissing", "free", json(json::value_t::discarded)},
                      BadJson{"cartNoDecimal", "cartNo", json(1.0)},
                      BadJson{"cartNoText", "cartNo", json("1")},
                      BadJson{"totalNull", "total", json(nullptr)},
                      BadJson{"priceText", "price", json("40")},
                      BadJson{"nameNumber", "productName", json(5)},
                      BadJson{"descriptionNumber", "description", json(5)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CartRows, EqualityAndHashCoverEveryField)
{
    const ProductTableData a = billingLine(1, QStringLiteral("1"), 10);
    ProductTableData b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.total = 10.5;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    // Empty text and no description are different values, so both equality and hash must tell them
    // apart.
    b.description = QStringLiteral("");
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

TEST(CartRows, TextFormsNameEveryField)
{
    const QString text = billingLine(1, QStringLiteral("7"), 40).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ProductTableData(productName: Item 7, shopId: 7, ")));
    EXPECT_TRUE(text.contains(QStringLiteral(", description: null, ")));
    EXPECT_TRUE(text.contains(QStringLiteral(", total: 40.0, ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(", cartNo: 1)")));

    ProductTableCompanion partial;
    // A companion holds only the fields that were set; get returns no value for the others, and
    // the text form shows them as Value.absent().
    partial.set(&ProductTableData::needQuantity, 3.0);
    EXPECT_EQ(partial.get(&ProductTableData::needQuantity), std::optional<double>(3.0));
    EXPECT_FALSE(partial.get(&ProductTableData::total).has_value());
    const QString partialText = CartRowCodec::toText(partial);
    EXPECT_TRUE(partialText.startsWith(QStringLiteral("ProductTableCompanion(productName: Value.absent(), ")));
    EXPECT_TRUE(partialText.contains(QStringLiteral(", needQuantity: Value(3.0), total: Value.absent(), ")));

    GrnProductTableData grn;
    grn.measureUnit = QStringLiteral("K");
    // Fields appear in column order, and the two purchase tables differ: GRN lines begin with
    // measureUnit, PRN lines have no such column and begin with id.
    EXPECT_TRUE(grn.toString().startsWith(QStringLiteral("GrnProductTableData(measureUnit: K, id: 0, ")));
    EXPECT_TRUE(PrnProductTableData().toString().startsWith(QStringLiteral("PrnProductTableData(id: 0, ")));
}

TEST(CartRows, PurchaseLinesJsonFollowsTheirColumns)
{
    GrnProductTableData grn;
    grn.id = 4;
    grn.measureUnit = QStringLiteral("U");
    grn.gst = 12;
    grn.discount = 20;
    grn.catelogId = QStringLiteral("7");
    grn.touched = QStringLiteral("20");
    const json j = grn.toJson();
    ASSERT_EQ(j.size(), 29u);
    EXPECT_EQ(j.begin().key(), "measureUnit");
    // This key keeps its underscore, unlike the camel-case keys around it.
    EXPECT_TRUE(j.contains("exp_time"));
    EXPECT_EQ(GrnProductTableData::fromJson(j), grn);

    PrnProductTableData prn;
    prn.id = 4;
    const json p = prn.toJson();
    EXPECT_EQ(p.size(), 26u);
    EXPECT_FALSE(p.contains("measureUnit"));
    EXPECT_EQ(PrnProductTableData::fromJson(p), prn);
}
