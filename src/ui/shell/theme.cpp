/*
 * Defines the shared styles and turns them into what Qt needs: fonts, style sheet fragments,
 * painted boxes and the application palette. The style constants hold plain values and are built
 * before main() runs; font families are looked up only when font(), styleSheet() or apply() is
 * called, as the font database needs a running application.
 */
#include "theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>

namespace Theme {
const TextStyle MyHeadingStyle{QColor::fromRgba(0xFFAFB42B), 18, 700};
const TextStyle verifiedDetailStyle{textColor, 15, 700, 1};
const TextStyle headerTextStyle{Qt::white, 15, 700, 1};
const TextStyle boldTextStyle{Qt::white, 14, 700};
const TextStyle normalTextStyle{QColor(), 14, 400};
const TextStyle appBarTitleStyle{Qt::white, 20, 600, 0, QStringLiteral("ArchivoNarrow")};

const BoxDecoration boxdecorationPayment{listBackground, QColor::fromRgba(0xDD000000), 1, 3};
const BoxDecoration boxdecorationBrown{listBackground, QColor::fromRgba(0xFF795548), 1, 0};

QColor lime(int shade)
{
    switch (shade) {
    case 50: return QColor(0xF9, 0xFB, 0xE7);
    case 100: return QColor(0xF0, 0xF4, 0xC3);
    case 200: return QColor(0xE6, 0xEE, 0x9C);
    case 300: return QColor(0xE0, 0xEB, 0x85);
    case 400: return QColor(0xDC, 0xE7, 0x75);
    case 600: return QColor(0xC0, 0xCA, 0x33);
    case 700: return QColor(0xAF, 0xB4, 0x2B);
    case 800: return QColor(0x9E, 0x9D, 0x24);
    case 900: return QColor(0x82, 0x77, 0x17);
    default: return QColor(0xDC, 0xE7, 0x75);
    }
}

QString BoxDecoration::styleSheet() const
{
    // HexArgb keeps the alpha channel, which a plain colour name would lose. boxdecorationPayment
    // gives "background: #80eeeeee; border: 1px solid #dd000000; border-radius: 3px;".
    QString css = QStringLiteral("background: %1;").arg(fill.name(QColor::HexArgb));
    if (borderWidth > 0)
        css += QStringLiteral(" border: %1px solid %2;").arg(borderWidth).arg(border.name(QColor::HexArgb));
    if (radius > 0)
        css += QStringLiteral(" border-radius: %1px;").arg(radius);
    return css;
}

void BoxDecoration::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its outline, so half of it would fall outside rect. With a 1-pixel
    // border, a 100 by 40 rect becomes a 99 by 39 box starting at 0.5, and the stroke ends on the
    // rect's edges.
    const qreal inset = borderWidth / 2.0;
    const QRectF box = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

QWidget *seperatorView(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setFixedHeight(20);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this the Window colour set below would not be painted for a child widget.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, separatorColor);
    bar->setPalette(palette);
    return bar;
}

namespace {
QString familyOrSystem(const QString &family)
{
    // Once apply() has run, the application font is the body family, so a missing title family
    // falls back to that.
    return QFontDatabase::hasFamily(family) ? family : QApplication::font().family();
}
}

QString bodyFamily()
{
    return familyOrSystem(QStringLiteral("ABeeZee"));
}

QString titleFamily()
{
    return familyOrSystem(QStringLiteral("ArchivoNarrow"));
}

TextStyle TextStyle::withColor(const QColor &c) const
{
    TextStyle s = *this;
    s.color = c;
    return s;
}

TextStyle TextStyle::withPixelSize(int size) const
{
    TextStyle s = *this;
    s.pixelSize = size;
    return s;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle s = *this;
    s.weight = w;
    return s;
}

QFont TextStyle::font() const
{
    QFont f(family.isEmpty() ? bodyFamily() : familyOrSystem(family));
    f.setPixelSize(pixelSize);
    // The cast relies on QFont::Weight using the same scale as the styles, where 700 is bold.
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

QString TextStyle::styleSheet() const
{
    // Unset parts are left out so the label takes them from its surroundings. headerTextStyle
    // gives "font-size: 15px; font-weight: 700; color: #ffffffff; letter-spacing: 1px;".
    QString css = QStringLiteral("font-size: %1px; font-weight: %2;").arg(pixelSize).arg(weight);
    if (!family.isEmpty())
        css += QStringLiteral(" font-family: \"%1\";").arg(familyOrSystem(family));
    if (color.isValid())
        css += QStringLiteral(" color: %1;").arg(color.name(QColor::HexArgb));
    if (letterSpacing != 0)
        css += QStringLiteral(" letter-spacing: %1px;").arg(letterSpacing);
    return css;
}

void apply(QApplication &app)
{
    // Fusion draws from the palette on every platform, so the colours below take effect; a native
    // style may ignore them.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, ZEBRALIGHT);
    p.setColor(QPalette::Button, card);
    p.setColor(QPalette::ButtonText, Qt::black);
    // A button that is off must look off: a press on it does nothing.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9e, 0x9e, 0x9e));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    app.setPalette(p);
    // The family is resolved before setFont, while the fallback is still the application's earlier
    // font.
    QFont f(bodyFamily());
    f.setPixelSize(14);
    app.setFont(f);
}
}
