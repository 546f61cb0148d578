/*
 * Tests adding a product at the counter: first the plain rules (validation, made-up barcode,
 * request fields, cart line), then the dialog's save against the shop file and cart 2. The dialog
 * tests type into the fields, run save() and read back the cart lines, the product table or the
 * snack bar. A save that stops at a question is started first; the test waits for the overlay,
 * answers it, and then hands the task to runTask to finish. The session is shop 12 with staff 3
 * unless a test says otherwise, which is where the S12E3 in made-up codes comes from.
 */
#include "../counter/counterfixture.h"

#include "addproduct/addproductatbillingdialog.h"
#include "addproduct/addproductrules.h"
#include "common/errors.h"
#include "dialogtaps.h"
#include "shell/overlaydialog.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/snackbar.h"
#include "timedkeys.h"

#include <QImage>
#include <QLayout>

namespace {
// The braces fill AddProductForm by position, so the order must stay selling price, MRP, barcode,
// name. Barcode and name left out are empty strings, as for fields nobody typed in.
AddProductForm form(const char *sp, const char *mrp, const char *barcode = "", const char *name = "")
{
    return {QString::fromUtf8(sp), QString::fromUtf8(mrp), QString::fromUtf8(barcode),
            QString::fromUtf8(name)};
}

// Passing std::nullopt gives a session without a staff id, the case in which the request falls
// back to employee "1".
LoginResponse shop12(std::optional<QString> staff = QStringLiteral("3"))
{
    LoginResponse session;
    session.shopId = QStringLiteral("12");
    session.staffId = std::move(staff);
    return session;
}

class AddProductTest : public CounterTest
{
protected:
    // Everything that would vary between runs is fixed here, the random number and the time
    // digits, so that made-up codes can be compared as whole strings. The functions and pointers
    // refer to the fixture, so a target must not outlive its test.
    AddProductTarget target(const QString &staff = QStringLiteral("3"))
    {
        AddProductTarget t;
        t.carts = &carts;
        t.counter = &provider;
        t.session = shop12(staff);
        t.cartNo = 2;
        // Queued numbers are used up in order; with the queue empty the number is 1, so a test
        // that does not care about the draw need not set one.
        t.random = [this] { return draws.empty() ? 1 : draws.takeFirst(); };
        t.timeDigits = [] { return QStringLiteral("101530"); };
        return t;
    }

    QString snack() const
    {
        // The cast is needed because this method is const while current() takes a plain QWidget
        // pointer. With no bar showing the result is an empty string, so a comparison fails
        // instead of crashing.
        SnackBar *bar = SnackBar::current(const_cast<QWidget *>(&window));
        return bar ? bar->text() : QString();
    }

    QList<int> draws;
    // Members are destroyed in reverse order, so the window goes before draws, which the random
    // function of target() reads.
    QWidget window;

    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
    }
};
}

TEST(AddProductRules, ValidationMessagesInOrder)
{
    // Each form breaks one rule, so the message tells which check caught it. The blank selling
    // price is a space, not an empty string, so it covers trimming too.
    const std::pair<AddProductForm, QString> cases[] = {
        {form(" ", "100"), "Selling Price field Should not empty"},
        {form("9.9.9", "100"), "Enter valid number for selling price"},
        {form("90", "abc"), "Enter valid number for MRP"},
        {form("100", "90"), "Selling price should not greater than MRP"},
    };
    for (const auto &[f, message] : cases)
        EXPECT_EQ(AddProductRules::validate(f), message) << message.toStdString();
    // The MRP may be left empty, and a selling price equal to it passes: 90 against 90 is accepted
    // where 100 against 90 is refused.
    EXPECT_EQ(AddProductRules::validate(form("90", "")), std::nullopt);
    EXPECT_EQ(AddProductRules::validate(form("90", "90")), std::nullopt);
}

