#include "catalogue/productedit.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ProductEdit;
using Member = std::optional<QString> Info::*;

namespace {
// Basmati Rice as a list row holds it: MRP 120, selling price 110, stock 40, GST 5.
ShopProductInfoModel::Records basmati()
{
    ShopProductInfoModel::Records r;
    r.productCatelogId = QStringLiteral("9");
    r.barcode = QStringLiteral("8901000000019");
    r.productName = QStringLiteral("Basmati Rice 1kg");
    r.categoryId = QStringLiteral("3");
    r.price = QStringLiteral("120");
    r.sellingPrice = QStringLiteral("110");
    r.purchaseprice = QStringLiteral("90");
    r.quantity = QStringLiteral("40");
    r.gstPercent = QStringLiteral("5");
    r.hsn = QStringLiteral("null");
    r.IsActive = r.homeDelivery = QStringLiteral("Y");
    r.openStock = r.isMeasurable = r.rouge = QStringLiteral("N");
    r.MeasureUnit = QStringLiteral("U");
    r.weight = QStringLiteral("0");
    r.discount = QStringLiteral("10");
    return r;
}

// The change a form makes: every value of the row, written as a form writes figures.
Info formOf(const ShopProductInfoModel::Records &r)
{
    Info i = asWrite(r);
    i.price = QString::number(i.price->toDouble(), 'f', 1);
    i.sellingPrice = QString::number(i.sellingPrice->toDouble(), 'f', 1);
    i.empId = QStringLiteral("7");
    return i;
}
}

// Two tills open one product; each changes some fields and saves in turn, each reading what is
// stored just before its write. Whatever the order, each till's own changes are stored and no
// field either left alone is changed; a field both changed is a conflict for the second.
TEST(ProductEdit, EachTillWritesOnlyWhatItChanged)
{
    struct Step
    {
        Member what;
        const char *value;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> tillA, tillB;
        std::vector<QString> conflictsOfB;
    };
    using I = Info;
    const Case cases[] = {
        {"A sells at 112, B raises the MRP", {{&I::sellingPrice, "112"}}, {{&I::price, "125"}}, {}},
        {"A changes GST and HSN, B renames", {{&I::gstPercent, "12"}, {&I::hsn, "1006"}},
         {{&I::productName, "Basmati Rice 1 kg"}}, {}},
        {"A takes it off sale, B changes the stock", {{&I::IsActive, "N"}}, {{&I::quantity, "45"}}, {}},
        {"A changes the unit, B the Rouge switch", {{&I::MeasureUnit, "K"}, {&I::isMeasurable, "Y"}},
         {{&I::rouge, "Y"}}, {}},
        {"both set the selling price alike", {{&I::sellingPrice, "105"}}, {{&I::sellingPrice, "105.0"}}, {}},
        {"both set the selling price", {{&I::sellingPrice, "112"}}, {{&I::sellingPrice, "115"}, {&I::price, "125"}},
         {"selling price"}},
        {"both set the stock and the name", {{&I::quantity, "38"}, {&I::productName, "Rice"}},
         {{&I::quantity, "50"}, {&I::productName, "Basmati"}}, {"name", "stock"}},
    };
    for (const Case &c : cases) {
        for (const Untouched how : {Untouched::asStored, Untouched::stockLeftOut}) {
            SCOPED_TRACE(std::string(c.name) + (how == Untouched::stockLeftOut ? ", left out" : ", as stored"));
            ShopProductInfoModel::Records store = basmati();
            const Info opened = formOf(store);
            // What a write does to the store: every key it carries is set.
            using Column = std::optional<QString> ShopProductInfoModel::Records::*;
            using R = ShopProductInfoModel::Records;
            const std::pair<Column, Member> columns[] = {
                {&R::price, &I::price},         {&R::sellingPrice, &I::sellingPrice}, {&R::discount, &I::discount},
                {&R::productName, &I::productName}, {&R::gstPercent, &I::gstPercent}, {&R::hsn, &I::hsn},
                {&R::IsActive, &I::IsActive},   {&R::quantity, &I::quantity},     {&R::MeasureUnit, &I::MeasureUnit},
                {&R::isMeasurable, &I::isMeasurable}, {&R::rouge, &I::rouge},     {&R::openStock, &I::openStock},
                {&R::weight, &I::weight}};
            auto apply = [&](const Info &w) {
                for (const auto &[column, key] : columns) {
                    if (w.*key)
                        store.*column = w.*key;
                }
            };
            Info a = opened;
            for (const Step &s : c.tillA)
                a.*s.what = QString::fromLatin1(s.value);
            Info b = opened;
            for (const Step &s : c.tillB)
                b.*s.what = QString::fromLatin1(s.value);

            const Merged first = merge(opened, a, asWrite(store), how);
            EXPECT_TRUE(first.conflicts.empty());
            apply(first.write);
            const Merged second = merge(opened, b, asWrite(store), how);
            std::vector<QString> fields;
            for (const Conflict &k : second.conflicts)
                fields.push_back(k.field);
            EXPECT_EQ(fields, c.conflictsOfB);
            apply(second.write);

            // B's own values, then A's where B left the field alone, then the product's own.
            for (const Member m : {&I::price, &I::sellingPrice, &I::productName, &I::gstPercent, &I::hsn, &I::IsActive,
                                   &I::quantity, &I::MeasureUnit, &I::isMeasurable, &I::rouge, &I::openStock}) {
                std::optional<QString> expected = opened.*m;
                for (const Step &s : c.tillA)
                    expected = s.what == m ? QString::fromLatin1(s.value) : expected;
                for (const Step &s : c.tillB)
                    expected = s.what == m ? QString::fromLatin1(s.value) : expected;
                EXPECT_TRUE(same(QStringLiteral("MRP"), asWrite(store).*m, expected)
                            || asWrite(store).*m == expected)
                    << (asWrite(store).*m).value_or("-").toStdString() << " != " << expected.value_or("-").toStdString();
                EXPECT_EQ(second.after.*m, asWrite(store).*m);
            }
            // The discount follows the prices the product ends with.
            EXPECT_DOUBLE_EQ(store.discount->toDouble(), store.price->toDouble() - store.sellingPrice->toDouble());
            // The change names its product whatever else it leaves out.
            EXPECT_EQ(second.write.barcode, QStringLiteral("8901000000019"));
            if (how == Untouched::stockLeftOut) {
                const bool bTouchesStock = std::any_of(c.tillB.begin(), c.tillB.end(),
                                                       [](const Step &s) { return s.what == &I::quantity; });
                EXPECT_EQ(second.write.quantity.has_value(), bTouchesStock);
            }
        }
    }
}

