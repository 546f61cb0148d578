#include "routescreen.h"

#include "commandialogs.h"
#include "helper.h"
#include "loginpageprovider.h"
#include "logindataprovider.h"
#include "logoview.h"
#include "navigator.h"
#include "zandrelapp.h"

#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

RouteScreen::RouteScreen(QWidget *parent) : QWidget(parent), m_model(new LoginPageProvider(this))
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *column = new QVBoxLayout(this);
    column->addWidget(new LogoView(this), 1);
    // Decided once the screen stands in the navigator, so that its pushes land above it.
    QTimer::singleShot(0, this, [this] { Async::startGuarded(route()); });
}

void RouteScreen::openLogin()
{
    Async::startGuarded(Helper::clearData(this));
    Navigator::of(this).pushNamed(QStringLiteral("/LoginScreen"));
}

QCoro::Task<> RouteScreen::route()
{
    QPointer<RouteScreen> self(this);
    Preferences &prefs = Preferences::instance();
    QString flag = QStringLiteral("N");
    QString failure;
    try {
        flag = prefs.getString(PrefKey::isUserLogin, QStringLiteral("N"));
        if (flag == u"Y") {
            ZandrelApp::holder<LoginDataProvider>(this).setSession(ShopSession::restore());
            ZandrelApp::holder<BillingPageProvider>(this).setnooftable(
                prefs.getString(PrefKey::tableCount, QStringLiteral("6")));
            Navigator::of(this).pushNamed(QStringLiteral("/cart_screen"));
        } else {
            openLogin();
        }
        co_return;
    } catch (...) {
        failure = exceptionText(std::current_exception()) + QStringLiteral(" and ")
            + CrashReport::currentStackTrace();
    }
    try {
        // A stored session that cannot be read would lock the user out on the logo for good,
        // and its stack trace means nothing to a cashier: the trace goes to the error log, the
        // session is dropped and the user signs in again.
        ErrorLog::logToFile(QStringLiteral("Login Crash ") + flag + QStringLiteral(": ") + failure);
        if (self) {
            openLogin();
            Comman::showSnackBar(this, RouteText::sessionUnreadable);
        }
    } catch (...) {
        CrashReport::send(QStringLiteral(" route outer ") + CrashReport::currentStackTrace());
        if (self)
            Comman::showSnackBar(this, QStringLiteral("Route Shared prefernce"));
    }
}
