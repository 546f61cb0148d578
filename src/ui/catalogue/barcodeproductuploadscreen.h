#pragma once

#include "catalogue/productuploadform.h"

/// "Update Product Barcode": creates a product with a barcode (no record) or changes or
/// deactivates the looked-up one.
class BarcodeProductUploadScreen : public ProductUploadForm
{
    Q_OBJECT
public:
    BarcodeProductUploadScreen(const QString &barcode, std::optional<ProductByNameOrBarcode::Records> record,
                               QWidget *parent = nullptr);
    void onSave() override;
};
