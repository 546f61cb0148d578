// A catalogue product that was never received, at the goods-received and the return counter:
// found by a scan and by its name beside the received products that match too, its line opens
// filled from the catalogue, and the saved note leaves its GST and HSN as they were; a product
// added at the counter and received at its real purchase price stays one product.

#include "purchasescreenfixture.h"
#include "dialogtaps.h"
#include "grnpicks.h"

#include "common/async.h"
#include "grn/grnlinedialog.h"
#include "grn/grnposscreen.h"
#include "grn/purchaselinedialog.h"
#include "grn/savegrnposscreen.h"
#include "prn/prnlinedialog.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "shell/navigator.h"
#include "localstandin.h"
#include "standinstore.h"

#include <QComboBox>
#include <QTableWidget>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

const QString oilCode = QStringLiteral("8904000000017");

struct Case
{
    const char *name;
    bool grn;
    bool byScan;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

/// The fields of a line dialog that opened filled, each with the text it should show.
void expectFilled(PurchaseLineDialog *line, std::initializer_list<std::pair<QString, const char *>> fields)
{
    for (const auto &[label, text] : fields)
        EXPECT_EQ(line->field(label)->text(), QLatin1String(text)) << label.toStdString();
}

/// Types `text` over what the line dialog's field shows.
void retype(PurchaseLineDialog *line, const QString &label, const char *text)
{
    line->field(label)->clear();
    QTest::keyClicks(line->field(label), QString::fromUtf8(text));
}

class CatalogueProductLineTest : public PurchaseScreensTest, public ::testing::WithParamInterface<Case>
{
protected:
    CatalogueProductLineTest() : PurchaseScreensTest(groceryOnly()) {}

    /// A line received from Sharma Traders (distributor 1) in an earlier note.
    void receivedBefore(const QString &name, const QString &barcode, double mrp, double pp, double sp)
    {
        shopFile().execute("INSERT INTO grn (transactionId, flag, invoiceNo, distributorId, shopId, barcode, "
                           "productName, quantity, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, "
                           "categoryId, cess) VALUES ('1', 'grn', 'INV-1', 1, 12, ?, ?, 5, ?, '0', '18', '0', ?, ?, 4, 0)",
                           {barcode, name, pp, mrp, sp});
    }

    /// Picks the distributor, then the product. A scan of its code finds the line it was
    /// received with before the catalogue repriced it, which gives way to the product as stored
    /// now: its line opens at once. A search of "oil" lists the other oil received, then the
    /// catalogue's product.
    template<class Counter>
    void findOil(Counter *counter, bool byScan)
    {
        ASSERT_NE(counter, nullptr);
        chooseSharma(counter);
        if (byScan) {
            Async::startGuarded(counter->scanProduct(oilCode));
            return;
        }
        QTest::keyClicks(counter->productField(), QStringLiteral("oil"));
        QListWidget *results = counter->productResults();
        waitUntil([&] { return results->count() == 2; });
        ASSERT_EQ(results->count(), 2);
        EXPECT_TRUE(results->item(0)->text().startsWith(QStringLiteral("Fortune Oil")))
            << results->item(0)->text().toStdString();
        EXPECT_TRUE(results->item(1)->text().startsWith(QStringLiteral("Kachi Ghani Oil   MRP 250.0")))
            << results->item(1)->text().toStdString();
        results->itemClicked(results->item(1));
    }

    /// Finds a product on a counter by a scan of its code, or by typing `typed` into the
    /// product search and picking the result that starts with `shown`.
    template<class Counter>
    void findProduct(Counter *counter, bool byScan, const QString &code, const char *typed, const QString &shown)
    {
        if (byScan) {
            Async::startGuarded(counter->scanProduct(code));
            return;
        }
        QTest::keyClicks(counter->productField(), QString::fromLatin1(typed));
        QListWidget *results = counter->productResults();
        waitUntil([&] { return results->count() > 0; });
        for (int i = 0; i < results->count(); ++i) {
            if (results->item(i)->text().startsWith(shown)) {
                results->itemClicked(results->item(i));
                return;
            }
        }
        ADD_FAILURE() << shown.toStdString() << " not offered; snack bar: " << snack().toStdString();
    }

    size_t cartLines(bool grn)
    {
        return grn ? carts().getAllGrnCartProduct().size() : carts().getAllPrnCartProduct().size();
    }

