// The product search, the upload lookup with its hit dialog, the name form, and the expiry
// and free lists, driven the way the user drives them.

#include "cataloguefixture.h"

#include "catalogue/barcodeproductuploadscreen.h"
#include "catalogue/catalogueui.h"
#include "catalogue/createcategoryscreen.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/productnameuploadscreen.h"
#include "catalogue/productreportscreens.h"
#include "catalogue/productsearchprovider.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/shopproductsearchscreen.h"
#include "catalogue/uploadproductscreen.h"
#include "localstandin.h"
#include "common/preferences.h"
#include "scanning/scankeybuffer.h"
#include "shell/textcontroller.h"
#include "timedkeys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace {
QStringList namesIn(const QTableWidget *table)
{
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names << table->item(r, 0)->text();
    names.sort();
    return names;
}

// A product as the back end's lookups send it.
nlohmann::ordered_json wireProduct(const char *id, const char *name, const char *barcode)
{
    return {{"productCatelogId", id}, {"shopId", "12"},           {"productName", name},
            {"barcode", barcode},     {"categoryId", "3"},        {"IsActive", "Y"},
            {"quantity", "4"},        {"purchaseprice", "40"},    {"price", "1234567.5"},
            {"sellingPrice", "0"},    {"discount", "0"},          {"openStock", "N"},
            {"isMeasurable", "N"},    {"MeasureUnit", "U"},       {"gstPercent", "5"},
            {"expiry_date", "2026-03-31"}};
}

QByteArray productsReply(std::initializer_list<nlohmann::ordered_json> products, const char *key = "products")
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto &p : products)
        list.push_back(p);
    return QByteArray::fromStdString(nlohmann::ordered_json{{key, list}}.dump());
}

