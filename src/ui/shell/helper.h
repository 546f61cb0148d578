#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

/// Ends a session.
class Helper
{
public:
    /// Settles the kept notes (KeptNotes::settleBeforeLogout; the user may choose to stay),
    /// then clearData, then "/" as the only screen (the start screen, which opens the login).
    /// Nothing is caught: a failing step stops there and the user stays where they were.
    static QCoro::Task<> logouUser(QWidget *context);

    /// Removes every preference, empties the goods-received, billing and purchase-return
    /// carts and brings every state holder back to its initial state, so nothing of one
    /// user's session shows to the next. The local shop file, the error log and the chosen
    /// login kind stay.
    static QCoro::Task<> clearData(QWidget *context);
};
