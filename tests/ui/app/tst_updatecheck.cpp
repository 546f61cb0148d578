/*
 * Runs the update check against a loopback HTTP server and a throwaway installation folder, and
 * judges it by what it leaves behind: the status text, the hand-over JSON in the app folder, a
 * marker written by the updater stub and a flag set where the program would end. prepare() has to
 * point the checker at the server and the folder before a check starts. The last test drives the
 * same check through the screen's button.
 */
#include "shell/updateactivityscreen.h"
#include "shell/updatechecker.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "temphome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The published manifest, served on loopback.
struct ManifestServer : ScriptedServer
{
    ManifestServer(int status, const QByteArray &body) { answer("/update.json", status, body); }
    QUrl url() const { return ScriptedServer::url(QStringLiteral("/update.json")); }
    QByteArray request() const
    {
        // Looks at the first request alone; with none received the result is empty, so a test
        // fails on its comparison and not on an empty list.
        return requests().isEmpty() ? QByteArray() : requests().first().method + ' ' + requests().first().path;
    }
};

// An installation: <root>/app/bin/velnopos with the updater stub at <root>/app/updater.
struct Installation
{
    QTemporaryDir root;
    bool ended = false;

    QString appFolder() const { return root.path() + QStringLiteral("/app"); }
    QString configFile() const { return appFolder() + QStringLiteral("/updater_config.json"); }
    QString startedMarker() const { return appFolder() + QStringLiteral("/updater/started"); }

    // Only the folder bin is made, not the program in it: the checker is just given that path.
    Installation()
    {
        QDir().mkpath(appFolder() + QStringLiteral("/bin"));
        QDir().mkpath(appFolder() + QStringLiteral("/updater"));
        QFile stub(appFolder() + QStringLiteral("/updater/quorel_update"));
        stub.open(QIODevice::WriteOnly);
        // The marker is placed through $0, beside the script, so it lands there whatever the
        // working directory of the started process is.
        stub.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n");
        stub.close();
        // Without the execute bit the stub could not be started; the other permissions are kept.
        stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    }

    // The callback holds `this`, so the installation must outlive the checker's use of it: the
    // tests declare it before the checker or the screen.
    void prepare(UpdateChecker &checker, const QUrl &manifest)
    {
        checker.setManifestUrl(manifest);
        checker.setProgramPath(appFolder() + QStringLiteral("/bin/velnopos"));
        checker.setUpdaterPath(QStringLiteral("updater/quorel_update"));
        checker.setEndProgram([this] { ended = true; });
    }
};

// A file that cannot be opened reads as empty, so compare the result with text that is not.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The updater is a process of its own and may write its marker after the check has finished, hence
// up to 5 seconds of polling. The last look decides, so a file that appears just at the deadline
// still counts.
bool waitForFile(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QFile::exists(path);
}
}

TEST(UpdateCheck, SameVersionSaysLatestAndTouchesNothing)
{
    TempHome home;
    // 12.13.05 has to equal the version the program reports for itself; when that changes, this
    // manifest and the one in the screen test change with it.
    ManifestServer server(200, R"({"windowsversionName":"12.13.05","windowsapkUrl":"http://h/u.zip"})");
    Installation inst;
    UpdateChecker checker;
    EXPECT_EQ(checker.status(), QStringLiteral("Idle"));
    inst.prepare(checker, server.url());
    runTask(checker.checkForUpdate());
    EXPECT_TRUE(server.request().startsWith("GET /update.json"));
    EXPECT_EQ(checker.status(), QStringLiteral("You have the latest version."));
    EXPECT_FALSE(QFile::exists(inst.configFile()));
    EXPECT_FALSE(inst.ended);
}

// 12.13.04 is lower than the 12.13.05 taken as current above, and still counts as an update: a
// different version is enough. The key order and the extra "x" must not matter.
TEST(UpdateCheck, OtherVersionWritesTheHandOverFileStartsTheUpdaterAndEnds)
{
    TempHome home;
    ManifestServer server(200, R"({"windowsapkUrl":"http://h/u.zip","windowsversionName":"12.13.04","x":1})");
    Installation inst;
    UpdateChecker checker;
    inst.prepare(checker, server.url());
    QStringList steps;
    QObject::connect(&checker, &UpdateChecker::statusChanged,
                     [&](const QString &s) { steps << s; });
    runTask(checker.checkForUpdate());
    EXPECT_EQ(steps, (QStringList{"Checking for update...", "Update available! Preparing updater...",
                                  "Launching updater..."}));
    // Compared byte for byte, so key order and the lack of spaces are part of the format. The app
    // folder is the parent of bin, and app_exe is the bare file name.
    const QByteArray expected = R"({"download_url":"http://h/u.zip","zip_name":"update.zip","app_folder":")"
        + inst.appFolder().toUtf8() + R"(","app_exe":"velnopos"})";
    EXPECT_EQ(readAll(inst.configFile()), expected);
    EXPECT_TRUE(waitForFile(inst.startedMarker()));
    EXPECT_TRUE(inst.ended);
}

