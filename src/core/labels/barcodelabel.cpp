#include "labels/barcodelabel.h"

#include "common/comman.h"
#include "common/errors.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {
constexpr double twinWidth = 283.465;
constexpr double twinHeight = 85.0395;
constexpr double labelMargin = 14.173228346456694; // 5 mm
constexpr int pictureWidth = 800;
constexpr int pictureHeight = 200;
constexpr int digitsHeight = 20; // room under the bars for the 14-pixel digits

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

QFont labelFont(double pointSize)
{
    QFont font;
    font.setPointSizeF(pointSize);
    return font;
}

// `barcode` as a Code 128 symbol with its bars laid out as rectangles. Throws PosError with
// zint's message when the text cannot be encoded.
std::unique_ptr<zint_symbol, SymbolDeleter> encoded(const QString &barcode)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw PosError(QStringLiteral("Out of memory for the barcode."));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = barcode.toUtf8();
    int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                int(data.size()));
    if (error < ZINT_ERROR)
        error = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (error >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->width <= 0)
        throw PosError(QString::fromLatin1(symbol->errtxt));
    return symbol;
}

// A label printer's dot: the coarsest of the printers labels go to prints 203 to the inch.
constexpr double dot = 72.0 / 203;
// The white a scanner needs each side of the bars to find where they start, in modules.
constexpr int quietZone = 10;

// Where a size's bars go: within `box`, on a label `room` wide that holds them and their quiet
// zones. A one-column label's bars stay inside its margins, which give their quiet zones; each
// twin label holds its bars and their quiet zones in its own 140 pt.
struct BarRoom
{
    double box;
    double room;
};

double oneColumnWidth(const QString &size)
{
    return size == BarcodeLabel::size58x100 ? 161.5748031496063 : 226.7716535433071;
}

BarRoom barRoomOf(double pageWidth)
{
    return {std::min(200.0, pageWidth - 2 * labelMargin), pageWidth};
}

constexpr BarRoom twinBarRoom{140, 140};

BarRoom barRoom(const QString &size)
{
    if (size == BarcodeLabel::size58x100 || size == BarcodeLabel::size80x100)
        return barRoomOf(oneColumnWidth(size));
    return twinBarRoom;
}

// The printer dots each module of a symbol `modules` wide takes in `where`, or none when it
// cannot be printed to scan there.
//
// Scanners tell bars apart by their widths relative to each other, so every module must come
// out the same whole number of a 203-dpi printer's dots; at 300 dpi two or more such dots make
// a module of nearly three dots or more, where the rounding of its edges no longer matters. One
// dot (0.125 mm) is finer than most scanners read off a thermal head, so two is the least; the
// widest that fits the box with full quiet zones on the label reads best.
std::optional<int> moduleDots(int modules, const BarRoom &where)
{
    const int inBox = int(std::floor(where.box / (modules * dot)));
    const int withQuietZones = int(std::floor(where.room / ((modules + 2 * quietZone) * dot)));
    const int dots = std::min(inBox, withQuietZones);
    if (dots < 2)
        return std::nullopt;
    return dots;
}

// `barcode`'s bars drawn as filled rectangles, centred across `where.box` from `left`, `top`,
// `height` high. A printer puts each edge on its own dots, where a scaled picture would be
// resampled into smeared bars; the bars start on a dot's edge, so every edge falls on one.
// Their height is free for a scanner. Throws PosError when they cannot scan there.
void drawBars(QPainter &painter, const QString &barcode, double boxLeft, double top, double height,
              const BarRoom &where)
{
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol = encoded(barcode);
    const zint_vector &vector = *symbol->vector;
    const std::optional<int> dots = moduleDots(symbol->width, where);
    if (!dots)
        throw PosError(QStringLiteral("The barcode is too long to scan on this label."));
    const double module = *dots * dot;
    const double unit = module * symbol->width / vector.width; // points per vector unit
    const double left = std::round((boxLeft + (where.box - symbol->width * module) / 2) / dot) * dot;
    const double barsHeight = height * (pictureHeight - digitsHeight) / pictureHeight;
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        painter.fillRect(QRectF(left + r->x * unit, top, r->width * unit, barsHeight), Qt::black);
}

