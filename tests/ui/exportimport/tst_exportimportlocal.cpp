#include "exportimportfixture.h"

#include "../../core/localdb/checkoutbuilders.h"

#include "common/errors.h"
#include "common/leftovers.h"
#include "localdb/localschema.h"
#include "common/preferences.h"
#include "counter/billingposscreen.h"
#include "counter/productpanels.h"
#include "json/codec.h"
#include "checkout/pendingbill.h"
#include "scanning/cartsafterreplace.h"
#include "records/checkout.h"
#include "checkout/checkoutbuilders.h"
#include "records/counter.h"
#include "scanning/countercart.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {
// Lets the loop run until the task ends or `until` answers true (at most 10 s).
void runUntil(const QCoro::Task<> &task, const std::function<bool()> &until = [] { return false; })
{
    QElapsedTimer timer;
    timer.start();
    while (!task.isReady() && !until() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The file-open dialog shown among the application's windows, if any.
QFileDialog *shownFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QPushButton *dialogButton(QFileDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}
}

TEST_F(ExportImportTest, TheScreenHoldsItsFourButtonsAndOpensByRoute)
{
    for (const char *label : {"Export (Local)", "Import (Local)", "Backup to Google Drive",
                              "Restore from Google Drive"}) {
        SCOPED_TRACE(label);
        QPushButton *button = screen->button(QString::fromLatin1(label));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->width(), screen->button(QStringLiteral("Export (Local)"))->width());
    }
}

