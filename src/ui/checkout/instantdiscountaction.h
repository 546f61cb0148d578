#pragma once

#include <qcoro/qcorotask.h>

class BillingPageProvider;
class QWidget;

/// The tap on the "Instant Discount" line: asks for an amount or a percentage of the subtotal
/// and applies it only when the dialog is closed with "Save"; "Cancel" or a tap beside it
/// change nothing. An unverified bill gets "First Verify". A text that is no number is
/// reported with a crash report and leaves the discount as it was. A new discount switches the
/// round-off off.
QCoro::Task<> editInstantDiscount(QWidget *context, BillingPageProvider &counter);
