#include "cataloguefixture.h"

#include "catalogue/allproductuploadscreen.h"
#include "catalogue/barcodeproductuploadscreen.h"
#include "catalogue/catalogueui.h"
#include "catalogue/createcategoryscreen.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/productname.h"
#include "catalogue/productnameuploadscreen.h"
#include "catalogue/shopproductinfoprovider.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/shopproductsearchscreen.h"
#include "catalogue/uploadproductscreen.h"
#include "scanning/scankeybuffer.h"
#include "counter/billingpagebody.h"
#include "counter/billingposscreen.h"
#include "counter/cartscreen.h"
#include "counter/productpanels.h"
#include "common/apppaths.h"
#include "exports/producttemplate.h"
#include "localstandin.h"
#include "lostanswer.h"
#include "noticerecorder.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/zandrelapp.h"
#include "counter/scankeyfilter.h"
#include "shell/edittextwithvalue.h"
#include "timedkeys.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>

#include <nlohmann/json.hpp>

namespace {
using EditResult = std::optional<std::optional<ShopProductInfoModel::Records>>;

// A list record of category 3 ("Dairy") as the product list hands it to the editor.
ShopProductInfoModel::Records listRecord(const QString &id, const char *name, const char *mrp, const char *sp,
                                         const char *stock)
{
    ShopProductInfoModel::Records record;
    record.productCatelogId = id;
    record.productName = QString::fromLatin1(name);
    record.price = QString::fromLatin1(mrp);
    record.sellingPrice = QString::fromLatin1(sp);
    record.quantity = QString::fromLatin1(stock);
    record.categoryId = QStringLiteral("3");
    return record;
}

// Opens the editor over a screen of its own; `result` takes what it closes with.
EditShopProductInfoScreen *openEditor(Navigator &nav, const ShopProductInfoModel::Records &record, EditResult &result)
{
    nav.push(new QWidget);
    nav.push(new EditShopProductInfoScreen(record, std::nullopt, [&result](auto edited) { result = edited; }));
    return qobject_cast<EditShopProductInfoScreen *>(nav.top());
}

// A workbook of the import template at `path`: the header, then one product row (Python's
// list items). False when openpyxl could not write it.
bool writeProductBook(const QString &path, const char *row)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\nwb = openpyxl.Workbook()\nws = wb.active\n"
                                 "ws.append(['PRODUCT NAME','BARCODE','CATEGORY','QUANTITY','PURCHASE PRICE','MRP',"
                                 "'SALE PRICE','MEASURE UNIT','GST PERCENT','HSN','EXPIRY DATE'])\n"
                                 "ws.append([%1])\nwb.save(sys.argv[1])")
                      .arg(QLatin1String(row)),
                  path});
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// The product screen, once it lists `listed` products, and its editor opened on product `id`
// (none when either is not shown); `screen` takes the product screen.
EditShopProductInfoScreen *editOnProductScreen(ZandrelApp &app, const QString &id, size_t listed,
                                               ShopProductInfoScreen *&screen)
{
    screen = new ShopProductInfoScreen;
    app.navigator().push(screen);
    auto &holder = app.registry().get<ShopProductInfoProvider>();
    waitUntil([&] { return holder.productInfo().size() == listed; });
    auto *tab = screen->tabs()->widget(0)->findChild<ProductListTab *>();
    if (!tab || holder.productInfo().size() != listed)
        return nullptr;
    tab->editProduct(id);
    return qobject_cast<EditShopProductInfoScreen *>(app.navigator().top());
}
}

TEST_F(CatalogueScreensTest, AllTabListsPagesWithIndianAmountsAndEditsInPlace)
{
    for (int i = 0; i < 23; ++i)
        addProduct(QStringLiteral("Item %1").arg(i), QStringLiteral("89%1").arg(1000 + i), 1234567.5, 0);
    auto *screen = new ShopProductInfoScreen;
    nav().push(screen);
    auto &holder = app->registry().get<ShopProductInfoProvider>();
    waitUntil([&] { return holder.productInfo().size() == 20; });
    ASSERT_EQ(holder.productInfo().size(), 20u);
    auto *tab = screen->tabs()->widget(0)->findChild<ProductListTab *>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->table()->textAt(0, 3), "12,34,567.50");
    EXPECT_EQ(tab->table()->textAt(0, 4), ".00");
    EXPECT_EQ(tab->table()->textAt(0, 7), "GRN");

    Async::startGuarded(tab->loadPage(2));
    waitUntil([&] { return holder.productInfo().size() == 23; });
    EXPECT_EQ(holder.productInfo().size(), 23u);

    // A filter picked while a page loads wins: the older answer is dropped.
    Async::startGuarded(tab->loadPage(2));
    tab->onCategoryPicked(QStringLiteral("Snacks"));
    waitUntil([&] { return holder.productInfo().empty(); });
    QTest::qWait(100);
    EXPECT_TRUE(holder.productInfo().empty());

    tab->onCategoryPicked(QStringLiteral("All"));
    waitUntil([&] { return holder.productInfo().size() == 20; });
    tab->editProduct(holder.productInfo().front().productCatelogId.value_or(QString()));
    auto *edit = qobject_cast<EditShopProductInfoScreen *>(nav().top());
    ASSERT_NE(edit, nullptr);
    // In the smallest client area "UPDATE" is whole and inside the window.
    QCoreApplication::processEvents();
    QWidget *update = edit->updateButton();
    ASSERT_TRUE(update->isVisible());
    EXPECT_TRUE(app->window()->rect().contains(QRect(update->mapTo(app->window(), QPoint()), update->size())));
    edit->controller(QStringLiteral("MRP")).setText(QStringLiteral("100"));
    edit->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("90"));
    edit->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
    edit->onUpdate();
    edit->onUpdate(); // a second press while saving does nothing
    waitUntil([&] { return nav().top() == screen; });
    EXPECT_EQ(holder.productInfo().front().price, "100.0");
    EXPECT_EQ(holder.productInfo().front().categoryId, "3");
    EXPECT_EQ(shopFile().scalar("SELECT discount FROM product WHERE productCatelogId = 1").toDouble(), 10.0);

    // A scan of six characters opens the search with the code.
    screen->scanBuffer()->codeScanned(QStringLiteral("891000"));
    ASSERT_EQ(nav().settingsOf(nav().top()).name, "/product_search_screen");
}

