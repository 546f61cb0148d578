#include "backend/connectionnotice.h"
#include "cartstore/database.h"
#include "checkout/checkoutextension.h"
#include "checkout/customercard.h"
#include "checkout/ondonebottomview.h"
#include "checkout/paymentcard.h"
#include "backend/apiclient.h"
#include "checkout/pendingbill.h"
#include "common/apppaths.h"
#include "common/errorlog.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/pendingwrite.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/counterextensions.h"
#include "grn/grnpageprovider.h"
#include "localdb/databasehelper.h"
#include "records/orders.h"
#include "records/printer.h"
#include "reports/salesreportprovider.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "shell/dialogcard.h"
#include "shell/textcontroller.h"
#include "shell/edittextwithvalue.h"
#include "shell/helper.h"
#include "shell/keptnotes.h"
#include "shell/loadingoverlay.h"
#include "shell/logindataprovider.h"
#include "shell/loginscreen.h"
#include "shell/navigator.h"
#include "shell/noconnectiondialog.h"
#include "shell/overlaydialog.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {
// The cart store is one instance for the whole run: it stays on a folder of its own.
class CartStoreHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        AppPaths::setDocumentsDir(m_dir.path());
        Database::instance().numProductInCart(1);
    }

private:
    QTemporaryDir m_dir;
};
const auto *const cartStoreHome = ::testing::AddGlobalTestEnvironment(new CartStoreHome);

const QByteArray kOwnerReply = R"({"shopId":"101","name":"Demo Mart","latitude":"12.9","longitude":"77.6",
  "gst":"5","skipNumber":"N","printerSize":"80","ProductAddedWhileBilling":"N","staffId":"7",
  "password":"secret-1234",
  "category":{"records":[{"categoryId":"12","Name":"Grocery","shopId":"101"}],"count":1}})";

const QByteArray kPrinterRow = R"({"shopId":"101","contact1":"98450","contact2":"98451","gstno_flag":"Y",
  "address_flag":"Y","mrp_flag":"N","sp_flag":"Y","tnc_content":"t","thankyou_msg":"Thanks",
  "pname_wrap_flag":"N","contact_flag":"Y","yousaved_flag":"Y","policy_flag":"N","billTag_flag":"N",
  "printGst":"Y","footerOne":"F1","footerTwo":"F2","footerThree":"F3","footerOneOnOff":"Y",
  "footerTwoOnOff":"N","footerThreeOnOff":"Y","kot_print":"N","composition":"N"})";

QByteArray printerReply(const QByteArray &row)
{
    return R"({"printer_detail":{"records":[)" + row + "]}}";
}

const QStringList kReceiptKeys = {
    "kotprint", "printgst", "printgstnumberonreceipt", "printmrp", "printsp",
    "printyousavedamountonreceipt", "printaddressonreceipt", "printcontactnumberonreceipt",
    "printpnameinwraponreceipt", "printfooteroneonreceipt", "printfootertwoonreceipt",
    "printfooterthreeonreceipt", "printtermsandconditiononreceipt", "contactone", "contacttwo",
    "footerone", "footertwo", "footerthree"};

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QStringList allKeys()
{
    QStringList keys;
    for (const QString &k : QStringList{"Y", "is_userLogin", "shop_info", "58", "6", "staffLogin",
                                        "superUser"} + kReceiptKeys) {
        if (Preferences::instance().contains(k))
            keys << k;
    }
    return keys;
}

