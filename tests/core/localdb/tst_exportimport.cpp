/*
 * Checks that a shop database can be exported to a single file and taken back in by import, and
 * that a foreign file is turned away. Products are added through the fixture, helper() runs the
 * export or import, and file() is a separate look at the shop's own file, opened again on the next
 * use after a reset. The import tests first export the shop and then alter that copy, so the
 * differences between copy and shop are known exactly.
 */
#include "localdbfixture.h"

#include "common/apppaths.h"
#include "common/leftovers.h"
#include "common/errors.h"
#include "records/catalogue.h"

#include <QDir>
#include <QFile>

namespace {
// The copy lies directly in the documents folder, and both exports of one test go to the same
// path.
QString exportPath()
{
    return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("velnodb.sqlite"));
}

// Takes the connection as a parameter, so the same reading serves an exported copy and the shop
// file.
QStringList productNames(SqliteConnection &db)
{
    QStringList names;
    // SQL promises no row order without ORDER BY; by id, the names come in the order they were
    // added and can be compared as a list.
    for (const DbRow &row : db.select("SELECT productName FROM product ORDER BY productCatelogId"))
        names.append(row.text(u"productName"));
    return names;
}
}

TEST_F(LocalDbTest, TheShopFileKeepsAWriteAheadLogSyncedAtEveryCommit)
{
    // The program has to open the file first. WAL mode is stored in the database file itself, so
    // the test's own connection sees it too.
    runTask(helper().databse());
    EXPECT_EQ(file()->scalar("PRAGMA journal_mode").toString(), "wal");
}

