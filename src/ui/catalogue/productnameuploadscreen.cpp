/*
 * Builds the form for a product sold by name and measuring unit, and saves it in one of two ways.
 * A record with a product name is changed: the form as opened and the form as typed both become
 * updates, so the later steps can compare them. Anything else is created: a note key is made from
 * the typed values, then the name is checked for a clash, and only then is a barcode generated.
 * Both ways run under the base class's save routine, which shows the progress and the outcome.
 */
#include "productnameuploadscreen.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/productclash.h"
#include "catalogue/uploadproductscreen.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/generatedbarcode.h"
#include "common/gstrates.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {
// Each pair is the label shown and the code kept in the form. The radio buttons follow this order,
// while m_units is sorted by code.
const std::vector<std::pair<QString, QString>> units{{QStringLiteral("Kilogram"), QStringLiteral("K")},
                                                     {QStringLiteral("Meter"), QStringLiteral("M")},
                                                     {QStringLiteral("Liter"), QStringLiteral("L")},
                                                     {QStringLiteral("Unit"), QStringLiteral("U")},
                                                     {QStringLiteral("Gram"), QStringLiteral("GM")}};
}

ProductNameUploadScreen::ProductNameUploadScreen(const QString &name, std::optional<ProductByNameOrBarcode::Records> record,
                                                 QWidget *parent)
    : ProductUploadForm(QStringLiteral("Update Product Name"), std::move(record), parent)
{
    const bool withRecord = m_record.has_value();
    // An empty record stands in when there is none, so the fields below can be read without a test
    // each time.
    const ProductByNameOrBarcode::Records r = withRecord ? *m_record : ProductByNameOrBarcode::Records{};
    // A value the record lacks starts as for a new product.
    auto value = [&](const std::optional<QString> &text, const QString &fresh) {
        return withRecord && text ? *text : fresh;
    };
    addField(QStringLiteral("Product  Name *"), QStringLiteral("Enter Product Name"), name, 60, QString());
    auto *unitRow = new QWidget;
    auto *h = new QHBoxLayout(unitRow);
    h->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(unitRow);
    for (const auto &[label, code] : units) {
        auto *radio = new QRadioButton(label, unitRow);
        group->addButton(radio);
        h->addWidget(radio);
        m_units[code] = radio;
    }
    h->addStretch(1);
    m_rows->addRow(QStringLiteral("Select Measuring Unit *"), unitRow);
    // Must come after the loop that fills m_units, since setUnitCode() looks the button up there.
    setUnitCode(withRecord ? ProductForms::nameUnitCode(r.MeasureUnit) : QStringLiteral("U"));
    addField(QStringLiteral("Quantiy to mrp"), QStringLiteral("Enter Weight"), value(r.weight, QString()), 10,
             QStringLiteral("[0-9.]"));
    // A product stored with the unit "NA" has no unit to choose, so the unit and weight rows are
    // hidden. Their controls still exist and form() still reads them.
    m_unitShown = !(withRecord && r.MeasureUnit == QStringLiteral("NA"));
    if (!m_unitShown) {
        m_rows->setRowVisible(unitRow, false);
        // The weight row is the last one at this point, so its index is rowCount() - 1. A field
        // added between the two would be hidden in its place.
        m_rows->setRowVisible(m_rows->rowCount() - 1, false);
    }
    addField(QStringLiteral("Mrp *"), QStringLiteral("Enter Mrp"), value(r.price, QString()), 10, QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Selling Price *"), QStringLiteral("Enter Selling Price"), value(r.sellingPrice, QString()), 10,
             QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Purchase Price *"), QStringLiteral("Enter Purchase Price"), value(r.purchase_price, QString()), 10,
             QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Stock *"), QStringLiteral("Enter Number of Stock"), value(r.quantity, QStringLiteral("0")), 10,
             QStringLiteral("[0-9.]"));
    addField(QStringLiteral("HSN Number"), QStringLiteral("Enter HSN Number"), value(r.hsn, QStringLiteral("0")), 15,
             QStringLiteral("[0-9]"));
    // Home delivery starts ticked for a new product and for a record without a value; a stored
    // value ticks it only when it is "Y".
    finish(QStringLiteral("CANCEL  "), value(r.gstPercent, QStringLiteral("0")),
           GstRates::offered(),
           withRecord ? ProductForms::categoryNameOf(UploadProductScreen::categoryList, r.categoryId) : QStringLiteral("None"),
           withRecord && r.homeDelivery ? *r.homeDelivery == u"Y" : true, withRecord && r.rouge == QStringLiteral("Y"));
    // Taken last, because form() reads the controls that finish() creates. It is the state that
    // onSave() compares the typed values with.
    m_openedForm = form();
}

