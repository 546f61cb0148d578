#pragma once

#include "common/offthread.h"
#include "records/grn.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QObject;

/// The calls that goods received and purchase returns share: the search of products received
/// before, the save of a note and the distributor calls. Each note kind describes itself with
/// a SearchVariant and its own save path; the replies are read by the kind's own records.
namespace PurchaseCalls {

/// What tells one note kind's product search from the other's.
struct SearchVariant
{
    /// "/api/grn/getGrnProduct", say.
    QString path;
    /// The name search also sends an empty "barcode" as its fourth key.
    bool nameSearchSendsBarcode = false;
    /// The key of the reply's list ("records", or the key the back end uses for that kind).
    const char *listKey = "records";
};

/// Posts {"info": X}, X being {productName, shopId, distributorId} (a name given), else
/// {barcode: tail, ...} (a tail given), else {barcode: whole code, ...}; with none of them it
/// throws before sending. The shop id comes from "shop_info". Answers the reply's body as it
/// came (listAsRecords reads it), or an empty text when the status was not 200 or the connection failed (after the no-connection dialog, whose
/// "Ok" runs `retry`): the caller then answers its empty response.
QCoro::Task<QByteArray> searchReceived(SearchVariant variant, QObject *context, QString barcodeTail,
                                       std::function<void()> retry, QString productName,
                                       QString distributorId, QString barcode);

/// A reply of searchReceived with its list under "records", as the kind's records read it.
QByteArray listAsRecords(const QByteArray &body, const char *listKey);

/// searchReceived read as the kind's reply; none when nothing was answered (the status was not
/// 200, or the connection failed and its dialog was shown).
template<class Response>
QCoro::Task<std::optional<Response>> searchAnsweredAs(SearchVariant variant, QObject *context, QString barcodeTail,
                                                      std::function<void()> retry, QString productName,
                                                      QString distributorId, QString barcode)
{
    auto search = searchReceived(std::move(variant), context, std::move(barcodeTail), std::move(retry),
                                 std::move(productName), std::move(distributorId), std::move(barcode));
    const QByteArray body = co_await std::move(search);
    if (body.isEmpty())
        co_return std::nullopt;
    // A reply of years of deliveries is read off the window's thread: the window answers meanwhile.
    auto reading = OffThread::run(
        [body, listKey = variant.listKey] { return Json::fromText<Response>(listAsRecords(body, listKey)); });
    co_return co_await std::move(reading);
}

/// searchReceived read as the kind's reply: `Response::empty()` when the search answered nothing.
template<class Response>
QCoro::Task<Response> searchReceivedAs(SearchVariant variant, QObject *context, QString barcodeTail,
                                       std::function<void()> retry, QString productName,
                                       QString distributorId, QString barcode)
{
    auto search = searchAnsweredAs<Response>(std::move(variant), context, std::move(barcodeTail), std::move(retry),
                                             std::move(productName), std::move(distributorId), std::move(barcode));
    std::optional<Response> answered = co_await std::move(search);
    if (!answered)
        co_return Response::empty();
    co_return std::move(*answered);
}

/// Posts a note's body to the save path; status 200 gives the reply body, any other fails with
/// "Failed to create album."; a lost connection opens the no-connection dialog whose "Ok" runs
/// `retry`, then fails with "No Internet connection".
QCoro::Task<QByteArray> saveNote(QString path, QByteArray body, QObject *context,
                                 std::function<void()> retry);

/// Distributors whose name contains `name`, of the session's shop: POST /api/grn/getSuppliers.
/// An empty name throws before sending. The dialog's "Ok" runs `listener` when given.
QCoro::Task<SupplierDetailResponse> getSupplierByName(QObject *context, QString name,
                                                      std::function<void()> listener = {});

/// Adds a distributor: POST /api/grn/addSuppliers. Status 200 gives the reply; any other
/// throws AddSupplierRefused carrying the reply read as the record. Dismissible dialog.
QCoro::Task<AddSupplierResponse> addSupplier(AddSupplierRequest request, QObject *context);
}
