#include "grn/grnlinedialog.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "catalogue/cataloguedata.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "grn/grndata.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"

#include <QDate>
#include <QPointer>
#include <QPushButton>

namespace {
namespace LineLabel = PurchaseWidgets::LineLabel;

// An edited line brings its own discount and alert quantity; a new one carries the last.
PurchaseLineDialog::Start startOf(const GrnProduct::Records &r, bool editing)
{
    if (editing) {
        GrnLineDialog::keptDiscount() = r.discount.value_or(QString());
        if (GrnLineDialog::keptDiscount() == u"0.0")
            GrnLineDialog::keptDiscount().clear();
        GrnLineDialog::keptAlertQuantity() = r.alertOnProductQuantity.value_or(QString());
    }
    if (r.exp_time && !r.exp_time->isEmpty() && *r.exp_time != u"null")
        GrnLineDialog::keptExpiryDate() = *r.exp_time;
    PurchaseLineDialog::Start start;
    start.barcode = r.barcode.value_or(QString());
    start.name = r.productName.value_or(QString());
    start.quantity = editing ? r.quantity.value_or(QStringLiteral("1")) : QStringLiteral("1");
    start.discount = GrnLineDialog::keptDiscount();
    start.purchasePrice = r.purchasePrice.value_or(QString());
    start.mrp = r.mrp.value_or(QString());
    start.sellingPrice = r.sellingPrice.value_or(QString());
    start.hsn = r.hsnNo.value_or(QStringLiteral("0"));
    start.alertQuantity = GrnLineDialog::keptAlertQuantity();
    start.gst = r.gst.value_or(QStringLiteral("0"));
    start.cess = r.cess.value_or(QStringLiteral("0"));
    start.categoryId = r.categoryId;
    start.rouge = r.rouge == QStringLiteral("Y");
    start.unitCode = r.measureUnit.value_or(QStringLiteral("NA"));
    return start;
}

PurchaseLineDialog::Kind grnKind()
{
    PurchaseLineDialog::Kind kind;
    kind.objectName = QStringLiteral("GrnLineCard");
    kind.plainName = true;
    kind.categories = &GrnPosScreen::globalCategoryList();
    kind.keptExpiry = &GrnLineDialog::keptExpiryDate();
    return kind;
}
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
    : PurchaseLineDialog(provider, carts, startOf(record.value_or(GrnProduct::Records{}), localId >= 0), grnKind(),
                         localId, parent),
      m_catelogId(record ? record->productCatelogId : std::nullopt)
{
}

void GrnLineDialog::edited(const QString &label)
{
    if (label == LineLabel::discount)
        keptDiscount() = field(LineLabel::discount)->text();
    else if (label == LineLabel::alert)
        keptAlertQuantity() = field(LineLabel::alert)->text();
}

void GrnLineDialog::saveClicked()
{
    Async::startGuarded(save());
}

QCoro::Task<int> GrnLineDialog::open(QWidget *context, GrnPageProvider &provider, Database &carts,
                                     std::optional<GrnProduct::Records> record, qint64 localId)
{
    return openOver(context, new GrnLineDialog(provider, carts, record, localId));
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
        if (barcode.isEmpty() && !m_catelogId) {
            // A new product without a code is known by its name: one the shop sells already
            // (letter case and blanks aside) is received as that product, never made again.
            auto named = CatalogueData::productsNamed(this, f.productName);
            const std::vector<BillingPage::Products> same = co_await std::move(named);
            if (!self)
                co_return;
            if (!same.empty()) {
                m_saving = false;
                m_save->setEnabled(true);
                Comman::showSnackBar(this, same.front().productName
                                               + QStringLiteral(" is already in the catalogue (barcode ")
                                               + same.front().barcode
                                               + QStringLiteral("): pick it from the search to receive it"));
                co_return;
            }
        }
        if (barcode.isEmpty()) {
            auto draw = GrnData::generatedBarcode(this, shopId, m_carts);
            barcode = co_await std::move(draw);
        }
        if (!self)
            co_return;
        GrnLineValues values =
            GrnRules::lineValues(f, checked.line, barcode, chosenCategoryId(f), m_provider.selectedSupplierId());
        values.catelogId = m_catelogId;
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
