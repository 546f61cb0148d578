#include "cartcells.h"

#include "cartstore/database.h"
#include "common/comman.h"
#include "common/errors.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {
constexpr int cellWidth = 100;

// The bordered box around a cell's number.
QLabel *boxedValue(const QString &text, QWidget *parent)
{
    auto *value = new QLabel(text, parent);
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background: white;"
                                        " border: 1px solid #9E9D24; border-radius: 1px;"
                                        " padding: 4px; }"));
    return value;
}

void layOut(QFrame *cell, QLabel *value, QLabel *suffix)
{
    cell->setFixedWidth(cellWidth);
    cell->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(value);
    row->addWidget(suffix);
    row->addStretch();
    suffix->setVisible(!suffix->text().isEmpty());
}
}

ProductQtyView::ProductQtyView(const QString &openStock, double quantity,
                               const QString &measureUnit, QWidget *parent)
    : QFrame(parent),
      m_value(boxedValue(Comman::numberText(quantity), this)),
      m_suffix(new QLabel(openStock == u"N" ? QString() : Comman::getMeasuringUnit(measureUnit), this))
{
    layOut(this, m_value, m_suffix);
}

QString ProductQtyView::valueText() const
{
    return m_value->text();
}

QString ProductQtyView::suffixText() const
{
    return m_suffix->text();
}

void ProductQtyView::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

ProductMrpView::ProductMrpView(const QString &openStock, double weight, double amount,
                               const QString &measureUnit, QWidget *parent)
    : QFrame(parent), m_value(boxedValue(Comman::numberText(amount), this)), m_suffix(new QLabel(this))
{
    if (openStock != u"N") {
        const QString weightText = weight == 1 ? QString() : Comman::numberText(weight);
        m_suffix->setText(u'/' + weightText + u' ' + Comman::getMeasuringUnit(measureUnit));
    }
    QFont small = m_suffix->font();
    small.setPixelSize(12);
    m_suffix->setFont(small);
    layOut(this, m_value, m_suffix);
}

QString ProductMrpView::valueText() const
{
    return m_value->text();
}

QString ProductMrpView::suffixText() const
{
    return m_suffix->text();
}

void ProductMrpView::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

ProductCountView::ProductCountView(Database &store, qint64 cartNo, QWidget *parent)
    : QLabel(QStringLiteral("0"), parent)
{
    setAlignment(Qt::AlignCenter);
    m_count = store.watchCountProduct(cartNo);
    m_count->subscribe(
        this, [this](qint64 count) { setText(QString::number(count)); },
        [this](std::exception_ptr error) { setText(exceptionText(error)); });
}
