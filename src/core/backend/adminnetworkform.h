#pragma once

#include "backend/apiclient.h"

/// The call form the administration's calls share: the close-only no-connection dialog over
/// the calling screen, and either a reply read at 200 or the status 204 handed back. The
/// fetches read (`readFor`); the saves, updates and deletes write.
namespace AdminNetworkForm {
inline CallForm replyAt200(QObject *context, bool readOnly = false)
{
    CallForm form;
    form.readOnly = readOnly;
    form.context = context;
    return form;
}

inline CallForm statusAt204(QObject *context)
{
    CallForm form;
    form.variant = Variant::statusOnSuccess;
    form.statuses = {204};
    form.context = context;
    return form;
}

/// Posts the request and hands back the status 204 (any other status fails).
template<class Request>
QCoro::Task<int> postFor204(QString path, Request request, QObject *context)
{
    QByteArray body = Json::toText(request);
    const ApiReply reply = co_await ApiClient::post(std::move(path), std::move(body), statusAt204(context));
    co_return reply.result;
}

/// A call that writes, its reply read at 200.
template<class Reply, class Request>
QCoro::Task<Reply> postForReply(QString path, Request request, QObject *context)
{
    QByteArray body = Json::toText(request);
    return ApiClient::postFor<Reply>(std::move(path), std::move(body), replyAt200(context));
}

/// A call that only reads, its reply read at 200.
template<class Reply, class Request>
QCoro::Task<Reply> readFor(QString path, Request request, QObject *context)
{
    QByteArray body = Json::toText(request);
    return ApiClient::postFor<Reply>(std::move(path), std::move(body), replyAt200(context, true));
}
}
