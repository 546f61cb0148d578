/*
 * Edits one line of the return cart in a form filled from a product record. startOf turns the
 * record into the form's opening values, the base dialog takes them over, and save checks the
 * form, builds the values to store and writes them to the cart store. A local id below 0 stands
 * for a new line, which is inserted; otherwise the line with that id is updated.
 */
#include "prn/prnlinedialog.h"

#include "cartstore/database.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "prn/prnpageprovider.h"
#include "prn/prnposscreen.h"
#include "prn/prnrules.h"
#include "shell/commandialogs.h"

#include <QDate>

namespace {
// A record's text, with the stored "null" of a missing value read as none.
QString valueOf(const std::optional<QString> &text, const QString &absent = QString())
{
    return text && *text != u"null" ? *text : absent;
}

PurchaseLineDialog::Start startOf(const PrnProduct::Records &r, bool editing)
{
    // A record with an expiry date replaces the shared kept date, also for dialogs opened later; a
    // record without one leaves the last date standing.
    if (!valueOf(r.exp_time).isEmpty())
        PrnLineDialog::keptExpiryDate() = *r.exp_time;
    PurchaseLineDialog::Start start;
    start.barcode = valueOf(r.barcode);
    start.name = valueOf(r.productName);
    // A new line starts at 1 whatever quantity the record carries; only an existing line brings
    // back its own.
    start.quantity = editing ? valueOf(r.quantity, QStringLiteral("1")) : QStringLiteral("1");
    const QString discount = editing ? valueOf(r.discount) : QString();
    // A stored "0.0" or "0" opens as an empty field.
    start.discount = discount == u"0.0" || discount == u"0" ? QString() : discount;
    start.purchasePrice = valueOf(r.purchasePrice);
    start.mrp = valueOf(r.mrp);
    start.sellingPrice = valueOf(r.sellingPrice);
    start.hsn = valueOf(r.hsnNo, QStringLiteral("0"));
    start.alertQuantity = editing ? valueOf(r.alertOnProductQuantity) : QString();
    start.gst = valueOf(r.gst, QStringLiteral("0"));
    start.cess = valueOf(r.cess, QStringLiteral("0"));
    start.categoryId = r.categoryId;
    start.rouge = r.rouge == QStringLiteral("Y");
    return start;
}

PurchaseLineDialog::Kind prnKind()
{
    PurchaseLineDialog::Kind kind;
    kind.objectName = QStringLiteral("PrnLineCard");
    kind.percentSetsPrice = true;
    kind.categories = &PrnPosScreen::globalCategoryList();
    kind.keptExpiry = &PrnLineDialog::keptExpiryDate();
    return kind;
}
}

QString &PrnLineDialog::keptExpiryDate()
{
    // Today's date is taken once, at the first call. The caller gets a reference to the one shared
    // text, so writing through it changes the date for all later uses.
    static QString text = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

PrnLineDialog::PrnLineDialog(PrnPageProvider &provider, Database &carts,
                             const std::optional<PrnProduct::Records> &record, qint64 localId, QWidget *parent)
    : PurchaseLineDialog(provider, carts, startOf(record.value_or(PrnProduct::Records{}), localId >= 0), prnKind(),
                         localId, parent)
{
}

QCoro::Task<int> PrnLineDialog::open(QWidget *context, PrnPageProvider &provider, Database &carts,
                                     std::optional<PrnProduct::Records> record, qint64 localId)
{
    return openOver(context, new PrnLineDialog(provider, carts, record, localId));
}

bool PrnLineDialog::save()
{
    const GrnRules::LineForm f = form();
    // A message means the form was refused: it is shown, and the dialog stays open with nothing
    // written.
    const GrnRules::CheckResult checked = GrnRules::check(f);
    if (checked.message) {
        Comman::showSnackBar(this, *checked.message);
        return false;
    }
    try {
        const QString barcode = PrnRules::barcodeOrNamePrices(f.barcode, f.productName, checked.line.mrp,
                                                              checked.line.purchasePrice);
        const PrnLineValues values =
            PrnRules::lineValues(f, checked.line, barcode, chosenCategoryId(f), m_provider.selectedSupplierId());
        // The cart store writes at once: the dialog closes only once the line is there.
        if (m_localId < 0)
            m_carts.insertPrnProduct(values);
        else if (m_carts.updatePrnProduct(values, m_localId) != 1)
            throw PosError(QStringLiteral("the line is no longer in the return cart"));
    } catch (const std::exception &e) {
        // Reached by a failed write and by an update that did not change exactly one line. The
        // dialog stays open with what was typed, so the user can try again.
        ErrorLog::logToFile(QStringLiteral("Return line not written: ") + exceptionText(e));
        Comman::showSnackBar(this, QStringLiteral("Product not added in Prn cart"));
        return false;
    }
    close(2);
    return true;
}
