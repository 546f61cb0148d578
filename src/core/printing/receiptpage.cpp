/*
 * Builds a receipt as a list of lines and draws it on a page as tall as its content needs. Bill,
 * shop texts and switches go through one builder, which takes the differences between the rolls
 * from a table of sizes, widths and labels and appends lines in print order. Measuring and drawing
 * then walk those lines separately, so both must choose the same font, wrap mode and cell widths.
 * For a PDF the height is measured first, because the page size has to be set before painting
 * starts.
 */
#include "printing/receiptpage.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "printing/inclusivegstcalculation.h"
#include "printing/receiptcolumn.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// Fine enough for the PDF and for measuring text the same way before the page exists.
constexpr int pdfResolution = 1200;

QFont receiptFont(double size, bool bold)
{
    // The receipts' one face: a plain sans serif with the Helvetica metrics thermal layouts
    // are made for.
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// Points in one device unit: 72 / 1200 = 0.06 at 1200 dpi. Widths use this vertical figure too, so
// the device needs equal resolution on both axes.
double toPoints(const QPaintDevice &device) { return 72.0 / device.logicalDpiY(); }

QString num(double v) { return Comman::numberText(v); }
// Figures the bill computed (a price times a quantity, sums) carry binary tails such as
// 99.89999999999999; the roll shows them as the counter does, to the paisa and the gram.
QString money(double v) { return MoneyFormat::amountText(v); }
QString qty(double v) { return MoneyFormat::quantityText(v); }

bool on(const QString &flag) { return flag == QLatin1String("Y"); }

// A cell wraps between words. A word wider than its whole cell (a long figure such as
// 1234567.87 in a narrow amount column) is broken inside instead: printed whole over two lines,
// never running on under the next cell where both become unreadable.
int cellWrap(const QString &text, const QFontMetricsF &fm, double width)
{
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > width)
            return Qt::TextWrapAnywhere;
    }
    return Qt::TextWordWrap;
}

[[noreturn]] void missing(const char *what)
{
    throw PosError(QStringLiteral("Receipt: no %1").arg(QLatin1String(what)));
}

// Only absence fails here; a present but empty text passes. The reference points into the caller's
// optional and is valid only as long as that is.
const QString &required(const std::optional<QString> &value, const char *what)
{
    if (!value)
        missing(what);
    return *value;
}

/// What sets the two rolls apart; everything else is the same column of lines.
struct Roll
{
    bool narrow;
    double width;
    double margins[4];
    int nameWidth;
    int headerWidth;
    int ruleWidth;
    double shopNameGap;
    double headerOneGap;
    double bodySize;
    double itemSize;
    double creditSize;
    double trailerSize;
    double gstSize;
    QString subTotal, taxExc, instantDis, oldCredit, oldExtra, netInvoice, gstTitle;
    // Relative widths of name, quantity, MRP, SP and total. Only the cells actually added are
    // summed, so a hidden column's share goes to the others: with MRP and SP off, {2, 1, 1, 1, 1}
    // leaves 2 + 1 + 1 = 4 and the name gets half the width instead of a third.
    int itemWeights[5];
    int gstWeights[4];
};

Roll roll80()
{
    const double m = 5 * pointsPerMm;
    // The values follow the field order of Roll, so a field added or moved there must be matched
    // here and in roll58(); neighbouring numbers would otherwise shift without an error.
    return Roll{false, 80 * pointsPerMm, {m, m, m, m}, 41, 41, 41, 0, 10, 9, 9, 10, 10, 9,
                QStringLiteral("    SUB TOTAL : "), QStringLiteral("       Tax  exc    : "),
                QStringLiteral("  INSTANT DIS : "), QStringLiteral("  Old Credit: "),
                QStringLiteral(" Old Extra : "), QStringLiteral("  NET INVOICE : "),
                QStringLiteral("GST Detail"), {2, 1, 1, 1, 1}, {5, 3, 3, 4}};
}

Roll roll58()
{
    return Roll{true, 57 * pointsPerMm, {0, 0, 5, 0}, 26, 31, 26, 5, 5, 8, 7, 9, 9, 7,
                QStringLiteral("      SUB TOTAL : "), QStringLiteral("         Tax exc   : "),
                QStringLiteral("     INSTANT DIS : "), QStringLiteral("         Old Due: "),
                QStringLiteral("      Old Extra : "), QStringLiteral("    NET INVOICE VALUE: "),
                QStringLiteral("GST Detail       "), {2, 1, 1, 1, 2}, {2, 1, 1, 2}};
}