QPushButton *buttonIn(QWidget *area, const QString &text)
{
    for (QPushButton *b : area->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
}

class FindAndLookupTest : public CatalogueScreensTest
{
protected:
    ProductSearchProvider &found() { return catalogueRegistry().get<ProductSearchProvider>(); }
};

TEST_F(FindAndLookupTest, SearchListsActiveProductsByNameOrBarcodeTail)
{
    ShopProductInfoScreen::getShopCategory();
    const QString toor = addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8900000012345"), 123456.5, 100);
    addProduct(QStringLiteral("Dal Mix"), QStringLiteral("8900000123450"), 80, 70);
    const QString old = addProduct(QStringLiteral("Dal Old"), QStringLiteral("8900000212345"), 60, 50);
    shopFile().execute("UPDATE product SET IsActive = 'N' WHERE productCatelogId = ?", {old});
    shopFile().execute("UPDATE product SET categoryId = 3, purchaseprice = 0 WHERE productCatelogId = ?", {toor});
    found().setProductSearchList({});

    auto *screen = new ShopProductSearchScreen(std::nullopt);
    nav().push(new QWidget);
    nav().push(screen);
    // Each text in turn; "unchanged" texts start no search, so the list stays as it was.
    const struct
    {
        const char *typed;
        QStringList names;
    } cases[] = {
        {"12345", {"Toor Dal"}},               // the tail, not "contains": Dal Mix's 12345 is inside
        {"1234", {"Toor Dal"}},                // a number of another length searches nothing
        {"123456", {"Toor Dal"}},
        {"da", {"Toor Dal"}},                  // two letters search nothing
        {"DAL", {"Dal Mix", "Toor Dal"}},      // any case; the inactive one never shows
        {"12.50", {}},                         // five characters that read as a number: a tail
    };
    for (const auto &c : cases) {
        screen->searchController().setText(QString::fromLatin1(c.typed));
        waitUntil([&] { return namesIn(screen->table()) == c.names; }, 2000);
        EXPECT_EQ(namesIn(screen->table()), c.names) << c.typed;
    }

    screen->searchController().setText(QStringLiteral("toor"));
    waitUntil([&] { return screen->table()->rowCount() == 1; });
    ASSERT_EQ(screen->table()->rowCount(), 1);
    EXPECT_EQ(screen->table()->textAt(0, 1), "Dairy");
    EXPECT_EQ(screen->table()->textAt(0, 3), "1,23,456.50");
    EXPECT_EQ(screen->table()->textAt(0, 5), ".00");

    // Back and in again: the results stay, the field starts empty.
    nav().pop();
    auto *again = new ShopProductSearchScreen(std::nullopt);
    nav().push(again);
    EXPECT_TRUE(again->searchController().text().isEmpty());
    EXPECT_EQ(namesIn(again->table()), QStringList({"Toor Dal"}));
}

TEST_F(FindAndLookupTest, DeleteTakesTheRowsProductOffOrSaysItCouldNot)
{
    const QString id = addProduct(QStringLiteral("Ghee"), QStringLiteral("8900000000111"), 500, 450);
    auto *below = new QWidget;
    nav().push(below);
    auto *screen = new ShopProductSearchScreen(std::nullopt);
    nav().push(screen);
    screen->searchController().setText(QStringLiteral("ghee"));
    waitUntil([&] { return screen->table()->rowCount() == 1; });
    ASSERT_EQ(screen->table()->rowCount(), 1);

    // A product the shop file does not have: nothing changes, the screen stays and says so.
    auto ghost = found().productSearchList();
    ghost.front().productCatelogId = QStringLiteral("999");
    found().setProductSearchList(ghost);
    Async::startGuarded(screen->deleteProduct(QStringLiteral("999")));
    waitUntil([&] { return !dialogTexts(app->window()).isEmpty(); });
    EXPECT_EQ(nav().top(), screen);
    EXPECT_EQ(dialogTexts(app->window()), "Error|Unable to update, Try again after some time");
    OverlayDialog::closeTop(app->window());

    // The pencil: the edit screen opens over the search; once it closes, so does the search.
    found().setProductSearchList({});
    screen->searchController().setText(QString());
    screen->searchController().setText(QStringLiteral("ghee"));
    waitUntil([&] { return screen->table()->rowCount() == 1; });
    ASSERT_NE(screen->table()->cellWidget(0, 7), nullptr);
    screen->table()->cellWidget(0, 7)->findChildren<QToolButton *>().value(1)->click();
    ASSERT_NE(qobject_cast<EditShopProductInfoScreen *>(nav().top()), nullptr);
    nav().pop();
    waitUntil([&] { return nav().top() == below; });
    EXPECT_EQ(nav().top(), below);
    EXPECT_TRUE(found().productSearchList().empty());
    screen = new ShopProductSearchScreen(std::nullopt);
    nav().push(screen);

    // The bin of the row: that product is taken off, the list emptied, the screen closed.
    found().setProductSearchList({});
    screen->searchController().setText(QStringLiteral("ghe"));
    waitUntil([&] { return screen->table()->rowCount() == 1; });
    QWidget *actions = screen->table()->cellWidget(0, 7);
    ASSERT_NE(actions, nullptr);
    const auto buttons = actions->findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 3);
    buttons[0]->click();
    waitUntil([&] { return nav().top() == below; });
    EXPECT_EQ(nav().top(), below);
    EXPECT_TRUE(found().productSearchList().empty());
    EXPECT_EQ(shopFile().scalar("SELECT IsActive FROM product WHERE productCatelogId = ?", {id}).toString(), "N");

    // Its code scanned now: the product is named as inactive, not as missing.
    screen = new ShopProductSearchScreen(std::nullopt);
    nav().push(screen);
    const QString code = shopFile().scalar("SELECT barcode FROM product WHERE productCatelogId = ?", {id}).toString();
    const QString name = shopFile().scalar("SELECT productName FROM product WHERE productCatelogId = ?", {id}).toString();
    runTask(screen->scanProduct(code));
    EXPECT_EQ(nav().top(), screen);
    EXPECT_EQ(snack(), ShopProductSearchScreen::inactiveText.arg(name, code));
}