// The owner reprices a ★ favourite on the product screen while the counter shows the ★ panel:
// the tile already shown bills the new price at its tap and shows it, and the panel opened
// again reads the list with it. Nobody has to save the favourites again.
TEST_F(CatalogueScreensTest, AFavouriteRepricedOnTheProductScreenBillsAndShowsItsNewPrice)
{
    const QString ghee = addProduct(QStringLiteral("Ghee 500ml"), QStringLiteral("8901000000500"), 300, 290);
    shopFile().insert("INSERT INTO favouriteProduct (productCatelogId, rank, shopId) VALUES (?, 2, 12)",
                      {ghee.toLongLong()});
    auto &counterState = app->registry().get<BillingPageProvider>();
    counterState.setCartStore(&carts);
    BillingPosArguments args;
    args.cartNo = 1;
    auto *counter = qobject_cast<BillingPosScreen *>(
        nav().pushNamed(QStringLiteral("/billing_screen"), QVariant::fromValue(args)));
    ASSERT_NE(counter, nullptr);
    BillingPageBody *body = counter->body();
    body->button(QStringLiteral("favorites"))->click();
    waitUntil([&] { return body->favoritePanel() && body->favoritePanel()->tileCount() == 1; });
    FavoriteProductLayout *panel = body->favoritePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->tileCount(), 1);
    EXPECT_EQ(panel->tilePrice(0), QStringLiteral("\u20B9 290.0"));

    // The product screen: SP 290 → 280.
    ShopProductInfoScreen *products = nullptr;
    auto *edit = editOnProductScreen(*app, ghee, 1, products);
    ASSERT_NE(edit, nullptr);
    edit->controller(QStringLiteral("Selling Price")).setText(QStringLiteral("280"));
    edit->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
    edit->onUpdate();
    waitUntil([&] { return nav().top() == products; });
    ASSERT_EQ(nav().top(), products) << snack().toStdString() << DialogTaps::texts(app->window()).toStdString();
    ASSERT_EQ(shopFile().scalar("SELECT sellingPrice FROM product WHERE productCatelogId = ?", {ghee}).toDouble(), 280.0);
    nav().pop();
    ASSERT_EQ(nav().top(), counter);

    // The tile shown before bills ₹280 and shows it.
    QTest::mouseClick(panel->tile(0), Qt::LeftButton);
    waitUntil([&] { return carts.getAllCartProduct(1).size() == 1; });
    const std::vector<ProductTableData> lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u) << DialogTaps::texts(app->window()).toStdString();
    EXPECT_EQ(lines[0].sellingPrice, 280.0);
    EXPECT_EQ(lines[0].total, 280.0);
    EXPECT_EQ(lines[0].catelogId, ghee);
    waitUntil([&] { return panel->tileCount() == 1 && panel->tilePrice(0) == QStringLiteral("\u20B9 280.0"); });
    EXPECT_EQ(panel->tilePrice(0), QStringLiteral("\u20B9 280.0"));

    // Opened again, the panel reads the list as the shop's data holds it.
    shopFile().execute("UPDATE product SET sellingPrice = 275, discount = 25");
    body->button(QStringLiteral("favorites"))->click();
    waitUntil([&] { return body->favoritePanel()->tileCount() == 1 && body->favoritePanel()->tilePrice(0) == QStringLiteral("\u20B9 275.0"); });
    EXPECT_EQ(body->favoritePanel()->tilePrice(0), QStringLiteral("\u20B9 275.0"));
    EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("favorite_products")));
}

// A product without an HSN code (one added at the counter) lists with the text "null" for it:
// the editor starts the digits-only field at "0" and a save stores "0", never "null".
TEST_F(CatalogueScreensTest, AProductWithoutAnHsnCodeIsEditedWithTheCodeZero)
{
    const QString id = addProduct(QStringLiteral("Samosa Box"), QStringLiteral("8907000000011"), 150, 150);
    shopFile().execute("UPDATE product SET hsn = NULL, categoryId = 3 WHERE productCatelogId = ?", {id});
    ShopProductInfoScreen *screen = nullptr;
    auto *edit = editOnProductScreen(*app, id, 1, screen);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->controller(QStringLiteral("HSN Number")).text(), "0");

    edit->gstChoice()->setCurrentText(QStringLiteral("5"));
    edit->onUpdate();
    waitUntil([&] { return nav().top() == screen; });
    EXPECT_EQ(shopFile().scalar("SELECT hsn FROM product WHERE productCatelogId = ?", {id}).toString(), "0");
    EXPECT_EQ(shopFile().scalar("SELECT gstPercent FROM product WHERE productCatelogId = ?", {id}).toInt(), 5);
}

