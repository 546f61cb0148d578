#pragma once

#include "invoice/invoicepage.h"
#include "records/checkout.h"

#include <QMetaType>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class AppBar;
class InvoiceView;
class PdfConverterProvider;
class QLabel;
class QScrollArea;
class QToolButton;

Q_DECLARE_METATYPE(SellerProductlist)

/// "Business Detail": the A4 tax invoice of the last saved bill. Building it loads the last
/// bill's figures into the provider; a failed load shows its reason in place of the invoice
/// and offers no Export, so an invoice never mixes the figures of two bills. "Export" offers a
/// save dialog (default "document.pdf" in the documents folder), writes the one-page A4 PDF
/// there and opens it with the desktop's viewer; a failure is shown in a snack bar.
///
/// A bill gets its invoice number at its save, whose answer does not carry it (the back end
/// answers with no body), and the last bill holds only its order id: the screen looks the bill up in the order history (in the data mode) and
/// offers Export once the number is there, so that every invoice of the bill carries the
/// number the GST return lists. Until then, or when the look-up fails (no connection), it says
/// so above the invoice.
class PdfConverterScreen : public QWidget
{
    Q_OBJECT
public:
    PdfConverterScreen(PdfConverterProvider &provider, SellerProductlist arguments,
                       QWidget *parent = nullptr);

    /// Opens a saved file with the desktop's viewer (replaced by tests).
    static inline std::function<bool(const QUrl &)> openFile;

    /// The invoice as it stands now.
    InvoiceDocument document() const;
    /// Whether the last bill and its invoice number loaded (Export is offered).
    bool isLoaded() const { return m_loaded; }
    /// Whether the bill's invoice number is still being looked up.
    bool isLookingUp() const { return m_lookingUp; }
    /// The reason the load failed, empty after a good load.
    QString loadError() const { return m_error; }
    /// Writes the PDF to `path` and opens it; false (with a snack bar) when it fails.
    bool exportTo(const QString &path);
    /// The save dialog of "Export".
    void chooseExportFile();

private:
    void load();
    QCoro::Task<> lookUpInvoiceNumber(InvoiceFigures figures);
    void showState();

    PdfConverterProvider &m_provider;
    SellerProductlist m_arguments;
    AppBar *m_bar;
    QToolButton *m_export = nullptr;
    InvoiceView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_errorLabel;
    bool m_loaded = false;
    bool m_hasFigures = false;
    bool m_lookingUp = false;
    QString m_error;
};
