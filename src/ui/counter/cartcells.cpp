/*
 * Builds the cells of a cart row, each a boxed figure with an optional suffix, and a label that
 * shows a cart's line count. The quantity and price cells only turn their numbers into two texts
 * and pass them to the base cell, which does the layout, the sizing and the tap. The count label
 * stands apart from them: it subscribes to a query on the store and rewrites its text with each
 * result.
 */
#include "cartcells.h"

#include "cartstore/database.h"
#include "common/comman.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "shell/controls.h"
#include "shell/elidedlabel.h"
#include "shell/figurelabel.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLayout>

#include <algorithm>
#include <QMouseEvent>

namespace {
constexpr int cellWidth = 100;

// Only an exact "N" drops the suffix; any other flag, an empty one included, keeps it.
QString unitSuffix(const QString &openStock, const QString &text)
{
    return openStock == u"N" ? QString() : text;
}
}

CartCell::CartCell(const QString &value, const QString &suffix, int suffixPixelSize, QWidget *parent)
    : QFrame(parent), m_value(new FigureLabel(value)), m_suffix(new ElidedLabel(suffix, this))
{
    setCursor(Qt::PointingHandCursor);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The quantity cell passes 0 and so keeps the label's own font; the price cell passes 12.
    if (suffixPixelSize > 0) {
        QFont font = m_suffix->font();
        font.setPixelSize(suffixPixelSize);
        m_suffix->setFont(font);
    }
    m_suffix->setVisible(!suffix.isEmpty());
    // The unit takes what the figure leaves: whole where the row has room ("/500.0 Gram"),
    // else cut with "…". The figure is whole too, drawn smaller where even the column is too
    // narrow for it, so that a long figure never widens the row.
    m_suffix->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_suffix->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(new BorderBackgroundView(Theme::VERIFY_COLOR, Qt::white, m_value, this));
    row->addWidget(m_suffix, 1);
}

QSize CartCell::sizeHint() const
{
    // The column's width, or more where a long unit follows the figure.
    const QWidget *box = m_value->parentWidget();
    int width = box->sizeHint().width();
    // Asks isHidden(), not isVisible(), because a layout also asks for the size before the cell is
    // on screen, when isVisible() is still false. A box of 60 with a suffix of 70 gives 60 + 2 +
    // 70 = 132; the box alone gives the column's 100.
    if (!m_suffix->isHidden())
        width += layout()->spacing() + m_suffix->sizeHint().width();
    return QSize(std::max(width, cellWidth), QFrame::sizeHint().height());
}

QSize CartCell::minimumSizeHint() const
{
    // Never more than the column: a longer figure shrinks into it.
    return QSize(std::min(m_value->parentWidget()->minimumSizeHint().width(), cellWidth),
                 QFrame::minimumSizeHint().height());
}

QString CartCell::valueText() const
{
    return m_value->text();
}

QString CartCell::suffixText() const
{
    return m_suffix->text();
}

void CartCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // sliding off the cell cancels the tap.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

ProductQtyView::ProductQtyView(const QString &openStock, double quantity,
                               const QString &measureUnit, QWidget *parent)
    : CartCell(MoneyFormat::quantityText(quantity),
               unitSuffix(openStock, Comman::getMeasuringUnit(measureUnit)), 0, parent)
{
}

ProductMrpView::ProductMrpView(const QString &openStock, double weight, double amount,
                               const QString &measureUnit, QWidget *parent)
    : CartCell(MoneyFormat::amountText(amount),
               unitSuffix(openStock, u'/' + (weight == 1 ? QString() : MoneyFormat::quantityText(weight))
                                         + u' ' + Comman::getMeasuringUnit(measureUnit)),
               12, parent)
{
}

ProductCountView::ProductCountView(Database &store, qint64 cartNo, QWidget *parent)
    : QLabel(QStringLiteral("0"), parent)
{
    setAlignment(Qt::AlignCenter);
    // The member shares ownership of the query, which keeps it alive as long as the label.
    m_count = store.watchCountProduct(cartNo);
    m_count->subscribe(
        this, [this](qint64 count) { setText(QString::number(count)); },
        [this](std::exception_ptr error) { setText(exceptionText(error)); });
}
