/*
 * Small painted widgets shared by the screens, and a test for widgets that take typing. The frame,
 * the icon button and the dashed line paint themselves from colours and sizes given at
 * construction and work out their geometry from the current size at each paint, so they follow a
 * resize without stored positions.
 */
#include "controls.h"

#include "shell/icons.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

BorderBackgroundView::BorderBackgroundView(const QColor &borderColor, const QColor &fillColor,
                                           QWidget *child, QWidget *parent)
    : QFrame(parent), m_border(borderColor), m_fill(fillColor), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    if (child)
        layout->addWidget(child);
}

void BorderBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_fill);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke inside:
    // at a width of 100 the path runs from 0.5 to 99.5 and the border fills the outermost pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1, 1);
}

SolidRoundBackground::SolidRoundBackground(const QColor &color, const QIcon &icon, QWidget *parent)
    : QWidget(parent), m_color(color), m_icon(icon.isNull() ? QIcon() : Icons::tinted(icon, Qt::white))
{
    setCursor(Qt::PointingHandCursor);
}

QSize SolidRoundBackground::sizeHint() const
{
    return {28, 28};
}

void SolidRoundBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(rect(), 3, 3);
    // Leaves 2 pixels on each side of the shorter dimension: at the hinted 28 by 28 the icon is 24
    // square and moves by 2 both ways to the centre.
    const int side = std::min(width(), height()) - 4;
    const QRect iconRect(0, 0, side, side);
    m_icon.paint(&p, iconRect.translated(rect().center() - iconRect.center()));
}

void SolidRoundBackground::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the widget before release is not a click, which lets the user back out.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

OrderTypeTagView::OrderTypeTagView(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("OrderTypeTag"));
    setStyleSheet(QStringLiteral("#OrderTypeTag { background: black; color: white; font-weight: 700;"
                                 " border-radius: 3px; padding: 2px 6px; }"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

DashedLine::DashedLine(qreal dashHeight, const QColor &color, qreal dashWidth, QWidget *parent)
    : QWidget(parent), m_dashHeight(dashHeight), m_color(color), m_dashWidth(dashWidth)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Rounded up so a fractional dash is not cut off: 1.5 gives a height of 2, and at least 1
    // keeps a very thin line visible.
    setFixedHeight(std::max(1, int(std::ceil(dashHeight))));
}

QSize DashedLine::sizeHint() const
{
    return {100, height()};
}

void DashedLine::paintEvent(QPaintEvent *)
{
    const int count = dashCount();
    if (count == 0)
        return;
    QPainter p(this);
    // Spreads the spare width between the dashes so that the last one ends at the right edge: ten
    // 5-wide dashes over 95 leave 45 for 9 gaps, 5 each. A single dash has no gap, which also
    // avoids dividing by zero, and dashes wider than the widget get 0 rather than a negative gap.
    const qreal gap = count > 1 ? std::max<qreal>(0, (width() - count * m_dashWidth) / (count - 1)) : 0;
    const qreal y = (height() - m_dashHeight) / 2;
    for (int i = 0; i < count; ++i)
        p.fillRect(QRectF(i * (m_dashWidth + gap), y, m_dashWidth, m_dashHeight), m_color);
}

bool takesTypedText(const QWidget *widget)
{
    // Subclasses match too, and a null widget gives false. Both text editors are listed because
    // neither derives from the other. Read-only state is not looked at.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}
