// The goods-received screens in the local mode (and the save against the stand-in): the
// counter's cart and total, "Save Grn" with its failures, the history with its payments.

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/apppaths.h"
#include "common/preferences.h"
#include "grn/grnhistoryscreens.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/savegrnposscreen.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "localstandin.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
class GrnScreensTest : public ::testing::Test
{
protected:
    GrnScreensTest()
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = QStringLiteral("5");
        session.gstNo = QStringLiteral("29AAACS1234A1Z1");
        session.printerSize = QStringLiteral("58");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        app.resize(1024, 768);
        app.show();
    }
    ~GrnScreensTest() override
    {
        runTask(Databasehelper::instance().close());
        Database::instance().close();
    }

    SqliteConnection &shopFile()
    {
        if (!m_file) {
            runTask(Databasehelper::instance().databse());
            m_file = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        }
        return *m_file;
    }

    GrnPageProvider &provider() { return app.registry().get<GrnPageProvider>(); }
    Database &carts() { return Database::instance(); }

    void chooseSharma(GrnPosScreen *counter)
    {
        shopFile().insert("INSERT INTO supplier_detail (shopId, name, mobile, GSTIN) "
                          "VALUES ('12', 'Sharma Traders', 9876543210, '29ABCDE1234F1Z5')");
        QTest::keyClicks(counter->supplierField(), QStringLiteral("sharma"));
        waitUntil([&] { return counter->supplierResults()->count() == 1; });
        counter->onSupplierItemClick(SupplierDetail::Records{QStringLiteral("1"), QStringLiteral("12"),
                                                             QStringLiteral("9876543210"),
                                                             QStringLiteral("Sharma Traders"),
                                                             QStringLiteral("29ABCDE1234F1Z5")});
    }

    void addLine(double q, double pp, const QString &d, int gst, int cess, const QString &barcode)
    {
        GrnLineValues v;
        v.productName = QStringLiteral("Item ") + barcode;
        v.barcode = barcode;
        v.categoryId = QStringLiteral("1");
        v.gst = QString::number(gst);
        v.cess = QString::number(cess);
        v.hsnNo = QStringLiteral("0402");
        v.exp_time = QStringLiteral("2027-01-01");
        v.distributorId = provider().selectedSupplierId();
        v.alertOnProductQuantity = QStringLiteral("0");
        v.discount = d;
        v.quantity = q;
        v.total = q * pp;
        v.mrp = 60;
        v.sellingPrice = 55;
        v.purchasePrice = pp;
        v.rouge = QStringLiteral("N");
        v.measureUnit = QStringLiteral("U");
        carts().insertGrnProduct(v);
    }

    static void waitUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(done());
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(app.window());
        return bar ? bar->text() : QString();
    }

    QString dialogTexts() const
    {
        OverlayDialog *dialog = OverlayDialog::top(app.window());
        if (!dialog)
            return QString();
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u'|');
    }

    TempHome home;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};

private:
    std::unique_ptr<SqliteConnection> m_file;
};
}

