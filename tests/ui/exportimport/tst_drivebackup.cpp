/*
 * Runs backups and restores of a shop file through the export/import screen against the fake
 * drive, and checks what the user is told, what the drive received and what the shop file holds
 * afterwards. A typical test puts files on the drive, runs one of the screen's coroutines to its
 * end, then reads the snack text and the shop's product names. Tests that expect a restore
 * question go through runAnswering, which also fills keptDialog, so that field must be read before
 * the next call overwrites it. Clock, browser, file picker and replace stage are swapped through
 * static hooks. Table-driven tests share one drive across their cases, so the order of the cases
 * matters.
 */
#include "drivefixture.h"

#include "common/errors.h"
#include "common/preferences.h"
#include "grn/distributorprefkeys.h"
#include "scanning/cartsafterreplace.h"

#include <QScopeGuard>

#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <QUrlQuery>

#include <sys/stat.h>

namespace {
// Returns the permission bits alone, the file type being masked off. A path that cannot be read
// gives -1, which equals no real mode, so a missing file fails the comparison instead of passing
// as mode 0.
int modeOf(const QString &path)
{
    // The word struct is required here: the function stat hides the type of the same name.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

// Follows one backup from consent to upload, then repeats it. The counters of the fixture and of
// the drive are cumulative, so an unchanged count after the second run shows that a step was
// skipped.
TEST_F(DriveTest, TheFirstBackupAsksConsentAndTheSecondUsesTheCache)
{
    runTask(screen->state()._backupToDrive());

    EXPECT_EQ(snack(), "Backup uploaded for owner@shop.in");
    // Two sides are counted: opened is how often the program called the browser hook, consents()
    // is what the drive itself saw.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(drive.consents(), 1);
    EXPECT_EQ(drive.exchanges(), 1) << "the code exchange passed the S256 verifier check";
    EXPECT_EQ(lastPageStatus, 200);
    EXPECT_TRUE(lastPage.contains("Authorization successful.")) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.contains("Application has successfully obtained access credentials"));
    EXPECT_EQ(screen->state().email(), "owner@shop.in");

    // The cache: readable by the user alone.
    EXPECT_EQ(modeOf(CredentialStore::filePath()), 0600);
    // A folder needs the execute bit to be entered, hence 0700 here beside 0600 for the file.
    // Group and others get nothing on either.
    EXPECT_EQ(modeOf(CredentialStore::folder()), 0700);
    const auto cached = runTask(CredentialStore::instance().load());
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->type, "Bearer");
    // Without a refresh token in the cache, an expired access token would lead to a new consent,
    // as the next test shows.
    EXPECT_TRUE(cached->refreshToken.has_value());
    EXPECT_TRUE(cached->expiryTime().isValid());

