#include "prn/prnlinedialog.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "grn/grnwidgets.h"
#include "grn/purchasewidgets.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/prnrules.h"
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

// A record's text, with the stored "null" of a missing value read as none.
QString valueOf(const std::optional<QString> &text, const QString &absent = QString())
{
    return text && *text != u"null" ? *text : absent;
}
}

QString &PrnLineDialog::keptExpiryDate()
{
    static QString text = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

PrnLineDialog::PrnLineDialog(PrnPageProvider &provider, Database &carts,
                             const std::optional<PrnProduct::Records> &record, qint64 localId, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_carts(carts), m_localId(localId)
{
    setObjectName(QStringLiteral("PrnLineCard"));
    setStyleSheet(QStringLiteral("#PrnLineCard { background: white; border-radius: 8px; }"));
    setMinimumWidth(640);
    const PrnProduct::Records r = record.value_or(PrnProduct::Records{});
    const bool editing = localId >= 0;
    if (!valueOf(r.exp_time).isEmpty())
        keptExpiryDate() = *r.exp_time;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    auto *titleBar = new QWidget(this);
    titleBar->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold;").arg(Theme::primaryDark.name()));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->addWidget(new QLabel(QStringLiteral("Add Product"), titleBar), 1);
    auto *cancel = new QPushButton(QStringLiteral("\u2715"), titleBar);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { close(0); });
    titleRow->addWidget(cancel);
    column->addWidget(titleBar);

    auto makeField = [this](const QString &label, const QString &value, QList<InputFilter> filters,
                            std::function<void()> onEdit) {
        auto *f = new EditTextWithValue([onEdit](const QString &) { if (onEdit) onEdit(); }, value, label, 4,
                                        nullptr, std::move(filters), false, this);
        m_fields.append({label, f});
        return f;
    };
    const QList<InputFilter> none{};
    const QList<InputFilter> limit10{InputFilters::lengthLimit(10)};
    // An edited line brings its own discount and alert quantity; a new line starts without.
    const QString discount = editing ? valueOf(r.discount) : QString();
    auto *barcode = makeField(LineLabel::barcode, valueOf(r.barcode),
                              QList<InputFilter>{InputFilters::allow(QStringLiteral("[0-9a-zA-Z]"))}, {});
    auto *name = makeField(LineLabel::name, valueOf(r.productName), none, {});
    auto *quantity = makeField(LineLabel::quantity, editing ? valueOf(r.quantity, QStringLiteral("1")) : QStringLiteral("1"),
                               none, [this] { updateMargin(); updateProfit(); });
    auto *discountField = makeField(LineLabel::discount, discount == u"0.0" || discount == u"0" ? QString() : discount, none,
                                    [this] { updateMargin(); updateProfit(); });
    auto *pp = makeField(LineLabel::pp, valueOf(r.purchasePrice), limit10, [this] { updateMargin(); updateProfit(); });
    auto *mrp = makeField(LineLabel::mrp, valueOf(r.mrp), limit10, [this] { updateMargin(); });
    auto *sp = makeField(LineLabel::sp, valueOf(r.sellingPrice), limit10, [this] {
        if (m_writingPrice)
            return;
        updateProfit();
        updateDiscountPercent();
    });
    auto *percent = makeField(LineLabel::percent, QString(), none, [this] {
        if (m_writingPercent)
            return;
        sellingPriceFromPercent();
        updateProfit();
    });
    auto *hsn = makeField(LineLabel::hsn, valueOf(r.hsnNo, QStringLiteral("0")), limit10, {});
    auto *alert = makeField(LineLabel::alert, editing ? valueOf(r.alertOnProductQuantity) : QString(), none, {});

    m_category = new QComboBox(this);
    for (const auto &category : PrnPosScreen::globalCategoryList())
        m_category->addItem(category.Name.toText());
    m_category->addItem(QStringLiteral("None"));
    choose(m_category, GrnRules::categoryName(PrnPosScreen::globalCategoryList(), r.categoryId));
    m_gst = new QComboBox(this);
    m_gst->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("18"),
                     QStringLiteral("28")});
    choose(m_gst, valueOf(r.gst, QStringLiteral("0")));
    m_cess = new QComboBox(this);
    m_cess->addItems({QStringLiteral("0"), QStringLiteral("12")});
    choose(m_cess, valueOf(r.cess, QStringLiteral("0")));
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
    grid->addWidget(discountField, 4, 3);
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
    grid->addWidget(percent, 8, 1);
    grid->addWidget(m_profit, 8, 2, 1, 2);
    grid->addWidget(caption(LineLabel::hsn, false, this), 9, 0);
    grid->addWidget(caption(QStringLiteral("EXPIRY TIME"), false, this), 9, 1);
    grid->addWidget(caption(LineLabel::alert, false, this), 9, 2);
    grid->addWidget(hsn, 10, 0);
    grid->addWidget(m_expiry, 10, 1);
    grid->addWidget(alert, 10, 2);
    column->addLayout(grid);
    m_save = GrnWidgets::button(QStringLiteral("Save  "), this, [this] { save(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->setContentsMargins(12, 8, 12, 0);
    column->addLayout(buttons);

    connect(&m_provider, &StateHolder::changed, this, &PrnLineDialog::redrawFigures);
    // The prefilled values drive the figures as typing would.
    updateMargin();
    updateProfit();
    updateDiscountPercent();
    redrawFigures();
}

EditTextWithValue *PrnLineDialog::field(const QString &label) const
{
    return PurchaseWidgets::lineField(m_fields, label);
}

GrnRules::LineForm PrnLineDialog::form() const
{
    return PurchaseWidgets::lineForm(m_fields, m_category, m_gst, m_cess, m_rouge, keptExpiryDate());
}

void PrnLineDialog::updateMargin()
{
    PurchaseWidgets::updateMargin(m_provider, form());
}

void PrnLineDialog::updateProfit()
{
    PurchaseWidgets::updateProfit(m_provider, form());
}

void PrnLineDialog::updateDiscountPercent()
{
    const GrnRules::LineForm f = form();
    m_writingPercent = true;
    field(LineLabel::percent)->setText(
        GrnRules::discountPercent(GrnRules::fieldNumber(f.mrp), GrnRules::fieldNumber(f.sellingPrice)));
    m_writingPercent = false;
}

void PrnLineDialog::sellingPriceFromPercent()
{
    const double mrp = GrnRules::fieldNumber(field(LineLabel::mrp)->text());
    const double pp = GrnRules::fieldNumber(field(LineLabel::pp)->text());
    const double percent = GrnRules::fieldNumber(field(LineLabel::percent)->text());
    double price = 0;
    if (percent == 0)
        price = mrp;
    else if (pp > 0 && percent > 0)
        price = mrp - percent * mrp / 100;
    m_writingPrice = true;
    field(LineLabel::sp)->setText(Comman::numberText(price));
    m_writingPrice = false;
}

void PrnLineDialog::redrawFigures()
{
    PurchaseWidgets::redrawFigures(m_provider, m_margin, m_profit);
}

QCoro::Task<int> PrnLineDialog::open(QWidget *context, PrnPageProvider &provider, Database &carts,
                                     std::optional<PrnProduct::Records> record, qint64 localId)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(false);
    dialog->setContent(new PrnLineDialog(provider, carts, record, localId));
    dialog->open();
    co_return co_await dialog->waitClosed();
}

void PrnLineDialog::close(int result)
{
    PurchaseWidgets::closeOverlay(this, result);
}

bool PrnLineDialog::save()
{
    const GrnRules::LineForm f = form();
    const GrnRules::CheckResult checked = GrnRules::check(f);
    if (checked.message) {
        Comman::showSnackBar(this, *checked.message);
        return false;
    }
    try {
        const QString barcode = PrnRules::barcodeOrNamePrices(f.barcode, f.productName, checked.line.mrp,
                                                              checked.line.purchasePrice);
        const PrnLineValues values =
            PrnRules::lineValues(f, checked.line, barcode,
                                 GrnRules::categoryId(PrnPosScreen::globalCategoryList(), f.categoryName),
                                 m_provider.selectedSupplierId());
        // The cart store writes at once: the dialog closes only once the line is there.
        if (m_localId < 0)
            m_carts.insertPrnProduct(values);
        else if (m_carts.updatePrnProduct(values, m_localId) != 1)
            throw PosError(QStringLiteral("the line is no longer in the return cart"));
    } catch (const std::exception &e) {
        ErrorLog::logToFile(QStringLiteral("Return line not written: ") + exceptionText(e));
        Comman::showSnackBar(this, QStringLiteral("Product not added in Prn cart"));
        return false;
    }
    close(2);
    return true;
}