TEST_F(FindAndLookupTest, ScannedCodeInTheServerModeAsksTheBackEndAndOpensOneHitOrListsSeveral)
{
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    LocalStandin standin;
    ShopProductInfoScreen::getShopCategory();
    found().setProductSearchList({});
    const QString path = QStringLiteral("/api/product/get_product_detail");
    auto *screen = new ShopProductSearchScreen(std::nullopt);
    nav().push(new QWidget);
    nav().push(screen);

    // Nothing found: the screen stays and says so.
    standin->forceReply(path, 200, productsReply({}));
    runTask(screen->scanProduct(QStringLiteral("8901")));
    EXPECT_EQ(nav().top(), screen);
    EXPECT_EQ(screen->table()->rowCount(), 0);
    EXPECT_EQ(snack(), ShopProductSearchScreen::notInCatalogueText.arg(QStringLiteral("8901")));

    // Several: the list shows them.
    standin->forceReply(path, 200,
                        productsReply({wireProduct("1", "Tea", "8901000000001"), wireProduct("2", "Tea Gold", "8901000000001"),
                                       wireProduct("3", "Tea Dust", "8901000000001")}));
    runTask(screen->scanProduct(QStringLiteral("8901000000001")));
    EXPECT_EQ(screen->table()->rowCount(), 3);
    EXPECT_EQ(screen->table()->textAt(0, 3), "12,34,567.50");

    // One, typed by the scanner into the screen: the code goes out unchanged, and the edit
    // screen opens on that product.
    standin->clearReceived();
    standin->forceReply(path, 200, productsReply({wireProduct("7", "Green Tea", "ABC1234567")}));
    TimedKeys::type(screen, QStringLiteral("ABC1234567"), std::chrono::milliseconds(20));
    waitUntil([&] { return qobject_cast<EditShopProductInfoScreen *>(nav().top()) != nullptr; });
    ASSERT_NE(qobject_cast<EditShopProductInfoScreen *>(nav().top()), nullptr);
    bool sent = false;
    for (const auto &r : standin->received()) {
        if (r.path == path)
            sent = nlohmann::ordered_json::parse(r.body.toStdString())["info"]["barcode"] == "ABC1234567";
    }
    EXPECT_TRUE(sent);
    auto *edit = qobject_cast<EditShopProductInfoScreen *>(nav().top());
    EXPECT_EQ(edit->controller(QStringLiteral("MRP")).text(), "1234567.5");
    EXPECT_EQ(edit->categoryChoice()->currentText(), "Dairy");
}

// In the local mode a scan is looked up in the shop file, as the typed search is. The back
// end is not asked: its record of a code may carry the catalogue id of another product of the
// shop file, and an UPDATE of it would write over that product. A code scanned into the search
// field searches nothing on the way.
// A scanned code the shop file does not hold: the rows of the search before go, and the screen
// says the code is not in the catalogue.
TEST_F(FindAndLookupTest, AScannedCodeTheShopFileDoesNotHoldIsSaidSo)
{
    ShopProductInfoScreen::getShopCategory();
    addProduct(QStringLiteral("Rice"), QStringLiteral("8902000000011"), 60, 55);
    auto *screen = new ShopProductSearchScreen(std::nullopt, nullptr, clock.reader());
    nav().push(new QWidget);
    nav().push(screen);
    screen->searchController().setText(QStringLiteral("Rice"));
    waitUntil([&] { return screen->table()->rowCount() == 1; });
    screen->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasFocus(); }, 2000));
    TimedKeys::type(screen, QStringLiteral("8909999999994"), std::chrono::milliseconds(40));
    waitUntil([&] { return !snack().isEmpty(); });
    EXPECT_EQ(snack(), ShopProductSearchScreen::notInCatalogueText.arg(QStringLiteral("8909999999994")));
    EXPECT_EQ(screen->table()->rowCount(), 0);
    EXPECT_EQ(nav().top(), screen);
}

