#include "exportimportfixture.h"

#include "../../core/localdb/checkoutbuilders.h"

#include "records/checkout.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
// What the sqlite3 client reads of the products of the file at `path`, as another program.
QString productsReadBySqlite(const QString &path)
{
    QProcess client;
    client.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-readonly"), path, QStringLiteral("SELECT group_concat(productName, ',') FROM "
                                                                    "(SELECT productName FROM product ORDER BY productCatelogId)")});
    if (!client.waitForFinished(20000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed() + QString::fromUtf8(client.readAllStandardError()).trimmed();
}
}

// A file already named as the export (another PC's shop brought to import, an earlier export)
// is kept under a name of its own, which the words give; every later export keeps the one
// before it the same way.
TEST_F(ExportImportTest, AnExportKeepsTheFileItsNameHeldBefore)
{
    const QString path = ExportImportScreenState::exportPath();
    {
        const QString other = docPath(QStringLiteral("other-pc.sqlite"));
        runTask(Databasehelper::instance().exportTo(other));
        SqliteConnection::open(other)->execScript("DELETE FROM product; INSERT INTO product (shopId, productName, "
                                                  "barcode, price, sellingPrice) VALUES ('12', 'Basmati Rice', '111', 100, 90)");
        ASSERT_TRUE(QFile::rename(other, path));
    }

    runTask(screen->state()._exportLocal());

    const QStringList kept = QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-earlier-*.sqlite")});
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = docPath(kept.front());
    EXPECT_EQ(dialogTexts(&window), QStringLiteral("Export Successfully|") + path + u'\n'
                                        + ExportImportScreenState::earlierKeptText(keptPath));
    EXPECT_EQ(productsReadBySqlite(keptPath), "Basmati Rice");
    EXPECT_EQ(productsReadBySqlite(path), "Toor Dal,Green Tea");
    tapInDialog(&window, QStringLiteral("OK"));

    shopFile().execute("UPDATE product SET productName = 'Masoor Dal' WHERE productName = 'Toor Dal'");
    runTask(screen->state()._exportLocal());
    EXPECT_EQ(productsReadBySqlite(path), "Masoor Dal,Green Tea");
    QStringList names;
    for (const QString &name : QDir(AppPaths::documentsDir()).entryList({QStringLiteral("velnodb-earlier-*.sqlite")}))
        names << productsReadBySqlite(docPath(name));
    names.sort();
    EXPECT_EQ(names, QStringList({"Basmati Rice", "Toor Dal,Green Tea"}));
    EXPECT_TRUE(QDir(AppPaths::documentsDir()).entryList({QStringLiteral("*.partial*")}).isEmpty());
}

// The program killed after any step of an export, and started again (which clears what an
// unfinished copy left): the export's name holds the earlier export or the new one, whole, and
// the earlier one is there under some name.
TEST_F(ExportImportTest, AnExportKilledAtAnyStepLeavesTheEarlierOrTheNewWhole)
{
    const QString path = ExportImportScreenState::exportPath();
    runTask(Databasehelper::instance().exportTo(path));
    shopFile().execute("UPDATE product SET productName = 'Masoor Dal' WHERE productName = 'Toor Dal'");
    const QString earlier = QStringLiteral("Toor Dal,Green Tea");
    const QString now = QStringLiteral("Masoor Dal,Green Tea");
    QStringList steps;
    const QString documents = AppPaths::documentsDir();
    QTemporaryDir after;
    Databasehelper::writeExport(shopFile(), path, Databasehelper::EarlierFile::Keep, [&](Databasehelper::ExportStep step) {
        steps << QString::number(int(step));
        SCOPED_TRACE(int(step));
        // The documents folder as the kill leaves it, then as the next start leaves it.
        const QString folder = after.path() + u'/' + QString::number(int(step));
        QDir().mkpath(folder);
        for (const QFileInfo &file : QDir(documents).entryInfoList({QStringLiteral("velnodb*")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), folder + u'/' + file.fileName()));
        AppPaths::setDocumentsDir(folder);
        Databasehelper::removeUnfinishedCopies();
        AppPaths::setDocumentsDir(documents);
        const QString named = productsReadBySqlite(folder + QStringLiteral("/velnodb.sqlite"));
        EXPECT_TRUE(named == earlier || named == now) << named.toStdString();
        QStringList all;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*")}, QDir::Files))
            all << productsReadBySqlite(folder + u'/' + name);
        EXPECT_TRUE(all.contains(earlier)) << all.join(u'|').toStdString();
    });
    EXPECT_EQ(steps, QStringList({"0", "1", "2"}));
    EXPECT_EQ(productsReadBySqlite(path), now);
}
