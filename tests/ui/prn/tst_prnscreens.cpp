// The purchase-return screens: the counter with its searches, scanner, cart and total, the
// "Add Product" dialog's figures and checks, "Add Supplier", and "Save Prn" with its failures.

#include "../grn/purchasescreenfixture.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/preferences.h"
#include "grn/addsupplierdialog.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "localstandin.h"
#include "prn/prnlinedialog.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/saveprnposscreen.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <source_location>

namespace {
// Adds what the return counter needs to the purchase screens' fixture: goods that can be sent
// back, a way to reach the open line dialog, and a look at the stock in the shop file. A test
// works through the widgets and then checks the cart store, the preferences and the database.
class PrnScreensTest : public PurchaseScreensTest
{
protected:
    PrnScreensTest() : PurchaseScreensTest(groceryOnly()) {}

    PrnPageProvider &provider() { return app.registry().get<PrnPageProvider>(); }

    // EXPECT is used because GoogleTest's fatal ASSERT can't stand in a function that returns a
    // value. Callers therefore test the pointer again before they use it.
    PrnPosScreen *openCounter()
    {
        auto *counter = qobject_cast<PrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/prn_pos_screen")));
        EXPECT_NE(counter, nullptr);
        return counter;
    }

    // A line received from distributor 1, as the GRN save stores it, and its catalogue product.
    qint64 received(const QString &barcode, const QString &name, double pp, double stock)
    {
        // Two rows are needed: the grn row ties the product to distributor 1, and the product row
        // holds the stock that a return reduces. The delivered quantity is fixed at 5 and is
        // separate from the stock parameter. The returned id is that of the product, as stockOf()
        // expects it. Note that barcode and name are bound in opposite orders in the two
        // statements.
        shopFile().execute("INSERT INTO grn (transactionId, flag, invoiceNo, invoiceDate, shopId, distributorId, "
                           "quantity, barcode, productName, purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, "
                           "categoryId, cess) VALUES ('1', 'grn', 'INV', '2026-12-01', '12', 1, 5, ?, ?, ?, '0', "
                           "'18', '0902', 118, 100, 4, 0)",
                           {barcode, name, pp});
        // The product as that delivery left it: a return's line opens on the product as stored.
        return shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, "
                                 "purchaseprice, quantity, categoryId, gstPercent, hsn, cess) "
                                 "VALUES ('12', ?, ?, 118, 100, ?, ?, 4, 18, '0902', 0)",
                                 {name, barcode, pp, stock});
    }

    PrnLineDialog *lineDialog()
    {
        // Only the topmost overlay is searched, so the result is null both when nothing is open
        // and when another dialog lies on top. Tests use it to wait for the dialog and to see that
        // it has closed.
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top ? top->findChild<PrnLineDialog *>() : nullptr;
    }

    static void type(EditTextWithValue *field, const QString &text)
    {
        // The text goes in as key presses, so the field's own checks and live calculations run as
        // they do for a user. An empty text just clears the field.
        field->clear();
        QTest::keyClicks(field, text);
    }

    double stockOf(qint64 id) { return shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {id}).toDouble(); }
};
}

