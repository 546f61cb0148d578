#pragma once

#include "cartstore/producttable.h"
#include "records/counter.h"
#include "records/session.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QObject;

/// What the cashier typed into "Add Product", as typed.
struct AddProductForm
{
    QString sellingPrice;
    QString mrp;
    QString barcode;
    QString name;
};

/// The rules of a product created at the counter, apart from the dialog that collects it.
namespace AddProductRules {
/// The first message the form fails with ("Selling Price field Should not empty", "Enter valid
/// number for selling price", "Enter valid number for MRP", "Selling price should not greater
/// than MRP"), or none. A blank MRP is the selling price.
std::optional<QString> validate(const AddProductForm &form);

/// The code made up for a product typed without a barcode: the name without blanks, "S",
/// shop, "E", staff ("TeaCupS12E3"); without a name "S", shop, "E", staff, "R", `random`, "D",
/// `timeDigits`.
QString madeUpBarcode(const QString &name, const QString &shopId, const QString &staffId,
                      int random, const QString &timeDigits);

/// The request's product: the typed barcode when there is one (unit "NA", weight "0"),
/// otherwise `barcode` as made up (unit "K", weighed, weight "1").
AddProductWhileBillingPkg::Info info(const AddProductForm &form, const LoginResponse &session,
                                     const QString &barcode);

/// The cart line of the created product: one unit at the selling price.
ProductTableData cartLine(const AddProductWhileBillingPkg::Info &info, const QString &catelogId,
                          qint64 cartNo);

/// The product the code stands for, active or inactive (local shop database in the local mode,
/// else the back end), as the one-product rule meets it for a new product of the code named
/// `name`; none when no product holds the code. Failures reach the caller.
QCoro::Task<std::optional<BillingPage::Products>> codeHolder(QObject *context, QString code, QString name);

/// A made-up code that no product of the catalogue holds yet, active or inactive: `base` when it is free, else `base`
/// followed by "R", a random number from 1 to 100 and "D" and the time digits, drawn again up
/// to ten times. Throws PosError "Could not make a free barcode, type one" when all are taken.
QCoro::Task<QString> freeBarcode(QObject *context, QString base, std::function<int()> random,
                                 std::function<QString()> timeDigits);

/// The product the shop holds under the typed name (ProductName::same), whatever road made
/// it, whoever made it and whatever its code or prices: an active one when there is one, the
/// first found at the typed prices, else the first found; else an inactive one, chosen alike.
/// None for a blank name or when the shop holds no such name. Failures reach the caller.
QCoro::Task<std::optional<BillingPage::Products>> sameProduct(QObject *context, AddProductForm form);

/// Whether the product's selling price and MRP are those typed (a blank MRP is the selling price).
bool samePrices(const BillingPage::Products &product, const AddProductForm &form);

/// Creates the product in the data mode's catalogue; the answer's id is none when it was not.
QCoro::Task<InsertAddedProductResponse> create(QObject *context, AddProductWhileBillingPkg::Info info);

/// "Product with barcode <code> already exists: <holder named as the rule names it>. Nothing was
/// saved."
QString barcodeExistsMessage(const QString &code, const BillingPage::Products &holder);
}
