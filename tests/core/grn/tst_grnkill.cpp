// A GRN save killed at any moment leaves the shop file with all of that GRN or none of it.

#include "localdb/grnoperations.h"
#include "localdb/localschema.h"
#include "localdb/sqliteconnection.h"
#include "records/grn.h"
#include "temphome.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int linesPerGrn = 400;

SaveGrnModel::Info largeGrn()
{
    SaveGrnModel::Info note;
    note.distributorId = QStringLiteral("1");
    note.InvoiceDate = QStringLiteral("2026-12-10");
    note.invoiceNo = QStringLiteral("BIG");
    note.paid = QStringLiteral("0");
    note.payment = QStringLiteral("Cash");
    note.shopId = QStringLiteral("12");
    note.total = QStringLiteral("1000.0");
    note.chequeNo = QStringLiteral("0");
    for (int i = 0; i < linesPerGrn; ++i) {
        SaveGrnModel::Products p;
        p.barcode = QStringLiteral("89%1").arg(i, 6, 10, QLatin1Char('0'));
        p.productName = QStringLiteral("Item %1").arg(i);
        p.quantity = QStringLiteral("1.0");
        p.purchasePrice = QStringLiteral("5.0");
        p.mrp = QStringLiteral("10.0");
        p.sellingPrice = QStringLiteral("9.0");
        p.gst = QStringLiteral("5");
        p.cess = QStringLiteral("0");
        p.categoryId = QStringLiteral("1");
        p.hsnNo = QStringLiteral("0");
        note.products.push_back(p);
    }
    return note;
}

// The child's work: save GRN after GRN on its own connection until it is killed, writing a
// byte to `stored` after each one has been committed.
[[noreturn]] void saveForever(const QString &path, int stored)
{
    try {
        auto db = SqliteConnection::open(path);
        db->execScript("PRAGMA journal_mode = WAL");
        db->execScript("PRAGMA synchronous = FULL");
        const SaveGrnModel::Info note = largeGrn();
        for (;;) {
            GrnOperations::grnActivity(*db, note);
            const char done = 's';
            if (write(stored, &done, 1) != 1)
                break;
        }
    } catch (...) {
    }
    _exit(3);
}

// Waits until the child reports a stored GRN; false when none came within a minute.
bool waitForStoredGrn(int stored)
{
    pollfd ready{stored, POLLIN, 0};
    char done = 0;
    return poll(&ready, 1, 60'000) == 1 && read(stored, &done, 1) == 1;
}
}

TEST(GrnKill, aKilledSaveLeavesAllOfItsGrnOrNone)
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/VelnoDb.sqlite");
    {
        auto db = SqliteConnection::open(path);
        SqliteTransaction creation(*db);
        LocalSchema::create(*db);
        creation.commit();
        db->execScript("PRAGMA journal_mode = WAL");
    }
    qint64 saved = 0;
    for (int round = 0; round < 6; ++round) {
        int stored[2];
        ASSERT_EQ(pipe(stored), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(stored[0]);
            saveForever(path, stored[1]);
        }
        close(stored[1]);
        // The first GRN of this round is stored whatever the machine's load; the kill then lands
        // at a random moment of the saves that follow.
        const bool oneStored = waitForStoredGrn(stored[0]);
        if (oneStored)
            std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(250)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        close(stored[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(oneStored) << "round " << round << ": no GRN was stored within a minute";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";

        auto db = SqliteConnection::open(path);
        EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const DbRows perGrn = db->select(
            "SELECT transactionId, COUNT(*) AS lines FROM grn GROUP BY transactionId");
        const qint64 ledgerRows = db->scalar("SELECT COUNT(*) FROM grn_Transaction").toLongLong();
        EXPECT_EQ(qint64(perGrn.size()), ledgerRows) << "round " << round;
        for (const DbRow &g : perGrn) {
            EXPECT_EQ(g.value(u"lines").toLongLong(), linesPerGrn) << "GRN " << g.text(u"transactionId").toStdString();
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM grn_Transaction WHERE grnTransactionId = ?",
                                 {g.value(u"transactionId")})
                          .toLongLong(),
                      1);
        }
        // Every saved GRN raised each product by one: stock equals the number of GRNs.
        const DbRows stock = db->select("SELECT DISTINCT quantity FROM product");
        if (!perGrn.empty()) {
            ASSERT_EQ(stock.size(), 1u);
            EXPECT_EQ(stock[0].value(u"quantity").toDouble(), double(perGrn.size()));
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM product").toLongLong(), linesPerGrn);
        } else {
            EXPECT_TRUE(stock.empty());
        }
        // The GRN this round reported stored is there.
        EXPECT_GT(qint64(perGrn.size()), saved) << "round " << round;
        saved = qint64(perGrn.size());
    }
    // The kills came while GRNs were being saved, not before the first one.
    EXPECT_GT(saved, 0);
}
