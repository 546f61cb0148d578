#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QObject;

/// Saves a customer's corrected name and address.
class UpdateCustomerNameAddress
{
public:
    /// Posts {"info": {"userId", "name", "address"}} to "/api/user/updateUser"; status 204 gives
    /// 204; any other status fails with "Failed to create album."; a lost connection opens the
    /// close-only dialog and fails with "No Internet connection".
    static QCoro::Task<int> updateUserDetail(QString userId, QString name, QString address,
                                             QObject *context);
};