TEST_F(GrnScreensTest, aGrnIsEnteredSavedWithAPartPaymentAndPaidOff)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->productField()->isVisible());
    chooseSharma(counter);
    EXPECT_TRUE(counter->productField()->isVisible());
    EXPECT_EQ(counter->distributorName()->text(), QStringLiteral("Name : Sharma Traders"));
    EXPECT_EQ(Preferences::instance().getString(GrnPrefKey::distributorId, QString()), QStringLiteral("1"));

    addLine(2, 50, QStringLiteral("10"), 12, 0, QStringLiteral("11111"));
    addLine(2, 50, QStringLiteral("5"), 18, 1, QStringLiteral("22222"));
    addLine(3, 33.33, QStringLiteral("0"), 28, 12, QStringLiteral("33333"));
    QCoreApplication::processEvents();
    ASSERT_EQ(counter->cartTable()->rowCount(), 3);
    EXPECT_EQ(counter->cartTable()->item(1, 7)->text(), QStringLiteral("95.00"));
    EXPECT_EQ(counter->cartTable()->item(1, 8)->text(), QStringLiteral("113.05"));
    EXPECT_EQ(counter->totalLabel()->text(), QStringLiteral("\u20B9 353.84"));

    counter->next();
    auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->totalLabel()->text(), QStringLiteral("\u20B9 354.00"));
    EXPECT_FALSE(save->chequeField()->isVisible());
    QTest::keyClicks(save->paidField(), QStringLiteral("200.50"));
    runTask(save->save());
    EXPECT_EQ(snack(), QStringLiteral("Invoice number should not empty"));
    QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-7"));
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :1")); });
    // Saved: the cart and the distributor are gone before the dialog is closed, and a tap
    // beside it still leads to the cart chooser.
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    EXPECT_TRUE(provider().selectedSupplierId().isEmpty());
    OverlayDialog::closeTop(app.window(), 0);
    waitUntil([&] { return nav.stackNames().value(nav.depth() - 1) == QStringLiteral("/cart_screen"); });
    // The cart chooser asks for the receipt printer; no printer here.
    while (OverlayDialog::closeTop(app.window()))
        QTest::qWait(20);

    auto *history = qobject_cast<GrnTransactionHistory *>(nav.pushNamed(QStringLiteral("/grn_history_screen")));
    ASSERT_NE(history, nullptr);
    QTableWidget *table = history->table();
    waitUntil([&] { return table->rowCount() == 1 && table->item(0, 5); });
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Sharma Traders"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("354.00"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("153.50"));
    EXPECT_NE(table->cellWidget(0, 6), nullptr);
    waitUntil([&] { return history->totalsLabel()->text().contains(QStringLiteral("Total Item : 3")); });

    auto pay = [&](const QString &amount, const QString &expectDue) {
        Async::startGuarded(history->showPayDueAmountDialog(0));
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            return top && !top->findChildren<EditTextWithValue *>().isEmpty();
        });
        OverlayDialog *dialog = OverlayDialog::top(app.window());
        ASSERT_NE(dialog, nullptr);
        auto *field = dialog->findChildren<EditTextWithValue *>().value(0);
        ASSERT_NE(field, nullptr) << dialogTexts().toStdString();
        field->clear();
        QTest::keyClicks(field, amount);
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("PAY"))
                b->click();
        }
        waitUntil([&] { return table->item(0, 5) && table->item(0, 5)->text() == expectDue; });
    };
    pay(QStringLiteral("100"), QStringLiteral("53.50"));
    EXPECT_NE(table->cellWidget(0, 6), nullptr);
    pay(QStringLiteral("60"), QStringLiteral("-6.50"));
    waitUntil([&] { return table->cellWidget(0, 6) == nullptr; });
    EXPECT_EQ(shopFile().scalar("SELECT status FROM grn_Transaction ORDER BY Id DESC").toInt(), 2);

    // The detail: three ledger rows, the lines with the cart's figures.
    Async::startGuarded(history->openDetail(0));
    waitUntil([&] { return qobject_cast<GrnDetailScreen *>(nav.top()) != nullptr; });
    auto *detail = qobject_cast<GrnDetailScreen *>(nav.top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleRight()->text(), QStringLiteral("Sharma Traders(Grn No. - 1)"));
    EXPECT_EQ(detail->payTable()->rowCount(), 3);
    waitUntil([&] { return detail->productTable()->rowCount() == 3; });
    EXPECT_EQ(detail->productTable()->item(1, 8)->text(), QStringLiteral("95.00"));
    EXPECT_EQ(detail->productTable()->item(1, 9)->text(), QStringLiteral("113.05"));
}