    /// Goes on from the GRN counter to its save and saves it under `invoice`.
    void saveGrn(GrnPosScreen *counter, const char *invoice)
    {
        QCoreApplication::processEvents();
        buttonOf(counter, "Next ->")->click();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), QString::fromUtf8(invoice));
        save->saveButton()->click();
        bookTheList();
    }
};
}

TEST_P(CatalogueProductLineTest, itsLineOpensFilledFromTheCatalogueAndTheSaveKeepsItsTaxes)
{
    const Case c = GetParam();
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, cess, "
                       "MeasureUnit, price, sellingPrice, purchaseprice, quantity) VALUES ('12', 'Kachi Ghani Oil', "
                       "?, 4, 5, '1514', 12, 'L', 250, 240, 200, 10)",
                       {oilCode});
    // A scan meets the line the oil was received with before the catalogue repriced it; a search
    // by name another oil received.
    if (c.byScan)
        receivedBefore(QStringLiteral("Kachi Ghani Oil"), oilCode, 230, 190, 220);
    else
        receivedBefore(QStringLiteral("Fortune Oil"), QStringLiteral("8904000000024"), 180, 150, 170);
    QWidget *counter = app.navigator().pushNamed(c.grn ? QStringLiteral("/grn_pos_screen")
                                                       : QStringLiteral("/prn_pos_screen"));
    if (!c.grn && !c.byScan) {
        // A return's search offers what the distributor delivered: the oil never received is not.
        auto *returns = qobject_cast<PrnPosScreen *>(counter);
        ASSERT_NE(returns, nullptr);
        chooseSharma(returns);
        QTest::keyClicks(returns->productField(), QStringLiteral("oil"));
        waitUntil([&] { return returns->productResults()->count() > 0; });
        QTest::qWait(50);
        ASSERT_EQ(returns->productResults()->count(), 1);
        EXPECT_TRUE(returns->productResults()->item(0)->text().startsWith(QStringLiteral("Fortune Oil")));
        return;
    }
    if (c.grn)
        findOil(qobject_cast<GrnPosScreen *>(counter), c.byScan);
    else
        findOil(qobject_cast<PrnPosScreen *>(counter), c.byScan);

    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    expectFilled(line, {{LineLabel::name, "Kachi Ghani Oil"}, {LineLabel::barcode, "8904000000017"},
                        {LineLabel::mrp, "250.0"}, {LineLabel::sp, "240.0"}, {LineLabel::pp, "200.0"},
                        {LineLabel::hsn, "1514"}, {LineLabel::quantity, "1"}});
    EXPECT_EQ(line->gstChoice()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(line->cessChoice()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Grocery"));
    if (c.grn) {
        ASSERT_NE(line->unitChoice(), nullptr);
        EXPECT_EQ(line->unitChoice()->currentText(), QStringLiteral("Liter"));
    }

    retype(line, LineLabel::quantity, "3");
    line->saveButton()->click();
    waitUntil([&] { return cartLines(c.grn) == 1 && lineDialog() == nullptr; });
    QCoreApplication::processEvents();
    buttonOf(counter, "Next ->")->click();
    if (c.grn) {
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-9"));
        save->saveButton()->click();
    } else {
        auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        save->saveButton()->click();
    }
    // The earlier note was number 1.
    waitUntil([&] { return dialogTexts().contains(QLatin1String(c.grn ? "Grn Number :2" : "Prn Number :1")); });

    // The one product of that code took the stock; its taxes are still the catalogue's.
    const auto product = shopFile().selectFirst(
        "SELECT COUNT(*) AS products, gstPercent, hsn, cess, categoryId, quantity FROM product WHERE barcode = ?",
        {oilCode});
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->text(u"products"), QStringLiteral("1"));
    EXPECT_EQ(product->text(u"gstPercent"), QStringLiteral("5"));
    EXPECT_EQ(product->text(u"hsn"), QStringLiteral("1514"));
    EXPECT_EQ(product->text(u"cess"), QStringLiteral("12"));
    EXPECT_EQ(product->text(u"categoryId"), QStringLiteral("4"));
    EXPECT_EQ(product->text(u"quantity"), c.grn ? QStringLiteral("13.0") : QStringLiteral("7.0"));
}