TEST(AddProductRules, MadeUpBarcodeAndRequestFields)
{
    // With a name, its spaces are dropped and shop and staff follow: " Tea  Cup " gives TeaCup +
    // S12 + E3, and the number 57 and the time stay out. A blank name has nothing to tell products
    // apart, so R57 and D101530 are added to S12E3.
    EXPECT_EQ(AddProductRules::madeUpBarcode(QStringLiteral(" Tea  Cup "), "12", "3", 57, "101530"),
              QStringLiteral("TeaCupS12E3"));
    EXPECT_EQ(AddProductRules::madeUpBarcode(QStringLiteral("  "), "12", "3", 57, "101530"),
              QStringLiteral("S12E3R57D101530"));

    // A typed barcode is kept although the made-up one passed is empty. The empty MRP takes the
    // selling price, so price is 90 and the discount 0.0, and the session without staff gives
    // employee 1.
    const auto typed = AddProductRules::info(form("90", "", "ABC1", "Tea"), shop12(std::nullopt), {});
    EXPECT_EQ(typed.barcode, QStringLiteral("ABC1"));
    EXPECT_EQ(typed.price, QStringLiteral("90"));
    EXPECT_EQ(typed.discount, QStringLiteral("0.0"));
    EXPECT_EQ(typed.empId, QStringLiteral("1"));
    EXPECT_EQ(typed.MeasureUnit, QStringLiteral("NA"));
    EXPECT_EQ(typed.weight, QStringLiteral("0"));

    // No barcode and no name were typed, so the made-up code in the third argument is used and the
    // name becomes "Others". The unit is K here, against NA for the typed code above.
    const auto madeUp = AddProductRules::info(form("90", "100"), shop12(), QStringLiteral("S12E3R1D1"));
    EXPECT_EQ(madeUp.productName, QStringLiteral("Others"));
    EXPECT_EQ(madeUp.barcode, QStringLiteral("S12E3R1D1"));
    EXPECT_EQ(madeUp.discount, QStringLiteral("10.0"));
    EXPECT_EQ(madeUp.isMeasurable, QStringLiteral("Y"));
    EXPECT_EQ(madeUp.MeasureUnit, QStringLiteral("K"));

    // The line is one unit: total carries the selling price of 90, while price carries the MRP of
    // 100. The catalogue id and the cart number come from the arguments, not from the request.
    const ProductTableData line = AddProductRules::cartLine(madeUp, QStringLiteral("77"), 2);
    EXPECT_EQ(line.needQuantity, 1);
    EXPECT_EQ(line.total, 90);
    EXPECT_EQ(line.price, 100);
    EXPECT_EQ(line.discount, 10);
    EXPECT_EQ(line.catelogId, QStringLiteral("77"));
    EXPECT_EQ(line.rouge, QStringLiteral("Y"));
    EXPECT_EQ(line.cartNo, 2);
}

TEST_F(AddProductTest, GeneratedBarcodeIsCheckedAgainstTheCatalogue)
{
    addProduct(QStringLiteral("Tea Cup"), QStringLiteral("TeaCupS12E3"), 20, 20);
    // A single number is queued, so the taken code must be settled with one draw: TeaCupS12E3 is
    // held, and R7 and D101530 are put behind it.
    draws = {7};
    const QString code = runTask(AddProductRules::freeBarcode(
        nullptr, QStringLiteral("TeaCupS12E3"), [this] { return draws.takeFirst(); },
        [] { return QStringLiteral("101530"); }));
    EXPECT_EQ(code, QStringLiteral("TeaCupS12E3R7D101530"));
    // Both functions are empty here, so a free code must come back unchanged without either of
    // them being called.
    EXPECT_EQ(runTask(AddProductRules::freeBarcode(nullptr, QStringLiteral("MugS12E3"), {}, {})),
              QStringLiteral("MugS12E3"));
    // An inactive product keeps its code: a made-up code is never one of them.
    addProduct(QStringLiteral("Old Mug"), QStringLiteral("MugS12E3"), 20, 20);
    shopFile().execute("UPDATE product SET IsActive = 'N' WHERE barcode = 'MugS12E3'");
    draws = {9};
    EXPECT_EQ(runTask(AddProductRules::freeBarcode(
                  nullptr, QStringLiteral("MugS12E3"), [this] { return draws.takeFirst(); },
                  [] { return QStringLiteral("101530"); })),
              QStringLiteral("MugS12E3R9D101530"));
    // The holder is found although the code is in lower case, the product is inactive, and the
    // name passed, "Cup", is not the stored one.
    const std::optional<BillingPage::Products> holder =
        runTask(AddProductRules::codeHolder(nullptr, QStringLiteral("mugs12e3"), QStringLiteral("Cup")));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->productName, QStringLiteral("Old Mug"));
}

