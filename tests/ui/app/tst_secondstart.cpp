// The program itself, started twice on one shop: the second start is refused before it opens
// anything, a start after the first was killed runs as usual, and a start removes what a
// killed export or import left.
#include "../../core/printing/receiptfixtures.h"
#include "../counter/counterfixture.h"

#include "common/singleinstance.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString alreadyRunning = QStringLiteral("already running");

/// Every file of the home but the lock: its size, modification time and content.
std::map<QString, QString> filesOf(const QString &home)
{
    std::map<QString, QString> files;
    QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == SingleInstance::lockPath())
            continue;
        QFile file(path);
        const QFileInfo info(path);
        QString state = QString::number(info.size()) + u' '
            + QString::number(info.lastModified().toMSecsSinceEpoch());
        if (file.open(QIODevice::ReadOnly))
            state += u' ' + QString::fromLatin1(QCryptographicHash::hash(file.readAll(),
                                                                         QCryptographicHash::Sha1).toHex());
        files[QDir(home).relativeFilePath(path)] = state;
    }
    return files;
}

class SecondStart : public CounterTest
{
protected:
    SecondStart()
    {
        // The owner signed in with a bill in cart 1: a start opens the cart chooser on the shop.
        Preferences::instance().setString(PrefKey::isUserLogin, QStringLiteral("Y"));
        shopFile();
        runTask(Databasehelper::instance().close());
        {
            Database carts(home.documents() + u'/' + QString::fromLatin1(Database::fileName));
            ProductTableData row = receiptRow(QStringLiteral("Moong Dal"), 3, 110, 105);
            row.cartNo = 1;
            carts.insertProductEntries(row);
        }
        QDir().mkpath(home.path() + QStringLiteral("/run"));
        QFile::setPermissions(home.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~SecondStart() override
    {
        for (QProcess *p : {&first, &second, &third}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void start(QProcess &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("VELNO_DOCUMENTS_DIR"), home.documents());
        env.insert(QStringLiteral("VELNO_PREFERENCES_FILE"), AppPaths::preferencesFile());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(VELNO_BINARY_DIR "/velnopos"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    /// The program holding the lock of the home, by its process id; 0 when none.
    qint64 lockHolder() const
    {
        QLockFile lock(SingleInstance::lockPath());
        qint64 pid = 0;
        QString host, app;
        return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
    }

    /// Waits until `program` holds the lock and has settled on its first screen.
    bool runsOnTheShop(QProcess &program)
    {
        if (!QTest::qWaitFor([&] { return lockHolder() == program.processId(); }, 15000))
            return false;
        QTest::qWait(1500);
        return program.state() == QProcess::Running;
    }

    static QString errorsOf(QProcess &program)
    {
        return QString::fromLocal8Bit(program.readAllStandardError());
    }

    QProcess first, second, third;
};

} // namespace

TEST_F(SecondStart, IsRefusedWithoutTouchingTheShopAndAStartAfterAKillRuns)
{
    start(first);
    ASSERT_TRUE(runsOnTheShop(first)) << errorsOf(first).toStdString();
    const auto before = filesOf(home.path());
    ASSERT_TRUE(before.count(QStringLiteral("Documents/VelnoPosData/VelnoDb.sqlite")));
    ASSERT_TRUE(before.count(QStringLiteral("Documents/") + QString::fromLatin1(Database::fileName)));
    ASSERT_TRUE(before.count(QDir(home.path()).relativeFilePath(AppPaths::preferencesFile())));

    start(second);
    QString said;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        said += errorsOf(second);
        return said.contains(alreadyRunning);
    }, 15000)) << said.toStdString();
    QTest::qWait(500);
    EXPECT_EQ(filesOf(home.path()), before);
    EXPECT_EQ(lockHolder(), first.processId());
    second.kill();
    second.waitForFinished(5000);

    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    start(third);
    EXPECT_TRUE(runsOnTheShop(third)) << errorsOf(third).toStdString();
    EXPECT_FALSE(errorsOf(third).contains(alreadyRunning));
}

// An export or an import killed while it copied the shop file left its unfinished copy (and
// SQLite's journal of it) in the documents folder: the next start removes them, and keeps what a
// screen named (a finished export, the data an import replaced) and the shop's other files.
TEST_F(SecondStart, AStartRemovesTheUnfinishedCopiesOfAKilledExportOrImport)
{
    const QDir documents(home.documents());
    const QStringList unfinished = {QStringLiteral(".velnopos-unfinished-velnodb-replaced-2026-12-17_10-00-00.sqlite"),
                                    QStringLiteral(".velnopos-unfinished-velnodb-replaced-2026-12-17_10-00-00.sqlite-journal"),
                                    QStringLiteral(".velnopos-unfinished-velnodb.sqlite")};
    // A person's files whose names an older clean-up matched stay too.
    const QStringList kept = {QStringLiteral("velnodb-replaced-2026-12-16_09-00-00.sqlite"),
                              QStringLiteral("velnodb.sqlite"), QStringLiteral("velnodb notes.partial.txt"),
                              QStringLiteral("velnodb.sqlite.partial"), QStringLiteral("Velnodb.sqlite.PARTIAL")};
    for (const QString &name : unfinished + kept) {
        QFile file(documents.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3");
    }

    start(first);
    ASSERT_TRUE(runsOnTheShop(first)) << errorsOf(first).toStdString();
    for (const QString &name : unfinished)
        EXPECT_FALSE(documents.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(documents.exists(name)) << name.toStdString();
}
