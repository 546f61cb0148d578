#pragma once

#include "common/errors.h"
#include "records/session.h"

#include <qcoro/qcorotask.h>

class QObject;

/// A login the back end refused (status 400 or 401): nothing is to be stored.
class LoginRefused : public PosError
{
public:
    explicit LoginRefused(int status);
    int status() const { return m_status; }

private:
    int m_status;
};

/// The owner's and an employee's login; both always go to the back end.
class LoginNetwork
{
public:
    /// The owner's login ("/api/shop/login"). Status 200 gives the session record; 400 and 401
    /// throw LoginRefused (body unread); any other status "Failed to create album."; a lost
    /// connection throws ConnectionFailed ("No Internet connection") without a dialog: the
    /// caller decides whether the login still matters enough to show it.
    /// The password goes into the request body only, never into a log or an error text.
    static QCoro::Task<LoginResponse> LoginUser(QString mobile, QString password, QObject *context);
    /// An employee's login ("/api/shop/staffLogin"), otherwise as LoginUser.
    static QCoro::Task<LoginResponse> LoginStaff(QString mobile, QString password, QObject *context);
};
