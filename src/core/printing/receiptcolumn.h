#pragma once

#include "printing/receiptpage.h"

/// Collects the lines of a receipt page from top to bottom.
class ReceiptColumn
{
public:
    void gap(double points)
    {
        ReceiptPage::Line l;
        l.gap = points;
        m_lines.push_back(std::move(l));
    }
    void text(const QString &text, double size, bool bold = false, bool centred = false)
    {
        ReceiptPage::Line l;
        l.kind = ReceiptPage::Line::Kind::text;
        l.text = text;
        l.size = size;
        l.bold = bold;
        l.centred = centred;
        m_lines.push_back(std::move(l));
    }
    void cells(std::vector<std::pair<QString, int>> cells, double size)
    {
        ReceiptPage::Line l;
        l.kind = ReceiptPage::Line::Kind::cells;
        l.cells = std::move(cells);
        l.size = size;
        m_lines.push_back(std::move(l));
    }
    void image(QImage image)
    {
        ReceiptPage::Line l;
        l.kind = ReceiptPage::Line::Kind::image;
        l.image = std::move(image);
        m_lines.push_back(std::move(l));
    }
    /// The shop's two printed header lines under its name, each when switched on, centred to
    /// `width` characters.
    void shopHeader(const ReceiptSettings &s, int width)
    {
        if (s.printfooteroneonreceipt == QLatin1String("Y"))
            text(OnDoneBottomLayout::addMargin(s.printfooterone, width), 10);
        gap(3);
        if (s.printfootertwoonreceipt == QLatin1String("Y"))
            text(OnDoneBottomLayout::addMargin(s.printfootertwo, width), 10);
    }
    /// The end of every receipt, the counter's and the reprint's alike: the terms when asked
    /// for, then the shop's three footers, each when switched on.
    void footer(const ReceiptSettings &s, bool withTerms, double size)
    {
        const auto on = [](const QString &flag) { return flag == QLatin1String("Y"); };
        if (withTerms) {
            gap(3);
            text(s.printtc, size);
        }
        gap(3);
        if (on(s.printfooteroneonreceipt))
            text(s.footerone, size);
        if (on(s.printfootertwoonreceipt)) {
            gap(3);
            text(s.footertwo, size);
        }
        if (on(s.printfooterthreeonreceipt)) {
            gap(3);
            text(s.footerthree, size);
        }
    }
    std::vector<ReceiptPage::Line> take() { return std::move(m_lines); }

private:
    std::vector<ReceiptPage::Line> m_lines;
};
