#pragma once

#include "shell/stateholder.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// What the logo and signature dialog previews: the picked logo file and its bytes, and the
/// signature's bytes. Never filled from the preferences; each change notifies.
class LogoSignatureProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::optional<QString> &logoFile() const { return m_logoFile; }
    const std::optional<QByteArray> &logoImage() const { return m_logo; }
    const std::optional<QByteArray> &signatureImage() const { return m_signature; }

    /// Logo file and bytes together; none and empty bytes after a removal.
    void setLogo(std::optional<QString> file, QByteArray image)
    {
        m_logoFile = std::move(file);
        m_logo = std::move(image);
        Q_EMIT changed();
    }
    void setSigimg(QByteArray image)
    {
        m_signature = std::move(image);
        Q_EMIT changed();
    }

    void reset() override
    {
        m_logoFile.reset();
        m_logo.reset();
        m_signature.reset();
        Q_EMIT changed();
    }

private:
    std::optional<QString> m_logoFile;
    std::optional<QByteArray> m_logo;
    std::optional<QByteArray> m_signature;
};