    // The upload: a checked snapshot under the account's name, metadata naming it only.
    auto files = drive.files();
    // Stops the test when nothing arrived, because files[0] is read right below.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, backupName());
    // Both sides are compared as parsed JSON, so spacing does not matter but an additional field
    // in the metadata would fail.
    EXPECT_EQ(nlohmann::json::parse(files[0].metadata.toStdString()), nlohmann::json({{"name", backupName().toStdString()}}));
    // SQLite opens a path, not a byte array, so the uploaded bytes are first written to a file of
    // their own.
    const QString uploaded = home.path() + QStringLiteral("/uploaded.sqlite");
    writeFile(uploaded, files[0].content);
    {
        auto copy = SqliteConnection::openReadOnly(uploaded);
        EXPECT_EQ(copy->scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(copy->scalar("SELECT COUNT(*) FROM product").toInt(), 2);
        // WAL mode is recorded in the database file itself, so a plain copy of a WAL shop file
        // would answer "wal". "delete" means the upload is complete without a -wal file beside it.
        EXPECT_EQ(copy->scalar("PRAGMA journal_mode").toString(), "delete");
    }
    EXPECT_EQ(leftovers(), QStringList());

    runTask(screen->state()._backupToDrive());
    EXPECT_EQ(snack(), "Backup uploaded for owner@shop.in");
    EXPECT_EQ(opened, 1) << "no second consent";
    // A second backup adds a file of the same name and does not overwrite the first. That is why a
    // restore has to choose among several.
    EXPECT_EQ(drive.files().size(), 2u);
}

// Expiry is reached by moving the program's clock, not by waiting. The consent count goes 1, 1, 2,
// 3 over the four backups: sign-in, refresh, sign-in without a refresh token, sign-in again.
TEST_F(DriveTest, AnExpiredTokenIsRefreshedWithoutConsentOrAsksAgainWithoutARefreshToken)
{
    runTask(screen->state()._backupToDrive());
    ASSERT_EQ(drive.consents(), 1);
    // Two hours ahead puts the token cached a moment ago past its expiry. The hook is static and
    // stays set until it is changed or the fixture clears it.
    DriveSignIn::nowUtc = [] { return QDateTime::currentDateTimeUtc().addSecs(2 * 3600); };

    runTask(screen->state()._backupToDrive());
    EXPECT_EQ(snack(), "Backup uploaded for owner@shop.in");
    EXPECT_EQ(drive.refreshes(), 1);
    EXPECT_EQ(drive.consents(), 1);
    const auto refreshed = runTask(CredentialStore::instance().load());
    ASSERT_TRUE(refreshed.has_value());
    // The new expiry is counted from the shifted clock, so it lies beyond real time plus two
    // hours. The old token's expiry would fail this.
    EXPECT_GT(refreshed->expiryTime(), QDateTime::currentDateTimeUtc().addSecs(2 * 3600));

    // A cache without a refresh token that has expired: consent again, not a failing call.
    drive.setGiveRefreshToken(false);
    // The clock goes back first, so that the next token is issued at real time and the later shift
    // makes it expire. Removing the cache file then forces a sign-in, which this time yields no
    // refresh token.
    DriveSignIn::nowUtc = nullptr;
    QFile::remove(CredentialStore::filePath());
    runTask(screen->state()._backupToDrive());
    ASSERT_EQ(drive.consents(), 2);
    DriveSignIn::nowUtc = [] { return QDateTime::currentDateTimeUtc().addSecs(2 * 3600); };
    runTask(screen->state()._backupToDrive());
    EXPECT_EQ(snack(), "Backup uploaded for owner@shop.in");
    EXPECT_EQ(drive.consents(), 3);
    // One upload for each of the four backups: neither the refresh nor the repeated consent lost
    // or doubled one.
    EXPECT_EQ(drive.files().size(), 4u);
}

// Four files compete. Day 0 is older, day +3 lies in the trash and day +4 bears another account's
// file name, so day +2 with Basmati Rice must win although it is not the newest on the drive.
TEST_F(DriveTest, RestoreTakesTheNewestBackupOutsideTheTrashAfterAsking)
{
    // A fixed moment keeps the question's text predictable: 09:00 UTC on 1 December plus two days
    // is shown as 03-12-2026 14:30, which is UTC+5:30.
    const QDateTime day = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    // shopFileWith exports the open shop and edits the exported copy, so the shop itself keeps its
    // two products while these files are made.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day, shopFileWith(QStringLiteral("Old Rice")));
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day.addDays(2), shopFileWith(QStringLiteral("Basmati Rice")));
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day.addDays(3), shopFileWith(QStringLiteral("Trashed Tea")), true);
    // Same account and the latest date, but a different name: it would be chosen if the restore
    // went by date alone.
    drive.addFile(QStringLiteral("velnoOfflineDbBackup_other_at_shop.in.sqlite"), QStringLiteral("owner@shop.in"),
                  day.addDays(4), shopFileWith(QStringLiteral("Other Oil")));

    // "CANCEL", or a tap beside the question, changes nothing.
    for (const std::optional<QString> &answer : {std::optional<QString>(QStringLiteral("CANCEL")), std::optional<QString>()}) {
        // An empty optional makes runAnswering click near the dialog's corner instead of tapping a
        // button.
        SCOPED_TRACE(answer.value_or(QStringLiteral("tap beside")).toStdString());
        const QString question = runAnswering(screen->state()._restoreFromDrive(), answer);
        // The counts come from both files: one product in the backup, the fixture's two in the
        // shop. The wording follows the number, "1 product" but "0 bills".
        EXPECT_EQ(question, QStringLiteral("Restore from Google Drive|Replace this shop's data with the backup of "
                                           "03-12-2026 14:30?\nThe backup holds 1 product, 0 bills, 0 GRN, 0 expenses;"
                                           " this shop holds 2 products, 0 bills, 0 GRN, 0 expenses.\n"
                                           "A copy of this shop's data is kept in the documents folder first.|RESTORE|CANCEL"));
        EXPECT_EQ(snack(), "Restore cancelled.");
        EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
        // The backup's contents are already known when the question shows, so a refusal must also
        // clear away the downloaded file.
        EXPECT_EQ(leftovers(), QStringList());
    }

    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_EQ(snack(), "Backup restored for owner@shop.in");
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    EXPECT_EQ(shopFile().scalar("PRAGMA integrity_check").toString(), "ok");
    // shopFileWith drops the tabs table from its copy. Without the missing table being added after
    // the restore, this query would fail instead of answering 0.
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM tabs").toInt(), 0) << "missing tables added, empty";
    EXPECT_EQ(leftovers(), QStringList());
}

