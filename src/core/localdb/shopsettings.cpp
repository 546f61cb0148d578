/*
 * Reads and writes a shop's choice of payment modes and its row in the `printer` table. Printer
 * records are first written to a JSON object whose keys are column names; the two column lists
 * above the helpers then decide which keys are picked and in what order they are bound. Nothing is
 * kept between calls: each function works on the connection it is given. Only the payment mode
 * change needs its own transaction, as it replaces several rows, while a printer change is a
 * single write.
 */
#include "shopsettings.h"

#include "localdb/localvalues.h"
#include "localdb/sqliteconnection.h"
#include "records/paymentmodes.h"
#include "records/printer.h"

#include <array>
#include <string>

namespace {
// The receipt columns of `printer` that the settings records carry, in the table's order.
constexpr std::array<const char *, 23> printerColumns = {
    "shopId", "contact1", "contact2", "gstno_flag", "address_flag", "mrp_flag", "sp_flag",
    "tnc_content", "thankyou_msg", "pname_wrap_flag", "contact_flag", "yousaved_flag",
    "policy_flag", "billTag_flag", "printGst", "footerOne", "footerTwo", "footerThree",
    "footerOneOnOff", "footerTwoOnOff", "footerThreeOnOff", "kot_print", "composition"};

// The receipt switches and footers that one change on the settings screen writes.
constexpr std::array<const char *, 17> printerUpdateColumns = {
    "shopId", "kot_print", "gstno_flag", "address_flag", "contact_flag", "mrp_flag", "sp_flag",
    "yousaved_flag", "policy_flag", "pname_wrap_flag", "printGst", "footerOneOnOff",
    "footerTwoOnOff", "footerThreeOnOff", "footerOne", "footerTwo", "footerThree"};

// The record's value under a key as a statement value: its text, or NULL when unset.
QVariant valueOf(const nlohmann::ordered_json &record, const char *key)
{
    const auto found = record.find(key);
    // A missing key and a JSON null are treated alike, so callers need only test the result with
    // isNull().
    if (found == record.end() || found->is_null())
        return {};
    return Json::Value(*found).toText();
}

// Builds the SET list, so {"a", "b"} gives "a = ?, b = ?". The names go into the SQL as they
// stand, so pass only fixed column lists.
template<std::size_t N>
std::string assignments(const std::array<const char *, N> &columns)
{
    std::string sql;
    for (const char *column : columns) {
        if (!sql.empty())
            sql += ", ";
        sql += std::string(column) + " = ?";
    }
    return sql;
}

// Gives one value per column, NULL included, so the count and order match the placeholders of
// assignments() when both get the same list.
template<std::size_t N>
QVariantList valuesOf(const nlohmann::ordered_json &record, const std::array<const char *, N> &columns)
{
    QVariantList values;
    for (const char *column : columns)
        values.append(valueOf(record, column));
    return values;
}
}

PaymentModeResponse ShopSettings::getAvailablePaymentModes(SqliteConnection &db, const QString &shopId)
{
    const qint64 count = db.scalar("SELECT COUNT(*) FROM paymentMode").toLongLong();
    // The shop is tested in the join condition, not in a WHERE, so modes the shop has not chosen
    // stay in the result with Flag 0. With modes 1, 2, 3 and a shop row for 2, the flags are 0, 1,
    // 0. The grouping folds repeated shop rows into one.
    const DbRows rows = db.select(
        "SELECT paymentMode.paymentMode AS paymentMode, paymentMode.payModeId AS paymodeId, "
        "CASE WHEN payment_modes.paymodeId IS NULL THEN 0 ELSE 1 END AS Flag "
        "FROM paymentMode LEFT JOIN payment_modes "
        "ON payment_modes.paymodeId = paymentMode.payModeId AND payment_modes.shopId = ? "
        "GROUP BY paymentMode.payModeId ORDER BY paymentMode.payModeId ASC",
        {shopId});
    std::vector<PaymentMode::Records> records;
    records.reserve(rows.size());
    for (const DbRow &row : rows)
        records.push_back(LocalValues::recordFromRow<PaymentMode::Records>(row));
    PaymentModeResponse response;
    response.records = std::move(records);
    response.count = count;
    return response;
}