ReceiptPage buildPage(const ReceiptData &data, const Roll &roll)
{
    const ReceiptSettings &s = data.settings;
    const CounterReceiptSwitches &counter = data.counter;
    const CheckoutResponse &reply = data.bill.reply;
    const ReceiptFigures &figures = data.bill.figures;
    const QString rule(roll.ruleWidth, QLatin1Char('*'));
    const double ruleSize = 12;
    ReceiptColumn c;

    if (on(s.logoprint)) {
        // A stored logo that no longer loads must not cost the customer the receipt.
        QImage logo;
        if (logo.loadFromData(s.logoBytes()))
            c.image(std::move(logo));
    }
    if (roll.shopNameGap > 0)
        c.gap(roll.shopNameGap);
    c.text(OnDoneBottomLayout::addMargin(data.shop.name, roll.nameWidth), 12);

    c.gap(roll.headerOneGap);
    c.shopHeader(s, roll.headerWidth);

    c.gap(5);
    c.text(required(data.shop.address, "shop address"), roll.bodySize);
    if (counter.printContactNumber)
        c.text(QStringLiteral("Contact : ") + s.contactText(), roll.bodySize);
    // This line follows the counter's copy of the switch, while the tax table further down follows
    // the text in the settings, so either can be printed without the other.
    if (counter.printGst)
        c.text(QStringLiteral("GST : ") + required(data.shop.gstNo, "shop GST number"), roll.bodySize);
    c.text(QStringLiteral("Date : ") + required(reply.date, "bill date"), roll.bodySize);
    c.text(QStringLiteral("Bill No : ") + required(reply.orderId, "bill number"), roll.bodySize);
    c.gap(3);
    c.text(rule, ruleSize);

    c.gap(3);
    if (reply.customer_name) {
        const QString trimmed = reply.customer_name->trimmed();
        // "null" is how the local checkout names a customer it has just created: no name,
        // on either roll.
        const bool hidden = trimmed == QLatin1String("NA") || trimmed == QLatin1String("null");
        if (!hidden)
            c.text(QStringLiteral("Name : ") + *reply.customer_name, roll.bodySize);
    }
    // An absent number and the two placeholder numbers count as no mobile. The flag also decides
    // the rule below, which is drawn only when a number was printed.
    const bool withMobile = reply.mobile && *reply.mobile != RegisterRequest::skippedMobile
                            && *reply.mobile != QLatin1String("1111111111");
    if (withMobile)
        c.text(QStringLiteral("Mobile : ") + *reply.mobile, roll.bodySize);
    c.gap(3);
    if (withMobile)
        c.text(rule, ruleSize);
    if (!roll.narrow) {
        c.gap(3);
        c.text(rule, ruleSize);
    }

    const auto itemRow = [&](const QString &name, const QString &qty, const QString &mrp,
                             const QString &sp, const QString &total) {
        std::vector<std::pair<QString, int>> cells{{name, roll.itemWeights[0]},
                                                   {qty, roll.itemWeights[1]}};
        if (counter.printMrp)
            cells.emplace_back(mrp, roll.itemWeights[2]);
        if (counter.printSp)
            cells.emplace_back(sp, roll.itemWeights[3]);
        cells.emplace_back(total, roll.itemWeights[4]);
        c.cells(std::move(cells), roll.itemSize);
    };
    c.gap(3);
    itemRow(QStringLiteral("NAME"), QStringLiteral("QTY"), QStringLiteral("MRP"),
            QStringLiteral("SP"), QStringLiteral("TOTAL"));
    c.gap(3);
    double itemCount = 0;
    for (const ProductTableData &row : data.bill.rows) {
        itemRow(row.productName.toLower(), qty(row.needQuantity), money(row.price),
                money(row.sellingPrice), money(row.total));
        // Sums quantities, not rows: 2 of one item and 0.5 of another count as 2.5.
        itemCount += row.needQuantity;
    }
    c.gap(3);
    c.text(rule, ruleSize);

    if (roll.narrow)
        c.text(QStringLiteral("     Item Count : ") + qty(itemCount), roll.bodySize);
    c.text(roll.subTotal + money(figures.subtotal), roll.bodySize);
    // The printed figure is the sum of both amounts, so 18 and 2 show as 20. A row that does not
    // apply leaves a one-point gap instead.
    if (reply.gst_exclusive != 0)
        c.text(roll.taxExc + money(reply.gst_exclusive + reply.s_tax), roll.bodySize);
    else
        c.gap(1);
    if (reply.loyaltyAmountUsed != 0)
        c.text(QStringLiteral("    Loyality : ") + money(reply.loyaltyAmountUsed), roll.bodySize);
    else
        c.gap(1);
    c.text(roll.instantDis + money(figures.instantDiscount), roll.bodySize);
    // An absent note is normal, but a present one must hold a record: front() on an empty list
    // would be undefined behaviour. Only the first record is printed.
    if (reply.creditNote) {
        if (!reply.creditNote->records || reply.creditNote->records->empty())
            missing("credit note record");
        const auto &first = reply.creditNote->records->front();
        const bool credit = first.creditFlag == QStringLiteral("CR");
        c.text((credit ? roll.oldCredit : roll.oldExtra) + money(first.creditAmount), 8);
    } else {
        c.gap(1);
    }
    c.gap(2);
    c.text(roll.netInvoice + money(figures.netValue), roll.bodySize);
    c.text(rule, ruleSize);

    if (roll.narrow && on(s.printyousavedamountonreceipt)) {
        // A discount alone shows no savings: saved 0 with discount 5 gives 0, while saved 12.5
        // with discount 5 gives 17.5.
        const double savings = reply.saved_amount > 0
                                   ? round2(reply.saved_amount + reply.discount)
                                   : 0.0;
        if (savings > 0)
            c.text(QStringLiteral("  Total Savings: Rs. ") + money(savings), 9);
    }
    if (!figures.creditAction.isEmpty()) {
        // A non-empty action other than "CR" prints as pending and without its sign, so -50 shows
        // as 50.
        const bool credit = figures.creditAction == QLatin1String("CR");
        c.text(credit ? QStringLiteral("CREDIT : ") + money(figures.creditValue)
                      : QStringLiteral("PENDING : ") + money(std::fabs(figures.creditValue)),
               roll.creditSize, true);
        c.text(rule, ruleSize);
    } else {
        c.gap(1);
        c.gap(1);
    }

    if (on(s.printgst)) {
        c.gap(3);
        c.text(roll.gstTitle, 10, false, true);
        c.gap(1);
        const int *w = roll.gstWeights;
        c.cells({{QStringLiteral("ItemValue"), w[0]}, {QStringLiteral("CGST"), w[1]},
                 {QStringLiteral("SGST"), w[2]}, {QStringLiteral("TAX"), w[3]}},
                roll.gstSize);
        // Exclusive rates are listed before inclusive ones, and a rate present in both lists gets
        // a row from each. A rate of 18 prints as 9 and 9, while the last cell holds the group's
        // whole tax amount.
        const GstLists gst = groupGst(reply);
        for (const GstRateList *list : {&gst.exclusive, &gst.inclusive}) {
            for (const auto &[rate, amounts] : *list) {
                c.cells({{money(amounts.totalAmoubtWithoutGst), w[0]}, {num(rate / 2), w[1]},
                         {num(rate / 2), w[2]}, {money(amounts.gst_amount), w[3]}},
                        roll.gstSize);
            }
        }
    }
    c.footer(s, counter.printTermsAndCondition, roll.trailerSize);
    return ReceiptPage(roll.width, roll.margins, c.take());
}

} // namespace

