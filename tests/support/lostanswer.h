#pragma once

#include "backend/apiclient.h"
#include "common/pendingwrite.h"
#include "localstandin.h"
#include "scriptedserver.h"
#include "standinstore.h"

#include <QTest>

#include <chrono>
#include <optional>

/// A front of our own before the stand-in: every call is passed on to it, and a chosen write
/// can be carried out (or not) with its answer never sent, the connection left open, as when
/// the link dies after the request went out.
class LostAnswerFront
{
public:
    explicit LostAnswerFront(LocalStandin &standin) : m_standin(standin)
    {
        front.answerOthersWith([this](const ScriptedServer::Request &r) { return relay(r); });
    }
    ~LostAnswerFront() { ApiClient::setWriteTimeout(m_writeLimit); }

    /// The program's calls go to the front, and a write unanswered for a few tenths ends
    /// with its outcome unknown.
    void serveAsBackEnd()
    {
        front.serveAsBackEnd();
        ApiClient::setWriteTimeout(std::chrono::milliseconds(400));
    }

    QPair<int, QByteArray> relay(const ScriptedServer::Request &r)
    {
        const StandinReply reply = m_standin->store().handle(QString::fromUtf8(r.path), r.body);
        return {reply.status, reply.body};
    }

    /// The next request to `path` is carried out by the stand-in (`booked`) or not, and its
    /// answer never comes; later ones are passed on.
    void loseTheNextAnswer(const QByteArray &path, bool booked)
    {
        const qsizetype before = front.requestsTo(path).size();
        front.answerWith(path, [this, path, booked, before](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            if (front.requestsTo(path).size() > before + 1)
                return relay(r);
            if (booked)
                relay(r);
            return {0, {}};
        });
    }

    /// The next request to `path` is taken in and its answer never comes; the stand-in carries
    /// it out only at land(): a back end still booking it after the program stopped waiting.
    /// Later ones are passed on.
    void landTheNextLate(const QByteArray &path)
    {
        const qsizetype before = front.requestsTo(path).size();
        front.answerWith(path, [this, path, before](const ScriptedServer::Request &r) -> QPair<int, QByteArray> {
            if (front.requestsTo(path).size() > before + 1)
                return relay(r);
            m_late = r;
            return {0, {}};
        });
    }
    /// The request held by landTheNextLate is carried out now.
    void land()
    {
        if (m_late)
            relay(*std::exchange(m_late, std::nullopt));
    }
    /// Waits until a write sent now would no longer be carried out by the back end: a look-up
    /// that does not find it then finds it not saved.
    static void pastTheLanding() { QTest::qWait(int(PendingWrite::landingWindow().count()) + 50); }

    ScriptedServer front;

private:
    LocalStandin &m_standin;
    std::optional<ScriptedServer::Request> m_late;
    std::chrono::milliseconds m_writeLimit = ApiClient::writeTimeout();
};
