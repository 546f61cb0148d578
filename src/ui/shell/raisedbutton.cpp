/*
 * Draws push buttons as coloured surfaces over a painted shadow, all steered by one Look. The
 * widget is larger than its visible surface: shadowMargins sets aside the room, sizeHint adds it
 * and surfaceRect takes it off again for painting. The subclasses at the end only fill in a Look
 * and hand the rest to RaisedButton.
 */
#include "raisedbutton.h"

#include "shell/icons.h"
#include "shell/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Shared by sizeHint and paintEvent; measuring with one gap or icon size and painting with another
// would clip or shift the label.
constexpr int iconSide = 24;
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 8;
constexpr int iconGap = 6;
}

RaisedButton::RaisedButton(const QString &label, const QIcon &icon, const Look &look,
                           std::function<void()> onPressed, QWidget *parent)
    : QPushButton(label, parent), m_look(look)
{
    // Without an icon m_whiteIcon stays null, which is how sizeHint and paintEvent tell a
    // label-only button.
    if (!icon.isNull())
        m_whiteIcon = Icons::tinted(icon, Qt::white);
    QFont f(Theme::bodyFamily());
    f.setPixelSize(look.labelPixelSize);
    f.setBold(look.bold);
    if (look.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, look.letterSpacing);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so no connection is made for one; `clicked` is still
    // emitted.
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [onPressed] { onPressed(); });
}

QMargins RaisedButton::shadowMargins() const
{
    const int e = m_look.elevation;
    // Integer division rounds the sides up: elevation 2 gives 1 left, 1 top, 1 right and 2 below,
    // elevation 5 gives 3, 2, 3 and 5. This must cover the widest shadow copy in paintEvent, which
    // reaches e / 2 sideways and e down.
    return {(e + 1) / 2, (e + 3) / 4, (e + 1) / 2, e};
}

QRect RaisedButton::surfaceRect() const
{
    return rect().marginsRemoved(shadowMargins());
}

QSize RaisedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    QSize content(fm.horizontalAdvance(text()), text().isEmpty() ? 0 : fm.height());
    if (!m_whiteIcon.isNull()) {
        const int gap = text().isEmpty() ? 0 : iconGap;
        content = QSize(iconSide + gap + content.width(), std::max(iconSide, content.height()));
    }
    // A lone icon makes a 24 × 24 content and a 56 × 40 surface; at elevation 2 the margins bring
    // the hint to 58 × 43.
    QSize surface = content + QSize(2 * horizontalPadding, 2 * verticalPadding);
    surface.setWidth(std::max(surface.width(), m_look.minimumWidth));
    // A set height replaces the content's height even when that is larger, whereas the width is
    // only a minimum.
    if (m_look.height > 0)
        surface.setHeight(m_look.height);
    const QMargins m = shadowMargins();
    return surface + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize RaisedButton::minimumSizeHint() const
{
    return sizeHint();
}

void RaisedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    // Capped at half the height, giving round ends: radius 30 on a surface 42 high becomes 21.
    const qreal r = std::min<qreal>(m_look.radius, surface.height() / 2);
    // Shadow: a few widening, fading copies below the surface.
    const int e = m_look.elevation;
    // Runs from the widest, faintest copy inwards, so the overlapping layers darken towards the
    // surface. At elevation 2 the alphas are 20, then 30.
    for (int i = e; i >= 1; --i) {
        QColor shade(0, 0, 0, 60 / (i + 1));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(surface.adjusted(-i / 2.0, i / 2.0, i / 2.0, i), r + i / 2.0, r + i / 2.0);
    }
    QColor fill = m_look.color;
    // Disabled is tested first, so it wins over the pressed and hover shades.
    if (!isEnabled())
        fill = QColor(0, 0, 0, 30);
    else if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(105);
    p.setBrush(fill);
    p.drawRoundedRect(surface, r, r);
    QRectF labelRect = surface;
    if (!m_whiteIcon.isNull()) {
        // The icon leads its label, the two centred together.
        const int labelWidth = text().isEmpty() ? 0 : iconGap + QFontMetrics(font()).horizontalAdvance(text());
        const qreal left = surface.center().x() - (iconSide + labelWidth) / 2.0;
        const QRect iconRect(int(left), int(surface.center().y() - iconSide / 2.0), iconSide, iconSide);
        m_whiteIcon.paint(&p, iconRect);
        if (text().isEmpty())
            return;
        // QRect::right() is the last column inside the icon, hence the + 1: an icon at x 100 ends
        // at 123 and its label starts at 130. labelWidth includes the gap, which is taken off
        // again here.
        labelRect = QRectF(iconRect.right() + 1 + iconGap, surface.top(), labelWidth - iconGap, surface.height());
    }
    p.setPen(isEnabled() ? m_look.labelColor : QColor(0, 0, 0, 97));
    p.setFont(font());
    p.drawText(labelRect, Qt::AlignCenter, text());
}

MyImageButton::MyImageButton(const QIcon &icon, const QColor &color, std::function<void()> onPressed,
                             QWidget *parent)
    : RaisedButton(QString(), icon, Look{color, 2, 3, 20}, std::move(onPressed), parent)
{}

RoundButtonView::RoundButtonView(const QString &label, const QColor &color,
                                 std::function<void()> onPressed, QWidget *parent)
    : RaisedButton(label, QIcon(), Look{color, 2, 3, 80}, std::move(onPressed), parent)
{}

// Look is filled by position, so reordering its fields would change these buttons. The 200 × 50 is
// the surface; with its shadow the hint is at least 206 × 57.
RoundRectButton::RoundRectButton(const QString &label, const QColor &color,
                                 std::function<void()> onPressed, const QColor &labelColor,
                                 QWidget *parent)
    : RaisedButton(label, QIcon(), Look{color, 5, 5, 200, 50, labelColor, 18, true, 2},
                   std::move(onPressed), parent)
{}

RoundedButton::RoundedButton(const QString &label, const QColor &color,
                             std::function<void()> onPressed, QWidget *parent)
    : RaisedButton(label, QIcon(), Look{color, 5, 30, 200, 42, Qt::white, 18, true, 2},
                   std::move(onPressed), parent)
{}
