#include "../../core/backend/backendtesting.h"

#include "addproduct/addproductatbillingdialog.h"
#include "cartstore/database.h"
#include "common/preferences.h"
#include "dialogtaps.h"
#include "lostanswer.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"

#include <QPushButton>
#include <QTest>

namespace {
class AddProductServerTest : public BackendTest
{
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        window.show();
    }

    AddProductAtBillingDialog *typeProduct(const LoginResponse &session, const QString &name,
                                           const QString &sellingPrice = QStringLiteral("25"))
    {
        AddProductTarget target;
        target.carts = &carts;
        target.session = session;
        target.cartNo = 1;
        target.random = [] { return 7; };
        target.timeDigits = [] { return QStringLiteral("101530"); };
        auto *dialog = new AddProductAtBillingDialog(target, QString(), {}, {}, &window);
        QTest::keyClicks(dialog->sellingPriceField(), sellingPrice);
        QTest::keyClicks(dialog->nameField(), name);
        return dialog;
    }

    void addProduct(const LoginResponse &session, const QString &name)
    {
        runTask(typeProduct(session, name)->save());
    }

    std::vector<StandinDb::Row> catalogueRows(const QString &name)
    {
        return standin->store().db().query("SELECT productCatelogId, barcode FROM product WHERE productName = ?",
                                           {name});
    }

    QString snack()
    {
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    Database carts{home.documents() + QStringLiteral("/carts.sqlite")};
    QWidget window;
};
}

// The same entries again are offered the product made before, on the back end as in the shop
// file; beside it when it is inactive, asked for another, a second product gets a code of its own.
TEST_F(AddProductServerTest, SecondProductOfTheSameNameGetsAnotherBarcode)
{
    const LoginResponse session = signInOwner();
    const QString base = QStringLiteral("TeaCupS") + session.shopId + QStringLiteral("E1");
    addProduct(session, QStringLiteral("Tea Cup"));
    for (const QString &answer : {AddProductAtBillingDialog::samePutInCart, AddProductAtBillingDialog::sameAddAnother}) {
        if (answer == AddProductAtBillingDialog::sameAddAnother)
            standin->store().db().exec("UPDATE product SET IsActive = 'N' WHERE barcode = ?", {base});
        auto saving = typeProduct(session, QStringLiteral("Tea Cup"))->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("(barcode ") + base + u')'))
            << DialogTaps::texts(&window).toStdString();
        DialogTaps::tap(&window, answer);
        runTask(std::move(saving));
    }

    const auto rows = catalogueRows(QStringLiteral("Tea Cup"));
    ASSERT_EQ(rows.size(), 2u);
    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].barcode, base);
    EXPECT_EQ(lines[0].needQuantity, 2);
    EXPECT_EQ(lines[1].barcode, base + QStringLiteral("R7D101530"));
    EXPECT_NE(lines[0].catelogId, lines[1].catelogId);
    EXPECT_FALSE(lines[1].catelogId.isEmpty());
}

// Two members of staff at two tills add one name: the second, whatever the case and spacing of
// the name, is asked first and "Put In Cart" sells the product the first made.
TEST_F(AddProductServerTest, TheSameNameByAnotherMemberOfStaffIsAskedFirst)
{
    LoginResponse first = signInOwner();
    LoginResponse second = first;
    second.staffId = QStringLiteral("2");
    addProduct(first, QStringLiteral("Kaju Pack"));
    for (const auto &[session, name] : {std::pair{second, QStringLiteral("Kaju Pack")},
                                        std::pair{first, QStringLiteral("kaju pack")},
                                        std::pair{second, QStringLiteral("KajuPack")}}) {
        SCOPED_TRACE(name.toStdString());
        auto saving = typeProduct(session, name)->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("Kaju Pack at selling price 25.0 and MRP 25.0 is "
                                                                       "already in the catalogue (barcode KajuPackS")
                                                        + first.shopId + QStringLiteral("E1)")))
            << DialogTaps::texts(&window).toStdString();
        DialogTaps::tap(&window, AddProductAtBillingDialog::samePutInCart);
        runTask(std::move(saving));
    }
    EXPECT_EQ(standin->store()
                  .db()
                  .query("SELECT productCatelogId FROM product WHERE lower(replace(productName, ' ', '')) = 'kajupack'")
                  .size(),
              1u);
    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].needQuantity, 4);
}

