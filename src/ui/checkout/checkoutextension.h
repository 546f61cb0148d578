#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

class BillingPageProvider;
class QWidget;
class ReceiptPrinterPort;

/// What the checkout gives the counter: the customer-and-payment panel and the reprint of
/// the last bill.
namespace CheckoutExtension {
/// Installs both into the counter's hooks; called once at start-up.
void install();

/// Prints the last bill printed with its save once more, with the figures stored with it,
/// on the receipt printer (asking for one when none is chosen yet) and on the roll of
/// `printerSize` ("58", else 80 mm). A failure is told in the snack bar over `context`.
/// Answers true when the receipt went to the printer.
QCoro::Task<bool> reprintLastBill(QWidget *context, const BillingPageProvider &counter,
                                  ReceiptPrinterPort &port, QString printerSize);
}