// Plays two PCs in one process by switching the documents folder and the login mode. The bill
// booked at the start is what an empty backup would wipe out, so it is looked up again at the end.
TEST_F(DriveTest, AnEmployeesBackupNeverEmptiesTheOwnersShop)
{
    const QString bill = saveBill();
    const auto bills = [this] { return shopFile().scalar("SELECT COUNT(*) FROM orders").toInt(); };
    ASSERT_EQ(bills(), 1);

    // The employee's PC: the server mode, a shop file holding only what the login wrote.
    runTask(Databasehelper::instance().close());
    // The shop file is closed before the folder changes, so that the next databse() call opens the
    // one under the employee's folder rather than going on with the owner's.
    const QString employeePc = home.path() + QStringLiteral("/employee-pc");
    QDir().mkpath(employeePc);
    AppPaths::setDocumentsDir(employeePc);
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    runTask(Databasehelper::instance().databse());
    // A category row alone must not count as shop data. It is written over a second connection to
    // the file that databse() has just opened.
    SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"))
        ->execScript("INSERT INTO category (categoryId, Name, shopId) VALUES ('1', 'Grocery', '12')");

    runTask(screen->state()._backupToDrive());
    // The mode is checked before anything else, so the browser is not opened for a backup that
    // would be refused anyway.
    EXPECT_EQ(snack(), ExportImportScreenState::serverModeRefusal);
    EXPECT_EQ(opened, 0) << "no sign-in for a backup that cannot be made";
    // The same file under an owner's login (a new PC) holds nothing to back up either.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    // With the mode back at "Y" the first check passes, and the contents of the file are now the
    // reason for the refusal.
    runTask(screen->state()._backupToDrive());
    EXPECT_EQ(snack(), "Backup refused: this shop file holds no shop data (no products, bills, GRN or expenses)");
    EXPECT_TRUE(drive.files().empty());

    // The owner's PC: the restore finds nothing to put over the shop's data.
    runTask(Databasehelper::instance().close());
    // Back to the owner's folder, where the shop file with the bill still lies. The mode stays "Y"
    // from the step above.
    AppPaths::setDocumentsDir(home.documents());
    // "RESTORE" is ready as the answer, so a question shown by mistake would be accepted and the
    // checks below would catch the lost data.
    const QString question = runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_EQ(question, QString());
    EXPECT_EQ(snack(), "No backup found for owner@shop.in");
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(shopFile().scalar("SELECT status FROM orders WHERE ordersId = ?", {bill}).toString(), "purchased");
    EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
}

