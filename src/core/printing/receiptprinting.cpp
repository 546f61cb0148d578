/*
 * Carries a receipt from a print job to the printer and keeps the last bill so that it can be
 * printed again. callToPrint first settles the printer through a slot shared by the whole program,
 * then gathers shop, bill, settings and switches into one page, and only then hands the page to
 * the port. LastBill writes the bill to the preferences as JSON texts under three keys and
 * rebuilds it from them for mode last. Failures after the printer is chosen go through
 * reportAndFail, so they are reported once and reach the caller as PosError.
 */
#include "printing/receiptprinting.h"

#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "printing/receiptpage.h"
#include "printing/receiptprinterport.h"

#include <nlohmann/json.hpp>

namespace {

// Shared by every receipt print of the run; a value, once set, is never an empty name, because
// offer filters those out.
std::optional<QString> g_receiptPrinter;

const QString dataLastPrint = QStringLiteral("data_last_print");
const QString productLastBill = QStringLiteral("product_last_bill");
const QString figuresLastPrint = QStringLiteral("figures_last_print");

// The keys written here are the ones readFigures demands, so a key changed in one must be changed
// in the other.
QString figuresText(const ReceiptFigures &f)
{
    nlohmann::ordered_json json;
    json["subtotal"] = f.subtotal;
    json["instantDiscount"] = f.instantDiscount;
    json["netValue"] = f.netValue;
    json["creditAction"] = f.creditAction.toStdString();
    json["creditValue"] = f.creditValue;
    return QString::fromStdString(json.dump());
}

ReceiptFigures readFigures(const QString &text)
{
    // Malformed text makes parse throw, and a missing key or a wrong type makes at or get throw;
    // load turns these into PosError.
    const auto json = nlohmann::ordered_json::parse(text.toStdString());
    ReceiptFigures f;
    f.subtotal = json.at("subtotal").get<double>();
    f.instantDiscount = json.at("instantDiscount").get<double>();
    f.netValue = json.at("netValue").get<double>();
    f.creditAction = QString::fromStdString(json.at("creditAction").get<std::string>());
    f.creditValue = json.at("creditValue").get<double>();
    return f;
}

[[noreturn]] void reportAndFail(const QString &cause)
{
    CrashReport::send(cause + QLatin1Char('\n') + CrashReport::currentStackTrace());
    throw PosError(cause);
}

} // namespace

std::optional<QString> ReceiptPrinterSlot::receiptPrinter() { return g_receiptPrinter; }

void ReceiptPrinterSlot::offer(const QString &printer)
{
    // The first name wins: after offer("A"), offer("B") leaves "A" in the slot.
    if (!g_receiptPrinter && !printer.isEmpty())
        g_receiptPrinter = printer;
}

void ReceiptPrinterSlot::clearForTests() { g_receiptPrinter.reset(); }

void LastBill::store(Preferences &store, const ReceiptBill &bill)
{
    store.setString(dataLastPrint, QString::fromUtf8(Json::toText(bill.reply)));
    QStringList rows;
    rows.reserve(qsizetype(bill.rows.size()));
    for (const ProductTableData &row : bill.rows)
        rows.append(QString::fromStdString(row.toJson().dump()));
    store.setStringList(productLastBill, rows);
    store.setString(figuresLastPrint, figuresText(bill.figures));
}

ReceiptBill LastBill::load(const Preferences &store)
{
    const auto reply = store.getString(dataLastPrint);
    const auto rows = store.getStringList(productLastBill);
    // The figures are not tested here, since a bill without them still loads.
    if (!reply || !rows)
        throw PosError(QStringLiteral("No bill has been printed yet"));
    ReceiptBill bill;
    try {
        bill.reply = Json::fromText<CheckoutResponse>(reply->toUtf8());
        for (const QString &row : *rows)
            bill.rows.push_back(ProductTableData::fromJson(nlohmann::ordered_json::parse(row.toStdString())));
        // Bills kept by earlier builds have no figures of their own: they reprint as zero
        // rather than as whatever the counter shows now.
        if (const auto figures = store.getString(figuresLastPrint))
            bill.figures = readFigures(*figures);
    } catch (const PosError &) {
        // Passed on as it is, so that its message does not get the prefix added below.
        throw;
    } catch (const std::exception &e) {
        throw PosError(QStringLiteral("The stored bill does not read: ") + QString::fromUtf8(e.what()));
    }
    return bill;
}

QCoro::Task<bool> OnDoneBottomLayout::callToPrint(ReceiptPrinterPort &port, Preferences &store,
                                                  PrintJob job)
{
    if (!ReceiptPrinterSlot::receiptPrinter()) {
        const auto picked = co_await port.pickPrinter();
        if (picked)
            ReceiptPrinterSlot::offer(*picked);
    }
    // Read from the slot again instead of using the picked value: offer drops an empty name, and
    // another print may have filled the slot while the picker was open.
    const auto printer = ReceiptPrinterSlot::receiptPrinter();
    if (!printer)
        co_return false;

    // Declared outside the try block because the page must outlive it: printPage takes it by
    // reference and may suspend.
    std::optional<ReceiptPage> page;
    try {
        if (!job.shop)
            throw PosError(QStringLiteral("No session record for the receipt"));
        ReceiptData data;
        data.shop = *job.shop;
        if (job.mode == PrintMode::current) {
            if (!job.current)
                throw PosError(QStringLiteral("No checkout reply for the receipt"));
            data.bill = *job.current;
        } else {
            data.bill = LastBill::load(store);
        }
        data.settings = ReceiptSettings::fromPreferences(store);
        data.counter = job.counter;
        page.emplace(receiptPage(data, rollWidthFromPreference(job.printerSize)));
        // Stored only once the page could be made, yet before printing, so a bill whose print
        // fails can still be printed with mode last.
        if (job.mode == PrintMode::current)
            LastBill::store(store, data.bill);
    } catch (const std::exception &e) {
        reportAndFail(exceptionText(e));
    }

    QString name = *printer;
    QString jobName = receiptJobName;
    try {
        co_await port.printPage(std::move(name), *page, std::move(jobName));
    } catch (const std::exception &e) {
        reportAndFail(exceptionText(e));
    }
    co_return true;
}