TEST_F(ExportImportTest, ExportRightAfterASavedBillHoldsTheBillInOneCheckedFile)
{
    const qint64 pid = shopFile().scalar("SELECT productCatelogId FROM product LIMIT 1").toLongLong();
    const CheckoutResponse checkout = runTask(
        Databasehelper::instance().checkoutRegister(counterRequest(QStringLiteral("9876543210"), {counterLine(pid, 120, 110, 2)})));
    ASSERT_EQ(runTask(Databasehelper::instance().checkout_update(panelUpdate(checkout))), 1);
    // The bill is only in the shop file's write-ahead log as long as the program runs.
    ASSERT_TRUE(QFile::exists(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite-wal")));

    runTask(screen->state()._exportLocal());

    const QString path = ExportImportScreenState::exportPath();
    EXPECT_EQ(path, docPath(QStringLiteral("velnodb.sqlite")));
    EXPECT_EQ(dialogTexts(&window), QStringLiteral("Export Successfully|") + path);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    auto copy = SqliteConnection::openReadOnly(path);
    EXPECT_EQ(copy->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copy->scalar("SELECT status FROM orders WHERE ordersId = ?", {*checkout.orderId}).toString(),
              "purchased");
}

TEST_F(ExportImportTest, AnExportThatCannotBeWrittenSaysWhy)
{
    QDir().mkpath(docPath(QStringLiteral("velnodb.sqlite")));
    runTask(screen->state()._exportLocal());
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Couldn't read file cannot replace "))) << snack().toStdString();
    EXPECT_EQ(OverlayDialog::top(&window), nullptr);
}

TEST_F(ExportImportTest, ImportReplacesTheDataAndAddsTheTablesTheFileLacks)
{
    const QString other = docPath(QStringLiteral("other-shop.sqlite"));
    runTask(Databasehelper::instance().exportTo(other));
    {
        auto file = SqliteConnection::open(other);
        file->execScript("DELETE FROM product; DROP TABLE expenses;");
        file->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice) VALUES ('12', 'Basmati Rice', '111', 100, 90)");
    }
    shopFile().execute("INSERT INTO expenses (shopId, empId, expenseType, flag, amount, dateEntered, paymentMode, IsActive)"
                       " VALUES ('12', '1', 'Tea', 'D', 40, '2026-12-14', 'Cash', 'Y')");
    pickFile(other);

    runTask(screen->state()._importLocal());

    EXPECT_EQ(snack(), "Import done");
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM expenses").toInt(), 0);
    EXPECT_EQ(shopFile().scalar("PRAGMA integrity_check").toString(), "ok");

    // What it replaced, the expense too, is kept in the documents folder and named in a dialog.
    EXPECT_EQ(dialogTexts(&window).section(u'|', 0, 0), "Replaced data kept");
    const QString kept = keptPath();
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QDir(AppPaths::documentsDir()).absolutePath());
    {
        auto copy = SqliteConnection::openReadOnly(kept);
        EXPECT_EQ(productNamesIn(*copy), QStringList({"Toor Dal", "Green Tea"}));
        EXPECT_EQ(copy->scalar("SELECT amount FROM expenses").toDouble(), 40);
    }
    tapInDialog(&window, QStringLiteral("OK"));

    // The kept copy brings the shop back; an import over a shop without data keeps nothing.
    pickFile(kept);
    runTask(screen->state()._importLocal());
    EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
    EXPECT_NE(keptPath(), kept) << "an earlier copy is never overwritten";
    tapInDialog(&window, QStringLiteral("OK"));
    shopFile().execScript("DELETE FROM product; DELETE FROM expenses;");
    runTask(screen->state()._importLocal());
    EXPECT_EQ(snack(), "Import done");
    EXPECT_EQ(OverlayDialog::top(&window), nullptr);
    EXPECT_EQ(QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-replaced-*")}).size(), 2);
}

TEST_F(ExportImportTest, AnExportOfAShopWithoutDataLeavesTheEarlierExport)
{
    runTask(screen->state()._exportLocal());
    ASSERT_NE(OverlayDialog::top(&window), nullptr);
    tapInDialog(&window, QStringLiteral("OK"));
    shopFile().execScript("DELETE FROM product");

    runTask(screen->state()._exportLocal());

    EXPECT_EQ(snack(), "Export refused: this shop file holds no shop data (no products, bills, GRN or expenses)");
    EXPECT_EQ(OverlayDialog::top(&window), nullptr);
    EXPECT_EQ(productNamesIn(*SqliteConnection::openReadOnly(ExportImportScreenState::exportPath())),
              QStringList({"Toor Dal", "Green Tea"}));
}

TEST_F(ExportImportTest, ARefusedOrCancelledImportLeavesTheShopDataAsItWas)
{
    const QString text = docPath(QStringLiteral("notes.sqlite"));
    writeFile(text, QByteArray("rice, dal, oil\n").repeated(300));
    const QString recipes = docPath(QStringLiteral("recipes.sqlite"));
    SqliteConnection::open(recipes)->execScript("CREATE TABLE recipes (name TEXT)");
    const QString webshop = docPath(QStringLiteral("webshop.sqlite"));
    SqliteConnection::open(webshop)->execScript("CREATE TABLE user (id INTEGER PRIMARY KEY, name TEXT);"
                                                "CREATE TABLE orders (id INTEGER PRIMARY KEY, total REAL);");
    const QString cut = docPath(QStringLiteral("cut.sqlite"));
    runTask(Databasehelper::instance().exportTo(docPath(QStringLiteral("whole.sqlite"))));
    {
        QFile whole(docPath(QStringLiteral("whole.sqlite")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        writeFile(cut, whole.read(whole.size() / 2));
    }

    const struct
    {
        const char *name;
        std::optional<QString> picked;
        bool pickerFails;
        QString message;
    } cases[] = {
        {"cancelled", std::nullopt, false, QStringLiteral("File selection cancelled.")},
        {"plain text", text, false, QStringLiteral("Import failed: file is not a database")},
        {"another program's database", recipes, false, QStringLiteral("Import failed: the file is not a shop database")},
        {"another program's user and orders tables", webshop, false,
         QStringLiteral("Import failed: the file is not a shop database (no column user.")},
        {"cut half-way", cut, false, QStringLiteral("Import failed: ")},
        {"missing", docPath(QStringLiteral("gone.sqlite")), false, QStringLiteral("Import failed: no such file: ")},
        {"dialog fails", std::nullopt, true, QStringLiteral("Import failed: no file dialog")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pickerFails) {
            ExportImportScreenState::filePicker = [](QWidget *) -> QCoro::Task<std::optional<QString>> {
                throw PosError(QStringLiteral("no file dialog"));
                co_return std::nullopt;
            };
        } else {
            pickFile(c.picked);
        }
        runTask(screen->state()._importLocal());
        EXPECT_TRUE(snack().startsWith(c.message)) << snack().toStdString();
        EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
    }
}

TEST_F(ExportImportTest, ImportGoesThroughTheFileDialogOpenedInTheDocumentsFolder)
{
    ExportImportScreenState::filePicker = nullptr;
    runTask(Databasehelper::instance().exportTo(ExportImportScreenState::exportPath()));
    addProduct(QStringLiteral("Basmati Rice"), QStringLiteral("8901000000035"), 150, 140);
    const QStringList exported({"Toor Dal", "Green Tea"});

    // Cancel: nothing changes.
    auto cancelled = screen->state()._importLocal();
    runUntil(cancelled, [] { return shownFileDialog() != nullptr; });
    QFileDialog *dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Select a DB file");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(AppPaths::documentsDir()).absolutePath());
    ASSERT_NE(dialogButton(dialog, QDialogButtonBox::Cancel), nullptr);
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    runUntil(cancelled);
    ASSERT_TRUE(cancelled.isReady());
    EXPECT_EQ(snack(), "File selection cancelled.");
    EXPECT_EQ(productNames(), exported + QStringList({"Basmati Rice"}));

    // Open: the export typed by its name alone, as it lies in the folder the dialog shows.
    auto opened = screen->state()._importLocal();
    runUntil(opened, [] { return shownFileDialog() != nullptr; });
    dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("velnodb.sqlite"));
    QPushButton *open = dialogButton(dialog, QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    runUntil(opened, [open] { return open->isEnabled(); });
    QTest::mouseClick(open, Qt::LeftButton);
    runUntil(opened);
    ASSERT_TRUE(opened.isReady());
    EXPECT_EQ(snack(), "Import done");
    EXPECT_EQ(productNames(), exported);
    EXPECT_EQ(shownFileDialog(), nullptr);
}

namespace {
// What the sqlite3 client answers to `sql` on the file at `path`, as another program. A file
// in write-ahead-log mode that no program holds open is read with write access: its log is opened
// beside it.
QString readBySqlite(const QString &path, const QString &sql, bool readOnly = true)
{
    QProcess client;
    client.start(QStringLiteral("sqlite3"), readOnly ? QStringList{QStringLiteral("-readonly"), path, sql}
                                                     : QStringList{path, sql});
    if (!client.waitForFinished(20000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed()
           + QString::fromUtf8(client.readAllStandardError()).trimmed();
}

// What the sqlite3 client reads of the products of the file at `path`, as another program.
QString productsReadBySqlite(const QString &path)
{
    return readBySqlite(path, QStringLiteral("SELECT group_concat(productName, ',') FROM "
                                             "(SELECT productName FROM product ORDER BY productCatelogId)"));
}
}

// A file at the export's name that this shop's exports did not write (another PC's shop, a
// person's file) is kept under a name of its own, which the words give; the program's own
// earlier export is replaced. Five exports leave one export and the one file kept.
TEST_F(ExportImportTest, FiveExportsLeaveOneExportAndKeepOnlyAFileTheyDidNotWrite)
{
    const QString path = ExportImportScreenState::exportPath();
    {
        const QString other = docPath(QStringLiteral("other-pc.sqlite"));
        runTask(Databasehelper::instance().exportTo(other, Databasehelper::EarlierFile::Replace));
        SqliteConnection::open(other)->execScript("DELETE FROM product; INSERT INTO product (shopId, productName, "
                                                  "barcode, price, sellingPrice) VALUES ('12', 'Basmati Rice', '111', 100, 90)");
        ASSERT_TRUE(QFile::rename(other, path));
    }
    const QStringList names = {"Toor Dal", "Masoor Dal", "Moong Dal", "Chana Dal", "Urad Dal"};
    QString was = QStringLiteral("Toor Dal");
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        shopFile().execute("UPDATE product SET productName = ? WHERE productName = ?", {name, was});
        was = name;
        runTask(screen->state()._exportLocal());
        const QStringList kept = QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-earlier-*.sqlite")});
        ASSERT_EQ(kept.size(), 1);
        QString words = QStringLiteral("Export Successfully|") + path;
        if (name == names.front())
            words += u'\n' + ExportImportScreenState::earlierKeptText(docPath(kept.front()));
        EXPECT_EQ(dialogTexts(&window), words);
        tapInDialog(&window, QStringLiteral("OK"));
        EXPECT_EQ(productsReadBySqlite(docPath(kept.front())), "Basmati Rice");
        EXPECT_EQ(productsReadBySqlite(path), name + QStringLiteral(",Green Tea"));
        const QStringList copies = QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb*"), Leftovers::prefix + u'*'},
                                                                            QDir::Files | QDir::Hidden);
        EXPECT_EQ(copies.size(), 2) << copies.join(u' ').toStdString();
    }
    // A copy the program did not make by this shop's export: the data an import replaced, put
    // at the name by hand, holds this shop's data but no export's mark of it.
    const QString replaced = docPath(QStringLiteral("velnodb-replaced-by-hand.sqlite"));
    runTask(Databasehelper::instance().exportTo(replaced, Databasehelper::EarlierFile::Replace));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replaced, path));
    runTask(screen->state()._exportLocal());
    EXPECT_EQ(QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-earlier-*.sqlite")}).size(), 2);
}

namespace {
// How the export meets a file at its name, and whether the disk makes hard links.
struct KillCase
{
    const char *name;
    bool ownEarlier;
    bool hardLinks;
};
}

// The program killed at any step of an export, the step right before the rename too, and
// started again (which clears what an unfinished copy left): the export's name holds the
// earlier export or the new one, whole, and a file the export did not write is there under
// some name. A `remove` of the name anywhere before the rename would fail it.
TEST_F(ExportImportTest, AnExportKilledAtAnyStepLeavesTheEarlierOrTheNewWhole)
{
    const QString path = ExportImportScreenState::exportPath();
    const QString documents = AppPaths::documentsDir();
    const KillCase cases[] = {{"own export, hard links", true, true},
                              {"own export, no hard links", true, false},
                              {"a person's file, hard links", false, true},
                              {"a person's file, no hard links", false, false}};
    for (const KillCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(documents).entryList({QStringLiteral("velnodb*")}, QDir::Files))
            QFile::remove(docPath(name));
        shopFile().execute("UPDATE product SET productName = 'Toor Dal' WHERE productName = 'Masoor Dal'");
        runTask(Databasehelper::instance().exportTo(path, c.ownEarlier ? Databasehelper::EarlierFile::Keep
                                                                       : Databasehelper::EarlierFile::Replace));
        shopFile().execute("UPDATE product SET productName = 'Masoor Dal' WHERE productName = 'Toor Dal'");
        const QString earlier = QStringLiteral("Toor Dal,Green Tea");
        const QString now = QStringLiteral("Masoor Dal,Green Tea");
        QStringList steps;
        QTemporaryDir after;
        Databasehelper::ExportHooks hooks;
        hooks.hardLinks = c.hardLinks;
        hooks.done = [&](Databasehelper::ExportStep step) {
            steps << QString::number(int(step));
            SCOPED_TRACE(int(step));
            // The documents folder as the kill leaves it, then as the next start leaves it.
            const QString folder = after.path() + u'/' + QString::number(int(step));
            QDir().mkpath(folder);
            for (const QFileInfo &file : QDir(documents).entryInfoList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), folder + u'/' + file.fileName()));
            AppPaths::setDocumentsDir(folder);
            Databasehelper::removeUnfinishedCopies();
            AppPaths::setDocumentsDir(documents);
            const QString named = productsReadBySqlite(folder + QStringLiteral("/velnodb.sqlite"));
            EXPECT_TRUE(named == earlier || named == now) << named.toStdString();
            QStringList all;
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                all << productsReadBySqlite(folder + u'/' + name);
            if (!c.ownEarlier) {
                EXPECT_TRUE(all.contains(earlier)) << all.join(u'|').toStdString();
            }
            EXPECT_TRUE(all.size() <= (c.ownEarlier ? 1 : 2)) << all.join(u'|').toStdString();
        };
        const QString kept = Databasehelper::writeExport(shopFile(), path, Databasehelper::EarlierFile::Keep, hooks);
        EXPECT_EQ(steps, QStringList({"0", "1", "2", "3"}));
        EXPECT_EQ(productsReadBySqlite(path), now);
        EXPECT_EQ(kept.isEmpty(), c.ownEarlier);
        if (!c.ownEarlier) {
            EXPECT_EQ(productsReadBySqlite(kept), earlier);
            EXPECT_EQ(QFileInfo(kept).size(), QFileInfo(after.path() + QStringLiteral("/0/velnodb.sqlite")).size());
        }
        EXPECT_TRUE(QDir(documents).entryList({Leftovers::prefix + u'*'}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Cart goods of the data an import replaces: the file imported gives Toor Dal's id to another
// product of another code and prices Green Tea anew; a cart also holds goods of a file whose
// product the new data lacks. Each line is found again by its code, with the new data's prices
// and tax, or taken out, and told in words that stay; the bill then moves no other product's
// stock, and a line whose id the data does not hold is refused at Verify.
TEST_F(ExportImportTest, CartGoodsOfTheReplacedDataAreFoundAgainByTheirCodeOrTakenOut)
{
    Database &store = Database::instance();
    const auto lineOf = [&](const QString &name, int cartNo, double quantity) {
        const auto row = shopFile().selectFirst("SELECT * FROM product WHERE productName = ?", {name});
        ProductTableData line = CounterCart::lineFromProduct(CounterCart::productFromLocalRow(*row), cartNo,
                                                             CounterCart::OfferFlag::DefaultNo);
        line.needQuantity = quantity;
        line.total = line.sellingPrice * quantity;
        return line;
    };
    const ProductTableData toor = lineOf(QStringLiteral("Toor Dal"), 4, 1);
    const ProductTableData tea = lineOf(QStringLiteral("Green Tea"), 4, 2);
    ProductTableData ghee = toor;
    ghee.cartNo = 2;
    ghee.catelogId = QStringLiteral("999");
    ghee.barcode = QStringLiteral("8909999");
    ghee.productName = QStringLiteral("Ghee 500ml");
    ghee.sellingPrice = ghee.total = 290;
    ghee.gstPercent = QStringLiteral("12");
    // The favourites setup's list and the return cart are named as their screens name them.
    ProductTableData favourite = ghee, returned = ghee;
    favourite.cartNo = -2;
    returned.cartNo = 5;
    for (const ProductTableData &line : {toor, tea, ghee, favourite, returned})
        store.insertProductEntries(line);

    const QString other = docPath(QStringLiteral("sugarfree.sqlite"));
    runTask(Databasehelper::instance().exportTo(other, Databasehelper::EarlierFile::Replace));
    {
        auto file = SqliteConnection::open(other);
        file->execute("UPDATE product SET productName = 'Sugar Free 100g', barcode = '8908888', price = 12, "
                      "sellingPrice = 10, gstPercent = 0, quantity = 40 WHERE productCatelogId = ?", {toor.catelogId});
        file->execute("UPDATE product SET sellingPrice = 80, gstPercent = 18 WHERE productCatelogId = ?", {tea.catelogId});
    }
    pickFile(other);
    runTask(screen->state()._importLocal());

    const QString told = dialogTexts(&window);
    for (const QString &words : {QStringLiteral("Cart 4: Toor Dal (code 8901000000011) was taken out"),
                                 QStringLiteral("Cart 4: Green Tea (code 8901000000028) is now billed as the shop's "
                                                "data holds it: Green Tea (code 8901000000028) ₹80.00, GST 18% (it "
                                                "stood at ₹85.00, GST 0%)."),
                                 QStringLiteral("Cart 2: Ghee 500ml (code 8909999) was taken out"),
                                 QStringLiteral("Favorite Products: Ghee 500ml (code 8909999) was taken out"),
                                 QStringLiteral("Return Cart: Ghee 500ml (code 8909999) was taken out")})
        EXPECT_TRUE(told.contains(words)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Cart -"))) << told.toStdString();
    tapInDialog(&window, QStringLiteral("OK"));
    EXPECT_TRUE(store.getAllCartProduct(2).empty());
    const std::vector<ProductTableData> cart = store.getAllCartProduct(4);
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0].catelogId, tea.catelogId);
    EXPECT_EQ(cart[0].sellingPrice, 80);
    EXPECT_EQ(cart[0].total, 160);
    EXPECT_EQ(cart[0].needQuantity, 2);
    EXPECT_EQ(cart[0].gstPercent, "18");

    // The bill of the cart as it is now moves Green Tea's stock alone.
    const auto stockOf = [&](const QString &id) {
        return shopFile().scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {id}).toDouble();
    };
    const double teaStock = stockOf(tea.catelogId);
    LoginResponse session;
    session.shopId = QStringLiteral("12");
    const CheckoutResponse checkout = runTask(Databasehelper::instance().checkoutRegister(
        Checkout::buildCheckoutRequest(cart, 4, QStringLiteral("9876543210"), session, QDateTime::currentDateTime())));
    ASSERT_EQ(runTask(Databasehelper::instance().checkout_update(panelUpdate(checkout))), 1);
    EXPECT_EQ(stockOf(toor.catelogId), 40);
    EXPECT_EQ(stockOf(tea.catelogId), teaStock - 2);

    // A line kept from the replaced data (a cart store another copy of the program wrote) is
    // refused at Verify, and nothing is booked.
    const qint64 orders = shopFile().scalar("SELECT COUNT(*) FROM orders").toLongLong();
    EXPECT_THROW(runTask(Databasehelper::instance().checkoutRegister(Checkout::buildCheckoutRequest(
                     {ghee}, 2, QStringLiteral("9876543210"), session, QDateTime::currentDateTime()))),
                 DbError);
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM orders").toLongLong(), orders);
}

namespace {
// A line of cart `cartNo` of the product `id` of the shop file, `quantity` of it.
ProductTableData cartLine(SqliteConnection &shop, const QString &id, int cartNo, double quantity)
{
    const auto row = shop.selectFirst("SELECT * FROM product WHERE productCatelogId = ?", {id});
    ProductTableData line = CounterCart::lineFromProduct(CounterCart::productFromLocalRow(*row), cartNo,
                                                         CounterCart::OfferFlag::DefaultNo);
    line.needQuantity = quantity;
    line.total = line.sellingPrice * quantity;
    return line;
}
}

// Two batches of one code at two prices, both in a cart, across an import of the shop's own
// export (every id as it was) and of a file where the two batches swapped their ids: each line
// keeps its price and quantity, on the product that holds them, and no two lines share an id.
// A third line of the code finds no batch left and is taken out, told.
TEST_F(ExportImportTest, PriceBatchesOfOneCodeKeepTheirOwnPriceAndIdAcrossAnImport)
{
    const QString code = QStringLiteral("8901234500017");
    const QString cheap = addProduct(QStringLiteral("Tata Tea 250g"), code, 60, 50);
    const QString dear = addProduct(QStringLiteral("Tata Tea 250g"), code, 60, 55);
    Database &store = Database::instance();
    const struct
    {
        const char *name;
        bool swapIds;
    } cases[] = {{"the shop's own export", false}, {"the batches swapped their ids", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.clearProductTable();
        store.insertProductEntries(cartLine(shopFile(), dear, 1, 1));
        store.insertProductEntries(cartLine(shopFile(), cheap, 1, 3));
        const QString file = docPath(QStringLiteral("own-%1.sqlite").arg(int(c.swapIds)));
        runTask(Databasehelper::instance().exportTo(file, Databasehelper::EarlierFile::Replace));
        if (c.swapIds) {
            auto other = SqliteConnection::open(file);
            other->execute("UPDATE product SET sellingPrice = CASE productCatelogId WHEN ? THEN 55 ELSE 50 END "
                           "WHERE barcode = ?", {cheap, code});
        }
        pickFile(file);
        runTask(screen->state()._importLocal());
        EXPECT_EQ(snack(), "Import done");
        // The own export changes no line; swapped ids are told, with the prices as they stood.
        EXPECT_EQ(dialogTexts(&window).contains(QStringLiteral("Cart 1")), c.swapIds) << dialogTexts(&window).toStdString();
        while (OverlayDialog::top(&window))
            tapInDialog(&window, QStringLiteral("OK"));
        const std::vector<ProductTableData> cart = store.getAllCartProduct(1);
        ASSERT_EQ(cart.size(), 2u);
        EXPECT_EQ(cart[0].sellingPrice, 55);
        EXPECT_EQ(cart[0].needQuantity, 1);
        EXPECT_EQ(cart[0].total, 55);
        EXPECT_EQ(cart[0].catelogId, c.swapIds ? cheap : dear);
        EXPECT_EQ(cart[1].sellingPrice, 50);
        EXPECT_EQ(cart[1].needQuantity, 3);
        EXPECT_EQ(cart[1].total, 150);
        EXPECT_EQ(cart[1].catelogId, c.swapIds ? dear : cheap);
        // A change of one line changes it alone.
        store.updateProductQty(1, cart[0].catelogId, 2, 110);
        EXPECT_EQ(store.getAllCartProduct(1)[1].needQuantity, 3);
        if (c.swapIds) {
            // Back to the ids as they were, for the next case.
            shopFile().execute("UPDATE product SET sellingPrice = CASE productCatelogId WHEN ? THEN 50 ELSE 55 END "
                               "WHERE barcode = ?", {cheap, code});
        }
    }

    // A third line of the code (a cart store of another run held three): one batch is left over
    // for none of them... each batch goes to the line it fits, the third is taken out and told.
    store.clearProductTable();
    ProductTableData third = cartLine(shopFile(), dear, 1, 2);
    third.catelogId = QStringLiteral("9999");
    third.sellingPrice = 57;
    third.total = 114;
    for (const ProductTableData &line : {cartLine(shopFile(), dear, 1, 1), cartLine(shopFile(), cheap, 1, 3), third})
        store.insertProductEntries(line);
    const QString file = docPath(QStringLiteral("own-again.sqlite"));
    runTask(Databasehelper::instance().exportTo(file, Databasehelper::EarlierFile::Replace));
    pickFile(file);
    runTask(screen->state()._importLocal());
    EXPECT_TRUE(dialogTexts(&window).contains(QStringLiteral(
        "Cart 1: Tata Tea 250g (code 8901234500017) was taken out: each product of its code is billed on another "
        "line of this cart.")))
        << dialogTexts(&window).toStdString();
    const std::vector<ProductTableData> cart = store.getAllCartProduct(1);
    ASSERT_EQ(cart.size(), 2u);
    EXPECT_EQ(cart[0].catelogId, dear);
    EXPECT_EQ(cart[1].catelogId, cheap);
}

// The ★ panel opened before an import whose file gives a favourite's id to another product: the
// panel, the top-selling list and the stored lists drop the record, so no tile of it is left to
// bill on the product that id names now; and a tile of it shown all the same (a stored list the
// settle did not reach) is read again at its tap: nothing is added, no stock moves.
TEST_F(ExportImportTest, AFavouriteOfTheReplacedDataBillsNothingOnAnotherProduct)
{
    const QString id = shopFile().scalar("SELECT productCatelogId FROM product WHERE productName = 'Toor Dal'").toString();
    // The old data's product under that id, as the tile shows it.
    shopFile().execute("UPDATE product SET productName = 'Ghee 500ml', barcode = '8909999', price = 300, "
                       "sellingPrice = 290, quantity = 8 WHERE productCatelogId = ?", {id});
    ProductFav ghee;
    ghee.productCatelogId = id;
    ghee.productName = QStringLiteral("Ghee 500ml");
    ghee.barcode = QStringLiteral("8909999");
    ghee.price = QStringLiteral("300");
    ghee.sellingPrice = QStringLiteral("290");
    ghee.purchaseprice = QStringLiteral("250");
    ghee.quantity = QStringLiteral("8");
    ghee.shopId = QStringLiteral("12");
    ghee.openStock = QStringLiteral("N");
    ghee.measureUnit = QStringLiteral("U");
    ghee.gstPercent = QStringLiteral("12");
    ghee.isMeasurable = QStringLiteral("N");
    ghee.weight = QStringLiteral("1");
    ghee.categoryId = QStringLiteral("3");
    Preferences::instance().setStringList(PanelKeys::favoriteProducts, {QString::fromUtf8(Json::toText(ghee))});
    Preferences::instance().setStringList(PanelKeys::topSellingProducts, {QString::fromUtf8(Json::toText(ghee))});
    provider.setFavProductList({ghee});
    provider.setShowFavoriteProducts(true);
    BillingPosScreen::cartNo = 2;
    BillingPosScreen::shopInfo = ShopSession::restore();
    FavoriteProductLayout panel(provider);
    ASSERT_EQ(panel.tileCount(), 1);

    const QString other = docPath(QStringLiteral("sugarfree.sqlite"));
    runTask(Databasehelper::instance().exportTo(other, Databasehelper::EarlierFile::Replace));
    SqliteConnection::open(other)->execute("UPDATE product SET productName = 'Sugar Free 100g', barcode = '8908888', "
                                           "price = 12, sellingPrice = 10, gstPercent = 0, quantity = 40 "
                                           "WHERE productCatelogId = ?", {id});
    pickFile(other);
    runTask(screen->state()._importLocal());
    EXPECT_EQ(snack(), "Import done");
    EXPECT_EQ(panel.tileCount(), 0);
    EXPECT_FALSE(Preferences::instance().contains(PanelKeys::favoriteProducts));
    EXPECT_FALSE(Preferences::instance().contains(PanelKeys::topSellingProducts));

    provider.setFavProductList({ghee});
    ASSERT_EQ(panel.tileCount(), 1);
    panel.show();
    QTest::mouseClick(panel.tile(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&panel) != nullptr; }));
    EXPECT_TRUE(dialogTexts(&panel).contains(QStringLiteral(
        "Ghee 500ml (code 8909999) was not added: its tile's product is no longer in the shop's data under this "
        "code and name")))
        << dialogTexts(&panel).toStdString();
    EXPECT_TRUE(Database::instance().getAllCartProduct(2).empty());
    QProcess client;
    client.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), AppPaths::shopFile(),
                                             QStringLiteral("SELECT productName || ':' || quantity FROM product WHERE "
                                                            "productCatelogId = %1").arg(id)});
    ASSERT_TRUE(client.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(), QStringLiteral("Sugar Free 100g:40.0"));
}