// Files without shop data are skipped however new they are, and a restore that goes through first
// puts a copy of the current data in the documents folder. The three stages build on each other:
// nothing usable, one usable file, then a second restore.
TEST_F(DriveTest, ARestorePassesOverBackupsWithoutShopDataAndKeepsWhatItReplaces)
{
    const QString bill = saveBill();
    const QDateTime day = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    // What an older program uploaded from a PC in the server mode, twice.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day.addDays(1), shopFileWith(QString()));
    // An empty product name makes shopFileWith leave out the product row, so the file holds no
    // products, orders or other shop data.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day.addDays(2), shopFileWith(QString()));

    EXPECT_EQ(runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE")), QString());
    // This differs from "No backup found": files of the right name exist, but none of them is
    // worth restoring.
    EXPECT_EQ(snack(), "No backup with shop data found for owner@shop.in");
    EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
    EXPECT_EQ(leftovers(), QStringList());

    // Dated day 0, so older than both empty files at +1 and +2. The restore has to go past them,
    // and the question reports exactly those two.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day, shopFileWith(QStringLiteral("Basmati Rice")));
    const QString question = runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    // The shop side now reads "1 bill" because of saveBill, and 09:00 UTC on day 0 appears as
    // 01-12-2026 14:30.
    EXPECT_EQ(question, QStringLiteral("Restore from Google Drive|Replace this shop's data with the backup of "
                                       "01-12-2026 14:30?\nThe backup holds 1 product, 0 bills, 0 GRN, 0 expenses;"
                                       " this shop holds 2 products, 1 bill, 0 GRN, 0 expenses.\n"
                                       "2 newer backups without shop data are not offered.\n"
                                       "A copy of this shop's data is kept in the documents folder first.|RESTORE|CANCEL"));
    EXPECT_EQ(snack(), "Backup restored for owner@shop.in");
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    EXPECT_EQ(leftovers(), QStringList());

    // The replaced data, bill and all, lies in the documents folder, named in a dialog.
    EXPECT_TRUE(keptDialog.startsWith(QStringLiteral("Replaced data kept|The data it replaced is kept in\n")))
        << keptDialog.toStdString();
    EXPECT_TRUE(keptDialog.endsWith(QStringLiteral("\n\"Import (Local)\" brings it back."))) << keptDialog.toStdString();
    // The dialog's body has three lines: the sentence, the path, the hint about the import.
    // keptPathIn returns the middle one, or an empty string when the text has another shape.
    const QString kept = keptPathIn(keptDialog);
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QDir(AppPaths::documentsDir()).absolutePath());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("velnodb-replaced-"))) << kept.toStdString();
    {
        auto copy = SqliteConnection::openReadOnly(kept);
        EXPECT_EQ(copy->scalar("PRAGMA integrity_check").toString(), "ok");
        // Finding the bill by its order id proves that the copy holds the shop's real contents
        // from before the replace, not merely a valid database.
        EXPECT_EQ(copy->scalar("SELECT status FROM orders WHERE ordersId = ?", {bill}).toString(), "purchased");
        EXPECT_EQ(copy->scalar("SELECT COUNT(*) FROM product").toInt(), 2);
    }

    // A second restore keeps its own copy: the first stays as it was.
    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    // runAnswering has replaced keptDialog, so this is the path of the second copy. The first path
    // survives in kept.
    const QString second = keptPathIn(keptDialog);
    EXPECT_NE(second, kept);
    // The second restore replaced what the first had brought, so its copy holds Basmati Rice,
    // while the first copy still has the one bill.
    EXPECT_EQ(SqliteConnection::openReadOnly(second)->scalar("SELECT productName FROM product").toString(), "Basmati Rice");
    EXPECT_EQ(SqliteConnection::openReadOnly(kept)->scalar("SELECT COUNT(*) FROM orders").toInt(), 1);
}

// Runs the screen's four operations through the same checks. Each has something that would show if
// it went ahead: a picker, a browser, an upload, an exported file or a question.
TEST_F(DriveTest, InTheServerModeEveryOperationIsRefusedAndNothingIsTouched)
{
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    // A restorable backup is put on the drive, so that the restore is refused because of the mode
    // and not for lack of a file.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), QDateTime::currentDateTimeUtc(),
                  shopFileWith(QStringLiteral("Basmati Rice")));
    bool picked = false;
    // Records that the picker was asked for and then answers like a cancelled dialog. The base
    // fixture's destructor clears the hook, which refers to the local variable picked.
    ExportImportScreenState::filePicker = [&picked](QWidget *) -> QCoro::Task<std::optional<QString>> {
        picked = true;
        co_return std::nullopt;
    };
    const struct
    {
        const char *name;
        // Pointers to the member coroutines let one loop start the operations by name.
        QCoro::Task<> (ExportImportScreenState::*operation)();
    } cases[] = {{"export", &ExportImportScreenState::_exportLocal},
                 {"import", &ExportImportScreenState::_importLocal},
                 {"backup", &ExportImportScreenState::_backupToDrive},
                 {"restore", &ExportImportScreenState::_restoreFromDrive}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runAnswering((screen->state().*c.operation)(), QStringLiteral("RESTORE")), QString());
        EXPECT_EQ(snack(), ExportImportScreenState::serverModeRefusal);
    }
    EXPECT_FALSE(picked);
    EXPECT_EQ(opened, 0);
    // The one file is the backup added above, so the backup operation uploaded nothing.
    EXPECT_EQ(drive.files().size(), 1u);
    EXPECT_FALSE(QFile::exists(ExportImportScreenState::exportPath()));
    EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
}

