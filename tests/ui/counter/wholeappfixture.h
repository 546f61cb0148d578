#pragma once

#include "counterfixture.h"

#include "addproduct/addproductextension.h"
#include "checkout/checkoutextension.h"
#include "counter/counterextensions.h"
#include "shell/navigator.h"
#include "shell/zandrelapp.h"

#include <QTest>

#include <memory>

/// The whole program on a stored session, in a window of 1024 × 738, driven with the mouse as a
/// cashier drives it: the counter's panels and the add-product dialog installed, the carts in
/// the fixture's cart store.
template<typename Base>
class WholeAppTest : public Base
{
protected:
    void SetUp() override
    {
        CheckoutExtension::install();
        AddProductExtension::install();
        Preferences::instance().setString(PrefKey::isUserLogin, QStringLiteral("Y"));
    }
    void TearDown() override
    {
        app.reset();
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::reprintLastBill = nullptr;
        CounterExtensions::beforeCartChange = nullptr;
        CounterExtensions::addProduct = nullptr;
    }

    /// The program starts: the start screen opens the cart chooser, whose printer picker comes up.
    void startApp()
    {
        app = std::make_unique<ZandrelApp>(ZandrelApp::FirstRoute::Open);
        holder().setCartStore(&this->carts);
        app->resize(1024, 738);
        app->show();
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }

    BillingPageProvider &holder() { return app->registry().template get<BillingPageProvider>(); }

    /// A press and a release where the window shows `w`, delivered to what lies there.
    void clickOn(QWidget *w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const QPoint inWindow = w->mapTo(app.get(), at.isNull() ? w->rect().center() : at);
        QWidget *receiver = app->childAt(inWindow);
        ASSERT_NE(receiver, nullptr);
        QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFrom(app.get(), inWindow));
    }

    template<typename T>
    T *onTop(const char *name) const
    {
        QWidget *top = app->navigator().top();
        return top ? top->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<ZandrelApp> app;
};