TEST_F(AddProductTest, SaveCreatesTheProductAndAddsOneUnitToTheOpenCart)
{
    // Set beforehand so that the check after the save means something: adding a line to the cart
    // must take the verified state away.
    provider.setVerified(true);
    auto *dialog = new AddProductAtBillingDialog(target(), QString(), {}, {}, &window);
    QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("90"));
    QTest::keyClicks(dialog->mrpField(), QStringLiteral("100"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Tea Cup"));
    // No stored product shares the name or code, so save() asks nothing and can be run straight to
    // its end.
    runTask(dialog->save());

    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].barcode, QStringLiteral("TeaCupS12E3"));
    EXPECT_EQ(lines[0].productName, QStringLiteral("Tea Cup"));
    EXPECT_EQ(lines[0].total, 90);
    EXPECT_EQ(lines[0].discount, 10);
    EXPECT_FALSE(provider.isVerified());
    // Looks the code up in the shop file as a scan would, which shows that the product was stored
    // and not just put into the cart.
    const auto stored = runTask(Databasehelper::instance().getProductFromSearchbyScan(QStringLiteral("TeaCupS12E3")));
    EXPECT_EQ(stored.size(), 1u);
}

// Prices typed grouped on a number pad are the prices they group: "1,250" is 1250.
TEST_F(AddProductTest, GroupedPricesAreTakenAsTheFiguresTheyGroup)
{
    using namespace std::chrono_literals;
    auto *dialog = new AddProductAtBillingDialog(target(), QString(), {}, {}, &window);
    // Each key carries a typing time 70 ms after the one before it, and the closing false leaves
    // out the Enter.
    TimedKeys::type(dialog->sellingPriceField(), QStringLiteral("1,250"), 70ms, false);
    TimedKeys::type(dialog->mrpField(), QStringLiteral("1,500"), 70ms, false);
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Wall Clock"));
    // Checked before the save: the comma is already gone from the field itself, so what the user
    // sees is the figure that will be sold at.
    EXPECT_EQ(dialog->sellingPriceField()->text(), QStringLiteral("1250"));
    runTask(dialog->save());

    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 1u) << snack().toStdString();
    EXPECT_EQ(lines[0].total, 1250);
    EXPECT_EQ(lines[0].price, 1500);
    const std::optional<DbRow> stored =
        shopFile().selectFirst("SELECT price, sellingPrice FROM product WHERE productName = 'Wall Clock'");
    ASSERT_TRUE(stored.has_value());
    // Compared as numbers, so it does not matter whether the column reads 1250 or 1250.0.
    EXPECT_EQ(stored->text(u"sellingPrice").toDouble(), 1250.0);
    EXPECT_EQ(stored->text(u"price").toDouble(), 1500.0);
}

TEST_F(AddProductTest, ExistingBarcodeIsRefusedAndTheDialogKeepsWhatWasTyped)
{
    addProduct(QStringLiteral("Sugar"), QStringLiteral("8901"), 50, 45);
    // The second argument fills in the barcode, as when the dialog is opened for a code. The name
    // stays blank, so the refusal can come from the code alone.
    auto *dialog = new AddProductAtBillingDialog(target(), QStringLiteral("8901"), {}, {}, &window);
    QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("40"));
    runTask(dialog->save());
    EXPECT_EQ(snack(), QStringLiteral("Product with barcode 8901 already exists: Sugar (barcode 8901, active). Nothing "
                                      "was saved."));
    EXPECT_TRUE(carts.getAllCartProduct(2).empty());
    EXPECT_EQ(dialog->sellingPriceField()->text(), QStringLiteral("40"));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());

    // The form now has two faults, a code already taken and an MRP of 30 below the kept selling
    // price of 40. The price message wins, so the form is validated before the catalogue is asked.
    QTest::keyClicks(dialog->mrpField(), QStringLiteral("30"));
    runTask(dialog->save());
    EXPECT_EQ(snack(), QStringLiteral("Selling price should not greater than MRP"));
}

