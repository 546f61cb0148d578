/*
 * Checks the life of the cart store's file: when it is created, what happens to files at other
 * versions, how it closes and reopens, and how its tables are declared. The store opens its file
 * at the first statement, so a test can prepare or alter the file beforehand through a raw
 * connection. Inner scopes end one store or connection before the next opens the same file. The
 * number kept in the file as its user version decides between keeping and remaking the tables.
 */
#include "cartfixtures.h"
#include "cartstore/cartsqlite.h"
#include "cartstore/cartstoreerror.h"
#include "temphome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Spells out the path the store is expected to choose by itself; the raw connections depend on the
// two agreeing.
QString storePath(const TempHome &home)
{
    return home.documents() + QStringLiteral("/mydatabseoffline12.sqlite");
}

// A file as an older (or newer) program left it: the billing table with one line, at a version.
void writeOldFile(const QString &path, qint64 version)
{
    // The tables have far fewer columns than today's, and the PRN table is absent, so remaking
    // them must cope with a missing table. The connection is local and gone before the store opens
    // the file.
    CartSqlite::Connection db(path);
    db.exec(QStringLiteral("CREATE TABLE product_table (product_name TEXT NOT NULL, cart_no INTEGER NOT NULL)"));
    db.exec(QStringLiteral("CREATE TABLE grn_product_table (id INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT)"));
    db.exec(QStringLiteral("INSERT INTO product_table VALUES ('old', 1)"));
    db.exec(QStringLiteral("INSERT INTO grn_product_table (barcode) VALUES ('old')"));
    db.setUserVersion(version);
}

// Reads through a connection of its own, so it sees what is really in the file and not what the
// store remembers.
qint64 fileVersion(const QString &path)
{
    CartSqlite::Connection db(path);
    return db.userVersion();
}
}

TEST(CartStoreFile, OpensAtTheFirstStatementInTheDocumentsFolder)
{
    TempHome home;
    {
        Database store;
        // Constructing the store touches no file; the count on the next line is what creates it.
        EXPECT_FALSE(QFileInfo::exists(storePath(home)));
        EXPECT_EQ(store.numProductInCart(1), 0);
        EXPECT_EQ(store.filePath(), storePath(home));
        EXPECT_TRUE(store.getAllGrnCartProduct().empty());
        EXPECT_TRUE(store.getAllPrnCartProduct().empty());
    }
    EXPECT_EQ(fileVersion(storePath(home)), 19);
}

TEST(CartStoreFile, AFileAtTheCurrentVersionKeepsItsLinesAcrossAReopen)
{
    TempHome home;
    {
        Database store;
        store.insertProductEntries(billingLine(1, QStringLiteral("10"), 50));
        store.insertGrnProduct(grnValues(50, 4, QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("0")));
        store.insertPrnProduct(grnValues(100, 2, QStringLiteral("0"), QStringLiteral("18"), QStringLiteral("0")));
    }
    // A new object on the same path, so these lines can only have come from the file.
    Database reopened;
    EXPECT_EQ(reopened.getAllCartProduct(1).size(), 1u);
    EXPECT_EQ(reopened.getAllGrnCartProduct().size(), 1u);
    EXPECT_EQ(reopened.getAllPrnCartProduct().size(), 1u);
}

class OtherVersion : public ::testing::TestWithParam<qint64>
{};

TEST_P(OtherVersion, DropsAndRemakesTheThreeTables)
{
    TempHome home;
    writeOldFile(storePath(home), GetParam());
    Database store;
    // The old line was in cart 1, so an empty cart 1 shows that it went with its table.
    EXPECT_TRUE(store.getAllCartProduct(1).empty());
    EXPECT_TRUE(store.getAllGrnCartProduct().empty());
    // The tables are this version's: a full line goes in.
    store.insertProductEntries(billingLine(1, QStringLiteral("10"), 50));
    EXPECT_EQ(store.getAllCartProduct(1).size(), 1u);
    EXPECT_EQ(fileVersion(storePath(home)), 19);
}