// Ten imports of the shop's own export keep the latest three copies of what they replaced, the
// words naming each copy removed; a file of that name pattern the program did not keep stays.
TEST_F(ExportImportTest, TenImportsKeepABoundedSetOfCopies)
{
    const QString byHand = docPath(QStringLiteral("velnodb-replaced-2020-01-01_10-00-00.sqlite"));
    runTask(Databasehelper::instance().exportTo(byHand, Databasehelper::EarlierFile::Replace));
    const QString file = docPath(QStringLiteral("carried-home.sqlite"));
    QStringList removed;
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        shopFile().execute("UPDATE product SET sellingPrice = ? WHERE productName = 'Green Tea'", {80 + i});
        runTask(Databasehelper::instance().exportTo(file, Databasehelper::EarlierFile::Replace));
        pickFile(file);
        runTask(screen->state()._importLocal());
        EXPECT_EQ(snack(), "Import done");
        const QString told = dialogTexts(&window);
        if (i > 3) {
            EXPECT_TRUE(told.contains(QStringLiteral("Only the latest 3 copies of replaced data are kept; removed, the oldest:\n")))
                << told.toStdString();
            removed << told.section(QStringLiteral("removed, the oldest:\n"), 1).section(u'\n', 0, 0);
        }
        while (OverlayDialog::top(&window))
            tapInDialog(&window, QStringLiteral("OK"));
        QStringList kept = QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-replaced-*")}, QDir::Files);
        EXPECT_EQ(kept.size(), std::min(i, 3) + 1) << kept.join(u' ').toStdString();
        EXPECT_TRUE(QFile::exists(byHand));
    }
    // (A name removed may be taken again by a later copy of the same second.)
    EXPECT_EQ(removed.size(), 7);
    // The three kept are the latest: the shop's prices just before each of the last three imports.
    QStringList prices;
    for (const QString &name : QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-replaced-2*")}, QDir::Files)) {
        if (docPath(name) != byHand)
            prices << QString::number(SqliteConnection::openReadOnly(docPath(name))
                                          ->scalar("SELECT sellingPrice FROM product WHERE productName = 'Green Tea'")
                                          .toDouble());
    }
    prices.sort();
    EXPECT_EQ(prices, QStringList({"88", "89", "90"}));
}

