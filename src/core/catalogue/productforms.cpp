/*
 * Turns the texts of the product forms into messages or into request structs, with no widget or
 * network call involved. Each check runs in stages, missing fields first, then texts that are no
 * number, then the price rule, and a stage that finds something returns before the next, so later
 * stages work on texts known to be readable. The request builders check nothing and put a fallback
 * in place of a number they cannot read, so the matching check has to pass first; checkEdit is the
 * one that also calls its builder. Uploads are filled from the form and session, while updates
 * also take from the stored record what the form does not show. storedValues and differences read
 * one table of fields, which keeps their labels and order alike.
 */
#include "productforms.h"

#include "common/comman.h"
#include "common/measureunits.h"

#include <cmath>

namespace ProductForms {
namespace {
// Both forms start with this text as their category and categoryNameOf answers it for an id it
// cannot find, so the checks compare with it to see that no category is chosen. The three uses
// must keep the same spelling.
const QString none = QStringLiteral("None");

// The checks and the builders both read numbers through here, so a text that passes a check gives
// the same number when the request is built. No value means unreadable, which stays distinct from
// a readable 0.
std::optional<double> readNumber(const QString &text)
{
    return Comman::tryParseDouble(text);
}

// The fallback also hides a text that does not read, so this belongs after a check, or where the
// fallback is itself the wanted answer, as the 1 for a weight in nameUpload.
double numberOr(const QString &text, double fallback)
{
    return readNumber(text).value_or(fallback);
}

QString validNumberMessage(const QString &label)
{
    return QStringLiteral("Enter valid number for ") + label;
}

// The fields that hold text but no number, as messages in the order given.
QStringList unreadable(std::initializer_list<std::pair<const QString *, const char *>> fields)
{
    QStringList messages;
    // The pairs hold pointers and copy nothing, so a caller that passes an altered text keeps it
    // in a named local until the call returns, as checkEdit does with the trimmed purchase price.
    for (const auto &[text, label] : fields) {
        // An empty text is passed over here: whether a field may be empty is settled by the
        // caller, and optional fields such as the edit screen's weight are allowed to be.
        if (!text->isEmpty() && !readNumber(*text))
            messages.append(validNumberMessage(QString::fromLatin1(label)));
    }
    return messages;
}

const QString weightAboveZero = QStringLiteral("Weight Should be greater than Zero");

// The check "not empty and not above 0", or the unreadable-number message in its place.
void zeroCheck(QStringList &messages, const QString &text, const char *label, const char *message)
{
    // An empty field has had its "Please Enter" message from the caller already, and a second
    // message about the same field would only repeat it.
    if (text.isEmpty())
        return;
    const std::optional<double> value = readNumber(text);
    // The test is written as "not above 0" rather than "0 or below" so that a NaN, which compares
    // false with everything, would be refused as well.
    if (!value)
        messages.append(validNumberMessage(QString::fromLatin1(label)));
    else if (!(*value > 0))
        messages.append(QString::fromLatin1(message));
}

QString staffOr(const LoginResponse &session, const QString &fallback)
{
    // Only an absent id is replaced; one that is present but empty goes through as it is. The
    // updates come through here with "1" as fallback, while the uploads send the session's id
    // directly.
    return session.staffId.value_or(fallback);
}

QString flag(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Lists everything wrong with a form that lacks a required field, so the user sees it in one go:
// an empty name together with a stock of "0" gives "Please Enter Product Name" and then "Stock
// Should be greater than Zero". The weight is left to checkNameForm, since only the name form has
// one.
void incompleteUploadMessages(QStringList &m, const UploadForm &form, bool withBarcode)
{
    if (form.name.isEmpty())
        m.append(QStringLiteral("Please Enter Product Name"));
    // The name form passes false: it does not ask for a barcode, and nameUpload gets one as a
    // separate argument.
    if (withBarcode && form.barcode.isEmpty())
        m.append(QStringLiteral("Please Enter Barcode"));
    if (form.mrp.isEmpty())
        m.append(QStringLiteral("Please Enter MRP"));
    if (form.sellingPrice.isEmpty())
        m.append(QStringLiteral("Please Enter Selling Price"));
    if (form.purchasePrice.isEmpty())
        m.append(QStringLiteral("Please Enter Purchase Price"));
    if (form.stock.isEmpty())
        m.append(QStringLiteral("Please Enter Stock"));
    zeroCheck(m, form.stock, "Stock", "Stock Should be greater than Zero");
    zeroCheck(m, form.mrp, "MRP", "MRP Should be greater than Zero");
    zeroCheck(m, form.sellingPrice, "Selling Price", "Selling Price Should be greater than Zero");
    zeroCheck(m, form.purchasePrice, "Purchase Price", "Purchase Price Should be greater than Zero");
    if (form.categoryName == none)
        m.append(QStringLiteral("Please Select Category"));
}
}

QStringList priceMessages(double mrp, double sellingPrice, std::optional<double> purchasePrice)
{
    QStringList messages;
    // Equal prices pass this rule but not the next one: an MRP and selling price of 95 are
    // accepted, while a selling price of 95 over a purchase price of 95 is refused.
    if (mrp < sellingPrice)
        messages.append(QStringLiteral("Mrp should be greater than Selling Price"));
    if (purchasePrice && !(sellingPrice > *purchasePrice))
        messages.append(QStringLiteral("Selling Price should be greater than Purchase Price"));
    return messages;
}

QString categoryNameOf(const Categories &categories, const std::optional<QString> &id)
{
    if (id) {
        // A category without an id never matches, because an empty optional is not equal to any
        // text.
        for (const ShopCategory::Records &category : categories) {
            if (category.categoryId == *id)
                return category.Name.toText();
        }
    }
    return none;
}

QString categoryIdOf(const Categories &categories, const QString &name)
{
    for (const ShopCategory::Records &category : categories) {
        // The match is exact, letter case and blanks included. A name that is not found, "None"
        // among them, and a category that has no id both end as "".
        if (category.Name.toText() == name)
            return category.categoryId.value_or(QString());
    }
    return QString();
}

QString editUnitCode(const QString &label)
{
    if (label == u"Kg")
        return QStringLiteral("K");
    if (label == u"Meter")
        return QStringLiteral("M");
    if (label == u"Liter")
        return QStringLiteral("L");
    if (label == u"Gram")
        return QStringLiteral("GM");
    if (label == u"Unit")
        return QStringLiteral("U");
    if (label == u"NA")
        return QStringLiteral("NA");
    // An empty answer tells editUpdate to leave the unit out of the change altogether instead of
    // sending an empty code.
    return QString();
}

QString editUnitLabel(const std::optional<QString> &code)
{
    const QString c = code.value_or(QString());
    if (c == u"K")
        return QStringLiteral("Kg");
    if (c == u"M")
        return QStringLiteral("Meter");
    if (c == u"L")
        return QStringLiteral("Liter");
    if (c == u"GM" || c == u"Gm")
        return QStringLiteral("Gram");
    if (c == u"U")
        return QStringLiteral("Unit");
    if (c == u"NA")
        return QStringLiteral("NA");
    // An absent or unknown code gives "", which editUnitCode turns into "" again, so a product
    // with such a code goes through an edit without its unit being set to something else.
    return QString();
}

QString numberText(double value)
{
    return Comman::numberText(value);
}

QString discountText(double mrp, double sellingPrice)
{
    // With an MRP of 100 and a selling price of 80 this gives "20.0"; with either of them at 0 it
    // gives "0.0" rather than the whole of the other price. An MRP below the selling price would
    // come out negative, which priceMessages refuses beforehand.
    return numberText(mrp > 0 && sellingPrice > 0 ? mrp - sellingPrice : 0.0);
}

EditOutcome checkEdit(const EditForm &form, const EditedProduct &product, const Categories &categories,
                      const LoginResponse &session)
{
    EditOutcome outcome;
    // This is a reference into the outcome, so assigning to it below sets the messages that are
    // returned. The update is filled in only at the very end, hence an outcome holds either
    // messages or an update.
    QStringList &m = outcome.messages;
    // Purchase price, weight, HSN and alert quantity are not demanded here, as editUpdate writes
    // "0" or its number text for them when they are empty. Each condition needs its counterpart in
    // the block below: a field tested here without a message there would give an outcome with
    // neither messages nor an update.
    const bool complete = !form.name.isEmpty() && !form.mrp.isEmpty() && !form.sellingPrice.isEmpty()
                          && !form.stock.isEmpty() && form.categoryName != none;
    if (!complete) {
        if (form.name.isEmpty())
            m.append(QStringLiteral("Please Enter Product Name"));
        if (form.mrp.isEmpty())
            m.append(QStringLiteral("Please Enter MRP"));
        if (form.sellingPrice.isEmpty())
            m.append(QStringLiteral("Please Enter Selling Price"));
        if (form.stock.isEmpty())
            m.append(QStringLiteral("Please Enter Stock"));
        zeroCheck(m, form.stock, "Stock", "Stock Should be greater than Zero");
        zeroCheck(m, form.mrp, "MRP", "MRP Should be greater than Zero");
        zeroCheck(m, form.sellingPrice, "Selling Price", "Selling Price Should be greater than Zero");
        if (form.categoryName == none)
            m.append(QStringLiteral("Please Select Category"));
        return outcome;
    }
    // Trimming makes a purchase price of blanks count as left empty instead of as an unreadable
    // number. editUpdate trims in the same way, so both agree on what is empty.
    const QString trimmedPurchase = form.purchasePrice.trimmed();
    m = unreadable({{&form.mrp, "MRP"},
                    {&form.sellingPrice, "Selling Price"},
                    {&trimmedPurchase, "Purchase Price"},
                    {&form.stock, "Stock"},
                    {&form.weight, "Weight"},
                    {&form.alertQuantity, "Alert Quantity"}});
    // An open-stock item is priced per its weight: a weight of 0 (or none) makes every amount
    // of its lines infinite and its bills impossible to verify.
    if (m.isEmpty() && form.openStock == u"Y" && !(numberOr(form.weight, 0) > 0))
        m.append(weightAboveZero);
    if (!m.isEmpty())
        return outcome;
    // The edit screen's purchase price may be left empty (stored as 0): only the MRP rule
    // applies there.
    m = priceMessages(numberOr(form.mrp, 0), numberOr(form.sellingPrice, 0));
    if (!m.isEmpty())
        return outcome;
    outcome.update = editUpdate(form, product, categories, session);
    return outcome;
}

// The three prices are read and written anew, so "100" goes out as "100.0", while stock, weight
// and alert quantity go out as typed. A price that cannot be read becomes 0 here without any
// message.
UpdateProductModel::Info editUpdate(const EditForm &form, const EditedProduct &product, const Categories &categories,
                                    const LoginResponse &session)
{
    const QString trimmedPurchase = form.purchasePrice.trimmed();
    const double purchase = trimmedPurchase.isEmpty() ? 0.0 : numberOr(trimmedPurchase, 0);
    const double mrp = numberOr(form.mrp, 0);
    const double sellingPrice = numberOr(form.sellingPrice, 0);
    UpdateProductModel::Info info;
    info.IsActive = form.isActive;
    info.barcode = product.barcode;
    info.categoryId = categoryIdOf(categories, form.categoryName);
    info.discount = discountText(mrp, sellingPrice);
    info.empId = staffOr(session, QStringLiteral("1"));
    info.gstPercent = form.gst;
    info.homeDelivery = form.homeDelivery;
    info.hsn = form.hsn.isEmpty() ? QStringLiteral("0") : form.hsn;
    // The product is sold loose exactly when it is an open-stock item; a change that leaves the
    // Open Stock Item choice as it opened leaves the stored flag too (ProductEdit::merge).
    info.isMeasurable = form.openStock;
    info.openStock = form.openStock;
    info.price = numberText(mrp);
    info.productCatelogId = product.productCatelogId;
    info.productName = form.name;
    info.purchaseprice = numberText(purchase);
    info.quantity = form.stock.trimmed().isEmpty() ? QStringLiteral("0") : form.stock;
    info.rouge = product.rouge;
    info.sellingPrice = numberText(sellingPrice);
    info.shopId = session.shopId;
    info.weight = form.weight.isEmpty() ? QStringLiteral("0") : form.weight;
    // Without a chosen unit the field stays without a value, which ProductEdit::merge takes as not
    // sent, so the stored unit is not overwritten by an empty one.
    const QString unit = editUnitCode(form.unitLabel);
    if (!unit.isEmpty())
        info.MeasureUnit = unit;
    info.alertOnProductQuantity = form.alertQuantity.isEmpty() ? QStringLiteral("0") : form.alertQuantity;
    // The offer is written as "1" or "0", unlike the other choices of the form, which keep their
    // "Y" or "N".
    info.offer_present = form.isOffer == u"Y" ? QStringLiteral("1") : QStringLiteral("0");
    info.expiry_date = form.expiryDate;
    return info;
}

// Brings the record already in memory in line with the saved product. The values come from the
// change that went out rather than from the form's texts, so the record shows the prices as
// rewritten ("100.0") and the "0" put in for empty fields.
void applyEdit(ShopProductInfoModel::Records &record, const EditForm &form, const UpdateProductModel::Info &sent)
{
    record.productName = sent.productName;
    record.categoryId = sent.categoryId;
    // A change without a unit left the stored one alone, so the record must keep its own too.
    if (sent.MeasureUnit)
        record.MeasureUnit = sent.MeasureUnit;
    record.purchaseprice = sent.purchaseprice;
    record.price = sent.price;
    record.sellingPrice = sent.sellingPrice;
    record.quantity = sent.quantity;
    record.gstPercent = sent.gstPercent;
    record.weight = sent.weight;
    record.alertOnProductQuantity = sent.alertOnProductQuantity;
    record.IsActive = sent.IsActive;
    record.homeDelivery = sent.homeDelivery;
    record.openStock = sent.openStock;
    record.discount = sent.discount;
    record.hsn = sent.hsn;
    record.isMeasurable = form.isMeasurable;
    record.expiry_date = sent.expiry_date;
}

QStringList checkBarcodeForm(const UploadForm &form)
{
    QStringList m;
    // This list and incompleteUploadMessages have to name the same fields. A field required only
    // here would lead to an empty list of messages, which callers read as permission to save.
    const bool complete = !form.name.isEmpty() && !form.barcode.isEmpty() && !form.mrp.isEmpty()
                          && !form.sellingPrice.isEmpty() && !form.purchasePrice.isEmpty()
                          && !form.stock.isEmpty() && form.categoryName != none;
    if (!complete) {
        incompleteUploadMessages(m, form, true);
        return m;
    }
    m = unreadable({{&form.mrp, "MRP"},
                    {&form.sellingPrice, "Selling Price"},
                    {&form.purchasePrice, "Purchase Price"},
                    {&form.stock, "Stock"}});
    if (!m.isEmpty())
        return m;
    // All three texts are known to be present and readable by now, so the fallbacks of 0 do not
    // come into play and the purchase price is always part of the rule.
    return priceMessages(numberOr(form.mrp, 0), numberOr(form.sellingPrice, 0), numberOr(form.purchasePrice, 0));
}

InsertProduct::Info barcodeUpload(const UploadForm &form, const Categories &categories,
                                  const LoginResponse &session)
{
    InsertProduct::Info info;
    const double mrp = numberOr(form.mrp, 0);
    info.barcode = form.barcode;
    info.categoryId = categoryIdOf(categories, form.categoryName);
    info.discount = discountText(mrp, numberOr(form.sellingPrice, 0));
    info.empId = session.staffId;
    info.gstPercent = form.gst;
    info.homeDelivery = flag(form.homeDelivery);
    info.hsn = form.hsn.isEmpty() ? QStringLiteral("0") : form.hsn;
    // The barcode form offers neither unit nor weight, so its new products are entered as not sold
    // by measure: both flags "N", weight "0" and unit "NA".
    info.openStock = QStringLiteral("N");
    // The price goes into the insert as a number, whereas selling and purchase price keep the text
    // the user typed.
    info.price = mrp;
    info.productName = form.name;
    info.purchaseprice = form.purchasePrice;
    info.quantity = form.stock;
    info.rouge = flag(form.rouge);
    info.sellingPrice = form.sellingPrice;
    info.shopId = session.shopId;
    info.weight = QStringLiteral("0");
    info.MeasureUnit = QStringLiteral("NA");
    info.isMeasurable = QStringLiteral("N");
    return info;
}

namespace {
// Fills what the updates of both upload forms have in common. Barcode, weight, unit and the two
// sold-by-measure flags are left unset, because the two forms take them from different places;
// each caller has to add them.
UpdateProductModel::Info commonUpdate(const UploadForm &form, const ProductByNameOrBarcode::Records &record,
                                      const Categories &categories, const LoginResponse &session)
{
    UpdateProductModel::Info info;
    // Sent whatever the record holds, so saving a product through an upload form also makes an
    // inactive one active.
    info.IsActive = QStringLiteral("Y");
    info.categoryId = categoryIdOf(categories, form.categoryName);
    info.discount = discountText(numberOr(form.mrp, 0), numberOr(form.sellingPrice, 0));
    info.empId = staffOr(session, QStringLiteral("1"));
    info.gstPercent = form.gst;
    info.homeDelivery = flag(form.homeDelivery);
    info.hsn = form.hsn.isEmpty() ? QStringLiteral("0") : form.hsn;
    info.price = form.mrp;
    info.productCatelogId = record.productCatelogId.toText();
    info.productName = form.name;
    info.purchaseprice = form.purchasePrice;
    info.quantity = form.stock;
    info.rouge = flag(form.rouge);
    info.sellingPrice = form.sellingPrice;
    info.shopId = session.shopId;
    // The upload forms do not show the alert quantity or the offer, so both are carried over from
    // the record.
    info.alertOnProductQuantity = record.alertOnProductQuantity;
    info.offer_present = record.offer_present;
    return info;
}
}

UpdateProductModel::Info barcodeUpdate(const UploadForm &form, const ProductByNameOrBarcode::Records &record,
                                       const Categories &categories, const LoginResponse &session)
{
    UpdateProductModel::Info info = commonUpdate(form, record, categories, session);
    // The barcode is a field of this form, so the typed one is sent; nameUpdate sends the record's
    // instead.
    info.barcode = form.barcode;
    info.isMeasurable = record.isMeasurable;
    info.openStock = record.openStock;
    // The form has no weight field: the product keeps its own.
    info.weight = record.weight;
    info.MeasureUnit = record.MeasureUnit;
    return info;
}

namespace {
// Whether the name form's weight is judged: always for a new product; on an UPDATE only when
// the user typed another weight or chose a unit sold by measure, which needs one. A weight the
// user never touched (the 0 of a product counted in pieces) is not demanded.
bool weightJudged(const UploadForm &form, const UploadForm *opened)
{
    if (!opened)
        return true;
    // Blanks around the weight are no change, but the comparison is one of texts: "1" retyped as
    // "1.0" counts as typed and is judged.
    const bool weightTyped = form.weight.trimmed() != opened->weight.trimmed();
    const bool unitChosen = form.unitCode != opened->unitCode;
    // For a product opened with a weight of 0, a change of the stock alone leaves the 0 unjudged,
    // while choosing a unit sold by measure has it judged and refused. Choosing a unit that is not
    // sold by measure demands nothing.
    return weightTyped || (unitChosen && MeasureUnits::soldByMeasure(form.unitCode));
}
}

QStringList checkNameForm(const UploadForm &form, bool upload, bool weightShown, const UploadForm *opened)
{
    QStringList m;
    // Only an upload insists on a weight being there. An UPDATE may leave it empty, and nameUpdate
    // then decides what is sent.
    const bool weightNeeded = upload && weightShown;
    const bool complete = !form.name.isEmpty() && !form.mrp.isEmpty() && !form.sellingPrice.isEmpty()
                          && !form.purchasePrice.isEmpty() && !form.stock.isEmpty()
                          && form.categoryName != none && (!weightNeeded || !form.weight.isEmpty());
    if (!complete) {
        incompleteUploadMessages(m, form, false);
        if (weightNeeded && form.weight.isEmpty())
            m.append(QStringLiteral("Please Enter Weight"));
        return m;
    }
    // A weight that is not to be judged is replaced by an empty text, which the number check and
    // the zero check below both pass over. That keeps a single path for all cases.
    const QString weight = weightShown && (upload || weightJudged(form, opened)) ? form.weight : QString();
    m = unreadable({{&form.mrp, "MRP"},
                    {&form.sellingPrice, "Selling Price"},
                    {&form.purchasePrice, "Purchase Price"},
                    {&form.stock, "Stock"},
                    {&weight, "Weight"}});
    // Weighed goods are priced per their weight (an empty one is taken as 1).
    if (m.isEmpty() && !weight.isEmpty() && !(numberOr(weight, 0) > 0))
        m.append(weightAboveZero);
    if (!m.isEmpty())
        return m;
    return priceMessages(numberOr(form.mrp, 0), numberOr(form.sellingPrice, 0), numberOr(form.purchasePrice, 0));
}

QString nameUnitCode(const std::optional<QString> &stored)
{
    const QString c = stored.value_or(QString());
    if (c == u"K" || c == u"L" || c == u"M")
        return c;
    if (c == u"GM" || c == u"Gm")
        return QStringLiteral("GM");
    // An absent code and "NA" also end here, so the form's unit cannot tell an "NA" product from
    // one sold as "U"; nameUpdate therefore looks at the record for that.
    return QStringLiteral("U");
}

InsertProduct::Info nameUpload(const UploadForm &form, const QString &barcode, const Categories &categories,
                               const LoginResponse &session)
{
    InsertProduct::Info info;
    const double mrp = numberOr(form.mrp, 0);
    // One answer sets both openStock and isMeasurable, so a new product never has the two flags
    // apart.
    const bool measured = MeasureUnits::soldByMeasure(form.unitCode);
    info.barcode = barcode;
    info.categoryId = categoryIdOf(categories, form.categoryName);
    info.discount = discountText(mrp, numberOr(form.sellingPrice, 0));
    info.empId = session.staffId;
    info.gstPercent = form.gst;
    info.homeDelivery = flag(form.homeDelivery);
    info.hsn = form.hsn.isEmpty() ? QStringLiteral("0") : form.hsn;
    info.openStock = measured ? QStringLiteral("Y") : QStringLiteral("N");
    info.price = mrp;
    info.productName = form.name;
    info.purchaseprice = form.purchasePrice;
    info.quantity = form.stock;
    info.rouge = flag(form.rouge);
    info.sellingPrice = form.sellingPrice;
    info.shopId = session.shopId;
    // The weight is read and written anew, so "2" goes out as "2.0". An empty or unreadable text
    // becomes 1 and not 0, since the prices are meant per this weight.
    info.weight = numberText(numberOr(form.weight, 1));
    info.MeasureUnit = form.unitCode;
    info.isMeasurable = info.openStock;
    return info;
}

UpdateProductModel::Info nameUpdate(const UploadForm &form, const ProductByNameOrBarcode::Records &record,
                                    const Categories &categories, const LoginResponse &session, const UploadForm *opened)
{
    UpdateProductModel::Info info = commonUpdate(form, record, categories, session);
    // This local hides the category placeholder of the same name for the rest of the method. A
    // record without any unit does not equal "NA" and takes the other branch.
    const bool none = record.MeasureUnit == QStringLiteral("NA");
    info.barcode = record.barcode;
    // How the product is sold changes only with a unit the user chose: a product counted in
    // pieces stays so (and keeps its weight) when only its prices or stock are changed.
    const bool unitChosen = !opened || form.unitCode != opened->unitCode;
    // Unit and weight are decided separately: a user who changes only the unit still sends the
    // record's weight, and one who types only a weight keeps the stored unit and flags.
    const bool weightTyped = !opened || form.weight.trimmed() != opened->weight.trimmed();
    if (none) {
        // Its unit and weight are not shown: nothing of them is chosen.
        info.isMeasurable = record.isMeasurable.value_or(QStringLiteral("N"));
        info.openStock = record.openStock.value_or(QStringLiteral("N"));
        info.weight = record.weight.value_or(QStringLiteral("0"));
        info.MeasureUnit = QStringLiteral("NA");
    } else {
        // An unchanged unit is taken from the record and not from the form, because nameUnitCode
        // folds several codes into one: a stored "Gm" shows as "GM" and an unknown code as "U",
        // and sending those back would rewrite a unit nobody touched.
        info.MeasureUnit = unitChosen ? form.unitCode : record.MeasureUnit;
        if (unitChosen) {
            // Both flags follow the newly chosen unit together, as in nameUpload.
            info.isMeasurable = MeasureUnits::soldByMeasure(form.unitCode) ? QStringLiteral("Y") : QStringLiteral("N");
            info.openStock = info.isMeasurable;
        } else {
            info.isMeasurable = record.isMeasurable;
            info.openStock = record.openStock;
        }
        // A weight the user cleared goes out as "1", but one left as it opened keeps the stored
        // value, even a 0.
        info.weight = weightTyped ? (form.weight.isEmpty() ? QStringLiteral("1") : form.weight) : record.weight;
    }
    return info;
}

namespace {
// One field seen from both sides. The label is shown to the user and is also what differences
// looks for to recognise the unit, so renaming "unit" means changing it there too.
struct Value
{
    const char *label;
    QString stored;
    QString typed;
};

std::vector<Value> valuesOf(const UploadForm &typed, const BillingPage::Products &stored, const Categories &categories)
{
    auto text = [](const std::optional<QString> &t) { return t.value_or(QString()).trimmed(); };
    // The order of these rows is the order in which the user reads them, and a row added here
    // appears in both storedValues and differences. The category is compared by name, as the form
    // holds no id, so a stored id that is not in the list appears as "None".
    return {{"MRP", stored.price.trimmed(), typed.mrp},
            {"selling price", stored.sellingPrice.trimmed(), typed.sellingPrice},
            {"purchase price", text(stored.purchaseprice), typed.purchasePrice},
            {"stock", text(stored.quantity), typed.stock},
            {"HSN", text(stored.hsn), typed.hsn},
            {"GST", text(stored.gstPercent), typed.gst},
            {"category", categoryNameOf(categories, stored.categoryId), typed.categoryName},
            {"unit", stored.MeasureUnit.trimmed(), typed.unitCode}};
}

bool sameValue(const QString &a, const QString &b)
{
    const std::optional<double> x = readNumber(a.trimmed());
    const std::optional<double> y = readNumber(b.trimmed());
    // Figures written differently are the same value: "95" equals "95.00", and 95 equals 95.0004,
    // but 95 and 95.001 differ. As soon as one side is no number, the trimmed texts have to match
    // exactly.
    if (x && y)
        return std::abs(*x - *y) < 0.0005;
    return a.trimmed() == b.trimmed();
}

QString shown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("none") : text;
}
}

QString storedValues(const BillingPage::Products &stored, const Categories &categories)
{
    QStringList parts;
    // Only the stored side is read here, so an empty form serves as the typed side.
    for (const Value &v : valuesOf(UploadForm{}, stored, categories))
        parts.append(QString::fromLatin1(v.label) + u' ' + shown(v.stored));
    return parts.join(QStringLiteral(", "));
}

QStringList differences(const UploadForm &typed, const BillingPage::Products &stored, const Categories &categories)
{
    QStringList parts;
    if (typed.name.trimmed() != stored.productName.trimmed())
        parts.append(QStringLiteral("name ") + typed.name.trimmed() + QStringLiteral(" (stored ")
                     + stored.productName.trimmed() + u')');
    for (const Value &v : valuesOf(typed, stored, categories)) {
        // A form without the field (the barcode form has no unit) differs in nothing there.
        if (v.typed.isEmpty() && QLatin1String(v.label) == QLatin1String("unit"))
            continue;
        // A typed MRP of "95.00" over a stored "95" is left out, while a purchase price cleared
        // over a stored "60" reads "purchase price none (stored 60)".
        if (!sameValue(v.typed, v.stored))
            parts.append(QString::fromLatin1(v.label) + u' ' + shown(v.typed.trimmed()) + QStringLiteral(" (stored ")
                         + shown(v.stored) + u')');
    }
    return parts;
}

// Name, prices, stock and the other fields stay without a value, so no figure from a record that
// may have aged since it was found goes into the request.
UpdateProductModel::Info deactivation(const ProductByNameOrBarcode::Records &record, const LoginResponse &session)
{
    UpdateProductModel::Info info;
    info.IsActive = QStringLiteral("N");
    info.productCatelogId = record.productCatelogId.toText();
    info.shopId = session.shopId;
    return info;
}
}
