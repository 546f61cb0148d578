// The goods-received screens in the local mode (and the save against the stand-in): the
// counter's cart and total, "Save Grn" with its failures, the history with its payments.

#include "grnfixture.h"
#include "grnpicks.h"

#include "counter/scankeyfilter.h"
#include "timedkeys.h"

TEST_F(GrnScreensTest, aGrnIsEnteredSavedWithAPartPaymentAndPaidOff)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->productField()->isVisible());
    chooseSharma(counter);
    EXPECT_TRUE(counter->productField()->isVisible());
    EXPECT_EQ(counter->distributorName()->text(), QStringLiteral("Name : Sharma Traders"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::distributorId, QString()), QStringLiteral("1"));

    addLine(2, 50, QStringLiteral("10"), 12, 0, QStringLiteral("11111"));
    addLine(2, 50, QStringLiteral("5"), 18, 1, QStringLiteral("22222"));
    addLine(3, 33.33, QStringLiteral("0"), 28, 12, QStringLiteral("33333"));
    QCoreApplication::processEvents();
    ASSERT_EQ(counter->cartTable()->rowCount(), 3);
    EXPECT_EQ(counter->cartTable()->item(1, 7)->text(), QStringLiteral("95.00"));
    EXPECT_EQ(counter->cartTable()->item(1, 8)->text(), QStringLiteral("113.05"));
    EXPECT_EQ(counter->totalLabel()->text(), QStringLiteral("\u20B9 353.84"));
    // In the smallest client area the total and the footer's buttons are whole and inside the window.
    expectWholeInWindow({counter->totalLabel(), buttonOf(counter, "New Product"), buttonOf(counter, "Reset Supplier"),
                         buttonOf(counter, "Next ->")});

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
    GrnTransactionHistory *history = historyAfterTheSave();
    ASSERT_NE(history, nullptr);
    QTableWidget *table = history->table();
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Sharma Traders"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("354.00"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("153.50"));
    EXPECT_NE(table->cellWidget(0, 6), nullptr);
    waitUntil([&] { return history->totalsLabel()->text().contains(QStringLiteral("Total Item : 3")); });

    // `answers`: what PAY is answered, in turn, when it asks about an amount above the due.
    auto pay = [&](const QString &amount, const QString &expectDue, const QStringList &answers = {}) {
        OverlayDialog *dialog = openPayDue(history);
        ASSERT_NE(dialog, nullptr);
        auto *field = dialog->findChildren<EditTextWithValue *>().value(0);
        ASSERT_NE(field, nullptr) << dialogTexts().toStdString();
        // Nothing of the payment before.
        EXPECT_EQ(field->text(), QString());
        QTest::keyClicks(field, amount);
        QPushButton *payButton = buttonOf(dialog, "PAY");
        ASSERT_NE(payButton, nullptr);
        payButton->click();
        for (const QString &answer : answers) {
            waitUntil([&] { return dialogTexts().contains(QStringLiteral("More than the due")); });
            DialogTaps::tap(app.window(), answer);
            waitUntil([&] { return !dialogTexts().contains(QStringLiteral("More than the due")); });
            if (answer == QStringLiteral("Change the amount")) {
                // Nothing booked, and the amount stays selected, to be typed over or paid.
                waitUntil([&] { return payButton->isEnabled(); });
                EXPECT_EQ(OverlayDialog::top(app.window()), dialog);
                EXPECT_EQ(field->selectedText(), amount);
                EXPECT_TRUE(payButton->isEnabled());
                payButton->click();
            }
        }
        waitUntil([&] { return table->item(0, 5) && table->item(0, 5)->text() == expectDue; });
    };
    pay(QStringLiteral("100"), QStringLiteral("53.50"));
    EXPECT_NE(table->cellWidget(0, 6), nullptr);
    const int paymentsBefore = shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt();
    // 60 on a due of 53.50 is named first; taken back once, then paid knowingly.
    pay(QStringLiteral("60"), QStringLiteral("-6.50"), {QStringLiteral("Change the amount"), QStringLiteral("Pay \u20B960.00")});
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt(), paymentsBefore + 1);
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