// "+" with a code of its own under a name the shop sells offers that product and says the typed
// code does not go with it: "Put In Cart" sells it under its own code, and no product holds the
// typed one.
TEST_F(AddProductTest, ANewCodeUnderAStoredNameIsSaidNotKept)
{
    addProduct(QStringLiteral("Sugar 1kg"), QStringLiteral("8901"), 50, 45);
    auto *dialog = new AddProductAtBillingDialog(target(), QStringLiteral("8902"), {}, {}, &window);
    QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("45"));
    QTest::keyClicks(dialog->mrpField(), QStringLiteral("50"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("sugar 1KG"));
    // save() stops at its question, so the task is kept and not run to its end here: runTask would
    // sit in its event loop with nobody left to tap an answer.
    auto saving = dialog->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    const QString texts = DialogTaps::texts(&window);
    EXPECT_TRUE(texts.contains(QStringLiteral("(barcode 8901). Put that product into the cart? The barcode 8902 typed "
                                              "here is not kept")))
        << texts.toStdString();
    DialogTaps::tap(&window, AddProductAtBillingDialog::samePutInCart);
    // The tap has answered the question; now the rest of the save runs, and the cart can be read
    // once it has finished.
    runTask(std::move(saving));
    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].productName, QStringLiteral("Sugar 1kg"));
    // group_concat joins the codes of the stored products with commas, so a second product under
    // 8902 would show up in this string.
    EXPECT_EQ(shopFile().scalar("SELECT group_concat(barcode) FROM product").toString(), QStringLiteral("8901"));
}

// A typed code that a product taken off sale holds is that product: "+" says it is inactive
// and offers to sell it (its prices and other values as stored), never "already exists" alone.
TEST_F(AddProductTest, AnInactiveProductsCodeIsAskedAboutAndSoldAsStored)
{
    // Inserted by SQL so that the product is inactive from the start and has an hsn of its own to
    // compare later.
    shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, quantity, gstPercent, "
                      "hsn, IsActive) VALUES ('12', 'Jaggery 1kg', '8901000000200', 70, 65, 4, 5, '1701', 'N')");
    auto *dialog = new AddProductAtBillingDialog(target(), QStringLiteral("8901000000200"), {}, {}, &window);
    // The price 60 and the name "Gur" differ on purpose from the stored 65 and "Jaggery 1kg", so
    // the checks below can tell stored values from typed ones.
    QTest::keyClicks(dialog->sellingPriceField(), QStringLiteral("60"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Gur"));
    auto saving = dialog->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    const QString texts = DialogTaps::texts(&window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Inactive Product"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Jaggery 1kg at selling price 65.0 and MRP 70.0 is in the catalogue but "
                                              "inactive (barcode 8901000000200)")))
        << texts.toStdString();
    DialogTaps::tap(&window, AddProductAtBillingDialog::sameMakeActive);
    runTask(std::move(saving));
    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].productName, QStringLiteral("Jaggery 1kg"));
    EXPECT_EQ(lines[0].total, 65);
    const DbRow stored = *shopFile().selectFirst("SELECT * FROM product WHERE barcode = '8901000000200'");
    // The stored row was switched to active in place: its name and hsn are untouched, and the
    // count of 1 shows that no row was added for "Gur".
    EXPECT_EQ(stored.text(u"IsActive"), QStringLiteral("Y"));
    EXPECT_EQ(stored.text(u"productName"), QStringLiteral("Jaggery 1kg"));
    EXPECT_EQ(stored.text(u"hsn"), QStringLiteral("1701"));
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 1);
}

