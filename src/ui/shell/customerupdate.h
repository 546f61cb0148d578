#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace Comman {
/// Lets the cashier give the verified customer of the open bill a name and an address (at
/// most 50 letters, digits, points and blanks each), stores them in the local shop file or
/// on the back end by the data mode and, on success, writes them into the counter's checkout
/// reply. Cancel changes nothing. A failure is reported and thrown as "Exception".
QCoro::Task<> updateCusomerNameAddress(QWidget *context);
}
