#pragma once

#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>

#include <functional>

#include <vector>

class QObject;

/// The past bills in the data mode: the local shop file when the preference "Y" holds "Y"
/// (unset counts as "N"), otherwise the back end's shop history.
namespace OrderHistoryService {

/// One page of the history list (page 1 is the newest). Throws whatever the database or the
/// call throws; a page without "history" throws PosError.
QCoro::Task<std::vector<OrderHistoryModel::History>> historyPage(QObject *context, int page);

/// What one search request found, and where the next request goes on.
struct SearchPage
{
    std::vector<OrderHistoryModel::History> rows;
    /// The page the next request starts at.
    int nextPage = 1;
    /// The back end's history pages with bills this request read (0 in the local mode).
    int pagesRead = 0;
    /// No bill follows: the local file answered less than a full page, or the scan reached
    /// the end of the back end's history.
    bool last = false;
};

/// The most pages of the back end's history one search request reads: a number that matches
/// no bill must not walk the whole history one request at a time.
inline constexpr int maxScanPages = 50;

/// Bills whose key (`field`: "Invoice No.", "Order Id" or "Mobile No.") equals `text`,
/// starting at `page`. The local file filters in its query; the back end's history is not
/// filtered, so its pages are read on from `page` and only exact matches kept, until 20
/// matches, an empty page or `maxScanPages` pages. The scan also stops, answering what it has,
/// as soon as `context` (when one was given) is gone or `wanted` says the answer is no longer
/// wanted (a newer search started).
QCoro::Task<SearchPage> searchPage(QPointer<QObject> context, int page, QString text, QString field,
                                   std::function<bool()> wanted = {});

/// Whether the bill's key equals the text (the back end's pages are matched with it).
bool matches(const OrderHistoryModel::History &bill, const QString &text, const QString &field);
}
