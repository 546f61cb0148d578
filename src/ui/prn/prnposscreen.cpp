#include "prn/prnposscreen.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "counter/scankeyfilter.h"
#include "grn/addsupplierdialog.h"
#include "grn/grndata.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "prn/prndata.h"
#include "prn/prnlinedialog.h"
#include "prn/prnpageprovider.h"
#include "prn/prnrules.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/myprogressdialog.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

std::vector<ShopCategory::Records> &PrnPosScreen::globalCategoryList()
{
    static std::vector<ShopCategory::Records> categories;
    return categories;
}

PrnPosScreen::PrnPosScreen(PrnPageProvider &provider, Database &carts, QWidget *parent,
                           ScanKeyBuffer::TimerStarter scanTimers)
    : QWidget(parent),
      m_provider(provider),
      m_carts(carts),
      m_buffer(new ScanKeyBuffer(std::move(scanTimers), this)),
      m_supplierText(new TextController(this)),
      m_productText(new TextController(this))
{
    setFocusPolicy(Qt::StrongFocus);
    new ScanKeyFilter(this, m_buffer);
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this,
            [this](const QString &code) { Async::startGuarded(scanProduct(code)); });

    PurchaseWidgets::CounterActions actions;
    actions.searchProduct = [this](const QString &text) { searchProductText(text); };
    actions.searchSupplier = [this](const QString &text) { searchSupplier(text); };
    actions.addSupplier = [this] { Async::startGuarded(addSupplier()); };
    actions.supplierClicked = [this](int row) {
        if (row >= 0 && size_t(row) < m_suppliers.size())
            onSupplierItemClick(m_suppliers[size_t(row)]);
    };
    actions.productClicked = [this](int row) {
        if (row >= 0 && size_t(row) < m_products.size())
            onProductItemClick(m_products[size_t(row)]);
    };
    m_ui = PurchaseWidgets::buildCounter(this, QStringLiteral("Create PRN"), m_productText, m_supplierText,
                                         std::move(actions));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Reset Supplier"), this, [this] { resetSupplier(); }));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Next ->"), this, [this] { next(); }));

    connect(&m_provider, &StateHolder::changed, this, &PrnPosScreen::refresh);
    restoreDistributor();
    m_lines = m_carts.watchAllPrnCartProduct();
    m_lines->subscribe(this, [this](const std::vector<PrnProductTableData> &lines) { showLines(lines); });
    refresh();
    setFocus();
}

PrnPosScreen::~PrnPosScreen() = default;

void PrnPosScreen::restoreDistributor()
{
    PurchaseWidgets::restoreDistributor(m_provider, globalCategoryList(), PrnPrefKey::keys());
}

void PrnPosScreen::refresh()
{
    PurchaseWidgets::showState(m_ui, m_provider, m_supplierSearchActive || m_supplierResultsPresent,
                               m_productSearchActive || m_productResultsPresent);
}

void PrnPosScreen::showLines(const std::vector<PrnProductTableData> &lines)
{
    m_shownLines = lines;
    m_ui.table->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const PrnProductTableData &line = lines[i];
        const int r = int(i);
        PurchaseWidgets::fillCartRow(m_ui.table, r, line, true);
        const qint64 id = line.id;
        auto *edit = new QPushButton(QStringLiteral("Edit"), m_ui.table);
        connect(edit, &QPushButton::clicked, this, [this, id] {
            for (const auto &l : m_shownLines) {
                if (l.id == id) {
                    Async::startGuarded(openLine(PrnRules::recordOfLine(l, m_provider.selectedSupplierId()), id));
                    return;
                }
            }
        });
        m_ui.table->setCellWidget(r, 9, edit);
        auto *remove = new QPushButton(QStringLiteral("Delete"), m_ui.table);
        remove->setStyleSheet(QStringLiteral("color: #c62828;"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_carts.deleteProductInPrnCart(id); });
        m_ui.table->setCellWidget(r, 10, remove);
    }
    showTotal();
}