TEST_F(GrnScreensTest, aSaveThatFailsKeepsCartAndDistributor)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    chooseSharma(counter);
    addLine(2, 50, QStringLiteral("0"), 5, 0, QStringLiteral("11111"));
    QCoreApplication::processEvents();
    counter->next();
    auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    QTest::keyClicks(save->invoiceField(), QStringLiteral("A1"));

    // Locally: the shop file refuses the lines.
    shopFile().execScript("DROP TABLE grn");
    runTask(save->save());
    EXPECT_EQ(snack(), QStringLiteral("Grn not saved"));
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(provider().selectedSupplierId(), QStringLiteral("1"));
    EXPECT_TRUE(save->saveButton()->isEnabled());

    // On the back end: a reply that is no saved GRN, then a refusal.
    LocalStandin standin;
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    for (const auto &[status, body] : {std::pair{200, QByteArray(R"({"success": "error", "grnNo": "9"})")},
                                       std::pair{500, QByteArray(R"({"success": "ok", "grnNo": "9"})")}}) {
        standin->forceReply(QStringLiteral("/api/grn/uploadGrn"), status, body);
        runTask(save->save());
        EXPECT_EQ(snack(), QStringLiteral("Grn not saved"));
        EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
        EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
    }
}

TEST_F(GrnScreensTest, theLineDialogChecksDrawsABarcodeAndEditsInPlace)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    chooseSharma(counter);
    GrnPosScreen::globalCategoryList() = {ShopCategory::Records{QStringLiteral("3"), std::nullopt,
                                                                Json::Value(nlohmann::ordered_json("Grocery"))}};
    counter->newProduct();
    QCoreApplication::processEvents();
    auto *dialog = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gstLabel()->text().left(3), QStringLiteral("GST"));
    EXPECT_FALSE(dialog->gstLabel()->text().startsWith(QStringLiteral("IGST")));
    QTest::keyClicks(dialog->field(QStringLiteral("Product Name")), QStringLiteral("Green Tea"));
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    QTest::keyClicks(dialog->field(QStringLiteral("MRP")), QStringLiteral("100"));
    QTest::keyClicks(dialog->field(QStringLiteral("Purchase Price")), QStringLiteral("80"));
    dialog->gstChoice()->setCurrentText(QStringLiteral("18"));
    QTest::keyClicks(dialog->field(QStringLiteral("SP")), QStringLiteral("90"));
    EXPECT_EQ(dialog->field(QStringLiteral("Or Discount(%)"))->text(), QStringLiteral("10.00"));
    QTest::keyClicks(dialog->field(QStringLiteral("Discount")), QStringLiteral("-5"));
    runTask(dialog->save());
    EXPECT_EQ(snack(), QStringLiteral("Discount should not be negative"));
    dialog->field(QStringLiteral("Discount"))->clear();
    QTest::keyClicks(dialog->field(QStringLiteral("Discount")), QStringLiteral("4"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    const QString prefix = QStringLiteral("12") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd"));
    EXPECT_TRUE(lines[0].barcode.startsWith(prefix)) << lines[0].barcode.toStdString();
    EXPECT_EQ(lines[0].discount, 4);
    EXPECT_EQ(lines[0].distributorId, QStringLiteral("1"));

    // An edit shows the line's own discount, not the last dialog's, and rewrites that line.
    GrnLineDialog::keptDiscount() = QStringLiteral("99");
    ASSERT_EQ(counter->cartTable()->rowCount(), 1);
    qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9))->click();
    QCoreApplication::processEvents();
    auto *edit = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->field(QStringLiteral("Discount"))->text(), QStringLiteral("4.0"));
    EXPECT_EQ(edit->field(QStringLiteral("Quantity"))->text(), QStringLiteral("1.0"));
    edit->field(QStringLiteral("Quantity"))->clear();
    QTest::keyClicks(edit->field(QStringLiteral("Quantity")), QStringLiteral("3"));
    runTask(edit->save());
    const auto edited = carts().getAllGrnCartProduct();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].id, lines[0].id);
    EXPECT_EQ(edited[0].quantity, 3);
}
