#pragma once

#include "records/orders.h"

#include <qcoro/qcorotask.h>

#include <QString>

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
};

/// Bills whose key (`field`: "Invoice No.", "Order Id" or "Mobile No.") equals `text`,
/// starting at `page`. The local file filters in its query; the back end's history is not
/// filtered, so its pages are read on from `page` and only exact matches kept, until 20
/// matches or an empty page.
QCoro::Task<SearchPage> searchPage(QObject *context, int page, QString text, QString field);

/// Whether the bill's key equals the text (the back end's pages are matched with it).
bool matches(const OrderHistoryModel::History &bill, const QString &text, const QString &field);
}
