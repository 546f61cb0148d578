#include "grn/grnposscreen.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "counter/scankeyfilter.h"
#include "grn/addsupplierdialog.h"
#include "grn/grndata.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "grn/savegrnposscreen.h"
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

std::vector<ShopCategory::Records> &GrnPosScreen::globalCategoryList()
{
    static std::vector<ShopCategory::Records> categories;
    return categories;
}

GrnPosScreen::GrnPosScreen(GrnPageProvider &provider, Database &carts, QWidget *parent,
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
    m_ui = PurchaseWidgets::buildCounter(this, QStringLiteral("Create GRN"), m_productText, m_supplierText,
                                         std::move(actions));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("New Product"), this, [this] { newProduct(); }));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Reset Supplier"), this, [this] { resetSupplier(); }));
    m_ui.footer->addWidget(GrnWidgets::button(QStringLiteral("Next ->"), this, [this] { next(); }));

    connect(&m_provider, &StateHolder::changed, this, &GrnPosScreen::refresh);
    restoreDistributor();
    m_lines = m_carts.watchAllGrnCartProduct();
    m_lines->subscribe(this, [this](const std::vector<GrnProductTableData> &lines) { showLines(lines); });
    refresh();
    setFocus();
}

GrnPosScreen::~GrnPosScreen() = default;

void GrnPosScreen::restoreDistributor()
{
    PurchaseWidgets::restoreDistributor(m_provider, globalCategoryList(), DistributorPrefKeys::grn());
}

void GrnPosScreen::refresh()
{
    PurchaseWidgets::showState(m_ui, m_provider, m_supplierSearchActive || m_supplierResultsPresent,
                               m_productSearchActive || m_productResultsPresent);
}

void GrnPosScreen::showLines(const std::vector<GrnProductTableData> &lines)
{
    m_shownLines = lines;
    m_ui.table->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const GrnProductTableData &line = lines[i];
        const int r = int(i);
        PurchaseWidgets::fillCartRow(m_ui.table, r, line, false);
        const qint64 id = line.id;
        auto *edit = new QPushButton(QStringLiteral("Edit"), m_ui.table);
        connect(edit, &QPushButton::clicked, this, [this, id] {
            for (const auto &l : m_shownLines) {
                if (l.id == id) {
                    Async::startGuarded(openLine(GrnRules::recordOfLine(l, m_provider.selectedSupplierId()), id));
                    return;
                }
            }
        });
        m_ui.table->setCellWidget(r, 9, edit);
        auto *remove = new QPushButton(QStringLiteral("Delete"), m_ui.table);
        remove->setStyleSheet(QStringLiteral("color: #c62828;"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_carts.deleteProductInGrnCart(id); });
        m_ui.table->setCellWidget(r, 10, remove);
    }
    showTotal();
}