QString ProductNameUploadScreen::unitCode() const
{
    for (const auto &[code, radio] : m_units) {
        if (radio->isChecked())
            return code;
    }
    // Reached when no button is checked, as when setUnitCode() was given a code outside the list.
    return QStringLiteral("U");
}

void ProductNameUploadScreen::setUnitCode(const QString &code)
{
    // An unknown code leaves the present choice as it is.
    const auto it = m_units.find(code);
    if (it != m_units.end())
        it->second->setChecked(true);
}

// The base class reads the shared fields; only the unit is known here.
ProductForms::UploadForm ProductNameUploadScreen::form() const
{
    ProductForms::UploadForm f = ProductUploadForm::form();
    f.unitCode = unitCode();
    return f;
}

void ProductNameUploadScreen::onSave()
{
    if (isSaving())
        return;
    // A record without a product name is treated as a new product, the same test by which finish()
    // chooses the button captions.
    const bool update = m_record && m_record->productName;
    const ProductForms::UploadForm f = form();
    // With any message the save ends here, before the session is read or anything is sent.
    const QStringList messages = ProductForms::checkNameForm(f, !update, m_unitShown, &m_openedForm);
    if (!messages.isEmpty()) {
        PlainSnackBars::show(this, messages);
        return;
    }
    LoginResponse session;
    try {
        session = ShopSession::restore();
    } catch (...) {
        Async::reportUncaught(std::current_exception());
        return;
    }
    QPointer<ProductNameUploadScreen> self(this);
    if (update) {
        const auto &categories = UploadProductScreen::categoryList;
        // Both updates come from the same function, record and session, so they can differ only
        // through what the user changed in the form since it opened.
        const UpdateProductModel::Info info = ProductForms::nameUpdate(f, *m_record, categories, session, &m_openedForm);
        const UpdateProductModel::Info opened =
            ProductForms::nameUpdate(m_openedForm, *m_record, categories, session, &m_openedForm);
        Async::startGuarded(runSave([self, opened, info]() { return self->change(opened, info); },
                                    QStringLiteral("Product Updated Successfully"),
                                    QStringLiteral("Product not updated")));
        return;
    }
    // The barcode is left empty on purpose: completed() fills it in just before the send, and the
    // key made in upload() must not depend on a generated code.
    InsertProduct::Info info = ProductForms::nameUpload(f, QString(), UploadProductScreen::categoryList, session);
    Async::startGuarded(runSave([self, info, f]() { return self->upload(info, f); }, QStringLiteral("Product Uploaded Successfully"),
                                    QStringLiteral("Product not uploaded")));
}

QCoro::Task<int> ProductNameUploadScreen::upload(InsertProduct::Info info, ProductForms::UploadForm typed)
{
    // Its barcode is made at the send, so the product entered again is known by everything
    // typed for it: the same name in another unit, weight or price is another product.
    const QString key = QStringLiteral("name:") + QString::fromUtf8(Json::toText(info));
    // The raw `this` is valid when the function is called, since createOnce() checks that the form
    // still exists right before. The typed form is copied, so later edits do not reach the
    // question about an inactive product.
    std::function<QCoro::Task<Completion>(InsertProduct::Info)> complete =
        [this, typed](InsertProduct::Info made) { return completed(std::move(made), typed); };
    auto creating = createOnce(key, std::move(info), std::move(complete));
    co_return co_await std::move(creating);
}

QCoro::Task<ProductUploadForm::Completion> ProductNameUploadScreen::completed(InsertProduct::Info info,
                                                                              ProductForms::UploadForm typed)
{
    QPointer<ProductNameUploadScreen> self(this);
    // A product entered by name gets a new code each time, so it is known by its name: one the
    // shop sells already is refused, naming it; an inactive one is asked about.
    ProductClash::Write write;
    // Only the name is set: the product has no code yet that could clash.
    write.name = info.productName.value_or(QString());
    auto deciding = newProductClash(std::move(write), info.shopId.value_or(QString()), typed);
    const std::optional<int> instead = co_await std::move(deciding);
    if (!self)
        co_return 0;
    // A number here ends the creation, for example 0 after a cancelled question or madeActive when
    // the stored product was activated instead. createOnce() passes it on without keeping a note
    // or sending.
    if (instead)
        co_return *instead;
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    QString prefix = GeneratedBarcode::prefix(info.shopId.value_or(QString()), now);
    auto inUse = CatalogueData::barcodesInUse(prefix);
    // The form is not checked after this wait because the rest uses only locals and a static;
    // createOnce() makes that check when it gets the result.
    const QSet<QString> taken = co_await std::move(inUse);
    // The codes already taken under this prefix are passed in, so that the pick can avoid them.
    info.barcode = GeneratedBarcode::pick(prefix, taken, random);
    co_return info;
}


