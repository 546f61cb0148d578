#pragma once

#include "backend/connectionnotice.h"
#include "common/errors.h"
#include "json/record.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

/// How a call tests the reply's status (the success variants of the call form).
enum class Variant {
    replyOnSuccess,      ///< at the success status read the reply; any other status fails
    statusOnSuccess,     ///< at the success status hand it back, body unread; any other fails
    convertedStatus,     ///< at the success status hand back 1, body unread; any other fails
    statusesHandedBack,  ///< at each listed status hand it back, body unread; any other fails
    severalStatusesRead, ///< at each listed status read the reply; any other fails
    everyStatusRead,     ///< read the reply whatever the status
    replyRaised,         ///< at the success status read the reply; at any other raise it (RaisedReply)
    statusUnchecked,     ///< hand back the status, whatever it is
    emptyReplyInstead,   ///< at the success status read the reply; at any other an empty record
};

/// The particulars of one call besides its path and body.
struct CallForm
{
    Variant variant = Variant::replyOnSuccess;
    /// The statuses the variant accepts (the first is "the success status").
    QList<int> statuses{200};
    NoConnection reaction = NoConnection::closeOnly;
    /// The calling screen, for the no-connection dialog.
    QPointer<QObject> context;
    /// Run by the dialog's "Ok" for NoConnection::retry (when set).
    std::function<void()> retry;
    /// After the dialog, answer an empty reply instead of failing (the GRN/PRN searches).
    bool emptyOnNoConnection = false;
    /// The call only reads: such a call is given up after the transfer time-out as a lost
    /// connection. Every other call (a save, update, insert, delete, payment or message) is a
    /// write: it goes on the wire at most once, and waits far longer, up to the write limit, so
    /// that a slow save is never reported as a lost connection whose retry would book it twice.
    /// A write whose answer was lost after it went out fails with OutcomeUnknown. Each call's
    /// declaration says which it is.
    bool readOnly = false;

    /// A form for a call that only reads.
    static CallForm reading()
    {
        CallForm form;
        form.readOnly = true;
        return form;
    }
};

/// What came back, as far as the variant lets the caller see it.
struct ApiReply
{
    int status = 0;      ///< the HTTP status; 0 when no reply came
    int result = 0;      ///< the number a status variant hands back (1 for convertedStatus)
    bool read = false;   ///< the body is to be read as the reply record
    QByteArray body;     ///< the body in UTF-8 when `read`
};

/// The failure of a replyRaised call at another status: the reply itself, to be read by the
/// caller as its record.
class RaisedReply : public PosError
{
public:
    RaisedReply(int status, QByteArray body);
    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }

private:
    int m_status;
    QByteArray m_body;
};

namespace ErrorText {
/// How every text about a write whose answer was lost begins, whatever lost it (the write
/// limit, a dropped link, a gateway's error).
inline constexpr char16_t answerLost[] = u"The server's answer did not arrive";
}

/// The failure of a call that changes data whose request may have reached the back end and
/// whose answer did not come back: no reply within the write limit, the connection closed or
/// reset after the request went out, an answer broken off, or a gateway's 502 or 504. The
/// request may have been carried out. Not a lost connection: no dialog is shown and nothing
/// may resend it on its own.
class OutcomeUnknown : public PosError
{
public:
    /// message("this change was saved", "Check the saved records before trying again.").
    OutcomeUnknown();
    /// "The server's answer did not arrive, so it is not known whether `what`. " then
    /// `whereToLook`: what may have been done, and where to see it before trying again.
    static QString message(const QString &what, const QString &whereToLook);
};

/// The failure of a call that could not reach the back end at all ("No Internet connection"),
/// after the no-connection dialog of its form. A write fails so only when its request surely
/// never left (no connection could be made), so it may be sent again.
class ConnectionFailed : public PosError
{
public:
    ConnectionFailed();
};

/// The one form of every call to the back end: a POST of a JSON object to base address + path
/// with exactly the five fixed headers, and the reply tested as the CallForm says.
///
/// Failures: a status the variant does not accept throws, for a reading call,
/// PosError("Failed to create album.") without reading the body, and for a write BackendRefusal
/// (its text begins so, then the status and the back end's own words); a connection failure (no HTTP status at all, the transfer
/// time-out of a reading call included) opens the no-connection dialog without waiting and throws
/// ConnectionFailed("No Internet connection"); a writing call whose answer was lost after its
/// request may have left (see OutcomeUnknown) throws OutcomeUnknown without a dialog, and is
/// never sent a second time by the HTTP client; reading failures are the record reader's.
/// Nothing is logged: bodies may hold passwords.
///
/// Inside a co_await, hand path and body over as named values (std::move), not temporaries:
/// g++ 12 can destroy a prvalue argument of a coroutine twice.
class ApiClient
{
public:
    static QCoro::Task<ApiReply> post(QString path, QByteArray body, CallForm form);

    /// post() and read the reply as T; an unread reply (emptyReplyInstead) gives T{}.
    template<class T>
    static QCoro::Task<T> postFor(QString path, QByteArray body, CallForm form)
    {
        const ApiReply reply = co_await post(std::move(path), std::move(body), std::move(form));
        if (!reply.read)
            co_return T{};
        co_return Json::fromText<T>(reply.body);
    }

    /// {"info": fields} as JSON text.
    static QByteArray infoBody(const nlohmann::ordered_json &fields);
    /// Any JSON object as text.
    static QByteArray body(const nlohmann::ordered_json &object);

    /// The transfer time-out of the calls that only read (30 s; tests shorten it).
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds transferTimeout();
    /// The write limit: how long a call that changes data waits without any reply. The
    /// installation setting's until set here (tests shorten it).
    static void setWriteTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds writeTimeout();
};
