#include "helper.h"

#include "keptnotes.h"
#include "navigator.h"
#include "zandrelapp.h"

#include "cartstore/database.h"
#include "common/preferences.h"

#include <QWidget>

QCoro::Task<> Helper::clearData(QWidget *context)
{
    FeatureRegistry &registry = ZandrelApp::of(context).registry();
    Preferences::instance().clear();
    Database &carts = registry.get<Database>();
    carts.clearProductInGrnCart();
    carts.clearProductTable();
    carts.clearProductInPrnCart();
    registry.resetAll();
    co_return;
}

QCoro::Task<> Helper::logouUser(QWidget *context)
{
    // The context is one of the screens about to be removed.
    Navigator &navigator = ZandrelApp::of(context).navigator();
    // Notes of writes whose outcome is unknown go with the preferences: each is settled first,
    // or dropped only when the user knowingly chooses so.
    auto settling = KeptNotes::settleBeforeLogout(context);
    const bool settled = co_await std::move(settling);
    if (!settled)
        co_return;
    co_await clearData(context);
    navigator.pushNamedAndRemoveAll(QStringLiteral("/"));
}
