#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class LoginPageProvider;
class QComboBox;
class QLineEdit;
class QPushButton;
struct LoginResponse;

/// "/LoginScreen": signs the shop in. "Owner" works on the local shop file (the local mode),
/// "Employee" through the back end (the server mode). A login stores the session, copies the
/// receipt settings into the preferences and opens the cart chooser; "is_userLogin" is
/// written last, so a login that fails half-way never becomes a session.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    /// The login kind, "Owner" or "Employee": one value for the whole run, kept across logouts.
    static QString loginKind();
    static void setLoginKind(const QString &kind);

    /// The "Login" handler: checks the typed values, signs in and opens "/cart_screen".
    /// A refused login is shown and stores nothing; any other failure is reported and
    /// thrown again as "Exception".
    QCoro::Task<> login();

    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *mobileField() const { return m_mobileField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QPushButton *loginButton() const { return m_loginButton; }

private:
    QCoro::Task<> ownerFlow();
    QCoro::Task<> employeeFlow();
    QCoro::Task<> printerSettingDetail();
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
};