// The editor writes only to the product it was opened for: the one with its catalogue id and
// its barcode. A product gone from the shop file, or a record whose catalogue id names another
// product here (the back end's record of a code), changes no row, and the editor says so.
TEST_F(CatalogueScreensTest, EditOfAProductNoLongerThereChangesNothingAndSaysSo)
{
    // The categories the information screen loads when it opens; this test opens the editor alone.
    ShopProductInfoScreen::getShopCategory();
    const QString rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902000000011"), 60, 55);
    const auto riceBefore = shopFile().select("SELECT * FROM product WHERE productCatelogId = ?", {rice});
    const struct
    {
        const char *name;
        QString id;
        QString barcode;
    } cases[] = {
        {"gone", QStringLiteral("999"), QStringLiteral("8900000000999")},
        {"another product's id", rice, QStringLiteral("8901000000019")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditResult result;
        ShopProductInfoModel::Records record = listRecord(c.id, "Ghost", "50", "40", "3");
        record.barcode = c.barcode;
        auto *edit = openEditor(nav(), record, result);
        edit->controller(QStringLiteral("MRP")).setText(QStringLiteral("1.2.3"));
        edit->onUpdate();
        EXPECT_EQ(snack(), "Enter valid number for MRP");
        edit->controller(QStringLiteral("MRP")).setText(QStringLiteral("60"));
        edit->onUpdate();
        waitUntil([&] { return result.has_value(); });
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->has_value());
        waitUntil([&] { return !dialogTexts(app->window()).isEmpty(); });
        EXPECT_EQ(dialogTexts(app->window()),
                  QStringLiteral("Error|This product (barcode %1) is no longer in the catalogue as it was opened: it "
                                 "was removed or its barcode changed. Nothing was saved.")
                      .arg(c.barcode));
        OverlayDialog::closeTop(app->window());
        nav().pop();
        EXPECT_EQ(shopFile().select("SELECT * FROM product WHERE productCatelogId = ?", {rice})[0].values(),
                  riceBefore[0].values());
        EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product").toInt(), 1);
    }
}

// A scan fired while the cursor is in the editor's MRP: the code is not the price, and UPDATE
// saves the MRP the user typed.
TEST_F(CatalogueScreensTest, AScanIntoTheMrpIsNotThePrice)
{
    using namespace std::chrono_literals;
    ShopProductInfoScreen::getShopCategory();
    const QString rice = addProduct(QStringLiteral("Rice"), QStringLiteral("8902000000011"), 60, 55);
    EditResult result;
    ShopProductInfoModel::Records record = listRecord(rice, "Rice", "60", "55", "3");
    record.barcode = QStringLiteral("8902000000011");
    auto *edit = openEditor(nav(), record, result);
    EditTextWithValue *mrp = nullptr;
    for (auto *field : edit->findChildren<EditTextWithValue *>()) {
        if (field->controller() == &edit->controller(QStringLiteral("MRP")))
            mrp = field;
    }
    ASSERT_NE(mrp, nullptr);
    mrp->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mrp->hasFocus(); }, 2000));
    mrp->selectAll();
    TimedKeys::type(nullptr, QStringLiteral("65"), 300ms, false);
    mrp->setCursorPosition(1);
    TimedKeys::type(nullptr, QStringLiteral("8903000000018"), 40ms);
    EXPECT_EQ(mrp->text(), QStringLiteral("65"));
    EXPECT_EQ(mrp->cursorPosition(), 1);
    EXPECT_EQ(edit->controller(QStringLiteral("MRP")).text(), QStringLiteral("65"));
    EXPECT_EQ(snack(), ScanKeyFilter::scanNotEnteredText);
    EXPECT_FALSE(result.has_value());
    edit->onUpdate();
    waitUntil([&] { return result.has_value(); });
    EXPECT_EQ(shopFile().scalar("SELECT price FROM product WHERE productCatelogId = ?", {rice}).toDouble(), 65.0);
}

// "Exp Date" opens the program's day picker: a day picked and OK is what UPDATE saves; CANCEL,
// Esc and a tap beside the card keep the date shown.
TEST_F(CatalogueScreensTest, ExpiryDateIsPickedWithOkAndKeptOtherwise)
{
    ShopProductInfoScreen::getShopCategory();
    const QString id = addProduct(QStringLiteral("Curd"), QStringLiteral("8907000000001"), 60, 50);
    shopFile().execute("UPDATE product SET expiry_date = '2026-06-30', categoryId = 3 WHERE productCatelogId = ?",
                       {id});
    struct Case
    {
        const char *close;
        const char *saved;
    };
    const Case cases[] = {{"OK", "2026-07-15"}, {"CANCEL", "2026-06-30"}, {"Esc", "2026-06-30"},
                          {"beside", "2026-06-30"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.close);
        shopFile().execute("UPDATE product SET expiry_date = '2026-06-30' WHERE productCatelogId = ?", {id});
        ShopProductInfoModel::Records record = listRecord(id, "Curd", "60", "50", "20");
        record.expiry_date = QStringLiteral("2026-06-30");
        record.barcode = QStringLiteral("8907000000001");
        EditResult result;
        auto *edit = openEditor(nav(), record, result);
        ASSERT_NE(edit, nullptr);

        QMouseEvent tap(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(edit->expiryLabel(), &tap);
        OverlayDialog *dialog = nullptr;
        waitUntil([&] { return (dialog = OverlayDialog::top(app->window())) != nullptr; });
        ASSERT_NE(dialog, nullptr);
        auto *calendar = dialog->findChild<QCalendarWidget *>();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 30));
        EXPECT_EQ(calendar->minimumDate(), QDate(2015, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2099, 1, 1));
        // A click on a day only marks it; the way the picker closes decides.
        calendar->setSelectedDate(QDate(2026, 7, 15));
        const QString how = QString::fromLatin1(c.close);
        if (how == u"Esc") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == u"beside") {
            QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        } else {
            QPushButton *button = nullptr;
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == how)
                    button = b;
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        waitUntil([&] { return OverlayDialog::top(app->window()) == nullptr; });
        QTest::qWait(20);
        EXPECT_EQ(edit->expiryLabel()->text().toStdString(), c.saved);

        edit->onUpdate();
        waitUntil([&] { return result.has_value(); });
        ASSERT_TRUE(result.has_value() && result->has_value());
        EXPECT_EQ((*result)->expiry_date.value_or(QString()).toStdString(), c.saved);
        EXPECT_EQ(shopFile().scalar("SELECT expiry_date FROM product WHERE productCatelogId = ?", {id})
                      .toString().toStdString(),
                  c.saved);
        nav().pop();
    }
}