TEST_F(PrnScreensTest, twoLinesAreReturnedWithTheirFiguresAndTheStockGoesDown)
{
    Navigator &nav = app.navigator();
    const qint64 tea = received(QStringLiteral("8901000012345"), QStringLiteral("Green Tea"), 50, 10);
    const qint64 dal = received(QStringLiteral("8902000054321"), QStringLiteral("Toor Dal"), 80, 10);
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->productField()->isVisible());
    // Without a distributor a scan ends with a message and opens no dialog, so this task can be
    // run straight to its end.
    runTask(counter->scanProduct(QStringLiteral("8901000012345")));
    EXPECT_EQ(snack(), QStringLiteral("First add distributor"));
    chooseSharma(counter);
    EXPECT_TRUE(counter->productField()->isVisible());
    EXPECT_EQ(counter->distributorName()->text(), QStringLiteral("Name : Sharma Traders"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorId, QString()), QStringLiteral("1"));

    // Typed search by name; a pick opens a new line with quantity 1 and no discount.
    QTest::keyClicks(counter->productField(), QStringLiteral("green"));
    waitUntil([&] { return counter->productResults()->count() == 1 && counter->productResults()->isVisible(); });
    // The signal is emitted directly, which picks the entry without having to work out where it
    // lies on the screen.
    counter->productResults()->itemClicked(counter->productResults()->item(0));
    waitUntil([&] { return lineDialog() != nullptr; });
    PrnLineDialog *first = lineDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(counter->productField()->text().isEmpty());
    EXPECT_EQ(first->field(QStringLiteral("Quantity"))->text(), QStringLiteral("1"));
    EXPECT_EQ(first->field(QStringLiteral("Discount"))->text(), QString());
    EXPECT_EQ(first->categoryChoice()->currentText(), QStringLiteral("Grocery"));
    type(first->field(QStringLiteral("Quantity")), QStringLiteral("2"));
    type(first->field(QStringLiteral("Discount")), QStringLiteral("10%"));
    first->gstChoice()->setCurrentText(QStringLiteral("18"));
    ASSERT_TRUE(first->save());
    // save() closes the dialog before it returns, so the pointer in first must not be used from
    // here on.
    EXPECT_EQ(lineDialog(), nullptr);

    // A scan: the search and the cart hold the code as scanned.
    auto scan = counter->scanProduct(QStringLiteral("8902000054321"));
    // The task of the scan is kept and not run to its end yet, because the dialog it opens first
    // has to be filled in and saved.
    waitUntil([&] { return lineDialog() != nullptr; });
    PrnLineDialog *second = lineDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->field(QStringLiteral("Product Name"))->text(), QStringLiteral("Toor Dal"));
    type(second->field(QStringLiteral("Quantity")), QStringLiteral("3"));
    second->gstChoice()->setCurrentText(QStringLiteral("12"));
    second->cessChoice()->setCurrentText(QStringLiteral("12"));
    ASSERT_TRUE(second->save());
    runTask(std::move(scan));
    // Pending events are handled here so that the table is up to date before its cells are read.
    QCoreApplication::processEvents();

    QTableWidget *table = counter->cartTable();
    ASSERT_EQ(table->rowCount(), 2);
    // Column 7 holds the amount before tax and column 8 the amount with it. Tea: 2 x 50 = 100,
    // less 10 % is 90.00, plus 18 % GST is 106.20. Dal: 3 x 80 = 240, plus 12 % GST and 12 % cess
    // of 28.80 each is 297.60. Together they make 403.80.
    EXPECT_EQ(table->item(0, 7)->text(), QStringLiteral("90.00"));
    EXPECT_EQ(table->item(0, 8)->text(), QStringLiteral("106.20"));
    EXPECT_EQ(table->item(1, 8)->text(), QStringLiteral("297.60"));
    EXPECT_EQ(counter->totalLabel()->text(), QStringLiteral("\u20B9 403.80"));
    // In the smallest client area the total and the footer's buttons are whole and inside the window.
    expectWholeInWindow({counter->totalLabel(), buttonOf(counter, "Next ->"), buttonOf(counter, "Reset Supplier")});

    // The same code again: found in the cart, "Edit" opens that line.
    auto scanAgain = counter->scanProduct(QStringLiteral("8902000054321"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Already added in cart")); });
    for (TappableText *action : OverlayDialog::top(app.window())->findChildren<TappableText *>()) {
        if (action->text() == QStringLiteral("Edit"))
            QTest::mouseClick(action, Qt::LeftButton);
    }
    waitUntil([&] { return lineDialog() != nullptr; });
    // An existing line shows its stored number, hence "3.0", whereas a new line starts with a
    // plain "1".
    EXPECT_EQ(lineDialog()->field(QStringLiteral("Quantity"))->text(), QStringLiteral("3.0"));
    OverlayDialog::closeTop(app.window(), 0);
    runTask(std::move(scanAgain));

    counter->next();
    auto *save = qobject_cast<SavePrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    // The counter shows two decimals, while this screen and the saved row drop the trailing zero:
    // 403.80 against 403.8.
    EXPECT_EQ(save->totalLabel()->text(), QStringLiteral("\u20B9 403.8"));
    // The save is started without waiting for it, because it goes on until its result dialog is
    // closed and the checks below need that dialog open.
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Prn Number :1")); });
    // Saved: cart and distributor are gone before the dialog closes; a tap beside it still
    // leads to the cart chooser, so SAVE cannot book the return twice.
    EXPECT_TRUE(carts().getAllPrnCartProduct().empty());
    EXPECT_TRUE(provider().selectedSupplierId().isEmpty());
    EXPECT_TRUE(Preferences::instance().getString(PrefKey::prnDistributorId, QString()).isEmpty());
    // Both products began with 10: two teas and three dals went back, which leaves 8 and 7.
    EXPECT_DOUBLE_EQ(stockOf(tea), 8);
    EXPECT_DOUBLE_EQ(stockOf(dal), 7);
    const auto row = shopFile().selectFirst("SELECT total, dueAmount FROM prn_Transaction");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"total"), QStringLiteral("403.8"));
    OverlayDialog::closeTop(app.window(), 0);
    // value() gives an empty name for an index outside the list, so the check can be repeated
    // safely while the stack is changing.
    waitUntil([&] { return nav.stackNames().value(nav.depth() - 1) == QStringLiteral("/cart_screen"); });
}

