// A product form left open while other tills (or other windows on this PC) sell, book damage
// and receive goods: its change keeps their stock unless the user typed another, and a figure
// typed over a stock that moved meanwhile is asked about first. In both data modes.
#include "cataloguefixture.h"

#include "../../core/localdb/checkoutbuilders.h"

#include "catalogue/barcodeproductuploadscreen.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/productnameuploadscreen.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/uploadproductscreen.h"
#include "json/codec.h"
#include "localdb/databasehelper.h"
#include "localstandin.h"
#include "records/damagedstock.h"
#include "records/grn.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "standinstore.h"

#include <QComboBox>

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::ordered_json;

using EditResult = std::optional<std::optional<ShopProductInfoModel::Records>>;

enum class Road { editScreen, barcodeForm, nameForm };

const char *roadName(Road road)
{
    switch (road) {
    case Road::editScreen:
        return "edit screen";
    case Road::barcodeForm:
        return "barcode form";
    case Road::nameForm:
        return "name form";
    }
    return "";
}

class StockAtSaveTest : public CatalogueScreensTest
{
protected:
    // The shop's "Full Cream Milk": MRP 35, selling price 32, purchase price 25, stock 54; and
    // a screen for its forms to close back to.
    void stock(bool server, bool active = true)
    {
        m_below = new QWidget;
        nav().push(m_below);
        m_server = server;
        // A code of its own each time: the local shop file stays from one case to the next.
        barcode = QStringLiteral("89012620100%1").arg(++m_made, 2, 10, QChar(u'0'));
        ShopProductInfoScreen::getShopCategory();
        UploadProductScreen::getShopCategory();
        if (server) {
            m_standin = std::make_unique<LocalStandin>();
            LoginResponse session = ShopSession::restore();
            session.shopId = QStringLiteral("501");
            ShopSession::store(session);
            Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
            db().exec("INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice,"
                      " purchaseprice, quantity, MeasureUnit, weight, IsActive) VALUES ('501', ?, 'Full Cream Milk',"
                      " '3', '35', '32', '25', '54', 'U', '1', ?)",
                      {barcode, active ? QStringLiteral("Y") : QStringLiteral("N")});
            id = QString::number(db().lastInsertId());
        } else {
            // The product of an earlier case is taken off sale: one product on sale per name.
            shopFile().execute("UPDATE product SET IsActive = 'N' WHERE productName = 'Full Cream Milk'");
            id = QString::number(shopFile().insert(
                "INSERT INTO product (shopId, productName, barcode, categoryId, price, sellingPrice, purchaseprice,"
                " quantity, MeasureUnit, weight, isMeasurable, openStock, IsActive, homeDelivery)"
                " VALUES ('12', 'Full Cream Milk', ?, '3', 35, 32, 25, 54, 'U', 1, 'N', 'N', ?, 'Y')",
                {barcode, active ? QStringLiteral("Y") : QStringLiteral("N")}));
        }
    }

    StandinDb &db() { return (*m_standin)->store().db(); }

    QString stored(const char *column)
    {
        const QString sql = QStringLiteral("SELECT %1 FROM product WHERE productCatelogId = ?").arg(QLatin1String(column));
        if (m_server)
            return db().query(sql.toStdString().c_str(), {id}).at(0).at(QString::fromLatin1(column)).value_or(QString());
        return shopFile().scalar(sql.toStdString(), {id}).toString();
    }
    double storedStock() { return stored("quantity").toDouble(); }

    // Another till sells 2 of the product.
    void sellTwo()
    {
        RegisterRequest::Info bill = counterRequest(QStringLiteral("9876543210"), {counterLine(id.toLongLong(), 35, 32, 2)});
        if (!m_server) {
            const CheckoutResponse checkout = runTask(Databasehelper::instance().checkoutRegister(bill));
            ASSERT_EQ(runTask(Databasehelper::instance().checkout_update(panelUpdate(checkout))), 1);
            return;
        }
        bill.shop_id = QStringLiteral("501");
        for (Product &line : *bill.product)
            line.shop_id = QStringLiteral("501");
        const StandinReply verified = call("/api/booking/checkout_with_register", {{"info", Json::write(bill)}});
        ASSERT_EQ(verified.status, 200);
        const std::string orderId = json::parse(verified.body.toStdString())["orderId"].get<std::string>();
        ASSERT_EQ(call("/api/booking/update", {{"info", {{"order_id", orderId}, {"shop_id", "501"}, {"state", "purchased"}}}})
                      .status,
                  204);
    }

    // Another till books 1 damaged.
    void damageOne()
    {
        ProductDam entry{id, QStringLiteral("1"), QStringLiteral("2"), m_server ? QStringLiteral("501") : QStringLiteral("12")};
        if (!m_server) {
            ASSERT_EQ(runTask(Databasehelper::instance().insertdamageProduct(entry)), 200);
            return;
        }
        ASSERT_EQ(call("/api/DamagedProduct/damageProductInfo", {{"info", Json::write(entry)}}).status, 200);
    }

