/*
 * Draws a tax invoice with QPainter in one of two layouts and writes the same drawing to a
 * one-page PDF. The public functions choose by the document's layout between a counter pair and a
 * past-order pair, each made of a height calculation and a painter. Both halves of a pair use the
 * same block constants and the same builders for total lines and rate rows, so a change to what is
 * drawn must be made in the height as well. Painting walks down the page with a running y and ends
 * by framing everything above it. The PDF step needs the height first, because it sets the scale.
 */
#include "invoice/invoicepage.h"

#include "common/comman.h"
#include "common/errors.h"
#include "common/moneyformat.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {
constexpr double W = InvoicePage::width;
constexpr double half = W / 2;
constexpr double pad = 12;
// Holds a 30-unit heading below the padding and four lines of 30: 12 + 30 + 120 = 162. A further
// line would run into the next block.
constexpr double partyBlock = 170;
constexpr double tableRow = 50;
constexpr double totalLine = 34;
constexpr double closingBlock = 250;
// fromRgba keeps the leading alpha byte, so the ink is partly transparent; building the colour
// straight from a QRgb would make it opaque.
const QColor ink = QColor::fromRgba(0xBB2B3D4D); // the app's text colour

// Every figure on the invoice is money worked out from the bill: to the paisa, as the counter
// shows it, never with a binary tail.
QString num(double value)
{
    return MoneyFormat::amountText(value);
}

// Builds the text lines under the item table. The painter draws them and counterHeight counts
// them, so an optional line adds its own height. There are three at least (sub total, paid, net)
// and seven at most, since the credit flag can match only one of its two tests.
std::vector<QString> totalLines(const InvoiceFigures &f)
{
    std::vector<QString> lines{QStringLiteral("Sub Total: ") + num(f.subTotal)};
    if (f.discount > 0)
        lines.push_back(QStringLiteral("Discount: ") + num(f.discount));
    if (f.creditFlag == u"CR")
        lines.push_back(QStringLiteral("Old Balance: ") + num(f.creditAmount));
    if (f.creditFlag == u"P")
        lines.push_back(QStringLiteral("Extra Paid: ") + num(f.creditAmount));
    if (f.taxExclusive > 0)
        lines.push_back(QStringLiteral("Tax exc: ") + num(f.taxExclusive));
    // The paid amount and the balance arrive as finished text, so they skip the money formatting
    // the other figures get.
    lines.push_back(QStringLiteral("Paid : Rs ") + f.paidAmount);
    if (f.balanceText != u"0")
        lines.push_back(QStringLiteral(" ") + f.balanceText);
    lines.push_back(QStringLiteral("Net Invoice  Value: ") + num(f.netValue));
    return lines;
}

// One line of the tax table: the rates are already text, while the two amounts stay numbers until
// they are drawn.
struct RateRow
{
    QString cgst, sgst, igst;
    double taxable;
    double tax;
};

QString percent(double rate)
{
    // The 'g' format drops trailing zeros, and 12 significant digits hide binary tails: half of 5
    // gives "2.5%", half of 28 gives "14%".
    QString text = QString::number(rate, 'g', 12);
    return text + u'%';
}

// Lists the tax table's rows: the standard rates in ascending order, whatever their order in the
// bill, then at most one other rate. A rate whose taxable value is zero or less gets no row. Each
// rate is shown whole as IGST and halved as CGST and SGST, so 18 gives 9%, 9% and 18%.
std::vector<RateRow> rateRows(const InvoiceFigures &f)
{
    std::vector<RateRow> rows;
    if (!f.inclusiveRows)
        return rows;
    for (const double rate : {0.0, 5.0, 12.0, 18.0, 28.0}) {
        if (f.taxableAt(rate) > 0)
            rows.push_back({percent(rate / 2), percent(rate / 2), percent(rate), f.taxableAt(rate),
                            f.taxAt(rate)});
    }
    // When the bill has no other rate this is 911, at which no row exists; taxableAt then gives 0
    // and the test below adds nothing.
    const double other = f.otherRate();
    if (f.taxableAt(other) > 0)
        rows.push_back({percent(other / 2), percent(other / 2), percent(other), f.taxableAt(other),
                        f.taxAt(other)});
    return rows;
}