class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.serveAsBackEnd();
        server.answer("/api/shop/login", 200, kOwnerReply);
        server.answer("/api/shop/staffLogin", 200, kOwnerReply);
        server.answer("/api/shop/printerInfo", 200, printerReply(kPrinterRow));
    }

    void TearDown() override
    {
        app.reset();
        runTask(Databasehelper::instance().close());
    }

    ZandrelApp &open(ZandrelApp::FirstRoute first)
    {
        app = std::make_unique<ZandrelApp>(first);
        app->resize(1024, 700);
        app->show();
        return *app;
    }

    Navigator &nav() { return app->navigator(); }

    QStringList dialogTexts()
    {
        QStringList texts;
        if (OverlayDialog *d = OverlayDialog::top(app.get())) {
            for (QLabel *label : d->findChildren<QLabel *>())
                texts << label->text().trimmed();
        }
        return texts;
    }

    void pressDialogButton(const QString &text)
    {
        OverlayDialog *d = OverlayDialog::top(app.get());
        ASSERT_NE(d, nullptr);
        for (QPushButton *button : d->findChildren<QPushButton *>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << qPrintable(text);
    }

    LoginScreen &loginScreen()
    {
        if (nav().stackNames().isEmpty() || nav().stackNames().last() != u"/LoginScreen")
            nav().pushNamed(QStringLiteral("/LoginScreen"));
        return *qobject_cast<LoginScreen *>(nav().top());
    }

    void typeAndLogin(const QString &kind, const QString &mobile, const QString &password)
    {
        LoginScreen &screen = loginScreen();
        screen.kindBox()->setCurrentText(kind);
        screen.mobileField()->setText(mobile);
        screen.passwordField()->setText(password);
        screen.loginButton()->click();
    }

    QString topName() { return nav().stackNames().value(nav().depth() - 1); }

    /// Taps the action of the dialog on top that reads `text`.
    void tapAction(const QString &text)
    {
        OverlayDialog *d = OverlayDialog::top(app.get());
        ASSERT_NE(d, nullptr);
        for (auto *t : d->findChildren<TappableText *>()) {
            if (t->text() == text) {
                QTest::mouseClick(t, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no action " << qPrintable(text);
    }

    TempHome home;
    ScriptedServer server;
    std::unique_ptr<ZandrelApp> app;
};
}

TEST_F(SessionTest, OwnerLoginStoresTheLocalSessionAndOpensTheCartChooser)
{
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    EXPECT_EQ(nav().stackNames(), (QStringList{"/LoginScreen", "/cart_screen"}));

    ASSERT_EQ(server.requestsTo("/api/shop/login").size(), 1);
    EXPECT_EQ(server.requestsTo("/api/shop/login").first().body,
              R"({"info":{"mobile":"9876543210","password":"1234"}})");
    EXPECT_TRUE(server.requestsTo("/api/shop/staffLogin").isEmpty());
    ASSERT_EQ(server.requestsTo("/api/shop/printerInfo").size(), 1);

    Preferences &prefs = Preferences::instance();
    EXPECT_EQ(allKeys(), QStringList({"Y", "is_userLogin", "shop_info", "58"}) + kReceiptKeys);
    EXPECT_EQ(prefs.getString("Y"), QStringLiteral("Y"));
    EXPECT_EQ(prefs.getString("is_userLogin"), QStringLiteral("Y"));
    EXPECT_EQ(prefs.getString("58"), QStringLiteral("80"));
    const auto session = nlohmann::json::parse(prefs.getString("shop_info", "").toStdString());
    EXPECT_EQ(session["staffId"], "1");
    EXPECT_EQ(session["shopId"], "101");
    EXPECT_FALSE(session.contains("password"));
    const QStringList receipt{"N", "Y", "Y", "N", "Y", "Y", "Y", "Y", "N", "Y", "N", "Y", "N",
                              "98450", "98451", "F1", "F2", "F3"};
    for (int i = 0; i < kReceiptKeys.size(); ++i)
        EXPECT_EQ(prefs.getString(kReceiptKeys[i], "absent"), receipt[i]) << qPrintable(kReceiptKeys[i]);
    EXPECT_EQ(app->registry().get<LoginDataProvider>().session()->shopId, QStringLiteral("101"));

    // The local mode keeps the categories and the receipt settings in the shop file.
    EXPECT_EQ(runTask(Databasehelper::instance().getCategoryNameById("12")), QStringLiteral("Grocery"));
    const PrinterSettingResponse stored = runTask(Databasehelper::instance().getPrinterSettings("101"));
    ASSERT_TRUE(stored.printer_detail && stored.printer_detail->records);
    EXPECT_EQ(stored.printer_detail->records->front().footerThree, QStringLiteral("F3"));
}

TEST_F(SessionTest, EmployeeLoginStaysInTheServerMode)
{
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("abcd"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    EXPECT_EQ(server.requestsTo("/api/shop/staffLogin").size(), 1);
    EXPECT_TRUE(server.requestsTo("/api/shop/login").isEmpty());
    EXPECT_EQ(allKeys(), QStringList({"is_userLogin", "shop_info", "58", "staffLogin", "superUser"})
                             + kReceiptKeys);
    Preferences &prefs = Preferences::instance();
    EXPECT_EQ(prefs.getBool("staffLogin"), false);
    EXPECT_EQ(prefs.getString("superUser"), QStringLiteral("1"));
    const auto session = nlohmann::json::parse(prefs.getString("shop_info", "").toStdString());
    EXPECT_EQ(session["staffId"], "7");
    EXPECT_ANY_THROW(runTask(Databasehelper::instance().getPrinterSettings("101")));
    EXPECT_EQ(LoginScreen::loginKind(), QStringLiteral("Employee"));
    LoginScreen::setLoginKind(QStringLiteral("Owner"));
}

struct BadInput
{
    const char *name;
    const char *mobile;
    const char *password;
    const char *title;
    const char *message;
};

class LoginValidation : public SessionTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(LoginValidation, ShowsTheDialogAndSendsNothing)
{
    const BadInput &c = GetParam();
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QString::fromLatin1(c.mobile), QString::fromLatin1(c.password));
    ASSERT_TRUE(waitFor([&] { return !dialogTexts().isEmpty(); }));
    EXPECT_TRUE(dialogTexts().contains(QString::fromLatin1(c.title))) << qPrintable(dialogTexts().join('|'));
    EXPECT_TRUE(dialogTexts().contains(QString::fromLatin1(c.message)));
    settle();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(allKeys().isEmpty());
    pressDialogButton(QStringLiteral("Done"));
    EXPECT_TRUE(waitFor([&] { return dialogTexts().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LoginValidation,
    ::testing::Values(
        BadInput{"NineCharacterMobile", "987654321", "secret", "Mobile number incorrect",
                 "Length of mobile number not less than 10!"},
        BadInput{"NothingTyped", "", "", "Mobile number incorrect",
                 "Length of mobile number not less than 10!"},
        BadInput{"ThreeCharacterPassword", "9876543210", "abc", "Password incorrect",
                 "Length of password not less than 4!"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, MobileFieldTakesAtMostTenCharacters)
{
    open(ZandrelApp::FirstRoute::Skip);
    LoginScreen &screen = loginScreen();
    screen.mobileField()->setText(QStringLiteral("98765432109"));
    EXPECT_EQ(screen.mobileField()->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(screen.passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(SessionTest, RefusedLoginStoresNothingAndTellsTheUser)
{
    server.answer("/api/shop/login", 401, kOwnerReply);
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("wrong"));
    ASSERT_TRUE(waitFor([&] { return !dialogTexts().isEmpty(); }));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Login failed")));
    EXPECT_TRUE(allKeys().isEmpty());
    EXPECT_TRUE(server.requestsTo("/api/shop/printerInfo").isEmpty());
    EXPECT_EQ(topName(), QStringLiteral("/LoginScreen"));
}

struct HalfLogin
{
    const char *name;
    QByteArray loginReply;
    QByteArray printerReply;
    int loginStatus = 200;
};

class LoginFailingHalfWay : public SessionTest, public ::testing::WithParamInterface<HalfLogin> {};

TEST_P(LoginFailingHalfWay, NeverBecomesASession)
{
    const HalfLogin &c = GetParam();
    server.answer("/api/shop/login", c.loginStatus, c.loginReply);
    server.answer("/api/shop/printerInfo", 200, c.printerReply);
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    const QString log = ErrorLog::filePath();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(log); }));
    settle();
    EXPECT_EQ(topName(), QStringLiteral("/LoginScreen"));
    // The user is told, and may press again.
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Login failed"))) << qPrintable(dialogTexts().join('|'));
    EXPECT_TRUE(loginScreen().loginButton()->isEnabled());
    EXPECT_FALSE(Preferences::instance().contains("is_userLogin"));
    EXPECT_FALSE(Preferences::instance().contains("Y"));
    EXPECT_FALSE(Preferences::instance().contains("shop_info"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    EXPECT_TRUE(entry.contains("Exception"));
    EXPECT_FALSE(entry.contains("1234"));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LoginFailingHalfWay,
    ::testing::Values(
        HalfLogin{"NoCategories", QByteArray(kOwnerReply).replace("\"category\"", "\"other\""),
                  printerReply(kPrinterRow)},
        HalfLogin{"NoSettingsRows", kOwnerReply, R"({"printer_detail":{"records":[]}})"},
        HalfLogin{"NoSettingsAtAll", kOwnerReply, "{}"},
        HalfLogin{"GatewayTimeout", "<html>Gateway Timeout</html>", printerReply(kPrinterRow), 504}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, AbsentOrNullSettingsKeysReadAsOffOrEmpty)
{
    // In the server mode: the local printer table takes no row without every column.
    QByteArray row = kPrinterRow;
    row.replace(R"("footerThree":"F3",)", "").replace(R"("kot_print":"N")", R"("kot_print":null)");
    server.answer("/api/shop/printerInfo", 200, printerReply(row));
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    EXPECT_EQ(Preferences::instance().getString("footerthree"), QStringLiteral(""));
    EXPECT_EQ(Preferences::instance().getString("kotprint"), QStringLiteral("N"));
    EXPECT_EQ(Preferences::instance().getString("footertwo"), QStringLiteral("F2"));
    LoginScreen::setLoginKind(QStringLiteral("Owner"));
}

TEST_F(SessionTest, UnreachableBackEndShowsTheNoConnectionDialogAndStoresNothing)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    ScriptedServer::useBackEnd(QStringLiteral("http://127.0.0.1:1"));
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return !dialogTexts().isEmpty(); }));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("No internate connection")));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(ErrorLog::filePath()); }));
    EXPECT_TRUE(allKeys().isEmpty());
    const auto ok = OverlayDialog::top(app.get())->findChildren<TappableText *>();
    ASSERT_EQ(ok.size(), 1);
    Q_EMIT ok.first()->clicked();
    EXPECT_TRUE(waitFor([&] { return dialogTexts().isEmpty(); }));
    EXPECT_EQ(topName(), QStringLiteral("/LoginScreen"));
    setConnectionNotice(nullptr);
}

