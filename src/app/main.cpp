#include "backend/connectionnotice.h"
#include "backend/crashreportingnetwork.h"
#include "addproduct/addproductextension.h"
#include "admin/exportimportscreen.h"
#include "common/async.h"
#include "backup/drivebackup.h"
#include "checkout/checkoutextension.h"
#include "common/errorlog.h"
#include "common/singleinstance.h"
#include "localdb/databasehelper.h"
#include "shell/noconnectiondialog.h"
#include "shell/posapplication.h"
#include "shell/theme.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"

#include <QMessageBox>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    PosApplication app(argc, argv);
    // Every dialog is Qt's own: a platform's file dialog offers to rename and delete the live
    // files beside the one chosen.
    PosApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    PosApplication::setApplicationName(QStringLiteral("VelnoPos"));
    PosApplication::setOrganizationName(QStringLiteral("Velno"));
    // Before the shop file, the cart store or the preferences are opened: a second program on
    // the same shop would bill the same cart twice.
    SingleInstance instance;
    if (!instance.claim()) {
        instance.askRunningToShow();
        const QString text = QStringLiteral("VelnoPos is already running for this shop. "
                                            "Please use the window that is open.");
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QMessageBox::information(nullptr, QStringLiteral("VelnoPos"), text);
        return 0;
    }
    Backend::installCrashReporter();
    NoConnectionDialog noConnection;
    setConnectionNotice(&noConnection);
    Theme::apply(app);
    // A cloud restore or backup, an export or an import that the last run did not finish left
    // its files behind.
    DriveBackup::removeLeftovers();
    Databasehelper::removeUnfinishedCopies();

    std::unique_ptr<ZandrelApp> root;
    try {
        root = std::make_unique<ZandrelApp>();
    } catch (...) {
        const QString trace = CrashReport::currentStackTrace();
        std::fprintf(stderr, "CATCH_IN_MAIN\n%s\n", qPrintable(trace));
        ErrorLog::logToFile(QStringLiteral("Error\n") + trace);
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::showRequested, root.get(), [window = root.get()] {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    });
    AddProductExtension::install();
    CheckoutExtension::install();
    WindowFit::showMaximised(*root);
    // An import or restore that the last run did not live to settle after its replace.
    Async::startGuarded(ExportImportScreenState::finishPendingSettle(root.get()));
    const int code = app.exec();
    setConnectionNotice(nullptr);
    return code;
}
