#pragma once

#include "catalogue/productuploadform.h"
#include "records/counter.h"

#include <QDateTime>

#include <functional>

class QRadioButton;
class QWidget;

/// "Update Product Name": creates a loose product with a generated barcode (no record), or
/// changes or deactivates the looked-up one.
class ProductNameUploadScreen : public ProductUploadForm
{
    Q_OBJECT
public:
    ProductNameUploadScreen(const QString &name, std::optional<ProductByNameOrBarcode::Records> record,
                            QWidget *parent = nullptr);

    ProductForms::UploadForm form() const override;
    void onSave() override;
    /// The chosen unit code: "K", "M", "L", "U" or "GM".
    QString unitCode() const;
    void setUnitCode(const QString &code);
    bool unitRowsShown() const { return m_unitShown; }

    /// The clock and the draw of generated barcodes (tests fix them).
    static inline std::function<QDateTime()> clock;
    static inline std::function<int()> random;

private:
    QCoro::Task<int> upload(InsertProduct::Info info, ProductForms::UploadForm typed);
    /// `info` with a barcode of the shop's own that no product holds yet; throws when an
    /// active product has the name; asks when an inactive one has it, and makes it active as
    /// it is stored (madeActive) when that is the answer.
    QCoro::Task<Completion> completed(InsertProduct::Info info, ProductForms::UploadForm typed);
    std::map<QString, QRadioButton *> m_units;
    bool m_unitShown = true;
};