// Figures typed grouped on a number pad are the figures they group: a paid amount of
// "1,500" books 1500 paid, and a due payment of "2,000" pays 2000 off.
TEST_F(GrnScreensTest, aGroupedPaidAmountAndDuePaymentAreBookedWhole)
{
    using namespace std::chrono_literals;
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    addLine(100, 50, QStringLiteral("0"), 0, 0, QStringLiteral("11111"));
    QCoreApplication::processEvents();
    counter->next();
    auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    TimedKeys::type(save->paidField(), QStringLiteral("1,500"), 70ms, false);
    EXPECT_EQ(save->paidField()->text(), QStringLiteral("1500"));
    QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-8"));
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :1")); });
    EXPECT_EQ(shopFile().scalar("SELECT paidAmount FROM grn_Transaction").toDouble(), 1500.0);
    EXPECT_EQ(shopFile().scalar("SELECT dueAmount FROM grn_Transaction").toDouble(), 3500.0);
    GrnTransactionHistory *history = historyAfterTheSave();
    ASSERT_NE(history, nullptr);
    QTableWidget *table = history->table();
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("3,500.00"));
    OverlayDialog *dialog = openPayDue(history);
    ASSERT_NE(dialog, nullptr);
    auto *field = dialog->findChildren<EditTextWithValue *>().value(0);
    ASSERT_NE(field, nullptr);
    TimedKeys::type(field, QStringLiteral("2,000"), 70ms, false);
    EXPECT_EQ(field->text(), QStringLiteral("2000"));
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("PAY"))
            b->click();
    }
    waitUntil([&] { return table->item(0, 5) && table->item(0, 5)->text() == QStringLiteral("1,500.00"); });
    EXPECT_EQ(shopFile().scalar("SELECT dueAmount FROM grn_Transaction ORDER BY Id DESC").toDouble(), 1500.0);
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
    shopFile().execScript("CREATE TRIGGER refused BEFORE INSERT ON grn BEGIN SELECT RAISE(ABORT, 'refused'); END");
    runTask(save->save());
    EXPECT_EQ(snack(), QStringLiteral("Grn not saved"));
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(provider().selectedSupplierId(), QStringLiteral("1"));
    EXPECT_TRUE(save->saveButton()->isEnabled());

    // On the back end: a reply that is no saved GRN, then refusals, told in the back end's own
    // words when it gave any.
    LocalStandin standin;
    sharmaOnTheStandin(standin);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    const struct
    {
        int status;
        QByteArray body;
        QString told;
    } answers[] = {
        {200, R"({"success": "ok"})", QStringLiteral("Grn not saved")},
        {500, R"({"success": "ok", "grnNo": "9"})", QStringLiteral("Grn not saved")},
        {409, R"({"message": "Invoice A1 of Sharma is already entered"})",
         QStringLiteral("Grn not saved (Invoice A1 of Sharma is already entered)")},
    };
    for (const auto &[status, body, told] : answers) {
        standin->forceReply(QStringLiteral("/api/grn/uploadGrn"), status, body);
        runTask(save->save());
        EXPECT_EQ(snack(), told) << status;
        EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
        EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
    }
}

namespace {
// The busy indicator and the "found nothing" note that stand in a results list's place.
bool shown(QWidget *counter, const QString &name)
{
    auto *w = counter->findChild<QWidget *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w && w->isVisible();
}

bool noteShown(QWidget *counter, const QString &text)
{
    for (QLabel *label : counter->findChildren<QLabel *>())
        if (label->text() == text && label->isVisible())
            return true;
    return false;
}
}

