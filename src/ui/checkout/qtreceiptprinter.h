#pragma once

#include "printing/receiptprinterport.h"

#include <QPointer>
#include <QWidget>

/// Receipts on the system's printers through Qt's print support: the page is drawn straight
/// onto a QPrinter for the named queue (a CUPS queue on this platform), sized to the roll and
/// as tall as the receipt, with no dialog.
class QtReceiptPrinter : public ReceiptPrinterPort
{
public:
    /// The picker opens over the context's window.
    explicit QtReceiptPrinter(QWidget *context = nullptr) : m_context(context) {}

    QCoro::Task<std::optional<QString>> pickPrinter() override;
    /// Throws PosError when the printer is unknown or refuses the job.
    QCoro::Task<> printPage(QString printer, const ReceiptPage &page, QString jobName) override;

private:
    QPointer<QWidget> m_context;
};
