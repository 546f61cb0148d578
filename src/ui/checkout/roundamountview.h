#pragma once

#include <QWidget>

class BillingPageProvider;
class QLabel;
class QPushButton;

/// The "RoundOff" button with the counter's round-off text beside it. A press on a verified
/// bill rounds the grand total to the nearest rupee (halves away from zero) or, pressed again,
/// takes the unrounded grand total back from the reply (the counter's `roundedOff` tells which).
/// Every press first keeps only the selected mode's amount and empties the four shared split
/// fields.
class RoundAmountView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundAmountView(BillingPageProvider &counter, QWidget *parent = nullptr);
    void redraw();

    QPushButton *button() const { return m_button; }
    QString roundOffText() const;

    void onPressed();

private:
    void roundOff();

    BillingPageProvider &m_counter;
    QPushButton *m_button;
    QLabel *m_text;
};
