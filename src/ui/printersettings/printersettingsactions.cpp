/*
 * Turns a change of one receipt setting into a request that carries the related settings too, and
 * a stored record into preferences. Static tables tie each control to its request key and
 * preference. `update()` waits for its turn, lets `buildUpdate()` fill the request from the
 * preferences, sends it to the local database or the back end and then writes the new value.
 * `fetch()` and `copyToPreferences()` go the other way. Both directions share the preferences, so
 * a request built before a load carries whatever they held at that moment.
 */
#include "printersettings/printersettingsactions.h"

#include "printersettings/shopbranding.h"

#include "backend/printersettingnetwork.h"
#include "backend/shopsession.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "scanning/counterlookup.h"

#include <QFuture>
#include <QPromise>
#include <QScopeGuard>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>
#include <utility>

namespace {
using Info = ShopPrinterUpdateModel::Info;
using Field = std::optional<QString> Info::*;

// One row of the request: the pointer to member lets `buildUpdate()` fill `Info` in a loop, so a
// new setting needs a row here as well as a control.
struct SentFrom
{
    // Must match the control's `requestKey` exactly; otherwise the new value finds no row and the
    // request carries only the old preferences.
    const char *key;
    Field field;
    const char *preference;
    // False for the six rows that are filled only when the control asks for the full form.
    bool shortForm;
};

// Where each request key takes its value from.
const SentFrom sentFrom[] = {
    {"kot_print", &Info::kot_print, "kotprint", true},
    {"gstno_flag", &Info::gstno_flag, "printgstnumberonreceipt", true},
    {"address_flag", &Info::address_flag, "printaddressonreceipt", true},
    {"contact_flag", &Info::contact_flag, "printcontactnumberonreceipt", true},
    {"mrp_flag", &Info::mrp_flag, "printmrp", true},
    {"sp_flag", &Info::sp_flag, "printsp", true},
    {"yousaved_flag", &Info::yousaved_flag, "printyousavedamountonreceipt", true},
    {"policy_flag", &Info::policy_flag, "printtermsandconditiononreceipt", true},
    {"pname_wrap_flag", &Info::pname_wrap_flag, "printpnameinwraponreceipt", true},
    {"printGst", &Info::printGst, "printgst", true},
    {"footerOneOnOff", &Info::footerOneOnOff, "printfooteroneonreceipt", true},
    {"footerTwoOnOff", &Info::footerTwoOnOff, "printfootertwoonreceipt", true},
    {"footerThreeOnOff", &Info::footerThreeOnOff, "printfooterthreeonreceipt", true},
    {"footerOne", &Info::footerOne, "footerone", true},
    {"footerTwo", &Info::footerTwo, "footertwo", true},
    {"footerThree", &Info::footerThree, "footerthree", true},
    {"tnc_content", &Info::tnc_content, "printtc", false},
    {"hsnwith_productflag", &Info::hsnwith_productflag, "hsnprint", false},
    {"header_1", &Info::header_1, "printfooterone", false},
    {"header_2", &Info::header_2, "printfootertwo", false},
    {"header_1_flag", &Info::header_1_flag, "printfooteroneonreceipt", false},
    {"header_2_flag", &Info::header_2_flag, "printfootertwoonreceipt", false},
};

PrinterSettingControl control(const char *label, const char *key, const char *preference, bool full,
                              bool isSwitch = true)
{
    return {QString::fromUtf8(label), QString::fromLatin1(key), QString::fromLatin1(preference), full,
            isSwitch};
}

// An absent value compares unequal to "Y", so it gives "N", as do "y" and "1".
QString flag(const std::optional<QString> &value)
{
    return value == QStringLiteral("Y") ? QStringLiteral("Y") : QStringLiteral("N");
}
}