INSTANTIATE_TEST_SUITE_P(Counters, CatalogueProductLineTest,
                         ::testing::Values(Case{"grnByScan", true, true}, Case{"grnByName", true, false},
                                           Case{"returnByScan", false, true}, Case{"returnByName", false, false}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST_F(CatalogueProductLineTest, aProductAddedAtTheCounterIsReceivedAtItsRealPriceAsTheSameProduct)
{
    // "Add Now" at the counter keeps no purchase price; one was sold before the goods came in.
    const QString soapCode = QStringLiteral("8901000000101");
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, price, "
                       "sellingPrice, purchaseprice, quantity, isAdded) VALUES ('12', 'Neem Soap', ?, 4, 18, '3401', "
                       "45, 42, 0, -1, 'Billing')",
                       {soapCode});
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    Async::startGuarded(counter->scanProduct(soapCode));
    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->field(LineLabel::pp)->text(), QStringLiteral("0.0"));
    EXPECT_EQ(line->gstChoice()->currentText(), QStringLiteral("18"));
    retype(line, LineLabel::pp, "30");
    retype(line, LineLabel::quantity, "6");
    // The product takes the price at the save, and the words say so before it.
    line->saveButton()->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("purchase price 30 (the product holds 0.0)")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Changed on the product at the save"))) << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("Save"));
    waitUntil([&] { return cartLines(true) == 1 && lineDialog() == nullptr; });

    // Edited in the cart before the save: the line still books onto the product.
    QCoreApplication::processEvents();
    auto *edit = qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9));
    ASSERT_NE(edit, nullptr);
    edit->click();
    waitUntil([&] { return lineDialog() != nullptr; });
    line = lineDialog();
    ASSERT_NE(line, nullptr);
    retype(line, LineLabel::quantity, "8");
    line->saveButton()->click();
    waitUntil([&] { return lineDialog() == nullptr; });
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(carts().getAllGrnCartProduct().front().quantity, 8.0);

    ASSERT_NO_FATAL_FAILURE(saveGrn(counter, "INV-12"));
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :1")); });

    const DbRows products = shopFile().select(
        "SELECT quantity, purchaseprice, price, sellingPrice, gstPercent, hsn FROM product WHERE barcode = ?",
        {soapCode});
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].text(u"quantity"), QStringLiteral("7.0"));
    EXPECT_EQ(products[0].text(u"purchaseprice"), QStringLiteral("30.0"));
    EXPECT_EQ(products[0].text(u"price"), QStringLiteral("45.0"));
    EXPECT_EQ(products[0].text(u"sellingPrice"), QStringLiteral("42.0"));
    EXPECT_EQ(products[0].text(u"gstPercent"), QStringLiteral("18"));
    EXPECT_EQ(products[0].text(u"hsn"), QStringLiteral("3401"));
}

// "Add Now" stores a product with no HSN code and GST 0. Received with its rate chosen and the
// code left empty, the product takes the rate and the code its stored line holds, "0", so that
// its bills, the HSN report and the GSTR-1 workbook never meet an empty code.
TEST_F(CatalogueProductLineTest, aProductAddedAtTheCounterWithoutAnHsnTakesTheLinesRateAndCodeZero)
{
    const QString teaCode = QStringLiteral("8901000000118");
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, price, sellingPrice, quantity, "
                       "isAdded) VALUES ('12', 'Masala Tea', ?, 4, 60, 55, 0, 'Y')",
                       {teaCode});
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    Async::startGuarded(counter->scanProduct(teaCode));
    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->field(LineLabel::hsn)->text(), QString());
    line->gstChoice()->setCurrentText(QStringLiteral("5"));
    retype(line, LineLabel::pp, "40");
    retype(line, LineLabel::quantity, "4");
    line->saveButton()->click();
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Changed on the product at the save")); });
    DialogTaps::tap(app.window(), QStringLiteral("Save"));
    waitUntil([&] { return cartLines(true) == 1 && lineDialog() == nullptr; });
    ASSERT_NO_FATAL_FAILURE(saveGrn(counter, "INV-13"));
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :1")); });

    const DbRows lines = shopFile().select("SELECT gst, hsnNo FROM grn WHERE barcode = ?", {teaCode});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text(u"gst"), QStringLiteral("5"));
    EXPECT_EQ(lines[0].text(u"hsnNo"), QStringLiteral("0"));
    const DbRows products = shopFile().select(
        "SELECT quantity, purchaseprice, gstPercent, hsn, typeof(hsn) AS kind FROM product WHERE barcode = ?",
        {teaCode});
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].text(u"quantity"), QStringLiteral("4.0"));
    EXPECT_EQ(products[0].text(u"purchaseprice"), QStringLiteral("40.0"));
    EXPECT_EQ(products[0].text(u"gstPercent"), QStringLiteral("5"));
    EXPECT_EQ(products[0].text(u"hsn"), QStringLiteral("0"));
    EXPECT_EQ(products[0].text(u"kind"), QStringLiteral("text"));
}