TEST_F(SessionTest, FirstStartEmptiesTheCartsAndOpensTheLogin)
{
    Database &carts = Database::instance();
    ProductTableData line;
    line.catelogId = QStringLiteral("P1");
    line.cartNo = 2;
    carts.insertProductEntries(line);
    PrnLineValues prn;
    prn.gst = QStringLiteral("5");
    prn.cess = QStringLiteral("0");
    prn.discount = QStringLiteral("0");
    carts.insertPrnProduct(prn);
    GrnLineValues grn;
    grn.gst = QStringLiteral("5");
    grn.cess = QStringLiteral("0");
    grn.discount = QStringLiteral("0");
    carts.insertGrnProduct(grn);

    open(ZandrelApp::FirstRoute::Open);
    app->registry().get<GrnPageProvider>().setDistributorId(QStringLiteral("D9"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    settle();
    EXPECT_EQ(nav().stackNames(), (QStringList{"/", "/LoginScreen"}));
    EXPECT_EQ(carts.numProductInCart(2), 0);
    EXPECT_TRUE(carts.getAllGrnCartProduct().empty());
    EXPECT_TRUE(carts.getAllPrnCartProduct().empty());
    EXPECT_EQ(app->registry().get<GrnPageProvider>().distributorId(), QString());
}

TEST_F(SessionTest, StoredSessionOpensTheCartChooserDirectly)
{
    Preferences::instance().setString("is_userLogin", "Y");
    Preferences::instance().setString("shop_info", QString::fromUtf8(kOwnerReply));
    Preferences::instance().setString("6", "9");
    open(ZandrelApp::FirstRoute::Open);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    EXPECT_EQ(nav().stackNames(), (QStringList{"/", "/cart_screen"}));
    EXPECT_EQ(app->registry().get<BillingPageProvider>().nooftable(), QStringLiteral("9"));
    EXPECT_EQ(app->registry().get<LoginDataProvider>().session()->name, QStringLiteral("Demo Mart"));
    EXPECT_TRUE(Preferences::instance().contains("shop_info"));
}

TEST_F(SessionTest, OnlyAnExactYIsASession)
{
    Preferences::instance().setString("is_userLogin", "y");
    Preferences::instance().setString("shop_info", QString::fromUtf8(kOwnerReply));
    open(ZandrelApp::FirstRoute::Open);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    settle();
    EXPECT_TRUE(allKeys().isEmpty());
}

// Its stack trace means nothing to the user: it goes to the error log, and the login opens.
TEST_F(SessionTest, UnreadableStoredSessionIsLoggedAndClearedForANewLogin)
{
    Preferences::instance().setString("is_userLogin", "Y");
    Preferences::instance().setString("58", "80");
    open(ZandrelApp::FirstRoute::Open);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    settle();
    EXPECT_TRUE(dialogTexts().isEmpty()) << qPrintable(dialogTexts().join('|'));
    EXPECT_TRUE(allKeys().isEmpty());
    QFile log(ErrorLog::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Login Crash Y"));
}

// While a login runs its button is off and says so; pressing it again sends nothing.
TEST_F(SessionTest, LoginIsBusyAndSendsOnceWhileItRuns)
{
    open(ZandrelApp::FirstRoute::Skip);
    bool offWhileWaiting = false;
    QString textWhileWaiting;
    server.answerWith("/api/shop/login", [&](const ScriptedServer::Request &) {
        if (server.requestsTo("/api/shop/login").size() == 1) {
            QPushButton *button = loginScreen().loginButton();
            offWhileWaiting = !button->isEnabled();
            textWhileWaiting = button->text();
            button->click();
            Q_EMIT loginScreen().passwordField()->returnPressed();
            settle();
        }
        return qMakePair(200, kOwnerReply);
    });
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    settle();
    EXPECT_TRUE(offWhileWaiting);
    EXPECT_EQ(textWhileWaiting, QStringLiteral("Please wait..."));
    EXPECT_EQ(server.requestsTo("/api/shop/login").size(), 1);
    EXPECT_EQ(server.requestsTo("/api/shop/printerInfo").size(), 1);
}

namespace {
struct FailedStep
{
    const char *name;
    QByteArray path;
    /// What the call gets (ScriptedServer::dropLink: its connection closes unanswered).
    int status;
};

class OneLoginFailure : public SessionTest, public ::testing::WithParamInterface<FailedStep>
{};
}

// Whichever call of the login fails (the sign-in or the shop's printer settings fetched inside
// it), without a connection or behind a gateway's 504, the user gets one dialog about it.
TEST_P(OneLoginFailure, IsToldInOneDialog)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    server.answer(GetParam().path, GetParam().status, "<html>down</html>");
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return !dialogTexts().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(ErrorLog::filePath()); }));
    settle();
    QTest::qWait(200);
    settle();
    int shown = 0;
    for (OverlayDialog *dialog : app->findChildren<OverlayDialog *>())
        shown += dialog->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << qPrintable(dialogTexts().join('|'));
    EXPECT_EQ(topName(), QStringLiteral("/LoginScreen"));
    EXPECT_TRUE(allKeys().isEmpty());
    setConnectionNotice(nullptr);
    LoginScreen::setLoginKind(QStringLiteral("Owner"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OneLoginFailure,
    ::testing::Values(FailedStep{"SignInLinkDropped", "/api/shop/staffLogin", ScriptedServer::dropLink},
                      FailedStep{"SignInGatewayTimeout", "/api/shop/staffLogin", 504},
                      FailedStep{"SettingsLinkDropped", "/api/shop/printerInfo", ScriptedServer::dropLink},
                      FailedStep{"SettingsGatewayTimeout", "/api/shop/printerInfo", 504}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
struct OvertakenCase
{
    const char *name;
    /// What the first login finally gets (ScriptedServer::dropLink: its connection closes).
    int status;
    /// The call of the first login that is held and fails: its sign-in, or the shop's printer
    /// settings fetched once it stored its session.
    QByteArray path = "/api/shop/login";
};

class OvertakenLogin : public SessionTest, public ::testing::WithParamInterface<OvertakenCase>
{};
}

// The first login's answer is held; meanwhile a second login (from a login screen opened again)
// signs in. When the first one then fails, the second's session stays whole and the counter gets
// no dialog over it.
TEST_P(OvertakenLogin, ItsLateFailureLeavesTheLaterSessionAlone)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    open(ZandrelApp::FirstRoute::Skip);
    const QByteArray first = R"("mobile":"9876543210")";
    bool secondSignedIn = false;
    const QByteArray held = GetParam().path;
    server.answerWith(held, [&](const ScriptedServer::Request &r) {
        // The second login fetches its settings second; the network layer may send the first's
        // once more after its link dropped.
        const bool ofTheFirst = held == "/api/shop/login" ? r.body.contains(first)
                                                          : server.requestsTo(held).size() != 2;
        if (!ofTheFirst)
            return qMakePair(200, held == "/api/shop/login" ? QByteArray(kOwnerReply) : printerReply(kPrinterRow));
        if (server.requestsTo(held).size() == 1) {
            nav().pushNamed(QStringLiteral("/LoginScreen"));
            typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876500000"), QStringLiteral("1234"));
            secondSignedIn = waitFor([&] { return topName() == u"/cart_screen"; });
        }
        return qMakePair(GetParam().status, QByteArray("<html>late</html>"));
    });
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return secondSignedIn; }, 8000));
    const QString log = ErrorLog::filePath();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(log); }));
    settle();

    EXPECT_EQ(topName(), QStringLiteral("/cart_screen"));
    // The cart chooser may ask for a printer; nothing about the login.
    for (const QString &text : {QStringLiteral("Login failed"), QStringLiteral("No internate connection")})
        EXPECT_FALSE(dialogTexts().contains(text)) << qPrintable(dialogTexts().join('|'));
    Preferences &prefs = Preferences::instance();
    EXPECT_EQ(prefs.getString("is_userLogin"), QStringLiteral("Y"));
    EXPECT_EQ(prefs.getString("Y"), QStringLiteral("Y"));
    EXPECT_EQ(prefs.getString("58"), QStringLiteral("80"));
    const auto session = nlohmann::json::parse(prefs.getString("shop_info", "").toStdString());
    EXPECT_EQ(session["shopId"], "101");
    EXPECT_EQ(app->registry().get<LoginDataProvider>().session()->shopId, QStringLiteral("101"));
    setConnectionNotice(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, OvertakenLogin,
                         ::testing::Values(OvertakenCase{"GatewayTimeout", 504},
                                           OvertakenCase{"LinkDropped", ScriptedServer::dropLink},
                                           OvertakenCase{"SettingsGatewayTimeout", 504, "/api/shop/printerInfo"},
                                           OvertakenCase{"SettingsLinkDropped", ScriptedServer::dropLink,
                                                         "/api/shop/printerInfo"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A note of a write whose answer was lost goes with the preferences: the logout lists it and
// stays unless the user knowingly chooses to forget it.
TEST_F(SessionTest, LogoutWithAKeptNoteStaysUnlessTheUserDropsIt)
{
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    // A return cannot be looked up (no screen lists them): its settler asks before it is dropped.
    const QString key = PendingWrite::keyOf(QStringLiteral("prn"), true);
    PendingWrite::keep(Preferences::instance(), key,
                       {PendingWrite::stamped(QJsonObject{{QStringLiteral("goods"), QStringLiteral("7*5@40")}})});
    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(QStringLiteral("the return of ")); }))
        << dialogTexts().join(u'|').toStdString();
    tapAction(QStringLiteral("Stay"));
    settle();
    EXPECT_EQ(topName(), u"/cart_screen");
    EXPECT_EQ(PendingWrite::entries(Preferences::instance(), key).size(), 1u);

    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(QStringLiteral("the return of ")); }));
    tapAction(QStringLiteral("Drop it"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    EXPECT_TRUE(PendingWrite::entries(Preferences::instance(), key).empty());
}

// A bill's answer was lost and the back end is down when the cashier logs out: the look-ups
// raise no dialog of their own (the question lists what could not be looked up), the wait
// shows, and after "Log out and forget them" nothing is left over the login: the next user
// signs in. A no-connection dialog never outlives the screen it was opened over.
TEST_F(SessionTest, ALogoutWithTheBackEndDownLeavesTheLoginFreeToSignIn)
{
    NoConnectionDialog notice;
    setConnectionNotice(&notice);
    const auto uninstall = qScopeGuard([] { setConnectionNotice(nullptr); });
    CheckoutExtension::install();
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    ProductTableData rice;
    rice.productName = QStringLiteral("Rice");
    rice.catelogId = QStringLiteral("5");
    rice.needQuantity = 2;
    rice.total = 80;
    PendingBill::remember(Preferences::instance(), 1, QStringLiteral("77"), std::vector<ProductTableData>{rice});
    ScriptedServer::useBackEnd(QStringLiteral("http://127.0.0.1:1"));

    Async::startGuarded(Helper::logouUser(nav().top()));
    EXPECT_TRUE(LoadingOverlay::isShown(app.get()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().contains(KeptNotes::dropChoice); }))
        << dialogTexts().join(u'|').toStdString();
    EXPECT_FALSE(LoadingOverlay::isShown(app.get()));
    tapAction(KeptNotes::dropChoice);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    settle();
    EXPECT_EQ(OverlayDialog::top(app.get()), nullptr) << dialogTexts().join(u'|').toStdString();

    // The back end is back: the next user signs in.
    server.serveAsBackEnd();
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("1234"));
    EXPECT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; })) << dialogTexts().join(u'|').toStdString();
    LoginScreen::setLoginKind(QStringLiteral("Owner"));

    // A failed read's dialog over a screen that goes, goes with it.
    auto *screen = new QWidget(app.get());
    notice.showNoConnection(NoConnection::closeOnly, screen, {});
    ASSERT_NE(OverlayDialog::top(app.get()), nullptr);
    delete screen;
    EXPECT_TRUE(waitFor([&] { return OverlayDialog::top(app.get()) == nullptr; }));
}