namespace {
// The files of the documents folder whose names begin with `prefix`.
QStringList documentsNamed(const QString &prefix)
{
    QStringList names = QDir(AppPaths::documentsDir()).entryList(QDir::Files | QDir::Hidden);
    names = names.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)));
    return names;
}

// What one import's kill or failure is tried with: a cart line of Toor Dal, whose id the file
// imported gives to Sugar Free, and a ★ list kept in the preferences.
struct ReplaceScene
{
    QString toorId;
    QString other;
    QString original;
};
}

class ReplaceStagesTest : public ExportImportTest
{
protected:
    // On the cart store of this test's home, which a child opens too (an earlier test may have
    // left the store open on its own).
    ReplaceStagesTest() { Database::instance().close(); }

    /// `extra` products more in the file imported: an import that takes a while.
    ReplaceScene scene(int extra = 0)
    {
        ReplaceScene s;
        s.toorId = shopFile().scalar("SELECT productCatelogId FROM product WHERE productName = 'Toor Dal'").toString();
        s.other = docPath(QStringLiteral("sugarfree.sqlite"));
        runTask(Databasehelper::instance().exportTo(s.other, Databasehelper::EarlierFile::Replace));
        {
            const auto file = SqliteConnection::open(s.other);
            file->execute("UPDATE product SET productName = 'Sugar Free 100g', barcode = '8908888' "
                          "WHERE productCatelogId = ?", {s.toorId});
            file->execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                          "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, description) "
                          "SELECT '12', 'Bulk ' || x, printf('77%011d', x), 100, 90, hex(randomblob(100)) FROM n",
                          {extra});
        }
        s.original = docPath(QStringLiteral("original.sqlite"));
        runTask(Databasehelper::instance().exportTo(s.original, Databasehelper::EarlierFile::Replace));
        return s;
    }

    /// The shop's own data back, with the Toor Dal line in cart 3 and a ★ list kept.
    void setTheScene(const ReplaceScene &s)
    {
        pickFile(s.original);
        runTask(screen->state()._importLocal());
        closeDialogs();
        ASSERT_FALSE(CartsAfterReplace::settlePending());
        Database &store = Database::instance();
        store.clearProductTable();
        store.insertProductEntries(cartLine(shopFile(), s.toorId, 3, 2));
        Preferences::instance().setStringList(PanelKeys::favoriteProducts, {QStringLiteral("{}")});
    }

    void closeDialogs()
    {
        while (OverlayDialog::top(&window))
            tapInDialog(&window, QStringLiteral("OK"));
    }

    /// Toor Dal's id, as sqlite3 reads it in the shop file: "Toor Dal" or "Sugar Free 100g".
    QString holderOfToorsId(const ReplaceScene &s)
    {
        return readBySqlite(AppPaths::shopFile(),
                            QStringLiteral("SELECT productName FROM product WHERE productCatelogId = %1").arg(s.toorId));
    }
    /// Cart 3's lines, as sqlite3 reads them in the cart store.
    static QString cart3()
    {
        return readBySqlite(QDir(AppPaths::documentsDir()).filePath(QString::fromLatin1(Database::fileName)),
                            QStringLiteral("SELECT COUNT(*) FROM product_table WHERE cart_no = 3"), false);
    }
};