// Cell widths of the item table: the Item column twice as wide as each other one.
const double itemColumns[] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1};

// Draws one table row, sharing the full width out by weight. The item table's weights add up to
// 11, so a plain column is 1100 / 11 = 100 units wide and the Item column 200. Only the upright
// rules between cells are drawn here; the level ones are left to the caller. Long text wraps
// inside the given height, and the row never grows, which lets the heights be worked out from the
// number of rows.
void cells(QPainter &p, double y, double height, const QStringList &texts, const double *weights,
           int count)
{
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[i];
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const double w = W * weights[i] / total;
        // value(i) gives an empty string past the end of the list, so a short list leaves blank
        // cells.
        p.drawText(QRectF(x + 4, y, w - 8, height), Qt::AlignCenter | Qt::TextWordWrap,
                   texts.value(i));
        if (i > 0)
            p.drawLine(QPointF(x, y), QPointF(x, y + height));
        x += w;
    }
}

// Draws each text on its own line, 30 units apart, in the painter's current font. A text too wide
// for the column ends in an ellipsis instead of wrapping, so the space used is always 30 times the
// number of texts.
void lines(QPainter &p, double x, double y, double width, const QStringList &texts)
{
    const QFontMetricsF metrics(p.font());
    for (const QString &text : texts) {
        p.drawText(QRectF(x, y, width, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(text, Qt::ElideRight, width));
        y += 30;
    }
}
}

QString InvoicePage::panOf(const QString &gstNo)
{
    // "27ABCDE1234F1Z5" gives "ABCDE1234F".
    return gstNo.size() >= 12 ? gstNo.mid(2, 10) : QString();
}

