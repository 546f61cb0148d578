#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QPainter;
class QRectF;
class QWidget;

/// The look of the program: one light theme whatever the system's choice, and the named
/// colours and text styles the screens share.
namespace Theme {
inline const QColor primary{0xC0, 0xCA, 0x33};      // lime 600
inline const QColor primaryDark{0xAF, 0xB4, 0x2B};  // lime 700
inline const QColor card{0xDC, 0xE7, 0x75};         // lime 400
inline const QColor secondary{0xF4, 0x51, 0x1E};
/// The lime accent of the shared text field's border and the login button.
inline const QColor accent{0xDC, 0xE7, 0x75};

inline const QColor textColor = QColor::fromRgba(0xBB2B3D4D);
inline const QColor VERIFY_COLOR = QColor::fromRgba(0xFF9E9D24);
inline const QColor BUTTON_COLOR = VERIFY_COLOR;
inline const QColor EDITTEXTBOXCOLOR = QColor::fromRgba(0xFFDAEDF4);
inline const QColor ZEBRALIGHT = QColor::fromRgba(0xFFF9FBE7);
inline const QColor ZEBRADARK = QColor::fromRgba(0xFFE6EE9C);
inline const QColor listBackground = QColor::fromRgba(0x80EEEEEE);
inline const QColor separatorColor = QColor::fromRgba(0xFFEFEBE9);

/// The lime palette by shade (50, 100, ... 900); an unknown shade gives lime 500.
QColor lime(int shade);

/// The app bar: lime background, white foreground, elevation 4, title in appBarTitleStyle.
inline const QColor appBarBackground = primary;
inline const QColor appBarForeground{Qt::white};
inline constexpr int appBarElevation = 4;

/// The short rupee sign U+20B9, whatever the locale.
inline const QString INR_SYM = QStringLiteral("\u20B9");

/// A text style as the screens name them: colour (invalid: taken from the surroundings),
/// size in pixels, weight, letter spacing, font family (empty: the body family).
struct TextStyle
{
    QColor color;
    int pixelSize = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    QString family{};

    /// The same style in another colour, size or weight.
    TextStyle withColor(const QColor &c) const;
    TextStyle withPixelSize(int size) const;
    TextStyle withWeight(int w) const;

    QFont font() const;
    /// The same style as a style sheet fragment for labels.
    QString styleSheet() const;
};

extern const TextStyle MyHeadingStyle;
extern const TextStyle verifiedDetailStyle;
extern const TextStyle headerTextStyle;
extern const TextStyle boldTextStyle;
extern const TextStyle normalTextStyle;
/// "ArchivoNarrow" 20, weight 600, white.
extern const TextStyle appBarTitleStyle;

/// A box look: fill, a border of one width on all sides and a corner radius.
struct BoxDecoration
{
    QColor fill;
    QColor border;
    int borderWidth = 0;
    int radius = 0;

    /// A style sheet body ("background: ...; border: ...;") for a widget's own selector.
    QString styleSheet() const;
    /// Fills and strokes the box inside `rect`.
    void paint(QPainter &painter, const QRectF &rect) const;
};

/// `listBackground` with a 1-pixel #DD000000 border and corner radius 3.
extern const BoxDecoration boxdecorationPayment;
/// `listBackground` with a 1-pixel #FF795548 border and square corners.
extern const BoxDecoration boxdecorationBrown;

/// A bar 20 pixels high across the available width, filled with #FFEFEBE9.
QWidget *seperatorView(QWidget *parent = nullptr);

/// Font families of the theme, falling back to the system's when not installed.
QString bodyFamily();
QString titleFamily();

/// Applies the light palette, fonts and base style sheet to the application.
void apply(QApplication &app);
}
