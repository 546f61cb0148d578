#pragma once

#include "invoice/invoicepage.h"

#include <QWidget>

/// The invoice view on screen: the same drawing as the PDF page, scaled to the widget's
/// width and as tall as the drawing then is.
class InvoiceView : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceView(QWidget *parent = nullptr);

    void setDocument(InvoiceDocument document);
    const InvoiceDocument &document() const { return m_document; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    InvoiceDocument m_document;
};
