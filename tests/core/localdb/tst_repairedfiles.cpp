// Shop files that reach the program otherwise than as it wrote them: rebuilt with the sqlite3
// client (which leaves the user version at 0), or left by an import that ended between
// replacing the data and adding the tables the file lacked. Each must open, at every start,
// with its products, and billing and the reports must work on it.
#include "localdbfixture.h"
#include "checkoutbuilders.h"

#include "admin/staffpassword.h"
#include "records/admin.h"
#include "records/shopreports.h"

#include <QDate>
#include <QProcess>

namespace {
// Runs the sqlite3 client on `file` with `input` on its standard input; answers its output.
QByteArray sqliteClient(const QString &file, const QByteArray &input, const QStringList &options = {})
{
    // Needs the sqlite3 client on the machine's search path. The options go before the file name,
    // as its command line expects.
    QProcess client;
    client.start(QStringLiteral("sqlite3"), options + QStringList{file});
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that answers something.
    EXPECT_TRUE(client.waitForStarted(10000));
    client.write(input);
    // Ends the client's input. Without it the client would wait for more commands until the time
    // limit below runs out.
    client.closeWriteChannel();
    EXPECT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    return client.readAllStandardOutput();
}

// How the file came to be what it is.
enum class Repair { Clone, Dump, VersionZero, NoneButTableDropped };
// How it reached the shop file.
enum class Arrival { PutInPlace, Imported, ImportCutOffAfterReplace };

struct Case
{
    // Also the source of the test's name at the end, so two cases must still differ once their
    // punctuation is replaced.
    const char *name;
    Repair repair;
    const char *dropTable; // nullptr: every table kept
    Arrival arrival;
};

// A chosen set, not every combination. Clone, Dump and VersionZero give files with user version 0;
// NoneButTableDropped keeps version 1, so there the missing table is the only thing wrong.
const Case cases[] = {
    {"cloned, put in place", Repair::Clone, nullptr, Arrival::PutInPlace},
    {"cloned, imported", Repair::Clone, nullptr, Arrival::Imported},
    {"dumped and reloaded, imported", Repair::Dump, nullptr, Arrival::Imported},
    {"dumped and reloaded, import cut off", Repair::Dump, nullptr, Arrival::ImportCutOffAfterReplace},
    {"user version set to 0, put in place", Repair::VersionZero, nullptr, Arrival::PutInPlace},
    {"user version set to 0, imported", Repair::VersionZero, nullptr, Arrival::Imported},
    {"cloned without expenses, import cut off", Repair::Clone, "expenses", Arrival::ImportCutOffAfterReplace},
    {"without expenses, import cut off", Repair::NoneButTableDropped, "expenses", Arrival::ImportCutOffAfterReplace},
    {"without tabs and expenses log, import cut off", Repair::NoneButTableDropped, "tabs; DROP TABLE expensesLog",
     Arrival::ImportCutOffAfterReplace},
};

class RepairedFileTest : public LocalDbTest, public ::testing::WithParamInterface<Case>
{
protected:
    QString original() const { return home.path() + QStringLiteral("/original.sqlite"); }
    QString repaired() const { return home.path() + QStringLiteral("/repaired.sqlite"); }

    // The shop as an older version left it: two products, a bill, an expense, and the
    // placeholder staff row with its password in clear.
    void makeOriginal()
    {
        // The dal is sold once here, so the original already holds one bill; the later count of
        // bills builds on that.
        const qint64 dal = addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8901000000011"), 120, 110);
        addProduct(QStringLiteral("Green Tea"), QStringLiteral("8901000000028"), 90, 85);
        sell(dal);
        // Dated today, so that the expense falls into the month the test asks for.
        file()->execute("INSERT INTO expenses (shopId, empId, expenseType, flag, amount, dateEntered, "
                        "paymentMode, IsActive) VALUES (12, 1, 'Tea', 'Debit', 40, ?, 'Cash', 'Y')",
                        {QDate::currentDate().toString(Qt::ISODate)});
        file()->execute("UPDATE multiLogin SET password = 'placeholder-19-char'");
        // Exported while the shop is open, then both connections are closed, so that bringIn() can
        // replace the shop file itself.
        runTask(helper().exportTo(original()));
        file().reset();
        runTask(helper().close());
    }