// The cases run in order on one drive and each arrange step adds to the state left before it.
// Whatever goes wrong, no question may show and the shop and its folder must be unchanged.
TEST_F(DriveTest, AFailedRestoreSaysWhyAndLeavesTheShopDataAsItWas)
{
    // The text repeats to 21 × 400 = 8400 bytes, well over the 100 bytes of an SQLite header, so
    // it is rejected for its content and not for being short. addFile returns the handle that
    // trash() takes later.
    const QString broken = drive.addFile(backupName(), QStringLiteral("owner@shop.in"), QDateTime::currentDateTimeUtc(),
                                         QByteArray("rice 10 kg, dal 5 kg\n").repeated(400));
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"plain text on the drive", [] {}, QStringLiteral("Restore failed: file is not a database")},
        {"download cut half-way",
         [&] {
             // The text file is taken out of the running and the sound backup is dated a minute
             // ahead, so the cut download is the only thing that can fail here.
             drive.trash(broken);
             drive.addFile(backupName(), QStringLiteral("owner@shop.in"), QDateTime::currentDateTimeUtc().addSecs(60),
                           shopFileWith(QStringLiteral("Basmati Rice")));
             drive.setCutDownloads(true);
         },
         // Usually the broken connection; a reply that ends early without an error is caught by
         // the check of the file instead. Either way nothing is replaced.
         QStringLiteral("Restore failed: ")},
        {"listing refused", [&] { drive.forceStatus(QStringLiteral("/drive/v3/files"), 500); },
         QStringLiteral("Restore failed: the list of backups could not be read: the drive answered with status 500")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QString question = runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
        // The download and the check of the file come before the question, so a failure in either
        // ends the restore without asking.
        EXPECT_EQ(question, QString()) << "nothing asked for a file that cannot be restored";
        // Only the start is compared, because the cut download may be reported in more than one
        // way.
        EXPECT_TRUE(snack().startsWith(c.message)) << snack().toStdString();
        EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(DriveTest, AnotherAccountSeesNoneOfTheFirstAccountsBackups)
{
    runTask(screen->state()._backupToDrive());
    // With the cached credentials gone, the next operation must sign in again, and the drive then
    // answers as the other account.
    QFile::remove(CredentialStore::filePath());
    drive.setAccount(QStringLiteral("other@shop.in"));

    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));

    // The first account's upload is still on the drive. The message names the new account, which
    // shows that the search went by the account signed in now.
    EXPECT_EQ(snack(), "No backup found for other@shop.in");
    EXPECT_EQ(productNames(), QStringList({"Toor Dal", "Green Tea"}));
}

// The cases follow the sign-in from consent to token exchange and build on one another, so each
// arrange undoes the previous failure before causing its own.
TEST_F(DriveTest, SignInFailuresEndTheOperationWithTheirMessage)
{
    // One second instead of the usual wait, since the silent case has to run into the time limit.
    setConsentTimeout(1);
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"no answer in time", [&] { drive.setConsent(FakeDrive::Consent::Silent); },
         QStringLiteral("Auth error: the sign-in was not completed in time")},
        {"consent refused", [&] { drive.setConsent(FakeDrive::Consent::Deny); },
         QStringLiteral("Auth error: the consent was not given (access_denied)")},
        {"account without an address",
         [&] {
             // Consent is granted again after the refusal, so that the sign-in gets far enough for
             // the empty address to matter.
             drive.setConsent(FakeDrive::Consent::Grant);
             drive.setAccount(QString());
         },
         QStringLiteral("Auth error: the account gave no e-mail address")},
        {"user information refused",
         [&] {
             // A valid address is put back, leaving the 403 on the user information as the only
             // cause of failure.
             drive.setAccount(QStringLiteral("owner@shop.in"));
             drive.forceStatus(QStringLiteral("/oauth2/v3/userinfo"), 403);
         },
         QStringLiteral("Failed to fetch user email")},
        {"token service down",
         [&] {
             // The forced 403 is lifted first. The cache file goes too, because cached credentials
             // could spare the program the code exchange that is meant to fail.
             drive.clearForced();
             QFile::remove(CredentialStore::filePath());
             drive.forceStatus(QStringLiteral("/token"), 503);
         },
         QStringLiteral("Auth error: Failed to exchange authorization code. The server answered with status 503.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        runTask(screen->state()._backupToDrive());
        EXPECT_EQ(snack(), c.message);
        EXPECT_TRUE(drive.files().empty());
    }
}

