#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace Comman {
/// Lets the cashier give the verified customer of the open bill a name and an address (at
/// most 50 letters, digits, points and blanks each), stores them in the local shop file or
/// on the back end by the data mode and, on success, writes them into the counter's checkout
/// reply. Cancel changes nothing. A failure is reported and thrown as "Exception", except a
/// change that got no reply within the write limit: the cashier is told that it may have been
/// stored. A call while another runs does nothing.
QCoro::Task<> updateCusomerNameAddress(QWidget *context);
/// A button that starts updateCusomerNameAddress: it is off while a change is on its way, so
/// that the cashier sees the change is still running.
void guardCustomerEditButton(QWidget *button);
}