namespace {
// Adds up the blocks in the order paintCounter draws them. Three items, three total lines and no
// rate table give 340 + 200 + 126 + 250 = 916; a table with one rate adds 100.
double counterHeight(const InvoiceDocument &doc)
{
    double h = 2 * partyBlock + tableRow * (1 + double(doc.items.size()));
    h += pad + totalLine * double(totalLines(doc.figures).size()) + pad;
    const auto rates = rateRows(doc.figures);
    if (doc.figures.inclusiveRows)
        h += tableRow * (1 + double(rates.size()));
    return h + closingBlock;
}

void paintCounter(QPainter &p, const InvoiceDocument &doc)
{
    const InvoiceFigures &f = doc.figures;
    // Without a seller the labels are still drawn, with nothing after them.
    const BusinessBillingSellerDetails seller = doc.seller.value_or(BusinessBillingSellerDetails{});
    auto text = [](const std::optional<QString> &t) { return t.value_or(QString()); };

    p.save();
    QFont font = p.font();
    // A pixel size counts in the painter's own units, so the text scales with the layout; a point
    // size would depend on the device's resolution.
    font.setPixelSize(20);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(font);
    p.setPen(QPen(ink, 1));

    // Seller and invoice number.
    double y = 0;
    p.setFont(bold);
    lines(p, pad, y + pad, half - 2 * pad, {QStringLiteral("Sellers")});
    p.setFont(font);
    lines(p, pad, y + pad + 30, half - 2 * pad,
          {text(seller.companyName), QStringLiteral("Contact No: ") + f.contactNo,
           QStringLiteral("Address: ") + text(seller.address),
           QStringLiteral("Gst No. ") + text(seller.gstNo)});
    p.drawLine(QPointF(half, y), QPointF(half, y + partyBlock));
    const double quarter = half / 2;
    p.drawText(QRectF(half, y + pad, quarter, 30), Qt::AlignCenter, QStringLiteral("Invoice No."));
    p.drawText(QRectF(half + quarter, y + pad, quarter, 30), Qt::AlignCenter, QStringLiteral("Date"));
    p.drawText(QRectF(half, y + pad + 40, quarter, 30), Qt::AlignCenter, f.invoiceNo);
    p.drawText(QRectF(half + quarter, y + pad + 40, quarter, 30), Qt::AlignCenter, f.invoiceDate);
    if (f.isReturn) {
        p.setFont(bold);
        p.drawText(QRectF(half, y + pad + 90, half, 30), Qt::AlignCenter, InvoiceFigureRules::returnTitle);
        p.setFont(font);
    }

    // Buyer.
    y += partyBlock;
    p.drawLine(QPointF(0, y), QPointF(W, y));
    p.setFont(bold);
    lines(p, pad, y + pad, half - 2 * pad, {QStringLiteral("Buyers")});
    p.setFont(font);
    lines(p, pad, y + pad + 30, W - 2 * pad,
          {QStringLiteral("Name: ") + f.buyerName, QStringLiteral("Address: ") + f.buyerAddress,
           QStringLiteral("Phone no. ") + f.buyerPhone, QStringLiteral("Gst No. ") + f.buyerGstNo});

    // Items.
    y += partyBlock;
    p.drawLine(QPointF(0, y), QPointF(W, y));
    cells(p, y, tableRow,
          {QStringLiteral("SR No."), QStringLiteral("Item"), QStringLiteral("HSN/SAC"),
           QStringLiteral("Price"), QStringLiteral("QTY"), QStringLiteral("Unit"),
           QStringLiteral("GST"), QStringLiteral("Taxable"), QStringLiteral("Rate"),
           QStringLiteral("Total")},
          itemColumns, 10);
    y += tableRow;
    p.drawLine(QPointF(0, y), QPointF(W, y));
    // The counter's rows are worked out from the products at each painting, while a past bill
    // brings its rows ready made. No rule is drawn between items, only one after the last.
    for (int i = 0; i < int(doc.items.size()); ++i) {
        const InvoiceItemRow r = InvoiceFigureRules::itemRow(doc.items[size_t(i)], i);
        cells(p, y, tableRow, {r.srNo, r.item, r.hsn, r.price, r.qty, r.unit, r.gst, r.taxable, r.rate, r.total},
              itemColumns, 10);
        y += tableRow;
    }
    p.drawLine(QPointF(0, y), QPointF(W, y));

    // Totals.
    y += pad;
    for (const QString &line : totalLines(f)) {
        p.drawText(QRectF(pad, y, W - 2 * pad, totalLine), Qt::AlignRight | Qt::AlignVCenter, line);
        y += totalLine;
    }
    y += pad;

    // Tax by rate.
    if (f.inclusiveRows) {
        static const double rateColumns[] = {1, 1, 1, 1, 1};
        p.drawLine(QPointF(0, y), QPointF(W, y));
        cells(p, y, tableRow,
              {QStringLiteral("Taxable Value"), QStringLiteral("CGST"), QStringLiteral("SGST"),
               QStringLiteral("IGST"), QStringLiteral("Total Tax Amount")},
              rateColumns, 5);
        y += tableRow;
        // The rule goes above each row; the one that opens the closing block serves as the last
        // row's lower edge.
        for (const RateRow &r : rateRows(f)) {
            p.drawLine(QPointF(0, y), QPointF(W, y));
            cells(p, y, tableRow, {num(r.taxable), r.cgst, r.sgst, r.igst, num(r.tax)}, rateColumns, 5);
            y += tableRow;
        }
    }

    // Declaration and bank details.
    p.drawLine(QPointF(0, y), QPointF(W, y));
    p.drawLine(QPointF(half, y), QPointF(half, y + closingBlock));
    lines(p, pad, y + pad, half - 2 * pad,
          {QStringLiteral("Company pan: ") + InvoicePage::panOf(text(seller.gstNo))});
    p.setFont(bold);
    lines(p, pad, y + pad + 30, half - 2 * pad, {QStringLiteral("Declaration")});
    p.setFont(font);
    // The box starts 72 units into the closing block and is 250 - 60 - 24 = 166 high, which leaves
    // the padding of 12 free below it.
    p.drawText(QRectF(pad, y + pad + 60, half - 2 * pad, closingBlock - 60 - 2 * pad),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("We declare that this invoice shows the actual price of the services "
                              "described and that all particulars are true and correct"));
    p.setFont(bold);
    lines(p, half + pad, y + pad, half - 2 * pad, {QStringLiteral("Company's Bank Details")});
    p.setFont(font);
    const std::pair<QString, QString> bank[] = {
        {QStringLiteral("Bank Name"), text(seller.bankName)},
        {QStringLiteral("A/C No."), text(seller.accountNo)},
        {QStringLiteral("Branch IFSC Code"), text(seller.ifsCode)}};
    double by = y + pad + 30;
    for (const auto &[label, value] : bank) {
        lines(p, half + pad, by, quarter - pad, {label});
        lines(p, half + quarter, by, quarter - pad, {value});
        by += 30;
    }
    p.drawText(QRectF(half + pad, y + closingBlock - 70, half - 2 * pad, 70),
               Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Authorized Signatory"));
    y += closingBlock;

    // The frame comes last, when y has reached the full height. With a brush left set by the
    // caller, the rectangle would be filled over the finished invoice.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, W, y));
    p.restore();
}

// The past bill's layout.
constexpr double logoBlock = 150;
constexpr double headingRow = 60;
// The least height of everything between the logo and the gap above the bank details, so a short
// bill still has its bank block low on the page.
constexpr double minMainBlock = 1650;
constexpr double bankGap = 18;
// The signature's 150-unit box with padding above and below, 174 in all.
constexpr double bankBlock = 150 + 2 * pad;

// Differs from the counter's list only in order: the net value comes before the paid and balance
// lines.
std::vector<QString> pastTotalLines(const InvoiceFigures &f)
{
    std::vector<QString> lines{QStringLiteral("Sub Total: ") + num(f.subTotal)};
    if (f.discount > 0)
        lines.push_back(QStringLiteral("Discount: ") + num(f.discount));
    if (f.creditFlag == u"CR")
        lines.push_back(QStringLiteral("Old Balance: ") + num(f.creditAmount));
    if (f.creditFlag == u"P")
        lines.push_back(QStringLiteral("Extra Paid: ") + num(f.creditAmount));
    if (f.taxExclusive > 0)
        lines.push_back(QStringLiteral("Tax exc: ") + num(f.taxExclusive));
    lines.push_back(QStringLiteral("Net Invoice  Value: ") + num(f.netValue));
    lines.push_back(QStringLiteral("Paid : Rs ") + f.paidAmount);
    if (f.balanceText != u"0")
        lines.push_back(QStringLiteral(" ") + f.balanceText);
    return lines;
}

// Measures the part from the heading row to the tax table, as paintPastOrder lays it out. With
// three total lines and no rate table it is 406 + 50 per item, so it passes the minimum of 1650 at
// the 25th item (1656).
double pastMainContent(const InvoiceDocument &doc)
{
    double h = headingRow + partyBlock + tableRow * (1 + double(doc.pastRows.size()));
    h += pad + totalLine * double(pastTotalLines(doc.figures).size()) + pad;
    if (doc.figures.inclusiveRows)
        h += 8 + tableRow * (1 + double(rateRows(doc.figures).size()));
    return h;
}

double pastHeight(const InvoiceDocument &doc)
{
    // A short bill is 150 + 1650 + 18 + 174 = 1992 units high; beyond the minimum the view grows
    // with its content.
    return logoBlock + std::max(minMainBlock, pastMainContent(doc)) + bankGap + bankBlock;
}

// Fits an image into the box with its proportions kept and centres it. A 500 x 100 image in a 250
// x 150 box is drawn 250 x 50, starting 50 below the top. Empty or undecodable bytes draw nothing,
// and the space stays blank because the layout never depends on the image.
void drawImage(QPainter &p, const QByteArray &bytes, const QRectF &box)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                       fitted.width(), fitted.height()),
                image);
}