void GrnPosScreen::showTotal()
{
    if (m_shownLines.empty()) {
        m_provider.setGrnTotal(0);
        m_ui.total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    double sum = 0;
    try {
        sum = m_carts.getTotalInGrnCart();
    } catch (const std::exception &) {
        m_ui.total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    m_provider.setGrnTotal(GrnRules::wholeRupees(sum));
    m_ui.total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(sum));
}

void GrnPosScreen::searchSupplier(const QString &text)
{
    if (text == m_lastSupplierText)
        return;
    m_lastSupplierText = text;
    if (text.size() < 3) {
        m_supplierSearchActive = m_supplierResultsPresent = false;
        refresh();
        return;
    }
    m_supplierSearchActive = true;
    refresh();
    Async::startGuarded(runSupplierSearch(text));
}

QCoro::Task<> GrnPosScreen::runSupplierSearch(QString text)
{
    QPointer<GrnPosScreen> self(this);
    std::function<void()> onOk = [self] {
        if (self) {
            self->m_supplierText->clear();
            self->m_supplierSearchActive = self->m_supplierResultsPresent = false;
            self->refresh();
        }
    };
    auto search = GrnData::searchSuppliers(this, std::move(text), std::move(onOk));
    const SupplierDetailResponse reply = co_await std::move(search);
    if (!self)
        co_return;
    showSupplierResults(reply.records.value_or(std::vector<SupplierDetail::Records>{}));
}

void GrnPosScreen::showSupplierResults(const std::vector<SupplierDetail::Records> &list)
{
    m_suppliers = list;
    m_ui.supplierList->clear();
    for (const auto &s : list)
        m_ui.supplierList->addItem(PurchaseWidgets::supplierRow(s));
    if (!list.empty())
        m_supplierResultsPresent = true;
    refresh();
}

void GrnPosScreen::onSupplierItemClick(const SupplierDetail::Records &supplier)
{
    m_supplierText->clear();
    m_lastSupplierText.clear();
    const QString id = supplier.supplierId.value_or(QString());
    PurchaseWidgets::rememberDistributor(supplier, DistributorPrefKeys::grn());
    m_supplierSearchActive = m_supplierResultsPresent = false;
    m_provider.setSelectedSupplier(supplier);
    m_provider.setSelectedSupplierId(id);
}

void GrnPosScreen::searchProductText(const QString &text)
{
    if (text == m_lastProductText)
        return;
    m_lastProductText = text;
    const bool number = Comman::tryParseDouble(text).has_value() && !text.trimmed().isEmpty();
    if (number) {
        if (text.size() == 5) {
            m_productSearchActive = true;
            Async::startGuarded(runProductSearch(text, QString()));
        } else {
            m_productSearchActive = m_productResultsPresent = false;
        }
    } else if (text.size() < 3) {
        m_productSearchActive = m_productResultsPresent = false;
    } else {
        m_productSearchActive = true;
        Async::startGuarded(runProductSearch(QString(), text));
    }
    refresh();
}

QCoro::Task<> GrnPosScreen::runProductSearch(QString tail, QString name)
{
    QPointer<GrnPosScreen> self(this);
    std::function<void()> onOk = [self] {
        if (self)
            self->m_productText->clear();
    };
    auto search = GrnData::searchProducts(this, std::move(tail), std::move(name), m_provider.selectedSupplierId(),
                                          std::move(onOk));
    const GrnProductResponse reply = co_await std::move(search);
    if (!self)
        co_return;
    if (!reply.records) {
        Comman::showSnackBar(this, QStringLiteral("No Product Found."));
        co_return;
    }
    showProductResults(*reply.records);
}

void GrnPosScreen::showProductResults(const std::vector<GrnProduct::Records> &list)
{
    m_products = list;
    m_ui.productList->clear();
    for (const auto &p : list)
        m_ui.productList->addItem(PurchaseWidgets::productRow(p));
    if (!list.empty())
        m_productResultsPresent = true;
    refresh();
}

void GrnPosScreen::onProductItemClick(const GrnProduct::Records &record)
{
    m_productText->clear();
    m_lastProductText.clear();
    m_productSearchActive = m_productResultsPresent = false;
    refresh();
    Async::startGuarded(openLine(record, -1));
}

QCoro::Task<> GrnPosScreen::openLine(std::optional<GrnProduct::Records> record, qint64 localId)
{
    auto dialog = GrnLineDialog::open(this, m_provider, m_carts, std::move(record), localId);
    co_await std::move(dialog);
}

QCoro::Task<> GrnPosScreen::scanProduct(QString code)
{
    if (m_provider.selectedSupplierId().isEmpty()) {
        Comman::showSnackBar(this, QStringLiteral("First add distributor"));
        co_return;
    }
    QPointer<GrnPosScreen> self(this);
    // The cart holds cleaned codes, so the duplicate check uses the cleaned one too.
    const QString cleaned = ScanKeyBuffer::cleanCode(code);
    const auto inCart = m_carts.getGrnProductByBarcode(cleaned);
    if (!inCart.empty()) {
        const GrnProductTableData first = inCart.front();
        auto ask = PurchaseWidgets::askEditScannedDuplicate(this);
        const bool edit = co_await std::move(ask);
        if (self && edit) {
            auto open = openLine(GrnRules::recordOfLine(first, m_provider.selectedSupplierId()), first.id);
            co_await std::move(open);
        }
        co_return;
    }
    OverlayDialog *wait = MyProgressDialog::open(this, QStringLiteral("Processing you request"), false);
    GrnProductResponse reply;
    try {
        std::function<void()> onOk = [self] {
            if (self)
                self->m_productText->clear();
        };
        auto search = GrnData::scanProduct(this, cleaned, m_provider.selectedSupplierId(), std::move(onOk));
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
    if (!reply.count) {
        m_productText->clear();
        GrnProduct::Records only;
        only.barcode = cleaned;
        auto open = openLine(std::move(only), -1);
        co_await std::move(open);
        co_return;
    }
    const auto records = reply.records.value_or(std::vector<GrnProduct::Records>{});
    if (records.size() == 1) {
        onProductItemClick(records.front());
    } else if (records.size() > 1) {
        m_productSearchActive = true;
        showProductResults(records);
    }
}

void GrnPosScreen::newProduct()
{
    const QString id = m_provider.selectedSupplierId().trimmed();
    if (id.isEmpty() || id == u"-1") {
        Comman::showSnackBar(this, QStringLiteral("Add Distributor First"));
        return;
    }
    Async::startGuarded(openLine(std::nullopt, -1));
}

void GrnPosScreen::resetSupplier()
{
    PurchaseWidgets::confirmResetSupplier(this, [this] { m_provider.resetSuppliers(m_carts); });
}

void GrnPosScreen::next()
{
    if (m_provider.grnTotal() > 0)
        Navigator::of(this).pushNamed(QStringLiteral("/save_grn_pos_screen"),
                                      QVariant::fromValue(SaveGrnArgument{m_provider.grnTotal()}));
    else
        Comman::showSnackBar(this, QStringLiteral("Grn cart is empty"));
}

QCoro::Task<> GrnPosScreen::addSupplier()
{
    QPointer<GrnPosScreen> self(this);
    auto dialog = AddSupplierDialog::open(this, m_provider);
    const int result = co_await std::move(dialog);
    if (self && result == 2) {
        m_supplierSearchActive = m_supplierResultsPresent = false;
        refresh();
    }
}