// On a slow back end a search shows that it runs until its answer, then the list or the note
// that nothing was found: an empty list while it runs reads as "nothing found".
TEST_F(GrnScreensTest, searchesShowThatTheyRunUntilTheirAnswer)
{
    LocalStandin standin;
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    const auto slow = std::chrono::milliseconds(500);
    // A refused search takes its indicator down too.
    standin->forceReply(QStringLiteral("/api/grn/getSuppliers"), 500, "{}", "application/json; charset=UTF-8", slow);
    QTest::keyClicks(counter->supplierField(), QStringLiteral("sha"));
    EXPECT_TRUE(shown(counter, QStringLiteral("supplierSearching")));
    waitUntil([&] { return !shown(counter, QStringLiteral("supplierSearching")); });
    EXPECT_FALSE(counter->supplierResults()->isVisible());

    standin->forceReply(QStringLiteral("/api/grn/getSuppliers"), 200,
                        R"({"records": [{"supplierId": "4", "name": "Sharma Traders"}], "count": 1})",
                        "application/json; charset=UTF-8", slow);
    QTest::keyClicks(counter->supplierField(), QStringLiteral("r"));
    EXPECT_TRUE(shown(counter, QStringLiteral("supplierSearching")));
    EXPECT_FALSE(counter->supplierResults()->isVisible());
    waitUntil([&] { return counter->supplierResults()->isVisible(); });
    EXPECT_EQ(counter->supplierResults()->count(), 1);
    EXPECT_FALSE(shown(counter, QStringLiteral("supplierSearching")));
    counter->onSupplierItemClick(GrnPicks::sharmaTraders(QStringLiteral("12")));

    const QString path = QStringLiteral("/api/grn/getGrnProduct");
    const struct
    {
        const char *typed;
        const char *reply;
        int rows; // -1: nothing found
    } cases[] = {{"tea", R"({"records": [], "count": 0})", -1},
                 {"s", R"({"count": 0})", -1},
                 {"x", R"({"records": [{"productName": "Green Tea"}, {"productName": "Tea Dust"}], "count": 2})", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        standin->forceReply(path, 200, c.reply, "application/json; charset=UTF-8", slow);
        QTest::keyClicks(counter->productField(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(shown(counter, QStringLiteral("productSearching")));
        EXPECT_FALSE(counter->productResults()->isVisible());
        EXPECT_FALSE(noteShown(counter, QStringLiteral("No Product Found.")));
        waitUntil([&] { return !shown(counter, QStringLiteral("productSearching")); });
        if (c.rows < 0) {
            EXPECT_TRUE(noteShown(counter, QStringLiteral("No Product Found.")));
            EXPECT_EQ(snack(), QStringLiteral("No Product Found."));
            EXPECT_FALSE(counter->productResults()->isVisible());
        } else {
            EXPECT_TRUE(counter->productResults()->isVisible());
            EXPECT_EQ(counter->productResults()->count(), c.rows);
            EXPECT_FALSE(noteShown(counter, QStringLiteral("No Product Found.")));
        }
    }
}

TEST_F(GrnScreensTest, theLineDialogChecksDrawsABarcodeAndEditsInPlace)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    chooseSharma(counter);
    GrnPosScreen::globalCategoryList() = {GrnPicks::grocery(QStringLiteral("3"))};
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
    // A discount is a figure field: its "-" is refused as it is pressed.
    QTest::keyClicks(dialog->field(QStringLiteral("Discount")), QStringLiteral("-5"));
    EXPECT_EQ(snack(), QStringLiteral("\u201c-\u201d cannot be entered here."));
    EXPECT_EQ(dialog->field(QStringLiteral("Discount"))->text(), QStringLiteral("5"));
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

    // An edit shows the line's own discount and rewrites that line.
    ASSERT_EQ(counter->cartTable()->rowCount(), 1);
    qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9))->click();
    // The line opens once its product is read as it is stored now.
    GrnLineDialog *edit = nullptr;
    waitUntil([&] {
        OverlayDialog *top = OverlayDialog::top(app.window());
        edit = top ? top->findChild<GrnLineDialog *>() : nullptr;
        return edit != nullptr;
    });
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

namespace {
// The GRN counter with Sharma chosen and "New Product" typed in: a name and the line's figures.
class GrnNewProductTest : public GrnScreensTest
{
protected:
    GrnPosScreen *openCounter()
    {
        auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        chooseSharma(counter);
        GrnPosScreen::globalCategoryList() = {GrnPicks::grocery(QStringLiteral("3"))};
        return counter;
    }

    GrnLineDialog *typeNewProduct(GrnPosScreen *counter, const char *name, const char *quantity)
    {
        counter->newProduct();
        QCoreApplication::processEvents();
        auto *dialog = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
        if (!dialog)
            return nullptr;
        QTest::keyClicks(dialog->field(QStringLiteral("Product Name")), QString::fromLatin1(name));
        dialog->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
        dialog->field(QStringLiteral("Quantity"))->clear();
        QTest::keyClicks(dialog->field(QStringLiteral("Quantity")), QString::fromLatin1(quantity));
        QTest::keyClicks(dialog->field(QStringLiteral("MRP")), QStringLiteral("100"));
        QTest::keyClicks(dialog->field(QStringLiteral("Purchase Price")), QStringLiteral("80"));
        QTest::keyClicks(dialog->field(QStringLiteral("SP")), QStringLiteral("90"));
        return dialog;
    }

    /// Goes on to "Save Grn" and saves the cart under `invoice` as the shop's first GRN.
    void saveFirstGrn(GrnPosScreen *counter, const char *invoice)
    {
        counter->next();
        auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
        ASSERT_NE(save, nullptr);
        QTest::keyClicks(save->invoiceField(), QString::fromLatin1(invoice));
        Async::startGuarded(save->save());
        bookTheList();
        waitUntil([&] { return dialogTexts().contains(QLatin1String("Grn Number :1")); });
    }
};
}

// "New Product" with a name the shop sells (in any letter case and spacing, under any code) is
// that product: asked, naming it and each figure the answer changes, and "Receive it" turns the
// line into that product (its own code, name and category) with the figures typed for this
// delivery kept and the product's where none was typed; a name of its own is a line of its own.
TEST_F(GrnNewProductTest, aNewProductOfANameTheShopSellsIsReceivedAsThatProduct)
{
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, gstPercent, hsn, price, "
                       "sellingPrice, purchaseprice, quantity) VALUES ('12', 'Green Tea', 'GreenTeaS12E3', 3, 5, "
                       "'0902', 100, 90, 70, 4)");
    GrnPosScreen *counter = openCounter();
    GrnLineDialog *dialog = typeNewProduct(counter, "green  TEA", "6");
    ASSERT_NE(dialog, nullptr);
    saveAnswering(dialog, QStringLiteral("Green Tea (barcode GreenTeaS12E3, active) is already in the catalogue. "
                                         "Receive this line as that product?"),
                  QStringLiteral("Receive it"));
    EXPECT_TRUE(carts().getAllGrnCartProduct().empty());
    EXPECT_EQ(dialog->field(QStringLiteral("Barcode"))->text(), QStringLiteral("GreenTeaS12E3"));
    EXPECT_EQ(dialog->field(QStringLiteral("Product Name"))->text(), QStringLiteral("Green Tea"));
    EXPECT_EQ(dialog->field(QStringLiteral("Purchase Price"))->text(), QStringLiteral("80"));
    EXPECT_EQ(dialog->field(QStringLiteral("MRP"))->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog->field(QStringLiteral("HSN"))->text(), QStringLiteral("0902"));
    EXPECT_EQ(dialog->field(QStringLiteral("Quantity"))->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog->gstChoice()->currentText(), QStringLiteral("5"));
    runTask(dialog->save());
    QCoreApplication::processEvents();

    dialog = typeNewProduct(counter, "Green Tea Bags", "2");
    ASSERT_NE(dialog, nullptr);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].barcode, QStringLiteral("GreenTeaS12E3"));
    EXPECT_EQ(lines[0].quantity, 6);
    EXPECT_TRUE(lines[0].catelogId.has_value());
    EXPECT_EQ(lines[1].productName, QStringLiteral("Green Tea Bags"));

    // Saved, the received tea is the one product of its name, and its stock is 4 + 6.
    ASSERT_NO_FATAL_FAILURE(saveFirstGrn(counter, "INV-31"));
    const DbRows teas = shopFile().select("SELECT quantity FROM product WHERE lower(productName) = 'green tea'");
    ASSERT_EQ(teas.size(), 1u);
    EXPECT_EQ(teas[0].text(u"quantity"), QStringLiteral("10.0"));
}

