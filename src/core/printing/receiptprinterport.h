#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class ReceiptPage;

/// The printing service as receipts use it: pick a printer, print a page on it directly.
/// The program prints through Qt's print support; tests put a recorder in its place.
class ReceiptPrinterPort
{
public:
    virtual ~ReceiptPrinterPort() = default;
    /// Asks the user for a printer; no value when the picker is closed without a choice.
    virtual QCoro::Task<std::optional<QString>> pickPrinter() = 0;
    /// Prints the page as one job under the job name on the named printer, without a dialog.
    /// Completes when the job has been handed over; throws PosError when it could not be.
    virtual QCoro::Task<> printPage(QString printer, const ReceiptPage &page, QString jobName) = 0;
};
