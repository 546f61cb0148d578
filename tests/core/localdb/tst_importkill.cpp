// An import killed at any moment must leave a shop file that opens, passes the full check and
// holds either the old data or the new, never a mix. The import runs in a child process (this
// test program again, running only ImportUnderKill.Child), which is killed with SIGKILL.
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "runtask.h"
#include "temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
constexpr char childVariable[] = "VELNO_IMPORT_KILL_CHILD";
constexpr int newProducts = 250000;

QString shopFile(const QString &documents)
{
    return documents + QStringLiteral("/VelnoPosData/VelnoDb.sqlite");
}

void removeShopFile(const QString &documents)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(shopFile(documents) + QString::fromLatin1(suffix));
}

// Opens the shop file as the program does and tells which data it holds.
QString whatTheShopHolds(const QString &documents)
{
    AppPaths::setDocumentsDir(documents);
    runTask(Databasehelper::instance().databse());
    QString answer;
    {
        auto db = SqliteConnection::open(shopFile(documents));
        const QString check = db->scalar("PRAGMA integrity_check").toString();
        const int products = db->scalar("SELECT COUNT(*) FROM product").toInt();
        const QString first = db->scalar("SELECT productName FROM product ORDER BY productCatelogId LIMIT 1").toString();
        if (check != QLatin1String("ok"))
            answer = QStringLiteral("damaged: ") + check;
        else if (products == 2 && first == QLatin1String("Toor Dal"))
            answer = QStringLiteral("old");
        else if (products == newProducts && first == QLatin1String("New 1"))
            answer = QStringLiteral("new");
        else
            answer = QStringLiteral("mixed: %1 products, first %2").arg(products).arg(first);
    }
    runTask(Databasehelper::instance().close());
    return answer;
}

struct Child
{
    QProcess process;

    void start(const QString &documents, const QString &source)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), documents + u'\n' + source);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ImportUnderKill.Child")});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    /// Waits for a line of the child that starts with `marker`.
    bool waitFor(const char *marker)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            while (process.canReadLine()) {
                if (process.readLine().startsWith(marker))
                    return true;
            }
            if (process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(50);
        }
        return false;
    }
};
}

TEST(ImportUnderKill, Child)
{
    const QString setup = qEnvironmentVariable(childVariable);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the child of ImportUnderKill.TheShopFileHoldsTheOldOrTheNewData";
    const QStringList parts = setup.split(u'\n');
    AppPaths::setDocumentsDir(parts[0]);
    runTask(Databasehelper::instance().databse());
    std::printf("importing\n");
    std::fflush(stdout);
    runTask(Databasehelper::instance().importFrom(parts[1]));
    runTask(Databasehelper::instance().updateimport());
    std::printf("done\n");
    std::fflush(stdout);
    runTask(Databasehelper::instance().close());
}

TEST(ImportUnderKill, TheShopFileHoldsTheOldOrTheNewData)
{
    TempHome home;
    const QString documents = home.documents();
    const QString oldCopy = home.path() + QStringLiteral("/old.sqlite");
    const QString source = home.path() + QStringLiteral("/new.sqlite");

    // The old shop: a file the program made, with two products, closed (no log beside it).
    runTask(Databasehelper::instance().databse());
    {
        auto db = SqliteConnection::open(shopFile(documents));
        for (const char *name : {"Toor Dal", "Green Tea"})
            db->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice) VALUES ('12', ?, '1', 100, 90)",
                        {QString::fromLatin1(name)});
    }
    runTask(Databasehelper::instance().exportTo(source));
    runTask(Databasehelper::instance().close());
    ASSERT_TRUE(QFile::copy(shopFile(documents), oldCopy));

    // The new shop: a large file, so that the import takes a while.
    {
        auto db = SqliteConnection::open(source);
        db->execScript("DELETE FROM product");
        db->execute(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
            "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, description) "
            "SELECT '12', 'New ' || x, printf('%013d', x), 100, 90, hex(randomblob(100)) FROM n",
            {newProducts});
    }

    const auto restoreOld = [&] {
        removeShopFile(documents);
        ASSERT_TRUE(QFile::copy(oldCopy, shopFile(documents)));
    };

    // How long one import takes from the child's start of it to its end.
    restoreOld();
    qint64 duration = 0;
    {
        Child child;
        child.start(documents, source);
        ASSERT_TRUE(child.waitFor("importing"));
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(child.waitFor("done"));
        duration = timer.elapsed();
        child.process.waitForFinished(10000);
    }
    EXPECT_EQ(whatTheShopHolds(documents), "new");
    RecordProperty("import_ms", int(duration));

    int oldSeen = 0;
    int newSeen = 0;
    // Ten moments over the whole import, closer together at its end, where the check has
    // finished and the pages are being replaced.
    const double moments[] = {0, 0.2, 0.4, 0.6, 0.8, 0.84, 0.88, 0.92, 0.96, 1.0};
    for (double moment : moments) {
        SCOPED_TRACE(moment);
        restoreOld();
        Child child;
        child.start(documents, source);
        ASSERT_TRUE(child.waitFor("importing"));
        QThread::msleep(static_cast<unsigned long>(double(duration) * moment));
        child.process.kill();
        child.process.waitForFinished(10000);
        const QString holds = whatTheShopHolds(documents);
        EXPECT_TRUE(holds == QLatin1String("old") || holds == QLatin1String("new")) << holds.toStdString();
        (holds == QLatin1String("old") ? oldSeen : newSeen)++;
    }
    RecordProperty("killed_with_old_data", oldSeen);
    RecordProperty("killed_with_new_data", newSeen);
}