namespace {
class ServerCatalogueProductLineTest : public CatalogueProductLineTest
{
protected:
    /// The session is the stand-in's demo shop, with its categories Grocery (2) and Personal
    /// Care (4), in the server mode.
    static void inTheStandinsShopWithItsCategories()
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        Category categories;
        categories.records.emplace();
        for (const auto &[id, name] : {std::pair{"2", "Grocery"}, std::pair{"4", "Personal Care"}}) {
            ShopCategory::Records category;
            category.categoryId = QString::fromLatin1(id);
            category.Name = Json::Value(nlohmann::ordered_json(name));
            categories.records->push_back(category);
        }
        session.category = std::move(categories);
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    }
};
}

// In the server mode the back end's GRN search offers only lines received before: a product
// the shop sells but never received is found by a scan and by its name all the same, opens its
// line from the catalogue, and a hurried save (the quantity typed, nothing else) books it at
// its own GST.
TEST_P(ServerCatalogueProductLineTest, aProductNeverReceivedIsBookedAtItsOwnGst)
{
    LocalStandin standin;
    LoginResponse session = ShopSession::restore();
    session.shopId = QStringLiteral("501"); // the stand-in's demo shop
    ShopSession::store(session);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    const QString soapCode = QStringLiteral("8901000000057"); // Bath Soap 100g, GST 18 %

    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    sharmaOnTheStandin(standin, "501", 4);
    counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
    ASSERT_NO_FATAL_FAILURE(
        findProduct(counter, GetParam().byScan, soapCode, "bath so", QStringLiteral("Bath Soap 100g")));
    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    expectFilled(line, {{LineLabel::name, "Bath Soap 100g"}, {LineLabel::barcode, "8901000000057"},
                        {LineLabel::mrp, "45"}, {LineLabel::sp, "40"}, {LineLabel::pp, "31"},
                        {LineLabel::hsn, "3401"}});
    EXPECT_EQ(line->gstChoice()->currentText(), QStringLiteral("18"));
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Grocery"));

    retype(line, LineLabel::quantity, "6");
    line->saveButton()->click();
    waitUntil([&] { return cartLines(true) == 1 && lineDialog() == nullptr; });
    ASSERT_NO_FATAL_FAILURE(saveGrn(counter, "INV-21"));
    const char *booked = "SELECT gst, hsnNo, quantity, purchasePrice, productName FROM grn_line WHERE barcode = ?";
    // The back end numbers it; its answer comes before the stand-in goes.
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :")); });
    const auto lines = standin->store().db().query(booked, {soapCode});
    ASSERT_EQ(lines.size(), 1u);
    const auto value = [&](const char *column) {
        return lines[0].at(QString::fromLatin1(column)).value_or(QString());
    };
    EXPECT_EQ(value("gst"), QStringLiteral("18"));
    EXPECT_EQ(value("hsnNo"), QStringLiteral("3401"));
    EXPECT_EQ(value("productName"), QStringLiteral("Bath Soap 100g"));
    EXPECT_EQ(value("quantity"), QStringLiteral("6.0"));
    EXPECT_EQ(value("purchasePrice"), QStringLiteral("31.0"));
}