// One page of the given size, drawn by `draw` with the painter in points from the page's
// top-left corner. A QPdfWriter rounds custom sizes to whole points.
QByteArray onePage(double width, double height, const std::function<void(QPainter &)> &draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter(&writer);
        if (!painter.isActive())
            throw PosError(QStringLiteral("The label document could not be started."));
        draw(painter);
    }
    return bytes;
}

// Metrics at 72 dots per inch, the resolution the label pages are drawn at, so that a
// font's height is in points whatever the screen.
const QPaintDevice &pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB888);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

struct SplitFit
{
    double pointSize;
    QString left;
    double leftWidth;
};

// The largest size from `size` down to 5 pt in half points at which both texts fit in `width`
// with a 4 pt gap; below that the left text is elided at 5 pt.
SplitFit fitSplit(const QString &left, const QString &right, double width, double size)
{
    constexpr double gap = 4;
    for (double pt = size; pt >= 5; pt -= 0.5) {
        const QFontMetricsF metrics(labelFont(pt), &pointDevice());
        const double rightWidth = metrics.horizontalAdvance(right);
        if (metrics.horizontalAdvance(left) + gap + rightWidth <= width)
            return {pt, left, width - rightWidth - gap};
    }
    const QFontMetricsF metrics(labelFont(5), &pointDevice());
    const double leftWidth = std::max(0.0, width - metrics.horizontalAdvance(right) - gap);
    return {5, metrics.elidedText(left, Qt::ElideRight, leftWidth), leftWidth};
}

double textHeight(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font, &pointDevice());
    return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text)
        .height();
}
}

QStringList BarcodeLabel::sizes()
{
    return {size80x100, size58x100, size100x25};
}

BarcodeLabel::JobPage BarcodeLabel::jobPage(const QString &size)
{
    if (size == size100x25)
        return {twinWidth, twinHeight};
    return {twinWidth, std::nullopt};
}

int BarcodeLabel::copiesFromText(const QString &text)
{
    bool ok = false;
    const int copies = text.toInt(&ok);
    return ok ? copies : 0;
}

QImage BarcodeLabel::drawBarcode(const QString &barcode)
{
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol = encoded(barcode);
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Whole pixels per module keep every bar as wide as its neighbours of the same width,
    // which scanners need; the symbol is centred in what is left.
    const zint_vector &vector = *symbol->vector;
    const double unit = std::max(1.0, std::floor(double(pictureWidth) / vector.width));
    const double left = std::floor((pictureWidth - vector.width * unit) / 2);
    const double barsHeight = pictureHeight - digitsHeight;
    const double yScale = barsHeight / vector.height;
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next) {
        painter.fillRect(QRectF(left + std::round(r->x * unit), r->y * yScale,
                                std::round(r->width * unit), r->height * yScale),
                         Qt::black);
    }
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(14);
    painter.setFont(digits);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, barsHeight, pictureWidth, digitsHeight), Qt::AlignCenter, barcode);
    return image;
}

QByteArray BarcodeLabel::oneColumnLabel(const LabelTexts &texts, double pageWidth)
{
    const double width = pageWidth - 2 * labelMargin;
    struct Line
    {
        QString text;
        double size;
    };
    const Line lines[] = {{texts.barcode, 8},
                          {texts.productName, 10},
                          {QStringLiteral("Exp date : ") + texts.expiryDate, 10},
                          {QStringLiteral("MRP : ") + texts.mrp + QStringLiteral(" rs"), 10}};
    const double pictureHeightPt = 20;
    double height = 2 * labelMargin + pictureHeightPt;
    for (const Line &line : lines)
        height += textHeight(line.text, labelFont(line.size), width);

    return onePage(pageWidth, std::ceil(height), [&](QPainter &painter) {
        double y = labelMargin;
        const BarRoom where = barRoomOf(pageWidth);
        drawBars(painter, texts.barcode, labelMargin + (width - where.box) / 2, y, pictureHeightPt, where);
        y += pictureHeightPt;
        for (const Line &line : lines) {
            const QFont font = labelFont(line.size);
            const double h = textHeight(line.text, font, width);
            painter.setFont(font);
            painter.drawText(QRectF(labelMargin, y, width, h), Qt::AlignHCenter | Qt::TextWordWrap,
                             line.text);
            y += h;
        }
    });
}

