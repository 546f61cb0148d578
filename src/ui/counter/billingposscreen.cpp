#include "billingposscreen.h"

#include "billingpagebody.h"
#include "billingpageprovider.h"
#include "countercontrols.h"
#include "counterkeyguard.h"
#include "counterextensions.h"
#include "exitconfirmation.h"
#include "scankeyfilter.h"

#include "cartstore/database.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/inactiveproduct.h"
#include "checkout/keptbill.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "printing/receiptdata.h"
#include "scanning/countercart.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Grey at 30 % over the whole counter with a spinning indicator; takes every click. A key
// refused meanwhile is answered under the indicator, where it hides nothing of what the
// overlay lets show through (the buttons at the foot read "Saving…" during a save).
class BusyOverlay : public QWidget
{
public:
    explicit BusyOverlay(QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->addStretch(1);
        column->addWidget(CounterControls::spinner(this), 0, Qt::AlignCenter);
        message = new QLabel(this);
        message->setObjectName(QStringLiteral("busyMessage"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setContentsMargins(24, 14, 24, 14);
        message->setFixedWidth(messageWidth);
        message->setStyleSheet(QStringLiteral("#busyMessage { background: #323232; color: white; font-size: 14px;"
                                              " border-radius: 4px; }"));
        message->hide();
        column->addWidget(message, 0, Qt::AlignCenter);
        column->addStretch(1);
        hide();
    }

    void tell(const QString &text)
    {
        message->setText(text);
        // A wrapped text is as tall as its lines at the label's width, never cut.
        message->setFixedHeight(message->heightForWidth(messageWidth));
        message->show();
    }

    static constexpr int messageWidth = 420;

    QLabel *message;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128, 77));
    }
    // A click the wait takes is told as a refused key is: a "+" pressed then does nothing.
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        tell(CounterKeyGuard::busyText);
    }
};
}

BillingPosScreen::BillingPosScreen(BillingPageProvider &provider, const BillingPosArguments &arguments,
                                   QWidget *parent, ScanKeyBuffer::Clock scanClock)
    : QWidget(parent),
      m_arguments(arguments),
      m_provider(provider),
      m_buffer(new ScanKeyBuffer(std::move(scanClock), this))
{
    isBusinessBilling = false;
    cartNo = arguments.cartNo;
    // A cart opened starts with none of the typing of the cart shown before: the name, the
    // payment amounts. Its customer's mobile comes from the counter state.
    if (CounterExtensions::clearSharedFields)
        CounterExtensions::clearSharedFields();
    scanFocusNode = this;
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    m_busy = new BusyOverlay(this);
    new ScanKeyFilter(this, m_buffer);
    // Made after the wedge's listener so that it sees every key first.
    m_keyGuard = new CounterKeyGuard(this, [this] { return m_provider.showProgressPar(); },
                                     [this](const QString &text) { static_cast<BusyOverlay *>(m_busy)->tell(text); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new BillingPageBody(m_provider, this);
    m_body->paceSearchBy(m_buffer);
    // The wedge's listener puts back the search field before the lookup starts, so the
    // field's change cannot close a pick list the lookup opens.
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this,
            [this](const QString &code) { Async::startGuarded(scanProduct(code)); });
    column->addWidget(m_body);
    m_busy->raise();
    connect(&m_provider, &StateHolder::changed, this, &BillingPosScreen::refresh);
    refresh();
}

BillingPosScreen::~BillingPosScreen() = default;

CounterReceiptSwitches BillingPosScreen::receiptSwitches()
{
    CounterReceiptSwitches switches;
    switches.printMrp = printMrp == u"Y";
    switches.printSp = printSp == u"Y";
    switches.printContactNumber = printContactNumber == u"Y";
    switches.printGst = printGst == u"Y";
    switches.printTermsAndCondition = printTermsAndCondition == u"Y";
    return switches;
}

void BillingPosScreen::focusScan()
{
    if (scanFocusNode)
        scanFocusNode->setFocus();
}

void BillingPosScreen::refresh()
{
    // The customer shown is the cart's from the first key: leaving the counter by Escape, or a
    // program that ends with the counter open, must not take it away from the cart. A counter
    // closed, or another cart's, keeps out of it.
    if (isVisible() && cartNo == m_arguments.cartNo)
        m_provider.keepCartCustomer(m_arguments.cartNo);
    const bool busy = m_provider.showProgressPar();
    if (busy != m_busy->isVisible()) {
        // Each wait starts without the notice of the one before.
        static_cast<BusyOverlay *>(m_busy)->message->hide();
        m_busy->setVisible(busy);
        if (busy) {
            m_busy->raise();
            m_keyGuard->takePrecedence();
        }
    }
}

QString BillingPosScreen::busyMessage() const
{
    const QLabel *message = static_cast<const BusyOverlay *>(m_busy)->message;
    return m_busy->isVisible() && message->isVisible() ? message->text() : QString();
}

void BillingPosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_busy->setGeometry(rect());
}

void BillingPosScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        focusScan();
    }
}

void BillingPosScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        QPointer<BillingPosScreen> self(this);
        Async::startGuarded([](QPointer<BillingPosScreen> screen) -> QCoro::Task<> {
            const bool mayLeave = co_await screen->onBackPressed();
            if (mayLeave && screen)
                Navigator::of(screen).pop();
        }(self));
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> BillingPosScreen::scanProduct(QString code)
{
    QPointer<BillingPosScreen> self(this);
    QPointer<BillingPageProvider> provider(&m_provider);
    const QString cleaned = ScanKeyBuffer::cleanCode(code);
    try {
        m_provider.setShowProgressPar(true);
        std::vector<BillingPage::Products> found;
        std::optional<BillingPage::Products> inactive;
        try {
            found = co_await CounterLookup::byBarcode(this, cleaned);
            // A code no product on sale holds may be an inactive product's, which a new product
            // of that code would stand beside.
            if (found.empty() && self) {
                auto offSale = CatalogueData::inactiveProductOfCode(this, cleaned);
                inactive = co_await std::move(offSale);
            }
        } catch (...) {
            // The counter stays usable whatever the lookup did.
            if (provider)
                provider->setShowProgressPar(false);
            throw;
        }
        // The wait ends with the lookup, also for a counter closed meanwhile: the holder
        // outlives it, and the next counter would open busy.
        if (provider)
            provider->setShowProgressPar(false);
        if (!self || !provider)
            co_return;
        if (found.empty() && inactive) {
            auto offering = InactiveProduct::offerToMakeActive(this, *inactive, QStringLiteral("Make Active, Put In Cart"),
                                                               QStringLiteral("put it into the cart at its own prices"));
            std::optional<BillingPage::Products> active = co_await std::move(offering);
            if (!self || !provider || !active)
                co_return;
            found.push_back(std::move(*active));
        }
        if (found.empty()) {
            co_await showNotFound(cleaned);
            co_return;
        }
        if (found.size() == 1) {
            // A cart held by a bill whose save got no answer is settled first; the product then
            // joins it, or the cart emptied by that bill's saved sale.
            const int cart = cartNo;
            auto asking = m_provider.mayChangeCart(this, cart);
            const bool mayGoOn = co_await std::move(asking);
            if (!self || !provider)
                co_return;
            if (!mayGoOn) {
                // The cashier kept the cart for its earlier save: the scanned goods are not in it,
                // and a scan that adds nothing is never left unsaid.
                Comman::showSnackBar(self, KeptBill::Words::scanNotAdded(cleaned));
                co_return;
            }
            if (m_provider.isVerified())
                m_provider.setVerified(false);
            const BillingPage::Products &product = found.front();
            const auto added = CounterCart::addProductToCart(
                m_provider.cartStore(), cart, product.productCatelogId,
                [&] { return CounterCart::lineFromProduct(product, cart); });
            // The cashier's cursor stays where it was (the mobile being typed); only a focus
            // the new row took away goes back to the wedge.
            if (added == CounterCart::Added::Inserted && !QApplication::focusWidget())
                focusScan();
        } else {
            if (m_provider.isVerified())
                m_provider.setVerified(false);
            m_provider.setProductSearchList(found);
            focusScan();
        }
    } catch (...) {
        const QString trace = exceptionText(std::current_exception()) + u'\n'
            + CrashReport::currentStackTrace();
        CrashReport::send(trace);
        // A scan that adds nothing is never left unsaid: the goods would go unbilled.
        if (self)
            Comman::showSnackBar(self, ScanKeyFilter::notAddedText(cleaned));
        throw PosError(trace);
    }
}

QCoro::Task<> BillingPosScreen::showNotFound(QString cleanedCode)
{
    QPointer<BillingPosScreen> self(this);
    bool addNow = false;
    Comman::Callback onAdd = [this, &addNow] {
        addNow = true;
        Comman::closeDialog(this);
    };
    Comman::Callback onCancel = [this] { Comman::closeDialog(this); };
    QString message = QStringLiteral("Product with barcode ") + cleanedCode
        + QStringLiteral("  not found. recommendation : Do GRN then sell product");
    auto dialog = Comman::DialogWithTwoButton(QStringLiteral("Add Now"), QStringLiteral("Cancel"),
                                              std::move(onAdd), std::move(onCancel), this,
                                              std::move(message), QStringLiteral("Product Not found"));
    co_await std::move(dialog);
    if (!addNow || !self || !CounterExtensions::addProduct)
        co_return;
    // The new product takes the code as it is compared, not the key texts the wedge gathered.
    CounterExtensions::addProduct(this, m_provider, cleanedCode);
}

QCoro::Task<bool> BillingPosScreen::onBackPressed()
{
    co_return co_await confirmExit(this);
}
