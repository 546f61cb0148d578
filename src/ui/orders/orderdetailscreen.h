#pragma once

#include "records/orders.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class ReceiptPrinterPort;

/// "Order Detail": one past bill as it was sold, from its record alone (the same in both
/// data modes): numbers, shop, date, type, payment caption, items with their pictures, the
/// price, GST and payment-mode panels and the customer. Its menu makes the bill's A4 invoice
/// ("Export") or reprints its receipt ("Print Bill ").
class OrderDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OrderDetailScreen(OrderHistoryModel::History bill, QWidget *parent = nullptr);

    const OrderHistoryModel::History &bill() const { return m_bill; }

    /// "Export": the shop's seller details go into the record and the A4 invoice replaces
    /// this screen; without seller details a message says so and nothing opens.
    void exportInvoice();
    /// "Print Bill ": the receipt again on the reprint's printer, 58 mm only when the
    /// preference "58" holds "58".
    QCoro::Task<> printBill();

    /// The printer port of the reprint (tests put a recorder here); the system's otherwise.
    static inline ReceiptPrinterPort *printerPort = nullptr;
    /// The image host's address of a product picture.
    static QString makeImageUrl(const QString &code);

private:
    OrderHistoryModel::History m_bill;
};
