/*
 * Builds a product form that creates or changes a product by its barcode. The constructor fills
 * the fields from the looked-up record or from defaults and then keeps a snapshot of the form.
 * onSave checks the input, restores the session and takes one of two paths: with a named record it
 * hands the snapshot and the present state to change, otherwise it creates the product with a
 * ProductClash question as the completion step. Both paths run through runSave under
 * Async::startGuarded, with their own success and failure texts.
 */
#include "barcodeproductuploadscreen.h"

#include "counter/scankeyfilter.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "catalogue/productclash.h"
#include "catalogue/uploadproductscreen.h"
#include "common/async.h"
#include "common/errors.h"
#include "common/gstrates.h"

namespace {
// An absent number is shown as 0; a present but empty text stays empty, since value_or looks only
// at presence.
QString or0(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("0"));
}
}

BarcodeProductUploadScreen::BarcodeProductUploadScreen(const QString &barcode,
                                                       std::optional<ProductByNameOrBarcode::Records> record,
                                                       QWidget *parent)
    : ProductUploadForm(QStringLiteral("Update Product Barcode"), std::move(record), parent)
{
    // A record without a product name counts as no product: the form then opens with defaults, and
    // onSave makes the same test to choose between change and creation.
    const bool existing = m_record && m_record->productName;
    const ProductByNameOrBarcode::Records r = existing ? *m_record : ProductByNameOrBarcode::Records{};
    auto value = [&](const std::optional<QString> &text) { return existing ? text.value_or(QString()) : QString(); };
    ScanKeyFilter::takesCodes(addField(QStringLiteral("Product Barcode *"), QStringLiteral("Enter Barcode"), barcode,
                                       25, QStringLiteral("[0-9]")));
    addField(QStringLiteral("Product  Name *"), QStringLiteral("Enter Product  Name"), value(r.productName), 60, QString());
    addField(QStringLiteral("Mrp *"), QStringLiteral("Enter Mrp"), value(r.price), 10, QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Selling Price *"), QStringLiteral("Enter Selling Price"), value(r.sellingPrice), 10,
             QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Purchase Price *"), QStringLiteral("Enter Purchase Price"), value(r.purchase_price), 10,
             QStringLiteral("[0-9.]"));
    addField(QStringLiteral("Stock *"), QStringLiteral("Enter Number of Stock"), existing ? or0(r.quantity) : QStringLiteral("0"),
             10, QStringLiteral("[0-9.]"));
    addField(QStringLiteral("HSN Number"), QStringLiteral("Enter HSN Number"), existing ? or0(r.hsn) : QStringLiteral("0"), 15,
             QStringLiteral("[0-9]"));
    // A new product starts with GST 0, category None, home delivery on and rouge off. For an
    // existing one an absent homeDelivery compares unequal to Y, so it opens off.
    finish(QStringLiteral("CANCEL"), existing ? r.gstPercent.value_or(QStringLiteral("0")) : QStringLiteral("0"),
           GstRates::offeredWithoutThree(),
           existing ? ProductForms::categoryNameOf(UploadProductScreen::categoryList, r.categoryId) : QStringLiteral("None"),
           existing ? r.homeDelivery == QStringLiteral("Y") : true, existing && r.rouge == QStringLiteral("Y"));
    // Taken after finish, once the last inputs are filled, as the state that onSave later hands to
    // change beside the edited one.
    m_openedForm = form();
}

void BarcodeProductUploadScreen::onSave()
{
    if (isSaving())
        return;
    const ProductForms::UploadForm f = form();
    const QStringList messages = ProductForms::checkBarcodeForm(f);
    if (!messages.isEmpty()) {
        PlainSnackBars::show(this, messages);
        return;
    }
    // onSave is no coroutine, so a failing restore is reported here and ends the save before
    // anything is sent.
    LoginResponse session;
    try {
        session = ShopSession::restore();
    } catch (...) {
        Async::reportUncaught(std::current_exception());
        return;
    }
    QPointer<BarcodeProductUploadScreen> self(this);
    if (m_record && m_record->productName) {
        // Both states go through barcodeUpdate with the same record, category list and session, so
        // what sets the two infos apart is the edit of the form.
        const UpdateProductModel::Info info =
            ProductForms::barcodeUpdate(f, *m_record, UploadProductScreen::categoryList, session);
        const UpdateProductModel::Info opened =
            ProductForms::barcodeUpdate(m_openedForm, *m_record, UploadProductScreen::categoryList, session);
        Async::startGuarded(runSave([self, opened, info]() { return self->change(opened, info); },
                                    QStringLiteral("Product Updated Successfully"),
                                    QStringLiteral("Product not updated")));
    } else {
        const InsertProduct::Info info = ProductForms::barcodeUpload(f, UploadProductScreen::categoryList, session);
        // Its code, or a name a product on sale has, is refused naming that product; an inactive
        // one of the name is asked about.
        std::function<QCoro::Task<Completion>(InsertProduct::Info)> complete =
            [self, f](InsertProduct::Info made) -> QCoro::Task<Completion> {
            // The window may be gone when the completion runs, and newProductClash is a member, so
            // this is checked before the call.
            if (!self)
                co_return 0;
            ProductClash::Write write;
            write.code = made.barcode.value_or(QString());
            write.name = made.productName.value_or(QString());
            // The awaited question may answer with a number that ends the save in place of the
            // creation; without one the unchanged info goes back to be created.
            auto deciding = self->newProductClash(std::move(write), made.shopId.value_or(QString()), f);
            const std::optional<int> instead = co_await std::move(deciding);
            if (instead)
                co_return *instead;
            co_return made;
        };
        Async::startGuarded(runSave([self, info, complete]() {
            return self->createOnce(info.barcode.value_or(QString()), info, complete); },
                                    QStringLiteral("Product Uploaded Successfully"),
                                    QStringLiteral("Product not uploaded")));
    }
}