// "New Product" with the name of an inactive product (in another letter case and spacing) is
// asked about, its state said: "Make Active, Receive It" makes that product active again at
// once and turns the line into it; the saved GRN adds to its stock, and no second product is
// made. (The line's name takes letters, digits and blanks only.)
TEST_F(GrnNewProductTest, aNewProductOfAnInactiveProductsNameMakesItActiveAndReceivesIt)
{
    shopFile().execute("INSERT INTO product (shopId, productName, barcode, categoryId, price, sellingPrice, "
                       "purchaseprice, quantity, IsActive) VALUES ('12', 'Neem Soap 75g', 'NeemSoapOld', 3, 100, 90, "
                       "70, 4, 'N')");
    GrnPosScreen *counter = openCounter();
    GrnLineDialog *dialog = typeNewProduct(counter, "neem  SOAP 75G", "6");
    ASSERT_NE(dialog, nullptr);
    saveAnswering(dialog, QStringLiteral("Neem Soap 75g (barcode NeemSoapOld, inactive) is in the catalogue but inactive. "
                                         "Make it active again now and receive this line as that product?"),
                  QStringLiteral("Make Active, Receive It"));
    EXPECT_EQ(shopFile().scalar("SELECT IsActive FROM product WHERE barcode = 'NeemSoapOld'").toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(dialog->field(QStringLiteral("Barcode"))->text(), QStringLiteral("NeemSoapOld"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(saveFirstGrn(counter, "INV-32"));
    const DbRows stored = shopFile().select("SELECT quantity, IsActive FROM product WHERE productName LIKE 'neem%'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text(u"quantity"), QStringLiteral("10.0"));
    EXPECT_EQ(stored[0].text(u"IsActive"), QStringLiteral("Y"));
}

// Two entries of one new name without a code, in any letter case and spacing, are one product:
// the second is asked about, joined to the line of the first (both quantities, shown before it
// is saved), and the saved GRN makes one product of the name with the whole stock. "Cancel"
// leaves the cart as it was.
TEST_F(GrnNewProductTest, twoEntriesOfOneNewNameInOneCartAreOneProduct)
{
    GrnPosScreen *counter = openCounter();
    GrnLineDialog *dialog = typeNewProduct(counter, "Kala Chana 1kg", "10");
    ASSERT_NE(dialog, nullptr);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    const QString code = carts().getAllGrnCartProduct().front().barcode;
    const QString question = QStringLiteral("Kala Chana 1kg is already in this GRN cart (barcode ") + code
                             + QStringLiteral(", quantity 10.0).\nJoin: one line of Kala Chana 1kg, quantity 15.0 "
                                              "(10.0 + 5.0) at purchase price 80.0.");

    dialog = typeNewProduct(counter, "kala chana 1KG", "5");
    ASSERT_NE(dialog, nullptr);
    saveAnswering(dialog, question, QStringLiteral("Cancel"));
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(dialog->field(QStringLiteral("Product Name"))->text(), QStringLiteral("kala chana 1KG"));

    saveAnswering(dialog, question, QStringLiteral("Join"));
    EXPECT_EQ(dialog->field(QStringLiteral("Quantity"))->text(), QStringLiteral("15.0"));
    EXPECT_EQ(dialog->field(QStringLiteral("Barcode"))->text(), code);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 15);
    EXPECT_EQ(lines[0].productName, QStringLiteral("Kala Chana 1kg"));

    ASSERT_NO_FATAL_FAILURE(saveFirstGrn(counter, "ST-4412"));
    const DbRows products =
        shopFile().select("SELECT barcode, quantity FROM product WHERE lower(productName) = 'kala chana 1kg'");
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].text(u"barcode"), code);
    EXPECT_EQ(products[0].text(u"quantity"), QStringLiteral("15.0"));
}

// Two entries of one new name at two purchase prices ("Kala Chana" 5 at 80, "kala chana" 5 at
// 82) join at the price that keeps the invoice's amount for both, said before the answer: one
// line of 10 at 81, 810 before tax as the two entries.
TEST_F(GrnNewProductTest, entriesOfOneNameAtTwoPricesJoinKeepingTheInvoicesAmount)
{
    GrnPosScreen *counter = openCounter();
    GrnLineDialog *dialog = typeNewProduct(counter, "Kala Chana", "5");
    ASSERT_NE(dialog, nullptr);
    runTask(dialog->save());
    QCoreApplication::processEvents();
    dialog = typeNewProduct(counter, "kala chana", "5");
    ASSERT_NE(dialog, nullptr);
    dialog->field(QStringLiteral("Purchase Price"))->clear();
    QTest::keyClicks(dialog->field(QStringLiteral("Purchase Price")), QStringLiteral("82"));
    saveAnswering(dialog, QStringLiteral("quantity 10.0 (5.0 + 5.0) at purchase price 81.0, the prices 80.0 and 82.0 "
                                         "averaged by quantity, so the line comes to 810.00 before tax, as the two "
                                         "entries do (810.00)."),
                  QStringLiteral("Join"));
    EXPECT_EQ(dialog->field(QStringLiteral("Purchase Price"))->text(), QStringLiteral("81.0"));
    runTask(dialog->save());
    QCoreApplication::processEvents();
    const auto lines = carts().getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].quantity, 10);
    EXPECT_EQ(lines[0].purchasePrice * lines[0].quantity, 810);
}

