#include "grn/grnlinedialog.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;
using PurchaseWidgets::caption;
using PurchaseWidgets::choose;
}

QString &GrnLineDialog::keptDiscount()
{
    static QString text;
    return text;
}

QString &GrnLineDialog::keptAlertQuantity()
{
    static QString text;
    return text;
}

QString &GrnLineDialog::keptExpiryDate()
{
    static QString text = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

GrnLineDialog::GrnLineDialog(GrnPageProvider &provider, Database &carts,
                             const std::optional<GrnProduct::Records> &record, qint64 localId, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_carts(carts), m_localId(localId)
{
    setObjectName(QStringLiteral("GrnLineCard"));
    setStyleSheet(QStringLiteral("#GrnLineCard { background: white; border-radius: 8px; }"));
    setMinimumWidth(640);
    const GrnProduct::Records r = record.value_or(GrnProduct::Records{});
    const bool editing = localId >= 0;
    // An edited line brings its own discount and alert quantity; a new one carries the last.
    if (editing) {
        keptDiscount() = r.discount.value_or(QString());
        if (keptDiscount() == u"0.0")
            keptDiscount().clear();
        keptAlertQuantity() = r.alertOnProductQuantity.value_or(QString());
    }
    if (r.exp_time && !r.exp_time->isEmpty() && *r.exp_time != u"null")
        keptExpiryDate() = *r.exp_time;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    auto *titleBar = new QWidget(this);
    titleBar->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(Theme::primaryDark.name()));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(new QLabel(QStringLiteral("Add Product"), titleBar), 1);
    auto *cancel = new QPushButton(QStringLiteral("\u2715"), titleBar);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(0); });
    titleRow->addWidget(cancel);
    column->addWidget(titleBar);

    auto makeField = [this](const QString &label, const QString &value, std::optional<QList<InputFilter>> filters,
                            std::function<void()> onEdit) {
        auto *f = new EditTextWithValue([onEdit](const QString &) { if (onEdit) onEdit(); }, value, label, 4,
                                        nullptr, std::move(filters), false, this);
        m_fields.append({label, f});
        return f;
    };
    const QList<InputFilter> none{};
    const QList<InputFilter> limit10{InputFilters::lengthLimit(10)};
    auto *barcode = makeField(LineLabel::barcode, r.barcode.value_or(QString()),
                              QList<InputFilter>{InputFilters::allow(QStringLiteral("[0-9a-zA-Z]"))}, {});
    auto *name = makeField(LineLabel::name, r.productName.value_or(QString()),
                           QList<InputFilter>{InputFilters::allow(QStringLiteral("[0-9a-zA-Z ]"))}, {});
    auto *quantity = makeField(LineLabel::quantity, editing ? r.quantity.value_or(QStringLiteral("1")) : QStringLiteral("1"),
                               none, [this] { updateMargin(); updateProfit(); });
    auto *discount = makeField(LineLabel::discount, keptDiscount(), none, [this] {
        keptDiscount() = field(LineLabel::discount)->text();
        updateMargin();
        updateProfit();
    });
    auto *pp = makeField(LineLabel::pp, r.purchasePrice.value_or(QString()), limit10, [this] { updateMargin(); updateProfit(); });
    auto *mrp = makeField(LineLabel::mrp, r.mrp.value_or(QString()), limit10, [this] { updateMargin(); });
    auto *sp = makeField(LineLabel::sp, r.sellingPrice.value_or(QString()), limit10, [this] {
        updateProfit();
        updateDiscountPercent();
    });
    auto *percent = makeField(LineLabel::percent, QString(), none, [this] {
        if (!m_writingPercent)
            updateProfit();
    });
    auto *hsn = makeField(LineLabel::hsn, r.hsnNo.value_or(QStringLiteral("0")), limit10, {});
    auto *alert = makeField(LineLabel::alert, keptAlertQuantity(), none,
                            [this] { keptAlertQuantity() = field(LineLabel::alert)->text(); });
    Q_UNUSED(percent);

    m_category = new QComboBox(this);
    for (const auto &category : GrnPosScreen::globalCategoryList())
        m_category->addItem(category.Name.toText());
    m_category->addItem(QStringLiteral("None"));
    choose(m_category, GrnRules::categoryName(GrnPosScreen::globalCategoryList(), r.categoryId));
    m_gst = new QComboBox(this);
    m_gst->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("18"),
                     QStringLiteral("28")});
    choose(m_gst, r.gst.value_or(QStringLiteral("0")));
    m_cess = new QComboBox(this);
    m_cess->addItems({QStringLiteral("0"), QStringLiteral("12")});
    choose(m_cess, r.cess.value_or(QStringLiteral("0")));
    m_unit = new QComboBox(this);
    m_unit->addItems({QStringLiteral("NA"), QStringLiteral("Unit"), QStringLiteral("KiloGram"), QStringLiteral("Liter"),
                      QStringLiteral("Gram"), QStringLiteral("Meter")});
    choose(m_unit, GrnRules::unitLabel(r.measureUnit.value_or(QStringLiteral("NA"))));
    m_rouge = new QCheckBox(QStringLiteral("Rouge"), this);
    m_rouge->setChecked(r.rouge == QStringLiteral("Y"));
    m_expiry = new DatePicker(&m_provider, [](const QDate &day) {
        keptExpiryDate() = day.toString(QStringLiteral("yyyy-MM-dd"));
    }, keptExpiryDate(), this);

    std::optional<QString> shopGst;
    try {
        shopGst = ShopSession::restore().gstNo;
    } catch (const std::exception &) {
    }
    const auto &supplier = m_provider.selectedSupplier();
    m_gstLabel = caption(GrnRules::gstLabel(shopGst, supplier ? supplier->GSTIN : std::nullopt), true, this);
    m_margin = new QLabel(this);
    m_profit = new QLabel(this);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 8, 12, 0);
    grid->addWidget(m_rouge, 0, 3, Qt::AlignRight);
    grid->addWidget(caption(LineLabel::barcode, true, this), 1, 0);
    grid->addWidget(caption(LineLabel::name, true, this), 1, 1);
    grid->addWidget(caption(QStringLiteral("Category"), true, this), 1, 2, 1, 2);
    grid->addWidget(barcode, 2, 0);
    grid->addWidget(name, 2, 1);
    grid->addWidget(m_category, 2, 2, 1, 2);
    grid->addWidget(m_gstLabel, 3, 0);
    grid->addWidget(caption(QStringLiteral("CESS"), false, this), 3, 1);
    grid->addWidget(caption(LineLabel::quantity, true, this), 3, 2);
    grid->addWidget(caption(LineLabel::discount, false, this), 3, 3);
    grid->addWidget(m_gst, 4, 0);
    grid->addWidget(m_cess, 4, 1);
    grid->addWidget(quantity, 4, 2);
    grid->addWidget(discount, 4, 3);
    grid->addWidget(caption(LineLabel::pp, true, this), 5, 0);
    grid->addWidget(caption(LineLabel::mrp, true, this), 5, 1);
    grid->addWidget(caption(QStringLiteral("Margin"), false, this), 5, 2, 1, 2);
    grid->addWidget(pp, 6, 0);
    grid->addWidget(mrp, 6, 1);
    grid->addWidget(m_margin, 6, 2, 1, 2);
    grid->addWidget(caption(LineLabel::sp, true, this), 7, 0);
    grid->addWidget(caption(LineLabel::percent, false, this), 7, 1);
    grid->addWidget(caption(QStringLiteral("Profit"), false, this), 7, 2, 1, 2);
    grid->addWidget(sp, 8, 0);
    grid->addWidget(field(LineLabel::percent), 8, 1);
    grid->addWidget(m_profit, 8, 2, 1, 2);
    grid->addWidget(caption(LineLabel::hsn, false, this), 9, 0);
    grid->addWidget(caption(QStringLiteral("EXPIRY TIME"), false, this), 9, 1);
    grid->addWidget(caption(LineLabel::alert, false, this), 9, 2);
    grid->addWidget(caption(QStringLiteral("Unit"), false, this), 9, 3);
    grid->addWidget(hsn, 10, 0);
    grid->addWidget(m_expiry, 10, 1);
    grid->addWidget(alert, 10, 2);
    grid->addWidget(m_unit, 10, 3);
    column->addLayout(grid);
    m_save = GrnWidgets::button(QStringLiteral("Save  "), this, [this] { Async::startGuarded(save()); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->setContentsMargins(12, 8, 12, 0);
    column->addLayout(buttons);

    connect(&m_provider, &StateHolder::changed, this, &GrnLineDialog::redrawFigures);
    // The prefilled values drive the figures as typing would.
    updateMargin();
    updateProfit();
    updateDiscountPercent();
    redrawFigures();
}

EditTextWithValue *GrnLineDialog::field(const QString &label) const
{
    return PurchaseWidgets::lineField(m_fields, label);
}

GrnRules::LineForm GrnLineDialog::form() const
{
    GrnRules::LineForm f = PurchaseWidgets::lineForm(m_fields, m_category, m_gst, m_cess, m_rouge, keptExpiryDate());
    f.unitLabel = m_unit->currentText();
    return f;
}

void GrnLineDialog::updateMargin()
{
    PurchaseWidgets::updateMargin(m_provider, form());
}

void GrnLineDialog::updateProfit()
{
    PurchaseWidgets::updateProfit(m_provider, form());
}

void GrnLineDialog::updateDiscountPercent()
{
    const GrnRules::LineForm f = form();
    m_writingPercent = true;
    field(LineLabel::percent)->setText(
        GrnRules::discountPercent(GrnRules::fieldNumber(f.mrp), GrnRules::fieldNumber(f.sellingPrice)));
    m_writingPercent = false;
}

void GrnLineDialog::redrawFigures()
{
    PurchaseWidgets::redrawFigures(m_provider, m_margin, m_profit);
}

QCoro::Task<int> GrnLineDialog::open(QWidget *context, GrnPageProvider &provider, Database &carts,
                                     std::optional<GrnProduct::Records> record, qint64 localId)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(false);
    dialog->setContent(new GrnLineDialog(provider, carts, record, localId));
    dialog->open();
    co_return co_await dialog->waitClosed();
}

