/*
 * Shows the last bill's invoice and holds back its export until the invoice number is found.
 * Construction runs load(), which hands the figures to the provider and starts
 * lookUpInvoiceNumber(); both end in showState(), which turns the flags and the error text into
 * what is visible. The view and the export both take their content from document(), which is put
 * together anew at each call from the arguments and the provider's figures.
 */
#include "invoice/pdfconverterscreen.h"

#include "checkout/pdfconverterprovider.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "localdb/orderhistory.h"
#include "orders/orderfigures.h"
#include "orders/orderhistoryservice.h"
#include "invoice/invoiceexport.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "invoice/invoiceview.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

PdfConverterScreen::PdfConverterScreen(PdfConverterProvider &provider, SellerProductlist arguments,
                                       QWidget *parent)
    : QWidget(parent),
      m_provider(provider),
      m_arguments(std::move(arguments)),
      m_bar(new AppBar(QStringLiteral("Business Detail"),
                       [this] { Navigator::of(this).pushNamed(QStringLiteral("/cart_screen")); }, this)),
      m_view(new InvoiceView),
      m_scroll(new QScrollArea(this)),
      m_errorLabel(new QLabel(this))
{
    m_bar->addAction(QStringLiteral("Export"), [this] { chooseExportFile(); });
    // The button is found again by its text, which must match the action added above; without a
    // match m_export stays null, which showState() allows for.
    for (QToolButton *button : m_bar->findChildren<QToolButton *>()) {
        if (button->text() == u"Export")
            m_export = button;
    }

    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_view);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #B00020; font-size: 18px; padding: 24px;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_errorLabel);
    layout->addWidget(m_scroll, 1);

    // Connected before load(), so that changes the provider signals during the first load already
    // reach the view.
    connect(&m_provider, &StateHolder::changed, this, [this] { m_view->setDocument(document()); });
    load();
}

void PdfConverterScreen::load()
{
    std::optional<InvoiceFigures> figures;
    try {
        // The products handed to the screen decide whether the last return or the last sale is
        // loaded.
        figures = InvoiceFigureRules::lastBill(InvoiceFigureRules::isReturnBill(m_arguments.productForCheckout));
        m_provider.setFigures(*figures);
        m_error.clear();
    } catch (const std::exception &e) {
        // Whatever an earlier invoice left must not be shown as this bill's.
        m_provider.setFigures({});
        m_error = QStringLiteral("The invoice of the last bill could not be made: ") + exceptionText(e);
        ErrorLog::logToFile(QStringLiteral("A4 invoice: ") + exceptionText(e));
    }
    // Good figures alone do not enable Export; only a successful look-up sets this flag.
    m_loaded = false;
    m_hasFigures = figures.has_value();
    if (figures) {
        // Set before the coroutine starts: it runs at once up to its first suspension and may even
        // finish there, and setting the flag afterwards would then leave the waiting notice
        // standing.
        m_lookingUp = true;
        Async::startGuarded(lookUpInvoiceNumber(*figures));
    }
    showState();
}

// The figures are taken by value, because the coroutine can outlive the local variable in load()
// they come from.
QCoro::Task<> PdfConverterScreen::lookUpInvoiceNumber(InvoiceFigures figures)
{
    // The screen can be closed while the search is awaited; this pointer then turns null.
    QPointer<PdfConverterScreen> self(this);
    QString invoice;
    QString failure;
    try {
        auto search = OrderHistoryService::searchPage(self.data(), 1, figures.orderId, OrderHistory::orderIdKey);
        const OrderHistoryService::SearchPage found = co_await std::move(search);
        for (const auto &bill : found.rows) {
            // The first row with a number ends the search; a row without an order counts as one
            // without a number.
            if (invoice = bill.order ? OrderFigures::invoiceNumber(*bill.order) : QString(); !invoice.isEmpty())
                break;
        }
        // A search that succeeds but yields no number is a failure too, and gets its own reason.
        if (invoice.isEmpty())
            failure = QStringLiteral("the order history holds no invoice number for order ") + figures.orderId;
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    // The catch above only notes its reason in a local, so no member is touched before this check.
    if (!self)
        co_return;
    m_lookingUp = false;
    if (invoice.isEmpty()) {
        m_error = QStringLiteral("The invoice number of this bill could not be read (") + failure
            + QStringLiteral("). Its invoice can be made from the order history.");
        ErrorLog::logToFile(QStringLiteral("A4 invoice: ") + m_error);
    } else {
        // The number goes into the same figures the look-up began with, so bill and number belong
        // together.
        figures.invoiceNo = invoice;
        m_provider.setFigures(std::move(figures));
        m_loaded = true;
        m_error.clear();
    }
    showState();
}

void PdfConverterScreen::showState()
{
    QString notice = m_error;
    // While the look-up runs, its notice takes the place of any error text.
    if (m_lookingUp)
        notice = QStringLiteral("Reading the invoice number of this bill...");
    m_errorLabel->setText(notice);
    m_errorLabel->setVisible(!notice.isEmpty());
    // A bill waiting for its number, or whose number could not be read, shows its figures; a
    // failed load shows nothing.
    m_scroll->setVisible(m_hasFigures);
    if (m_export)
        m_export->setVisible(m_loaded);
    m_view->setDocument(document());
}

InvoiceDocument PdfConverterScreen::document() const
{
    InvoiceDocument doc;
    // Only the first seller is printed; an empty list leaves the seller blank.
    if (!m_arguments.sellerlist.empty())
        doc.seller = m_arguments.sellerlist.front();
    doc.items = m_arguments.productForCheckout;
    doc.figures = m_provider.figures();
    return doc;
}

bool PdfConverterScreen::exportTo(const QString &path)
{
    // The document is passed as a function, so it is made inside save()'s error handling. An empty
    // openFile means the desktop's viewer.
    return InvoiceExport::save(this, [this] { return document(); }, path, openFile);
}

void PdfConverterScreen::chooseExportFile()
{
    // Guards direct calls as well; hiding the button only stops clicks.
    if (!m_loaded)
        return;
    InvoiceExport::chooseFile(this, [this](const QString &path) { exportTo(path); });
}
