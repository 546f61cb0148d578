/*
 * Builds receipt data with known figures and turns a finished PDF back into text that can be
 * compared. The sample bill is the base: tests copy it, change the fields they care about and
 * render it, and the bill with binary tails is made from it the same way. In the other direction
 * the PDF goes through a temporary file to a poppler command line tool, its output is cut into
 * normalised lines, and those are searched for an expected sequence. The poppler tools must be
 * found on the PATH, otherwise the text comes back empty.
 */
#pragma once

// A small bill for the receipt tests and a reader of a PDF's text as pdftotext lays it out.

#include "printing/receiptdata.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

// The total is the plain product of price and quantity, left unrounded, so a row can carry a
// binary tail into the layout: 33.3 times 3 stays 99.89999999999999.
inline ProductTableData receiptRow(const QString &name, double qty, double mrp, double sp)
{
    ProductTableData row;
    row.productName = name;
    row.shopId = QStringLiteral("7");
    // Barcode and catalogue id come from the first letters of the name, so "Basmati Rice" gets
    // 890Bas and Basm. Names that begin alike share them.
    row.barcode = QStringLiteral("890") + name.left(3);
    row.catelogId = name.left(4);
    row.categoryId = QStringLiteral("1");
    row.weight = QStringLiteral("1");
    row.measureUnit = QStringLiteral("U");
    row.gstPercent = QStringLiteral("5");
    row.isAdded = QStringLiteral("N");
    row.isOffer = QStringLiteral("N");
    row.offerProduct = QStringLiteral("N");
    // Stays 1 whatever was sold; the quantity goes into needQuantity, which can hold a fraction
    // such as 0.5.
    row.count = 1;
    row.needQuantity = qty;
    row.price = mrp;
    row.sellingPrice = sp;
    row.total = sp * qty;
    row.rouge = QStringLiteral("N");
    row.cartNo = 1;
    return row;
}

/// Inclusive GST rows at 5, 18 and 5 percent and an exclusive part at 12 percent.
inline CheckoutWithregisterModel::GstDetail sampleGst()
{
    using namespace CheckoutWithregisterModel;
    GstDetail detail;
    Inclusive inc;
    inc.totalAmountWithInclusiveGst = 300;
    // Two rows share the 5 percent rate with another rate between them, so grouping has to merge
    // rows that are not neighbours: 95 + 47.5 is 142.5 before tax, and 5 + 2.5 is 7.5 tax.
    inc.gstInPercentages = std::vector<GstInPercentages>{{100, 5, 5, 95},
                                                         {118, 18, 18, 100},
                                                         {50, 5, 2.5, 47.5}};
    detail.inclusive = inc;
    NotInclusive exc;
    // 112 is 100 plus 12 tax. It must not be zero, because groupGst leaves the exclusive part out
    // when this total is 0.
    exc.totalAmountWithNotInclusiveGst = 112;
    exc.totalAmountWithoutGst = 100;
    exc.NotInclusiveGst = 12;
    exc.gstpercent = 12;
    detail.notInclusive = exc;
    return detail;
}

inline ReceiptData sampleReceipt()
{
    ReceiptData d;
    d.shop.name = QStringLiteral("Sharma General Store");
    d.shop.address = QStringLiteral("12 MG Road, Pune");
    d.shop.gstNo = QStringLiteral("27ABCDE1234F1Z5");
    CheckoutResponse &r = d.bill.reply;
    r.date = QStringLiteral("2026-12-14 10:15:00");
    r.orderId = QStringLiteral("INV-1042");
    r.customer_name = QStringLiteral("Asha");
    r.mobile = QStringLiteral("9876543210");
    r.gst_exclusive = 12;
    r.s_tax = 0;
    // The row totals 220, 90 and 280 add up to the subtotal of 590, and less the discount of 10
    // that is the net value of 580. The quantities add up to 3.5, the item count of the narrow
    // roll. Tests spell these numbers out, so change them together.
    d.bill.rows = {receiptRow(QStringLiteral("Basmati Rice"), 2, 120, 110),
                   receiptRow(QStringLiteral("Toor Dal"), 1, 95, 90),
                   receiptRow(QStringLiteral("Ghee"), 0.5, 600, 560)};
    d.bill.figures.subtotal = 590;
    d.bill.figures.instantDiscount = 10;
    d.bill.figures.netValue = 580;
    d.settings.printgst = QStringLiteral("Y");
    d.settings.footerone = QStringLiteral("Happy Shopping, Thank you!!");
    d.settings.printfooteroneonreceipt = QStringLiteral("Y");
    d.settings.printfooterone = QStringLiteral("Fresh every day");
    d.settings.contactone = QStringLiteral("020-5551234");
    // "NA" stands for no second number: the contact line then shows the first one alone.
    d.settings.contacttwo = QStringLiteral("NA");
    d.counter.printMrp = true;
    d.counter.printSp = true;
    d.counter.printContactNumber = true;
    // With this switch on, a shop without a GST number fails the page.
    d.counter.printGst = true;
    return d;
}