    // Another till receives 10 on a GRN, at the product's own prices.
    void receiveTen()
    {
        SaveGrnModel::Info note;
        note.distributorId = QStringLiteral("1");
        note.InvoiceDate = QStringLiteral("2026-12-10");
        note.invoiceNo = QStringLiteral("INV-7");
        note.paid = note.total = QStringLiteral("250");
        note.payment = QStringLiteral("Cash");
        note.shopId = m_server ? QStringLiteral("501") : QStringLiteral("12");
        SaveGrnModel::Products line;
        line.productCatelogId = id;
        line.barcode = barcode;
        line.productName = QStringLiteral("Full Cream Milk");
        line.quantity = QStringLiteral("10");
        line.purchasePrice = QStringLiteral("25");
        line.mrp = QStringLiteral("35");
        line.sellingPrice = QStringLiteral("32");
        line.discount = line.cess = line.alertOnProductQuantity = QStringLiteral("0");
        line.gst = QStringLiteral("5");
        line.categoryId = QStringLiteral("3");
        line.hsnNo = QStringLiteral("0401");
        line.rouge = QStringLiteral("N");
        line.measureUnit = QStringLiteral("U");
        line.exp_time = QStringLiteral("2027-01-01");
        note.products.push_back(line);
        if (!m_server) {
            runTask(Databasehelper::instance().grnActivity(note));
            return;
        }
        ASSERT_EQ(call("/api/grn/uploadGrn", {{"info", Json::write(note)}}).status, 200);
    }

    StandinReply call(const char *path, const json &body)
    {
        return (*m_standin)->store().handle(QString::fromLatin1(path), QByteArray::fromStdString(body.dump()));
    }

    // The form of `road` opened on the product as its list or its look-up hands it over.
    QWidget *open(Road road)
    {
        if (road == Road::editScreen) {
            ShopProductInfoModel::Info page;
            page.shopId = ShopSession::restore().shopId;
            page.offset = 1;
            page.type = stored("IsActive") == u"N" ? std::optional(QStringLiteral("inActive")) : std::nullopt;
            const ShopProductInfoResponse listed = runTask(CatalogueData::productPage(nullptr, page));
            for (const auto &record : listed.records.value_or(std::vector<ShopProductInfoModel::Records>{})) {
                if (record.productCatelogId == id) {
                    nav().push(new EditShopProductInfoScreen(record, std::nullopt, [this](auto edited) { closedWith = edited; }));
                    return nav().top();
                }
            }
            ADD_FAILURE() << "not listed";
            return nullptr;
        }
        ProductByNameOrBarcode::Info lookUp;
        lookUp.shop_id = ShopSession::restore().shopId;
        lookUp.field.name = QStringLiteral("barcode");
        lookUp.field.value = barcode;
        const ProductByNameOrBarcodeResponse found = runTask(CatalogueData::lookupProduct(nullptr, lookUp));
        EXPECT_TRUE(found.records && found.records->size() == 1);
        if (!found.records || found.records->empty())
            return nullptr;
        const ProductByNameOrBarcode::Records record = found.records->front();
        if (road == Road::barcodeForm)
            nav().push(new BarcodeProductUploadScreen(barcode, record));
        else
            nav().push(new ProductNameUploadScreen(QStringLiteral("Full Cream Milk"), record));
        return nav().top();
    }

    static TextController &field(QWidget *form, Road road, const char *what)
    {
        static const std::map<std::string, std::pair<const char *, const char *>> captions{
            {"sp", {"Selling Price", "Selling Price *"}}, {"stock", {"Stock", "Stock *"}}};
        const auto &[edit, upload] = captions.at(what);
        if (road == Road::editScreen)
            return static_cast<EditShopProductInfoScreen *>(form)->controller(QString::fromLatin1(edit));
        return static_cast<ProductUploadForm *>(form)->controller(QString::fromLatin1(upload));
    }

    static void press(QWidget *form, Road road)
    {
        if (road == Road::editScreen)
            static_cast<EditShopProductInfoScreen *>(form)->onUpdate();
        else
            static_cast<ProductUploadForm *>(form)->onSave();
    }

    // UPDATE went through and the form closed.
    bool closed()
    {
        waitUntil([&] { return nav().top() == m_below; }, 20000);
        return nav().top() == m_below;
    }

    // Back to no product, no stand-in.
    void done()
    {
        nav().pop();
        closedWith.reset();
        m_standin.reset();
    }

    QString question()
    {
        waitUntil([&] { return dialogTexts(app->window()).startsWith(QStringLiteral("Stock changed|")); });
        return dialogTexts(app->window());
    }