void paintPastOrder(QPainter &p, const InvoiceDocument &doc)
{
    const InvoiceFigures &f = doc.figures;
    const BusinessBillingSellerDetails seller = doc.seller.value_or(BusinessBillingSellerDetails{});
    // Absent seller details read "null" in this layout, where the counter's leaves them blank.
    auto text = [](const std::optional<QString> &t) { return t.value_or(QStringLiteral("null")); };
    const QPen thin(ink, 1);
    const QPen thick(ink, 3);

    p.save();
    QFont font = p.font();
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(thin);

    drawImage(p, doc.logo, QRectF(half - 125, 0, 250, logoBlock));
    if (f.isReturn) {
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        // The title takes the free space to the right of the logo box, so a return needs no extra
        // height.
        p.drawText(QRectF(half + 125 + pad, 0, half - 125 - 2 * pad, logoBlock),
                   Qt::AlignRight | Qt::AlignVCenter, InvoiceFigureRules::returnTitle);
        p.setFont(font);
    }
    double y = logoBlock;
    p.drawLine(QPointF(0, y), QPointF(W, y));

    // Heading: invoice number and date.
    const double quarter = half / 2;
    p.drawText(QRectF(pad, y, quarter, headingRow), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Invoice No."));
    p.drawText(QRectF(quarter, y, quarter - pad, headingRow), Qt::AlignLeft | Qt::AlignVCenter,
               f.invoiceNo);
    p.setPen(thick);
    p.drawLine(QPointF(half, y), QPointF(half, y + headingRow));
    p.setPen(thin);
    p.drawText(QRectF(half + pad, y, quarter, headingRow), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Date"));
    p.drawText(QRectF(half + quarter, y, quarter - pad, headingRow), Qt::AlignLeft | Qt::AlignVCenter,
               f.invoiceDate);
    y += headingRow;

    // Seller and buyer.
    p.setPen(thick);
    p.drawLine(QPointF(0, y), QPointF(W, y));
    p.drawLine(QPointF(half, y), QPointF(half, y + partyBlock));
    p.setPen(thin);
    // Five lines of 30 starting 5 below the rule end at 155, inside the 170-unit block.
    lines(p, pad, y + 5, half - 2 * pad,
          {QStringLiteral("Sellers"), text(seller.companyName),
           QStringLiteral("Contact No: ") + f.contactNo,
           QStringLiteral("Address: ") + text(seller.address),
           QStringLiteral("Gst No. ") + text(seller.gstNo)});
    lines(p, half + pad, y + 5, half - 2 * pad,
          {QStringLiteral("Buyers"), QStringLiteral("Name: ") + f.buyerName,
           QStringLiteral("Address: ") + f.buyerAddress, QStringLiteral("Phone no. ") + f.buyerPhone,
           QStringLiteral("Gst No. ") + f.buyerGstNo});
    y += partyBlock;

    // Items.
    static const double columns[] = {1, 2, 1, 1, 1, 1, 1};
    p.setPen(thick);
    p.drawLine(QPointF(0, y), QPointF(W, y));
    p.setPen(thin);
    cells(p, y, tableRow,
          {QStringLiteral("SR No."), QStringLiteral("Item"), QStringLiteral("Price"),
           QStringLiteral("QTY"), QStringLiteral("Unit"), QStringLiteral("Rate"),
           QStringLiteral("Total")},
          columns, 7);
    y += tableRow;
    p.setPen(thick);
    p.drawLine(QPointF(0, y), QPointF(W, y));
    p.setPen(thin);
    for (const InvoiceItemRow &r : doc.pastRows) {
        cells(p, y, tableRow, {r.srNo, r.item, r.price, r.qty, r.unit, r.rate, r.total}, columns, 7);
        y += tableRow;
        p.drawLine(QPointF(0, y), QPointF(W, y));
    }

    // Totals.
    y += pad;
    for (const QString &line : pastTotalLines(f)) {
        p.drawText(QRectF(pad, y, W - 2 * pad, totalLine), Qt::AlignRight | Qt::AlignVCenter, line);
        y += totalLine;
    }
    y += pad;

    // Tax by rate.
    if (f.inclusiveRows) {
        static const double rateColumns[] = {1, 1, 1, 1, 1};
        // This gap is counted in pastMainContent too.
        y += 8;
        p.setPen(thick);
        p.drawLine(QPointF(0, y), QPointF(W, y));
        p.setPen(thin);
        cells(p, y, tableRow,
              {QStringLiteral("Taxable Value"), QStringLiteral("CGST"), QStringLiteral("SGST"),
               QStringLiteral("IGST"), QStringLiteral("Total Tax Amount")},
              rateColumns, 5);
        y += tableRow;
        p.setPen(thick);
        p.drawLine(QPointF(0, y), QPointF(W, y));
        p.setPen(thin);
        for (const RateRow &r : rateRows(f)) {
            // Here the rule goes below each row, since the bank block stands apart and cannot
            // close the table.
            cells(p, y, tableRow, {num(r.taxable), r.cgst, r.sgst, r.igst, num(r.tax)}, rateColumns, 5);
            y += tableRow;
            p.drawLine(QPointF(0, y), QPointF(W, y));
        }
    }

    // Bank details and signature at the bottom.
    y = logoBlock + std::max(minMainBlock, pastMainContent(doc)) + bankGap;
    p.drawLine(QPointF(0, y), QPointF(W, y));
    lines(p, pad, y + pad, half - 2 * pad, {QStringLiteral("Company's Bank Details")});
    const std::pair<QString, QString> bank[] = {
        {QStringLiteral("Bank Name"), text(seller.bankName)},
        {QStringLiteral("A/C No."), text(seller.accountNo)},
        {QStringLiteral("Branch IFSC Code"), text(seller.ifsCode)}};
    double by = y + pad + 30;
    for (const auto &[label, value] : bank) {
        lines(p, pad, by, quarter - pad, {label});
        lines(p, quarter, by, quarter, {value});
        by += 30;
    }
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(half + 100, y + pad), QPointF(half + 100, y + pad + 150));
    p.setPen(thin);
    drawImage(p, doc.signature, QRectF(half + 150, y + pad, 250, 150));
    y += bankBlock;

    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, W, y));
    p.restore();
}
}