/// A bill whose figures carry the binary tails a price times a quantity and sums of them leave:
/// 33.3 × 3 is 99.89999999999999, 45 × (0.1 + 0.2) kg is 13.500000000000002, the quantities add
/// up to 6.6000000000000005.
inline ReceiptData tailedReceipt()
{
    ReceiptData d = sampleReceipt();
    d.bill.rows = {receiptRow(QStringLiteral("Mustard Oil"), 3, 35, 33.3),
                   receiptRow(QStringLiteral("Sugar Loose"), 0.1 + 0.2, 48, 45),
                   receiptRow(QStringLiteral("Rice Loose"), 1.1, 64, 60),
                   receiptRow(QStringLiteral("Dal Loose"), 2.2, 95, 90)};
    double subtotal = 0;
    // Adds the unrounded row totals, so the subtotal has whatever tail they leave; it must print
    // as 377.4, and as 377.1 once the discount of 0.3 is taken off.
    for (const ProductTableData &row : d.bill.rows)
        subtotal += row.total;
    d.bill.figures.subtotal = subtotal;
    d.bill.figures.instantDiscount = 0.1 + 0.2;
    d.bill.figures.netValue = subtotal - (0.1 + 0.2);
    d.bill.figures.creditAction = QStringLiteral("CR");
    d.bill.figures.creditValue = 1.1 * 3;
    CheckoutResponse &r = d.bill.reply;
    // The receipt prints these two as one tax figure, and 1.1 + 2.2 is 3.3000000000000003 in
    // binary.
    r.gst_exclusive = 1.1;
    r.s_tax = 2.2;
    // This sum falls just short of 0.8, at 0.7999999999999999, so cutting digits off would show;
    // only rounding prints 0.8.
    r.loyaltyAmountUsed = 0.1 + 0.7;
    r.creditNote = CreditNote{std::vector<CheckoutWithregisterModel::Records>{
                                  {0.1 + 0.7, QStringLiteral("CR"), QStringLiteral("9")}},
                              1};
    using CheckoutWithregisterModel::GstInPercentages;
    CheckoutWithregisterModel::GstDetail gst;
    CheckoutWithregisterModel::Inclusive inc;
    inc.totalAmountWithInclusiveGst = 113.4;
    // Both rows are at 5 percent and merge into one line: 95.14 + 12.86 is 108 and 4.76 + 0.64 is
    // 5.4. No exclusive part is set, so no other GST line appears.
    inc.gstInPercentages = std::vector<GstInPercentages>{{99.9, 5, 4.76, 95.14},
                                                         {13.5, 5, 0.64, 12.86}};
    gst.inclusive = inc;
    r.gst_detail = gst;
    return d;
}

/// Runs a poppler tool on the PDF bytes and answers its output.
inline QString popplerOutput(const QString &tool, QStringList args, const QByteArray &pdf)
{
    // The file is deleted when this object goes out of scope, so it has to live until the tool has
    // finished reading it.
    QTemporaryFile file(QStringLiteral("receipt-XXXXXX.pdf"));
    if (!file.open())
        return {};
    file.write(pdf);
    // The tool opens the file by name in another process and would miss bytes still held in this
    // one's buffer.
    file.flush();
    // The dash makes pdftotext write to standard output. pdfinfo takes no output argument, so it
    // is taken off again below.
    args << file.fileName() << QStringLiteral("-");
    if (tool == QLatin1String("pdfinfo"))
        args.removeLast();
    QProcess p;
    p.start(tool, args);
    // Waits up to 20 seconds. A tool that cannot be started leaves no output, and the caller gets
    // an empty string rather than an error.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The lines of `pdftotext -layout`, each with its runs of blanks made one blank and trimmed;
/// empty lines dropped.
inline QStringList receiptLines(const QByteArray &pdf)
{
    QStringList lines;
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Besides joining runs of blanks this removes the form feed that pdftotext puts at the end
        // of a page, which would otherwise cling to a line or count as one.
        line = line.simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

/// True when `expected` appear in `lines` in this order (other lines may lie between).
inline bool inOrder(const QStringList &lines, const QStringList &expected)
{
    // The position in lines never moves back, so one pass over them is enough. An empty expected
    // list is true.
    qsizetype at = 0;
    for (const QString &want : expected) {
        while (at < lines.size() && lines[at] != want)
            ++at;
        if (at == lines.size())
            return false;
        // Steps past the line just matched, so an expected line named twice in a row needs two
        // separate lines on the receipt.
        ++at;
    }
    return true;
}