// The listener must turn down an answer with the wrong state and stay open. If it closed after the
// first request, the real redirect would find nobody and the backup would fail.
TEST_F(DriveTest, ARedirectWithAnotherStateIsRefusedAndTheRealOneStillCompletes)
{
    int forgedStatus = 0;
    DriveSignIn::browserOpener = [&](const QUrl &url) {
        // A page forging the answer reaches the listener first.
        QUrl forged(QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The listener's address is taken from the redirect_uri of the consent address, fully
        // decoded because it is percent-encoded there. Only the query is made up.
        forged.setQuery(QStringLiteral("code=forged&state=not-ours"));
        QNetworkReply *reply = browser.get(QNetworkRequest(forged));
        // The real page is fetched only when the forged answer has come back, which fixes the
        // order. It also means forgedStatus is set before the backup can end. url is captured by
        // value because this runs after the opener has returned.
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, url] {
            forgedStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->deleteLater();
            followInBrowser(url);
        });
    };
    runTask(screen->state()._backupToDrive());
    EXPECT_EQ(forgedStatus, 400);
    EXPECT_EQ(snack(), "Backup uploaded for owner@shop.in");
}

// Two messages come one after the other: the failed launch at once, the timeout later. The sign-in
// goes on waiting in between, since the consent address could still be answered by other means.
TEST_F(DriveTest, ABrowserThatCannotOpenIsReportedAndTheSignInKeepsWaiting)
{
    setConsentTimeout(1);
    DriveSignIn::browserOpener = [](const QUrl &) { throw PosError(QStringLiteral("no browser here")); };
    // The task is driven by hand here: waiting for its end in one go would show the last message
    // alone.
    auto task = screen->state()._backupToDrive();
    QString first;
    QElapsedTimer timer;
    timer.start();
    while (!task.isReady() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Keeps the first text that appears. Later ones are not stored, and the final one is read
        // after the loop.
        if (first.isEmpty())
            first = snack();
    }
    EXPECT_EQ(first, "Could not launch browser: no browser here");
    EXPECT_EQ(snack(), "Auth error: the sign-in was not completed in time");
    EXPECT_EQ(drive.consents(), 0);
}

TEST_F(DriveTest, BackupWithoutAShopFileSaysSoAndCreatesNone)
{
    // The connection is closed before the files are deleted, so that no open handle keeps them in
    // use. The -wal and -shm files go as well, as they belong to the same database.
    runTask(Databasehelper::instance().close());
    const QString shop = AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite");
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(shop + QString::fromLatin1(suffix));

    runTask(screen->state()._backupToDrive());

    EXPECT_EQ(snack(), "Database file not found!");
    // SQLite creates a missing file when a database is opened for writing, so a careless open
    // would leave an empty shop file here.
    EXPECT_FALSE(QFile::exists(shop));
    EXPECT_TRUE(drive.files().empty());
}

// Goes through sign-in, refresh, a good restore, a cut download and a failed exchange, then
// searches what was written and shown for the secrets the drive knows. Messages are collected
// after each step because the next one replaces them.
TEST_F(DriveTest, NoTokenTextReachesTheLogThePreferencesOrTheDocuments)
{
    QStringList messages;
    runTask(screen->state()._backupToDrive());
    messages << snack();
    // The shifted clock forces a refresh, so the secrets include a token obtained that way and not
    // just by consent.
    DriveSignIn::nowUtc = [] { return QDateTime::currentDateTimeUtc().addSecs(2 * 3600); };
    runTask(screen->state()._backupToDrive());
    messages << snack();
    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    messages << snack();
    drive.setCutDownloads(true);
    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    messages << snack();
    drive.forceStatus(QStringLiteral("/token"), 400);
    // Without the cache file the program has to use the token address, which now answers 400, so
    // the text of a failed exchange is searched too.
    QFile::remove(CredentialStore::filePath());
    runTask(screen->state()._backupToDrive());
    messages << snack();
    // Makes sure the log file exists, so that the search below really covers it.
    ErrorLog::logToFile(QStringLiteral("end of the drive test"));

    // Read after the last operation, so that the tokens handed out on the way are included. The
    // minimum of six keeps a nearly empty list from letting the loops pass without testing
    // anything.
    QStringList secrets = drive.secrets();
    ASSERT_GE(secrets.size(), 6);
    QStringList places;
    if (QFile::exists(AppPaths::preferencesFile()))
        places << AppPaths::preferencesFile();
    QDirIterator it(AppPaths::documentsDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        places << it.next();
    ASSERT_TRUE(places.contains(ErrorLog::filePath()));
    for (const QString &place : places) {
        // Files are searched as raw bytes, so a secret is found in a log, a database or a
        // preferences file alike.
        QFile file(place);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << place.toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString &secret : secrets)
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << place.toStdString() << " holds a secret";
    }
    for (const QString &message : messages) {
        for (const QString &secret : secrets)
            EXPECT_FALSE(message.contains(secret)) << message.toStdString();
    }
}

