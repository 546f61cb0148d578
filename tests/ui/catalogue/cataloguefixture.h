/*
 * Stores the categories in the session and in the cart screen's static list before the app window
 * is built, so that both sources agree when a test pushes its screens. Tests then wait by polling
 * and read messages from the current snack bar.
 */
#pragma once

// The catalogue screens in the local mode under a root view of the smallest client area
// (1024 x 768 less a window frame): shop "12" with the categories Dairy (3) and Snacks (4).

#include "../counter/counterfixture.h"

#include "counter/cartscreen.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <functional>

inline ShopCategory::Records category(const char *id, const char *name)
{
    ShopCategory::Records c;
    c.categoryId = QString::fromLatin1(id);
    c.Name = Json::Value(nlohmann::ordered_json(name));
    return c;
}

// Returns silently at the timeout, so a test has to check the condition again afterwards.
inline void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
}

class CatalogueScreensTest : public CounterTest
{
protected:
    void SetUp() override
    {
        // Starts from the stored session and replaces only categories and staff id; the shop id
        // stays as it was.
        LoginResponse session = ShopSession::restore();
        Category categories;
        categories.records = std::vector{category("3", "Dairy"), category("4", "Snacks")};
        session.category = categories;
        CartScreen::CATRGORY_WHOLE_LIST = *categories.records;
        session.staffId = QStringLiteral("7");
        ShopSession::store(session);
        app = std::make_unique<ZandrelApp>(ZandrelApp::FirstRoute::Skip);
        app->resize(WindowFit::smallestClient);
        app->show();
    }
    void TearDown() override { app.reset(); }

    Navigator &nav() { return app->navigator(); }

    QString snack()
    {
        SnackBar *bar = SnackBar::current(app->window());
        return bar ? bar->text() : QString();
    }

    std::unique_ptr<ZandrelApp> app;
};

