#pragma once

#include "checkout/paymentmath.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class BillingPageProvider;
class EditTextWithValue;
class QLabel;
class QVBoxLayout;
class TextController;

/// The split amounts: one row per payment mode of the counter, in order, with an amount field
/// (at most 12 characters of "[0-9.-]", carrying the amount formatter), except the row of the
/// selected mode. Every edit stores the row's text as that mode's amount. The first four modes
/// edit the shared split fields; a fifth or later mode keeps a text of its own by mode
/// (PaymentCard::laterModeController), which RoundOff, a change of mode and a refill of the main
/// field leave alone, and a sale's end empties. A field starts empty whenever it
/// is placed anew: when its row reappears after a change of mode, and after the amount fields
/// were hidden.
class RestPayModeView : public QWidget
{
    Q_OBJECT
public:
    /// `cartNo`: the cart whose bill the amounts are taken for.
    RestPayModeView(BillingPageProvider &counter, int cartNo, QWidget *parent = nullptr);
    ~RestPayModeView() override;

    void redraw();

    /// The amount fields shown now, as (mode, text), in order.
    std::vector<PaymentMath::PaymentField> shownFields() const;
    /// The modes whose rows are shown.
    QStringList shownModes() const;
    /// The field of a mode's row, or nullptr.
    EditTextWithValue *field(const QString &mode) const;

private:
    struct Row
    {
        QString mode;
        QWidget *row = nullptr;
        EditTextWithValue *field = nullptr;
        TextController *controller = nullptr;
        bool placed = false;
    };
    void rebuild(const QStringList &modes);

    BillingPageProvider &m_counter;
    int m_cartNo;
    QVBoxLayout *m_column;
    QStringList m_modes;
    std::vector<Row> m_rows;
};