// Only the program's own unfinished names go: a person's copies named like backups, in any
// case, stay beside them.
TEST_F(DriveTest, WhatKilledRestoresAndBackupsLeftIsRemovedByTheNextRestoreOrStart)
{
    // Newer leftovers must not hinder a restore, so a usable backup is waiting on the drive.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), QDateTime::currentDateTimeUtc(),
                  shopFileWith(QStringLiteral("Basmati Rice")));
    // What a restore killed during its download and a backup killed during its upload leave:
    // part of a shop file each, beside the shop file.
    const QByteArray part = shopFileWith(QStringLiteral("Half Rice")).left(4096);
    // Near misses on purpose: names that look like the program's own but lack its exact prefix,
    // one of them even a journal.
    const QStringList persons = {QStringLiteral("Backup-Jan.sqlite"), QStringLiteral("restore-before-diwali.sqlite"),
                                 QStringLiteral("backup-Qq11Rr.sqlite"), QStringLiteral("restore-Ab12Cd.sqlite-journal"),
                                 QStringLiteral("velnopos-unfinished-notes.sqlite")};
    for (const QString &name : persons)
        writeFile(AppPaths::dataDir() + u'/' + name, part);
    // Writes three unfinished files and the journal of one of them, four in all. It is a lambda
    // because the files are needed again for the second half.
    const auto leaveBehind = [&] {
        for (const char *name : {"restore-Ab12Cd.sqlite", "restore-Zx98Yw.sqlite", "backup-Qq11Rr.sqlite"})
            writeFile(Leftovers::unfinished(AppPaths::dataDir() + u'/' + QString::fromLatin1(name)), part);
        writeFile(Leftovers::unfinished(AppPaths::dataDir() + QStringLiteral("/restore-Ab12Cd.sqlite")) + QStringLiteral("-journal"), "x");
    };
    leaveBehind();
    // Exactly four also proves that leftovers() does not count the person's files, which lie in
    // the same folder.
    ASSERT_EQ(leftovers().size(), 4);
    const auto personsStay = [&] {
        for (const QString &name : persons) {
            // The bytes are compared, not just the existence, so a file emptied or rewritten would
            // be noticed.
            QFile file(AppPaths::dataDir() + u'/' + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == part) << name.toStdString();
        }
    };

    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_EQ(snack(), "Backup restored for owner@shop.in");
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    EXPECT_EQ(leftovers(), QStringList());
    personsStay();

    // The next start removes them too, and leaves the shop file, the exports and the person's
    // files alone.
    leaveBehind();
    // Called directly in place of a program start. No restore runs here, so this call alone has to
    // clear the folder.
    DriveBackup::removeLeftovers();
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_TRUE(QFile::exists(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite")));
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    personsStay();
}

// A restore settles the GRN and return counters as an Import (Local) does: a backup whose
// distributor id 1 is another supplier takes the counter's distributor off, told in the dialog
// that stays; a backup that holds it under another id gives the counter that id.
TEST_F(DriveTest, ARestoreFindsTheCountersDistributorAgainOrTakesItOffAndSaysSo)
{
    // The two backups are dated a day apart, so the second restore takes the newer file although
    // the first stays on the drive.
    const QDateTime day = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    const auto backupWhoseId1Is = [&](const char *name, const char *mobile, bool sharmaUnderId2) {
        // The suppliers are written into the open shop because shopFileWith exports from it. Once
        // the bytes are taken, the shop gets its own supplier back, so the backup and the shop
        // disagree about id 1.
        shopFile().execute("DELETE FROM supplier_detail");
        shopFile().execute("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES (1, '12', ?, ?, '')",
                           {QString::fromLatin1(name), QString::fromLatin1(mobile)});
        if (sharmaUnderId2)
            shopFile().execute("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
                               "(2, '12', 'Sharma Traders', '9876543210', '')");
        const QByteArray bytes = shopFileWith(QStringLiteral("Basmati Rice"));
        // The shop as it stands before the restore: Sharma Traders under id 1, on both counters.
        shopFile().execute("DELETE FROM supplier_detail");
        shopFile().execute("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) VALUES "
                           "(1, '12', 'Sharma Traders', '9876543210', '')");
        // Both counters are set anew on each call, since the first restore empties their
        // distributor ids and the second part needs them at 1 again.
        for (const DistributorPrefKeys &keys : {DistributorPrefKeys::grn(), DistributorPrefKeys::purchaseReturn()}) {
            Preferences::instance().setString(keys.id, QStringLiteral("1"));
            Preferences::instance().setString(keys.name, QStringLiteral("Sharma Traders"));
            Preferences::instance().setString(keys.mobile, QStringLiteral("9876543210"));
        }
        return bytes;
    };

    // In this backup id 1 is Kumar Distributors and Sharma Traders is absent. Keeping the id would
    // silently book against the wrong supplier, so both counters must lose it.
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day, backupWhoseId1Is("Kumar Distributors", "9000000001", false));
    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_EQ(snack(), "Backup restored for owner@shop.in");
    EXPECT_TRUE(keptDialog.contains(QStringLiteral("GRN: the distributor Sharma Traders (mobile 9876543210) is not in "
                                                   "the shop's data now: choose the distributor again before saving.")))
        << keptDialog.toStdString();
    EXPECT_TRUE(keptDialog.contains(QStringLiteral("Purchase return: the distributor Sharma Traders")))
        << keptDialog.toStdString();
    // The fallback is empty as well, so a removed entry and an empty one both pass.
    EXPECT_EQ(Preferences::instance().getString(PrefKey::distributorId, QString()), QString());
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorId, QString()), QString());

    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), day.addDays(1),
                  backupWhoseId1Is("Kumar Distributors", "9000000001", true));
    runAnswering(screen->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_TRUE(keptDialog.contains(QStringLiteral("GRN: the distributor Sharma Traders (mobile 9876543210) is now the "
                                                   "shop's data's Sharma Traders (mobile 9876543210)")))
        << keptDialog.toStdString();
    // Sharma Traders is id 2 in this backup, so the stored id moves from 1 to 2 on both counters,
    // although id 1 exists and belongs to someone else.
    EXPECT_EQ(Preferences::instance().getString(PrefKey::distributorId, QString()), QStringLiteral("2"));
    EXPECT_EQ(Preferences::instance().getString(PrefKey::prnDistributorId, QString()), QStringLiteral("2"));
}