TEST_F(FindAndLookupTest, ScanInTheLocalModeOpensTheShopFilesProductAndItsUpdateChangesOnlyIt)
{
    LocalStandin standin;
    ShopProductInfoScreen::getShopCategory();
    found().setProductSearchList({});
    const QString rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902000000011"), 60, 55);
    // Its barcode ends with the first five digits of the rice's code.
    const QString tail = addProduct(QStringLiteral("Tail Match"), QStringLiteral("8900000089020"), 30, 28);
    shopFile().execute("UPDATE product SET quantity = 17, categoryId = 3 WHERE productCatelogId = ?", {rice});
    // The back end knows another product under the rice's catalogue id.
    const QString path = QStringLiteral("/api/product/get_product_detail");
    standin->forceReply(path, 200, productsReply({wireProduct(rice.toLatin1().constData(), "Oil", "8901000000019")}));
    standin->clearReceived();
    const auto before = shopFile().select("SELECT * FROM product WHERE productCatelogId = ?", {tail});

    auto *screen = new ShopProductSearchScreen(std::nullopt, nullptr, clock.reader());
    nav().push(new QWidget);
    nav().push(screen);
    auto *field = screen->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    // A scanner at 40 ms a key, held up after five keys for longer than a search takes: the
    // wedge's clock stands still, as the scanner's pace does.
    TimedKeys::type(field, QStringLiteral("89020"), std::chrono::milliseconds(40), false);
    QTest::qWait(300);
    EXPECT_EQ(screen->table()->rowCount(), 0);
    TimedKeys::typeOn(field, QStringLiteral("00000011"), std::chrono::milliseconds(40));
    waitUntil([&] { return qobject_cast<EditShopProductInfoScreen *>(nav().top()) != nullptr; });
    auto *edit = qobject_cast<EditShopProductInfoScreen *>(nav().top());
    ASSERT_NE(edit, nullptr);
    QStringList labels;
    for (QLabel *label : edit->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("8902000000011"))) << labels.join(u'|').toStdString();
    EXPECT_EQ(edit->controller(QStringLiteral("ProductName")).text(), "Rice");
    EXPECT_EQ(edit->controller(QStringLiteral("Stock")).text(), "17.0");
    EXPECT_EQ(screen->table()->rowCount(), 0);

    edit->controller(QStringLiteral("Stock")).setText(QStringLiteral("18"));
    edit->onUpdate();
    waitUntil([&] { return nav().top() == screen; });
    ASSERT_EQ(nav().top(), screen);
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 2);
    const auto riceRow = shopFile().select("SELECT barcode, productName, quantity FROM product WHERE productCatelogId = ?",
                                           {rice});
    ASSERT_EQ(riceRow.size(), 1u);
    EXPECT_EQ(riceRow[0].text(u"barcode"), "8902000000011");
    EXPECT_EQ(riceRow[0].text(u"productName"), "Rice");
    EXPECT_EQ(riceRow[0].value(u"quantity").toDouble(), 18.0);
    EXPECT_EQ(shopFile().select("SELECT * FROM product WHERE productCatelogId = ?", {tail})[0].values(),
              before[0].values());

    // A code only the back end knows opens nothing here.
    screen->setFocus();
    TimedKeys::type(screen, QStringLiteral("8901000000019"), std::chrono::milliseconds(40));
    QTest::qWait(300);
    EXPECT_EQ(nav().top(), screen);
    for (const auto &r : standin->received())
        EXPECT_NE(r.path, path);
}