// Two older versions and a newer one: 20 is treated like 1 and 18, so going back to this version
// also loses the stored lines.
INSTANTIATE_TEST_SUITE_P(Versions, OtherVersion, ::testing::Values(1, 18, 20));

TEST(CartStoreFile, AFileWithoutVersionKeepsTablesItAlreadyHolds)
{
    TempHome home;
    {
        Database first;
        first.insertProductEntries(billingLine(2, QStringLiteral("10"), 50));
    }
    {
        CartSqlite::Connection raw(storePath(home));
        // Zero is what SQLite reports for a file whose version was never set. The store then
        // creates only what is missing and must neither fail on nor drop tables that exist.
        raw.setUserVersion(0);
    }
    Database store;
    EXPECT_EQ(store.getAllCartProduct(2).size(), 1u);
    EXPECT_EQ(fileVersion(storePath(home)), 19);
}

TEST(CartStoreFile, AFileThatCannotBeOpenedFailsEveryStatement)
{
    TempHome home;
    // No folder can be made under /proc, not even by root. The constructor still succeeds, because
    // opening waits for the first statement.
    Database store(QStringLiteral("/proc/velno-no-such-folder/cart.sqlite"));
    EXPECT_THROW(store.numProductInCart(1), CartStoreError);
    // A second statement must fail as well: the failed opening must not leave the store looking
    // open.
    EXPECT_THROW(store.getAllGrnCartProduct(), CartStoreError);
}

TEST(CartStoreFile, AFileOfThisVersionMadeBeforeTheCatalogueColumnGainsItAndKeepsItsLines)
{
    TempHome home;
    {
        Database store;
        store.insertProductEntries(billingLine(1, QStringLiteral("10"), 50));
        store.insertGrnProduct(grnValues(50, 4, QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("0")));
    }
    {
        CartSqlite::Connection raw(storePath(home));
        // The version stays at 19, so the number alone does not reveal the gap; the store has to
        // look at the columns themselves.
        raw.exec(QStringLiteral("ALTER TABLE grn_product_table DROP COLUMN catelog_id"));
    }
    Database store;
    ASSERT_EQ(store.getAllGrnCartProduct().size(), 1u);
    // The old line has no value for the regained column and reads as absent.
    EXPECT_FALSE(store.getAllGrnCartProduct().front().catelogId);
    EXPECT_EQ(store.getAllCartProduct(1).size(), 1u);
    GrnLineValues opened = grnValues(60, 1, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"));
    opened.catelogId = QStringLiteral("7");
    const qint64 id = store.insertGrnProduct(opened);
    opened.quantity = 3;
    // Both the insert and the update have to write the regained column, so the id must still be
    // there after the quantity changes to 3.
    EXPECT_EQ(store.updateGrnProduct(opened, id), 1);
    const auto lines = store.getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back().catelogId, QStringLiteral("7"));
    EXPECT_EQ(lines.back().quantity, 3.0);
    EXPECT_EQ(fileVersion(storePath(home)), 19);
}

TEST(CartStoreFile, CloseReopensFromTheDocumentsFolderOfTheMoment)
{
    // Held by pointer so that this home can be removed midway, while the store object lives on.
    auto first = std::make_unique<TempHome>();
    Database store;
    store.insertProductEntries(billingLine(1, QStringLiteral("10"), 50));
    auto total = store.watchCartTotal(1);
    store.close();
    TempHome second;
    first.reset();
    // The 50 was stored in the first home's file; the new one starts empty.
    EXPECT_EQ(store.numProductInCart(1), 0);
    EXPECT_EQ(store.filePath(), storePath(second));
    store.insertProductEntries(billingLine(1, QStringLiteral("11"), 7));
    // The watch was made before close() and must follow the store to its new file: 7, not the old
    // 50 and not 57.
    EXPECT_EQ(*total->result(), 7);
}

