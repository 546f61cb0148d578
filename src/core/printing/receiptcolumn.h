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
    std::vector<ReceiptPage::Line> take() { return std::move(m_lines); }

private:
    std::vector<ReceiptPage::Line> m_lines;
};
