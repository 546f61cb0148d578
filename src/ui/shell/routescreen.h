#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class LoginPageProvider;

/// "/": the logo while it decides whether a session is stored. With "is_userLogin" = "Y" it
/// restores the session and opens the cart chooser; otherwise it clears what a previous
/// session left and opens the login screen. An unreadable stored session is shown in the
/// dialog "Login Crash …", then cleared, and the login screen opens.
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
