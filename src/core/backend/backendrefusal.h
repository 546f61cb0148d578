#pragma once

#include "common/errors.h"

#include <QByteArray>
#include <QString>

#include <exception>

/// A write the back end answered with a status it does not succeed with: it was not carried
/// out. It keeps the status and the back end's own words (the reply's "message"), so the screen
/// that sent it can say why; its text, for the error log, begins "Failed to create album.".
class BackendRefusal : public PosError
{
public:
    /// `body` is the reply in UTF-8 (any text: a reply that is no JSON object gives no words).
    BackendRefusal(int status, const QByteArray &body);

    int status() const { return m_status; }
    /// The reply's "message" when it is a text that is not blank, else empty.
    const QString &message() const { return m_message; }
    /// What the user is told: the back end's own words, else "the server refused it (status N)".
    QString words() const;

private:
    BackendRefusal(int status, QString message, int);

    int m_status;
    QString m_message;
};

/// The words a screen adds to what it says of a failed call: the message of a write the back
/// end refused (BackendRefusal::message), else an empty text.
QString refusalWords(std::exception_ptr error);

/// `text` as a screen says it of a failed call, followed by " (" the refusal's words ")" when
/// `error` is a write the back end refused with words of its own.
QString withRefusalWords(const QString &text, std::exception_ptr error);