// The list is built on the first call and lives until the program ends, so pointers to its entries
// stay valid while an update is suspended. Only the two header switches ask for the full form.
const std::vector<PrinterSettingControl> &PrinterSettingsActions::switches()
{
    static const std::vector<PrinterSettingControl> list{
        control("Print KOT On Receipt", "kot_print", "kotprint", false),
        control("Print GST on Receipt", "printGst", "printgst", false),
        control("Print GST No. on Receipt", "gstno_flag", "printgstnumberonreceipt", false),
        control("Print MRP on Receipt", "mrp_flag", "printmrp", false),
        control("Print SP on Receipt", "sp_flag", "printsp", false),
        control("Print Address on Receipt", "address_flag", "printaddressonreceipt", false),
        control("Print Contact on Receipt", "contact_flag", "printcontactnumberonreceipt", false),
        control("Print Terms and Conditions on Receipt", "policy_flag", "printtermsandconditiononreceipt", false),
        control("Print \"You Saved Amount: \" on Receipt.", "yousaved_flag", "printyousavedamountonreceipt", false),
        control("Print Product Name in wrap on Receipt", "pname_wrap_flag", "printpnameinwraponreceipt", false),
        control("Print Footer One on Receipt", "footerOneOnOff", "printfooteroneonreceipt", false),
        control("Print Footer Two on Receipt", "footerTwoOnOff", "printfootertwoonreceipt", false),
        control("Print Footer Three on Receipt", "footerThreeOnOff", "printfooterthreeonreceipt", false),
        control("Print Header One on Receipt", "header_1_flag", "printfooteroneonreceipt", true),
        control("Print Header Two on Receipt", "header_2_flag", "printfootertwoonreceipt", true),
    };
    return list;
}

const std::vector<PrinterSettingControl> &PrinterSettingsActions::textCards()
{
    static const std::vector<PrinterSettingControl> list{
        control("Edit footer one", "footerOne", "footerone", true, false),
        control("Edit footer Two", "footerTwo", "footertwo", true, false),
        control("Edit footer three", "footerThree", "footerthree", true, false),
        control("Edit Terms and Condition", "tnc_content", "printtc", true, false),
        control("Edit Header One", "header_1", "printfooterone", true, false),
        control("Edit Header Two", "header_2", "printfootertwo", true, false),
    };
    return list;
}

// Walks the `sentFrom` table and takes each value from the preferences, except for the changed
// key. Switching `mrp_flag` to "N", for example, sends "N" for it, the other 15 short-form rows as
// stored, and leaves the terms, HSN and header fields null.
ShopPrinterUpdateModel::Info PrinterSettingsActions::buildUpdate(const PrinterSettingControl &control,
                                                                 const QString &newValue,
                                                                 const QString &shopId)
{
    const Preferences &prefs = Preferences::instance();
    Info info;
    info.shopId = shopId;
    for (const SentFrom &s : sentFrom) {
        if (!control.fullForm && !s.shortForm)
            continue;
        // Reads as `info.*(s.field)`. The one-argument `getString` yields an optional, so a
        // preference that was never written is sent as null and not as an empty text.
        info.*s.field = control.requestKey == QLatin1String(s.key)
            ? std::optional<QString>(newValue)
            : prefs.getString(QString::fromLatin1(s.preference));
    }
    return info;
}

QCoro::Task<ShopPrinterUpdateResponse> PrinterSettingsActions::update(QObject *context,
                                                                      PrinterSettingControl control,
                                                                      QString newValue)
{
    // Updates go out one after another: each request carries the other settings as the
    // preferences hold them, and an earlier update writes its own only once it has answered.
    static std::optional<QFuture<void>> previousUpdate;
    // Shared, because the scope guard below holds its own copy and a `QPromise` cannot be copied.
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    // Takes the predecessor's future and leaves its own in one step before the first suspension.
    // With three quick changes A, B and C, B waits for A and C waits for B, so they run in the
    // order of the calls.
    std::optional<QFuture<void>> before = std::exchange(previousUpdate, turn->future());
    // Ends the turn on every way out, exceptions included; without it one failed update would
    // leave all later ones waiting.
    const auto endTurn = qScopeGuard([turn] { turn->finish(); });
    if (before && !before->isFinished())
        co_await *before;

    // Session and preferences are read only after the wait, so the request contains what the
    // previous update has just written. Building it earlier would send the old value of that
    // setting again.
    const QString shopId = ShopSession::restore().shopId;
    Info info = buildUpdate(control, newValue, shopId);
    ShopPrinterUpdateResponse reply;
    if (CounterLookup::isLocalMode()) {
        auto local = Databasehelper::instance().update_Printer_Setting(std::move(info));
        reply = co_await std::move(local);
    } else {
        ShopPrinterUpdateRequest request{std::move(info)};
        auto call = PrinterSettingNetwork::updatePrinterSettingDetail(std::move(request), context);
        reply = co_await std::move(call);
    }
    // Reached only when the call did not throw. For the KOT switch a reply with another code, such
    // as 500, leaves the preference as it was. `ShopBranding::set` is used because header texts
    // and terms are also kept in a file per shop.
    const bool kot = control.requestKey == u"kot_print";
    if (!kot || reply.code == 200 || reply.code == 1)
        ShopBranding::set(control.preference, newValue);
    co_return reply;
}

