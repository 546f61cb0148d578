#pragma once

#include "grn/grnrules.h"
#include "records/prn.h"

#include <QFrame>

#include <qcoro/qcorotask.h>

#include <optional>

class Database;
class DatePicker;
class EditTextWithValue;
class PrnPageProvider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

/// "Add Product" of the purchase-return counter: enters a new return line or edits one, with
/// the live margin on the MRP, the profit on the selling price and the discount the selling
/// price gives. "Save  " runs the goods-received checks in order (a negative discount is
/// refused too), names a line without barcode by its name and prices, and writes the line;
/// the dialog closes only once the line is written.
class PrnLineDialog : public QFrame
{
    Q_OBJECT
public:
    /// Opens over the context's window; `localId` -1 adds a line, else edits that line.
    /// Completes with 2 after a save, 0 after the cancel icon.
    static QCoro::Task<int> open(QWidget *context, PrnPageProvider &provider, Database &carts,
                                 std::optional<PrnProduct::Records> record, qint64 localId = -1);

    PrnLineDialog(PrnPageProvider &provider, Database &carts, const std::optional<PrnProduct::Records> &record,
                  qint64 localId, QWidget *parent = nullptr);

    /// What the fields and choices hold now.
    GrnRules::LineForm form() const;
    /// Checks and writes; true when the line was written.
    bool save();

    EditTextWithValue *field(const QString &label) const;
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *gstChoice() const { return m_gst; }
    QComboBox *cessChoice() const { return m_cess; }
    QCheckBox *rougeSwitch() const { return m_rouge; }
    QLabel *gstLabel() const { return m_gstLabel; }
    QLabel *marginLabel() const { return m_margin; }
    QLabel *profitLabel() const { return m_profit; }
    QPushButton *saveButton() const { return m_save; }

    /// The expiry date carried from one dialog to the next in the run ("yyyy-MM-dd").
    static QString &keptExpiryDate();

private:
    void close(int result);
    void updateMargin();
    void updateProfit();
    void updateDiscountPercent();
    void sellingPriceFromPercent();
    void redrawFigures();

    PrnPageProvider &m_provider;
    Database &m_carts;
    qint64 m_localId;
    QList<QPair<QString, EditTextWithValue *>> m_fields;
    QComboBox *m_category;
    QComboBox *m_gst;
    QComboBox *m_cess;
    QCheckBox *m_rouge;
    DatePicker *m_expiry;
    QLabel *m_gstLabel;
    QLabel *m_margin;
    QLabel *m_profit;
    QPushButton *m_save;
    bool m_writingPercent = false;
    bool m_writingPrice = false;
};
