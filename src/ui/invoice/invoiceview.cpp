/*
 * Draws an invoice at whatever width the widget gets, in the page's proportions. The height
 * follows from the document and the width, and painting scales the page by the same ratio.
 */
#include "invoice/invoiceview.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

InvoiceView::InvoiceView(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void InvoiceView::setDocument(InvoiceDocument document)
{
    m_document = std::move(document);
    // Another document can have another height, so the layout has to ask again; update() alone
    // would only repaint.
    updateGeometry();
    update();
}

int InvoiceView::heightForWidth(int width) const
{
    // Rounded up, so that a fraction of a pixel does not cut off the bottom edge.
    return int(std::ceil(InvoicePage::height(m_document) * width / InvoicePage::width));
}

QSize InvoiceView::sizeHint() const
{
    const int w = int(InvoicePage::width * 0.8);
    return {w, heightForWidth(w)};
}

void InvoiceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A scroll area sizes its widget by the minimum, not by height-for-width.
    setMinimumHeight(heightForWidth(width()));
}

void InvoiceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = width() / InvoicePage::width;
    // From here on the drawing is in page units, not pixels.
    painter.scale(scale, scale);
    InvoicePage::paint(painter, m_document);
}