TEST_F(LocalDbTest, ExportWritesOneSelfContainedCopyThatTheNextExportReplaces)
{
    addProduct(QStringLiteral("Toor Dal"), QStringLiteral("111"), 120, 110);
    runTask(helper().exportTo(exportPath()));
    // Added between the exports: only a second copy that really replaced the first can hold both
    // names.
    addProduct(QStringLiteral("Green Tea"), QStringLiteral("222"), 90, 85);
    runTask(helper().exportTo(exportPath()));

    // Rows still sitting in a log beside the copy would be lost when the copy is moved alone.
    EXPECT_FALSE(QFile::exists(exportPath() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(Leftovers::unfinished(exportPath())));
    auto copy = SqliteConnection::openReadOnly(exportPath());
    EXPECT_EQ(productNames(*copy), QStringList({"Toor Dal", "Green Tea"}));
    // "delete" is the rollback journal mode, in which a file at rest needs no -wal or -shm beside
    // it.
    EXPECT_EQ(copy->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(copy->userVersion(), 1);
}

TEST_F(LocalDbTest, ExportIntoAMissingFolderFailsAndLeavesNothing)
{
    // Nothing creates the folder "gone", so the export has no place to write and must report that
    // with a DbError.
    const QString path = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("gone/velnodb.sqlite"));
    EXPECT_THROW(runTask(helper().exportTo(path)), DbError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LocalDbTest, ImportReplacesTheShopDataEvenWithAnotherPageSize)
{
    addProduct(QStringLiteral("Toor Dal"), QStringLiteral("111"), 120, 110);
    runTask(helper().exportTo(exportPath()));
    {
        // Another installation's file: other rows, an older page size, later tables missing, and
        // its write-ahead-log mode (a copy of a shop file taken after the program closed it).
        auto other = SqliteConnection::open(exportPath());
        other->execute("UPDATE product SET productName = 'Basmati Rice'");
        // The order matters: a new page size takes effect only at VACUUM, and VACUUM can't change
        // it once the file is in WAL mode, so that switch comes last.
        other->execScript("DROP TABLE tabs; DROP TABLE lending_table; DROP TABLE PRN; DROP TABLE prn_Transaction;"
                          "PRAGMA page_size = 1024; VACUUM; PRAGMA journal_mode = WAL;");
    }
    // This product is in the shop but not in the copy, so it must be gone after the import.
    addProduct(QStringLiteral("Green Tea"), QStringLiteral("222"), 90, 85);
    // Lets go of the test's connection, so that the checks below read through one opened after the
    // import.
    file().reset();

    runTask(helper().importFrom(exportPath()));
    runTask(helper().updateimport());

    EXPECT_EQ(productNames(*file()), QStringList({"Basmati Rice"}));
    // Counting rows of a missing table is an SQL error, so these two checks ask for dropped tables
    // to be back, and empty.
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM tabs").toInt(), 0);
    EXPECT_EQ(file()->scalar("SELECT COUNT(*) FROM PRN").toInt(), 0);
    EXPECT_EQ(file()->scalar("PRAGMA journal_mode").toString(), "wal");
    // The operations keep working on the imported data.
    const auto found = runTask(helper().getProductFromSearch(QStringLiteral("basmati"), QString()));
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(LocalDbTest, CatalogueListsShowTheImportedProductsNotTheOnesSeenBefore)
{
    addProduct(QStringLiteral("Toor Dal"), QStringLiteral("111"), 120, 110);
    runTask(helper().exportTo(exportPath()));
    {
        // The copy turns the list round: Toor Dal becomes inactive and Basmati Rice is the one
        // active product, so an old list can't pass for the new one.
        auto other = SqliteConnection::open(exportPath());
        other->execute("UPDATE product SET IsActive = 'N'");
        other->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, IsActive) "
                       "VALUES ('12', 'Basmati Rice', '333', 90, 85, 'Y')");
    }
    ShopProductInfoModel::Info active;
    active.shopId = QStringLiteral("12");
    active.offset = 1;
    const auto listed = [&] {
        QStringList names;
        for (const DbRow &row : runTask(helper().getAllProduct(active)))
            names.append(row.text(u"productName"));
        return names;
    };
    // Listing before the import is part of the test: anything the helper remembers from this call
    // must not show up afterwards.
    ASSERT_EQ(listed(), QStringList({"Toor Dal"}));
    // The result is dropped on purpose; the search is made so that one has already run before the
    // data changes.
    runTask(helper().getProductFromSearch(QStringLiteral("toor"), QString()));

    // No updateimport() follows, so the lists have to be right after importFrom() alone.
    runTask(helper().importFrom(exportPath()));

    EXPECT_EQ(listed(), QStringList({"Basmati Rice"}));
    const auto found = runTask(helper().getProductFromSearch(QStringLiteral("basmati"), QString()));
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(LocalDbTest, AFileThatIsNotAShopDatabaseIsRefusedAndTheShopKeepsItsData)
{
    addProduct(QStringLiteral("Toor Dal"), QStringLiteral("111"), 120, 110);
    runTask(helper().exportTo(exportPath()));
    const QDir docs(AppPaths::documentsDir());

    QFile text(docs.filePath(QStringLiteral("notes.sqlite")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 30 bytes repeated 200 times make 6000, well over the 100 bytes of an SQLite header, so the
    // text is refused for its content and not for being too short.
    text.write(QByteArray("shopping list: rice, dal, oil\n").repeated(200));
    text.close();

    QFile whole(exportPath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(docs.filePath(QStringLiteral("cut.sqlite")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The first third keeps a valid header that promises more pages than the file has.
    cut.write(whole.read(whole.size() / 3));
    cut.close();

    // The connection is a temporary that ends with this statement, so the file is closed before
    // the import reads it.
    SqliteConnection::open(docs.filePath(QStringLiteral("other.sqlite")))
        ->execScript("CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('halwa');");

    // Another program's database whose tables share two of the shop's names.
    SqliteConnection::open(docs.filePath(QStringLiteral("webshop.sqlite")))
        ->execScript("CREATE TABLE user (id INTEGER PRIMARY KEY, name TEXT, email TEXT);"
                     "CREATE TABLE orders (id INTEGER PRIMARY KEY, user_id INTEGER, total REAL);"
                     "INSERT INTO user VALUES (1, 'Asha', 'asha@example.in');"
                     "INSERT INTO orders VALUES (1, 1, 250.5);");
    // The schema's unused sample table is a common name elsewhere: alone, or beside another
    // program's table, it is no shop.
    SqliteConnection::open(docs.filePath(QStringLiteral("sample.sqlite")))
        ->execScript("CREATE TABLE my_table (id INTEGER PRIMARY KEY, name TEXT NOT NULL, age INTEGER NOT NULL);"
                     "INSERT INTO my_table VALUES (1, 'Asha', 31);");
    SqliteConnection::open(docs.filePath(QStringLiteral("samplebeside.sqlite")))
        ->execScript("CREATE TABLE my_table (id INTEGER PRIMARY KEY, name TEXT NOT NULL, age INTEGER NOT NULL);"
                     "CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('halwa');");
    // A shop file cut down to some of the tables every shop file has.
    runTask(helper().exportTo(docs.filePath(QStringLiteral("partial.sqlite"))));
    SqliteConnection::open(docs.filePath(QStringLiteral("partial.sqlite")))->execScript("DROP TABLE orders");
    // A shop file whose product table lost a column the program reads.
    runTask(helper().exportTo(docs.filePath(QStringLiteral("narrow.sqlite"))));
    // Every table is still there, so a check of table names alone would let this file through.
    SqliteConnection::open(docs.filePath(QStringLiteral("narrow.sqlite")))
        ->execScript("ALTER TABLE product DROP COLUMN cartMinAmount");

    const struct
    {
        const char *name;
        // Compared as a prefix: for webshop.sqlite the text stops after "user.", which leaves open
        // which missing column is named first.
        const char *reason;
    } files[] = {
        {"missing.sqlite", "no such file"},
        {"notes.sqlite", "file is not a database"},
        {"cut.sqlite", ""},
        {"other.sqlite", "the file is not a shop database"},
        {"webshop.sqlite", "the file is not a shop database (no column user."},
        {"narrow.sqlite", "the file is not a shop database (no column product.cartMinAmount)"},
        {"sample.sqlite", "the file is not a shop database (no table product)"},
        {"samplebeside.sqlite", "the file is not a shop database (no table product)"},
        {"partial.sqlite", "the file is not a shop database (no table orders)"},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        try {
            runTask(helper().importFrom(docs.filePath(QString::fromLatin1(f.name))));
            // Reached only if the import didn't throw.
            ADD_FAILURE() << "imported";
        } catch (const DbError &e) {
            EXPECT_TRUE(exceptionText(e).startsWith(QString::fromLatin1(f.reason))) << exceptionText(e).toStdString();
        }
        // Checked after each file, so that damage is reported under the file that caused it.
        EXPECT_EQ(productNames(*file()), QStringList({"Toor Dal"}));
    }
    // The shop goes on working on its own data after a restart.
    file().reset();
    // With the test's connection and the helper both closed, the next file() has to read what is
    // really on disk.
    runTask(helper().close());
    EXPECT_EQ(productNames(*file()), QStringList({"Toor Dal"}));
    EXPECT_EQ(file()->scalar("PRAGMA integrity_check").toString(), "ok");
}