namespace {
/// The program was killed while cart 1's sale was being saved (Rice × 2 for 220: Cash 150 and
/// 70 on Asha's credit): the cart and the bill's note are as the save left them on disk, and
/// the program starts again on the cart chooser with a new counter state. The order history
/// does not hold the bill, and the back end takes its update.
class KilledWhileSaving : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        CheckoutExtension::install();
        open(ZandrelApp::FirstRoute::Skip);
        typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("1234"));
        ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));

        PendingBill::Sent sent =
            billInCart(1, QStringLiteral("Rice"), 2, 110, QStringLiteral("ORD-7"), QStringLiteral("9876543210"));
        sent.reply->authId = QStringLiteral("A-9");
        sent.reply->userId = QStringLiteral("41");
        sent.reply->customer_name = QStringLiteral("Asha Patil");
        sent.reply->customer_address = QStringLiteral("Pune");
        sent.figures.creditAction = QStringLiteral("CR");
        sent.figures.creditValue = 70;
        sent.figures.payments = {{QStringLiteral("Cash"), QStringLiteral("150")}};
        // Sent long enough before the kill that a back end that took it would have booked it.
        const std::chrono::milliseconds writeLimit = ApiClient::writeTimeout();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(50));
        PendingBill::remember(Preferences::instance(), 1, QStringLiteral("ORD-7"), sent);
        const int landing = int(PendingWrite::landingWindow().count());
        ApiClient::setWriteTimeout(writeLimit);
        QTest::qWait(landing + 50);

        // Killed, and started again.
        app.reset();
        open(ZandrelApp::FirstRoute::Open);
        ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
        server.answer(historyPath, 200, R"({"history":[]})");
        server.answer(updatePath, 204, "");
    }
    void TearDown() override
    {
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::beforeCartChange = nullptr;
        SessionTest::TearDown();
    }

    /// The dialog's "Done".
    void tapDone()
    {
        OverlayDialog *dialog = OverlayDialog::top(app.get());
        ASSERT_NE(dialog, nullptr);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"Done") {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no Done";
    }

    /// A bill the order history holds booked.
    struct Booked
    {
        QString orderId;
        QString invoice;
        double total = 0;
    };
    /// The order history holds these bills, newest first.
    void historyHolds(const std::vector<Booked> &bills)
    {
        std::vector<OrderHistoryModel::History> rows;
        for (const Booked &booked : bills) {
            OrderHistoryModel::Order order;
            order.id = Json::Value(nlohmann::ordered_json(booked.orderId.toStdString()));
            order.invoice = Json::Value(nlohmann::ordered_json(booked.invoice.toStdString()));
            order.statusToken = Json::Value(nlohmann::ordered_json("purchased"));
            order.total = booked.total;
            OrderHistoryModel::History bill;
            bill.order = order;
            rows.push_back(bill);
        }
        OrderHistoryResponse page;
        page.history = rows;
        server.answer(historyPath, 200, Json::toText(page));
    }

    /// Logout from the chooser, until the cashier is told of the bill.
    void logOutUntilTold()
    {
        Async::startGuarded(Helper::logouUser(nav().top()));
        ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(PendingBillText::notSavedTitle); }))
            << dialogTexts().join(u'|').toStdString();
        EXPECT_GE(server.requestsTo(historyPath).size(), 1);
        const QString told = dialogTexts().join(u'|');
        EXPECT_TRUE(told.contains(QStringLiteral("The bill of Rice \u00D7 2 (sent "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Its goods are still in cart 1. It was sent for 9876543210 "
                                                 "(Asha Patil), paid Cash 150, with 70.00 on credit.")))
            << told.toStdString();
        // Told before anything of the session goes, the bill's note too: a kill while the
        // question is open leaves it to ask again after the restart.
        EXPECT_EQ(topName(), u"/cart_screen");
        EXPECT_TRUE(Preferences::instance().contains("is_userLogin"));
        EXPECT_EQ(Database::instance().getAllCartProduct(1).size(), 1u);
        EXPECT_EQ(PendingBill::entries(Preferences::instance(), 1).size(), 1u);
    }

    /// Cart `cartNo` holding only `qty` of `name` (MRP 120, sold at `sellingPrice`), and its bill
    /// for `mobile` as sent: order `orderId`, its whole total in Cash.
    static PendingBill::Sent billInCart(int cartNo, const QString &name, double qty, double sellingPrice,
                                        const QString &orderId, const QString &mobile)
    {
        Database::instance().deleteProductInCart(cartNo);
        const ProductTableData line = lineInCart(cartNo, QString::number(cartNo + 4), name, qty, sellingPrice);
        PendingBill::Sent sent;
        sent.rows = Database::instance().getAllCartProduct(cartNo);
        CheckoutResponse reply;
        reply.orderId = orderId;
        reply.mobile = mobile;
        reply.total = line.total;
        sent.reply = reply;
        sent.figures.subtotal = line.total;
        sent.figures.grandTotal = line.total;
        sent.figures.payments = {{QStringLiteral("Cash"), Comman::numberText(line.total)}};
        sent.mobile = mobile;
        return sent;
    }

    /// Cart 2 holds Toor Dal × 1 for 95, its bill for 9123456780 kept as sent now.
    void toorDalSentFromCart2()
    {
        const PendingBill::Sent sent =
            billInCart(2, QStringLiteral("Toor Dal"), 1, 95, QStringLiteral("ORD-8"), QStringLiteral("9123456780"));
        PendingBill::remember(Preferences::instance(), 2, QStringLiteral("ORD-8"), sent);
        app->registry().get<BillingPageProvider>().setUserMobileInUserSession(sent.mobile, 2);
    }

    /// A line of `qty` of `name` (MRP 120, sold at `sellingPrice`) put into cart `cartNo`.
    static ProductTableData lineInCart(int cartNo, const QString &catelogId, const QString &name, double qty,
                                       double sellingPrice)
    {
        ProductTableData line;
        line.productName = name;
        line.catelogId = catelogId;
        line.shopId = QStringLiteral("101");
        line.cartNo = cartNo;
        line.count = 1;
        line.needQuantity = qty;
        line.quantity = qty;
        line.price = 120;
        line.sellingPrice = sellingPrice;
        line.total = qty * sellingPrice;
        Database::instance().insertProductEntries(line);
        return line;
    }

    /// A Toor Dal joined cart 1 after the bill was sent (a change let through by "Drop it").
    static void dalAddedToCart1() { lineInCart(1, QStringLiteral("9"), QStringLiteral("Toor Dal"), 1, 150); }

    /// The order history holds cart 1's bill booked as it was sent: invoice 202612007.
    void historyHoldsTheBill()
    {
        OrderHistoryModel::Order order;
        order.id = Json::Value(nlohmann::ordered_json("ORD-7"));
        order.invoice = Json::Value(nlohmann::ordered_json("202612007"));
        order.statusToken = Json::Value(nlohmann::ordered_json("purchased"));
        order.total = 220;
        OrderHistoryModel::History bill;
        bill.order = order;
        OrderHistoryResponse page;
        page.history = std::vector{bill};
        server.answer(historyPath, 200, Json::toText(page));
    }

    static inline const QByteArray historyPath = "/api/booking/shop_history";
    static inline const QByteArray updatePath = "/api/booking/update";
};
} // namespace

