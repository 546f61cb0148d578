/*
 * Prints a receipt in one pass: the queue is checked, a QPrinter is set up with a page cut to the
 * receipt's size, and the page paints itself onto it. Each way of failing ends in a PosError
 * naming the printer.
 */
#include "checkout/qtreceiptprinter.h"

#include "common/errors.h"
#include "labels/labelprintservice.h"
#include "printing/receiptpage.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

QCoro::Task<std::optional<QString>> QtReceiptPrinter::pickPrinter()
{
    // The same system printer list as the labels; the chosen printer is kept apart.
    CupsLabelPrintService service;
    // Awaited here rather than handed on, because the service is a local and must outlive the
    // pick.
    co_return co_await service.pickPrinter(m_context.data());
}

QCoro::Task<> QtReceiptPrinter::printPage(QString printer, const ReceiptPage &page, QString jobName)
{
    if (!QPrinterInfo::availablePrinterNames().contains(printer))
        throw PosError(QStringLiteral("The printer \"%1\" is not available").arg(printer));
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printer);
    device.setDocName(jobName);
    device.setCreator(QStringLiteral("Velno POS"));
    device.setFullPage(true);
    // Measured on the device, so the printer is set up first. Rounding up keeps the end of the
    // receipt on the page: 300.2 pt becomes 301.
    const double height = std::ceil(page.heightPt(device));
    device.setPageSize(QPageSize(QSizeF(page.widthPt(), height), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&device))
        throw PosError(QStringLiteral("The printer \"%1\" refused the receipt").arg(printer));
    page.paint(painter);
    // Ended by hand because the painter's destructor could not report a failure.
    if (!painter.end())
        throw PosError(QStringLiteral("The receipt could not be sent to \"%1\"").arg(printer));
    // Nothing is awaited, but this makes the function a coroutine, so the errors above reach the
    // caller through the task.
    co_return;
}
