#pragma once

#include "cartstore/grnproducttable.h"
#include "cartstore/prnproducttable.h"
#include "cartstore/purchaselinevalues.h"
#include "records/grn.h"
#include "records/prn.h"
#include "records/session.h"

#include <QString>

#include <optional>
#include <vector>

/// The figures and checks of goods received: cart line amounts, the "Add Product" dialog's
/// live figures, its checks, and the save request built from the cart.
namespace GrnRules {

/// purchase price × quantity, less the discount when it is above 0.
double taxable(const PurchaseCartLine &line);
/// taxable × (1 + GST/100 + cess/100).
double lineTotal(const PurchaseCartLine &line);
/// A cart total rounded to whole rupees, halves away from zero (10.5 gives 11).
double wholeRupees(double total);

/// The dialog's live figures.
struct Figures
{
    double inRs = 0;
    double inPercent = 0;
};
/// Empty or unreadable text reads as 0; a "%" amount too.
double fieldNumber(const QString &text);
/// The margin on the MRP (`price` = MRP) or the profit on the selling price (`price` = SP),
/// from the effective purchase price (purchase price − discount ÷ quantity).
Figures marginOn(double price, double purchasePrice, double discount, double quantity, double gst, double cess);
/// (MRP − SP) × 100 ÷ MRP with two decimals, "0.00" unless both are above 0.
QString discountPercent(double mrp, double sellingPrice);

/// "GST" when the shop's GST number and the distributor's GSTIN start with the same state
/// code (a missing or too short one counts as "NA"), else "IGST".
QString gstLabel(const std::optional<QString> &shopGstNo, const std::optional<QString> &distributorGstin);

/// "Unit" ↔ "U", "KiloGram" ↔ "K", "Liter" ↔ "L", "Gram" ↔ "GM", "Meter" ↔ "M"; any other text
/// stays as it is ("NA" included).
QString unitCode(const QString &label);
QString unitLabel(const QString &code);

/// What the dialog holds when "Save  " is pressed.
struct LineForm
{
    QString productName;
    QString barcode;
    QString quantity;
    QString discount;
    QString purchasePrice;
    QString mrp;
    QString sellingPrice;
    QString hsn;
    QString alertQuantity;
    QString categoryName;
    QString gst = QStringLiteral("0");
    QString cess = QStringLiteral("0");
    QString unitLabel = QStringLiteral("NA");
    bool rouge = false;
    QString expiryDate;
};

/// The largest quantity a line may carry: far above any real stock, and low enough that stock
/// summed over many notes stays an exact, finite figure even when the line has no prices.
inline constexpr double maxQuantity = 1e9;

/// The checked form: the figures a cart line is made of.
struct CheckedLine
{
    double mrp = 0;
    double sellingPrice = 0;
    double purchasePrice = 0;
    double quantity = 0;
    double discount = 0;
    QString alertQuantity;
};

/// The first failing check's message, or the checked figures.
struct CheckResult
{
    std::optional<QString> message;
    CheckedLine line;
};
CheckResult check(const LineForm &form);

/// The cart line of a checked form (fixed fields are the store's).
GrnLineValues lineValues(const LineForm &form, const CheckedLine &line, const QString &barcode,
                         const QString &categoryId, const QString &distributorId);

/// A category's name, "None" when no category has the id; and back, "0" when none has the name.
QString categoryName(const std::vector<ShopCategory::Records> &categories, const std::optional<QString> &id);
QString categoryId(const std::vector<ShopCategory::Records> &categories, const QString &name);

/// The dialog's record rebuilt from a cart line, to edit it (a return line has no unit; a GRN
/// line keeps the catalogue product it was opened from).
GrnProduct::Records recordOfLine(const GrnProductTableData &line, const QString &distributorId);
PrnProduct::Records recordOfLine(const PrnProductTableData &line, const QString &distributorId);

/// One save line from a cart line (a GRN line with the catalogue product it was opened from).
SaveGrnModel::Products productOf(const GrnProductTableData &line);
SavePrnModel::Products productOf(const PrnProductTableData &line);

/// What "Save Grn" holds.
struct SaveForm
{
    QString paid;
    QString payment = QStringLiteral("Cash");
    QString chequeNo;
    QString invoiceNo;
    QString invoiceDate;
};
/// The first failing check of "SAVE" ("Paid should be number", "Invoice number should not
/// empty"); an empty paid text counts as "0".
std::optional<QString> checkSave(const SaveForm &form);
/// The note: the cart's lines in order, `total` in its real-number text form.
SaveGrnModel::Info note(const SaveForm &form, const std::vector<GrnProductTableData> &lines,
                        const QString &distributorId, const QString &shopId, double total);
/// The same for a return's cart.
SavePrnModel::Info note(const SaveForm &form, const std::vector<PrnProductTableData> &lines,
                        const QString &distributorId, const QString &shopId, double total);

/// The names under which the save of the GRN cart and of the return cart is kept while its
/// outcome is unknown (PendingWrite).
inline const QString pendingGrn = QStringLiteral("grn");
inline const QString pendingPrn = QStringLiteral("prn");
/// What a GRN or a return cart holds: barcode, quantity and purchase price of each line, in a
/// text that does not depend on the lines' order (to tell whether the cart changed since a save).
QString goodsOf(const std::vector<GrnProductTableData> &lines);
QString goodsOf(const std::vector<PrnProductTableData> &lines);
/// The due-payment dialog's checks: "Amount Should not be empty", "Amount Should be greater
/// than Zero" (only the text "0"), "Amount Should be number", "Cheque Numbe Should not be empty".
/// `zeroAllowed` drops the "0" check (the distributor history takes a payment of 0).
std::optional<QString> checkPayment(const QString &amount, const QString &payment, const QString &chequeNo,
                                    bool zeroAllowed = false);
/// Digits with at most one point, at least one digit ("12", "12.", ".5"; not "." or "1.2.3").
bool isAmountText(const QString &text);
}
