#include "grn/grnposscreen.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/preferences.h"
#include "counter/scankeyfilter.h"
#include "grn/addsupplierdialog.h"
#include "grn/grndata.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnrules.h"
#include "grn/grnwidgets.h"
#include "grn/savegrnposscreen.h"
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
    return cell;
}
}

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

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *bar = new AppBar(QStringLiteral("Create GRN"), [this] { Navigator::of(this).pop(); }, this);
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
    footer->addWidget(GrnWidgets::button(QStringLiteral("New Product"), this, [this] { newProduct(); }));
    footer->addWidget(GrnWidgets::button(QStringLiteral("Reset Supplier"), this, [this] { resetSupplier(); }));
    footer->addWidget(GrnWidgets::button(QStringLiteral("Next ->"), this, [this] { next(); }));
    column->addLayout(footer);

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
    copy(GrnPrefKey::distributorName, record.name);
    copy(GrnPrefKey::distributorMobile, record.mobile);
    copy(GrnPrefKey::distributorGstin, record.GSTIN);
    const QString id = prefs.getString(GrnPrefKey::distributorId, QString());
    if (!id.isEmpty()) {
        record.supplierId = id;
        m_provider.setSelectedSupplierId(id);
    }
}

void GrnPosScreen::refresh()
{
    const auto &supplier = m_provider.selectedSupplier();
    const auto show = [](const std::optional<QString> &v) { return v.value_or(QString()); };
    m_name->setText(QStringLiteral("Name : ") + (supplier ? show(supplier->name) : QString()));
    m_mobile->setText(QStringLiteral("Mobile : ") + (supplier ? show(supplier->mobile) : QString()));
    m_gstin->setText(QStringLiteral("Gst tin : ") + (supplier ? show(supplier->GSTIN) : QString()));
    const bool chosen = m_provider.hasDistributorRecord();
    m_supplierField->setVisible(!chosen);
    m_addSupplier->setVisible(!chosen);
    m_supplierList->setVisible(!chosen && (m_supplierSearchActive || m_supplierResultsPresent));
    m_productList->setVisible(m_productSearchActive || m_productResultsPresent);
    m_productField->setVisible(!m_provider.selectedSupplierId().isEmpty());
}

void GrnPosScreen::showLines(const std::vector<GrnProductTableData> &lines)
{
    m_shownLines = lines;
    m_table->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const GrnProductTableData &line = lines[i];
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
                    Async::startGuarded(openLine(GrnRules::recordOfLine(l, m_provider.selectedSupplierId()), id));
                    return;
                }
            }
        });
        m_table->setCellWidget(r, 9, edit);
        auto *remove = new QPushButton(QStringLiteral("Delete"), m_table);
        remove->setStyleSheet(QStringLiteral("color: #c62828;"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_carts.deleteProductInGrnCart(id); });
        m_table->setCellWidget(r, 10, remove);
    }
    showTotal();
}

void GrnPosScreen::showTotal()
{
    if (m_shownLines.empty()) {
        m_provider.setGrnTotal(0);
        m_total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    double sum = 0;
    try {
        sum = m_carts.getTotalInGrnCart();
    } catch (const std::exception &) {
        m_total->setText(Theme::INR_SYM + QStringLiteral("  0"));
        return;
    }
    m_provider.setGrnTotal(GrnRules::wholeRupees(sum));
    m_total->setText(Theme::INR_SYM + u' ' + Comman::formatDouble(sum));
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
    m_supplierList->clear();
    for (const auto &s : list)
        m_supplierList->addItem(s.name.value_or(QString()) + QStringLiteral("   ") + s.mobile.value_or(QString()));
    if (!list.empty())
        m_supplierResultsPresent = true;
    refresh();
}

void GrnPosScreen::onSupplierItemClick(const SupplierDetail::Records &supplier)
{
    m_supplierText->clear();
    m_lastSupplierText.clear();
    const QString id = supplier.supplierId.value_or(QString());
    Preferences &prefs = Preferences::instance();
    prefs.setString(GrnPrefKey::distributorName, supplier.name.value_or(QString()));
    prefs.setString(GrnPrefKey::distributorMobile, supplier.mobile.value_or(QString()));
    prefs.setString(GrnPrefKey::distributorGstin, supplier.GSTIN.value_or(QString()));
    prefs.setString(GrnPrefKey::distributorId, id);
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
    m_productList->clear();
    for (const auto &p : list)
        m_productList->addItem(p.productName.value_or(QString()) + QStringLiteral("   MRP ") + p.mrp.value_or(QString())
                               + QStringLiteral("   SP ") + p.sellingPrice.value_or(QString()));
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
    Comman::Callback cancel = [this] { Comman::closeDialog(this); };
    Comman::Callback ok = [this] {
        m_provider.resetSuppliers(m_carts);
        Comman::closeDialog(this);
    };
    Async::startGuarded(awaitDialog(Comman::DialogWithTwoButton(
        QStringLiteral("CANCEL"), QStringLiteral("OK"), std::move(cancel), std::move(ok), this,
        QStringLiteral("Reset supplier and product detail"), QStringLiteral("Reset Data"))));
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
