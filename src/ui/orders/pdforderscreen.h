#pragma once

#include "invoice/invoicepage.h"
#include "records/orders.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class InvoiceView;
class PdfConverterProvider;
class QLabel;
class QScrollArea;
class QToolButton;

/// "Business Detail" of a past bill: its A4 tax invoice from the record alone (logo on top,
/// seller and buyer, seven item columns, totals, GST slabs, bank details beside the
/// signature). The figures are gathered once into the provider; a gathering that fails
/// leaves the provider empty, shows the reason and offers no Export. "Export" saves the
/// one-page A4 PDF (default "document.pdf") and opens it in the desktop's viewer.
class PdfOrderScreen : public QWidget
{
    Q_OBJECT
public:
    PdfOrderScreen(PdfConverterProvider &provider, OrderHistoryModel::History bill,
                   QWidget *parent = nullptr);

    /// Opens a saved file with the desktop's viewer (replaced by tests).
    static inline std::function<bool(const QUrl &)> openFile;

    InvoiceDocument document() const;
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_error; }
    /// Writes the PDF to `path` and opens it; false (with a snack bar) when it fails.
    bool exportTo(const QString &path);
    void chooseExportFile();

private:
    void gather();

    PdfConverterProvider &m_provider;
    OrderHistoryModel::History m_bill;
    QToolButton *m_export = nullptr;
    InvoiceView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_errorLabel;
    bool m_loaded = false;
    QString m_error;
};