// "Cancel" and "Save" are drawn beside their icons, and both buttons lie whole in the dialog.
TEST_F(AddProductTest, ButtonsDrawTheirWordsBesideTheirIcons)
{
    auto *dialog = new AddProductAtBillingDialog(target(), QString(), {}, {}, &window);
    dialog->show();
    // Forces the layout to run now, so that the button geometry compared with the dialog's
    // rectangle is the final one.
    dialog->layout()->activate();
    const std::pair<QPushButton *, QString> buttons[] = {{dialog->cancelButton(), QStringLiteral("Cancel")},
                                                         {dialog->saveButton(), QStringLiteral("Save")}};
    for (const auto &[button, word] : buttons) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(button->text(), word);
        EXPECT_TRUE(dialog->rect().contains(button->geometry()));
        // text() would return the word even if a style left it unpainted, so the button is drawn
        // with and without its word and the two pictures must differ.
        const QImage drawn = button->grab().toImage();
        button->setText(QString());
        const QImage bare = button->grab().toImage();
        // Puts the word back so that the next button is measured and drawn in an unaltered dialog.
        button->setText(word);
        EXPECT_NE(drawn, bare) << "the word is not drawn";
    }
}

// "+" with the entries of a product made before by "+" offers it instead of making another: "Put
// In Cart" raises its line, a tap beside keeps what was typed; the same name at another price
// is offered too, and no second product of the name is made.
TEST_F(AddProductTest, TheSameEntriesAgainOfferTheProductMadeBefore)
{
    // Opens a fresh dialog for each attempt and leaves the MRP empty, which is why the question
    // names 1140.0 as both selling price and MRP.
    auto typeKaju = [this](const char *sellingPrice = "1,140") {
        auto *dialog = new AddProductAtBillingDialog(target(), QString(), {}, {}, &window);
        QTest::keyClicks(dialog->sellingPriceField(), QString::fromLatin1(sellingPrice));
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Kaju Pack"));
        return dialog;
    };
    auto products = [this] {
        return shopFile().select("SELECT barcode FROM product WHERE productName = 'Kaju Pack' ORDER BY productCatelogId");
    };
    // The first save finds no such name, so it makes the product as KajuPackS12E3 and puts one
    // unit into the cart; the later attempts build on that.
    runTask(typeKaju()->save());
    ASSERT_EQ(products().size(), 1u);

    auto *second = typeKaju();
    auto saving = second->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    EXPECT_TRUE(DialogTaps::texts(&window).contains(
        QStringLiteral("Kaju Pack at selling price 1140.0 and MRP 1140.0 is already in the catalogue (barcode KajuPackS12E3)")))
        << DialogTaps::texts(&window).toStdString();
    DialogTaps::tap(&window, AddProductAtBillingDialog::samePutInCart);
    runTask(std::move(saving));
    EXPECT_EQ(products().size(), 1u);
    auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 1u);
    // One unit from the first save and one from the answer share a line: 2 at 1140 make 2280.
    EXPECT_EQ(lines[0].needQuantity, 2);
    EXPECT_EQ(lines[0].total, 2280);

    auto *beside = typeKaju();
    auto notAnswered = beside->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    // Closing the overlay with 0 stands for the tap beside it. The save then ends without a
    // choice, and the dialog must remain usable with its entries in place.
    OverlayDialog::closeTop(&window, 0);
    runTask(std::move(notAnswered));
    EXPECT_EQ(products().size(), 1u);
    EXPECT_EQ(beside->nameField()->text(), QStringLiteral("Kaju Pack"));
    EXPECT_TRUE(beside->saveButton()->isEnabled());

    // Another product of a name on sale is never made beside it: only that product or nothing
    // is offered, at the typed price as at another.
    for (const char *price : {"1,140", "1,100"}) {
        SCOPED_TRACE(price);
        auto *another = typeKaju(price);
        auto adding = another->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("give it a name of its own")))
            << DialogTaps::texts(&window).toStdString();
        // Both sides are true or both false: the words about the product's own prices appear for
        // 1,100, which differs from the stored 1140, and are absent for 1,140.
        EXPECT_EQ(QByteArray(price) == "1,100",
                  DialogTaps::texts(&window).contains(QStringLiteral("Put that product into the cart at its own prices")));
        // "Add Another" is left out for a name on sale; it is offered when the product of that
        // name is inactive, as a later test shows.
        EXPECT_FALSE(DialogTaps::texts(&window).contains(AddProductAtBillingDialog::sameAddAnother));
        OverlayDialog::closeTop(&window, 0);
        runTask(std::move(adding));
        EXPECT_EQ(products().size(), 1u);
    }

    // The shop file itself keeps one product per code, whatever the case of its letters.
    AddProductWhileBillingPkg::Info again = AddProductRules::info(form("10", "", "kajupacks12e3", "Kaju"), shop12(), {});
    // Calls the database directly, past the dialog's questions. The name "Kaju" is new and the
    // code differs from KajuPackS12E3 in letter case alone, so the code is what must be refused.
    // runTask rethrows what the coroutine threw, which lets the exception be seen here.
    EXPECT_ANY_THROW(runTask(Databasehelper::instance().addProduct(again)));
    EXPECT_EQ(products().size(), 1u);
}

