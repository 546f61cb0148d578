#include "prn/prnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/preferences.h"
#include "counter/scankeyfilter.h"
#include "grn/addsupplierdialog.h"
#include "grn/grndata.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "prn/prndata.h"
#include "prn/prnlinedialog.h"
#include "prn/prnpageprovider.h"
#include "prn/prnrules.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/myprogressdialog.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QStringList cartColumns{QStringLiteral("Product"), QStringLiteral("QTY"), QStringLiteral("HSN No."),
                              QStringLiteral("GST"),     QStringLiteral("MRP"), QStringLiteral("SP"),
                              QStringLiteral("PP"),      QStringLiteral("TAXABLE"), QStringLiteral("TOTAL"),
                              QString(),                 QString()};

QCoro::Task<> awaitDialog(QCoro::Task<int> dialog)
{
    co_await std::move(dialog);
}

QTableWidgetItem *item(const QString &text, bool figure)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setTextAlignment(figure ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    if (!figure)
        cell->setToolTip(text);
    return cell;
}
}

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

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *bar = new AppBar(QStringLiteral("Create PRN"), [this] { Navigator::of(this).pop(); }, this);
    m_productField = new EditTextWithValue(
        [this](const QString &text) { searchProductText(text); }, QString(),
        QStringLiteral("Enter Product Name at leat 3 char/ Barcode last 5 digit"), 4, m_productText,
        QList<InputFilter>{}, false, bar);
    m_productField->setMinimumWidth(260);
    bar->layout()->addWidget(m_productField);
    bar->addAction(QStringLiteral("Scan"), [this] {
        setFocus();
        Comman::showSnackBar(this, QStringLiteral("Ready to scan"));
    });
    column->addWidget(bar);

    // The distributor card.
    auto *card = new QWidget(this);
    auto *cardRow = new QHBoxLayout(card);
    auto *details = new QVBoxLayout;
    m_name = new QLabel(card);
    m_mobile = new QLabel(card);
    m_gstin = new QLabel(card);
    for (QLabel *l : {m_name, m_mobile, m_gstin})
        details->addWidget(l);
    details->addStretch(1);
    cardRow->addLayout(details, 1);
    auto *right = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    m_supplierField = new EditTextWithValue([this](const QString &text) { searchSupplier(text); }, QString(),
                                            QStringLiteral("Enter Distributor Name / Mobile Number"), 4,
                                            m_supplierText, QList<InputFilter>{}, false, card);
    m_addSupplier = GrnWidgets::button(QStringLiteral("+ Add Supplier"), card,
                                       [this] { Async::startGuarded(addSupplier()); });
    searchRow->addWidget(m_supplierField, 1);
    searchRow->addWidget(m_addSupplier);
    right->addLayout(searchRow);
    m_supplierList = new QListWidget(card);
    m_supplierList->setMaximumHeight(200);
    connect(m_supplierList, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        const int row = m_supplierList->row(it);
        if (row >= 0 && size_t(row) < m_suppliers.size())
            onSupplierItemClick(m_suppliers[size_t(row)]);
    });
    right->addWidget(m_supplierList);
    m_productList = new QListWidget(card);
    m_productList->setMaximumHeight(200);
    connect(m_productList, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        const int row = m_productList->row(it);
        if (row >= 0 && size_t(row) < m_products.size())
            onProductItemClick(m_products[size_t(row)]);
    });
    right->addWidget(m_productList);
    cardRow->addLayout(right, 1);
    column->addWidget(card);

    m_table = new QTableWidget(0, int(cartColumns.size()), this);
    m_table->setHorizontalHeaderLabels(cartColumns);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->setTextElideMode(Qt::ElideRight);
    column->addWidget(m_table, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(8, 4, 8, 8);
    footer->addWidget(new QLabel(QStringLiteral("Total :"), this));
    m_total = new QLabel(Theme::INR_SYM + QStringLiteral("  0"), this);
    m_total->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    footer->addWidget(m_total);
    footer->addStretch(1);
    footer->addWidget(GrnWidgets::button(QStringLiteral("Reset Supplier"), this, [this] { resetSupplier(); }));
    footer->addWidget(GrnWidgets::button(QStringLiteral("Next ->"), this, [this] { next(); }));
    column->addLayout(footer);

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
    try {
        const LoginResponse session = ShopSession::restore();
        globalCategoryList() = session.category && session.category->records ? *session.category->records
                                                                              : std::vector<ShopCategory::Records>{};
    } catch (const std::exception &) {
        // Without a session nothing is restored.
        return;
    }
    Preferences &prefs = Preferences::instance();
    SupplierDetail::Records &record = m_provider.supplierForRestore();
    const auto copy = [&](const QString &key, std::optional<QString> &into) {
        const QString value = prefs.getString(key, QString());
        if (!value.isEmpty())
            into = value;
    };
    copy(PrnPrefKey::distributorName, record.name);
    copy(PrnPrefKey::distributorMobile, record.mobile);
    copy(PrnPrefKey::distributorGstin, record.GSTIN);
    const QString id = prefs.getString(PrnPrefKey::distributorId, QString());
    if (!id.isEmpty()) {
        record.supplierId = id;
        m_provider.setSelectedSupplierId(id);
    }
}