// Replaces the whole choice: the shop's rows are deleted, then one is added per record with Flag
// "1". A mode left out of the records is therefore switched off, and an empty list clears them
// all.
void ShopSettings::updatePaymentMode(SqliteConnection &db, const UpdatePaymentMode::Info &info)
{
    const QVariant shopId = LocalValues::orNull(info.shopId);
    SqliteTransaction transaction(db);
    db.execute("DELETE FROM payment_modes WHERE shopId = ?", {shopId});
    for (const PaymentMode::Records &mode : info.records) {
        if (mode.Flag == u"1")
            db.insert("INSERT INTO payment_modes (shopId, paymodeId) VALUES (?, ?)",
                      {shopId, LocalValues::orNull(mode.paymodeId)});
    }
    transaction.commit();
}

// Returns the row as a list of one record, the shape insert_Printer_setting() takes. A shop
// without a row is an error, not an empty answer.
PrinterSettingResponse ShopSettings::getPrinterSettings(SqliteConnection &db, const QString &shopId)
{
    const std::optional<DbRow> row = db.selectFirst(
        "SELECT shopId, contact1, contact2, gstno_flag, address_flag, mrp_flag, sp_flag, "
        "tnc_content, thankyou_msg, pname_wrap_flag, contact_flag, yousaved_flag, policy_flag, "
        "billTag_flag, printGst, footerOne, footerTwo, footerThree, footerOneOnOff, "
        "footerTwoOnOff, footerThreeOnOff, kot_print, composition FROM printer WHERE shopId = ?",
        {shopId});
    if (!row)
        throw DbError(QStringLiteral("no printer settings for shop ") + shopId);
    PrinterDetail detail;
    detail.records = std::vector{LocalValues::recordFromRow<PrinterSettingModel::Records>(*row)};
    PrinterSettingResponse response;
    response.printer_detail = std::move(detail);
    return response;
}

// Adds the shop's row or updates the stored one, using only the first record. A missing record or
// shop throws before anything is written.
void ShopSettings::insert_Printer_setting(SqliteConnection &db, const PrinterSettingResponse &settings)
{
    if (!settings.printer_detail || !settings.printer_detail->records
        || settings.printer_detail->records->empty())
        throw DbError(QStringLiteral("printer settings without a record"));
    const nlohmann::ordered_json record = Json::write(settings.printer_detail->records->front());
    const QVariant shopId = valueOf(record, "shopId");
    if (shopId.isNull())
        throw DbError(QStringLiteral("printer settings without a shop"));
    // A setting the back end left out must not stop a login half-way: a new row takes the
    // column's default for it (an empty contact, which has none), a stored row keeps its value.
    const bool exists = !db.scalar("SELECT 1 FROM printer WHERE shopId = ?", {shopId}).isNull();
    QStringList columns;
    QVariantList values;
    for (const char *column : printerColumns) {
        QVariant value = valueOf(record, column);
        if (value.isNull() && !exists && std::string_view(column) == "contact1")
            value = QString();
        // Skipping here keeps the column out of both lists, which must stay parallel.
        if (value.isNull())
            continue;
        columns.append(QLatin1String(column));
        values.append(value);
    }
    if (!exists) {
        db.insertRow("printer", columns, values);
        return;
    }
    // The SET list cannot be empty, since shopId was checked above and is one of the columns. It
    // is bound twice: in the SET list and last for the WHERE.
    QString sql = QStringLiteral("UPDATE printer SET ");
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns[i] + QStringLiteral(" = ?");
    sql += QStringLiteral(" WHERE shopId = ?");
    db.execute(sql.toStdString(), values + QVariantList{shopId});
}

// Unlike insert_Printer_setting(), this writes every listed column, so a field left unset
// overwrites the stored value with NULL. Columns outside the list, such as contact1 and
// tnc_content, keep theirs.
ShopPrinterUpdateResponse ShopSettings::update_Printer_Setting(SqliteConnection &db,
                                                               const ShopPrinterUpdateModel::Info &info)
{
    const nlohmann::ordered_json record = Json::write(info);
    static const std::string update =
        "UPDATE printer SET " + assignments(printerUpdateColumns) + " WHERE shopId = ?";
    db.execute(update, valuesOf(record, printerUpdateColumns) + QVariantList{valueOf(record, "shopId")});
    ShopPrinterUpdateResponse response;
    response.code = 1;
    return response;
}
