/*
 * Builds the money panels of a bill as plain widgets. Each public function first gets ready-made
 * texts from OrderFigures, then opens a box with panel() and fills its column through label() and
 * row(). Nothing is calculated here: an optional figure that is not set simply has no row. With a
 * null parent the caller owns the returned box.
 */
#include "orderdetailpanels.h"

#include "orders/orderfigures.h"
#include "shell/controls.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *label(const QString &text, QWidget *parent, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(align);
    l->setStyleSheet((bold ? Theme::normalTextStyle.withWeight(700) : Theme::normalTextStyle).styleSheet());
    return l;
}

// The caption takes all the stretch, which pushes the value to the right edge.
void row(QVBoxLayout *column, QWidget *parent, const QString &caption, const QString &value)
{
    auto *line = new QHBoxLayout;
    line->addWidget(label(caption, parent), 1);
    line->addWidget(label(value, parent, false, Qt::AlignRight | Qt::AlignVCenter));
    column->addLayout(line);
}

// Hands back two things: the box as the result and its layout through `column`, which callers
// leave unset until this call.
QWidget *panel(QWidget *parent, QVBoxLayout *&column)
{
    auto *box = new QWidget(parent);
    column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 8);
    return box;
}
}

QWidget *OrderDetailPanels::paymentLayoutView(const OrderHistoryModel::Order &order, QWidget *parent)
{
    // Read before any widget is made, so a figure that throws leaves no half-built panel under the
    // parent.
    const OrderFigures::PricePanel f = OrderFigures::pricePanel(order);
    QVBoxLayout *column;
    QWidget *box = panel(parent, column);
    box->setObjectName(QStringLiteral("priceDetail"));
    column->addWidget(label(QStringLiteral("Price detail"), box, true));
    row(column, box, QStringLiteral("Total : "), f.total);
    if (f.discount)
        row(column, box, QStringLiteral("Discount: "), *f.discount);
    if (f.roundoff)
        row(column, box, QStringLiteral("Roundoff: "), *f.roundoff);
    if (f.taxExc)
        row(column, box, QStringLiteral("Tex (exc)"), *f.taxExc);
    column->addWidget(new DashedLine(1, Qt::black, 5, box));
    row(column, box, QStringLiteral("Total Price"), f.totalPrice);
    // The old balance and the grand total appear together or not at all.
    if (f.oldBalance) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(QStringLiteral("Old Balance :"), box), 6);
        const QString icon = f.icon == OrderFigures::PricePanel::Icon::minus  ? QStringLiteral("\u2212")
                             : f.icon == OrderFigures::PricePanel::Icon::plus ? QStringLiteral("+")
                                                                              : QString();
        // The sign has its own label, which is added even when the icon is neither plus nor minus,
        // so the 6:10:1 split of the line stays the same.
        line->addWidget(label(icon, box, false, Qt::AlignRight | Qt::AlignVCenter), 10);
        line->addWidget(label(f.oldBalanceValue, box, false, Qt::AlignRight | Qt::AlignVCenter), 1);
        column->addLayout(line);
        column->addSpacing(2);
        row(column, box, QStringLiteral("Grand Total"), f.grandTotal);
    }
    return box;
}

QWidget *OrderDetailPanels::gstDetailsLayoutView(const OrderHistoryModel::Order &order, QWidget *parent)
{
    const auto rows = OrderFigures::gstPanel(order);
    // Callers must check for null; returning before panel() means no empty box is left in the
    // parent.
    if (rows.empty())
        return nullptr;
    QVBoxLayout *column;
    QWidget *box = panel(parent, column);
    box->setObjectName(QStringLiteral("gstDetails"));
    column->addWidget(label(QStringLiteral("GST Details"), box, true, Qt::AlignCenter));
    auto *grid = new QGridLayout;
    const QStringList heads{QStringLiteral("ItemValue"), QStringLiteral("CGST"), QStringLiteral("SGST"),
                            QStringLiteral("TAX")};
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(label(heads[c], box, true, Qt::AlignCenter), 0, c);
        grid->setColumnStretch(c, 1);
    }
    // Grid row 0 holds the heads, so two tax rows land in grid rows 1 and 2. The cells must keep
    // the order of `heads`, since only the column index ties them together.
    int r = 1;
    for (const auto &g : rows) {
        const QStringList cells{g.itemValue, g.cgst, g.sgst, g.tax};
        for (int c = 0; c < 4; ++c)
            grid->addWidget(label(cells[c], box, false, Qt::AlignCenter), r, c);
        ++r;
    }
    column->addLayout(grid);
    return box;
}

QWidget *OrderDetailPanels::paymentModeLayoutView(const OrderHistoryModel::Order &order, QWidget *parent)
{
    const OrderFigures::PaymentModePanel f = OrderFigures::paymentModePanel(order);
    QVBoxLayout *column;
    QWidget *box = panel(parent, column);
    box->setObjectName(QStringLiteral("paymentMode"));
    column->addWidget(label(QStringLiteral("PAYMENT MODE"), box, true, Qt::AlignCenter));
    row(column, box, QStringLiteral("Paid : At Counter"), f.paidText);
    // The second line exists only when the figures supply a caption for the difference.
    if (f.label)
        row(column, box, *f.label, f.difference);
    return box;
}
