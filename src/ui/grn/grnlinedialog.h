#pragma once

#include "grn/grnrules.h"
#include "records/grn.h"

#include <QFrame>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class Database;
class DatePicker;
class EditTextWithValue;
class GrnPageProvider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

/// "Add Product" of the GRN counter: enters a new cart line or edits one, with the live
/// margin on the MRP, the profit on the selling price and the discount the selling price
/// gives. "Save  " checks the input in order, makes a free barcode when none is typed and
/// writes the line; a failed write keeps the dialog open.
class GrnLineDialog : public QFrame
{
    Q_OBJECT
public:
    /// Opens over the context's window; `localId` -1 adds a line, else edits that line.
    /// Completes with 2 after a save, 0 after the cancel icon.
    static QCoro::Task<int> open(QWidget *context, GrnPageProvider &provider, Database &carts,
                                 std::optional<GrnProduct::Records> record, qint64 localId = -1);

    GrnLineDialog(GrnPageProvider &provider, Database &carts, const std::optional<GrnProduct::Records> &record,
                  qint64 localId, QWidget *parent = nullptr);

    /// What the fields and choices hold now.
    GrnRules::LineForm form() const;
    QCoro::Task<> save();

    EditTextWithValue *field(const QString &label) const;
    QComboBox *categoryChoice() const { return m_category; }
    QComboBox *gstChoice() const { return m_gst; }
    QComboBox *unitChoice() const { return m_unit; }
    QLabel *gstLabel() const { return m_gstLabel; }
    QLabel *marginLabel() const { return m_margin; }
    QLabel *profitLabel() const { return m_profit; }
    QPushButton *saveButton() const { return m_save; }

    /// Texts carried from one dialog to the next in the run.
    static QString &keptDiscount();
    static QString &keptAlertQuantity();
    static QString &keptExpiryDate();

private:
    void close(int result);
    void updateMargin();
    void updateProfit();
    void updateDiscountPercent();
    void redrawFigures();

    GrnPageProvider &m_provider;
    Database &m_carts;
    qint64 m_localId;
    QList<QPair<QString, EditTextWithValue *>> m_fields;
    QComboBox *m_category;
    QComboBox *m_gst;
    QComboBox *m_cess;
    QComboBox *m_unit;
    QCheckBox *m_rouge;
    DatePicker *m_expiry;
    QLabel *m_gstLabel;
    QLabel *m_margin;
    QLabel *m_profit;
    QPushButton *m_save;
    bool m_saving = false;
    bool m_writingPercent = false;
};