ReceiptPage::ReceiptPage(double widthPt, const double margins[4], std::vector<Line> lines)
    : m_width(widthPt), m_lines(std::move(lines))
{
    std::copy(margins, margins + 4, m_margins);
}

// Answers in points although fonts are measured in device units: widths are divided by k on the
// way in and heights multiplied by k on the way out. At 1200 dpi a content width of 156 points
// becomes 156 / 0.06 = 2600 units.
double ReceiptPage::lineHeight(const Line &line, const QPaintDevice &device) const
{
    const double k = toPoints(device);
    const double contentDev = (m_width - m_margins[0] - m_margins[2]) / k;
    const auto wrappedHeight = [&](const QString &text, const QFont &font, double widthDev,
                                   bool cell) {
        const QFontMetricsF fm(font, &device);
        const int wrap = cell ? cellWrap(text, fm, widthDev) : int(Qt::TextWordWrap);
        // The rectangle is so tall that only its width limits the text, and the box grows with
        // each wrapped line. The font's height is the floor below, which keeps an empty text one
        // line high.
        const QRectF box = fm.boundingRect(QRectF(0, 0, widthDev, 1e9), wrap | Qt::AlignLeft, text);
        return std::max(box.height(), fm.height()) * k;
    };
    switch (line.kind) {
    case Line::Kind::gap:
        return line.gap;
    case Line::Kind::text:
        return wrappedHeight(line.text, receiptFont(line.size, line.bold), contentDev, false);
    case Line::Kind::image:
        // The side of the box that paint() fits the image into; the two must change together.
        return 50;
    case Line::Kind::cells: {
        int weights = 0;
        for (const auto &cell : line.cells)
            weights += cell.second;
        double tallest = 0;
        const QFont font = receiptFont(line.size, false);
        for (const auto &cell : line.cells)
            tallest = std::max(tallest, wrappedHeight(cell.first, font,
                                                      contentDev * cell.second / weights, true));
        return tallest;
    }
    }
    return 0;
}

