#pragma once

#include <QString>

class SqliteConnection;
struct PaymentModeResponse;
struct PrinterSettingResponse;
struct ShopPrinterUpdateResponse;
namespace ShopPrinterUpdateModel { struct Info; }
namespace UpdatePaymentMode { struct Info; }

/// The shop's accepted payment modes and its receipt printer row. Runs on the database worker.
namespace ShopSettings {
PaymentModeResponse getAvailablePaymentModes(SqliteConnection &db, const QString &shopId);
/// Replaces the shop's accepted modes in one transaction; throws (nothing changed) on failure.
void updatePaymentMode(SqliteConnection &db, const UpdatePaymentMode::Info &info);
PrinterSettingResponse getPrinterSettings(SqliteConnection &db, const QString &shopId);
void insert_Printer_setting(SqliteConnection &db, const PrinterSettingResponse &settings);
ShopPrinterUpdateResponse update_Printer_Setting(SqliteConnection &db,
                                                 const ShopPrinterUpdateModel::Info &info);
}
