/*
 * Checks how a product becomes a line in a counter's cart and how a second scan changes that line.
 * Two helpers supply complete records, and the tests alter or remove single fields before building
 * a line directly or adding it to a cart database in a temporary home. Adding either inserts a new
 * line or steps the stored one by its weight, and a record that cannot make a line must leave the
 * cart untouched. The remaining tests cover the reading of a local database row as a product and
 * the choice of search from the typed text.
 */
#include "scanning/countercart.h"

#include "cartstore/database.h"
#include "common/errors.h"
#include "json/codec.h"
#include "localdb/sqliteconnection.h"
#include "records/counter.h"
#include "temphome.h"

#include <gtest/gtest.h>

using CounterCart::Added;

namespace {
// A complete record in which the numbers are texts, as the line builder expects them. The figures
// agree with each other: 120 less a discount of 10 is the selling price of 110. Tests that need a
// gap remove one field from a copy.
BillingPage::Products product(const QString &id = QStringLiteral("501"))
{
    BillingPage::Products p;
    p.productCatelogId = id;
    p.shopId = QStringLiteral("7");
    p.productName = QStringLiteral("Basmati rice");
    p.barcode = QStringLiteral("8901234567897");
    p.categoryId = QStringLiteral("3");
    p.quantity = QStringLiteral("40");
    p.purchaseprice = QStringLiteral("80");
    p.price = QStringLiteral("120");
    p.sellingPrice = QStringLiteral("110");
    p.discount = QStringLiteral("10");
    p.openStock = QStringLiteral("N");
    p.weight = QStringLiteral("1");
    p.isMeasurable = QStringLiteral("N");
    p.MeasureUnit = QStringLiteral("U");
    p.gstPercent = QStringLiteral("5");
    p.rouge = QStringLiteral("N");
    p.offer_product = QStringLiteral("0");
    p.offer_present = QStringLiteral("Y");
    return p;
}

// Leaves discount and rouge unset on purpose, because the panel tests depend on what happens when
// they are missing.
ProductFav favourite()
{
    ProductFav f;
    f.productCatelogId = QStringLiteral("77");
    f.productName = QStringLiteral("Milk 500 ml");
    f.categoryId = QStringLiteral("2");
    f.barcode = QStringLiteral("8900000000077");
    f.price = QStringLiteral("30");
    f.sellingPrice = QStringLiteral("28");
    f.purchaseprice = QStringLiteral("25");
    f.quantity = QStringLiteral("12");
    f.shopId = QStringLiteral("9");
    f.openStock = QStringLiteral("N");
    f.measureUnit = QStringLiteral("L");
    f.gstPercent = QStringLiteral("0");
    f.isMeasurable = QStringLiteral("N");
    f.weight = QStringLiteral("1");
    return f;
}

// The order of the members matters. The store takes its path from home, so home must be built
// first, and it is destroyed last, after the database has been closed.
struct Carts
{
    TempHome home;
    Database store{home.documents() + QStringLiteral("/carts.sqlite")};

    Added add(const BillingPage::Products &p, int cartNo = 1)
    {
        // The line is handed over as a function, so an error while building it comes out of this
        // call. The same cart number is used for the lookup and for the line.
        return CounterCart::addProductToCart(store, cartNo, p.productCatelogId, [&] {
            return CounterCart::lineFromProduct(p, cartNo);
        });
    }
};
}

TEST(CounterCart, FirstAddInsertsALineSecondAddStepsIt)
{
    Carts c;
    EXPECT_EQ(c.add(product()), Added::Inserted);
    auto lines = c.store.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    const auto &line = lines.front();
    EXPECT_EQ(line.catelogId, QStringLiteral("501"));
    EXPECT_EQ(line.isOffer, QStringLiteral("Y"));
    EXPECT_EQ(line.offerProduct, QStringLiteral("0"));
    EXPECT_EQ(line.isAdded, QStringLiteral("N"));
    EXPECT_EQ(line.free, QStringLiteral("N"));
    // A product line has no parent, unlike the panel lines further down.
    EXPECT_FALSE(line.parentCatelogId.has_value());
    EXPECT_FALSE(line.description.has_value());
    EXPECT_EQ(line.count, 1);
    EXPECT_EQ(line.needQuantity, 1.0);
    EXPECT_EQ(line.total, 110.0);
    EXPECT_EQ(line.price, 120.0);
    EXPECT_EQ(line.purchasePrice, 80.0);
    EXPECT_EQ(line.discount, 10.0);
    // Quantity and stock are what the shop holds, while needQuantity is what the customer takes.
    EXPECT_EQ(line.quantity, 40.0);
    EXPECT_EQ(line.stock, 40.0);

    EXPECT_EQ(c.add(product()), Added::Stepped);
    lines = c.store.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().needQuantity, 2.0);
    // The total follows the new quantity, 2 x 110, and there is still one line for the product.
    EXPECT_EQ(lines.front().total, 220.0);
    // Carts are kept apart by their number.
    EXPECT_TRUE(c.store.getAllCartProduct(2).empty());
}

