#pragma once

#include "records/printer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QObject;

/// One control of the printer settings screen that changes a receipt setting: the request key
/// that carries the new value, the preference written after the answer and whether the
/// request carries all 23 keys (full) or only the 17 of the receipt switches and footers.
struct PrinterSettingControl
{
    QString label;
    QString requestKey;
    QString preference;
    bool fullForm = false;
    /// A switch sends "Y"/"N"; a text card sends its text.
    bool isSwitch = true;
};

/// The printer settings' load and updates in both data modes (local `printer` table when the
/// preference "Y" is "Y", else the back end).
namespace PrinterSettingsActions {
/// The 15 switches that send a request, in screen order (the logo switch sends none).
const std::vector<PrinterSettingControl> &switches();
/// The 6 text cards, in screen order.
const std::vector<PrinterSettingControl> &textCards();

/// The request of a change: every key from the preference it is sent from (absent: null), the
/// changed key with `newValue`; a short form sends the terms, HSN and header keys as null.
ShopPrinterUpdateModel::Info buildUpdate(const PrinterSettingControl &control, const QString &newValue,
                                         const QString &shopId);

/// Sends the change and, once answered, writes its preference. The KOT switch writes its
/// preference only on a code of 200 or 1 (the local table's answer). Failures (no connection,
/// a refused status, a database error, no readable session) reach the caller with nothing
/// written.
QCoro::Task<ShopPrinterUpdateResponse> update(QObject *context, PrinterSettingControl control,
                                              QString newValue);

/// The shop's stored settings (first record), or none when there is no record.
QCoro::Task<std::optional<PrinterSettingModel::Records>> fetch(QObject *context);

/// The load copy: the 18 keys from the record, flags "Y" only when exactly "Y", texts as
/// they are (absent: empty).
void copyToPreferences(const PrinterSettingModel::Records &record);

/// Whether a flag preference is on ("Y").
bool isOn(const QString &preference);
}