void PrnPosScreen::showTotal()
{
    if (m_shownLines.empty()) {
        m_provider.setPrnTotal(0);
        m_ui.total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    double sum = 0;
    try {
        sum = m_carts.getTotalInPrnCart();
    } catch (const std::exception &) {
        m_provider.setPrnTotal(0);
        m_ui.total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    m_provider.setPrnTotal(PrnRules::cartTotal(sum));
    m_ui.total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(sum));
}

void PrnPosScreen::searchSupplier(const QString &text)
{
    if (text == m_lastSupplierText)
        return;
    m_lastSupplierText = text;
    if (text.size() < 3) {
        ++m_supplierSearches; // an answer still under way is no longer wanted
        m_supplierSearchActive = m_supplierResultsPresent = false;
        refresh();
        return;
    }
    m_supplierSearchActive = true;
    refresh();
    Async::startGuarded(runSupplierSearch(text));
}

QCoro::Task<> PrnPosScreen::runSupplierSearch(QString text)
{
    QPointer<PrnPosScreen> self(this);
    const quint64 number = ++m_supplierSearches;
    std::function<void()> onOk = [self] {
        if (self) {
            self->m_supplierText->clear();
            self->m_supplierSearchActive = self->m_supplierResultsPresent = false;
            self->refresh();
        }
    };
    auto search = GrnData::searchSuppliers(this, std::move(text), std::move(onOk));
    const SupplierDetailResponse reply = co_await std::move(search);
    if (!self || number != m_supplierSearches)
        co_return;
    showSupplierResults(reply.records.value_or(std::vector<SupplierDetail::Records>{}));
}

void PrnPosScreen::showSupplierResults(const std::vector<SupplierDetail::Records> &list)
{
    m_suppliers = list;
    m_ui.supplierList->clear();
    for (const auto &s : list)
        m_ui.supplierList->addItem(PurchaseWidgets::supplierRow(s));
    if (!list.empty())
        m_supplierResultsPresent = true;
    refresh();
}

void PrnPosScreen::onSupplierItemClick(const SupplierDetail::Records &supplier)
{
    m_supplierText->clear();
    m_lastSupplierText.clear();
    ++m_supplierSearches;
    const QString id = supplier.supplierId.value_or(QString());
    PurchaseWidgets::rememberDistributor(supplier, PrnPrefKey::keys());
    m_supplierSearchActive = m_supplierResultsPresent = false;
    m_provider.setSelectedSupplier(supplier);
    m_provider.setSelectedSupplierId(id);
}

void PrnPosScreen::searchProductText(const QString &text)
{
    if (text == m_lastProductText)
        return;
    m_lastProductText = text;
    const bool number = Comman::tryParseDouble(text).has_value() && !text.trimmed().isEmpty();
    if (number && text.size() == 5) {
        m_productSearchActive = true;
        Async::startGuarded(runProductSearch(text, QString()));
    } else if (!number && text.size() >= 3) {
        m_productSearchActive = true;
        Async::startGuarded(runProductSearch(QString(), text));
    } else {
        ++m_productSearches;
        m_productSearchActive = m_productResultsPresent = false;
    }
    refresh();
}

QCoro::Task<> PrnPosScreen::runProductSearch(QString tail, QString name)
{
    QPointer<PrnPosScreen> self(this);
    const quint64 number = ++m_productSearches;
    std::function<void()> onOk = [self] {
        if (self)
            self->m_productText->clear();
    };
    auto search = PrnData::searchProducts(this, std::move(tail), std::move(name), m_provider.selectedSupplierId(),
                                          std::move(onOk));
    const PrnProductResponse reply = co_await std::move(search);
    if (!self || number != m_productSearches)
        co_return;
    if (!reply.records) {
        Comman::showSnackBar(this, QStringLiteral("No Product Found."));
        co_return;
    }
    showProductResults(*reply.records);
}

void PrnPosScreen::showProductResults(const std::vector<PrnProduct::Records> &list)
{
    m_products = list;
    m_ui.productList->clear();
    for (const auto &p : list)
        m_ui.productList->addItem(PurchaseWidgets::productRow(p));
    if (!list.empty())
        m_productResultsPresent = true;
    refresh();
}

void PrnPosScreen::onProductItemClick(const PrnProduct::Records &record)
{
    m_productText->clear();
    m_lastProductText.clear();
    ++m_productSearches;
    m_productSearchActive = m_productResultsPresent = false;
    refresh();
    Async::startGuarded(openLine(record, -1));
}

QCoro::Task<> PrnPosScreen::openLine(std::optional<PrnProduct::Records> record, qint64 localId)
{
    auto dialog = PrnLineDialog::open(this, m_provider, m_carts, std::move(record), localId);
    co_await std::move(dialog);
}

QCoro::Task<> PrnPosScreen::scanProduct(QString code)
{
    if (m_provider.selectedSupplierId().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    QPointer<PrnPosScreen> self(this);
    // The cart holds cleaned codes, so the duplicate check uses the cleaned one too.
    const QString cleaned = ScanKeyBuffer::cleanCode(code);
    const auto inCart = m_carts.getPrnProductByBarcode(cleaned);
    if (!inCart.empty()) {
        const PrnProductTableData first = inCart.front();
        auto ask = PurchaseWidgets::askEditScannedDuplicate(this);
        const bool edit = co_await std::move(ask);
        if (self && edit) {
            auto open = openLine(PrnRules::recordOfLine(first, m_provider.selectedSupplierId()), first.id);
            co_await std::move(open);
        }
        co_return;
    }
    OverlayDialog *wait = MyProgressDialog::open(this, QStringLiteral("Processing you request"), false);
    PrnProductResponse reply;
    try {
        std::function<void()> onOk = [self] {
            if (self)
                self->m_productText->clear();
        };
        auto search = PrnData::scanProduct(this, cleaned, m_provider.selectedSupplierId(), std::move(onOk));
        reply = co_await std::move(search);
    } catch (...) {
        if (wait)
            wait->close(0);
        throw;
    }
    if (wait)
        wait->close(0);
    if (!self)
        co_return;
    const auto records = reply.records.value_or(std::vector<PrnProduct::Records>{});
    if (reply.count.value_or(0) < 1 || records.empty()) {
        PrnProduct::Records only;
        only.barcode = cleaned;
        auto open = openLine(std::move(only), -1);
        co_await std::move(open);
        co_return;
    }
    if (records.size() == 1) {
        auto open = openLine(records.front(), -1);
        co_await std::move(open);
    } else {
        m_productSearchActive = true;
        showProductResults(records);
    }
}

void PrnPosScreen::resetSupplier()
{
    PurchaseWidgets::confirmResetSupplier(this, [this] { m_provider.resetSuppliers(m_carts); });
}

void PrnPosScreen::next()
{
    if (m_provider.prnTotal() > 0)
        Navigator::of(this).pushNamed(QStringLiteral("/save_prn_pos_screen"),
                                      QVariant::fromValue(SavePrnArgument{m_provider.prnTotal()}));
    else
        Comman::showSnackBar(this, QStringLiteral("Prn cart is empty"));
}

QCoro::Task<> PrnPosScreen::addSupplier()
{
    QPointer<PrnPosScreen> self(this);
    auto dialog = AddSupplierDialog::open(this, m_provider, PrnPrefKey::keys());
    const int result = co_await std::move(dialog);
    if (self && result == 2) {
        m_supplierSearchActive = m_supplierResultsPresent = false;
        refresh();
    }
}
