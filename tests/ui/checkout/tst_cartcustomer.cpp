#include "customercardfixture.h"

#include "../counter/wholeappfixture.h"
#include "checkout/customercard.h"
#include "checkout/paymentcard.h"
#include "counter/cartscreen.h"
#include "counter/drawermenu.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"

#include "timedkeys.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {
/// How the cashier gets from cart 1, its customer typed, back to cart 1.
enum class Road {
    BackArrow,    ///< the counter's back arrow, then the tile
    Escape,       ///< Escape and "YES", then the tile
    Restart,      ///< the program ends with the counter open and starts again
    BackThenRestart, ///< the back arrow, then the program ends and starts again
    OtherCart,    ///< the back arrow, cart 2 opened and left, then the tile
    Report,       ///< the back arrow, a report opened from the drawer and left, the drawer closed
};

struct CustomerRoad
{
    const char *name;
    Road road;
    bool server;
    int cartNo = 1;
};

void PrintTo(const CustomerRoad &c, std::ostream *os)
{
    *os << c.name;
}

class CartCustomerRoad : public WholeAppTest<CheckoutPanelTest>, public ::testing::WithParamInterface<CustomerRoad>
{
protected:
    static constexpr char rice[] = "8901000000019";

    void SetUp() override
    {
        WholeAppTest::SetUp();
        if (GetParam().server) {
            standin.emplace();
            signInAsDemoOwner();
        } else {
            addProduct(QStringLiteral("Basmati Rice"), QString::fromLatin1(rice), 120, 110);
        }
        start();
    }

    /// The program starts on its stored session; the printer picker is dismissed beside its card.
    void start()
    {
        startApp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
        clickOn(OverlayDialog::top(app.get()), QPoint(60, 400));
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) == nullptr; }));
    }

    /// What a program that ends takes with it: the window and everything the run kept in memory.
    void restart()
    {
        app.reset();
        CustomerCard::mobileEditingController().clear();
        CustomerCard::userNameEditingController().clear();
        PaymentCard::paymentEditingController().clear();
        start();
    }

    CartScreen *chooser() { return static_cast<CartScreen *>(app->navigator().screenAt(1)); }

    void openCart(int cartNo)
    {
        ASSERT_EQ(app->navigator().top(), static_cast<QWidget *>(chooser()));
        const auto tiles = chooser()->tiles();
        const auto tile = std::find_if(tiles.begin(), tiles.end(), [&](CartWidget *t) { return t->cartNo() == cartNo; });
        ASSERT_NE(tile, tiles.end());
        // Tiles built anew as the chooser shows again come up with the next events.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (*tile)->isVisible(); }));
        // The row scrolls sideways to the tile, and the table column down to it, as the
        // cashier scrolls them.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w = (*tile)->parentWidget(); w; w = w->parentWidget()) {
                if (auto *scroll = qobject_cast<QScrollArea *>(w))
                    scroll->ensureWidgetVisible(*tile, 0, 0);
            }
            QWidget *there = app->childAt((*tile)->mapTo(app.get(), (*tile)->rect().center()));
            return there && (there == *tile || (*tile)->isAncestorOf(there));
        }));
        clickOn(*tile);
        ASSERT_EQ(app->navigator().depth(), 3);
        ASSERT_EQ(BillingPosScreen::cartNo, cartNo);
    }

    /// The back arrow of the counter or of a report.
    void backArrow()
    {
        auto *counterBack = onTop<QToolButton>("back");
        clickOn(counterBack ? counterBack : onTop<QToolButton>("backButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->navigator().top() == chooser(); }));
    }

    void takeRoad(Road road)
    {
        switch (road) {
        case Road::BackArrow:
            backArrow();
            break;
        case Road::Escape:
            QTest::keyClick(app->navigator().top(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
            tapInDialog(app.get(), QStringLiteral("YES"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return app->navigator().top() == chooser(); }));
            break;
        case Road::Restart:
            restart();
            break;
        case Road::BackThenRestart:
            backArrow();
            restart();
            break;
        case Road::OtherCart:
            backArrow();
            openCart(2);
            backArrow();
            break;
        case Road::Report: {
            backArrow();
            clickOn(chooser()->findChild<QToolButton *>());
            auto *entry = chooser()->drawer()->findChild<QPushButton *>(QStringLiteral("Settlement Report"));
            ASSERT_NE(entry, nullptr);
            QTest::mouseClick(entry, Qt::LeftButton);
            QTest::qWait(300);
            backArrow();
            clickOn(chooser()->findChild<QToolButton *>());
            ASSERT_FALSE(chooser()->drawer()->isVisible());
            break;
        }
        }
    }

    std::optional<LocalStandin> standin;
};
}

// The customer typed into a cart is the cart's: whichever way the cashier leaves the cart and
// comes back, its tile, its mobile field and the bill checked by Verify name that customer, and
// the cart opens with its payment card ready and its "+" taking the first click.
TEST_P(CartCustomerRoad, TheCartOpensAgainWithItsCustomer)
{
    using namespace std::chrono_literals;
    const QString customer = QStringLiteral("9876543210");
    const int cartNo = GetParam().cartNo;
    openCart(cartNo);
    TimedKeys::type(nullptr, QString::fromLatin1(rice), 8ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(cartNo).size() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holder().showProgressPar(); }));
    clickOn(onTop<EditTextWithValue>("mobile"));
    TimedKeys::type(nullptr, customer, 150ms, false);
    QTest::qWait(200);
    ASSERT_EQ(onTop<EditTextWithValue>("mobile")->text(), customer);

    takeRoad(GetParam().road);
    if (cartNo <= 5) {
        EXPECT_EQ(chooser()->tileUser(cartNo), customer);
    }
    openCart(cartNo);
    auto *mobile = onTop<EditTextWithValue>("mobile");
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->text(), customer);
    EXPECT_EQ(holder().userMobile(), customer);
    auto *cash = onTop<EditTextWithValue>("paymentAmount");
    ASSERT_NE(cash, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cash->text() == QStringLiteral("0.00"); }, 1000)) << cash->text().toStdString();

    clickOn(onTop<QPushButton>("verify"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder().isVerified(); }, 5000));
    EXPECT_NE(snackText(app.get()), QStringLiteral("Number filed should not Empty"));
    EXPECT_EQ(holder().userMobile(), customer);

    QTest::qWait(3000 - 200);
    clickOn(onTop<QToolButton>("addProduct"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(app.get()) != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CartCustomerRoad,
    ::testing::Values(CustomerRoad{"BackArrow", Road::BackArrow, false}, CustomerRoad{"Escape", Road::Escape, false},
                      CustomerRoad{"Restart", Road::Restart, false},
                      CustomerRoad{"BackThenRestart", Road::BackThenRestart, false},
                      CustomerRoad{"OtherCart", Road::OtherCart, false}, CustomerRoad{"Report", Road::Report, false},
                      CustomerRoad{"ServerEscape", Road::Escape, true},
                      CustomerRoad{"ServerRestart", Road::Restart, true},
                      CustomerRoad{"ServerOtherCart", Road::OtherCart, true},
                      CustomerRoad{"ReturnCartEscape", Road::Escape, false, 5},
                      CustomerRoad{"TableRestart", Road::Restart, false, 100},
                      CustomerRoad{"ServerTableEscape", Road::Escape, true, 101}),
    [](const auto &info) { return std::string(info.param.name); });
