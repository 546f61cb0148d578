#pragma once

#include "records/catalogue.h"
#include "records/counter.h"
#include "records/session.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// The checks and requests of the catalogue's product forms (the edit screen, the upload
/// forms by barcode and by name), kept apart from their widgets. A check answers the
/// messages to show, in order, each in a snack bar of its own; no message means the form may
/// be saved. A number field whose text does not read as a number (the fields admit texts
/// such as "1.2.3") is refused with "Enter valid number for <field>" and nothing is saved.
namespace ProductForms {
using Categories = std::vector<ShopCategory::Records>;

/// The price rule of every product form, which the product sheet keeps too: the MRP not below
/// the selling price ("Mrp should be greater than Selling Price") and, where a purchase price
/// is checked (the upload forms and the sheet, not the edit screen), the selling price above
/// it ("Selling Price should be greater than Purchase Price"). No message when both hold.
QStringList priceMessages(double mrp, double sellingPrice, std::optional<double> purchasePrice = std::nullopt);

/// The name of the first category with that id, else "None".
QString categoryNameOf(const Categories &categories, const std::optional<QString> &id);
/// The id of the first category with that name, else "".
QString categoryIdOf(const Categories &categories, const QString &name);

/// The edit screen's measure units: "Kg" K, "Meter" M, "Liter" L, "Gram" GM, "Unit" U,
/// "NA" NA. A gram is stored as "GM", as everywhere else; "Gm" still reads as "Gram".
QString editUnitCode(const QString &label);
/// The label of a code; "" for a code outside the table.
QString editUnitLabel(const std::optional<QString> &code);

/// The shortest text that reads back as the same number, always with a point ("100.0").
QString numberText(double value);
/// MRP minus selling price when both are above 0, else 0, as numberText.
QString discountText(double mrp, double sellingPrice);

/// What the edit screen holds when UPDATE is pressed.
struct EditForm
{
    QString name, mrp, sellingPrice, purchasePrice, stock, weight, hsn, alertQuantity;
    QString categoryName = QStringLiteral("None");
    QString gst;
    QString unitLabel; ///< "" when no unit is chosen
    QString isActive, isOffer, homeDelivery, openStock, isMeasurable; ///< "Y" / "N"
    QString expiryDate;
};
/// The opened product's values that the edit sends back unchanged.
struct EditedProduct
{
    std::optional<QString> productCatelogId;
    std::optional<QString> barcode;
    std::optional<QString> rouge;
};
struct EditOutcome
{
    QStringList messages;
    std::optional<UpdateProductModel::Info> update; ///< set when the form may be saved
};
EditOutcome checkEdit(const EditForm &form, const EditedProduct &product, const Categories &categories,
                      const LoginResponse &session);
/// The change the form's values make, unchecked (checkEdit's update when its checks pass).
UpdateProductModel::Info editUpdate(const EditForm &form, const EditedProduct &product, const Categories &categories,
                                    const LoginResponse &session);
/// The opened list record after a successful save: the form's values written into it.
void applyEdit(ShopProductInfoModel::Records &record, const EditForm &form,
               const UpdateProductModel::Info &sent);

/// What an upload form holds when UPLOAD or UPDATE is pressed.
struct UploadForm
{
    QString name, barcode, mrp, sellingPrice, purchasePrice, stock, hsn;
    QString gst = QStringLiteral("0");
    QString categoryName = QStringLiteral("None");
    bool homeDelivery = true;
    bool rouge = false;
    QString weight;   ///< the name form's "Quantiy to mrp"
    QString unitCode; ///< the name form's unit: "K", "M", "L", "U", "GM"
};

/// The barcode form's checks (the same for UPLOAD and UPDATE).
QStringList checkBarcodeForm(const UploadForm &form);
InsertProduct::Info barcodeUpload(const UploadForm &form, const Categories &categories,
                                  const LoginResponse &session);
/// The change keeps the record's flags, unit, weight, alert quantity and offer.
UpdateProductModel::Info barcodeUpdate(const UploadForm &form, const ProductByNameOrBarcode::Records &record,
                                       const Categories &categories, const LoginResponse &session);

/// The name form's checks: UPLOAD (`upload`) also needs the weight; `weightShown` is false
/// for a product whose unit is "NA", whose weight is neither shown nor read. On an UPDATE of
/// the form that opened as `opened`, the weight is judged only when typed over or needed by a
/// unit sold by measure the user chose (without `opened`, every field counts as typed).
QStringList checkNameForm(const UploadForm &form, bool upload, bool weightShown, const UploadForm *opened = nullptr);
/// The name form's unit of a stored code: "K", "L", "GM" (also "Gm"), "M", else "U".
QString nameUnitCode(const std::optional<QString> &stored);
InsertProduct::Info nameUpload(const UploadForm &form, const QString &barcode, const Categories &categories,
                               const LoginResponse &session);
/// The change of the name form's UPDATE; the unit, weight and the sold-by-measure flags change
/// only where the user chose another than the form opened with (`opened`; without it, every
/// field counts as chosen).
UpdateProductModel::Info nameUpdate(const UploadForm &form, const ProductByNameOrBarcode::Records &record,
                                    const Categories &categories, const LoginResponse &session,
                                    const UploadForm *opened = nullptr);

/// A stored product's values as a form would show them: "GST 18, HSN 3306, MRP 95, selling
/// price 95, purchase price 60, stock 26, category Personal Care, unit U".
QString storedValues(const BillingPage::Products &stored, const Categories &categories);
/// Each value of `typed` that differs from the stored product's, as "GST 0 (stored 18)", in the
/// order of storedValues (the name first, told apart by more than its letter case or blanks).
QStringList differences(const UploadForm &typed, const BillingPage::Products &stored, const Categories &categories);

/// The deactivation of a found product: IsActive "N", its catalogue id and the shop id only.
UpdateProductModel::Info deactivation(const ProductByNameOrBarcode::Records &record,
                                      const LoginResponse &session);
}