void GrnLineDialog::close(int result)
{
    PurchaseWidgets::closeOverlay(this, result);
}

QCoro::Task<> GrnLineDialog::save()
{
    if (m_saving)
        co_return;
    QPointer<GrnLineDialog> self(this);
    const GrnRules::LineForm f = form();
    const GrnRules::CheckResult checked = GrnRules::check(f);
    if (checked.message) {
        Comman::showSnackBar(this, *checked.message);
        co_return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    try {
        const QString shopId = ShopSession::restore().shopId;
        QString barcode = f.barcode;
        if (barcode.isEmpty()) {
            auto draw = GrnData::generatedBarcode(this, shopId, m_carts);
            barcode = co_await std::move(draw);
        }
        if (!self)
            co_return;
        const GrnLineValues values =
            GrnRules::lineValues(f, checked.line, barcode,
                                 GrnRules::categoryId(GrnPosScreen::globalCategoryList(), f.categoryName),
                                 m_provider.selectedSupplierId());
        if (m_localId < 0)
            m_carts.insertGrnProduct(values);
        else if (m_carts.updateGrnProduct(values, m_localId) != 1)
            throw PosError(QStringLiteral("the line is no longer in the GRN cart"));
        close(2);
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("GRN line not written: ") + exceptionText(e));
        if (self) {
            m_saving = false;
            m_save->setEnabled(true);
            Comman::showSnackBar(this, QStringLiteral("Product not added in Grn cart"));
        }
    }
}