// A return changes only the stock of its product: Toor Dal, delivered under another category and
// moved to Grocery since, opens its return line in Grocery and keeps it after the return is
// saved, its GST, HSN and prices as they were.
TEST_F(PrnScreensTest, aReturnOfAProductMovedToAnotherCategoryKeepsItsCategory)
{
    const qint64 dal = received(QStringLiteral("8902000054321"), QStringLiteral("Toor Dal"), 80, 10);
    // Delivered under another category (9), moved to Grocery since.
    shopFile().execute("UPDATE grn SET categoryId = 9 WHERE barcode = '8902000054321'");
    // The quantity is left out of these columns because it is the one value that the return is
    // meant to change; the rest is compared as a whole before and after.
    const char *sql = "SELECT categoryId, gstPercent, hsn, price, sellingPrice, purchaseprice FROM product "
                      "WHERE productCatelogId = ?";
    const QVariantList before = shopFile().select(sql, {dal}).at(0).values();
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    auto scan = counter->scanProduct(QStringLiteral("8902000054321"));
    waitUntil([&] { return lineDialog() != nullptr; });
    PrnLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    // The delivery says category 9 and the product says 4. The dialog must follow the product, or
    // saving the return would move it back.
    EXPECT_EQ(line->categoryChoice()->currentText(), QStringLiteral("Grocery"));
    type(line->field(QStringLiteral("Quantity")), QStringLiteral("1"));
    ASSERT_TRUE(line->save());
    runTask(std::move(scan));
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllPrnCartProduct().size(), 1u);

    counter->next();
    auto *save = qobject_cast<SavePrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Prn Number :1")); });
    // One of the ten was returned. The check also makes sure that the save did reach the product
    // row whose other columns are compared next.
    EXPECT_DOUBLE_EQ(stockOf(dal), 9);
    EXPECT_EQ(shopFile().select(sql, {dal}).at(0).values(), before);
    EXPECT_EQ(shopFile().scalar("SELECT categoryId FROM product WHERE productCatelogId = ?", {dal}).toString(),
              QStringLiteral("4"));
}

