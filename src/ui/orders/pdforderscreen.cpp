/*
 * Makes an A4 invoice from one stored bill, shows it and exports it as a PDF. The constructor
 * gathers the figures and pictures into the provider once; document() then joins them with the
 * bill's seller and item rows each time the view or the export asks. m_loaded ties the two
 * together: it turns on only after the gathering has gone through, and the item rows, the view and
 * the Export button depend on it.
 */
#include "pdforderscreen.h"

#include "checkout/pdfconverterprovider.h"
#include "common/apppaths.h"
#include "invoice/invoiceexport.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "invoice/invoiceview.h"
#include "orders/orderfigures.h"
#include "printersettings/shopbranding.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Encodes the picture in memory, as the provider is given bytes and not a QImage; a missing or
// null image gives empty bytes.
QByteArray pngOf(const std::optional<QImage> &image)
{
    QByteArray bytes;
    if (!image || image->isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image->save(&buffer, "PNG");
    return bytes;
}
}

PdfOrderScreen::PdfOrderScreen(PdfConverterProvider &provider, OrderHistoryModel::History bill,
                               QWidget *parent)
    : QWidget(parent),
      m_provider(provider),
      m_bill(std::move(bill)),
      m_view(new InvoiceView),
      m_scroll(new QScrollArea(this)),
      m_errorLabel(new QLabel(this))
{
    auto *bar = new AppBar(QStringLiteral("Business Detail"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Export"), [this] { chooseExportFile(); });
    // The button is found by its text, which must match the action added above. Without a match
    // m_export stays null, so gather() tests it before use.
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button->text() == u"Export")
            m_export = button;
    }
    m_scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the view, which was made without a parent.
    m_scroll->setWidget(m_view);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #B00020; font-size: 18px; padding: 24px;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_errorLabel);
    layout->addWidget(m_scroll, 1);

    connect(&m_provider, &StateHolder::changed, this, [this] { m_view->setDocument(document()); });
    gather();
}

void PdfOrderScreen::gather()
{
    try {
        // Tested before the provider is written to, so a bill without a seller never puts figures
        // there.
        if (!m_bill.sellerlist || m_bill.sellerlist->empty())
            throw PosError(QStringLiteral("the shop has no seller details"));
        // The paid total is the one the order detail's payment-mode panel shows for this bill;
        // it is handed over directly, so the counter's last bill keeps its own.
        const double paid =
            OrderFigures::paymentModePanel(m_bill.order.value_or(OrderHistoryModel::Order{})).paidTotal;
        const QString contactone = Preferences::instance().getString(QStringLiteral("contactone"), QString());
        InvoiceFigures figures =
            InvoiceFigureRules::fromPastOrder(m_bill, Comman::numberText(paid), contactone);
        std::vector<InvoiceItemRow> rows;
        int index = 0;
        for (const auto &line : m_bill.products.value_or(std::vector<OrderHistoryModel::Products>{}))
            rows.push_back(InvoiceFigureRules::pastOrderRow(line, index++));
        m_provider.setFigures(std::move(figures));
        m_provider.setlogoimg(pngOf(ShopBranding::logo()));
        m_provider.setsignimg(pngOf(ShopBranding::signature()));
        // Reached only when each step above went through; an exception goes to the catch instead,
        // which empties the provider again.
        m_loaded = true;
        m_error.clear();
    } catch (const std::exception &e) {
        // Whatever an earlier invoice left must not be shown as this bill's.
        m_provider.reset();
        m_loaded = false;
        m_error = exceptionText(e);
        ErrorLog::logToFile(QStringLiteral("A4 invoice of a past bill: ") + m_error);
    }
    m_errorLabel->setText(m_loaded ? QString()
                                    : QStringLiteral("The invoice of this bill could not be made: ") + m_error);
    m_errorLabel->setVisible(!m_loaded);
    m_scroll->setVisible(m_loaded);
    if (m_export)
        m_export->setVisible(m_loaded);
    // Needed even though the provider's signal also sets the document: while the setters above
    // ran, m_loaded was still false and document() left the item rows out.
    m_view->setDocument(document());
}

InvoiceDocument PdfOrderScreen::document() const
{
    InvoiceDocument doc;
    doc.layout = InvoiceDocument::Layout::pastOrder;
    // This also runs for a bill whose gathering failed, so the seller list is tested again here.
    if (m_bill.sellerlist && !m_bill.sellerlist->empty())
        doc.seller = m_bill.sellerlist->front();
    doc.figures = m_provider.figures();
    if (m_loaded) {
        int index = 0;
        // The index follows the bill's order from 0: three products are passed as 0, 1 and 2.
        for (const auto &line : m_bill.products.value_or(std::vector<OrderHistoryModel::Products>{}))
            doc.pastRows.push_back(InvoiceFigureRules::pastOrderRow(line, index++));
    }
    doc.logo = m_provider.logoImage().value_or(QByteArray());
    doc.signature = m_provider.signatureImage().value_or(QByteArray());
    return doc;
}

bool PdfOrderScreen::exportTo(const QString &path)
{
    // The document goes as a function and not as a value, so it is made from the screen's state at
    // the time it is called.
    return InvoiceExport::save(this, [this] { return document(); }, path, openFile);
}

void PdfOrderScreen::chooseExportFile()
{
    // The Export button is hidden after a failed gathering, but this method is public and so tests
    // for itself.
    if (!m_loaded)
        return;
    InvoiceExport::chooseFile(this, [this](const QString &path) { exportTo(path); });
}
