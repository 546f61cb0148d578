#pragma once

#include <QString>

#include <exception>
#include <string>

/// The system's failures are exceptions that carry the text the user or the log sees.
class PosError : public std::exception
{
public:
    explicit PosError(QString text) : m_text(std::move(text)), m_utf8(m_text.toStdString()) {}
    const char *what() const noexcept override { return m_utf8.c_str(); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    std::string m_utf8;
};

namespace ErrorText {
/// A call that ended on a status other than its success status.
inline constexpr char16_t failedToCreateAlbum[] = u"Failed to create album.";
/// A call that never reached the back end.
inline constexpr char16_t noInternetConnection[] = u"No Internet connection";
/// The bare failure the shared operations raise after reporting the cause.
inline constexpr char16_t exception[] = u"Exception";
}

/// Text of any exception, for logs and dialogs.
QString exceptionText(const std::exception &e);
QString exceptionText(std::exception_ptr e);