TEST_F(PrnScreensTest, theLineDialogRefusesBadEntriesInOrderAndShowsItsFigures)
{
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    // Each row has one fault and passes the checks that come before it, so the rows also fix the
    // order of the checks. In the discount rows the amount is 2 x 50 = 100, which makes 100% and a
    // flat 150 both too much. A name made of a single space counts as empty.
    const struct {
        const char *name, *category, *mrp, *sp, *pp, *quantity, *alert, *discount;
        const char *message;
    } cases[] = {
        {" ", "Grocery", "118", "100", "80", "1", "", "", "Poroduct Name should not be empty"},
        {"Tea", "None", "118", "100", "80", "1", "", "", "Select Category please"},
        {"Tea", "Grocery", "", "100", "80", "1", "", "", "MRP should not be empty and it should be number "},
        {"Tea", "Grocery", "118", "", "80", "1", "", "", "Selling Price Should not be empty and it should be number "},
        {"Tea", "Grocery", "118", "120", "80", "1", "", "", "Selling Price Should not greater than MRP"},
        {"Tea", "Grocery", "118", "100", "", "1", "", "", "Purchase price should not be empty and it should be number "},
        {"Tea", "Grocery", "118", "100", "101", "1", "", "", "Purchase price should not greater than MRP or selling price"},
        {"Tea", "Grocery", "118", "100", "80", "0", "", "", "Quantity should not zero (0) or less than"},
        {"Tea", "Grocery", "118", "100", "80", "2", "3", "", "Alert quantity should not greater than quantity"},
        {"Tea", "Grocery", "118", "100", "50", "2", "", "100%", "Discount should not 100 % or greater"},
        {"Tea", "Grocery", "118", "100", "50", "2", "", "150", "Discount should not be greater than Taxable amount"},
        // Several faults: only the first is shown.
        {"Tea", "None", "", "120", "0", "0", "", "", "Select Category please"},
    };
    // No product and index -1 open an empty new line. The dialog is there as soon as open()
    // returns, so it is looked up without waiting.
    auto open = PrnLineDialog::open(counter, provider(), carts(), std::nullopt, -1);
    PrnLineDialog *dialog = lineDialog();
    ASSERT_NE(dialog, nullptr);
    // A refused save leaves the dialog open, so one dialog serves all the rows. Each field is
    // typed again every time, so nothing is left over from the row before.
    for (const auto &c : cases) {
        type(dialog->field(QStringLiteral("Product Name")), QString::fromLatin1(c.name));
        dialog->categoryChoice()->setCurrentText(QString::fromLatin1(c.category));
        type(dialog->field(QStringLiteral("MRP")), QString::fromLatin1(c.mrp));
        type(dialog->field(QStringLiteral("SP")), QString::fromLatin1(c.sp));
        type(dialog->field(QStringLiteral("Purchase Price")), QString::fromLatin1(c.pp));
        type(dialog->field(QStringLiteral("Quantity")), QString::fromLatin1(c.quantity));
        type(dialog->field(QStringLiteral("AlertQuantity")), QString::fromLatin1(c.alert));
        type(dialog->field(QStringLiteral("Discount")), QString::fromLatin1(c.discount));
        EXPECT_FALSE(dialog->save()) << c.message;
        EXPECT_EQ(snack(), QString::fromLatin1(c.message));
    }
    // The figures are figure fields: a minus, a letter or an exponent is refused as it is pressed
    // and never reaches the line ("-5" was a negative discount, "x" and "1e300" quantities).
    for (const auto &[label, keys, left] : {std::tuple{"Discount", "-5", "5"}, std::tuple{"Quantity", "x", ""},
                                            std::tuple{"Quantity", "1e3", "13"}}) {
        // A refused key is dropped by itself and the others stay: "1e3" leaves "13" and "-5"
        // leaves "5".
        type(dialog->field(QString::fromLatin1(label)), QString::fromLatin1(keys));
        EXPECT_TRUE(snack().endsWith(QStringLiteral("cannot be entered here."))) << label << ' ' << snack().toStdString();
        EXPECT_EQ(dialog->field(QString::fromLatin1(label))->text(), QString::fromLatin1(left)) << label;
    }
    EXPECT_TRUE(carts().getAllPrnCartProduct().empty());

    // Live figures: MRP 118, GST 18, purchase price 80, quantity 1.
    type(dialog->field(QStringLiteral("Discount")), QString());
    type(dialog->field(QStringLiteral("Quantity")), QStringLiteral("1"));
    dialog->gstChoice()->setCurrentText(QStringLiteral("18"));
    type(dialog->field(QStringLiteral("MRP")), QStringLiteral("118"));
    type(dialog->field(QStringLiteral("Purchase Price")), QStringLiteral("80"));
    // The margin is taken from the MRP without its GST: 118 / 1.18 = 100, less the purchase price
    // of 80 is 20.00, and 20 of 80 is 25.00 %.
    EXPECT_EQ(dialog->marginLabel()->text(), QStringLiteral("\u20B9 20.00  Or  25.00%"));
    type(dialog->field(QStringLiteral("MRP")), QStringLiteral("200"));
    type(dialog->field(QStringLiteral("SP")), QStringLiteral("150"));
    // Price and discount follow each other in both directions. An SP of 150 against an MRP of 200
    // shows 25.00 %, and typing 10 % sets the SP to 180.0.
    EXPECT_EQ(dialog->field(QStringLiteral("Or Discount(%)"))->text(), QStringLiteral("25.00"));
    type(dialog->field(QStringLiteral("Or Discount(%)")), QStringLiteral("10"));
    EXPECT_EQ(dialog->field(QStringLiteral("SP"))->text(), QStringLiteral("180.0"));
    // A price in paise, without the binary tail of 10.7 less 10 %.
    type(dialog->field(QStringLiteral("MRP")), QStringLiteral("10.7"));
    type(dialog->field(QStringLiteral("Or Discount(%)")), QStringLiteral("10"));
    EXPECT_EQ(dialog->field(QStringLiteral("SP"))->text(), QStringLiteral("9.63"));
    type(dialog->field(QStringLiteral("MRP")), QStringLiteral("200"));
    // With the purchase price empty, the same MRP of 200 and 10 % give an SP of 0.0 in place of
    // 180.0.
    type(dialog->field(QStringLiteral("Purchase Price")), QString());
    type(dialog->field(QStringLiteral("Or Discount(%)")), QStringLiteral("10"));
    EXPECT_EQ(dialog->field(QStringLiteral("SP"))->text(), QStringLiteral("0.0"));

    // A line without barcode is named by its name and prices; an edit shows its own discount
    // and alert quantity, while a new line starts without them.
    type(dialog->field(QStringLiteral("Product Name")), QStringLiteral("Tea Dust"));
    dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    type(dialog->field(QStringLiteral("MRP")), QStringLiteral("120"));
    type(dialog->field(QStringLiteral("SP")), QStringLiteral("110"));
    type(dialog->field(QStringLiteral("Purchase Price")), QStringLiteral("100"));
    type(dialog->field(QStringLiteral("Quantity")), QStringLiteral("4"));
    type(dialog->field(QStringLiteral("Discount")), QStringLiteral("12"));
    type(dialog->field(QStringLiteral("AlertQuantity")), QStringLiteral("2"));
    ASSERT_TRUE(dialog->save()) << snack().toStdString();
    // open() ends with 2 when the line was saved and with 0 when the dialog was closed without
    // saving, as the last check of this test shows.
    EXPECT_EQ(runTask(std::move(open)), 2);
    const auto lines = carts().getAllPrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    // The made-up code joins the name without its spaces, the MRP and the purchase price: TeaDust,
    // 120.0 and 100.0. The SP of 110 is not part of it.
    EXPECT_EQ(lines[0].barcode, QStringLiteral("TeaDust120.0100.0"));
    EXPECT_EQ(lines[0].exp_time.size(), 10);
    QCoreApplication::processEvents();
    // Column 9 of the cart table holds the button that opens the line for editing.
    qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9))->click();
    waitUntil([&] { return lineDialog() != nullptr; });
    EXPECT_EQ(lineDialog()->field(QStringLiteral("Discount"))->text(), QStringLiteral("12.0"));
    EXPECT_EQ(lineDialog()->field(QStringLiteral("AlertQuantity"))->text(), QStringLiteral("2"));
    OverlayDialog::closeTop(app.window(), 0);
    QCoreApplication::processEvents();
    // A new line is opened after the edit to show that the dialog carries no discount or alert
    // quantity over from the line before.
    auto fresh = PrnLineDialog::open(counter, provider(), carts(), std::nullopt, -1);
    ASSERT_NE(lineDialog(), nullptr);
    EXPECT_EQ(lineDialog()->field(QStringLiteral("Discount"))->text(), QString());
    EXPECT_EQ(lineDialog()->field(QStringLiteral("AlertQuantity"))->text(), QString());
    OverlayDialog::closeTop(app.window(), 0);
    EXPECT_EQ(runTask(std::move(fresh)), 0);
}

