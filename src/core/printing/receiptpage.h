#pragma once

#include "printing/receiptdata.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

/// One receipt as a column of lines on a roll-paper page whose height is that of its content.
/// Lengths are in points. The same page draws into a PDF document or onto a printer.
class ReceiptPage
{
public:
    /// One line of the column: a vertical gap, a text, a row of cells sharing the width by
    /// weight, or an image fitted into a box.
    struct Line
    {
        enum class Kind { gap, text, cells, image };
        Kind kind = Kind::gap;
        double gap = 0;
        QString text;
        double size = 0;
        bool bold = false;
        bool centred = false;
        std::vector<std::pair<QString, int>> cells;
        QImage image;
    };

    /// The page width, margins (left, top, right, bottom) and lines.
    ReceiptPage(double widthPt, const double margins[4], std::vector<Line> lines);

    double widthPt() const { return m_width; }
    /// The margins plus the lines' heights as the given device measures its fonts.
    double heightPt(const QPaintDevice &device) const;
    /// Draws the lines with the painter, whose device is a page of widthPt() by heightPt().
    void paint(QPainter &painter) const;
    /// A one-page PDF document of this page.
    QByteArray toPdf(const QString &title = QString()) const;

    const std::vector<Line> &lines() const { return m_lines; }

private:
    double lineHeight(const Line &line, const QPaintDevice &device) const;

    double m_width;
    double m_margins[4];
    std::vector<Line> m_lines;
};

namespace OnDoneBottomLayout {
/// Centres a text to a width in characters with blanks on both sides: d = width minus the
/// text's length; below 2 the text is answered unchanged, otherwise round(d / 2) - 1 blanks
/// (halves away from zero, at most 48) go on each side.
QString addMargin(const QString &text, int width);

/// The 80 mm receipt page (41 characters wide). Throws PosError when a shown line lacks its
/// value (the shop address; the shop GST number when its line is on; the reply's date or
/// order id; a credit note without records). A logo that does not load is left out.
ReceiptPage generatePdfHtml80(const ReceiptData &data);
/// The 58 mm receipt page (57 mm wide, 26 characters); fails as generatePdfHtml80.
ReceiptPage generatePdfHtml(const ReceiptData &data);
/// The page of the given roll.
ReceiptPage receiptPage(const ReceiptData &data, RollWidth width);
}