namespace {
// The GRN counter with one line received from Sharma, its line dialog open for an edit.
class GrnLineEditTest : public GrnScreensTest
{
protected:
    GrnLineDialog *editTheOnlyLine(double quantity)
    {
        counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
        chooseSharma(counter);
        addLine(quantity, 50, QStringLiteral("0"), 0, 0, QStringLiteral("11111"));
        QCoreApplication::processEvents();
        GrnPosScreen::globalCategoryList() = {GrnPicks::grocery(QStringLiteral("1"))};
        if (counter->cartTable()->rowCount() != 1)
            return nullptr;
        qobject_cast<QPushButton *>(counter->cartTable()->cellWidget(0, 9))->click();
        // The line opens once its product is read as it is stored now.
        GrnLineDialog *line = nullptr;
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            line = top ? top->findChild<GrnLineDialog *>() : nullptr;
            return line != nullptr;
        });
        return line;
    }

    GrnPosScreen *counter = nullptr;
};
}

// The line dialog opens on the line's quantity ("1.0"): a click into it and 5 typed at a
// person's pace is 5, not 1.05, and the line is received as 5.
TEST_F(GrnLineEditTest, aQuantityTypedIntoTheLineDialogReplacesItsStart)
{
    using namespace std::chrono_literals;
    GrnLineDialog *line = editTheOnlyLine(1);
    ASSERT_NE(line, nullptr);
    QLineEdit *quantity = line->field(QStringLiteral("Quantity"));
    EXPECT_EQ(quantity->text(), QStringLiteral("1.0"));
    QTest::mouseClick(quantity, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), quantity);
    TimedKeys::type(nullptr, QStringLiteral("5"), 300ms, false);
    EXPECT_EQ(quantity->text(), QStringLiteral("5"));
    runTask(line->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(carts().getAllGrnCartProduct()[0].quantity, 5);
}