TEST_F(CatalogueScreensTest, BarcodeFormQueuesItsMessagesAndUploads)
{
    UploadProductScreen::getShopCategory();
    auto *form = new BarcodeProductUploadScreen(QStringLiteral("8901234567"), std::nullopt);
    nav().push(new QWidget);
    nav().push(form);
    form->controller(QStringLiteral("Product  Name *")).setText(QStringLiteral("Dal"));
    form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("90"));
    form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("100"));
    form->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("120"));
    form->categoryChoice()->setCurrentText(QStringLiteral("Snacks"));
    form->onSave();
    EXPECT_EQ(snack(), "Mrp should be greater than Selling Price");
    EXPECT_EQ(PlainSnackBars::pending(form), QStringList({"Selling Price should be greater than Purchase Price"}));

    form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("100"));
    form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("90"));
    form->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("80"));
    form->onSave();
    form->onSave();
    waitUntil([&] { return nav().top() != form; });
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE barcode = '8901234567' AND isAdded = 'Z'").toInt(), 1);
    EXPECT_EQ(shopFile().scalar("SELECT categoryId FROM product WHERE barcode = '8901234567'").toInt(), 4);

    // "NEW PRODUCT" for a code the catalogue holds: refused, naming the product that holds it.
    QPointer<BarcodeProductUploadScreen> again = new BarcodeProductUploadScreen(QStringLiteral("8901234567"), std::nullopt);
    nav().push(again);
    again->controller(QStringLiteral("Product  Name *")).setText(QStringLiteral("Dal Again"));
    again->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("100"));
    again->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("90"));
    again->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("80"));
    again->categoryChoice()->setCurrentText(QStringLiteral("Snacks"));
    again->onSave();
    const QString refused = QStringLiteral("Product not uploaded: The barcode 8901234567 belongs to Dal (barcode "
                                           "8901234567, active): a barcode stands for one product. Nothing was saved. "
                                           "Give this product a barcode of its own, or look Dal up by its barcode to "
                                           "change it.");
    // A product stored would close the form.
    auto told = [&] { return again && (snack() == refused || PlainSnackBars::pending(again).contains(refused)); };
    waitUntil([&] { return !again || told(); });
    EXPECT_TRUE(told()) << snack().toStdString();
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE barcode = '8901234567'").toInt(), 1);
}

TEST_F(CatalogueScreensTest, ImportShowsItsOutcomeInBothModes)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("products.xlsx"));
    ASSERT_TRUE(writeProductBook(book, "'Milk', '', 'Dairy', 2, 20, 30, 28, 'unit', 5, '', '2026-03-31'"));
    AllProductUploadScreen::pickFile = [book](QWidget *) { return book; };
    nav().push(new QWidget);
    auto *screen = new AllProductUploadScreen;
    nav().push(screen);
    runTask(screen->openExcelPicker());
    EXPECT_EQ(dialogTexts(app->window()), "AllProduct Saved|successfull");
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Milk'").toInt(), 1);

    // The same sheet again: its product is already stored, and the dialog names it.
    OverlayDialog::closeTop(app->window());
    auto *twice = new AllProductUploadScreen;
    nav().push(twice);
    runTask(twice->openExcelPicker());
    const QString told = dialogTexts(app->window());
    EXPECT_TRUE(told.startsWith(QStringLiteral("AllProduct Saved|successfull\n\n1 row was not imported: the catalogue "
                                               "already has its product (an import never changes a product): Milk (")))
        << told.toStdString();
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Milk'").toInt(), 1);

    OverlayDialog::closeTop(app->window());
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    auto *again = new AllProductUploadScreen;
    nav().push(again);
    runTask(again->openExcelPicker());
    QTest::qWait(50);
    EXPECT_EQ(dialogTexts(app->window()), "AllProduct Data Error|Import works only in the local mode; nothing was stored");
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Milk'").toInt(), 1);

    // A GST rate no product form offers is refused, its row named, in either mode.
    ASSERT_TRUE(writeProductBook(book, "'Curd', '8907', 'Dairy', 2, 20, 30, 28, 'unit', 7, '', '2026-03-31'"));
    for (const char *mode : {"N", "Y"}) {
        OverlayDialog::closeTop(app->window());
        Preferences::instance().setString(PrefKey::localMode, QLatin1String(mode));
        auto *slip = new AllProductUploadScreen;
        nav().push(slip);
        runTask(slip->openExcelPicker());
        QTest::qWait(50);
        EXPECT_EQ(dialogTexts(app->window()),
                  "Product Data Error|failed\nSheet, row 2, column I: GST 7 is not one of the rates 0, 3, 5, 12, 18 or 28")
            << mode;
    }
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Curd'").toInt(), 0);
    AllProductUploadScreen::pickFile = {};
}