double InvoicePage::height(const InvoiceDocument &doc)
{
    // Must choose the layout by the same test as paint, or the PDF scale would be worked out for
    // the wrong drawing.
    return doc.layout == InvoiceDocument::Layout::pastOrder ? pastHeight(doc) : counterHeight(doc);
}

void InvoicePage::paint(QPainter &p, const InvoiceDocument &doc)
{
    if (doc.layout == InvoiceDocument::Layout::pastOrder)
        paintPastOrder(p, doc);
    else
        paintCounter(p, doc);
}

QByteArray InvoicePage::a4Pdf(const InvoiceDocument &doc)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to outlive it and the writer below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: leaving it destroys the painter and then the writer, which
        // completes the PDF. Only after that may bytes be checked and returned.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device pixel is one point, so the paint area below comes out in
        // points.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        // Two centimetres in points: 2 / 2.54 × 72 = 56.69.
        writer.setPageMargins(QMarginsF(56.69291338582677, 56.69291338582677, 56.69291338582677,
                                        56.69291338582677),
                              QPageLayout::Point);
        QPainter painter(&writer);
        // The constructor reports no failure itself; an inactive painter is the sign that the
        // device could not be opened.
        if (!painter.isActive())
            throw PosError(QStringLiteral("The invoice document could not be started."));
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        const double h = height(doc);
        // The smaller ratio makes both directions fit. The area is about 482 x 728 points, so the
        // width alone allows about 0.438; a past bill of 1992 units is held by its height to about
        // 0.366 and leaves room on the right.
        const double scale = std::min(area.width() / W, area.height() / h);
        painter.scale(scale, scale);
        paint(painter, doc);
    }
    if (bytes.isEmpty())
        throw PosError(QStringLiteral("The invoice document is empty."));
    return bytes;
}
