/*
 * Checks the credential store by saving and loading sample records in a temporary home, with the
 * file store forced, and once through a real keyring when one answers. The store is a single
 * shared instance, so its folder and keyring switch outlive a test; whoever changes the folder
 * must reset it before the temporary home goes away. Loads and saves are tasks that runTask
 * carries through to a plain result. The expiry check needs no store at all.
 */
#include "backup/credentialstore.h"
#include "runtask.h"
#include "temphome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {
// Only the nine permission bits are kept, so the result compares directly with 0700 or 0600. A
// path that cannot be read gives -1, which equals no mode and so fails the comparison.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Every field is filled, the optional refresh token included. The JSON text in the first test and
// the times in the expiry test repeat these values, so they must change together.
DriveCredentials sample()
{
    DriveCredentials c;
    c.type = QStringLiteral("Bearer");
    c.data = QStringLiteral("access-token-1");
    c.expiry = QStringLiteral("2026-12-14T10:00:00.000Z");
    c.refreshToken = QStringLiteral("refresh-token-1");
    c.scopes = QStringList{QStringLiteral("https://www.googleapis.com/auth/drive.file"),
                           QStringLiteral("https://www.googleapis.com/auth/userinfo.email")};
    return c;
}

class FileStoreTest : public ::testing::Test
{
protected:
    FileStoreTest()
    {
        CredentialStore::setFolder(home.path() + QStringLiteral("/appdata/credentials"));
        // With the keyring off, the tests reach the file store even on a desktop where a secret
        // service is running.
        CredentialStore::instance().setKeyringAllowed(false);
    }
    ~FileStoreTest() override
    {
        // The instance outlives the fixture, so both settings are put back for the tests that
        // follow. This body runs before home is destroyed.
        CredentialStore::instance().setKeyringAllowed(true);
        CredentialStore::setFolder(QString());
    }
    static CredentialStore &store() { return CredentialStore::instance(); }

    // Members are built before the constructor body runs, which is why home.path() can already be
    // used there.
    TempHome home;
};
}

TEST_F(FileStoreTest, ARecordIsKeptWholeInAFileOnlyTheUserCanRead)
{
    // With nothing saved yet, load gives an empty optional and does not throw.
    EXPECT_FALSE(runTask(store().load()).has_value());
    runTask(store().save(sample()));
    EXPECT_EQ(store().backend(), CredentialStore::Backend::File);
    EXPECT_EQ(modeOf(CredentialStore::folder()), 0700);
    EXPECT_EQ(modeOf(CredentialStore::filePath()), 0600);
    EXPECT_EQ(QFileInfo(CredentialStore::filePath()).fileName(), "google_credentials.json");

    QFile file(CredentialStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // ordered_json keeps the keys in file order, so the dump below checks order as well as values.
    // Parsing first leaves the file's white space out of the comparison.
    const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
    EXPECT_EQ(json.dump(), R"({"type":"Bearer","data":"access-token-1","expiry":"2026-12-14T10:00:00.000Z",)"
                           R"("refreshToken":"refresh-token-1","scopes":["https://www.googleapis.com/auth/drive.file",)"
                           R"("https://www.googleapis.com/auth/userinfo.email"]})");
    file.close();

    DriveCredentials second = sample();
    second.data = QStringLiteral("access-token-2");
    // The first record had a refresh token. It must not survive in the second, so a save replaces
    // the record and does not merge into it.
    second.refreshToken.reset();
    runTask(store().save(second));
    EXPECT_EQ(runTask(store().load()), second);
    // Hidden files are listed too, so a temporary file left behind by a save would show up here.
    EXPECT_EQ(QDir(CredentialStore::folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"google_credentials.json"}));
}

TEST_F(FileStoreTest, AnUnreadableRecordCountsAsNone)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not JSON", "ya29.only-a-token"},
        {"a field missing", R"({"type":"Bearer","expiry":"2026-12-14T10:00:00Z","refreshToken":null,"scopes":[]})"},
        {"a field of the wrong type", R"({"type":"Bearer","data":5,"expiry":"x","refreshToken":null,"scopes":[]})"},
        {"cut short", R"({"type":"Bearer","data":"abc","exp)"},
    };
    // QFile does not create folders, and no save has run in this test that could have made this
    // one.
    QDir().mkpath(CredentialStore::folder());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(CredentialStore::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_FALSE(runTask(store().load()).has_value());
    }
}

TEST(CredentialExpiry, AnExpiryThatCannotBeReadCountsAsExpired)
{
    DriveCredentials c = sample();
    // One second before the sample's expiry of 10:00:00; adding 2 seconds below gives 10:00:01,
    // just past it.
    const QDateTime before = QDateTime(QDate(2026, 12, 14), QTime(9, 59, 59), Qt::UTC);
    EXPECT_FALSE(c.expiredAt(before));
    EXPECT_TRUE(c.expiredAt(before.addSecs(2)));
    c.expiry = QStringLiteral("soon");
    // The same moment at which the readable expiry was still valid.
    EXPECT_TRUE(c.expiredAt(before));
}

// Runs only where a secret service answers on the session bus (for example this program
// started under dbus-run-session with gnome-keyring-daemon); the file store runs everywhere.
TEST(KeyringStore, ARecordGoesToTheKeyringAndLeavesNoFile)
{
    TempHome home;
    CredentialStore::setFolder(home.path() + QStringLiteral("/appdata/credentials"));
    CredentialStore &store = CredentialStore::instance();
    store.setKeyringAllowed(true);
    store.setKeyringTimeout(std::chrono::seconds(3));
    // The guard also runs on the early returns of the skip and of a failed ASSERT. Declared after
    // home, it resets the folder before the home is removed.
    const auto cleanup = qScopeGuard([] { CredentialStore::setFolder(QString()); });
    // The load comes first because the test reads from backend() which store answered; its result
    // does not matter here.
    runTask(store.load());
    if (store.backend() != CredentialStore::Backend::Keyring)
        GTEST_SKIP() << "no secret service answers on this computer";

    // A record in the file store first: saving to the keyring removes it.
    QDir().mkpath(CredentialStore::folder());
    QFile stale(CredentialStore::filePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("{}");
    stale.close();
    runTask(store.save(sample()));
    EXPECT_FALSE(QFile::exists(CredentialStore::filePath()));
    // The file is gone by now, so an equal record can only have come from the keyring.
    EXPECT_EQ(runTask(store.load()), sample());
}