    // Each sale uses the dal's prices, 120 and 110, even when the tea is sold: the test counts
    // bills and doesn't look at their amounts.
    void sell(qint64 productId)
    {
        const CheckoutResponse checkout = runTask(helper().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {counterLine(productId, 120, 110, 1)})));
        // A failed ASSERT leaves only sell(), not the test that called it.
        ASSERT_EQ(runTask(helper().checkout_update(panelUpdate(checkout))), 1);
    }

    void makeRepaired(const Case &c)
    {
        // QFile::copy refuses to overwrite, and the client would add to a file already there.
        QFile::remove(repaired());
        switch (c.repair) {
        case Repair::Clone:
            // (".recover" would do the same, where the client is built with it.)
            sqliteClient(original(), ".clone " + repaired().toUtf8() + "\n");
            break;
        case Repair::Dump:
            // The inner call answers the original as SQL text, and the outer one runs that text
            // into a new file. The dump doesn't carry the user version, so the new file has 0.
            sqliteClient(repaired(), sqliteClient(original(), ".dump\n"));
            break;
        case Repair::VersionZero:
        // Both start from an exact copy; only VersionZero then changes the version.
        case Repair::NoneButTableDropped:
            ASSERT_TRUE(QFile::copy(original(), repaired()));
            if (c.repair == Repair::VersionZero)
                sqliteClient(repaired(), "PRAGMA user_version = 0;\n");
            break;
        }
        // The text goes into the statement as it stands, so "tabs; DROP TABLE expensesLog" becomes
        // two statements and drops two tables.
        if (c.dropTable)
            sqliteClient(repaired(), "DROP TABLE " + QByteArray(c.dropTable) + ";\n");
        // Makes sure the case is what its name says: a sound file, with version 1 only where the
        // repair left the version alone.
        const QByteArray state = sqliteClient(repaired(), "PRAGMA integrity_check; PRAGMA user_version;\n");
        ASSERT_EQ(state, c.repair == Repair::NoneButTableDropped ? "ok\n1\n" : "ok\n0\n");
    }

    void bringIn(const Case &c)
    {
        switch (c.arrival) {
        case Arrival::PutInPlace:
            // A log left from the old file must not stay beside the new one, where SQLite could
            // take it for the new file's own. Removing the main file also makes room for the copy.
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(dbPath() + QString::fromLatin1(suffix));
            ASSERT_TRUE(QFile::copy(repaired(), dbPath()));
            break;
        case Arrival::Imported:
            runTask(helper().importFrom(repaired()));
            runTask(helper().updateimport());
            // Closed again, so that the first start in the test opens the file afresh, as for the
            // other arrivals.
            runTask(helper().close());
            break;
        case Arrival::ImportCutOffAfterReplace: {
            // The data replaced as the import does it, and the program gone before anything else.
            auto shop = SqliteConnection::open(dbPath());
            auto source = SqliteConnection::openReadOnly(repaired());
            // Works on the connections directly, without the helper, so nothing that normally
            // follows the replacement is run. Both connections close at the end of the block.
            shop->replaceFrom(*source);
            break;
        }
        }
    }
};
}

TEST_P(RepairedFileTest, OpensAtEveryStartWithItsProductsAndBillingAndReportsWork)
{
    const Case &c = GetParam();
    makeOriginal();
    makeRepaired(c);
    bringIn(c);

    // The first start may have to mend the file; the second must cope with what the first one
    // left.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        runTask(helper().databse());
        SqliteConnection &db = *file();
        // Files that came in with version 0 must have been raised to 1 by the opening.
        EXPECT_EQ(db.userVersion(), 1);
        // The list has 26 names, so a single table still missing brings the count down to 25 and
        // fails.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('my_table', "
                            "'product', 'supplier_detail', 'grn', 'grn_Transaction', 'user', 'payment_modes', "
                            "'paymentMode', 'gst_detail', 'cart', 'user_shop_relation', 'product_user_action', "
                            "'orders', 'category', 'expenses', 'multiLogin', 'expensesLog', 'roles', "
                            "'accessible_tab', 'tabs', 'favouriteProduct', 'printer', 'damageProduct', 'PRN', "
                            "'prn_Transaction', 'lending_table')")
                      .toInt(),
                  26);
        QStringList names;
        for (const DbRow &row : db.select("SELECT productName FROM product ORDER BY productCatelogId"))
            names.append(row.text(u"productName"));
        EXPECT_EQ(names, QStringList({"Toor Dal", "Green Tea"}));
        // Exactly 6 at both starts: filling the table must neither be left out nor happen twice.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM paymentMode").toInt(), 6);
        const QString password = db.scalar("SELECT password FROM multiLogin WHERE stafId = 1").toString();
        EXPECT_TRUE(StaffPassword::matches(QStringLiteral("placeholder-19-char"), password)) << password.toStdString();

        // Looked up by barcode, so the test doesn't depend on which id the tea has after the
        // repair.
        const qint64 tea = db.scalar("SELECT productCatelogId FROM product WHERE barcode = '8901000000028'").toLongLong();
        sell(tea);
        SettlementReportModel::Info today;
        today.shopId = QStringLiteral("12");
        today.startDate = QDate::currentDate().toString(Qt::ISODate);
        // One bill from the original and one from each start so far: 2 at the first start, 3 at
        // the second.
        EXPECT_EQ(runTask(helper().getSettlementReport(today)).no_of_billing, QString::number(start + 1));
        ShopExpenses::Info month;
        month.shopId = QStringLiteral("12");
        month.month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
        const auto expenses = runTask(helper().getShopExpense(month)).records.value_or(std::vector<ShopExpenses::Records>());
        // The expense is lost only where the dropped text begins with "expenses". The case that
        // starts with "tabs" drops expensesLog but keeps the expense, so it expects 1.
        EXPECT_EQ(expenses.size(), c.dropTable && QByteArray(c.dropTable).startsWith("expenses") ? 0u : 1u);

        // Closes the test's connection and then the helper, which ends this start and lets the
        // next one open the file from disk.
        file().reset();
        runTask(helper().close());
    }
    // A last look with the client and not the program's own code, at the closed file: sound,
    // version 1, two products.
    EXPECT_EQ(sqliteClient(dbPath(), "PRAGMA integrity_check; PRAGMA user_version; SELECT COUNT(*) FROM product;\n"),
              "ok\n1\n2\n");
}

INSTANTIATE_TEST_SUITE_P(SqliteClientAndCutOffImports, RepairedFileTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced: "cloned, put in place" becomes
                             // "cloned__put_in_place".
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