// A wedge scanner fired while the cursor is in a figure field of the GRN screens: the code is
// neither the paid amount nor a quantity, and its Enter saves nothing.
TEST_F(GrnLineEditTest, aScanIsNeverThePaidAmountNorALinesQuantity)
{
    using namespace std::chrono_literals;
    // The line dialog's quantity, with 5 typed by hand.
    GrnLineDialog *line = editTheOnlyLine(2);
    ASSERT_NE(line, nullptr);
    Navigator &nav = app.navigator();
    QLineEdit *quantity = line->field(QStringLiteral("Quantity"));
    quantity->setFocus();
    quantity->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), quantity);
    TimedKeys::type(nullptr, QStringLiteral("5"), 300ms, false);
    TimedKeys::type(nullptr, QStringLiteral("8902000000028"), 40ms);
    EXPECT_EQ(quantity->text(), QStringLiteral("5"));
    EXPECT_EQ(quantity->cursorPosition(), 1);
    EXPECT_EQ(snack(), ScanKeyFilter::scanNotEnteredText);
    runTask(line->save());
    QCoreApplication::processEvents();
    ASSERT_EQ(carts().getAllGrnCartProduct().size(), 1u);
    ASSERT_EQ(carts().getAllGrnCartProduct()[0].quantity, 5) << snack().toStdString();

    // Save Grn opens with the cursor in the paid amount.
    counter->next();
    auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
    ASSERT_NE(save, nullptr);
    save->paidField()->clear();
    save->paidField()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), save->paidField());
    TimedKeys::type(nullptr, QStringLiteral("8902000000028"), 40ms);
    EXPECT_EQ(save->paidField()->text(), QString());
    // Typed at a person's pace, the amount is taken; the scan after it changes nothing.
    TimedKeys::type(nullptr, QStringLiteral("100"), 300ms, false);
    TimedKeys::type(nullptr, QStringLiteral("8902000000028"), 40ms);
    EXPECT_EQ(save->paidField()->text(), QStringLiteral("100"));
    EXPECT_EQ(save->paidField()->cursorPosition(), 3);
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);
    QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-9"));
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :1")); });
    EXPECT_EQ(shopFile().scalar("SELECT paidAmount FROM grn_Transaction").toDouble(), 100.0);
}