namespace {
/// "Bill them now" (true) or "Take them out" answered.
class KilledWithTheCartChanged : public KilledWhileSaving, public ::testing::WithParamInterface<bool>
{
};
} // namespace

// A line joined cart 1 after its bill was sent, and the bill was not saved: the logout tells
// what the cart holds now, and "Bill them now" opens it to be verified as a new bill of all of
// it, never verified for the order sent over more goods; "Take them out" empties it.
TEST_P(KilledWithTheCartChanged, ALogoutBillsAllTheCartHoldsAnewOrTakesItOut)
{
    const bool billNow = GetParam();
    dalAddedToCart1();
    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(PendingBillText::notSavedTitle); }))
        << dialogTexts().join(u'|').toStdString();
    const QString told = dialogTexts().join(u'|');
    EXPECT_TRUE(told.contains(QStringLiteral("Cart 1 now holds Rice \u00D7 2, Toor Dal \u00D7 1: it is verified "
                                             "and billed as a new bill")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Its goods are still in"))) << told.toStdString();
    tapAction(billNow ? PendingBillText::billNowChoice : PendingBillText::takeOutChoice);
    if (!billNow) {
        ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
        EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
        EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
        return;
    }
    ASSERT_TRUE(waitFor([&] { return topName() == u"/billing_screen"; })) << nav().stackNames().join(u',').toStdString();
    settle();
    const BillingPageProvider &counter = app->registry().get<BillingPageProvider>();
    EXPECT_FALSE(counter.isVerified()) << "verified for the order sent, over more goods";
    EXPECT_EQ(Database::instance().getAllCartProduct(1).size(), 2u);
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_TRUE(Preferences::instance().contains("is_userLogin"));
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, KilledWithTheCartChanged, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "BillThemNow" : "TakeThemOut"); });

