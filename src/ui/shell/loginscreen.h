#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

class LoginPageProvider;
class QComboBox;
class QLineEdit;
class QPushButton;
struct LoginResponse;

/// "/LoginScreen": signs the shop in. "Owner" works on the local shop file (the local mode),
/// "Employee" through the back end (the server mode). A login stores the session, copies the
/// receipt settings into the preferences and opens the cart chooser; "is_userLogin" is
/// written last, so a login that fails half-way never becomes a session. While a login runs
/// its button is off and reads "Please wait...". A login overtaken by a later one (one that
/// stored its session meanwhile, from another login screen) stores nothing, removes nothing and
/// shows nothing when it comes back.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    /// The login kind, "Owner" or "Employee": one value for the whole run, kept across logouts.
    static QString loginKind();
    static void setLoginKind(const QString &kind);

    /// The "Login" handler: checks the typed values, signs in and opens "/cart_screen".
    /// Nothing while a login of this screen runs. A refused login is shown and stores nothing;
    /// a lost connection opens the no-connection dialog; any other failure says "Login failed";
    /// each failure but the refusal is reported and thrown again as "Exception".
    QCoro::Task<> login();

    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *mobileField() const { return m_mobileField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QPushButton *loginButton() const { return m_loginButton; }

private:
    /// `number`: the login's place in the run's order of logins.
    QCoro::Task<> ownerFlow(int number);
    QCoro::Task<> employeeFlow(int number);
    QCoro::Task<> printerSettingDetail(int number);
    void setBusy(bool busy);
    /// Tells the user that the login failed (not for a refusal, which has its own words).
    void tellFailed(std::exception_ptr error);
    void finish(const LoginResponse &session);
    /// The one-button dialog with "Done".
    QCoro::Task<> tell(const QString &title, const QString &message);

    LoginPageProvider *m_model;
    QString m_mobile;
    QString m_password;
    QComboBox *m_kind;
    QLineEdit *m_mobileField;
    QLineEdit *m_passwordField;
    QPushButton *m_loginButton;
    bool m_busy = false;
};
