#pragma once

#include "grn/grnrules.h"
#include "grn/purchasewidgets.h"
#include "records/session.h"

#include <QFrame>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class Database;
class DatePicker;
class EditTextWithValue;
class GrnPageProvider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

/// "Add Product" of the goods-received and the purchase-return counters, written once: the
/// line's fields and choices, the live margin on the MRP, the profit on the selling price and
/// the discount the selling price gives. Each counter's dialog says what the fields open with,
/// what differs in the form, and how "Save  " writes the line.
class PurchaseLineDialog : public QFrame
{
public:
    /// What the fields and choices open with.
    struct Start
    {
        QString barcode;
        QString name;
        QString quantity = QStringLiteral("1");
        QString discount;
        QString purchasePrice;
        QString mrp;
        QString sellingPrice;
        QString hsn = QStringLiteral("0");
        QString alertQuantity;
        QString gst = QStringLiteral("0");
        QString cess = QStringLiteral("0");
        std::optional<QString> categoryId;
        bool rouge = false;
        /// Set for the goods received: the unit choice and its code.
        std::optional<QString> unitCode;
        /// The expiry ("yyyy-MM-dd", empty for none) of the product or line the form opens on;
        /// unset, the run's (Kind::keptExpiry).
        std::optional<QString> expiry;
    };
    /// What differs between the counters' dialogs.
    struct Kind
    {
        QString objectName;
        /// Letters, digits and spaces only in the name.
        bool plainName = false;
        /// A typed discount percent writes the selling price.
        bool percentSetsPrice = false;
        const std::vector<ShopCategory::Records> *categories = nullptr;
        /// The expiry date carried from one dialog to the next ("yyyy-MM-dd").
        QString *keptExpiry = nullptr;
    };

    PurchaseLineDialog(GrnPageProvider &provider, Database &carts, const Start &start, const Kind &kind,
                       qint64 localId, QWidget *parent = nullptr);

    /// What the fields and choices hold now.
    GrnRules::LineForm form() const;

    EditTextWithValue *field(const QString &label) const;
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *gstChoice() const { return m_gst; }
    QComboBox *cessChoice() const { return m_cess; }
    /// None on a return.
    QComboBox *unitChoice() const { return m_unit; }
    QCheckBox *rougeSwitch() const { return m_rouge; }
    DatePicker *expiryPicker() const { return m_expiry; }
    QLabel *gstLabel() const { return m_gstLabel; }
    QLabel *marginLabel() const { return m_margin; }
    QLabel *profitLabel() const { return m_profit; }
    QPushButton *saveButton() const { return m_save; }

protected:
    /// Shows `dialog` over the context's window until it closes; completes with its result.
    static QCoro::Task<int> openOver(QWidget *context, PurchaseLineDialog *dialog);
    /// "Save  " was pressed.
    virtual void saveClicked() = 0;
    /// A field's text was edited (by typing or by the dialog).
    virtual void edited(const QString &label) { Q_UNUSED(label); }
    /// A day was picked in the expiry calendar.
    virtual void expiryPicked() {}
    void close(int result);
    /// Puts the fields and choices to what `start` holds, as if the dialog had opened with it.
    void refill(const Start &start);
    /// The category id of the chosen category, "0" for none.
    QString chosenCategoryId(const GrnRules::LineForm &form) const;

    GrnPageProvider &m_provider;
    Database &m_carts;
    qint64 m_localId;
    QPushButton *m_save = nullptr;

private:
    void updateMargin();
    void updateProfit();
    void updateDiscountPercent();
    void sellingPriceFromPercent();
    void redrawFigures();

    Kind m_kind;
    PurchaseWidgets::LineFields m_fields;
    QComboBox *m_category = nullptr;
    QComboBox *m_gst = nullptr;
    QComboBox *m_cess = nullptr;
    QComboBox *m_unit = nullptr;
    QCheckBox *m_rouge = nullptr;
    DatePicker *m_expiry = nullptr;
    // The expiry the line holds: what the form opened on, or the day picked since.
    QString m_expiryText;
    QLabel *m_gstLabel = nullptr;
    QLabel *m_margin = nullptr;
    QLabel *m_profit = nullptr;
    bool m_writingPercent = false;
    bool m_writingPrice = false;
};