double ReceiptPage::heightPt(const QPaintDevice &device) const
{
    double height = m_margins[1] + m_margins[3];
    for (const Line &line : m_lines)
        height += lineHeight(line, device);
    return height;
}

void ReceiptPage::paint(QPainter &painter) const
{
    // Measuring with the painter's own device keeps line heights in step with the fonts it draws.
    // Positions start at the painter's origin, which has to be the page's top left corner.
    const QPaintDevice &device = *painter.device();
    const double k = toPoints(device);
    const double left = m_margins[0] / k;
    const double contentDev = (m_width - m_margins[0] - m_margins[2]) / k;
    double y = m_margins[1] / k;
    const int wrap = Qt::TextWordWrap;

    for (const Line &line : m_lines) {
        const double h = lineHeight(line, device) / k;
        switch (line.kind) {
        case Line::Kind::gap:
            break;
        case Line::Kind::text:
            painter.setFont(receiptFont(line.size, line.bold));
            painter.drawText(QRectF(left, y, contentDev, h),
                             wrap | (line.centred ? Qt::AlignHCenter : Qt::AlignLeft), line.text);
            break;
        case Line::Kind::image: {
            const double box = 50 / k;
            // Scales up as well as down and keeps the proportions: 200 by 100 pixels become 50 by
            // 25 points, set 12.5 points below the top of the box.
            QSizeF fitted = QSizeF(line.image.size()).scaled(box, box, Qt::KeepAspectRatio);
            const QRectF target(left + (contentDev - fitted.width()) / 2,
                                y + (box - fitted.height()) / 2, fitted.width(), fitted.height());
            painter.drawImage(target, line.image);
            break;
        }
        case Line::Kind::cells: {
            int weights = 0;
            for (const auto &cell : line.cells)
                weights += cell.second;
            const QFont font = receiptFont(line.size, false);
            painter.setFont(font);
            const QFontMetricsF fm(font, &device);
            double x = left;
            for (const auto &cell : line.cells) {
                const double w = contentDev * cell.second / weights;
                // Cell width and wrap mode are worked out as in lineHeight(). If they differed, a
                // cell could need more height than h and run over the next line.
                painter.drawText(QRectF(x, y, w, h), cellWrap(cell.first, fm, w) | Qt::AlignLeft,
                                 cell.first);
                x += w;
            }
            break;
        }
        }
        y += h;
    }
}

QByteArray ReceiptPage::toPdf(const QString &title) const
{
    QByteArray bytes;
    QBuffer measureBuffer;
    measureBuffer.open(QIODevice::WriteOnly);
    // Nothing is painted on this writer. It supplies font metrics at the final resolution, since
    // the real page's height must be known before its painter starts.
    QPdfWriter measure(&measureBuffer);
    measure.setResolution(pdfResolution);
    const double height = heightPt(measure);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(pdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velno POS"));
    // Rounding up keeps the last line from being cut, and ExactMatch keeps Qt from swapping in a
    // standard paper size close to this one.
    writer.setPageSize(QPageSize(QSizeF(m_width, std::ceil(height)), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    // paint() applies the roll's margins itself, so margins set here would be added on top of
    // them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter(&writer);
    paint(painter);
    // Ending the painter finishes the document; without it the returned bytes would be an
    // incomplete PDF.
    painter.end();
    return bytes;
}

QString OnDoneBottomLayout::addMargin(const QString &text, int width)
{
    const int d = width - int(text.size());
    if (d < 2)
        return text;
    // For width 41 and 10 characters d is 31; 15.5 rounds to 16 and 15 blanks go on each side, 40
    // characters in all. Without the minus one the result would be 42 and exceed the width.
    const int n = std::min(48, int(std::lround(d / 2.0)) - 1);
    const QString blanks(n, QLatin1Char(' '));
    return blanks + text + blanks;
}

ReceiptPage OnDoneBottomLayout::generatePdfHtml80(const ReceiptData &data)
{
    return buildPage(data, roll80());
}

ReceiptPage OnDoneBottomLayout::generatePdfHtml(const ReceiptData &data)
{
    return buildPage(data, roll58());
}

ReceiptPage OnDoneBottomLayout::receiptPage(const ReceiptData &data, RollWidth width)
{
    return width == RollWidth::mm58 ? generatePdfHtml(data) : generatePdfHtml80(data);
}