// The back end offers for return only the lines the chosen distributor delivered: a product
// the shop sells that came another way (here never received at all) is found by a scan, opens
// its return line from the catalogue, as a goods-received line does, and a hurried save (the
// quantity typed, nothing else) books the return at the product's own GST and HSN, and takes
// its stock. A search by its name finds nothing the distributor delivered.
TEST_P(ServerCatalogueProductLineTest, aReturnOfAProductNotDeliveredIsBookedAtItsOwnGst)
{
    LocalStandin standin;
    inTheStandinsShopWithItsCategories();
    const QString riceCode = QStringLiteral("8901000000019"); // Basmati Rice 1kg, GST 5 %, HSN 1006

    auto *counter = qobject_cast<PrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/prn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    sharmaOnTheStandin(standin, "501", 4);
    counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
    if (!GetParam().byScan) {
        QTest::keyClicks(counter->productField(), QStringLiteral("BASMATI"));
        waitUntil([&] { return snack() == QStringLiteral("No Product Found."); });
        EXPECT_EQ(counter->productResults()->count(), 0);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(
        findProduct(counter, GetParam().byScan, riceCode, "BASMATI", QStringLiteral("Basmati Rice 1kg")));
    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    expectFilled(line, {{LineLabel::name, "Basmati Rice 1kg"}, {LineLabel::barcode, "8901000000019"},
                        {LineLabel::mrp, "120"}, {LineLabel::sp, "110"}, {LineLabel::pp, "90"},
                        {LineLabel::hsn, "1006"}, {LineLabel::quantity, "1"}});
    EXPECT_EQ(line->gstChoice()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Grocery"));

    retype(line, LineLabel::quantity, "3");
    line->saveButton()->click();
    waitUntil([&] { return cartLines(false) == 1 && lineDialog() == nullptr; });
    QCoreApplication::processEvents();
    buttonOf(counter, "Next ->")->click();
    auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    save->saveButton()->click();
    // The back end numbers it; its answer comes before the stand-in goes.
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Prn Number :1")); });
    const auto lines = standin->store().db().query(
        "SELECT gst, hsnNo, cess, categoryId, quantity, purchasePrice, productName, distributorId FROM prn_line "
        "WHERE barcode = ?",
        {riceCode});
    ASSERT_EQ(lines.size(), 1u);
    const auto value = [&](const char *column) {
        return lines[0].at(QString::fromLatin1(column)).value_or(QString());
    };
    EXPECT_EQ(value("gst"), QStringLiteral("5"));
    EXPECT_EQ(value("hsnNo"), QStringLiteral("1006"));
    EXPECT_EQ(value("cess"), QStringLiteral("0"));
    EXPECT_EQ(value("categoryId"), QStringLiteral("2"));
    EXPECT_EQ(value("productName"), QStringLiteral("Basmati Rice 1kg"));
    EXPECT_EQ(value("quantity"), QStringLiteral("3.0"));
    EXPECT_EQ(value("purchasePrice"), QStringLiteral("90.0"));
    EXPECT_EQ(value("distributorId"), QStringLiteral("4"));
    // The line's prices are the product's: the return takes its stock, 40 less 3.
    const auto stock = standin->store().db().query("SELECT quantity FROM product WHERE barcode = ?", {riceCode});
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].at(QStringLiteral("quantity")).value_or(QString()).toDouble(), 37);
}

// A return changes only the stock of its product on the back end too: Basmati Rice moved to
// Personal Care since it came opens its return line there, and keeps it after the save.
TEST_P(ServerCatalogueProductLineTest, aReturnOfAProductMovedToAnotherCategoryKeepsItsCategory)
{
    LocalStandin standin;
    inTheStandinsShopWithItsCategories();
    const QString riceCode = QStringLiteral("8901000000019");
    // Delivered by the distributor at the product's prices, in Grocery.
    standin->store().db().exec(
        "INSERT INTO grn_line (transactionId, flag, invoiceNo, shopId, distributorId, barcode, productName, quantity, "
        "purchasePrice, discount, mrp, sellingPrice, gst, hsnNo, categoryId, cess, entryDate) VALUES ('1', 'grn', "
        "'INV-1', '501', '4', ?, 'Basmati Rice 1kg', '5', '90', '0', '120', '110', '5', '1006', '2', '0', "
        "'2026-11-01 10:00:00')",
        {riceCode});
    standin->store().db().exec("UPDATE product SET categoryId = '4' WHERE barcode = ?", {riceCode});

    auto *counter = qobject_cast<PrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/prn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    sharmaOnTheStandin(standin, "501", 4);
    counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("501")));
    ASSERT_NO_FATAL_FAILURE(
        findProduct(counter, GetParam().byScan, riceCode, "BASMATI", QStringLiteral("Basmati Rice 1kg")));
    waitUntil([&] { return lineDialog() != nullptr; });
    PurchaseLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Personal Care"));
    retype(line, LineLabel::quantity, "1");
    line->saveButton()->click();
    waitUntil([&] { return cartLines(false) == 1 && lineDialog() == nullptr; });
    QCoreApplication::processEvents();
    buttonOf(counter, "Next ->")->click();
    auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    save->saveButton()->click();
    waitUntil([&] { return dialogTexts().contains(QLatin1String("Prn Number :1")); });
    const auto rows =
        standin->store().db().query("SELECT categoryId, quantity FROM product WHERE barcode = ?", {riceCode});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(QStringLiteral("categoryId")).value_or(QString()), QStringLiteral("4"));
    EXPECT_EQ(rows[0].at(QStringLiteral("quantity")).value_or(QString()).toDouble(), 39);
}

