#include "backend/connectionnotice.h"
#include "backend/crashreportingnetwork.h"
#include "addproduct/addproductextension.h"
#include "backup/drivebackup.h"
#include "checkout/checkoutextension.h"
#include "common/errorlog.h"
#include "shell/noconnectiondialog.h"
#include "shell/posapplication.h"
#include "shell/theme.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    PosApplication app(argc, argv);
    PosApplication::setApplicationName(QStringLiteral("VelnoPos"));
    PosApplication::setOrganizationName(QStringLiteral("Velno"));
    Backend::installCrashReporter();
    NoConnectionDialog noConnection;
    setConnectionNotice(&noConnection);
    Theme::apply(app);
    // A cloud restore or backup that the last run did not finish left its file behind.
    DriveBackup::removeLeftovers();

    std::unique_ptr<ZandrelApp> root;
    try {
        root = std::make_unique<ZandrelApp>();
    } catch (...) {
        const QString trace = CrashReport::currentStackTrace();
        std::fprintf(stderr, "CATCH_IN_MAIN\n%s\n", qPrintable(trace));
        ErrorLog::logToFile(QStringLiteral("Error\n") + trace);
        return 1;
    }
    AddProductExtension::install();
    CheckoutExtension::install();
    WindowFit::showMaximised(*root);
    const int code = app.exec();
    setConnectionNotice(nullptr);
    return code;
}
