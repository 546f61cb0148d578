#include "theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace Theme {
const TextStyle MyHeadingStyle{QColor::fromRgba(0xFFAFB42B), 18, 700};
const TextStyle verifiedDetailStyle{textColor, 15, 700, 1};
const TextStyle headerTextStyle{Qt::white, 15, 700, 1};
const TextStyle boldTextStyle{Qt::white, 14, 700};
const TextStyle normalTextStyle{QColor(), 14, 400};

namespace {
QString familyOrSystem(const QString &family)
{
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

QFont TextStyle::font() const
{
    QFont f(bodyFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

QString TextStyle::styleSheet() const
{
    QString css = QStringLiteral("font-size: %1px; font-weight: %2;").arg(pixelSize).arg(weight);
    if (color.isValid())
        css += QStringLiteral(" color: %1;").arg(color.name(QColor::HexArgb));
    if (letterSpacing != 0)
        css += QStringLiteral(" letter-spacing: %1px;").arg(letterSpacing);
    return css;
}

void apply(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, ZEBRALIGHT);
    p.setColor(QPalette::Button, card);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    app.setPalette(p);
    QFont f(bodyFamily());
    f.setPixelSize(14);
    app.setFont(f);
}
}