// A name the shop sells is one product whoever made it, whatever road made it and however the
// name is cased or spaced: "+" by another member of staff, in another case or spacing, at
// another price, or of a product that came from the sheet under a maker's code, asks first
// and "Put In Cart" sells the stored product.
TEST_F(AddProductTest, ANameTheShopSellsIsAskedAboutWhoeverMadeItAndHoweverItIsTyped)
{
    // The staff id goes into the session, and so into any code made up for this dialog; a product
    // wrongly made by staff 4 would not share the code ending in E3.
    auto type = [this](const QString &staff, const QString &name, const char *sellingPrice) {
        auto *dialog = new AddProductAtBillingDialog(target(staff), QString(), {}, {}, &window);
        QTest::keyClicks(dialog->sellingPriceField(), QString::fromLatin1(sellingPrice));
        QTest::keyClicks(dialog->nameField(), name);
        return dialog;
    };
    runTask(type(QStringLiteral("3"), QStringLiteral("Kaju Pack"), "1140")->save());
    // Stands for a product that came in by another road: its code is not built from name, shop and
    // staff, so it can be found by name alone.
    shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, quantity, isAdded) "
                      "VALUES ('12', 'Cow Ghee 500ml', '8906000000017', 320, 310, 24, 'Z')");
    // The cases vary one stored name by staff, letter case, spacing and price, and the last uses
    // the inserted product. Each expected text contains the stored code, which shows which product
    // was recognised.
    const struct
    {
        const char *staff, *name, *sellingPrice, *asked;
    } cases[] = {
        {"4", "Kaju Pack", "1140", "Kaju Pack at selling price 1140.0 and MRP 1140.0 is already in the catalogue (barcode KajuPackS12E3)"},
        {"3", "kaju pack", "1140", "(barcode KajuPackS12E3). Put that product into the cart?"},
        {"3", "KajuPack", "1140", "(barcode KajuPackS12E3)"},
        {"4", " KAJU  Pack ", "1100", "Kaju Pack at selling price 1140.0 and MRP 1140.0 is already in the catalogue (barcode KajuPackS12E3). Put that product into the cart at its own prices"},
        {"3", "cow ghee 500ML", "310", "Cow Ghee 500ml at selling price 310.0 and MRP 320.0 is already in the catalogue (barcode 8906000000017)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog pointer is not kept, as the answer is given through the window.
        auto saving = type(QString::fromLatin1(c.staff), QString::fromLatin1(c.name), c.sellingPrice)->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QString::fromLatin1(c.asked)))
            << DialogTaps::texts(&window).toStdString();
        DialogTaps::tap(&window, AddProductAtBillingDialog::samePutInCart);
        runTask(std::move(saving));
    }
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 2);
    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].barcode, QStringLiteral("KajuPackS12E3"));
    // One unit comes from the first save and four from the Kaju cases, whatever price was typed in
    // them. The ghee case makes the second line, one unit at 310.
    EXPECT_EQ(lines[0].needQuantity, 5);
    EXPECT_EQ(lines[1].barcode, QStringLiteral("8906000000017"));
    EXPECT_EQ(lines[1].total, 310);
}