void PrnPosScreen::refresh()
{
    const auto &supplier = m_provider.selectedSupplier();
    const auto show = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    const QString name = QStringLiteral("Name : ") + (supplier ? show(supplier->name) : QString());
    m_name->setText(name);
    m_mobile->setText(QStringLiteral("Mobile : ") + (supplier ? show(supplier->mobile) : QString()));
    m_gstin->setText(QStringLiteral("Gst tin : ") + (supplier ? show(supplier->GSTIN) : QString()));
    const bool chosen = m_provider.hasDistributorRecord();
    m_supplierField->setVisible(!chosen);
    m_addSupplier->setVisible(!chosen);
    m_supplierList->setVisible(!chosen && (m_supplierSearchActive || m_supplierResultsPresent));
    m_productList->setVisible(m_productSearchActive || m_productResultsPresent);
    m_productField->setVisible(!m_provider.selectedSupplierId().isEmpty());
}

void PrnPosScreen::showLines(const std::vector<PrnProductTableData> &lines)
{
    m_shownLines = lines;
    m_table->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const PrnProductTableData &line = lines[i];
        const int r = int(i);
        m_table->setItem(r, 0, item(line.productName, false));
        m_table->setItem(r, 1, item(Comman::numberText(line.quantity), true));
        m_table->setItem(r, 2, item(line.hsnNo, false));
        m_table->setItem(r, 3, item(QString::number(line.gst), true));
        m_table->setItem(r, 4, item(Comman::formatDouble(line.mrp), true));
        m_table->setItem(r, 5, item(Comman::formatDouble(line.sellingPrice), true));
        m_table->setItem(r, 6, item(Comman::formatDouble(line.purchasePrice), true));
        m_table->setItem(r, 7, item(Comman::formatDouble(GrnRules::taxable(line)), true));
        m_table->setItem(r, 8, item(Comman::formatDouble(GrnRules::lineTotal(line)), true));
        const qint64 id = line.id;
        auto *edit = new QPushButton(QStringLiteral("Edit"), m_table);
        connect(edit, &QPushButton::clicked, this, [this, id] {
            for (const auto &l : m_shownLines) {
                if (l.id == id) {
                    Async::startGuarded(openLine(PrnRules::recordOfLine(l, m_provider.selectedSupplierId()), id));
                    return;
                }
            }
        });
        m_table->setCellWidget(r, 9, edit);
        auto *remove = new QPushButton(QStringLiteral("Delete"), m_table);
        remove->setStyleSheet(QStringLiteral("color: #c62828;"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_carts.deleteProductInPrnCart(id); });
        m_table->setCellWidget(r, 10, remove);
    }
    showTotal();
}

void PrnPosScreen::showTotal()
{
    if (m_shownLines.empty()) {
        m_provider.setPrnTotal(0);
        m_total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    double sum = 0;
    try {
        sum = m_carts.getTotalInPrnCart();
    } catch (const std::exception &) {
        m_provider.setPrnTotal(0);
        m_total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    m_provider.setPrnTotal(PrnRules::cartTotal(sum));
    m_total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(sum));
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
    m_supplierList->clear();
    for (const auto &s : list)
        m_supplierList->addItem(s.name.value_or(QString()) + QStringLiteral("   ") + s.mobile.value_or(QString()));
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
    Preferences &prefs = Preferences::instance();
    prefs.setString(PrnPrefKey::distributorName, supplier.name.value_or(QString()));
    prefs.setString(PrnPrefKey::distributorMobile, supplier.mobile.value_or(QString()));
    prefs.setString(PrnPrefKey::distributorGstin, supplier.GSTIN.value_or(QString()));
    prefs.setString(PrnPrefKey::distributorId, id);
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
    m_productList->clear();
    for (const auto &p : list)
        m_productList->addItem(p.productName.value_or(QString()) + QStringLiteral("   MRP ") + p.mrp.value_or(QString())
                               + QStringLiteral("   SP ") + p.sellingPrice.value_or(QString()));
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
        bool edit = false;
        Comman::Callback cancel = [this] { Comman::closeDialog(this); };
        Comman::Callback onEdit = [this, &edit] {
            edit = true;
            Comman::closeDialog(this);
        };
        auto ask = Comman::DialogWithTwoButton(
            QStringLiteral("Cancel"), QStringLiteral("Edit"), std::move(cancel), std::move(onEdit), this,
            QStringLiteral("Update product quantity, Product with same barcode already added in grn cart"),
            QStringLiteral("Already added in cart"));
        co_await std::move(ask);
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
    Comman::Callback cancel = [this] { Comman::closeDialog(this); };
    Comman::Callback ok = [this] {
        m_provider.resetSuppliers(m_carts);
        Comman::closeDialog(this);
    };
    Async::startGuarded(awaitDialog(Comman::DialogWithTwoButton(
        QStringLiteral("CANCEL"), QStringLiteral("OK"), std::move(cancel), std::move(ok), this,
        QStringLiteral("Reset supplier and product detail"), QStringLiteral("Reset Data"))));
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