// A failure at each stage of an import (a throw there). Before the replace the import fails and
// leaves everything as it was: the shop's data, its cart, no copy kept, no record. From the
// replace on it is "Import done": the settle runs now all the same (a failure of the file's
// completion is tried again by it), the failure is told as the settle's, and the next start runs
// what is left and tells it all: the cart's line of a product whose id went to another product is
// taken out, the panels' stored lists go.
TEST_F(ReplaceStagesTest, AFailureAtAnyStageOfAnImportIsToldAsWhatItIs)
{
    const ReplaceScene s = scene();
    const auto guard = qScopeGuard([] { CartsAfterReplace::afterStage = nullptr; });
    enum Outcome { refused, done, settleFailed };
    const struct
    {
        const char *stage;
        Outcome outcome;
    } cases[] = {{"marked", refused},         {"copied", refused},       {"kept", refused},
                 {"swapped", done},           {"replaced", settleFailed}, {"bounded", settleFailed},
                 {"completed", settleFailed}, {"step 1 told", settleFailed}, {"step 1", settleFailed},
                 {"step 4 told", settleFailed}, {"step 4", settleFailed}};
    const QString takenOut = QStringLiteral("Cart 3: Toor Dal (code 8901000000011) was taken out");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        setTheScene(s);
        const QStringList copiesBefore = documentsNamed(QStringLiteral("velnodb-replaced-"));
        CartsAfterReplace::afterStage = [stage = QString::fromLatin1(c.stage)](const QString &passed) {
            if (passed == stage)
                throw PosError(QStringLiteral("killed"));
        };
        pickFile(s.other);
        runTask(screen->state()._importLocal());
        CartsAfterReplace::afterStage = nullptr;
        if (c.outcome == refused) {
            EXPECT_EQ(snack(), "Import failed: killed");
            EXPECT_EQ(holderOfToorsId(s), "Toor Dal");
            EXPECT_EQ(documentsNamed(QStringLiteral("velnodb-replaced-")), copiesBefore);
            EXPECT_EQ(documentsNamed(Leftovers::prefix), QStringList());
            EXPECT_FALSE(CartsAfterReplace::settlePending());
            EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
            EXPECT_FALSE(LocalSchema::hasTable(shopFile(), "velno_replacing"));
            EXPECT_EQ(cart3(), "1");
            continue;
        }
        EXPECT_EQ(snack(), "Import done");
        EXPECT_EQ(holderOfToorsId(s), "Sugar Free 100g");
        const QString told = dialogTexts(&window);
        const QString kept = keptPath();
        EXPECT_TRUE(QFile::exists(kept)) << told.toStdString();
        EXPECT_EQ(told.contains(CartsAfterReplace::settleFailureText(QStringLiteral("killed"))), c.outcome == settleFailed)
            << told.toStdString();
        closeDialogs();
        if (c.outcome == done) {
            EXPECT_TRUE(told.contains(takenOut)) << told.toStdString();
            EXPECT_FALSE(CartsAfterReplace::settlePending());
            EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
            EXPECT_EQ(cart3(), "0");
            continue;
        }
        EXPECT_TRUE(CartsAfterReplace::settlePending());

        // The next start.
        runTask(ExportImportScreenState::finishPendingSettle(&window));
        const QString atStart = dialogTexts(&window);
        EXPECT_FALSE(CartsAfterReplace::settlePending());
        EXPECT_EQ(cart3(), "0");
        EXPECT_FALSE(Preferences::instance().contains(PanelKeys::favoriteProducts));
        for (const QString &words : {QStringLiteral("Import done: told now"), takenOut,
                                     CartsAfterReplace::keptCopyText(kept)})
            EXPECT_TRUE(atStart.contains(words)) << atStart.toStdString();
        closeDialogs();
        EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
        // A start with nothing pending changes nothing and tells nothing.
        runTask(ExportImportScreenState::finishPendingSettle(&window));
        EXPECT_EQ(OverlayDialog::top(&window), nullptr);
    }
}