// Found booked at a logout while goods joined its cart since: the words that stay say what was
// booked and that what was added leaves with the logout, billed nowhere, and so it does.
TEST_F(KilledWhileSaving, ALogoutFindingTheBillBookedSaysWhatWasAddedLeavesWithIt)
{
    historyHoldsTheBill();
    dalAddedToCart1();
    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(QStringLiteral("Booked otherwise")); }))
        << dialogTexts().join(u'|').toStdString();
    const QString told = dialogTexts().join(u'|');
    EXPECT_TRUE(told.contains(QStringLiteral("This bill was already saved: invoice 202612007. It booked Rice \u00D7 2: "
                                             "those goods were taken out of this cart. Added since, Toor Dal \u00D7 1 "
                                             "was in the cart too: the logout empties the cart, and it is billed "
                                             "nowhere.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("stays in the cart"))) << told.toStdString();
    // Done at once: a later cart may yet stop the logout.
    EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
    tapDone();
    // The bills the logout found are named once more, together, before the session ends.
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(PendingBillText::foundAtLogoutTitle); }))
        << dialogTexts().join(u'|').toStdString();
    EXPECT_EQ(topName(), u"/cart_screen");
    tapDone();
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

// The counter's state is the cart opened last (cart 2, verified for another customer): a logout
// from the chooser that finds cart 1's bill booked exactly as cart 1 showed it tells no
// difference of figures nor of customer, and goes on.
TEST_F(KilledWhileSaving, ALogoutFromTheChooserComparesEachCartWithWhatItShowedItself)
{
    historyHoldsTheBill();
    BillingPageProvider &counter = app->registry().get<BillingPageProvider>();
    counter.setUserMobileInUserSession(QStringLiteral("9876543210"), 1);
    CheckoutResponse otherBill;
    otherBill.orderId = QStringLiteral("ORD-9");
    otherBill.mobile = QStringLiteral("9000000003");
    otherBill.total = 92;
    counter.setCheckoutResponse(otherBill, 2);
    counter.setUserMobile(QStringLiteral("9000000003"));
    counter.setVerified(true);
    counter.setGrandTotal(92);

    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(PendingBillText::foundAtLogoutTitle); }))
        << dialogTexts().join(u'|').toStdString();
    // Only the list of what was found: no difference of figures or customer.
    const QString told = dialogTexts().join(u'|');
    EXPECT_TRUE(told.contains(PendingBillText::foundAtLogoutTitle)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Booked otherwise"))) << told.toStdString();
    tapDone();
    EXPECT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

// Both carts' bills were booked while their answers were lost: the logout names each of them,
// its invoice and goods, in words that stay until read, and only then ends the session.
TEST_F(KilledWhileSaving, ALogoutFindingTwoCartsBookedNamesEachBillAndItsGoods)
{
    BillingPageProvider &counter = app->registry().get<BillingPageProvider>();
    counter.setUserMobileInUserSession(QStringLiteral("9876543210"), 1);
    toorDalSentFromCart2();
    historyHolds({{QStringLiteral("ORD-8"), QStringLiteral("202612010"), 95},
                  {QStringLiteral("ORD-7"), QStringLiteral("202612009"), 220}});

    Async::startGuarded(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(PendingBillText::foundAtLogoutTitle); }))
        << dialogTexts().join(u'|').toStdString();
    const QString told = dialogTexts().join(u'|');
    EXPECT_TRUE(told.contains(QStringLiteral("Cart 1: saved, invoice 202612009: Rice \u00D7 2."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Cart 2: saved, invoice 202612010: Toor Dal \u00D7 1."))) << told.toStdString();
    // The words stay until read: the session is still there, the carts already emptied.
    QTest::qWait(300);
    EXPECT_EQ(topName(), u"/cart_screen");
    EXPECT_TRUE(Preferences::instance().contains("is_userLogin"));
    EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
    EXPECT_TRUE(Database::instance().getAllCartProduct(2).empty());
    tapDone();
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

// "Bill them now" stops the logout and opens the cart with the bill as it was sent: its
// customer, its Cash and its credit, verified for the same order. Its Save books it with them,
// and the next logout has nothing left to ask.
TEST_F(KilledWhileSaving, ALogoutTellsOfTheBillAndStopsToBillItAsItWasSent)
{
    logOutUntilTold();
    tapAction(PendingBillText::billNowChoice);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/billing_screen"; })) << nav().stackNames().join(u',').toStdString();
    settle();
    EXPECT_TRUE(Preferences::instance().contains("is_userLogin"));
    const BillingPageProvider &counter = app->registry().get<BillingPageProvider>();
    EXPECT_TRUE(counter.isVerified());
    EXPECT_EQ(counter.userMobile(), QStringLiteral("9876543210"));
    EXPECT_EQ(counter.ceditAction(), QStringLiteral("CR"));
    EXPECT_DOUBLE_EQ(counter.creditValue(), 70);
    auto *card = nav().top()->findChild<PaymentCard *>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->amountField()->text(), QStringLiteral("150"));

    card->onDoneBottomView()->saveButton()->click();
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; })) << dialogTexts().join(u'|').toStdString();
    ASSERT_EQ(server.requestsTo(updatePath).size(), 1);
    const auto update = nlohmann::ordered_json::parse(server.requestsTo(updatePath)[0].body.toStdString())["info"];
    EXPECT_EQ(update["order_id"], "ORD-7");
    EXPECT_EQ(update["creditdata"].dump(), R"({"action":"CR","amount":70.0})");
    EXPECT_EQ(update["pay-modes"].dump(), R"({"Cash":"150"})");
    EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());

    runTask(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
}