// The person leaves the Export/Import screen while its restore replaces the shop's data: the
// restore ends all the same, and its words are told over the window.
TEST_F(DriveTest, ARestoreLeftDuringItsReplaceEndsAndIsToldOverTheWindow)
{
    drive.addFile(backupName(), QStringLiteral("owner@shop.in"), QDateTime::currentDateTimeUtc(),
                  shopFileWith(QStringLiteral("Basmati Rice")));
    // The hook is static and its lambda refers to locals of this test, so it is cleared on
    // leaving, also when the test ends early.
    const auto guard = qScopeGuard([] { CartsAfterReplace::afterStage = nullptr; });
    // A screen of its own, because the test deletes it. The fixture's screen stays alive.
    auto *left = new ExportImportScreen(&window);
    // Becomes null when the screen is deleted. That makes a second delete harmless and lets the
    // test check that the hook really ran.
    QPointer<ExportImportScreen> leftPointer = left;
    // Deletes the screen from within its own running restore, right after the stage "replaced",
    // which is when the coroutine can least afford to depend on it.
    CartsAfterReplace::afterStage = [&](const QString &passed) {
        if (passed == QStringLiteral("replaced"))
            delete leftPointer.data();
    };
    runAnswering(left->state()._restoreFromDrive(), QStringLiteral("RESTORE"));
    EXPECT_FALSE(leftPointer);
    EXPECT_EQ(productNames(), QStringList({"Basmati Rice"}));
    // The dialog is looked up on the window, which outlives the screen, so the place of the kept
    // copy is still told.
    EXPECT_TRUE(keptDialog.startsWith(QStringLiteral("Replaced data kept|"))) << keptDialog.toStdString();
    // The shop_data_replace entry must be gone from the preferences at the end, even though the
    // screen that began the restore no longer exists.
    EXPECT_FALSE(Preferences::instance().contains(QStringLiteral("shop_data_replace")));
}