TEST_F(FindAndLookupTest, LookupOffersItsHitsAndOpensTheMatchingForm)
{
    addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8900000012345"), 120, 110);
    addProduct(QStringLiteral("Toor Dal Gold"), QStringLiteral("8900000099345"), 150, 140);
    shopFile().execute("UPDATE product SET purchaseprice = 95, hsn = NULL WHERE barcode = '8900000012345'");
    auto *lookup = new UploadProductScreen;
    nav().push(new QWidget);
    nav().push(lookup);
    auto dialogList = [&]() -> QListWidget * {
        OverlayDialog *d = OverlayDialog::top(app->window());
        return d ? d->findChild<QListWidget *>() : nullptr;
    };

    // A barcode tail with two hits: the dialog lists name, MRP and SP of each.
    lookup->barcodeController().setText(QStringLiteral("345"));
    lookup->onDone();
    waitUntil([&] { return dialogList() != nullptr; });
    ASSERT_NE(dialogList(), nullptr);
    ASSERT_EQ(dialogList()->count(), 2);
    // Three columns each: a long name never pushes the prices out of sight.
    QStringList cells;
    for (QLabel *cell : dialogList()->itemWidget(dialogList()->item(0))->findChildren<QLabel *>())
        cells << cell->text();
    EXPECT_EQ(cells, QStringList({"Toor Dal", "120.0", "110.0"}));
    EXPECT_EQ(dialogList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(lookup->barcodeController().text().isEmpty());

    // CANCEL leaves the lookup as it was.
    buttonIn(OverlayDialog::top(app->window()), QStringLiteral("CANCEL"))->click();
    waitUntil([&] { return OverlayDialog::top(app->window()) == nullptr; });
    EXPECT_EQ(nav().top(), lookup);

    // A picked hit fills the barcode form, its purchase price and a missing HSN included.
    lookup->barcodeController().setText(QStringLiteral("345"));
    lookup->onDone();
    waitUntil([&] { return dialogList() != nullptr; });
    ASSERT_NE(dialogList(), nullptr);
    Q_EMIT dialogList()->itemClicked(dialogList()->item(0));
    auto *form = qobject_cast<BarcodeProductUploadScreen *>(nav().top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller(QStringLiteral("Product Barcode *")).text(), "8900000012345");
    EXPECT_EQ(form->controller(QStringLiteral("Purchase Price *")).text(), "95.0");
    EXPECT_EQ(form->controller(QStringLiteral("HSN Number")).text(), "null");
    EXPECT_EQ(form->saveButton()->text(), "UPDATE ");
    nav().pop();

    // NEW PRODUCT: the empty form with the entered code.
    lookup->barcodeController().setText(QStringLiteral("345"));
    lookup->onDone();
    waitUntil([&] { return dialogList() != nullptr; });
    buttonIn(OverlayDialog::top(app->window()), QStringLiteral("NEW PRODUCT"))->click();
    form = qobject_cast<BarcodeProductUploadScreen *>(nav().top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller(QStringLiteral("Product Barcode *")).text(), "345");
    EXPECT_FALSE(form->record().has_value());
    nav().pop();

    // A name with a hit opens the name form on the pick; a barcode without one, its form at once.
    lookup->nameKind()->setChecked(true);
    lookup->nameController().setText(QStringLiteral("gold"));
    lookup->onDone();
    waitUntil([&] { return dialogList() != nullptr; });
    ASSERT_NE(dialogList(), nullptr);
    ASSERT_EQ(dialogList()->count(), 1);
    Q_EMIT dialogList()->itemClicked(dialogList()->item(0));
    auto *byName = qobject_cast<ProductNameUploadScreen *>(nav().top());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->controller(QStringLiteral("Product  Name *")).text(), "Toor Dal Gold");
    nav().pop();

    // A scan is a barcode lookup whichever kind is chosen.
    lookup->scanBuffer()->codeScanned(QStringLiteral("7777777"));
    waitUntil([&] { return qobject_cast<BarcodeProductUploadScreen *>(nav().top()) != nullptr; });
    form = qobject_cast<BarcodeProductUploadScreen *>(nav().top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller(QStringLiteral("Product Barcode *")).text(), "7777777");
    EXPECT_EQ(form->saveButton()->text(), "UPLOAD ");
}