// "Take them out": the logout goes on and empties the cart; the note goes with it.
TEST_F(KilledWhileSaving, ALogoutTellsOfTheBillAndGoesOnWhenItsGoodsAreTakenOut)
{
    logOutUntilTold();
    tapAction(PendingBillText::takeOutChoice);
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; })) << dialogTexts().join(u'|').toStdString();
    EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
    EXPECT_TRUE(PendingBill::cartsWithBills(Preferences::instance()).empty());
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

namespace {
/// Cart 2 holds a second bill kept as sent: not saved either (true), or sent just now, so that a
/// back end may still book it (false).
class KilledWithTwoCarts : public KilledWhileSaving, public ::testing::WithParamInterface<bool>
{
};
} // namespace

// "Take them out" on cart 1 empties it at once, its customer with it: a later answer that
// stops the logout (cart 2's "Bill them now", or Cancel over cart 2's bill still unknown)
// leaves no goods in cart 1 for its next customer to pay for, and no bill of them untold.
TEST_P(KilledWithTwoCarts, ALogoutStoppedAfterACartsGoodsWereTakenOutLeavesThatCartEmpty)
{
    const bool cart2NotSaved = GetParam();
    BillingPageProvider &counter = app->registry().get<BillingPageProvider>();
    counter.setUserMobileInUserSession(QStringLiteral("9876543210"), 1);
    const std::chrono::milliseconds writeLimit = ApiClient::writeTimeout();
    if (cart2NotSaved)
        ApiClient::setWriteTimeout(std::chrono::milliseconds(50));
    toorDalSentFromCart2();
    const int landing = int(PendingWrite::landingWindow().count());
    ApiClient::setWriteTimeout(writeLimit);
    if (cart2NotSaved)
        QTest::qWait(landing + 50);

    logOutUntilTold();
    tapAction(PendingBillText::takeOutChoice);
    if (cart2NotSaved) {
        ASSERT_TRUE(waitFor([&] { return dialogTexts().join(u'|').contains(QStringLiteral("Its goods are still in cart 2.")); }))
            << dialogTexts().join(u'|').toStdString();
        // Killed now: cart 1 was emptied before its note ended; cart 2 still holds its goods
        // and its note, which the next press looks up again.
        EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
        EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
        EXPECT_EQ(Database::instance().getAllCartProduct(2).size(), 1u);
        EXPECT_EQ(PendingBill::entries(Preferences::instance(), 2).size(), 1u);
        tapAction(PendingBillText::billNowChoice);
        ASSERT_TRUE(waitFor([&] { return topName() == u"/billing_screen"; })) << nav().stackNames().join(u',').toStdString();
        EXPECT_EQ(counter.userMobile(), QStringLiteral("9123456780"));
        // Put back on its counter as it was sent, the bill is billed there: its note ended.
        EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 2).empty());
    } else {
        ASSERT_TRUE(waitFor([&] { return dialogTexts().contains(KeptNotes::stayChoice); }))
            << dialogTexts().join(u'|').toStdString();
        EXPECT_TRUE(dialogTexts().join(u'|').contains(QStringLiteral("Bill: cart 2, Toor Dal")))
            << dialogTexts().join(u'|').toStdString();
        tapAction(KeptNotes::stayChoice);
        ASSERT_TRUE(waitFor([&] { return !dialogTexts().contains(KeptNotes::stayChoice); }))
            << dialogTexts().join(u'|').toStdString();
        EXPECT_EQ(topName(), u"/cart_screen");
        EXPECT_EQ(PendingBill::cartsWithBills(Preferences::instance()), std::vector<int>{2});
    }
    settle();
    EXPECT_TRUE(Preferences::instance().contains("is_userLogin"));
    EXPECT_TRUE(Database::instance().getAllCartProduct(1).empty());
    EXPECT_TRUE(counter.cartMobile(1).isEmpty());
    EXPECT_TRUE(PendingBill::entries(Preferences::instance(), 1).empty());
    EXPECT_EQ(Database::instance().getAllCartProduct(2).size(), 1u);
    EXPECT_TRUE(server.requestsTo(updatePath).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cart2, KilledWithTwoCarts, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "NotSaved" : "MayStillLand"); });