struct StepCase
{
    const char *name;
    const char *lineWeight;
    // The amount one more scan adds, which is not always the weight written on the line.
    double step;
};

class CounterCartStep : public testing::TestWithParam<StepCase>
{};

TEST_P(CounterCartStep, SecondScanStepsByTheLinesWeight)
{
    const auto &s = GetParam();
    Carts c;
    auto p = product();
    p.weight = QString::fromLatin1(s.lineWeight);
    c.add(p);
    // Read from the stored line and not assumed, so the test checks the step alone.
    const double start = c.store.getAllCartProduct(1).front().needQuantity;
    c.add(p);
    const auto line = c.store.getAllCartProduct(1).front();
    EXPECT_EQ(line.needQuantity, start + s.step);
    // One step costs the selling price of 110. At a step of 500, for example, a quantity of 1000
    // costs 220.
    EXPECT_DOUBLE_EQ(line.total, 110 * line.needQuantity / s.step);
}

// Only the weight of 500 is used as the step here; a half, a text with a unit and a zero fall back
// to 1. The names become part of the test names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, CounterCartStep,
                         testing::Values(StepCase{"Pack500", "500", 500},
                                         StepCase{"Half", "0.5", 1},
                                         StepCase{"NotANumber", "1 kg", 1},
                                         StepCase{"LocalZero", "0.0", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CounterCart, NewLineWeightAndStartQuantity)
{
    auto p = product();
    p.isMeasurable = QStringLiteral("Y");
    p.weight = QStringLiteral("0");
    auto line = CounterCart::lineFromProduct(p, 4);
    EXPECT_EQ(line.weight, QStringLiteral("1"));
    // The start quantity of a measured product comes from the weight as given, 0, and not from the
    // 1 that replaces it on the line.
    EXPECT_EQ(line.needQuantity, 0.0);
    // The total begins at one selling price even though the quantity is still zero.
    EXPECT_EQ(line.total, 110.0);
    EXPECT_EQ(line.cartNo, 4);

    p.weight = QStringLiteral("0.0"); // local rows: a zero from a number column
    // Only the text "0" is replaced. "0.0" stays on the line, and the LocalZero case above shows
    // that it still steps by 1.
    EXPECT_EQ(CounterCart::lineFromProduct(p, 4).weight, QStringLiteral("0.0"));

    p.weight = QStringLiteral("250");
    line = CounterCart::lineFromProduct(p, 4);
    EXPECT_EQ(line.weight, QStringLiteral("250"));
    EXPECT_EQ(line.needQuantity, 250.0);

    p.weight.reset();
    p.isMeasurable = QStringLiteral("N");
    // A missing weight is filled with 1 and is not an error, unlike the fields in
    // IncompleteRecordAddsNothing.
    EXPECT_EQ(CounterCart::lineFromProduct(p, 4).weight, QStringLiteral("1"));
}

TEST(CounterCart, ScanNeedsTheOfferFlagThePickListDefaultsIt)
{
    auto p = product();
    p.offer_present.reset();
    // By default a missing offer flag is an error; the caller has to ask for the "N" explicitly.
    EXPECT_THROW(CounterCart::lineFromProduct(p, 1), PosError);
    EXPECT_EQ(CounterCart::lineFromProduct(p, 1, CounterCart::OfferFlag::DefaultNo).isOffer,
              QStringLiteral("N"));
}

TEST(CounterCart, IncompleteRecordAddsNothing)
{
    Carts c;
    // Pointers to members let one loop remove a different field each time from a fresh record, so
    // each one is shown to be required by itself.
    for (auto strip : {&BillingPage::Products::categoryId, &BillingPage::Products::rouge,
                       &BillingPage::Products::purchaseprice, &BillingPage::Products::quantity}) {
        auto p = product();
        (p.*strip).reset();
        EXPECT_THROW(c.add(p), PosError);
    }
    auto p = product();
    // The last character is the letter O, so the price is not a number.
    p.sellingPrice = QStringLiteral("11O");
    EXPECT_THROW(c.add(p), PosError);
    // Checked after the five failures: none of them may leave a partial line behind.
    EXPECT_TRUE(c.store.getAllCartProduct(1).empty());
}

TEST(CounterCart, PanelLinesDifferByPanel)
{
    const ProductFav f = favourite();
    auto withDiscount = f;
    withDiscount.discount = QStringLiteral("1.5");
    const auto fav = CounterCart::lineFromPanelProduct(withDiscount, 2,
                                                       CounterCart::Panel::Favourites,
                                                       QStringLiteral("44"));
    // Favourites keep the shop of the record, 9, and ignore the 44 passed in. The top selling
    // panel below does the reverse.
    EXPECT_EQ(fav.shopId, QStringLiteral("9"));
    EXPECT_EQ(fav.parentCatelogId, QStringLiteral("77"));
    EXPECT_EQ(fav.isOffer, QStringLiteral("N"));
    EXPECT_EQ(fav.offerProduct, QStringLiteral("N"));
    // The record has no rouge value here, so the line falls back to "N".
    EXPECT_EQ(fav.rouge, QStringLiteral("N"));
    EXPECT_EQ(fav.measureUnit, QStringLiteral("L"));
    EXPECT_EQ(fav.stock, 12.0);

    // Favourites need their discount; the other panels fall back to MRP - SP.
    EXPECT_THROW(CounterCart::lineFromPanelProduct(f, 2, CounterCart::Panel::Favourites, {}),
                 PosError);
    const auto top = CounterCart::lineFromPanelProduct(f, 2, CounterCart::Panel::TopSelling,
                                                       QStringLiteral("44"));
    EXPECT_EQ(top.shopId, QStringLiteral("44"));
    // 30 less the selling price of 28.
    EXPECT_EQ(top.discount, 2.0);

    withDiscount.rouge = QStringLiteral("Y");
    const auto cat = CounterCart::lineFromPanelProduct(withDiscount, 2,
                                                       CounterCart::Panel::Category, {});
    // A discount present in the record is used as it stands, even where 30 - 28 would give 2.
    EXPECT_EQ(cat.discount, 1.5);
    EXPECT_EQ(cat.rouge, QStringLiteral("Y"));
}

TEST(CounterCart, StoredFavouriteLine)
{
    auto f = favourite();
    f.discount = QStringLiteral("2");
    f.weight = QStringLiteral("0");
    f.isMeasurable = QStringLiteral("Y");
    const auto line = CounterCart::lineFromFavourite(f, -1);
    // The cart number is taken as given, negative ones included.
    EXPECT_EQ(line.cartNo, -1);
    EXPECT_EQ(line.weight, QStringLiteral("1"));
    EXPECT_EQ(line.needQuantity, 0.0);
    // The stock is 1 although the record holds a quantity of 12; a panel line made from the same
    // record has 12.
    EXPECT_EQ(line.stock, 1.0);
    EXPECT_EQ(line.offerProduct, QString());
    EXPECT_FALSE(line.parentCatelogId.has_value());
}

TEST(CounterCart, LocalRowReadsAsASearchRecord)
{
    // Names and values are matched by position, so a column added here needs its value at the same
    // place in the row.
    auto columns = std::make_shared<const QStringList>(QStringList{
        "productCatelogId", "shopId", "productName", "barcode", "price", "sellingPrice",
        "discount", "openStock", "isMeasurable", "MeasureUnit", "weight", "quantity",
        "description", "productId", "hsn"});
    DbRow row(columns, {QVariant(qlonglong(501)), QVariant(qlonglong(7)), QVariant("Rice"),
                        QVariant("8901234567897"), QVariant(120.0), QVariant(110.5),
                        QVariant(0.0), QVariant("N"), QVariant("N"), QVariant("U"),
                        QVariant(0.0), QVariant(40.0), QVariant("long text"),
                        QVariant("P-1"), QVariant()});
    const auto p = CounterCart::productFromLocalRow(row);
    EXPECT_EQ(p.productCatelogId, QStringLiteral("501"));
    EXPECT_EQ(p.shopId, QStringLiteral("7"));
    // A value from a number column keeps its decimal part as text, while the whole-number ids do
    // not get one. This is how a weight of "0.0" can reach a cart line.
    EXPECT_EQ(p.price, QStringLiteral("120.0"));
    EXPECT_EQ(p.sellingPrice, QStringLiteral("110.5"));
    EXPECT_EQ(p.weight, QStringLiteral("0.0"));
    // A column that is present but NULL becomes the text "null", whereas a column the row lacks
    // leaves the field unset.
    EXPECT_EQ(p.hsn, QStringLiteral("null"));
    // The row has values for description and productId, yet the record leaves both out.
    EXPECT_FALSE(p.description.has_value());
    EXPECT_FALSE(p.productId.has_value());
    EXPECT_FALSE(p.offer_present.has_value()); // the row lacks the column
}

struct SearchCase
{
    const char *name;
    const char *text;
    CounterCart::SearchKind kind;
};

class CounterCartSearch : public testing::TestWithParam<SearchCase>
{};

TEST_P(CounterCartSearch, ClassifiesTheSearchText)
{
    EXPECT_EQ(CounterCart::classifySearch(QString::fromUtf8(GetParam().text)), GetParam().kind);
}

using K = CounterCart::SearchKind;
// Text that reads as a number is a barcode tail only at five characters, and the point counts, so
// "12.34" passes like "12345". Numbers of other lengths clear the search and are not tried as
// names. Other text needs three characters: "ab1" is a name and "ab" is too short.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterCartSearch,
    testing::Values(SearchCase{"FiveDigits", "12345", K::BarcodeTail},
                    SearchCase{"SixDigits", "123456", K::Clear},
                    SearchCase{"FourDigits", "1234", K::Clear},
                    SearchCase{"DecimalOfFive", "12.34", K::BarcodeTail},
                    SearchCase{"ThreeDigits", "123", K::Clear},
                    SearchCase{"DigitsAndALetter", "ab1", K::Name},
                    SearchCase{"TwoLetters", "ab", K::Clear},
                    SearchCase{"Empty", "", K::Clear},
                    SearchCase{"Word", "rice", K::Name}),
    [](const auto &info) { return std::string(info.param.name); });
