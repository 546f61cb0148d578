/*
 * Paints a figure in a font shrunk step by step until it fits the label's width, down to half
 * size, and only then cuts it with an ellipsis. The font and the drawn text are derived from the
 * current font, text and width on each call and never cached, so painting, tooltip and size checks
 * agree.
 */
#include "figurelabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// `font` scaled by `scale`, in the unit it was given in.
QFont scaled(QFont font, double scale)
{
    // pixelSize() is -1 for a font set in points. Both branches round down, so apart from the
    // lower limit of 1 the result never exceeds the scaled size: 13 at 0.7 gives 9.1, so 9 pixels,
    // or 36.4 quarters, so 9 points.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    else
        font.setPointSizeF(std::max(1.0, std::floor(font.pointSizeF() * scale * 4) / 4));
    return font;
}

int advance(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}
}

FigureLabel::FigureLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

QFont FigureLabel::shownFont() const
{
    const QFont full = font();
    const int room = contentsRect().width();
    const int needed = advance(full, text());
    if (needed <= room || needed == 0)
        return full;
    // The first guess from the ratio of the widths, then smaller steps until it fits: glyph
    // widths do not scale exactly with the size.
    double scale = std::max(smallestScale, double(room) / needed);
    // With 80 of room and 100 needed the scale starts at 0.8 and steps to 0.78, 0.76 and so on;
    // with 30 of room it starts at 0.5 and the loop never runs.
    QFont candidate = scaled(full, scale);
    while (scale > smallestScale && advance(candidate, text()) > room) {
        scale = std::max(smallestScale, scale - 0.02);
        candidate = scaled(full, scale);
    }
    return candidate;
}

QString FigureLabel::shownText() const
{
    return QFontMetrics(shownFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool FigureLabel::isShrunk() const
{
    return shownFont() != font();
}

bool FigureLabel::showsWhole() const
{
    const QFont shown = shownFont();
    return shownText() == text() && advance(shown, text()) <= contentsRect().width();
}

QSize FigureLabel::minimumSizeHint() const
{
    // Room for a few digits: the figure shrinks to the column, the column never grows to it.
    const QMargins m = contentsMargins();
    const QSize plain = QLabel::minimumSizeHint();
    const int fewDigits = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + m.left() + m.right();
    // A figure narrower than four digits keeps its own smaller minimum.
    return QSize(std::min(fewDigits, plain.width()), plain.height());
}

void FigureLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    drawFrame(&painter);
    painter.setFont(shownFont());
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

bool FigureLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isShrunk() || shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here, so QLabel does not see it; when the label has a tooltip of its own, the
        // event goes to QLabel instead.
        return true;
    }
    return QLabel::event(event);
}