TEST_F(FindAndLookupTest, NameFormChecksThenUploadsWithAnUnusedGeneratedBarcode)
{
    UploadProductScreen::getShopCategory();
    addProduct(QStringLiteral("Taken"), QStringLiteral("1226030514077"), 10, 9);
    ProductNameUploadScreen::clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7)); };
    int draws = 0;
    ProductNameUploadScreen::random = [&draws] { return draws++ == 0 ? 7 : 8; };
    auto *below = new QWidget;
    nav().push(below);
    auto *form = new ProductNameUploadScreen(QStringLiteral("Loose Sugar"), std::nullopt);
    nav().push(form);
    form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("50"));
    form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("45"));
    form->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("40"));
    form->controller(QStringLiteral("Stock *")).setText(QStringLiteral("5"));
    form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));

    const struct
    {
        const char *name;
        const char *weight;
        QStringList messages;
    } cases[] = {
        {"Loose Sugar", "", {"Please Enter Weight"}},
        {"", "", {"Please Enter Product Name", "Please Enter Weight"}},
        {"Loose Sugar", "1.2.3", {"Enter valid number for Weight"}},
    };
    for (const auto &c : cases) {
        form->controller(QStringLiteral("Product  Name *")).setText(QString::fromLatin1(c.name));
        form->controller(QStringLiteral("Quantiy to mrp")).setText(QString::fromLatin1(c.weight));
        // Each message waits behind those still queued: only the new ones are this case's.
        const QStringList before = PlainSnackBars::pending(form);
        const bool showing = !snack().isEmpty();
        form->onSave();
        const QStringList after = PlainSnackBars::pending(form);
        const QStringList shown = showing ? after.mid(before.size()) : QStringList(snack()) + after;
        EXPECT_EQ(shown, c.messages) << c.name << "/" << c.weight;
        EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 1);
    }

    form->controller(QStringLiteral("Product  Name *")).setText(QStringLiteral("Loose Sugar"));
    form->controller(QStringLiteral("Quantiy to mrp")).setText(QStringLiteral("500"));
    form->setUnitCode(QStringLiteral("GM"));
    form->onSave();
    form->onSave(); // a second press while saving does nothing
    waitUntil([&] { return nav().top() == below; });
    EXPECT_EQ(nav().top(), below);
    const auto row = shopFile().selectFirst("SELECT barcode, MeasureUnit, isMeasurable, isAdded, categoryId, price "
                                            "FROM product WHERE productName = 'Loose Sugar'");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text(u"barcode"), "1226030514078");
    EXPECT_EQ(row->text(u"MeasureUnit"), "GM");
    EXPECT_EQ(row->text(u"isMeasurable"), "Y");
    EXPECT_EQ(row->text(u"isAdded"), "Z");
    EXPECT_EQ(row->text(u"categoryId"), "3");
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Loose Sugar'").toInt(), 1);
    ProductNameUploadScreen::clock = {};
    ProductNameUploadScreen::random = {};
}

TEST_F(FindAndLookupTest, NameFormOfAPickedProductReadsItsUnitAndUpdatesIt)
{
    UploadProductScreen::getShopCategory();
    const QString id = addProduct(QStringLiteral("Loose Rice"), QStringLiteral("1226030514070"), 60, 55);
    // Stored as the look-up hands it to the form: a change keeps what the user left alone.
    shopFile().execute("UPDATE product SET MeasureUnit = 'Gm', weight = 250, categoryId = 4, purchaseprice = 50"
                       " WHERE productCatelogId = ?", {id});
    ProductByNameOrBarcode::Records record;
    record.productCatelogId = Json::Value(nlohmann::ordered_json(id.toStdString()));
    record.productName = QStringLiteral("Loose Rice");
    record.barcode = QStringLiteral("1226030514070");
    record.price = QStringLiteral("60");
    record.sellingPrice = QStringLiteral("55");
    record.purchase_price = QStringLiteral("50");
    record.quantity = QStringLiteral("20");
    record.weight = QStringLiteral("250");
    record.categoryId = QStringLiteral("4");
    record.MeasureUnit = QStringLiteral("Gm");
    auto *below = new QWidget;
    nav().push(below);
    auto *form = new ProductNameUploadScreen(QStringLiteral("Loose Rice"), record);
    nav().push(form);
    EXPECT_EQ(form->unitCode(), "GM");
    EXPECT_TRUE(form->unitRowsShown());
    EXPECT_EQ(form->categoryChoice()->currentText(), "Snacks");
    EXPECT_EQ(form->saveButton()->text(), "UPDATE ");
    form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("52"));
    form->onSave();
    waitUntil([&] { return nav().top() == below; });
    EXPECT_EQ(shopFile().scalar("SELECT sellingPrice FROM product WHERE productCatelogId = ?", {id}).toDouble(), 52.0);
    EXPECT_EQ(shopFile().scalar("SELECT MeasureUnit FROM product WHERE productCatelogId = ?", {id}).toString(), "GM");

    // A product kept without a unit hides the unit and weight rows; its update needs no weight.
    record.MeasureUnit = QStringLiteral("NA");
    record.weight.reset();
    auto *noUnit = new ProductNameUploadScreen(QStringLiteral("Loose Rice"), record);
    nav().push(noUnit);
    EXPECT_FALSE(noUnit->unitRowsShown());
    noUnit->onSave();
    waitUntil([&] { return nav().top() == below; });
    EXPECT_EQ(nav().top(), below);
}