QByteArray BarcodeLabel::twinLabel(const LabelTexts &texts)
{
    return onePage(twinWidth, twinHeight, [&](QPainter &painter) {
        const QFont font = labelFont(8);
        painter.setFont(font);
        const double labelW = 140, labelH = 62;
        // The column's children, 59 pt together, centred in the label's 62.
        const double top = (twinHeight - labelH) / 2 + (labelH - 59) / 2;
        for (const double x : {0.0, twinWidth - labelW}) {
            double y = top;
            const double inner = x + (labelW - 120) / 2;
            auto centred = [&](const QString &text, double h) {
                painter.drawText(QRectF(inner, y, 120, h), Qt::AlignCenter, text);
                y += h;
            };
            // Two texts on one line, the right one flush right: the row's font shrinks until
            // both fit with a gap, so a long date never runs into "Qty: 1pc".
            auto split = [&](const QString &left, const QString &right, double h) {
                const SplitFit fit = fitSplit(left, right, 120, 8);
                painter.setFont(labelFont(fit.pointSize));
                painter.drawText(QRectF(inner, y, fit.leftWidth, h), Qt::AlignLeft | Qt::AlignVCenter, fit.left);
                painter.drawText(QRectF(inner, y, 120, h), Qt::AlignRight | Qt::AlignVCenter, right);
                painter.setFont(font);
                y += h;
            };
            centred(texts.shopName, 8);
            centred(texts.productName, 8);
            split(QStringLiteral("Exp date : ") + texts.expiryDate, QStringLiteral("Qty: 1pc"), 8);
            split(QStringLiteral("MRP: ") + texts.mrp + QStringLiteral(" rs"),
                  QStringLiteral("SP: ") + texts.sellingPrice + QStringLiteral(" rs"), 9);
            drawBars(painter, texts.barcode, x, y, 18, twinBarRoom);
            y += 18;
            centred(texts.barcode, 8);
        }
    });
}

std::optional<QSizeF> BarcodeLabel::pageSizeOf(const QByteArray &pdf)
{
    static const QRegularExpression mediaBox(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(pdf));
    if (!match.hasMatch())
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> read = Comman::tryParseAmount(match.captured(i + 1));
        if (!read)
            return std::nullopt;
        v[i] = *read;
    }
    return QSizeF(v[2] - v[0], v[3] - v[1]);
}

QStringList BarcodeLabel::sizesCarrying(const QString &barcode)
{
    const int modules = encoded(barcode)->width;
    QStringList carrying;
    for (const QString &size : sizes()) {
        if (moduleDots(modules, barRoom(size)))
            carrying << size;
    }
    return carrying;
}

std::optional<QString> BarcodeLabel::refusal(const QString &size, const QString &barcode)
{
    if (moduleDots(encoded(barcode)->width, barRoom(size)))
        return std::nullopt;
    const QString shown = size == size58x100 || size == size80x100 ? size : size100x25;
    const QStringList carrying = sizesCarrying(barcode);
    const QString why = QStringLiteral("The barcode %1 is too long to scan on %2 labels.").arg(barcode, shown);
    if (carrying.isEmpty())
        return why + QStringLiteral(" No label size carries it: the product needs a shorter barcode.");
    return why + QStringLiteral(" Print it on ") + carrying.join(QStringLiteral(" or ")) + u'.';
}

QByteArray BarcodeLabel::document(const QString &size, const LabelTexts &texts)
{
    if (const std::optional<QString> why = refusal(size, texts.barcode))
        throw PosError(*why);
    if (size == size58x100 || size == size80x100)
        return oneColumnLabel(texts, oneColumnWidth(size));
    return twinLabel(texts);
}
