#pragma once

#include "labels/barcodelabel.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

/// The printing service of the barcode labels: its own printer picker and direct printing of a
/// PDF document on a named printer.
class LabelPrintService
{
public:
    virtual ~LabelPrintService() = default;

    /// The printer chosen over the context's window, or none when the pick was cancelled.
    virtual QCoro::Task<std::optional<QString>> pickPrinter(QWidget *context) = 0;

    /// Prints the document that `document` makes (called once per job) on the printer under
    /// the job name with the job page. False when the service did not print it; throws when
    /// the job failed.
    virtual QCoro::Task<bool> print(QString printer, QString jobName, BarcodeLabel::JobPage page,
                                    std::function<QByteArray()> document) = 0;

    /// The service in use (CUPS by default; tests put their own).
    static LabelPrintService &current();
    static void setCurrent(std::shared_ptr<LabelPrintService> service);
};

/// Labels on CUPS: the picker lists the system's printers; a job is handed to `lp` as PDF.
class CupsLabelPrintService : public LabelPrintService
{
public:
    /// "Select Printer", listing the system's default printer first and the others by name.
    QCoro::Task<std::optional<QString>> pickPrinter(QWidget *context) override;
    /// The picker's order of the printers: the default one first, the others by name.
    static QStringList pickerOrder(QStringList printers, const QString &defaultPrinter);
    QCoro::Task<bool> print(QString printer, QString jobName, BarcodeLabel::JobPage page,
                            std::function<QByteArray()> document) override;
};