// Each counter's own test says which it is; the case says only how the product is found.
INSTANTIATE_TEST_SUITE_P(Roads, ServerCatalogueProductLineTest,
                         ::testing::Values(Case{"byScan", true, true}, Case{"byName", true, false}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A scanned code of a product taken off sale is that product at both counters: the scan says it
// is inactive and offers to make it active; the answer opens its line filled from the catalogue
// and the product is on sale again, its stored values kept.
TEST_F(CatalogueProductLineTest, anInactiveProductsCodeOffersToMakeItActive)
{
    for (const bool grn : {true, false}) {
        SCOPED_TRACE(grn ? "GRN" : "return");
        shopFile().execute("DELETE FROM product");
        shopFile().execute("DELETE FROM supplier_detail");
        shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, "
                           "MeasureUnit, price, sellingPrice, purchaseprice, quantity, IsActive) VALUES ('12', "
                           "'Jaggery 1kg', ?, 4, 5, '1701', 'K', 70, 65, 50, 10, 'N')",
                           {oilCode});
        QWidget *counter = app.navigator().pushNamed(grn ? QStringLiteral("/grn_pos_screen")
                                                         : QStringLiteral("/prn_pos_screen"));
        const QString answer = grn ? QStringLiteral("Make Active, Receive It") : QStringLiteral("Make Active, Return It");
        if (grn) {
            chooseSharma(qobject_cast<GrnPosScreen *>(counter));
            Async::startGuarded(qobject_cast<GrnPosScreen *>(counter)->scanProduct(oilCode));
        } else {
            chooseSharma(qobject_cast<PrnPosScreen *>(counter));
            Async::startGuarded(qobject_cast<PrnPosScreen *>(counter)->scanProduct(oilCode));
        }
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Inactive Product")); });
        EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Jaggery 1kg at selling price ")))
            << dialogTexts().toStdString();
        EXPECT_TRUE(dialogTexts().contains(answer)) << dialogTexts().toStdString();
        DialogTaps::tap(app.window(), answer);
        waitUntil([&] { return lineDialog() != nullptr; });
        PurchaseLineDialog *line = lineDialog();
        ASSERT_NE(line, nullptr);
        expectFilled(line, {{LineLabel::name, "Jaggery 1kg"}, {LineLabel::barcode, "8904000000017"},
                            {LineLabel::mrp, "70.0"}, {LineLabel::sp, "65.0"}, {LineLabel::hsn, "1701"}});
        const auto product = shopFile().selectFirst(
            "SELECT COUNT(*) AS products, IsActive, gstPercent, hsn, price, sellingPrice FROM product WHERE barcode = ?",
            {oilCode});
        ASSERT_TRUE(product.has_value());
        EXPECT_EQ(product->text(u"products"), QStringLiteral("1"));
        EXPECT_EQ(product->text(u"IsActive"), QStringLiteral("Y"));
        EXPECT_EQ(product->text(u"gstPercent"), QStringLiteral("5"));
        EXPECT_EQ(product->text(u"hsn"), QStringLiteral("1701"));
        EXPECT_EQ(product->text(u"sellingPrice"), QStringLiteral("65.0"));
        OverlayDialog::top(app.window())->close(0);
        waitUntil([&] { return lineDialog() == nullptr; });
        app.navigator().pop();
        QCoreApplication::processEvents();
    }
}