TEST_F(CatalogueScreensTest, TheImportDialogOpensInDocumentsAndABadFigureIsADataError)
{
    // Beside the template, in the documents folder: a sheet whose quantity is past the doubles.
    ASSERT_TRUE(QDir().mkpath(AppPaths::documentsDir()));
    const QString book = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("products.xlsx"));
    ASSERT_TRUE(writeProductBook(book, "'Milk', '', 'Dairy', '1e309', 20, 30, 28, 'unit', 5, '', '2026-03-31'"));
    AllProductUploadScreen::pickFile = {};
    nav().push(new QWidget);
    auto *screen = new AllProductUploadScreen;
    nav().push(screen);
    // The real file dialog: note where it opens, then pick the sheet in it.
    QString openedIn;
    int polls = 0;
    QTimer poller; // stops with the test: no shot outlives it
    QObject::connect(&poller, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                // Never wait for ever: a dialog that will not take the file is cancelled.
                if (++polls > 250) {
                    dialog->reject();
                    return;
                }
                openedIn = dialog->directory().absolutePath();
                // Typed into the name field, as a person would: selecting it in the list
                // depends on the folder having been listed already.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(book);
                static_cast<QDialog *>(dialog)->accept();
                return;
            }
        }
    });
    poller.start(20);
    runTask(screen->openExcelPicker());
    EXPECT_EQ(openedIn, QDir(AppPaths::documentsDir()).absolutePath());
    EXPECT_EQ(dialogTexts(app->window()), "Product Data Error|failed\nSheet, row 2, column D: not a number");
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM product WHERE productName = 'Milk'").toInt(), 0);
}

TEST_F(CatalogueScreensTest, TickedCategoriesSucceedOnlyWhenAllAreAccepted)
{
    LocalStandin standin;
    NoticeRecorder notices;
    LoginResponse session = ShopSession::restore();
    session.shopId = QStringLiteral("501");
    ShopSession::store(session);
    CreateCategoryScreen::connectionNotice = false;
    auto *screen = new CreateCategoryScreen;
    nav().push(new QWidget);
    nav().push(screen);
    runTask(screen->getCategoryOfShop(QStringLiteral("155")));
    auto received = standin->received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().body, QByteArray(R"({"shopId":"155"})"));
    auto *list = OverlayDialog::top(app->window())->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i)
        list->item(i)->setCheckState(Qt::Checked);

    standin->clearReceived();
    runTask(screen->saveTicked({QStringLiteral("Milk"), QStringLiteral("Curd"), QStringLiteral("Paneer")}));
    received = standin->received();
    ASSERT_EQ(received.size(), 3u);
    QStringList names;
    for (const auto &r : received) {
        const auto body = nlohmann::ordered_json::parse(r.body.toStdString());
        names.append(QString::fromStdString(body["info"]["Name"].get<std::string>()));
        EXPECT_EQ(body["info"]["homeDelivery"], "Y");
        EXPECT_EQ(body["info"]["categoryDescription"], "");
        EXPECT_TRUE(body["info"]["image"].is_null());
    }
    EXPECT_EQ(names, QStringList({"Milk", "Curd", "Paneer"}));
    EXPECT_EQ(snack(), "Category Updated Successfully.Please login the App");

    // Refused categories each say so, and no success follows.
    // The success message goes first (its time, however slow the machine).
    waitUntil([&] { return snack() != "Category Updated Successfully.Please login the App"; },
              PlainSnackBars::durationMs + 10000);
    standin->forceReply(QStringLiteral("/api/booking/category_update"), 500, "{}");
    runTask(screen->saveTicked({QStringLiteral("Milk"), QStringLiteral("Curd")}));
    EXPECT_EQ(snack(), "Category Update Failed.");
    EXPECT_EQ(PlainSnackBars::pending(screen), QStringList({"Category Update Failed."}));
}

// Shop 501 of the stand-in in the server mode, its calls through a front that can lose answers,
// under a first screen.
namespace {
struct CategoryShop
{
    explicit CategoryShop(Navigator &nav)
    {
        LoginResponse session = ShopSession::restore();
        session.shopId = QStringLiteral("501");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        lost.serveAsBackEnd();
        nav.push(new QWidget);
    }
    auto categoriesNamed(const QString &name)
    {
        return standin->store().db().query("SELECT record FROM category WHERE shopId = '501' AND record LIKE ?",
                                           {QStringLiteral("%\"") + name + QStringLiteral("\"%")}).size();
    }
    LocalStandin standin;
    LostAnswerFront lost{standin};
};
}

