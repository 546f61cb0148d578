#pragma once

#include "printing/receiptdata.h"
#include "printing/receiptpage.h"
#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

class Preferences;
class ReceiptPrinterPort;

/// The receipt of a past bill printed again from its record alone.
namespace OrderReceipt {

/// The six switches the order detail's "Print Bill " copies before a reprint; "N" when unset.
struct Switches
{
    bool printMrp = false;
    bool printSp = false;
    bool printContactNumber = false;
    bool printAddress = false;
    bool printGst = false;
    bool printTermsAndCondition = false;

    static Switches fromPreferences(const Preferences &store);
};

struct Data
{
    OrderHistoryModel::History bill;
    ReceiptSettings settings;
    Switches switches;
};

/// The 80 mm page (41 characters). Throws PosError when a printed value is missing from the
/// record (shop name, a line's name, quantity or selling price, the order's time, id or price,
/// the tax beside a tax-exclusive amount, the address or GST number when their line is on).
/// A missing or partial GST split only leaves GST rows out.
ReceiptPage generatePdfHtml80(const Data &data);
/// The 58 mm page (26 characters); fails as generatePdfHtml80.
ReceiptPage generatePdfHtml(const Data &data);
ReceiptPage receiptPage(const Data &data, RollWidth width);

/// The reprint's own printer for the run, apart from the counter's receipt printer.
namespace PrinterSlot {
std::optional<QString> printer();
/// Fills the slot when it is still empty; an empty name changes nothing.
void offer(const QString &printer);
void clearForTests();
}

/// Prints the bill's receipt on the reprint's printer, asking for one first when none is
/// chosen. Answers false when the picker was closed without a choice (nothing printed). A
/// receipt that cannot be made or printed sends a crash report and throws PosError.
QCoro::Task<bool> callToPrint(ReceiptPrinterPort &port, const Preferences &store,
                              OrderHistoryModel::History bill, QString printerSize,
                              Switches switches);
/// As callToPrint, on the counter's receipt printer (asking for one when none is chosen): the
/// receipt of a bill the counter found already saved, which it knows only from the history.
QCoro::Task<bool> printOnReceiptPrinter(ReceiptPrinterPort &port, const Preferences &store,
                                        OrderHistoryModel::History bill, QString printerSize,
                                        Switches switches);
}