namespace {
constexpr char replaceChildVariable[] = "VELNO_REPLACE_KILL_CHILD";
}

// Runs only as the child of the test below: imports the file it is given through the
// Export/Import screen and stops at the stage named, saying so, for its parent to kill it there.
TEST(ReplaceUnderKill, Child)
{
    const QStringList setup = qEnvironmentVariable(replaceChildVariable).split(u'\n');
    if (setup.size() != 4)
        GTEST_SKIP() << "runs only as the child of ReplaceStagesTest.AnImportKilledAtAnyMomentIsFinishedOrUndoneAtTheNextStart";
    AppPaths::setDocumentsDir(setup[0]);
    AppPaths::setPreferencesFile(setup[1]);
    Preferences::reset();
    runTask(Databasehelper::instance().databse());
    const QString stop = setup[3];
    CartsAfterReplace::afterStage = [stop](const QString &stage) {
        if (stage != stop)
            return;
        std::printf("stopped\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    QWidget window;
    auto *screen = new ExportImportScreen(&window);
    const QString file = setup[2];
    ExportImportScreenState::filePicker = [file](QWidget *) -> QCoro::Task<std::optional<QString>> { co_return file; };
    runTask(screen->state()._importLocal());
}

// The program killed (SIGKILL, in a child process) at each moment of an import of a large file:
// before the copy of the shop's data, during it, before the replace, right after it, and before
// and after each step of the settle. Read from outside (sqlite3) as the kill left them and after
// the next start: the shop file holds the old data or the new whole; a kill before the replace
// leaves the next start nothing to settle and no copy kept, and tells that the import was cut
// off; a kill after it leaves the next start to settle once and tell it all, "Import done", the
// copy kept (of the old data) and the cart's line moved, whatever the moment.
TEST_F(ReplaceStagesTest, AnImportKilledAtAnyMomentIsFinishedOrUndoneAtTheNextStart)
{
    const ReplaceScene s = scene(60000);
    Database &store = Database::instance();
    const struct
    {
        const char *stage;
        bool replaced;
        /// Cart 3's line taken out before the kill.
        bool cartSettled;
    } cases[] = {{"marked", false, false},     {"copied", false, false},     {"kept", false, false},
                 {"swapped", true, false},     {"replaced", true, false},    {"bounded", true, false},
                 {"completed", true, false},   {"step 1 told", true, false}, {"step 1", true, true},
                 {"step 2 told", true, true},  {"step 4 told", true, true},  {"step 4", true, true},
                 {"settled", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        setTheScene(s);
        const QStringList copiesBefore = documentsNamed(QStringLiteral("velnodb-replaced-"));
        // On the cart store and the shop file the child opens too.
        store.close();
        runTask(Databasehelper::instance().close());

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(replaceChildVariable),
                   QStringList{AppPaths::documentsDir(), AppPaths::preferencesFile(), s.other, QString::fromLatin1(c.stage)}
                       .join(u'\n'));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReplaceUnderKill.Child")});
        ASSERT_TRUE(child.waitForStarted(10000));
        bool stopped = false;
        QElapsedTimer timer;
        timer.start();
        while (!stopped && timer.elapsed() < 60000 && child.state() != QProcess::NotRunning) {
            child.waitForReadyRead(50);
            while (child.canReadLine())
                stopped = stopped || child.readLine().startsWith("stopped");
        }
        ASSERT_TRUE(stopped) << child.readAllStandardError().toStdString();
        child.kill();
        child.waitForFinished(10000);

        // As the kill left them.
        const QString holder = c.replaced ? QStringLiteral("Sugar Free 100g") : QStringLiteral("Toor Dal");
        EXPECT_EQ(holderOfToorsId(s), holder);
        EXPECT_EQ(cart3(), c.cartSettled ? "0" : "1");

        // The next start: everything opened afresh.
        Preferences::reset();
        Databasehelper::removeUnfinishedCopies();
        runTask(ExportImportScreenState::finishPendingSettle(&window));
        const QString told = dialogTexts(&window);
        EXPECT_EQ(holderOfToorsId(s), holder);
        EXPECT_EQ(readBySqlite(AppPaths::shopFile(), QStringLiteral("SELECT COUNT(*) FROM product")),
                  c.replaced ? "60002" : "2");
        EXPECT_EQ(cart3(), c.replaced ? "0" : "1");
        EXPECT_EQ(documentsNamed(Leftovers::prefix), QStringList());
        QStringList copiesNew = documentsNamed(QStringLiteral("velnodb-replaced-"));
        for (const QString &before : copiesBefore)
            copiesNew.removeAll(before);
        if (c.replaced) {
            ASSERT_EQ(copiesNew.size(), 1) << told.toStdString();
            const QString kept = docPath(copiesNew.front());
            EXPECT_EQ(productsReadBySqlite(kept), "Toor Dal,Green Tea");
            for (const QString &words : {QStringLiteral("Import done: told now"),
                                         QStringLiteral("Cart 3: Toor Dal (code 8901000000011) was taken out"),
                                         CartsAfterReplace::keptCopyText(kept)})
                EXPECT_TRUE(told.contains(words)) << told.toStdString();
            EXPECT_FALSE(Preferences::instance().contains(PanelKeys::favoriteProducts));
        } else {
            EXPECT_EQ(copiesNew, QStringList());
            EXPECT_TRUE(told.contains(QStringLiteral("The import of ") + QDir::toNativeSeparators(s.other)
                                      + QStringLiteral(" was cut off before it replaced the shop's data")))
                << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("Toor Dal"))) << told.toStdString();
            EXPECT_FALSE(LocalSchema::hasTable(shopFile(), "velno_replacing"));
        }
        closeDialogs();
        EXPECT_FALSE(CartsAfterReplace::settlePending());
        EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
    }
}

