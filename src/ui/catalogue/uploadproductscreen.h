#pragma once

#include "records/catalogue.h"
#include "records/session.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class QRadioButton;
class ScanKeyBuffer;
class TextController;
class EditTextWithValue;

/// "Upload Product": looks a typed or scanned barcode, or a typed name, up in the catalogue
/// and opens the barcode form or the name form, filled from a picked hit or empty.
class UploadProductScreen : public QWidget
{
    Q_OBJECT
public:
    /// The session's categories, read at every opening; the two forms offer them.
    static inline std::vector<ShopCategory::Records> categoryList;

    explicit UploadProductScreen(QWidget *parent = nullptr);

    TextController &barcodeController() const { return *m_barcode; }
    TextController &nameController() const { return *m_name; }
    QRadioButton *barcodeKind() const { return m_barcodeKind; }
    QRadioButton *nameKind() const { return m_nameKind; }
    ScanKeyBuffer *scanBuffer() const { return m_buffer; }

    static void getShopCategory();
    /// "DONE  ": a barcode lookup of the barcode field, then a name lookup of the name field.
    void onDone();
    QCoro::Task<> getProductByBarcode(QString code);
    QCoro::Task<> getProductByName(QString name);
    /// The hit dialog; `kind` is "barcode" or "name".
    void showDialogForProduct(const QString &kind, const QString &text);

private:
    void setKind(bool barcode);

    TextController *m_barcode;
    TextController *m_name;
    EditTextWithValue *m_barcodeField = nullptr;
    EditTextWithValue *m_nameField = nullptr;
    QRadioButton *m_barcodeKind = nullptr;
    QRadioButton *m_nameKind = nullptr;
    ScanKeyBuffer *m_buffer = nullptr;
};
