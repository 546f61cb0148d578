/*
 * Shows the form for one purchase line and keeps its figures in step while the user types. Fields
 * are registered by label, and form() gathers them with the combo boxes into one LineForm from
 * which margin, profit and percent are worked out. Margin and profit go through the provider,
 * whose change signal redraws their labels. Selling price and percent can each set the other, so
 * two flags stop a value written by the code from being treated as typed. openOver puts the form
 * in an overlay and waits for the result passed to close().
 */
#include "grn/purchaselinedialog.h"

#include "backend/shopsession.h"
#include "common/gstrates.h"
#include "common/moneyformat.h"
#include "counter/scankeyfilter.h"
#include "grn/grnpageprovider.h"
#include "grn/grnwidgets.h"
#include "shell/datepicker.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/overlaydialog.h"
#include "shell/stateholder.h"
#include "shell/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;
using PurchaseWidgets::caption;
using PurchaseWidgets::choose;
}

// Builds the fields first, then the boxes, the expiry and the layout, and works the figures out
// last, when everything they read and the labels they are drawn on exist.
PurchaseLineDialog::PurchaseLineDialog(GrnPageProvider &provider, Database &carts, const Start &start,
                                       const Kind &kind, qint64 localId, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_carts(carts), m_localId(localId), m_kind(kind)
{
    setMinimumWidth(640);
    QVBoxLayout *column =
        PurchaseWidgets::cardWithTitle(this, kind.objectName, QStringLiteral("Add Product"), [this] { close(0); });

    // Creates a field and files it in m_fields, where field() and form() find it by label; a label
    // must therefore be used once only. On an edit, edited() runs before the field's own handler.
    // The lambda's `kind` is the field's input kind and hides the constructor's parameter of that
    // name.
    const auto makeField = [this](const QString &label, const QString &value, QList<InputFilter> filters,
                                  std::function<void()> onEdit, int kind = 4) {
        auto *f = new EditTextWithValue(
            [this, label, onEdit](const QString &) {
                edited(label);
                if (onEdit)
                    onEdit();
            },
            value, label, kind, nullptr, std::move(filters), false, this);
        m_fields.append({label, f});
        return f;
    };
    const QList<InputFilter> none{};
    const QList<InputFilter> limit10{InputFilters::lengthLimit(10)};
    // The line's figures are figure fields: what would make another figure is refused with
    // words as it is pressed, and a comma stays only where it groups the figure ("1,250" is
    // 1250, "1,5" never 15), as in every other figure field. A discount may end in "%"; a margin
    // may be below zero.
    const InputFilter digits = InputFilters::allow(EditTextWithValue::characterClass(6));
    const QList<InputFilter> figure{digits};
    const QList<InputFilter> figure10{digits, InputFilters::lengthLimit(10)};
    const QList<InputFilter> discountFigure{InputFilters::allow(EditTextWithValue::characterClass(7))};
    const QList<InputFilter> marginFigure{InputFilters::allow(QStringLiteral("[0-9.-]"))};
    // Shared by quantity, discount and purchase price, whose edits can move both margin and
    // profit. The MRP field below refreshes the margin only.
    const auto figures = [this] {
        updateMargin();
        updateProfit();
    };
    auto *barcode = makeField(LineLabel::barcode, start.barcode,
                              QList<InputFilter>{InputFilters::allow(QStringLiteral("[0-9a-zA-Z]"))}, {});
    ScanKeyFilter::takesCodes(barcode);
    auto *name = makeField(LineLabel::name, start.name,
                           kind.plainName ? QList<InputFilter>{InputFilters::allow(QStringLiteral("[0-9a-zA-Z ]"))}
                                          : none,
                           {});
    auto *quantity = makeField(LineLabel::quantity, start.quantity, figure, figures, 6);
    auto *discount = makeField(LineLabel::discount, start.discount, discountFigure, figures, 7);
    auto *pp = makeField(LineLabel::pp, start.purchasePrice, figure10, figures, 6);
    auto *mrp = makeField(LineLabel::mrp, start.mrp, figure10, [this] { updateMargin(); }, 6);
    // While sellingPriceFromPercent writes this field, the handler leaves at once. Otherwise it
    // would work the percent out again from the price and overwrite what the user is typing there.
    auto *sp = makeField(LineLabel::sp, start.sellingPrice, figure10, [this] {
        if (m_writingPrice)
            return;
        updateProfit();
        updateDiscountPercent();
    }, 6);
    // The mirror of the price handler. Where the kind lets the percent set the price, the price is
    // written first, so that updateProfit then reads the new one.
    auto *percent = makeField(LineLabel::percent, QString(), marginFigure, [this] {
        if (m_writingPercent)
            return;
        if (m_kind.percentSetsPrice)
            sellingPriceFromPercent();
        updateProfit();
    }, 6);
    auto *hsn = makeField(LineLabel::hsn, start.hsn, limit10, {});
    auto *alert = makeField(LineLabel::alert, start.alertQuantity, figure, {}, 6);

    static const std::vector<ShopCategory::Records> noCategories;
    const std::vector<ShopCategory::Records> &categories = kind.categories ? *kind.categories : noCategories;
    m_category = new QComboBox(this);
    for (const auto &category : categories)
        m_category->addItem(category.Name.toText());
    // "None" follows the shop's own categories, so the box has an entry even when the kind
    // supplies no list.
    m_category->addItem(QStringLiteral("None"));
    choose(m_category, GrnRules::categoryName(categories, start.categoryId));
    m_gst = new QComboBox(this);
    m_gst->addItems(GstRates::offeredWithoutThree());
    choose(m_gst, start.gst);
    m_cess = new QComboBox(this);
    m_cess->addItems({QStringLiteral("0"), QStringLiteral("12")});
    choose(m_cess, start.cess);
    // The unit box exists only for a line that comes with a unit code. Elsewhere m_unit is tested
    // for null before use.
    if (start.unitCode) {
        m_unit = new QComboBox(this);
        m_unit->addItems({QStringLiteral("NA"), QStringLiteral("Unit"), QStringLiteral("KiloGram"),
                          QStringLiteral("Liter"), QStringLiteral("Gram"), QStringLiteral("Meter")});
        choose(m_unit, GrnRules::unitLabel(*start.unitCode));
    }
    m_rouge = new QCheckBox(QStringLiteral("Rouge"), this);
    m_rouge->setChecked(start.rouge);
    // The pointer is copied into the picker's callback, so the string it points to must live at
    // least as long as this dialog.
    QString *keptExpiry = kind.keptExpiry;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The line's own expiry comes first, then the day kept from an earlier line, then today. An
    // expiry that is present but empty counts as the line's own: it gives "No date" below and not
    // today's date.
    m_expiryText = start.expiry ? *start.expiry : keptExpiry ? *keptExpiry : today;
    m_expiry = new DatePicker(&m_provider, [this, keptExpiry](const QDate &day) {
        m_expiryText = day.toString(QStringLiteral("yyyy-MM-dd"));
        // A day picked goes on to the next line of the run.
        if (keptExpiry)
            *keptExpiry = m_expiryText;
        expiryPicked();
    }, m_expiryText, this);
    if (m_expiryText.isEmpty())
        m_expiry->showNone(QStringLiteral("No date"));

    // If the session cannot be restored the shop's GST number stays unset, and the label is chosen
    // without it; the dialog still opens.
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
    grid->addWidget(percent, 8, 1);
    grid->addWidget(m_profit, 8, 2, 1, 2);
    grid->addWidget(caption(LineLabel::hsn, false, this), 9, 0);
    grid->addWidget(caption(QStringLiteral("EXPIRY TIME"), false, this), 9, 1);
    grid->addWidget(caption(LineLabel::alert, false, this), 9, 2);
    grid->addWidget(hsn, 10, 0);
    grid->addWidget(m_expiry, 10, 1);
    grid->addWidget(alert, 10, 2);
    if (m_unit) {
        grid->addWidget(caption(QStringLiteral("Unit"), false, this), 9, 3);
        grid->addWidget(m_unit, 10, 3);
    }
    column->addLayout(grid);
    m_save = GrnWidgets::button(QStringLiteral("Save  "), this, [this] { saveClicked(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->setContentsMargins(12, 8, 12, 0);
    column->addLayout(buttons);

    // A line that opens on a code (a scan, a search, a cart line's Edit) holds its code and name
    // already: the first Tab from the dialog's opening goes to the quantity, the figures follow
    // in their order, and the code and name come after them.
    if (!start.barcode.isEmpty()) {
        // The chain starts at the cancel button, looked up by object name. If it is not found the
        // loop does nothing and the default order stays; otherwise the 11 entries are linked in 10
        // pairs.
        QWidget *const chain[] = {findChild<QPushButton *>(QStringLiteral("cancel")), quantity, discount, pp, mrp, sp,
                                  percent, hsn, alert, barcode, name};
        for (size_t i = 0; chain[0] && i + 1 < std::size(chain); ++i)
            setTabOrder(chain[i], chain[i + 1]);
    }

    connect(&m_provider, &StateHolder::changed, this, [this] { redrawFigures(); });
    // The prefilled values drive the figures as typing would.
    updateMargin();
    updateProfit();
    updateDiscountPercent();
    redrawFigures();
}

// Puts another line into the open dialog without rebuilding it. Percent is not among the texts,
// since it is derived from MRP and selling price at the end. Figures worked out while only some
// fields are new are replaced by the closing updates.
void PurchaseLineDialog::refill(const Start &start)
{
    const std::pair<QString, const QString *> texts[] = {
        {LineLabel::barcode, &start.barcode},     {LineLabel::name, &start.name},
        {LineLabel::quantity, &start.quantity},   {LineLabel::discount, &start.discount},
        {LineLabel::pp, &start.purchasePrice},    {LineLabel::mrp, &start.mrp},
        {LineLabel::sp, &start.sellingPrice},     {LineLabel::hsn, &start.hsn},
        {LineLabel::alert, &start.alertQuantity}};
    for (const auto &[label, text] : texts)
        field(label)->setText(*text);
    static const std::vector<ShopCategory::Records> noCategories;
    choose(m_category, GrnRules::categoryName(m_kind.categories ? *m_kind.categories : noCategories,
                                              start.categoryId));
    choose(m_gst, start.gst);
    choose(m_cess, start.cess);
    // The unit box is made only in the constructor, so a unit code arriving here has no effect if
    // the dialog was opened without one.
    if (m_unit && start.unitCode)
        choose(m_unit, GrnRules::unitLabel(*start.unitCode));
    m_rouge->setChecked(start.rouge);
    // With neither an expiry from the line nor a kept one, the text already in the dialog stays,
    // unlike in the constructor, which falls back to today.
    if (start.expiry)
        m_expiryText = *start.expiry;
    else if (m_kind.keptExpiry)
        m_expiryText = *m_kind.keptExpiry;
    // A line of no expiry says so; the picker opens on today.
    if (m_expiryText.isEmpty())
        m_expiry->showNone(QStringLiteral("No date"));
    else
        m_expiry->showDate(m_expiryText);
    updateMargin();
    updateProfit();
    updateDiscountPercent();
    redrawFigures();
}

EditTextWithValue *PurchaseLineDialog::field(const QString &label) const
{
    return PurchaseWidgets::lineField(m_fields, label);
}

// Takes a fresh snapshot of the widgets at each call, so the update methods see what is on screen
// at that moment. The expiry comes from m_expiryText and not from the picker, which may be showing
// "No date".
GrnRules::LineForm PurchaseLineDialog::form() const
{
    GrnRules::LineForm f = PurchaseWidgets::lineForm(m_fields, m_category, m_gst, m_cess, m_rouge, m_expiryText);
    if (m_unit)
        f.unitLabel = m_unit->currentText();
    return f;
}

// Goes back from the name shown in the box to the id, using the same list that filled it; the
// lookup is by name, as the form holds no id.
QString PurchaseLineDialog::chosenCategoryId(const GrnRules::LineForm &form) const
{
    static const std::vector<ShopCategory::Records> noCategories;
    return GrnRules::categoryId(m_kind.categories ? *m_kind.categories : noCategories, form.categoryName);
}

// Only the provider's figure is set here. The label follows through redrawFigures, which runs on
// the provider's change signal.
void PurchaseLineDialog::updateMargin()
{
    PurchaseWidgets::updateMargin(m_provider, form());
}

void PurchaseLineDialog::updateProfit()
{
    PurchaseWidgets::updateProfit(m_provider, form());
}

// Derives the percent from MRP and selling price. The flag is up only around setText, so that the
// percent's handler does not turn this derived value back into a selling price.
void PurchaseLineDialog::updateDiscountPercent()
{
    const GrnRules::LineForm f = form();
    m_writingPercent = true;
    field(LineLabel::percent)->setText(
        GrnRules::discountPercent(GrnRules::fieldNumber(f.mrp), GrnRules::fieldNumber(f.sellingPrice)));
    m_writingPercent = false;
}

// A percent of 0 gives the MRP itself. A percent above 0 is taken off the MRP if there is a
// purchase price: MRP 200 less 10 gives 180. The price is 0 in the remaining cases, a percent
// below zero or a positive one without a purchase price.
void PurchaseLineDialog::sellingPriceFromPercent()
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
    // A price in paise: MRP 10.7 less 10 % is 9.63, not the 9.629999999999999 of the sum.
    field(LineLabel::sp)->setText(MoneyFormat::amountText(price));
    m_writingPrice = false;
}

void PurchaseLineDialog::redrawFigures()
{
    PurchaseWidgets::redrawFigures(m_provider, m_margin, m_profit);
}

void PurchaseLineDialog::close(int result)
{
    PurchaseWidgets::closeOverlay(this, result);
}

// Shows the content in an overlay that cannot be dismissed from outside, and resumes when it is
// closed. The caller receives the number given to close(), which is 0 from the title's cancel
// action.
QCoro::Task<int> PurchaseLineDialog::openOver(QWidget *context, PurchaseLineDialog *content)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(false);
    dialog->setContent(content);
    dialog->open();
    co_return co_await dialog->waitClosed();
}