TEST_F(SessionTest, LogoutClearsEverythingOfTheSessionAndReturnsToTheLogin)
{
    open(ZandrelApp::FirstRoute::Skip);
    typeAndLogin(QStringLiteral("Owner"), QStringLiteral("9876543210"), QStringLiteral("1234"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    PrnLineValues prn;
    prn.gst = QStringLiteral("5");
    prn.cess = QStringLiteral("0");
    prn.discount = QStringLiteral("0");
    Database::instance().insertPrnProduct(prn);
    app->registry().get<SalesReportProvider>().setGrouping(QStringLiteral("HSN"));
    app->registry().get<BillingPageProvider>().setnooftable(QStringLiteral("12"));
    CheckoutExtension::install();
    CustomerCard::userNameEditingController().setText(QStringLiteral("Asha"));

    runTask(Helper::logouUser(nav().top()));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/LoginScreen"; }));
    settle();
    EXPECT_EQ(nav().stackNames(), (QStringList{"/", "/LoginScreen"}));
    EXPECT_TRUE(allKeys().isEmpty());
    EXPECT_TRUE(Database::instance().getAllPrnCartProduct().empty());
    EXPECT_EQ(app->registry().get<SalesReportProvider>().grouping(), QStringLiteral("GST"));
    EXPECT_EQ(app->registry().get<BillingPageProvider>().nooftable(), QStringLiteral("6"));
    // The next cashier finds no customer's name typed.
    EXPECT_TRUE(CustomerCard::userNameEditingController().text().isEmpty());
    EXPECT_FALSE(app->registry().get<LoginDataProvider>().session().has_value());

    // The next user signs in as an employee: the owner's local mode is gone.
    typeAndLogin(QStringLiteral("Employee"), QStringLiteral("9876500000"), QStringLiteral("abcd"));
    ASSERT_TRUE(waitFor([&] { return topName() == u"/cart_screen"; }));
    EXPECT_FALSE(Preferences::instance().contains("Y"));
    LoginScreen::setLoginKind(QStringLiteral("Owner"));
}
