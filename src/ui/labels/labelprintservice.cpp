/*
 * Picks a label printer and sends finished PDF labels to it through the `lp` command. One
 * process-wide slot holds the service that callers reach through current(). print() throws
 * PosError when a label cannot be sized, `lp` does not start, or it ends with an error.
 */
#include "labels/labelprintservice.h"

#include "common/errors.h"
#include "shell/dialogcard.h"
#include "shell/overlaydialog.h"

#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>

#include <qcoro/qcoroprocess.h>

#include <algorithm>

namespace {
// Returns a reference because setCurrent() assigns the new service through it.
std::shared_ptr<LabelPrintService> &slot()
{
    static std::shared_ptr<LabelPrintService> service = std::make_shared<CupsLabelPrintService>();
    return service;
}
}

QStringList CupsLabelPrintService::pickerOrder(QStringList printers, const QString &defaultPrinter)
{
    // Sorted without regard to case, then the default is moved up: Zeta, alpha, Beta with default
    // Zeta sorts to alpha, Beta, Zeta and ends as Zeta, alpha, Beta. An index of -1 (not listed)
    // or 0 (already first) needs no move.
    std::sort(printers.begin(), printers.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (const qsizetype at = printers.indexOf(defaultPrinter); at > 0)
        printers.move(at, 0);
    return printers;
}

LabelPrintService &LabelPrintService::current()
{
    return *slot();
}

// Null puts the CUPS service back, so current() can dereference the slot unchecked. A reference
// taken earlier from current() stays valid only while someone else still owns the old service.
void LabelPrintService::setCurrent(std::shared_ptr<LabelPrintService> service)
{
    slot() = service ? std::move(service) : std::make_shared<CupsLabelPrintService>();
}

QCoro::Task<std::optional<QString>> CupsLabelPrintService::pickPrinter(QWidget *context)
{
    auto *dialog = new OverlayDialog(context);
    auto *card = new DialogCard;
    auto *list = new QListWidget;
    list->addItems(pickerOrder(QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()));
    list->setMinimumSize(320, 200);
    card->setTitle(QStringLiteral("Select Printer"));
    card->setBody(list);
    QPushButton *cancel = card->addTextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });
    QObject::connect(list, &QListWidget::itemActivated, dialog, [dialog] { dialog->close(1); });
    QObject::connect(list, &QListWidget::itemClicked, dialog, [dialog] { dialog->close(1); });
    dialog->setContent(card);
    dialog->open();
    // The list lives until the dialog deletes itself after `closed`; read the choice first.
    std::optional<QString> chosen;
    // Writes into this coroutine's frame, which is still there because the function waits below
    // for the dialog to close. Result 0, from Cancel, leaves `chosen` empty.
    QObject::connect(dialog, &OverlayDialog::closed, list, [list, &chosen](int result) {
        if (result == 1 && list->currentItem())
            chosen = list->currentItem()->text();
    });
    co_await dialog->waitClosed();
    co_return chosen;
}

QCoro::Task<bool> CupsLabelPrintService::print(QString printer, QString jobName,
                                               BarcodeLabel::JobPage page,
                                               std::function<QByteArray()> document)
{
    // Made before `lp` starts because a page without a height is measured from these same bytes.
    const QByteArray pdf = document();
    // Every job names its page, or CUPS puts the label on its default sheet. A page without
    // a height is as tall as the document.
    double height = 0;
    if (page.height) {
        height = *page.height;
    } else if (const auto size = BarcodeLabel::pageSizeOf(pdf)) {
        height = size->height();
    } else {
        throw PosError(QStringLiteral("The label's page size could not be read."));
    }
    // CUPS reads a custom size without a unit as points: width 164.5 and height 200 give
    // media=Custom.164.5x200.
    const QStringList arguments{QStringLiteral("-d"), printer, QStringLiteral("-t"), jobName,
                                QStringLiteral("-o"),
                                QStringLiteral("media=Custom.%1x%2")
                                    .arg(QString::number(page.width, 'g', 12),
                                         QString::number(height, 'g', 12))};
    QProcess process;
    process.start(QStringLiteral("lp"), arguments);
    const bool started = co_await qCoro(process).waitForStarted();
    if (!started)
        throw PosError(QStringLiteral("The label could not be sent to the printer: lp did not start."));
    // No file is named in the arguments, so `lp` reads standard input; closing the channel gives
    // it the end of file it waits for.
    process.write(pdf);
    process.closeWriteChannel();
    co_await qCoro(process).waitForFinished(30000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw PosError(QStringLiteral("The printer refused the label: ")
                       + QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    co_return true;
}
