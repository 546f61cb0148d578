/*
 * Turns the reply to a refused write into an exception, and later gets the back end's words out of
 * it again. The body is parsed once, in the public constructor, which passes the words on so that
 * the log text and m_message agree. refusalWords and withRefusalWords start from a caught
 * exception_ptr and find words only in a BackendRefusal.
 */
#include "backend/backendrefusal.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString messageOf(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return {};
    // A missing or non-text "message" turns into an empty string, and so does a blank one once
    // trimmed; the isEmpty tests further down rely on this.
    const QString message = document.object().value(u"message").toString().trimmed();
    return message;
}

QString logText(int status, const QString &message)
{
    QString text = QString::fromUtf16(ErrorText::failedToCreateAlbum) + QStringLiteral(" The server answered ")
                   + QString::number(status);
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return text;
}
}

BackendRefusal::BackendRefusal(int status, const QByteArray &body)
    : BackendRefusal(status, messageOf(body), 0)
{}

// The unnamed int only tells this overload from the public one. The PosError base is built first,
// so logText reads message before it is moved into m_message.
BackendRefusal::BackendRefusal(int status, QString message, int)
    : PosError(logText(status, message)), m_status(status), m_message(std::move(message))
{}

QString BackendRefusal::words() const
{
    if (!m_message.isEmpty())
        return m_message;
    return QStringLiteral("the server refused it (status %1)").arg(m_status);
}

QString refusalWords(std::exception_ptr error)
{
    // std::rethrow_exception must not be given a null pointer.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const BackendRefusal &refused) {
        // A refusal without words of its own adds nothing to what the screen says.
        return refused.message();
    } catch (...) {
        return {};
    }
}

QString withRefusalWords(const QString &text, std::exception_ptr error)
{
    const QString words = refusalWords(error);
    if (words.isEmpty())
        return text;
    return text + QStringLiteral(" (") + words + u')';
}
