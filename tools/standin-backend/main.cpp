// velnopos-standin: the stand-in back end for development, on 127.0.0.1 only.
//   velnopos-standin [--port N] [--data DIR] [--drive-port N]
// Its state lives in DIR/standin.sqlite (created and seeded with the demo shop on first run).
// With --drive-port it also serves a fake cloud drive (sign-in as "owner@shop.in") on that
// port; point the program at it with the VELNO_DRIVE_* variables it prints.

#include "fakedrive.h"
#include "standinserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int port = 8080;
    int drivePort = -1;
    QString dataDir = QDir::homePath() + QStringLiteral("/.local/share/velnopos-standin");
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--port" && i + 1 < args.size()) {
            port = args[++i].toInt();
        } else if (args[i] == u"--data" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else if (args[i] == u"--drive-port" && i + 1 < args.size()) {
            drivePort = args[++i].toInt();
        } else {
            std::fprintf(stderr, "usage: velnopos-standin [--port N] [--data DIR] [--drive-port N]\n");
            return 2;
        }
    }
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "velnopos-standin: cannot create %s\n", qPrintable(dataDir));
        return 1;
    }
    StandinServer server(dataDir + QStringLiteral("/standin.sqlite"));
    if (server.start(port) < 0) {
        std::fprintf(stderr, "velnopos-standin: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("velnopos-standin: listening on %s (data in %s)\n", qPrintable(server.baseUrl()),
                qPrintable(dataDir));
    FakeDrive drive;
    if (drivePort >= 0) {
        if (drive.start(drivePort) < 0) {
            std::fprintf(stderr, "velnopos-standin: cannot listen on 127.0.0.1:%d\n", drivePort);
            return 1;
        }
        const InstallSettings settings = drive.pointedAt(InstallSettings{});
        std::printf("fake cloud drive on %s:\n  VELNO_DRIVE_CLIENT_ID=%s VELNO_DRIVE_CLIENT_SECRET=%s\n"
                    "  VELNO_DRIVE_AUTHORIZATION_URL=%s VELNO_DRIVE_TOKEN_URL=%s\n"
                    "  VELNO_DRIVE_USERINFO_URL=%s VELNO_DRIVE_FILES_URL=%s VELNO_DRIVE_UPLOAD_URL=%s\n",
                    qPrintable(drive.baseUrl()), FakeDrive::clientId, FakeDrive::clientSecret,
                    qPrintable(settings.driveAuthorizationUrl), qPrintable(settings.driveTokenUrl),
                    qPrintable(settings.driveUserInfoUrl), qPrintable(settings.driveFilesUrl),
                    qPrintable(settings.driveUploadUrl));
    }
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        QThread::msleep(100);
    drive.stop();
    server.stop();
    return 0;
}