struct FailingManifest
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    int status;
    const char *body;
};

class UpdateCheckFailure : public ::testing::TestWithParam<FailingManifest> {};

TEST_P(UpdateCheckFailure, ShowsErrorAndKeepsTheProgramRunning)
{
    TempHome home;
    const FailingManifest &c = GetParam();
    ManifestServer server(c.status, c.body);
    Installation inst;
    UpdateChecker checker;
    inst.prepare(checker, server.url());
    runTask(checker.checkForUpdate());
    EXPECT_TRUE(checker.status().startsWith(QStringLiteral("Error: "))) << qPrintable(checker.status());
    EXPECT_FALSE(QFile::exists(inst.configFile()));
    EXPECT_FALSE(inst.ended);
}

// The 500 row carries a complete manifest, so only its status can fail it. In the last row the
// version is the JSON number 12.1304, which must not pass as a differing version.
INSTANTIATE_TEST_SUITE_P(
    Manifests, UpdateCheckFailure,
    ::testing::Values(
        FailingManifest{"HtmlErrorPage", 404, "<html>Not found</html>"},
        FailingManifest{"ServerErrorWithManifestBody", 500, R"({"windowsversionName":"12.13.04","windowsapkUrl":"http://h/u.zip"})"},
        FailingManifest{"HtmlWithOk", 200, "<html></html>"},
        FailingManifest{"NotAnObject", 200, R"(["12.13.04"])"},
        FailingManifest{"NoVersion", 200, R"({"windowsapkUrl":"http://h/u.zip"})"},
        FailingManifest{"EmptyVersion", 200, R"({"windowsversionName":"","windowsapkUrl":"http://h/u.zip"})"},
        FailingManifest{"NoAddress", 200, R"({"windowsversionName":"12.13.04"})"},
        FailingManifest{"VersionNotText", 200, R"({"windowsversionName":12.1304,"windowsapkUrl":"http://h/u.zip"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateCheck, UnreachableServerAndMissingUpdaterEndInError)
{
    TempHome home;
    Installation inst;
    UpdateChecker checker;
    inst.prepare(checker, QUrl(QStringLiteral("http://127.0.0.1:1/update.json")));
    runTask(checker.checkForUpdate());
    EXPECT_TRUE(checker.status().startsWith(QStringLiteral("Error: ")));

    ManifestServer server(200, R"({"windowsversionName":"13.0.0","windowsapkUrl":"http://h/u.zip"})");
    inst.prepare(checker, server.url());
    // Comes after prepare(), which would set the path back to the working stub.
    checker.setUpdaterPath(QStringLiteral("updater/missing"));
    runTask(checker.checkForUpdate());
    EXPECT_TRUE(checker.status().startsWith(QStringLiteral("Error: cannot start the updater")));
    // What was written before the failure stays for the next attempt.
    EXPECT_TRUE(QFile::exists(inst.configFile()));
    EXPECT_FALSE(inst.ended);
}

TEST(UpdateActivityScreen, ButtonRunsTheCheckAndTheStatusLineFollows)
{
    TempHome home;
    ManifestServer server(200, R"({"windowsversionName":"12.13.05","windowsapkUrl":"http://h/u.zip"})");
    Installation inst;
    UpdateActivityScreen screen;
    inst.prepare(screen.checker(), server.url());
    EXPECT_EQ(screen.statusText(), QStringLiteral("Idle"));
    screen.checkButton()->click();
    // The click only starts the check; the answer needs the event loop, so the interim text is
    // still there to be read.
    EXPECT_EQ(screen.statusText(), QStringLiteral("Checking for update..."));
    QElapsedTimer clock;
    clock.start();
    while (screen.statusText() == QStringLiteral("Checking for update...") && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(screen.statusText(), QStringLiteral("You have the latest version."));
}
