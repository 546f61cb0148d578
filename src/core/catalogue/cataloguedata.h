#pragma once

#include "localdb/sqliteconnection.h"
#include "records/catalogue.h"
#include "records/counter.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QObject;

/// The catalogue screens' reads and writes of shop data in both data modes: the local shop
/// database when the preference "Y" holds "Y", otherwise the back end; both paths answer the
/// same records and statuses. `context` is the calling screen, over which a back-end call
/// opens its no-connection dialog. Failures reach the caller.
namespace CatalogueData {

/// One page of a product list; the local rows become records (every column as its text) and
/// the reply's count is their number.
QCoro::Task<ShopProductInfoResponse> productPage(QObject *context, ShopProductInfoModel::Info info);

/// Takes a product out of the active catalogue (`localFlag` "N"; "Y" puts it back, locally
/// only: the back end knows one removal). Answers 204 when a row changed, 0 when none did.
QCoro::Task<int> setProductActive(QObject *context, ShopProductInfoUpdateModel::Info info,
                                  QString localFlag);

/// The product search: names containing `name` when it is not empty, else barcodes ending in
/// `barcodeTail`; active products only. The back end's other statuses give an empty list.
QCoro::Task<std::vector<BillingPage::Products>> searchProducts(QObject *context, QString barcodeTail,
                                                               QString name);

/// Whether the product was taken out of the catalogue (`IsActive` "N").
inline bool isInactive(const BillingPage::Products &product)
{
    return product.IsActive && *product.IsActive == u"N";
}

/// Every inactive product of the shop, read page by page from the inactive list (in the local
/// mode from the shop file, else from the back end).
QCoro::Task<std::vector<BillingPage::Products>> inactiveProducts(QObject *context);

/// The inactive product whose barcode is `code` (letter case aside), from the back end's lookup
/// of the code (the shop file's inactive list in the local mode); none when no inactive
/// product holds the code, and none when it cannot be read, so a
/// road that asks on a code nothing on sale holds goes on as for an unknown code.
QCoro::Task<std::optional<BillingPage::Products>> inactiveProductOfCode(QObject *context, QString code);

/// The products the shop holds under `name` (one name in any letter case, spacing or Unicode
/// form, ProductName::same), whoever made them and whatever their code: the active ones in the
/// search's order, then the inactive ones. None for a blank name.
QCoro::Task<std::vector<BillingPage::Products>> productsNamed(QObject *context, QString name);

/// The texts the back end's upload lookup is asked with for `name` in the server mode: those of
/// ProductName::searchTexts of two characters or more, with the space and the no-break space of
/// the blanks after the first character, less those another of them begins with
/// (ProductName::fewestTexts). A fixed few, whatever the catalogue holds.
QStringList lookupTexts(const QString &name);

/// Whether codes are held by a product of the catalogue, active or inactive (letter case
/// aside), asked one by one as a picker of made-up codes draws them: the scanner's lookup
/// answers for the active products; for a code no active product holds, the back end's lookup
/// of the code (in the local mode the shop file's inactive list, read once).
class HeldCodes
{
public:
    explicit HeldCodes(QObject *context) : m_context(context) {}
    QCoro::Task<bool> holds(QString code);
    /// The products that hold the code: the active ones, then the inactive ones.
    QCoro::Task<std::vector<BillingPage::Products>> holders(QString code);

private:
    QPointer<QObject> m_context;
    std::optional<std::vector<BillingPage::Products>> m_inactive;
};

/// The product search's scanner lookup: the active products whose barcode is `code` exactly,
/// in the shop file in the local mode, else on the back end.
QCoro::Task<std::vector<BillingPage::Products>> scannedProducts(QObject *context, QString code);

/// The upload lookup. Locally the hits of the field are wrapped as code 100, "done", the
/// purchase price also under "purchase_price".
QCoro::Task<ProductByNameOrBarcodeResponse> lookupProduct(QObject *context,
                                                          ProductByNameOrBarcode::Info info);

/// Creates a product: 204 when created (locally: a new key), 0 when not.
QCoro::Task<int> createProduct(QObject *context, InsertProduct::Info info);

/// Changes a product from an upload form: 204 when a row changed, 0 when none did.
QCoro::Task<int> changeProduct(QObject *context, UpdateProductModel::Info info);

/// The edit screen's save: the same change through the edit screen's call; locally only
/// on the product of the record's catalogue id that still has the record's barcode (0 when
/// there is none).
QCoro::Task<int> editProduct(QObject *context, UpdateProductModel::Info info);

/// Makes an inactive product active again, as it is stored: the upload forms' change with only
/// `IsActive` "Y", the catalogue id and the shop set (the twin of their deactivation). 204 when
/// a row changed, 0 when none did.
QCoro::Task<int> makeActive(QObject *context, const BillingPage::Products &product, QString shopId);

/// Deactivates a product from an upload form: 204 when a row changed, 0 when none did.
QCoro::Task<int> removeProduct(QObject *context, UpdateProductModel::Info info);

/// The codes in the local catalogue that start with `prefix` (none in the server mode, whose
/// catalogue the program cannot list).
QCoro::Task<QSet<QString>> barcodesInUse(QString prefix);

/// The expiry report: always the back end, first unfiltered page.
QCoro::Task<ShopProductInfoResponse> expiryProducts(QObject *context);

/// The free-product list: always the back end.
QCoro::Task<FreeProductInfoResponse> freeProducts(QObject *context);

/// Records of local rows (every column as its text).
std::vector<ShopProductInfoModel::Records> recordsOfRows(const DbRows &rows);
ProductByNameOrBarcode::Records lookupRecordOfRow(const DbRow &row);
/// A product as the upload lookup would have found it, for the upload forms' change.
ProductByNameOrBarcode::Records lookupRecordOf(const BillingPage::Products &product);
}
