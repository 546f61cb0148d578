#pragma once

#include "invoice/invoicefigures.h"
#include "shell/stateholder.h"

#include <QByteArray>

#include <optional>

/// The A4 invoice's figures, kept for the run and replaced whole by each successful load, so
/// one invoice never shows figures of two bills. The logo and signature are set only by the
/// invoice of a past order.
class PdfConverterProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const InvoiceFigures &figures() const { return m_figures; }
    /// Replaces every figure, then one `changed`.
    void setFigures(InvoiceFigures figures)
    {
        m_figures = std::move(figures);
        Q_EMIT changed();
    }

    const std::optional<QByteArray> &logoImage() const { return m_logo; }
    const std::optional<QByteArray> &signatureImage() const { return m_signature; }
    void setlogoimg(QByteArray image)
    {
        m_logo = std::move(image);
        Q_EMIT changed();
    }
    void setsignimg(QByteArray image)
    {
        m_signature = std::move(image);
        Q_EMIT changed();
    }

    void reset() override
    {
        m_figures = {};
        m_logo.reset();
        m_signature.reset();
        Q_EMIT changed();
    }

private:
    InvoiceFigures m_figures;
    std::optional<QByteArray> m_logo;
    std::optional<QByteArray> m_signature;
};