// The person leaves the Export/Import screen while its import replaces the shop's data: the
// words are told over the window all the same. With the window gone too, they wait in the
// replace's record and the next start tells them.
TEST_F(ReplaceStagesTest, TheWordsOfAnImportOutliveTheScreenItWasStartedFrom)
{
    const ReplaceScene s = scene();
    const auto guard = qScopeGuard([] { CartsAfterReplace::afterStage = nullptr; });
    const QString takenOut = QStringLiteral("Cart 3: Toor Dal (code 8901000000011) was taken out");
    for (const bool windowToo : {false, true}) {
        SCOPED_TRACE(windowToo);
        setTheScene(s);
        auto *other = new QWidget;
        auto *left = new ExportImportScreen(windowToo ? other : static_cast<QWidget *>(&window));
        QPointer<QWidget> leftPointer = left;
        CartsAfterReplace::afterStage = [&](const QString &passed) {
            if (passed == QStringLiteral("replaced")) {
                delete leftPointer.data();
                if (windowToo)
                    delete other;
            }
        };
        pickFile(s.other);
        runTask(left->state()._importLocal());
        CartsAfterReplace::afterStage = nullptr;
        EXPECT_EQ(holderOfToorsId(s), "Sugar Free 100g");
        EXPECT_EQ(cart3(), "0");
        if (!windowToo) {
            EXPECT_EQ(snack(), "Import done");
            EXPECT_TRUE(dialogTexts(&window).contains(takenOut)) << dialogTexts(&window).toStdString();
            EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
            closeDialogs();
            continue;
        }
        EXPECT_EQ(OverlayDialog::top(&window), nullptr);
        EXPECT_TRUE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
        runTask(ExportImportScreenState::finishPendingSettle(&window));
        const QString atStart = dialogTexts(&window);
        EXPECT_TRUE(atStart.contains(QStringLiteral("Import done: told now"))) << atStart.toStdString();
        EXPECT_TRUE(atStart.contains(takenOut)) << atStart.toStdString();
        closeDialogs();
        EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
    }
}

