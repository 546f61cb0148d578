#pragma once

#include "backend/apiclient.h"
#include "localstandin.h"
#include "scriptedserver.h"
#include "standinstore.h"

#include <chrono>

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

    ScriptedServer front;

private:
    LocalStandin &m_standin;
    std::chrono::milliseconds m_writeLimit = ApiClient::writeTimeout();
};
