#pragma once

#include <QWidget>

class BillingPageProvider;
class QComboBox;

/// The payment mode of the main amount field: "Cash" and then the payment modes of the
/// counter's session record, in its order. Choosing a mode makes the main field's text the
/// only amount of the payment map, under the new mode, and empties the four shared split
/// fields; the due amount is left to the card's next redraw.
class DropDownButton : public QWidget
{
    Q_OBJECT
public:
    explicit DropDownButton(BillingPageProvider &counter, QWidget *parent = nullptr);
    void redraw();

    QComboBox *comboBox() const { return m_box; }
    void choose(const QString &mode);

private:
    BillingPageProvider &m_counter;
    QComboBox *m_box;
};