QCoro::Task<std::optional<PrinterSettingModel::Records>> PrinterSettingsActions::fetch(QObject *context)
{
    const QString shopId = ShopSession::restore().shopId;
    PrinterSettingResponse reply;
    if (CounterLookup::isLocalMode()) {
        // Only the local lookup is caught here; an exception from the back end call passes on to
        // the caller.
        try {
            auto local = Databasehelper::instance().getPrinterSettings(shopId);
            reply = co_await std::move(local);
        } catch (const std::exception &) {
            // No row for the shop: nothing to load.
            co_return std::nullopt;
        }
    } else {
        PrinterSettingRequest request;
        request.info.shopId = shopId;
        auto call = PrinterSettingNetwork::getPrinterSettingDetail(std::move(request), context);
        reply = co_await std::move(call);
    }
    // A missing detail, a missing list and an empty list all count as no record, which also keeps
    // `front()` off an empty list.
    if (!reply.printer_detail || !reply.printer_detail->records || reply.printer_detail->records->empty())
        co_return std::nullopt;
    co_return reply.printer_detail->records->front();
}

// Overwrites even where the record has no value: an absent flag becomes "N" and an absent text
// becomes empty. Terms, HSN and header texts are not touched, so their preferences survive a load.
// The tables hold pointers into `r` and are used up before the function returns.
void PrinterSettingsActions::copyToPreferences(const PrinterSettingModel::Records &r)
{
    Preferences &prefs = Preferences::instance();
    const std::pair<const char *, const std::optional<QString> *> flags[] = {
        {"kotprint", &r.kot_print},
        {"printgst", &r.printGst},
        {"printgstnumberonreceipt", &r.gstno_flag},
        {"printmrp", &r.mrp_flag},
        {"printsp", &r.sp_flag},
        {"printyousavedamountonreceipt", &r.yousaved_flag},
        {"printaddressonreceipt", &r.address_flag},
        {"printcontactnumberonreceipt", &r.contact_flag},
        {"printpnameinwraponreceipt", &r.pname_wrap_flag},
        {"printfooteroneonreceipt", &r.footerOneOnOff},
        {"printfootertwoonreceipt", &r.footerTwoOnOff},
        {"printfooterthreeonreceipt", &r.footerThreeOnOff},
        {"printtermsandconditiononreceipt", &r.policy_flag},
    };
    for (const auto &[key, value] : flags)
        prefs.setString(QString::fromLatin1(key), flag(*value));
    const std::pair<const char *, const std::optional<QString> *> texts[] = {
        {"contactone", &r.contact1}, {"contacttwo", &r.contact2}, {"footerone", &r.footerOne},
        {"footertwo", &r.footerTwo}, {"footerthree", &r.footerThree},
    };
    for (const auto &[key, value] : texts)
        prefs.setString(QString::fromLatin1(key), value->value_or(QString()));
}

// An absent preference reads as an empty text and so counts as off.
bool PrinterSettingsActions::isOn(const QString &preference)
{
    return Preferences::instance().getString(preference, QString()) == u"Y";
}