TEST(CartStoreFile, TablesAreDeclaredWithTheirDefaultsAndKeys)
{
    TempHome home;
    Database store;
    // Any statement would do; it makes the store create its file and tables before the raw
    // connection looks.
    store.numProductInCart(1);
    CartSqlite::Connection raw(storePath(home));
    // SQLite keeps the CREATE statement as text, so the checks below depend on its exact wording
    // and column order.
    auto statement = raw.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
    statement.bind({QStringLiteral("grn_product_table")});
    ASSERT_TRUE(statement.step());
    const QString sql = statement.text(0);
    EXPECT_TRUE(sql.contains(QStringLiteral("measure_unit TEXT NOT NULL, id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT")));
    EXPECT_TRUE(sql.contains(QStringLiteral("description TEXT NULL")));
    EXPECT_TRUE(sql.contains(QStringLiteral("child_position TEXT NOT NULL DEFAULT '-1'")));
    EXPECT_TRUE(sql.contains(QStringLiteral("discount REAL NOT NULL DEFAULT 0.0")));
}

TEST(CartStoreFile, AnInsertLackingRequiredColumnsNamesThemAndWritesNothing)
{
    TempHome home;
    Database store;
    GrnProductTableCompanion partial;
    partial.set(&GrnProductTableData::productName, QStringLiteral("Soap"));
    try {
        store.addGrnProduct(partial);
        FAIL() << "insert accepted";
    } catch (const CartStoreError &e) {
        EXPECT_EQ(e.kind(), CartStoreError::Kind::InvalidData);
        // The error names fields as the row type spells them, measureUnit and not measure_unit.
        EXPECT_TRUE(e.text().contains(QStringLiteral("barcode")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("measureUnit")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("productName")));
        // exp_time was not set either, but it has a default and so is not missing.
        EXPECT_FALSE(e.text().contains(QStringLiteral("exp_time")));
    }
    EXPECT_TRUE(store.getAllGrnCartProduct().empty());
}

TEST(CartStoreFile, ColumnsLeftOutTakeTheirDefaults)
{
    TempHome home;
    Database store;
    using D = GrnProductTableData;
    // Sets just the columns that have no default and may not be null; dropping one of them would
    // make the insert throw, as in the test above.
    GrnProductTableCompanion row;
    row.set(&D::measureUnit, QStringLiteral("U"))
        .set(&D::productName, QStringLiteral("Soap"))
        .set(&D::barcode, QStringLiteral("1"))
        .set(&D::parentBarcode, QStringLiteral(""))
        .set(&D::categoryId, QStringLiteral("3"))
        .set(&D::gst, qint64(5))
        .set(&D::hsnNo, QStringLiteral("3401"))
        .set(&D::cess, qint64(0))
        .set(&D::distributorId, QStringLiteral("4"))
        .set(&D::alertOnProductQuantity, QStringLiteral("2"))
        .set(&D::freeProductKey, QStringLiteral("N"))
        .set(&D::quantity, 3.0)
        .set(&D::count, qint64(1))
        .set(&D::parentPosition, qint64(-1))
        .set(&D::total, 30.0)
        .set(&D::mrp, 12.0)
        .set(&D::sellingPrice, 11.0)
        .set(&D::rouge, QStringLiteral("N"));
    const qint64 id = store.addGrnProduct(row);
    const auto lines = store.getAllGrnCartProduct();
    ASSERT_EQ(lines.size(), 1u);
    const D &line = lines.front();
    // The id returned by the insert is the key of the stored row, which later updates use to name
    // the line.
    EXPECT_EQ(line.id, id);
    EXPECT_EQ(line.isOfferOnProduct, QStringLiteral("N"));
    EXPECT_EQ(line.free, QStringLiteral("N"));
    EXPECT_EQ(line.exp_time, QStringLiteral("2099-12-31"));
    EXPECT_EQ(line.childPosition, QStringLiteral("-1"));
    EXPECT_EQ(line.offerPerProduct, QStringLiteral("1"));
    EXPECT_EQ(line.discount, 0.0);
    EXPECT_EQ(line.purchasePrice, 0.0);
    // This column has no default but may be null, so it reads back as absent.
    EXPECT_FALSE(line.description.has_value());
}