// A settle that a program of the earlier kind left pending (a mark and the words of the steps it
// had run, in two preferences) is finished at the next start as a replace that took place: its
// words are told with the rest, and the two preferences go.
TEST_F(ReplaceStagesTest, ASettleLeftPendingByTheEarlierMarkIsFinishedAndToldAtTheNextStart)
{
    const ReplaceScene s = scene();
    setTheScene(s);
    pickFile(s.other);
    CartsAfterReplace::afterStage = [](const QString &passed) {
        if (passed == QStringLiteral("replaced"))
            throw PosError(QStringLiteral("killed"));
    };
    runTask(screen->state()._importLocal());
    CartsAfterReplace::afterStage = nullptr;
    closeDialogs();
    // As the earlier program kept it.
    Preferences &prefs = Preferences::instance();
    prefs.remove(QStringLiteral("shop_data_replace"));
    prefs.setBool(QStringLiteral("shop_data_settle_pending"), true);
    prefs.setStringList(QStringLiteral("shop_data_settle_told"), {QStringLiteral("GRN: words of a step run before.")});
    EXPECT_TRUE(CartsAfterReplace::settlePending());

    runTask(ExportImportScreenState::finishPendingSettle(&window));
    const QString told = dialogTexts(&window);
    for (const QString &words : {QStringLiteral("The shop's data was replaced: told now"),
                                 QStringLiteral("GRN: words of a step run before."),
                                 QStringLiteral("Cart 3: Toor Dal (code 8901000000011) was taken out")})
        EXPECT_TRUE(told.contains(words)) << told.toStdString();
    EXPECT_EQ(cart3(), "0");
    closeDialogs();
    EXPECT_FALSE(CartsAfterReplace::settlePending());
    for (const char *key : {"shop_data_settle_pending", "shop_data_settle_told", "shop_data_replace"})
        EXPECT_FALSE(prefs.contains(QString::fromLatin1(key))) << key;
}

// The PC's clock set behind the copies kept before (their marks a year ahead of it): the next
// import's copy is the newest all the same, by the order the copies were made, and stays; the
// one made first goes.
TEST_F(ReplaceStagesTest, ACopyJustKeptStaysWhateverTheClockSays)
{
    const QString own = docPath(QStringLiteral("own.sqlite"));
    runTask(Databasehelper::instance().exportTo(own, Databasehelper::EarlierFile::Replace));
    QStringList made;
    for (int i = 0; i < 3; ++i) {
        pickFile(own);
        runTask(screen->state()._importLocal());
        made << keptPath();
        closeDialogs();
    }
    ASSERT_EQ(made.size(), 3);
    const qint64 aYearAhead = QDateTime::currentMSecsSinceEpoch() + 365LL * 24 * 3600 * 1000;
    for (const QString &path : made)
        SqliteConnection::open(path)->execute("UPDATE velno_replaced SET kept = ?", {aYearAhead});

    pickFile(own);
    runTask(screen->state()._importLocal());
    const QString kept = keptPath();
    const QString told = dialogTexts(&window);
    EXPECT_TRUE(QFile::exists(kept)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("removed, the oldest:\n") + QDir::toNativeSeparators(made.front())))
        << told.toStdString();
    EXPECT_FALSE(QFile::exists(made.front()));
    EXPECT_TRUE(QFile::exists(made[1]) && QFile::exists(made[2]));
    EXPECT_EQ(readBySqlite(kept, QStringLiteral("SELECT sequence FROM velno_replaced")),
              readBySqlite(made[2], QStringLiteral("SELECT sequence + 1 FROM velno_replaced")));
}

// A bill kept because its save to the shop file was cut off holds an order id of the data it was
// saved to: after an import it is dropped and told, not looked up in the new data's history
// (where that id may name another bill). A bill kept of the back end stays.
TEST_F(ExportImportTest, ABillKeptOfTheReplacedDataIsDroppedAndTold)
{
    const QString toorId = shopFile().scalar("SELECT productCatelogId FROM product WHERE productName = 'Toor Dal'").toString();
    const ProductTableData line = cartLine(shopFile(), toorId, 2, 2);
    Preferences &prefs = Preferences::instance();
    PendingBill::remember(prefs, 2, QStringLiteral("7_12_31"), std::vector<ProductTableData>{line});
    prefs.setString(PrefKey::localMode, QStringLiteral("N"));
    PendingBill::remember(prefs, 4, QStringLiteral("server-order-9"), std::vector<ProductTableData>{line});
    prefs.setString(PrefKey::localMode, QStringLiteral("Y"));
    ASSERT_EQ(PendingBill::entries(prefs, 2).size(), 1u);

    const QString own = docPath(QStringLiteral("own.sqlite"));
    runTask(Databasehelper::instance().exportTo(own, Databasehelper::EarlierFile::Replace));
    pickFile(own);
    runTask(screen->state()._importLocal());
    EXPECT_EQ(snack(), "Import done");
    EXPECT_TRUE(dialogTexts(&window).contains(QStringLiteral(
        "Cart 2: the bill of Toor Dal \u00D7 2 (order 7_12_31), whose save was cut off, is no longer looked up")))
        << dialogTexts(&window).toStdString();
    EXPECT_TRUE(PendingBill::entries(prefs, 2).empty());
    EXPECT_FALSE(PendingBill::wasSent(prefs, 2, QStringLiteral("7_12_31")));
    ASSERT_EQ(PendingBill::entries(prefs, 4).size(), 1u);
    EXPECT_EQ(PendingBill::entries(prefs, 4).front().orderId, QStringLiteral("server-order-9"));
}