    QString barcode;
    int m_made = 0;
    QWidget *m_below = nullptr;
    QString id;
    bool m_server = false;
    std::unique_ptr<LocalStandin> m_standin;
    EditResult closedWith;
};
}

// Till 1 opens the product (stock 54) and leaves the form open; till 2 sells 2, books 1 damaged
// and receives 10; till 1 changes only the selling price. The stock after is 61, and the list
// record the edit screen hands back shows it.
TEST_F(StockAtSaveTest, APriceChangeKeepsWhatOtherTillsSoldDamagedAndReceived)
{
    for (const bool server : {false, true}) {
        for (const Road road : {Road::editScreen, Road::barcodeForm, Road::nameForm}) {
            SCOPED_TRACE(std::string(server ? "server, " : "local, ") + roadName(road));
            stock(server);
            QWidget *form = open(road);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(field(form, road, "stock").text().toDouble(), 54.0);
            sellTwo();
            damageOne();
            receiveTen();
            ASSERT_EQ(storedStock(), 61.0);
            field(form, road, "sp").setText(QStringLiteral("31"));
            press(form, road);
            ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString();
            EXPECT_EQ(storedStock(), 61.0);
            EXPECT_EQ(stored("sellingPrice").toDouble(), 31.0);
            if (road == Road::editScreen) {
                ASSERT_TRUE(closedWith && *closedWith);
                EXPECT_EQ((*closedWith)->quantity.value_or(QString()).toDouble(), 61.0);
            }
            done();
        }
    }
}

// A product taken off sale is edited from the inactive list: a damage booked meanwhile stays.
TEST_F(StockAtSaveTest, AnInactiveProductsEditKeepsTheDamageBookedMeanwhile)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "local");
        stock(server, false);
        QWidget *form = open(Road::editScreen);
        ASSERT_NE(form, nullptr);
        damageOne();
        field(form, Road::editScreen, "sp").setText(QStringLiteral("31"));
        press(form, Road::editScreen);
        ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString();
        EXPECT_EQ(storedStock(), 53.0);
        done();
    }
}

// A stock typed over one that did not move is saved as typed, without a question. Typed over a
// stock another till moved since the form opened, it is asked about first, naming what the form
// read and the stock now: Cancel keeps the form and saves nothing, the second choice saves it.
TEST_F(StockAtSaveTest, AStockTypedOverOneThatMovedIsAskedFirst)
{
    for (const bool server : {false, true}) {
        for (const Road road : {Road::editScreen, Road::barcodeForm}) {
            SCOPED_TRACE(std::string(server ? "server, " : "local, ") + roadName(road));
            stock(server);

            QWidget *form = open(road);
            ASSERT_NE(form, nullptr);
            field(form, road, "stock").setText(QStringLiteral("58"));
            press(form, road);
            ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString();
            EXPECT_EQ(storedStock(), 58.0);

            form = open(road);
            ASSERT_NE(form, nullptr);
            sellTwo();
            field(form, road, "stock").setText(QStringLiteral("60"));
            press(form, road);
            EXPECT_EQ(question(),
                      "Stock changed|The stock of Full Cream Milk changed since this form opened: the form read 58.0, "
                      "the shop holds 56.0 now (a sale, a damage or a GRN booked meanwhile). Save the stock as 60.0?"
                      "|Cancel|Save stock 60.0");
            tapInDialog(app->window(), QStringLiteral("Cancel"));
            waitUntil([&] { return dialogTexts(app->window()).isEmpty(); });
            QTest::qWait(100);
            EXPECT_EQ(nav().top(), form);
            EXPECT_EQ(storedStock(), 56.0);
            EXPECT_EQ(field(form, road, "stock").text(), QStringLiteral("60"));

            // Asked again with the stock as it is then.
            damageOne();
            press(form, road);
            EXPECT_TRUE(question().contains(QStringLiteral("the form read 58.0, the shop holds 55.0 now"))) << question().toStdString();
            tapInDialog(app->window(), QStringLiteral("Save stock 60.0"));
            ASSERT_TRUE(closed());
            EXPECT_EQ(storedStock(), 60.0);
            done();
        }
    }
}

