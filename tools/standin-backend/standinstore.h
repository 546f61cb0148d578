#pragma once

#include "standindb.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <mutex>

/// What the stand-in answers to one call.
struct StandinReply
{
    int status = 200;
    QByteArray body;
};

class StandinStore;
/// One path's handler: the decoded request body in, the reply out. Runs under the store's lock.
using StandinHandler = std::function<StandinReply(StandinStore &, const nlohmann::ordered_json &)>;

/// The stand-in back end's state: a SQLite file (or memory) seeded with a demo shop, and the
/// handlers of the paths it serves. Each area of calls registers its handlers in the
/// constructor (see registerSalesRoutes in standinsales.cpp).
///
/// Demo logins (mobile / password): owner 9000000001 / owner123, employee 9000000002 / staff123.
class StandinStore
{
public:
    /// `file` empty: a fresh in-memory shop.
    explicit StandinStore(const QString &file = QString());

    /// Answers one POST: 404 for an unknown path, 400 for a body that is not a JSON object.
    StandinReply handle(const QString &path, const QByteArray &body);

    void route(const QString &path, StandinHandler handler);
    StandinDb &db() { return m_db; }

    /// A salted SHA-256 of a password, as the stand-in keeps passwords ("salt$hex").
    static QString hashPassword(const QString &password, const QString &salt);
    static bool checkPassword(const QString &password, const QString &stored);

    static StandinReply reply(int status, const nlohmann::ordered_json &body);
    static StandinReply empty(int status);

private:
    void createSchema();
    void seedDemoShop();

    std::mutex m_mutex;
    StandinDb m_db;
    std::map<QString, StandinHandler> m_routes;
};

void registerSalesRoutes(StandinStore &store);
void registerCatalogueRoutes(StandinStore &store);
void registerGrnRoutes(StandinStore &store);
void registerPrnRoutes(StandinStore &store);
void registerDamageRoutes(StandinStore &store);
void registerOrdersRoutes(StandinStore &store);
void registerGstReportRoutes(StandinStore &store);
void registerReportRoutes(StandinStore &store);
void registerAdminRoutes(StandinStore &store);