// A product by name whose answer was lost, saved again with the same entries after a restart:
// looked up first, created once, and the one created goes into the cart. Booked or not, the
// catalogue ends with one row and the cart with one line of it; another price is another
// product and is not taken for the first.
TEST_F(AddProductServerTest, AProductWhoseAnswerWasLostIsLookedUpBeforeItIsCreatedAgain)
{
    const QByteArray path = "/api/product/insertProductBilling";
    const LoginResponse session = signInOwner();
    LostAnswerFront lost(standin);
    lost.serveAsBackEnd();
    for (const bool booked : {true, false}) {
        SCOPED_TRACE(booked ? "booked" : "not booked");
        const QString name = booked ? QStringLiteral("Kaju Pack") : QStringLiteral("Badam Pack");
        carts.deleteProductInCart(1);
        const qsizetype sentBefore = lost.front.requestsTo(path).size();
        lost.loseTheNextAnswer(path, booked);
        auto *first = typeProduct(session, name);
        runTask(first->save());
        EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("No reply from the server")))
            << DialogTaps::texts(&window).toStdString();
        OverlayDialog::closeTop(&window, 0);
        delete first;
        Preferences::reset();
        // The front in this same event loop may take the request in after the program stopped
        // waiting: a booked one lands then, a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lost.front.requestsTo(path).size() == sentBefore + 1; }, 5000));
        if (!booked)
            LostAnswerFront::pastTheLanding();

        if (SnackBar *told = SnackBar::current(&window))
            delete told;
        runTask(typeProduct(session, name)->save());
        const auto rows = catalogueRows(name);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(lost.front.requestsTo(path).size(), sentBefore + (booked ? 1 : 2));
        const auto lines = carts.getAllCartProduct(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].catelogId, rows[0].at(QStringLiteral("productCatelogId")).value_or(QString()));
        EXPECT_EQ(lines[0].barcode, rows[0].at(QStringLiteral("barcode")).value_or(QString()));
        EXPECT_EQ(lines[0].total, 25);
        EXPECT_EQ(snack().contains(QStringLiteral("already added by the earlier Save")), booked)
            << snack().toStdString();
    }

    // The same name at another price after a lost answer is not taken for the first: it is
    // asked about as a name the shop sells, and no second product of it is made.
    lost.loseTheNextAnswer(path, true);
    auto *first = typeProduct(session, QStringLiteral("Kismis Pack"));
    runTask(first->save());
    OverlayDialog::closeTop(&window, 0);
    delete first;
    auto otherPrice = typeProduct(session, QStringLiteral("Kismis Pack"), QStringLiteral("30"))->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return DialogTaps::texts(&window).contains(QStringLiteral("Product Already Added")); }));
    EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("at its own prices"))) << DialogTaps::texts(&window).toStdString();
    OverlayDialog::closeTop(&window, 0);
    runTask(std::move(otherPrice));
    EXPECT_EQ(catalogueRows(QStringLiteral("Kismis Pack")).size(), 1u);
}

// A refusal is told on the dialog in the back end's own words; the dialog keeps what was
// typed, and nothing joins the cart.
TEST_F(AddProductServerTest, ARefusalIsToldInTheBackEndsWords)
{
    const LoginResponse session = signInOwner();
    standin->forceReply(QStringLiteral("/api/product/insertProductBilling"), 400,
                        R"({"message":"Product already exists"})");
    auto *dialog = typeProduct(session, QStringLiteral("Kaju Pack"));
    runTask(dialog->save());
    EXPECT_EQ(snack(), QStringLiteral("Error while adding product: Product already exists"));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Kaju Pack"));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
}

// On the back end too an inactive product of the name is asked about, its state said, and
// "Make Active, Put In Cart" makes it active again and sells it: one product of the name.
TEST_F(AddProductServerTest, AnInactiveProductOfTheNameIsAskedAboutAndMadeActive)
{
    const LoginResponse session = signInOwner();
    addProduct(session, QStringLiteral("Neem Soap 75g"));
    standin->store().db().exec("UPDATE product SET IsActive = 'N' WHERE productName = 'Neem Soap 75g'");
    auto saving = typeProduct(session, QStringLiteral("neem soap 75G"))->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    EXPECT_TRUE(DialogTaps::texts(&window).contains(QStringLiteral("Neem Soap 75g at selling price 25.0 and MRP 25.0 is "
                                                                   "in the catalogue but inactive (barcode NeemSoap75gS")))
        << DialogTaps::texts(&window).toStdString();
    DialogTaps::tap(&window, AddProductAtBillingDialog::sameMakeActive);
    runTask(std::move(saving));
    const auto rows = standin->store().db().query(
        "SELECT IsActive FROM product WHERE lower(replace(productName, ' ', '')) = 'neemsoap75g'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(QStringLiteral("IsActive")).value_or(QString()), QStringLiteral("Y"));
    const auto lines = carts.getAllCartProduct(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].barcode.startsWith(QStringLiteral("NeemSoap75gS")));
}
