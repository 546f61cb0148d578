#include "loginscreen.h"

#include "commandialogs.h"
#include "logindataprovider.h"
#include "loginpageprovider.h"
#include "logoview.h"
#include "navigator.h"
#include "raisedbutton.h"
#include "theme.h"
#include "zandrelapp.h"

#include "printersettings/shopbranding.h"

#include "backend/apiclient.h"
#include "backend/connectionnotice.h"
#include "backend/loginnetwork.h"
#include "backend/printersettingnetwork.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {
QString &kind()
{
    static QString value = QStringLiteral("Owner");
    return value;
}

// Logins are numbered as they start, for the whole run; the session in the store is the one
// of the login numbered here. A login that a later one overtook (it stored its session while
// this one waited) leaves that session alone, whatever it comes back with.
int &loginsStarted()
{
    static int count = 0;
    return count;
}

int &sessionStoredBy()
{
    static int number = 0;
    return number;
}

bool overtaken(int login)
{
    return sessionStoredBy() > login;
}

const QString kBusyText = QStringLiteral("Please wait...");

// The receipt preferences and the row key each is copied from. A key the settings row lacks
// reads as "N" for a switch and "" for a text rather than stopping the login half-way.
struct ReceiptKey
{
    const char *preference;
    std::optional<QString> PrinterSettingModel::Records::*column;
    const char *absent;
};

using Row = PrinterSettingModel::Records;
const ReceiptKey kReceiptKeys[] = {
    {"kotprint", &Row::kot_print, "N"},
    {"printgst", &Row::printGst, "N"},
    {"printgstnumberonreceipt", &Row::gstno_flag, "N"},
    {"printmrp", &Row::mrp_flag, "N"},
    {"printsp", &Row::sp_flag, "N"},
    {"printyousavedamountonreceipt", &Row::yousaved_flag, "N"},
    {"printaddressonreceipt", &Row::address_flag, "N"},
    {"printcontactnumberonreceipt", &Row::contact_flag, "N"},
    {"printpnameinwraponreceipt", &Row::pname_wrap_flag, "N"},
    {"printfooteroneonreceipt", &Row::footerOneOnOff, "N"},
    {"printfootertwoonreceipt", &Row::footerTwoOnOff, "N"},
    {"printfooterthreeonreceipt", &Row::footerThreeOnOff, "N"},
    {"printtermsandconditiononreceipt", &Row::policy_flag, "N"},
    {"contactone", &Row::contact1, ""},
    {"contacttwo", &Row::contact2, ""},
    {"footerone", &Row::footerOne, ""},
    {"footertwo", &Row::footerTwo, ""},
    {"footerthree", &Row::footerThree, ""},
};

// What a login writes before it is complete; removed again when it fails.
void forgetHalfWrittenSession()
{
    Preferences &prefs = Preferences::instance();
    for (const QString &key : {PrefKey::localMode, PrefKey::shopInfo, PrefKey::printerSize,
                               QStringLiteral("staffLogin"), QStringLiteral("superUser")})
        prefs.remove(key);
}

QWidget *field(QLineEdit *edit, const QString &hint)
{
    edit->setPlaceholderText(hint);
    edit->setMinimumWidth(320);
    // 8226 is "•", the character that hides the password.
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 8px; border: 1px solid %1;"
                                       " lineedit-password-character: 8226; }")
                            .arg(Theme::accent.name()));
    return edit;
}
}

QString LoginScreen::loginKind()
{
    return kind();
}

void LoginScreen::setLoginKind(const QString &value)
{
    kind() = value;
}

LoginScreen::LoginScreen(QWidget *parent)
    : QWidget(parent), m_model(new LoginPageProvider(this)), m_kind(new QComboBox(this)),
      m_mobileField(new QLineEdit(this)), m_passwordField(new QLineEdit(this)),
      m_loginButton(new RoundedButton(QStringLiteral("Login"), Theme::accent,
                                      [this] { Async::startGuarded(login()); }, this))
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_kind->addItems({QStringLiteral("Owner"), QStringLiteral("Employee")});
    m_kind->setCurrentText(kind());
    connect(m_kind, &QComboBox::currentTextChanged, this, [](const QString &k) { kind() = k; });

    m_mobileField->setMaxLength(10);
    connect(m_mobileField, &QLineEdit::textChanged, this, [this](const QString &t) { m_mobile = t; });
    m_passwordField->setEchoMode(QLineEdit::Password);
    connect(m_passwordField, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_password = t; });

    connect(m_passwordField, &QLineEdit::returnPressed, m_loginButton, &QPushButton::click);

    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    auto *logo = new LogoView(this);
    logo->setFixedHeight(160);
    column->addWidget(logo);
    column->addWidget(m_kind, 0, Qt::AlignHCenter);
    column->addWidget(field(m_mobileField, QStringLiteral("Enter your mobile")), 0, Qt::AlignHCenter);
    column->addWidget(field(m_passwordField, QStringLiteral("Enter password")), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QCoro::Task<> LoginScreen::login()
{
    if (m_busy)
        co_return;
    if (m_mobile.size() < 10) {
        co_await tell(QStringLiteral("Mobile number incorrect"),
                      QStringLiteral("Length of mobile number not less than 10!"));
        co_return;
    }
    if (m_password.size() < 4) {
        co_await tell(QStringLiteral("Password incorrect"),
                      QStringLiteral("Length of password not less than 4!"));
        co_return;
    }
    QPointer<LoginScreen> self(this);
    const int number = ++loginsStarted();
    // One login at a time: a second press would send a second one while the first may still
    // come back.
    setBusy(true);
    std::optional<QString> refused;
    try {
        if (kind() == u"Owner")
            co_await ownerFlow(number);
        else
            co_await employeeFlow(number);
        if (self)
            setBusy(false);
        co_return;
    } catch (const LoginRefused &e) {
        refused = e.text();
    } catch (...) {
        if (self)
            setBusy(false);
        if (overtaken(number)) {
            // Its session is not the stored one, and the user is past this screen.
            ErrorLog::logToFile(QStringLiteral("An earlier login failed after a later one signed in: ")
                                + exceptionText(std::current_exception()));
            co_return;
        }
        CrashReport::send(exceptionText(std::current_exception()) + QStringLiteral("\n")
                          + CrashReport::currentStackTrace());
        forgetHalfWrittenSession();
        if (self)
            tellFailed(std::current_exception());
        throw PosError(QString::fromUtf16(ErrorText::exception));
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!overtaken(number))
        co_await tell(QStringLiteral("Login failed"), *refused);
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_loginButton->setEnabled(!busy);
    m_loginButton->setText(busy ? kBusyText : QStringLiteral("Login"));
}

void LoginScreen::tellFailed(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionFailed &) {
        if (ConnectionNotice *notice = connectionNotice())
            notice->showNoConnection(NoConnection::closeOnly, this, {});
        return;
    } catch (...) {
    }
    // Shown without waiting: the failure goes on to the error log meanwhile.
    Async::startGuarded(tell(QStringLiteral("Login failed"),
                             QStringLiteral("The login did not complete. Please try again.")));
}

