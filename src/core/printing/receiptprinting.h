#pragma once

#include "printing/receiptdata.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class Preferences;
class ReceiptPrinterPort;

/// The job name of every receipt and label print.
inline const QString receiptJobName = QStringLiteral("POS-58");

/// The printer chosen for receipts, one for the run: empty at start; once filled it keeps its
/// printer until the program ends.
namespace ReceiptPrinterSlot {
std::optional<QString> receiptPrinter();
/// Fills the slot when it is still empty; an empty name changes nothing.
void offer(const QString &printer);
/// Empties the slot (tests only: the program never empties it).
void clearForTests();
}

/// The last printed bill, kept in the preference store for a reprint: the reply under
/// "data_last_print", the cart rows under "product_last_bill" (one JSON text per row) and the
/// bill's own figures under "figures_last_print".
namespace LastBill {
void store(Preferences &store, const ReceiptBill &bill);
/// The stored bill; throws PosError when nothing was stored or a stored text does not read.
ReceiptBill load(const Preferences &store);
}

namespace OnDoneBottomLayout {
enum class PrintMode {
    /// The bill just saved; it is kept for a reprint.
    current,
    /// The last bill printed with `current`, with its own figures.
    last
};

/// What a receipt print needs besides the preference store.
struct PrintJob
{
    PrintMode mode = PrintMode::current;
    /// The session record (name, address, GST number).
    std::optional<LoginResponse> shop;
    /// The bill for mode `current`; ignored for `last`.
    std::optional<ReceiptBill> current;
    /// The text of the preference "58".
    QString printerSize;
    /// The counter's copies of its receipt switches.
    CounterReceiptSwitches counter;
};

/// Prints a receipt on the receipt printer, asking for one first when none is chosen yet.
/// Answers false when the picker was closed without a choice (nothing printed, nothing
/// stored). A missing shop record or bill, a stored bill that does not read, a page that
/// cannot be made or a failed print sends a crash report and throws PosError; nothing is
/// printed then. In mode `current` the bill is stored for a reprint before it is printed.
QCoro::Task<bool> callToPrint(ReceiptPrinterPort &port, Preferences &store, PrintJob job);
}