// A name whose stored product is inactive is asked about with its state said, however the
// name is cased, spaced or composed: "Make Active, Put In Cart" makes that product active and
// sells it at its own prices; "Add Another" makes a second product and leaves the inactive one
// as it is; a tap beside does neither.
TEST_F(AddProductTest, AnInactiveProductOfTheNameIsAskedAboutWithItsState)
{
    using namespace std::chrono_literals;
    shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, quantity, isAdded, IsActive) "
                      "VALUES ('12', 'Bath Soap 100g', '8901030000001', 50, 45, 28, 'Z', 'N')");
    // The stored name spells the accented letter as a plain e followed by a combining accent,
    // while the case below types it as the single character U+00E9. The two look alike but differ
    // as strings, so a plain comparison would miss the product.
    shopFile().insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, quantity, isAdded, IsActive) "
                      "VALUES ('12', ?, 'CafeLatteOld', 120, 110, 3, 'Z', 'N')",
                      {QStringLiteral("Cafe\u0301 Latte")});
    const auto state = [this](const char *code) {
        return shopFile().scalar("SELECT IsActive FROM product WHERE barcode = ?", {QString::fromLatin1(code)}).toString();
    };
    // The answer column picks what is done with the question: "active" and "another" tap their
    // buttons, and an empty string closes it unanswered.
    const struct
    {
        QString typed;
        const char *sellingPrice, *asked, *answer;
    } cases[] = {
        {QStringLiteral("bath soap 100G"), "40",
         "Bath Soap 100g at selling price 45.0 and MRP 50.0 is in the catalogue but inactive (barcode 8901030000001). "
         "Make that product active again and put it into the cart at its own prices, or add another product",
         ""},
        {QStringLiteral("Caf\u00e9  latte"), "110", "is in the catalogue but inactive (barcode CafeLatteOld)", "another"},
        {QStringLiteral("BathSoap100g"), "45", "Bath Soap 100g at selling price 45.0 and MRP 50.0 is in the catalogue but "
         "inactive (barcode 8901030000001)", "active"},
    };
    // The order of the cases matters. Bath Soap is first asked about and left alone, so it must
    // still be inactive when the third case asks again and makes it active.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto *dialog = new AddProductAtBillingDialog(target(), QString(), {}, {}, &window);
        TimedKeys::type(dialog->sellingPriceField(), QString::fromLatin1(c.sellingPrice), 70ms, false);
        TimedKeys::type(dialog->nameField(), c.typed, 70ms, false);
        // Makes sure the field passed on the spacing, case and accent as typed; otherwise the
        // match could come from the field's tidying and not from the look-up in save().
        ASSERT_EQ(dialog->form().name, c.typed);
        auto saving = dialog->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QString::fromUtf8(c.asked)))
            << DialogTaps::texts(&window).toStdString();
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("Inactive Product")));
        if (QByteArray(c.answer) == "active")
            DialogTaps::tap(&window, AddProductAtBillingDialog::sameMakeActive);
        else if (QByteArray(c.answer) == "another")
            DialogTaps::tap(&window, AddProductAtBillingDialog::sameAddAnother);
        else
            OverlayDialog::closeTop(&window, 0);
        runTask(std::move(saving));
    }
    EXPECT_EQ(state("8901030000001"), QStringLiteral("Y"));
    EXPECT_EQ(state("CafeLatteOld"), QStringLiteral("N"));
    // Two products were inserted and "Add Another" made the third; the closed question and the
    // reactivation added none.
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 3);
    const auto lines = carts.getAllCartProduct(2);
    ASSERT_EQ(lines.size(), 2u);
    // The first line comes from "Add Another", so it must carry a new code and not that of the
    // inactive product; the second is the reactivated soap.
    EXPECT_NE(lines[0].barcode, QStringLiteral("CafeLatteOld"));
    EXPECT_EQ(lines[1].barcode, QStringLiteral("8901030000001"));
    EXPECT_EQ(lines[1].total, 45);
}