// The owner types the paid amount on a number pad, presses Enter, selects it and types the
// right one, all within a second: the second figure is the one booked, never taken for a scan.
TEST_F(GrnLineEditTest, aPaidAmountRetypedQuicklyOnANumberPadIsBookedAsTyped)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    GrnLineDialog *line = editTheOnlyLine(3);
    ASSERT_NE(line, nullptr);
    runTask(line->save());
    QCoreApplication::processEvents();
    counter->next();
    auto *save = qobject_cast<SaveGrnPosScreen *>(app.navigator().top());
    ASSERT_NE(save, nullptr);
    save->paidField()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), save->paidField());
    for (const auto pace : {68ms, 30ms}) {
        SCOPED_TRACE(pace.count());
        TimedKeys::press(nullptr, Qt::Key_A, 2s, Qt::ControlModifier);
        TimedKeys::typeOn(nullptr, QStringLiteral("354"), pace);
        TimedKeys::press(nullptr, Qt::Key_A, 500ms, Qt::ControlModifier);
        TimedKeys::typeOn(nullptr, QStringLiteral("300"), pace, false);
        EXPECT_EQ(save->paidField()->text(), QStringLiteral("300"));
        EXPECT_FALSE(snack().contains(QStringLiteral("barcode"))) << snack().toStdString();
    }
    QTest::keyClicks(save->invoiceField(), QStringLiteral("INV-7"));
    // 300 paid on goods of 150 is named before the GRN is saved, and saved so when chosen.
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Paid more than the total")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("The paid amount \u20B9300.00 is more than this GRN's total of "
                                                      "\u20B9150.00")))
        << dialogTexts().toStdString();
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt(), 0);
    DialogTaps::tap(app.window(), QStringLiteral("Save with \u20B9300.00 paid"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :1")); });
    EXPECT_EQ(shopFile().scalar("SELECT paidAmount FROM grn_Transaction").toDouble(), 300.0);
    EXPECT_EQ(shopFile().scalar("SELECT dueAmount FROM grn_Transaction").toDouble(), -150.0);
}

// The line dialog's figures are free text, yet grouped figures typed on a number pad are the
// figures they group: the line is written with them, and a discount keeps its "%".
TEST_F(GrnScreensTest, aNewLinesGroupedFiguresAreTheFiguresTheyGroup)
{
    using namespace std::chrono_literals;
    namespace LineLabel = PurchaseWidgets::LineLabel;
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    chooseSharma(counter);
    GrnPosScreen::globalCategoryList() = {GrnPicks::grocery(QStringLiteral("3"))};
    counter->newProduct();
    const auto lineDialog = [&]() -> GrnLineDialog * {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top ? top->findChild<GrnLineDialog *>() : nullptr;
    };
    waitUntil([&] { return lineDialog() != nullptr; });
    GrnLineDialog *line = lineDialog();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line->field(LineLabel::name), QStringLiteral("Basmati Sack"));
    line->categoryChoice()->setCurrentText(QStringLiteral("Grocery"));
    const std::pair<QString, QString> typed[] = {
        {LineLabel::mrp, QStringLiteral("1,250")},     {LineLabel::sp, QStringLiteral("1,200")},
        {LineLabel::pp, QStringLiteral("1,000.50")},   {LineLabel::quantity, QStringLiteral("1,200")},
        {LineLabel::discount, QStringLiteral("2 %")},  {LineLabel::alert, QStringLiteral("1,000")},
    };
    for (const auto &[label, keys] : typed) {
        EditTextWithValue *field = line->field(label);
        field->clear();
        TimedKeys::type(field, keys, 70ms, false);
    }
    EXPECT_EQ(line->field(LineLabel::mrp)->text(), QStringLiteral("1250"));
    EXPECT_EQ(line->field(LineLabel::pp)->text(), QStringLiteral("1000.50"));
    EXPECT_EQ(line->field(LineLabel::discount)->text(), QStringLiteral("2%"));
    EXPECT_EQ(line->field(LineLabel::percent)->text(), QStringLiteral("4.00"));
    line->saveButton()->click();
    waitUntil([&] { return lineDialog() == nullptr; });
    ASSERT_EQ(lineDialog(), nullptr) << snack().toStdString();
    waitUntil([&] { return carts().getAllGrnCartProduct().size() == 1; });
    const auto saved = carts().getAllGrnCartProduct().front();
    EXPECT_EQ(saved.mrp, 1250.0);
    EXPECT_EQ(saved.sellingPrice, 1200.0);
    EXPECT_EQ(saved.purchasePrice, 1000.5);
    EXPECT_EQ(saved.quantity, 1200.0);
    EXPECT_EQ(saved.alertOnProductQuantity, QStringLiteral("1000"));
}