// A category whose creation got no answer: its text names where categories really are listed,
// and saving it again, also after a restart, first looks the name up in the shop's categories.
// Found, it is told created and not sent; missing, it is sent once.
TEST_F(CatalogueScreensTest, ACategoryWhoseAnswerWasLostIsLookedUpBeforeItIsSentAgain)
{
    const QByteArray path = "/api/booking/category_update";
    CategoryShop shop(nav());
    LostAnswerFront &lost = shop.lost;
    const ScriptedServer &front = lost.front;
    const auto rowsNamed = [&](const QString &name) { return shop.categoriesNamed(name); };
    for (const bool booked : {true, false}) {
        const QString name = booked ? QStringLiteral("Snacks Corner") : QStringLiteral("Tea Corner");
        SCOPED_TRACE(name.toStdString());
        const qsizetype sentBefore = front.requestsTo(path).size();
        lost.loseTheNextAnswer(path, booked);
        CreateCategoryScreen::connectionNotice = false;
        auto *screen = new CreateCategoryScreen;
        nav().push(screen);
        CreateCategoryScreen::categoryNameController().setText(name);
        runTask(screen->saveForm());
        waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("No reply from the server")); });
        EXPECT_TRUE(dialogTexts(app->window()).contains(QStringLiteral("Category choice of UploadProduct")))
            << dialogTexts(app->window()).toStdString();
        OverlayDialog::closeTop(app->window(), 0);
        nav().pop();
        QCoreApplication::processEvents();
        Preferences::reset();
        if (!booked)
            LostAnswerFront::pastTheLanding();

        CreateCategoryScreen::connectionNotice = false;
        screen = new CreateCategoryScreen;
        nav().push(screen);
        CreateCategoryScreen::categoryNameController().setText(name);
        runTask(screen->saveForm());
        QTest::qWait(200);
        EXPECT_EQ(front.requestsTo(path).size(), sentBefore + (booked ? 1 : 2));
        EXPECT_EQ(rowsNamed(name), 1u);
        EXPECT_EQ(dialogTexts(app->window()).contains(QStringLiteral("Already created: ") + name), booked)
            << dialogTexts(app->window()).toStdString();
        OverlayDialog::closeTop(app->window(), 0);
        nav().pop();
    }
}


// Two ticked categories, the link lost after the first went out: the words name the one that
// may be created and the one never sent, and say what Save does next. Save again, in the dialog
// left open with both still ticked or after the store type is chosen again and both ticked anew,
// looks the first up: created, it is not sent again; missing once the server can no longer be
// saving it, it is sent once. The second is sent once either way.
TEST_F(CatalogueScreensTest, TickedCategoriesCutShortAfterTheFirstAreNamedAndSentAgainOnlyWhereMissing)
{
    const QByteArray path = "/api/booking/category_update";
    CategoryShop shop(nav());
    LostAnswerFront &lost = shop.lost;
    const ScriptedServer &front = lost.front;
    const auto rowsNamed = [&](const QString &name) { return shop.categoriesNamed(name); };
    const auto ticks = [&]() -> QListWidget * {
        OverlayDialog *top = OverlayDialog::top(app->window());
        return top ? top->findChild<QListWidget *>() : nullptr;
    };
    const auto tick = [&](const QStringList &names) {
        QListWidget *list = ticks();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    };
    const auto ticked = [&] {
        QStringList names;
        QListWidget *list = ticks();
        for (int i = 0; list && i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                names << list->item(i)->text();
        }
        return names;
    };

    struct Case
    {
        bool booked;
        bool chosenAgain;
        QString first, second;
    };
    for (const Case &c : {Case{true, false, QStringLiteral("Milk"), QStringLiteral("Curd")},
                          Case{false, true, QStringLiteral("Paneer"), QStringLiteral("Ghee")}}) {
        SCOPED_TRACE(c.first.toStdString());
        const qsizetype sentBefore = front.requestsTo(path).size();
        lost.loseTheNextAnswer(path, c.booked);
        CreateCategoryScreen::connectionNotice = false;
        auto *screen = new CreateCategoryScreen;
        nav().push(screen);
        runTask(screen->getCategoryOfShop(QStringLiteral("155")));
        tick({c.first, c.second});
        tapInDialog(app->window(), QStringLiteral("Save"));
        waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("No reply from the server")); });
        const QString words = dialogTexts(app->window());
        EXPECT_TRUE(words.contains(QStringLiteral("not known whether the category \"") + c.first
                                   + QStringLiteral("\" was created")))
            << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Not sent, as sending stopped there: \"") + c.second + u'"'))
            << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("Then it sends \"") + c.second + u'"')) << words.toStdString();
        EXPECT_EQ(front.requestsTo(path).size(), sentBefore + 1);
        OverlayDialog::closeTop(app->window(), 0);
        // The dialog stays with what is still to send ticked, and Save is on.
        EXPECT_EQ(ticked(), QStringList({c.first, c.second}));
        EXPECT_FALSE(screen->isSending());
        if (!c.booked)
            LostAnswerFront::pastTheLanding();
        if (c.chosenAgain) {
            tapInDialog(app->window(), QStringLiteral("Cancel"));
            screen->onStoreType(QStringLiteral("Dairy"));
            waitUntil([&] { return ticks() != nullptr; });
            tick({c.first, c.second});
        }
        tapInDialog(app->window(), QStringLiteral("Save"));
        waitUntil([&] { return front.requestsTo(path).size() == sentBefore + (c.booked ? 2 : 3) && !screen->isSending(); });
        QTest::qWait(200);
        EXPECT_EQ(front.requestsTo(path).size(), sentBefore + (c.booked ? 2 : 3));
        EXPECT_EQ(rowsNamed(c.first), 1u);
        EXPECT_EQ(rowsNamed(c.second), 1u);
        EXPECT_EQ(ticks(), nullptr) << "the dialog closes once every ticked name is answered";
        EXPECT_EQ(dialogTexts(app->window()).contains(QStringLiteral("Already created: ") + c.first), c.booked)
            << dialogTexts(app->window()).toStdString();
        while (OverlayDialog::top(app->window()))
            OverlayDialog::closeTop(app->window(), 0);
        nav().pop();
    }
}