TEST_F(PrnScreensTest, aFailedSaveKeepsCartAndDistributorAndAnEmptyCartIsRefused)
{
    Navigator &nav = app.navigator();
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    counter->next();
    EXPECT_EQ(snack(), QStringLiteral("Prn cart is empty"));
    chooseSharma(counter);
    // The tea goes back from the product of its code and prices.
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, "
                       "quantity) VALUES ('12', 'Tea', '8901', 60, 55, 50, 10)");
    // The line goes straight into the cart store, without the dialog, as this test is about saving
    // alone.
    carts().insertPrnProduct(teaFromSharma<PrnLineValues>());
    QCoreApplication::processEvents();
    counter->next();
    auto *save = qobject_cast<SavePrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->totalLabel()->text(), QStringLiteral("\u20B9 100.0"));

    // Dropping the table makes the local save fail. The cart, the distributor and the SAVE button
    // must then be as they were, so that the user can try again.
    shopFile().execScript("DROP TABLE PRN");
    runTask(save->save());
    EXPECT_EQ(snack(), QStringLiteral("Prn not saved, try again"));
    EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
    EXPECT_EQ(provider().selectedSupplierId(), QStringLiteral("1"));
    EXPECT_TRUE(save->saveButton()->isEnabled());
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);

    LocalStandin standin;
    sharmaOnTheStandin(standin);
    standin->forceReply(QStringLiteral("/api/product/get_product_detail"), 200,
                        R"({"products": [{"productCatelogId": "7", "shopId": "12", "productName": "Tea",
                            "barcode": "8901", "price": "60", "sellingPrice": "55", "purchaseprice": "50",
                            "discount": "0", "openStock": "N", "isMeasurable": "N", "MeasureUnit": "U"}]})");
    // The same save screen is now used against the server, so it must read the mode at each save
    // and not once when it is opened.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    // Three answers that are not a saved return: a success without a number, one with an empty
    // number, and a good body under status 500. Each has to be treated as a failure, with the cart
    // kept.
    for (const auto &[status, body] : {std::pair{200, QByteArray(R"({"success": "ok"})")},
                                       std::pair{200, QByteArray(R"({"success": "ok", "prnNo": ""})")},
                                       std::pair{500, QByteArray(R"({"success": "ok", "prnNo": "9"})")}}) {
        standin->forceReply(QStringLiteral("/api/prn/uploadPrn"), status, body);
        runTask(save->save());
        EXPECT_EQ(snack(), QStringLiteral("Prn not saved, try again"));
        EXPECT_EQ(carts().getAllPrnCartProduct().size(), 1u);
        EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
    }

    // While a save is under way SAVE is off and a second press sends nothing.
    standin->forceReply(QStringLiteral("/api/prn/uploadPrn"), 200, R"({"success": "ok", "prnNo": "5"})",
                        "application/json; charset=UTF-8", std::chrono::milliseconds(300));
    // The failed attempts above also uploaded, so the record is emptied before the requests of
    // this save are counted.
    standin->clearReceived();
    Async::startGuarded(save->save());
    // The save runs as far as its first wait before startGuarded() returns, so the button must be
    // off already. The 300 ms delay of the reply keeps the save under way for this check and the
    // second press.
    EXPECT_FALSE(save->saveButton()->isEnabled());
    runTask(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Prn Number :5")); });
    // The save reads the distributors first; one return went out.
    const std::vector<StandinServer::Received> received = standin->received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const auto &r) { return r.path.contains(QStringLiteral("/api/prn/uploadPrn")); }),
              1);
}

