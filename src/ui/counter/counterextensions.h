#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class BillingPageProvider;
class QWidget;

/// What the counter shows or opens of the checkout subsystem, installed by that subsystem at
/// start-up. Until one is installed the counter does without: an empty panel, no dialog, no
/// reprint.
namespace CounterExtensions {
/// The customer-and-payment panel on the right of the counter.
inline std::function<QWidget *(BillingPageProvider &provider, QWidget *parent)> paymentPanel;
/// The add-product dialog ("Add Now" for a scanned code that was not found, and the payment
/// panel's "+"), whose product joins the open cart: it settles the cart's kept bill first
/// (BillingPageProvider::mayChangeCart), as every change of a cart does.
inline std::function<void(QWidget *context, BillingPageProvider &counter, const QString &barcode)> addProduct;
/// Prints the last bill again on the roll of the given width ("58" or "80").
inline std::function<void(QWidget *context, const QString &printerSize)> reprintLastBill;
/// Settles the kept bill of a cart before the cart changes (BillingPageProvider::mayChangeCart):
/// true when the change may go on. `emptying`: the change empties the cart.
inline std::function<QCoro::Task<bool>(QWidget *context, BillingPageProvider &provider, int cartNo, bool emptying)>
    beforeCartChange;
/// Empties the fields the checkout's panels share between counters (the customer's mobile and
/// name, every payment amount): at a sale's end, for the next cashier, and when a cart is opened.
inline std::function<void()> clearSharedFields;
}
