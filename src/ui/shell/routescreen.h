#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class LoginPageProvider;

namespace RouteText {
inline const QString sessionUnreadable =
    QStringLiteral("The saved login could not be read. Please log in again.");
}

/// "/": the logo while it decides whether a session is stored. With "is_userLogin" = "Y" it
/// restores the session and opens the cart chooser; otherwise it clears what a previous
/// session left and opens the login screen. An unreadable stored session goes to the error log
/// ("Login Crash …" with its stack trace), is cleared, and the login screen opens with the
/// snack bar RouteText::sessionUnreadable.
class RouteScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RouteScreen(QWidget *parent = nullptr);

private:
    QCoro::Task<> route();
    void openLogin();

    LoginPageProvider *m_model;
};