// The return counter's product search on a slow back end: a busy indicator until the answer,
// then "No Product Found." in the list's place, never an empty list.
TEST_F(PrnScreensTest, aSlowProductSearchShowsThatItRunsThenNoProductFound)
{
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);
    // The distributor is chosen while the shop file is still the source; the switch to the server
    // comes afterwards and affects just the search.
    chooseSharma(counter);
    LocalStandin standin;
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    standin->forceReply(QStringLiteral("/api/prn/prnProduct"), 200, R"({"distributor": [], "count": 0})",
                        "application/json; charset=UTF-8", std::chrono::milliseconds(500));
    auto *busy = counter->findChild<QWidget *>(QStringLiteral("productSearching"));
    ASSERT_NE(busy, nullptr);
    // The label may exist while it is hidden, so both its text and its visibility are checked.
    const auto noteShown = [counter] {
        for (QLabel *label : counter->findChildren<QLabel *>())
            if (label->text() == u"No Product Found." && label->isVisible())
                return true;
        return false;
    };
    type(counter->productField(), QStringLiteral("tea"));
    // The answer takes 500 ms, so these three checks see the time in between: the indicator is on,
    // and neither an empty list nor the note is there yet.
    EXPECT_TRUE(busy->isVisible());
    EXPECT_FALSE(counter->productResults()->isVisible());
    EXPECT_FALSE(noteShown());
    waitUntil([&] { return !busy->isVisible(); });
    EXPECT_TRUE(noteShown());
    EXPECT_FALSE(counter->productResults()->isVisible());
    EXPECT_EQ(snack(), QStringLiteral("No Product Found."));
}

