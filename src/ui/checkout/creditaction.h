#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

class BillingPageProvider;
class QWidget;

/// Choosing "Credit" ("CR": the rest stays owing) or "Extras" ("P": the excess is booked) for
/// the verified customer. A customer without a known name and address (a new one included) is
/// asked for them first; the choice goes on only when that dialog is closed with "Save" and the
/// customer was saved ("User detail successfully update"); "Cancel" or a tap beside it change
/// nothing.
/// On success the due amount moves into the credit value and the due becomes 0. A return takes
/// neither: its refund is paid out whole, and the choice is refused with that message.
QCoro::Task<> chooseCreditAction(QWidget *context, BillingPageProvider &counter, QString action);

/// Whether the bill verified now is a return (the return cart's): its refund is paid out whole.
bool isReturnBill(const BillingPageProvider &counter);