TEST_F(FindAndLookupTest, ExpiryAndFreeListsAskTheBackEndInEitherMode)
{
    LocalStandin standin;
    const QString path = QStringLiteral("/api/shop/fetch_products_by_shop");
    ShopProductInfoScreen::categoryList = {category("3", "Dairy")};
    standin->forceReply(path, 200, productsReply({wireProduct("1", "Curd", "1"), wireProduct("2", "Paneer", "2")}, "records"));
    nav().push(new QWidget);
    auto *expiry = new ExpiaryProductInfoScreen;
    nav().push(expiry);
    waitUntil([&] { return expiry->table()->rowCount() == 2; });
    ASSERT_EQ(expiry->table()->rowCount(), 2);
    EXPECT_EQ(expiry->table()->columnCount(), 8);
    const QStringList first{"Curd", "Dairy", "4", "12,34,567.50", ".00", "40.00", "Y", "2026-03-31"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(expiry->table()->textAt(0, c), first[c]) << c;
    ASSERT_FALSE(standin->received().empty());
    EXPECT_EQ(standin->received().back().body,
              QByteArray(R"({"info":{"shopId":"12","type":null,"offset":1,"categoryId":null}})"));

    // A refused reload keeps the rows shown.
    standin->forceReply(path, 500, "{}");
    EXPECT_ANY_THROW(runTask(expiry->callNetworkForAllProduct()));
    EXPECT_EQ(expiry->table()->rowCount(), 2);
    nav().pop();

    // The free list: its own body, seven columns, and a category list never filled shows "None".
    ShopProductInfoScreen::categoryList.clear();
    standin->clearReceived();
    standin->forceReply(path, 200, productsReply({wireProduct("1", "Curd", "1")}, "records"));
    auto *free = new FreeProductInfoScreen;
    nav().push(free);
    waitUntil([&] { return free->table()->rowCount() == 1; });
    ASSERT_EQ(free->table()->rowCount(), 1);
    EXPECT_EQ(free->table()->columnCount(), 7);
    EXPECT_EQ(free->table()->textAt(0, 1), "None");
    EXPECT_EQ(free->table()->textAt(0, 3), "12,34,567.50");
    ASSERT_FALSE(standin->received().empty());
    EXPECT_EQ(standin->received().back().body, QByteArray(R"({"info":{"offset":1,"shopId":"12"}})"));

    // An empty reply leaves the header alone.
    standin->forceReply(path, 200, productsReply({}, "records"));
    runTask(free->callNetworkForFreeProduct());
    EXPECT_EQ(free->table()->rowCount(), 0);
}

TEST_F(FindAndLookupTest, TabWhoseFirstPageFitsTheWindowLoadsTheNextByItself)
{
    for (int i = 0; i < 25; ++i)
        addProduct(QStringLiteral("Old stock %1").arg(i), QStringLiteral("77%1").arg(1000 + i), 10, 9);
    shopFile().execute("UPDATE product SET IsActive = 'N'");
    // Tall enough for twenty rows without a scroll bar: nothing could be scrolled to load more.
    app->resize(1280, 1024);
    auto *screen = new ShopProductInfoScreen;
    nav().push(screen);
    screen->tabs()->setCurrentIndex(2);
    ProductListTab *tab = nullptr;
    waitUntil([&] { return (tab = screen->tabs()->widget(2)->findChild<ProductListTab *>()) != nullptr; });
    ASSERT_NE(tab, nullptr);
    waitUntil([&] { return tab->table()->rowCount() == 25; });
    EXPECT_EQ(tab->table()->rowCount(), 25);
    EXPECT_EQ(tab->page(), 2);
}

TEST_F(FindAndLookupTest, CategoryRowTicksOnceWhetherItsBoxOrItsNameIsTapped)
{
    LocalStandin standin;
    CreateCategoryScreen::connectionNotice = false;
    auto *screen = new CreateCategoryScreen;
    nav().push(new QWidget);
    nav().push(screen);
    runTask(screen->getCategoryOfShop(QStringLiteral("155")));
    auto *list = OverlayDialog::top(app->window())->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 4);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(list->item(0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(0)->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked);
}
