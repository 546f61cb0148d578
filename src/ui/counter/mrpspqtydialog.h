#pragma once

#include <QFrame>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class BillingPageProvider;
class EditTextWithValue;
class QLabel;

/// What the quantity/MRP/SP dialog edits, taken from one cart line.
struct MrpSpQtyTotalArg
{
    MrpSpQtyTotalArg(const QString &openStock, double mrp, double quantity, double sp, double weight)
        : mrp(mrp), quantity(quantity), sp(sp), weight(weight), loose(openStock == u"Y")
    {
    }

    double mrp;
    double quantity;
    double sp;
    double weight;
    /// A loose line (open stock "Y"): its quantity is a weight and may take a point.
    bool loose;
};

/// The card of the quantity/MRP/SP dialog: titles and values of QTY, MRP, SP and TOTAL, one
/// input for the chosen field, "Cancel" and "Save". Each edit of the input is checked and
/// applied at once: a quantity or MRP must be above 0, an SP above 0 and not above the MRP.
class MrpSpQtyDialog : public QFrame
{
    Q_OBJECT
public:
    /// Field types.
    static constexpr int mrpField = 11;
    static constexpr int spField = 22;
    static constexpr int qtyField = 33;

    /// `context` is where its messages show.
    MrpSpQtyDialog(const MrpSpQtyTotalArg &arg, int fieldType, QWidget *context,
                   QWidget *parent = nullptr);

    double mrp() const { return m_mrp; }
    double sp() const { return m_sp; }
    double quantity() const { return m_quantity; }
    /// Quantity ÷ weight (loose lines only) × SP.
    double total() const;
    int currentField() const { return m_field; }
    EditTextWithValue *input() const { return m_input; }
    /// The value line: quantity, MRP, SP and total as shown.
    QStringList valueTexts() const;

    /// Makes the field current and puts its value into the input.
    void chooseField(int fieldType);
    /// Checks an edit of the input and applies it to the current field.
    void onInputChanged(const QString &text);
    /// Whether the values may be saved; tells the cashier why not.
    bool checkSave();

Q_SIGNALS:
    void cancelRequested();
    void saveRequested();

private:
    void placeInput();
    void refresh();

    QWidget *m_context;
    double m_mrp;
    double m_sp;
    double m_quantity;
    double m_weightFactor;
    bool m_loose;
    int m_field;
    QLabel *m_bars[3];
    QLabel *m_values[4];
    QWidget *m_inputHolder;
    EditTextWithValue *m_input = nullptr;
};

namespace MrpSpDialog {
/// Shows the dialog over the context's window on the field given (a tap beside it does not
/// close it). Save closes the dialog, stores MRP, quantity and SP in the counter state holder
/// (setAllQtyDialogMrpSpQtyValue) and runs `onSave`; Cancel closes it. Completes with the
/// argument, unchanged, once closed.
QCoro::Task<MrpSpQtyTotalArg> getDialogMrpSpQty(QWidget *context, BillingPageProvider &provider,
                                                std::function<void()> onSave, int fieldType,
                                                MrpSpQtyTotalArg arg);
}