QCoro::Task<> LoginScreen::tell(const QString &title, const QString &message)
{
    // A plain function, not a coroutine: g++ 12 destroys twice the prvalue arguments of a
    // coroutine called inside a co_await expression, and the callers await this one.
    return Comman::showMyDialogOneButton(Comman::Callback([] {}), this, message, title);
}

QCoro::Task<> LoginScreen::ownerFlow(int number)
{
    QPointer<LoginScreen> self(this);
    // Each call is made before it is awaited (see tell()).
    auto signIn = LoginNetwork::LoginUser(m_mobile, m_password, this);
    LoginResponse session = co_await std::move(signIn);
    if (overtaken(number))
        co_return;
    session.staffId = QStringLiteral("1");
    if (!session.category || !session.category->records)
        throw PosError(QStringLiteral("The login reply carries no categories"));
    auto storeCategories = Databasehelper::instance().createCategory(*session.category);
    co_await std::move(storeCategories);
    if (overtaken(number))
        co_return;
    Preferences &prefs = Preferences::instance();
    sessionStoredBy() = number;
    prefs.setString(PrefKey::localMode, QStringLiteral("Y"));
    ShopSession::store(session);
    prefs.setString(PrefKey::printerSize, session.printerSize);
    co_await printerSettingDetail(number);
    if (self && !overtaken(number))
        finish(session);
}

QCoro::Task<> LoginScreen::employeeFlow(int number)
{
    QPointer<LoginScreen> self(this);
    auto signIn = LoginNetwork::LoginStaff(m_mobile, m_password, this);
    const LoginResponse session = co_await std::move(signIn);
    if (overtaken(number))
        co_return;
    Preferences &prefs = Preferences::instance();
    sessionStoredBy() = number;
    // An employee always works through the back end.
    prefs.remove(PrefKey::localMode);
    ShopSession::store(session);
    prefs.setBool(QStringLiteral("staffLogin"), false);
    prefs.setString(QStringLiteral("superUser"), QStringLiteral("1"));
    prefs.setString(PrefKey::printerSize, session.printerSize);
    co_await printerSettingDetail(number);
    if (self && !overtaken(number))
        finish(session);
}

QCoro::Task<> LoginScreen::printerSettingDetail(int number)
{
    Preferences &prefs = Preferences::instance();
    const LoginResponse session = ShopSession::restore();
    PrinterSettingRequest request;
    request.info.shopId = session.shopId;
    // Part of the login: its failure is told once, by the login (and not at all when a later
    // login overtook this one).
    auto fetch = PrinterSettingNetwork::getPrinterSettingDetail(request, this, NoConnection::none);
    const PrinterSettingResponse reply = co_await std::move(fetch);
    if (overtaken(number))
        co_return;
    if (!reply.printer_detail || !reply.printer_detail->records
        || reply.printer_detail->records->empty())
        throw PosError(QStringLiteral("The shop has no printer settings"));
    if (prefs.getString(PrefKey::localMode, QStringLiteral("N")) == u"Y") {
        auto storeSettings = Databasehelper::instance().insert_Printer_setting(reply);
        co_await std::move(storeSettings);
    }
    const Row &row = reply.printer_detail->records->front();
    for (const ReceiptKey &key : kReceiptKeys)
        prefs.setString(QLatin1String(key.preference),
                        (row.*key.column).value_or(QLatin1String(key.absent)));
}

void LoginScreen::finish(const LoginResponse &session)
{
    ZandrelApp::holder<LoginDataProvider>(this).setSession(session);
    Preferences::instance().setString(PrefKey::isUserLogin, QStringLiteral("Y"));
    ShopBranding::restore();
    Navigator::of(this).pushNamed(QStringLiteral("/cart_screen"));
}