namespace {
// A new product by name, MRP 50, selling price 45, purchase price 40, stock 5, the weight
// given in grams, in Dairy.
ProductNameUploadScreen *filledNameForm(const QString &name, const QString &weight)
{
    auto *form = new ProductNameUploadScreen(name, std::nullopt);
    form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("50"));
    form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("45"));
    form->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("40"));
    form->controller(QStringLiteral("Stock *")).setText(QStringLiteral("5"));
    form->controller(QStringLiteral("Quantiy to mrp")).setText(weight);
    form->setUnitCode(QStringLiteral("GM"));
    form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
    return form;
}
}

// A product uploaded by name gets a new barcode at each send: its UPLOAD whose answer was lost,
// entered again as it was, is looked up by the barcode it went with, and is not created a
// second time. The same name of another weight is refused; a name of its own is sent.
TEST_F(CatalogueScreensTest, AProductWhoseAnswerWasLostIsLookedUpBeforeItIsSentAgain)
{
    const QByteArray path = "/api/product/insertProduct";
    // Each upload goes through the front to the stand-in and back: room for a loaded machine.
    const int slowSave = 20000;
    UploadProductScreen::getShopCategory();
    LocalStandin standin;
    LostAnswerFront lost(standin);
    LoginResponse session = ShopSession::restore();
    session.shopId = QStringLiteral("501");
    ShopSession::store(session);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    lost.serveAsBackEnd();
    auto *below = new QWidget;
    nav().push(below);
    const auto upload = [&](const QString &weight, const QString &name = QStringLiteral("Tea Dust")) {
        auto *form = filledNameForm(name, weight);
        nav().push(form);
        form->onSave();
    };
    const auto teaDust = [&] {
        return standin->store().db().query("SELECT barcode FROM product WHERE shopId = '501' AND productName = 'Tea Dust'").size();
    };
    lost.loseTheNextAnswer(path, true);
    upload(QStringLiteral("500"));
    waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("No reply from the server")); }, slowSave);
    ASSERT_TRUE(dialogTexts(app->window()).contains(QStringLiteral("No reply from the server")));
    OverlayDialog::closeTop(app->window(), 0);
    nav().pop();
    QCoreApplication::processEvents();
    Preferences::reset();
    ASSERT_EQ(teaDust(), 1u);

    // Another weight under the same name (in any letter case and spacing) would be a second
    // product of one name: refused, naming the one stored, and nothing is sent.
    upload(QStringLiteral("250"), QStringLiteral("tea  dust"));
    const QString refused = QStringLiteral("Product not uploaded: Tea Dust (barcode ");
    waitUntil([&] { return snack().startsWith(refused) || PlainSnackBars::pending(nav().top()).join(u'|').contains(refused); },
              slowSave);
    EXPECT_TRUE(snack().startsWith(refused)) << snack().toStdString();
    EXPECT_NE(nav().top(), below);
    EXPECT_EQ(lost.front.requestsTo(path).size(), 1);
    nav().pop();

    upload(QStringLiteral("500"));
    waitUntil([&] { return nav().top() == below; }, slowSave);
    EXPECT_EQ(nav().top(), below);
    EXPECT_EQ(lost.front.requestsTo(path).size(), 1);
    EXPECT_EQ(teaDust(), 1u);
    EXPECT_TRUE(snack().contains(QStringLiteral("already uploaded"))) << snack().toStdString();

    // A name of its own is another product, and is sent.
    upload(QStringLiteral("250"), QStringLiteral("Tea Dust 250g"));
    waitUntil([&] { return nav().top() == below; }, slowSave);
    EXPECT_EQ(lost.front.requestsTo(path).size(), 2);
}

