/*
 * Hands the history page and the order search to the database worker. readSession() runs in the
 * caller before the job is passed on, and the arguments are captured by value, so the job works on
 * its own copies.
 */
#include "localdb/databasehelper.h"

#include "localdb/dbworker.h"
#include "localdb/orderhistory.h"
#include "records/orders.h"
#include "records/session.h"

QCoro::Task<OrderHistoryResponse> Databasehelper::getShopHistory(int page)
{
    return m_worker->run([session = readSession(), page](SqliteConnection &db) {
        return OrderHistory::page(db, session.get(), page);
    });
}

QCoro::Task<OrderHistoryResponse> Databasehelper::getparticularShopHistory(int page, QString text,
                                                                           QString field)
{
    return m_worker->run([session = readSession(), page, text, field](SqliteConnection &db) {
        return OrderHistory::search(db, session.get(), page, text, field);
    });
}
