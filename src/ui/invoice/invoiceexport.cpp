/*
 * Asks for a target path, and writes an invoice there as an A4 PDF and opens it. The two functions
 * are independent: the caller passes the path chosen in one on to the other.
 */
#include "invoice/invoiceexport.h"

#include "common/apppaths.h"
#include "common/errors.h"
#include "shell/commandialogs.h"
#include "shell/shopfiledialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>

bool InvoiceExport::save(QWidget *context, const std::function<InvoiceDocument()> &document,
                         const QString &path, const std::function<bool(const QUrl &)> &open)
{
    try {
        // The document is built inside the try, so an exception while making it also ends in the
        // snack bar and false.
        const QByteArray pdf = InvoicePage::a4Pdf(document());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
            throw PosError(file.errorString());
    } catch (const std::exception &e) {
        Comman::showSnackBar(context, QStringLiteral("The invoice could not be saved: ") + exceptionText(e));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    // A viewer that does not start is no failed save: the user is told the path and the result
    // stays true.
    if (!opened)
        Comman::showSnackBar(context, QStringLiteral("Saved to ") + path);
    return true;
}

void InvoiceExport::chooseFile(QWidget *context, std::function<void(const QString &)> chosen)
{
    // Not exec(): the dialog runs in the window's own event loop.
    auto *dialog = new ShopFileDialog(context, QStringLiteral("Save invoice"),
                                      QDir(AppPaths::documentsDir()).filePath(QStringLiteral("document.pdf")),
                                      QStringLiteral("PDF (*.pdf)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: "bill" becomes "bill.pdf".
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the context as receiver, the callback cannot run once that widget is gone.
    QObject::connect(dialog, &QFileDialog::fileSelected, context, std::move(chosen));
    dialog->open();
}