// Two edit screens open on one product at once (two tills). Till A sells at 31; till B, whose
// form still shows 32, raises the MRP to 40: both changes are stored, and B's record shows both.
// Then both change the selling price: B is asked, naming what A stored; Cancel sends nothing,
// "Save typed values" writes B's price, and what B left alone (the GST A changed) stays A's.
TEST_F(StockAtSaveTest, TwoEditFormsOnOneProductKeepEachOthersChanges)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "local");
        stock(server);
        auto *tillB = static_cast<EditShopProductInfoScreen *>(open(Road::editScreen));
        auto *tillA = static_cast<EditShopProductInfoScreen *>(open(Road::editScreen));
        ASSERT_TRUE(tillA && tillB);
        tillA->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("31"));
        tillA->onUpdate();
        waitUntil([&] { return nav().top() == tillB; });
        ASSERT_EQ(nav().top(), tillB) << dialogTexts(app->window()).toStdString();
        tillB->controller(QStringLiteral("MRP")).setText(QStringLiteral("40"));
        tillB->onUpdate();
        ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString();
        EXPECT_EQ(stored("price").toDouble(), 40.0);
        EXPECT_EQ(stored("sellingPrice").toDouble(), 31.0);
        if (!server) { // the back end keeps no discount of its own
            EXPECT_EQ(stored("discount").toDouble(), 9.0);
        }
        EXPECT_EQ(storedStock(), 54.0);
        ASSERT_TRUE(closedWith && *closedWith);
        EXPECT_EQ((*closedWith)->sellingPrice.value_or(QString()).toDouble(), 31.0);
        EXPECT_EQ((*closedWith)->price.value_or(QString()).toDouble(), 40.0);
        closedWith.reset();

        tillB = static_cast<EditShopProductInfoScreen *>(open(Road::editScreen));
        tillA = static_cast<EditShopProductInfoScreen *>(open(Road::editScreen));
        ASSERT_TRUE(tillA && tillB);
        tillA->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("30"));
        tillA->gstChoice()->setCurrentText(QStringLiteral("12"));
        tillA->onUpdate();
        waitUntil([&] { return nav().top() == tillB; });
        ASSERT_EQ(nav().top(), tillB) << dialogTexts(app->window()).toStdString();
        tillB->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("29"));
        tillB->onUpdate();
        waitUntil([&] { return dialogTexts(app->window()).startsWith(QStringLiteral("Product changed|")); });
        EXPECT_EQ(dialogTexts(app->window()),
                  "Product changed|Full Cream Milk was changed elsewhere (another till or window) since this form "
                  "opened:\nselling price: the form read 31.0, stored now 30.0, typed here 29.0\nSave what is typed "
                  "here over it? Every other value keeps what is stored now.|Cancel|Save typed values");
        tapInDialog(app->window(), QStringLiteral("Cancel"));
        waitUntil([&] { return dialogTexts(app->window()).isEmpty(); });
        QTest::qWait(100);
        EXPECT_EQ(nav().top(), tillB);
        EXPECT_EQ(stored("sellingPrice").toDouble(), 30.0);
        tillB->onUpdate();
        waitUntil([&] { return dialogTexts(app->window()).startsWith(QStringLiteral("Product changed|")); });
        tapInDialog(app->window(), QStringLiteral("Save typed values"));
        ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString();
        EXPECT_EQ(stored("sellingPrice").toDouble(), 29.0);
        EXPECT_EQ(stored("gstPercent").toDouble(), 12.0);
        EXPECT_EQ(stored("price").toDouble(), 40.0);
        done();
    }
}

// A jar counted in pieces (unit U, weight 0, Rouge on, as the product sheet makes it) has only
// its selling price changed on each product form: no weight is demanded, and its unit, weight
// and flags stay as stored.
TEST_F(StockAtSaveTest, APriceChangeLeavesTheUnitWeightAndFlagsAlone)
{
    for (const bool server : {false, true}) {
        for (const Road road : {Road::editScreen, Road::barcodeForm, Road::nameForm}) {
            SCOPED_TRACE(std::string(server ? "server, " : "local, ") + roadName(road));
            stock(server);
            const char *jar = "UPDATE product SET weight = '0', MeasureUnit = 'U', isMeasurable = 'Y', openStock = 'N',"
                              " rouge = 'Y' WHERE productCatelogId = ?";
            if (server)
                db().exec(jar, {id});
            else
                shopFile().execute(jar, {id});
            QWidget *form = open(road);
            ASSERT_NE(form, nullptr);
            field(form, road, "sp").setText(QStringLiteral("31"));
            press(form, road);
            ASSERT_TRUE(closed()) << dialogTexts(app->window()).toStdString() << " "
                                  << PlainSnackBars::pending(nav().top()).join(u'|').toStdString();
            EXPECT_EQ(stored("sellingPrice").toDouble(), 31.0);
            EXPECT_EQ(stored("MeasureUnit"), QStringLiteral("U"));
            EXPECT_EQ(stored("weight").toDouble(), 0.0);
            EXPECT_EQ(stored("isMeasurable"), QStringLiteral("Y"));
            EXPECT_EQ(stored("openStock"), QStringLiteral("N"));
            EXPECT_EQ(stored("rouge"), QStringLiteral("Y"));
            EXPECT_EQ(stored("IsActive"), QStringLiteral("Y"));
            done();
        }
    }
}