// An UPLOAD by name of a name whose stored product is inactive, in either mode and however the
// name is cased or its letters composed: asked first, the stored product's state and stock
// said with each typed value it differs in. A tap beside sends nothing; MAKE ACTIVE makes that
// product active as it is stored (name, stock, prices, GST and HSN kept), and no second product
// is made; UPLOAD ANOTHER makes a second one and leaves the inactive one as it was.
TEST_F(CatalogueScreensTest, AnUploadByNameOfAnInactiveProductsNameAsksFirst)
{
    UploadProductScreen::getShopCategory();
    auto *below = new QWidget;
    nav().push(below);
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "server");
        std::optional<LocalStandin> standin;
        if (!local) {
            standin.emplace();
            LoginResponse session = ShopSession::restore();
            session.shopId = QStringLiteral("501");
            ShopSession::store(session);
            Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        }
        const QString shop = ShopSession::restore().shopId;
        const auto store = [&](const QString &name, const QString &code) {
            const char *sql = "INSERT INTO product (shopId, barcode, productName, price, sellingPrice, quantity, IsActive)"
                              " VALUES (?, ?, ?, '50', '45', '28', 'N')";
            if (local)
                shopFile().insert(sql, {shop, code, name});
            else
                standin->server().store().db().exec(sql, {shop, code, name});
        };
        // Name, IsActive and stock of each product of the name, in the order made.
        const auto products = [&](const char *key) {
            const char *sql = "SELECT productName, IsActive, quantity FROM product WHERE shopId = ?"
                              " ORDER BY productCatelogId";
            QStringList found;
            const auto keep = [&](const QString &name, const QString &active, const QString &stock) {
                if (ProductName::key(name) == QString::fromUtf8(key))
                    found << name + u'/' + active + u'/' + QString::number(stock.toDouble());
            };
            if (local) {
                for (const DbRow &row : shopFile().select(sql, {shop}))
                    keep(row.text(u"productName"), row.text(u"IsActive"), row.text(u"quantity"));
            } else {
                for (const auto &row : standin->server().store().db().query(sql, {shop}))
                    keep(*row.at(QStringLiteral("productName")), *row.at(QStringLiteral("IsActive")),
                         *row.at(QStringLiteral("quantity")));
            }
            return found;
        };
        store(QStringLiteral("Neem Soap 75g"), QStringLiteral("8901030000001"));
        store(QStringLiteral("Cafe\u0301 Latte"), QStringLiteral("8901030000002"));
        const auto upload = [&](const QString &name, const QString &answer) {
            auto *form = filledNameForm(name, QStringLiteral("100"));
            nav().push(form);
            form->onSave();
            waitUntil([&] { return dialogTexts(app->window()).contains(QStringLiteral("Inactive Product")); });
            const QString asked = dialogTexts(app->window());
            if (answer.isEmpty())
                OverlayDialog::closeTop(app->window(), 0);
            else
                tapInDialog(app->window(), answer);
            waitUntil([&] { return !form->isSaving() && !OverlayDialog::top(app->window()); });
            QTest::qWait(50);
            const bool stayed = nav().top() == form;
            if (stayed)
                nav().pop();
            return std::pair{asked, stayed};
        };

        const auto [asked, stayed] = upload(QStringLiteral("neem soap 75G"), QString());
        // The stock as each mode keeps it: "28" on the back end, "28.0" in the shop file.
        EXPECT_TRUE(asked.contains(QStringLiteral("Neem Soap 75g (barcode 8901030000001, inactive) is in the "
                                                  "catalogue but inactive. It holds: MRP 50")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("what is typed here is not used (name neem soap 75G (stored Neem Soap "
                                                  "75g)")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("stock 5 (stored 28"))) << asked.toStdString();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(products("neemsoap75g"), QStringList({"Neem Soap 75g/N/28"}));

        EXPECT_FALSE(upload(QStringLiteral("neem soap 75G"), ProductNameUploadScreen::inactiveMakeActive).second);
        EXPECT_EQ(products("neemsoap75g"), QStringList({"Neem Soap 75g/Y/28"}));
        EXPECT_TRUE(snack().contains(QStringLiteral("active again"))) << snack().toStdString();

        EXPECT_FALSE(upload(QStringLiteral("Caf\u00e9 latte"), ProductNameUploadScreen::inactiveUploadAnother).second);
        EXPECT_EQ(products("caf\u00e9latte"), QStringList({QStringLiteral("Cafe\u0301 Latte/N/28"),
                                                            QStringLiteral("Caf\u00e9 latte/Y/5")}));
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    }
}

// A refused UPLOAD, by barcode and by name, is told on the form in the back end's own words;
// the form stays with its entries, and a further press is sent and told again.
TEST_F(CatalogueScreensTest, ARefusedUploadIsToldInTheBackEndsWords)
{
    const QByteArray path = "/api/product/insertProduct";
    const QString told = QStringLiteral("Product not uploaded: Product already exists");
    UploadProductScreen::getShopCategory();
    LocalStandin standin;
    LostAnswerFront front(standin);
    front.front.answer(path, 400, R"({"message":"Product already exists"})");
    LoginResponse session = ShopSession::restore();
    session.shopId = QStringLiteral("501");
    ShopSession::store(session);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    front.serveAsBackEnd();
    nav().push(new QWidget);

    const auto fill = [](ProductUploadForm *form) {
        form->controller(QStringLiteral("Mrp *")).setText(QStringLiteral("100"));
        form->controller(QStringLiteral("Selling Price *")).setText(QStringLiteral("90"));
        form->controller(QStringLiteral("Purchase Price *")).setText(QStringLiteral("80"));
        form->categoryChoice()->setCurrentText(QStringLiteral("Dairy"));
        return form;
    };
    const std::pair<const char *, std::function<ProductUploadForm *()>> forms[] = {
        {"by barcode",
         [&] {
             auto *form = new BarcodeProductUploadScreen(QStringLiteral("8901234567"), std::nullopt);
             form->controller(QStringLiteral("Product  Name *")).setText(QStringLiteral("Dal"));
             return fill(form);
         }},
        {"by name",
         [&] {
             auto *form = new ProductNameUploadScreen(QStringLiteral("Tea Dust"), std::nullopt);
             form->controller(QStringLiteral("Quantiy to mrp")).setText(QStringLiteral("500"));
             return fill(form);
         }},
    };
    for (const auto &[name, make] : forms) {
        SCOPED_TRACE(name);
        ProductUploadForm *form = make();
        nav().push(form);
        const auto toldCount = [&] { return (PlainSnackBars::pending(form) << snack()).count(told); };
        for (int press = 1; press <= 2; ++press) {
            const qsizetype sent = front.front.requestsTo(path).size();
            const qsizetype before = toldCount();
            form->onSave();
            waitUntil([&] { return front.front.requestsTo(path).size() > sent && !form->isSaving(); });
            QTest::qWait(50);
            EXPECT_EQ(toldCount(), before + 1) << snack().toStdString();
            EXPECT_EQ(nav().top(), form);
            EXPECT_EQ(form->controller(QStringLiteral("Mrp *")).text(), QStringLiteral("100"));
        }
        nav().pop();
    }
}