TEST_F(PrnScreensTest, aLateSearchAnswerIsDroppedAndAnAddedSupplierIsChosenAndRestored)
{
    LocalStandin standin;
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    PrnPosScreen *counter = openCounter();
    ASSERT_NE(counter, nullptr);

    // "Add Supplier" keeps the new distributor under the return counter's own keys.
    auto add = AddSupplierDialog::open(counter, provider(), DistributorPrefKeys::purchaseReturn());
    auto *form = OverlayDialog::top(app.window())->findChild<AddSupplierDialog *>();
    ASSERT_NE(form, nullptr);
    // The third and fifth fields are left blank on purpose. The request must fill the gaps with
    // "NA" for the email and "0" for the land line.
    const char *values[] = {"Sharma Traders", "9876543210", "", "29ABCDE1234F1Z5", "", "MG Road"};
    for (int i = 0; i < 6; ++i)
        type(form->field(i), QString::fromLatin1(values[i]));
    Async::startGuarded(form->done());
    EXPECT_EQ(runTask(std::move(add)), 2);
    const QString id = provider().selectedSupplierId();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorId, QString()), id);
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorName, QString()), QStringLiteral("Sharma Traders"));
    // This is the key used outside the return counter; a supplier added here must not become the
    // chosen one there.
    EXPECT_TRUE(Preferences::instance().getString(QStringLiteral("distributorId"), QString()).isEmpty());
    // The last request received is still the one that added the supplier. It has to be read before
    // the product search below sends others.
    const auto body = nlohmann::json::parse(standin->received().back().body.toStdString());
    EXPECT_EQ(body["info"]["email"], "NA");
    EXPECT_EQ(body["info"]["landLine"], "0");

    // A slow answer to "tea" arrives after the answer to "teak": the newer one stays shown.
    const QString path = QStringLiteral("/api/prn/prnProduct");
    standin->forceReply(path, 200, R"({"distributor": [{"productName": "Old"}, {"productName": "Older"}], "count": 2})",
                        "application/json; charset=UTF-8", std::chrono::milliseconds(400));
    type(counter->productField(), QStringLiteral("tea"));
    // The forced reply belongs to the path and not to the search text, so it may be replaced only
    // after the request for "tea" has arrived. Changed earlier, it would answer both searches with
    // "Teak".
    waitUntil([&] { return standin->received().back().path == path; });
    standin->forceReply(path, 200, R"({"distributor": [{"productName": "Teak"}], "count": 1})");
    // keyClicks is called directly because type() would clear the field first; here the "k" has to
    // be added to "tea".
    QTest::keyClicks(counter->productField(), QStringLiteral("k"));
    waitUntil([&] { return counter->productResults()->count() == 1; });
    // The pause is longer than the 400 ms delay, so the old answer has come in by now. It holds
    // two products, and the count of 1 shows that it was dropped.
    QTest::qWait(600);
    ASSERT_EQ(counter->productResults()->count(), 1);
    EXPECT_TRUE(counter->productResults()->item(0)->text().startsWith(QStringLiteral("Teak")));

    // Reopened after a restart of the run's state, the counter shows the same distributor.
    app.navigator().pop();
    // The reset empties the provider's state in memory, so the name shown after reopening has to
    // come from the stored preferences.
    provider().reset();
    PrnPosScreen *again = openCounter();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->distributorName()->text(), QStringLiteral("Name : Sharma Traders"));
    EXPECT_TRUE(again->productField()->isVisible());
}
