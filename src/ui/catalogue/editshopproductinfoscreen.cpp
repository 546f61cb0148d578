#include "editshopproductinfoscreen.h"

#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/clashrefusal.h"
#include "catalogue/stockatsave.h"
#include "backend/backendrefusal.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/gstrates.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/edittextwithvalue.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/raisedbutton.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"
#include "shell/writeguard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QStringList unitItems{"Kg", "Meter", "Liter", "Gram", "Unit", "NA"};

QList<InputFilter> numberFilters(int maxLength, const QString &characters)
{
    return {InputFilters::lengthLimit(maxLength), InputFilters::allow(characters)};
}

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// A product without an HSN code reads back from its row as the text "null"; the field takes
// digits only, and saving that text would give the product (and every bill of it) the code
// "null".
QString hsnOr(const std::optional<QString> &hsn, const QString &none)
{
    return !hsn || *hsn == u"null" ? none : *hsn;
}

// The exp date text: a click opens the calendar.
class ClickLabel : public QLabel
{
public:
    ClickLabel(std::function<void()> onClick, QWidget *parent) : QLabel(parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
}

QString EditShopProductInfoScreen::filterName(const QString &oldText, const QString &newText)
{
    auto refused = [](const QString &text) {
        int n = 0;
        for (const QChar c : text)
            n += (c.isLetterOrNumber() || c == u'.' || c == u' ') ? 0 : 1;
        return n;
    };
    // Only what was typed is judged: characters a prefilled name already held stay.
    if (newText.size() > 60 || refused(newText) > refused(oldText))
        return newText.size() > 60 && refused(newText) <= refused(oldText) ? newText.left(60) : oldText;
    return newText;
}

EditShopProductInfoScreen::EditShopProductInfoScreen(std::optional<ShopProductInfoModel::Records> record,
                                                     std::optional<BillingPage::Products> searchProduct,
                                                     Closed onClosed, QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_onClosed(std::move(onClosed))
{
    // The values the form starts with, from whichever product it was opened with.
    struct Start
    {
        QString name, barcode, categoryId, gst, mrp, sp, pp, stock, weight, isActive, offer, homeDelivery,
            openStock, isMeasurable, unit, hsn, alert, expiry;
        bool hasCategory = false, hasUnit = false;
    } s;
    if (m_record) {
        const auto &r = *m_record;
        m_product = {r.productCatelogId, r.barcode, r.rouge};
        s = {orEmpty(r.productName), orEmpty(r.barcode), orEmpty(r.categoryId), orEmpty(r.gstPercent), orEmpty(r.price),
             orEmpty(r.sellingPrice), orEmpty(r.purchaseprice), orEmpty(r.quantity), orEmpty(r.weight),
             orEmpty(r.IsActive), r.offer_present == QStringLiteral("1") ? "Y" : "N", orEmpty(r.homeDelivery),
             orEmpty(r.openStock), orEmpty(r.isMeasurable), ProductForms::editUnitLabel(r.MeasureUnit),
             hsnOr(r.hsn, QStringLiteral("0")), orEmpty(r.alertOnProductQuantity),
             r.expiry_date.value_or(QStringLiteral("2099-01-01"))};
        s.hasCategory = r.categoryId.has_value();
    } else if (searchProduct) {
        const auto &p = *searchProduct;
        m_product = {p.productCatelogId, p.barcode, p.rouge};
        s = {p.productName, p.barcode, orEmpty(p.categoryId), orEmpty(p.gstPercent), p.price, p.sellingPrice,
             orEmpty(p.purchaseprice), orEmpty(p.quantity), orEmpty(p.weight), orEmpty(p.IsActive),
             p.offer_present == QStringLiteral("1") ? "Y" : "N", orEmpty(p.homeDelivery), p.openStock,
             p.isMeasurable, ProductForms::editUnitLabel(p.MeasureUnit), hsnOr(p.hsn, QString()),
             orEmpty(p.alertOnProductQuantity), p.expiry_date.value_or(QStringLiteral("2099-01-01"))};
        s.hasCategory = p.categoryId.has_value();
    }
    m_isMeasurable = s.isMeasurable;
    m_openedCategoryId = s.hasCategory ? std::optional(s.categoryId) : std::nullopt;

    auto *bar = new AppBar(QStringLiteral("EditShopProductInfo"), [this] { close(std::nullopt); }, this);
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(24, 16, 24, 16);

    // Prices, stock, weight and the alert quantity are figure fields (kind 6).
    auto addField = [&](const QString &label, const QString &value, std::optional<QList<InputFilter>> filters,
                        int kind = 4) {
        auto *controller = new TextController(value, this);
        m_controllers[label] = controller;
        auto *field = new EditTextWithValue({}, value, QString(), kind, controller, std::move(filters), false, body);
        form->addRow(label, field);
    };
    auto addFlag = [&](const QString &label, const QString &value) {
        auto *row = new QWidget(body);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *group = new QButtonGroup(row);
        for (const QString &choice : {QStringLiteral("Y"), QStringLiteral("N")}) {
            auto *radio = new QRadioButton(choice, row);
            radio->setChecked(value == choice);
            group->addButton(radio, choice == u"Y" ? 1 : 0);
            h->addWidget(radio);
        }
        h->addStretch(1);
        m_flags[label] = group;
        form->addRow(label, row);
    };

    addField(QStringLiteral("ProductName"), s.name, QList<InputFilter>{&EditShopProductInfoScreen::filterName});
    form->addRow(QStringLiteral("Barcode"), new QLabel(s.barcode, body));
    m_category = new QComboBox(body);
    for (const ShopCategory::Records &c : ShopProductInfoScreen::categoryList)
        m_category->addItem(c.Name.toText());
    m_category->addItem(QStringLiteral("None"));
    m_category->setCurrentText(ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList,
                                                            s.hasCategory ? std::optional(s.categoryId) : std::nullopt));
    form->addRow(QStringLiteral("Category"), m_category);
    m_gst = new QComboBox(body);
    m_gst->addItems(GstRates::offered());
    // A rate outside the six stays as it is until another is chosen.
    if (!GstRates::offered().contains(s.gst))
        m_gst->insertItem(0, s.gst);
    m_gst->setCurrentText(s.gst);
    form->addRow(QStringLiteral("GST"), m_gst);
    addField(QStringLiteral("MRP"), s.mrp, numberFilters(7, QStringLiteral("[0-9.]")), 6);
    addField(QStringLiteral("Selling Price"), s.sp, numberFilters(7, QStringLiteral("[0-9.]")), 6);
    addField(QStringLiteral("Purchase Price"), s.pp, numberFilters(7, QStringLiteral("[0-9.]")), 6);
    addField(QStringLiteral("Stock"), s.stock, numberFilters(10, QStringLiteral("[0-9.]")), 6);
    addField(QStringLiteral("Weight"), s.weight, numberFilters(10, QStringLiteral("[0-9.]")), 6);
    addFlag(QStringLiteral("IsActive"), s.isActive);
    addFlag(QStringLiteral("Is Offer"), s.offer);
    addFlag(QStringLiteral("Home Delivery"), s.homeDelivery);
    addFlag(QStringLiteral("Open Stock Item"), s.openStock);
    m_unit = new QComboBox(body);
    m_unit->addItems(unitItems);
    m_unit->setCurrentIndex(unitItems.indexOf(s.unit));
    form->addRow(QStringLiteral("Measure Unit"), m_unit);
    addField(QStringLiteral("HSN Number"), s.hsn, numberFilters(15, QStringLiteral("[0-9]")));
    addField(QStringLiteral("Alert Quantity"), s.alert, numberFilters(7, QStringLiteral("[0-9.]")), 6);
    m_expiry = new ClickLabel([this] { Async::startGuarded(selectDate()); }, body);
    m_expiry->setText(s.expiry);
    form->addRow(QStringLiteral("Exp Date"), m_expiry);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    RaisedButton::Look look;
    look.color = Theme::BUTTON_COLOR;
    m_update = new RaisedButton(QStringLiteral("UPDATE  "), QIcon(), look, [this] { onUpdate(); }, this);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addStretch(1);
    buttons->addWidget(m_update);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    m_openedForm = this->form();
}

EditShopProductInfoScreen::~EditShopProductInfoScreen()
{
    if (!m_closed && m_onClosed)
        m_onClosed(std::nullopt);
}

TextController &EditShopProductInfoScreen::controller(const QString &label) const
{
    return *m_controllers.at(label);
}

ProductForms::EditForm EditShopProductInfoScreen::form() const
{
    auto text = [this](const char *label) { return controller(QString::fromLatin1(label)).text(); };
    auto flag = [this](const char *label) {
        return m_flags.at(QString::fromLatin1(label))->checkedId() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
    };
    ProductForms::EditForm f;
    f.name = text("ProductName");
    f.mrp = text("MRP");
    f.sellingPrice = text("Selling Price");
    f.purchasePrice = text("Purchase Price");
    f.stock = text("Stock");
    f.weight = text("Weight");
    f.hsn = text("HSN Number");
    f.alertQuantity = text("Alert Quantity");
    f.categoryName = m_category->currentText();
    f.gst = m_gst->currentText();
    f.unitLabel = m_unit->currentIndex() >= 0 ? m_unit->currentText() : QString();
    f.isActive = flag("IsActive");
    f.isOffer = flag("Is Offer");
    f.homeDelivery = flag("Home Delivery");
    f.openStock = flag("Open Stock Item");
    f.isMeasurable = m_isMeasurable;
    f.expiryDate = m_expiry->text();
    return f;
}

void EditShopProductInfoScreen::onUpdate()
{
    if (m_saving)
        return;
    LoginResponse session;
    try {
        session = ShopSession::restore();
    } catch (...) {
        Async::reportUncaught(std::current_exception());
        return;
    }
    const ProductForms::EditOutcome outcome =
        ProductForms::checkEdit(form(), m_product, ShopProductInfoScreen::categoryList, session);
    if (!outcome.update) {
        PlainSnackBars::show(this, outcome.messages);
        return;
    }
    m_opened = ProductForms::editUpdate(m_openedForm, m_product, ShopProductInfoScreen::categoryList, session);
    // A category the list does not know opened as "None": the product held its id.
    if (m_openedForm.categoryName == u"None")
        m_opened.categoryId = m_openedCategoryId;
    Async::startGuarded(save(*outcome.update));
}

QCoro::Task<> EditShopProductInfoScreen::save(UpdateProductModel::Info info)
{
    m_saving = true;
    QPointer<EditShopProductInfoScreen> self(this);
    int status = 0;
    bool refused = false;
    std::exception_ptr error;
    // Other tills and windows go on selling, receiving and editing while the form is open: the
    // change writes only what the user changed here, every other value as it is stored now.
    std::optional<UpdateProductModel::Info> after;
    try {
        auto settling = StockAtSave::settle(this, m_opened, std::move(info), m_product.barcode.value_or(QString()));
        StockAtSave::Settled settled = co_await std::move(settling);
        if (!self)
            co_return;
        if (!settled.info) {
            self->m_saving = false;
            co_return;
        }
        info = std::move(*settled.info);
        after = std::move(settled.after);
        // A rename to a name another product on sale has, or making it active beside one, is
        // refused naming that product; nothing is sent.
        const UpdateProductModel::Info &ends = after ? *after : info;
        ProductClash::Write write;
        write.productCatelogId = info.productCatelogId;
        write.code = info.barcode.value_or(QString());
        write.codeBefore = write.code;
        write.name = ends.productName.value_or(QString());
        write.nameBefore = m_opened.productName.value_or(QString());
        write.activeAfter = ends.IsActive != QStringLiteral("N");
        write.activeBefore = m_opened.IsActive != QStringLiteral("N");
        auto asking = ClashRefusal::refuses(this, std::move(write), QStringLiteral("Not saved"));
        const bool clashes = co_await std::move(asking);
        if (!self)
            co_return;
        if (clashes) {
            self->m_saving = false;
            co_return;
        }
        LoadingOverlay::show(self);
        auto call = CatalogueData::editProduct(self, info);
        status = co_await std::move(call);
    } catch (const PosError &e) {
        if (self)
            LoadingOverlay::dismiss(self);
        if (!self)
            co_return;
        self->m_saving = false;
        // No reply in time: the change may have been stored. The screen stays with what was
        // typed; sending the same change again does no harm.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                        QStringLiteral("the product's changes were saved"),
                                        QStringLiteral("Look at the product in Product Info before changing it "
                                                       "again."),
                                        QStringLiteral("Product edit: ")))
            co_return;
        // A refused save (or a stock that could not be read) keeps the screen and its
        // entries; a lost connection has had its own dialog.
        refused = e.text() != QStringLiteral("No Internet connection");
        if (!refused)
            throw;
        error = std::current_exception();
    }
    if (!self)
        co_return;
    LoadingOverlay::dismiss(self);
    self->m_saving = false;
    if (refused) {
        Comman::Callback done = [] {};
        QString message = withRefusalWords(QStringLiteral("Unable to update, Try again after some time"), error);
        QString title = QStringLiteral("Error");
        auto dialog = Comman::showMyDialogOneButton(std::move(done), self, std::move(message), std::move(title));
        co_await std::move(dialog);
        co_return;
    }
    if (status == 204) {
        std::optional<ShopProductInfoModel::Records> edited;
        if (self->m_record) {
            edited = *self->m_record;
            // The record shows what the product holds now: the values changed here and every
            // other as read just before the change.
            ProductForms::applyEdit(*edited, self->form(), after ? *after : info);
            if (after)
                edited->isMeasurable = after->isMeasurable;
        }
        self->close(std::move(edited));
        co_return;
    }
    // No row changed: the shop file no longer holds this product (removed, or its barcode
    // changed since the screen opened). Trying again would not help, so the message says what
    // happened; the record stays as it was and the editor closes.
    QWidget *below = self->parentWidget();
    const QString barcode = self->m_product.barcode.value_or(QString());
    self->close(std::nullopt);
    Comman::Callback done = [] {};
    QString message = QStringLiteral("This product (barcode %1) is no longer in the catalogue as it was opened: it was "
                                     "removed or its barcode changed. Nothing was saved.")
                          .arg(barcode);
    QString title = QStringLiteral("Error");
    auto dialog = Comman::showMyDialogOneButton(std::move(done), below, std::move(message), std::move(title));
    co_await std::move(dialog);
    throw PosError(QStringLiteral("Failed to load album"));
}

void EditShopProductInfoScreen::close(std::optional<ShopProductInfoModel::Records> result)
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_onClosed)
        m_onClosed(std::move(result));
    Navigator::of(this).pop();
}

QCoro::Task<> EditShopProductInfoScreen::selectDate()
{
    const QDate shown = QDate::fromString(m_expiry->text(), QStringLiteral("yyyy-MM-dd"));
    QPointer<EditShopProductInfoScreen> self(this);
    // The program's day picker: OK takes the day, CANCEL, Esc or a tap beside it keep the shown one.
    auto pick = showDayPicker(this, QDate(2015, 1, 1), shown.isValid() ? shown : QDate::currentDate(),
                              QDate(2099, 1, 1));
    const std::optional<QDate> picked = co_await std::move(pick);
    if (!self)
        co_return;
    const QDate day = picked ? *picked : shown;
    // The text is written in the pattern again even when nothing new was picked.
    if (day.isValid())
        self->m_expiry->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
}