// A conflict names the values: the stock alone in the words the counter staff know, several
// fields one per line, each figure as the forms show it.
TEST(ProductEdit, TheQuestionNamesWhatChangedSince)
{
    const Question stock = question({{QStringLiteral("stock"), "58", "56", "60"}}, QStringLiteral("Full Cream Milk"));
    EXPECT_EQ(stock.title, "Stock changed");
    EXPECT_EQ(stock.send, "Save stock 60.0");
    EXPECT_TRUE(stock.message.contains("the form read 58.0, the shop holds 56.0 now")) << stock.message.toStdString();

    const Question both = question({{QStringLiteral("selling price"), "110.0", "112", "115.0"},
                                    {QStringLiteral("HSN"), "0", "1006", "1001"}},
                                   QStringLiteral("Basmati Rice 1kg"));
    EXPECT_EQ(both.title, "Product changed");
    EXPECT_EQ(both.send, "Save typed values");
    EXPECT_TRUE(both.message.contains("selling price: the form read 110.0, stored now 112.0, typed here 115.0\n"
                                      "HSN: the form read 0, stored now 1006, typed here 1001"))
        << both.message.toStdString();
    EXPECT_TRUE(both.message.startsWith("Basmati Rice 1kg was changed elsewhere"));
}

// Values that read alike are alike: a figure however written, an empty HSN and "0", a shop-file
// NULL and none, the gram unit in either case.
TEST(ProductEdit, ValuesCompareByWhatTheySay)
{
    EXPECT_TRUE(same(QStringLiteral("MRP"), QStringLiteral("100"), QStringLiteral("100.0")));
    EXPECT_FALSE(same(QStringLiteral("MRP"), QStringLiteral("100"), QStringLiteral("100.5")));
    EXPECT_TRUE(same(QStringLiteral("stock"), QStringLiteral(" 54 "), QStringLiteral("54.000")));
    EXPECT_TRUE(same(QStringLiteral("unit"), QStringLiteral("Gm"), QStringLiteral("GM")));
    EXPECT_FALSE(same(QStringLiteral("name"), QStringLiteral("Rice"), QStringLiteral("rice")));
    EXPECT_TRUE(same(QStringLiteral("category"), QStringLiteral("null"), std::nullopt));
    ShopProductInfoModel::Records r = basmati();
    EXPECT_EQ(asWrite(r).hsn, "0");
    EXPECT_EQ(asWrite(r).expiry_date, "2099-01-01");
    EXPECT_EQ(asWrite(r).offer_present, "0");
}
