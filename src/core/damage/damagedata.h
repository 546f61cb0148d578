#pragma once

#include "records/catalogue.h"
#include "records/damagedstock.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QObject;

/// The damaged-stock screens' reads and writes in both data modes: the local shop database
/// when the preference "Y" holds "Y", otherwise the back end. `context` is the calling screen,
/// over which a back-end call opens its no-connection dialog. The product search and the scan
/// are the counter's (CounterLookup), which also read the local file in the local mode.
namespace DamageData {

/// A damage entry kept by product while its booking's outcome is unknown (PendingWrite under
/// KeptWrite::damage().key): the fields naming the product by its id and its name.
inline const QString noteProduct = QStringLiteral("productCatalogId");
inline const QString noteName = QStringLiteral("name");

/// The quantity a QTY cell books: an empty cell books 1; otherwise a finite number above 0,
/// else no value.
std::optional<double> quantityOf(const QString &typed);

/// What a save of several entries came to.
struct SaveOutcome
{
    /// How many entries, from the first, are booked.
    int booked = 0;
    /// 200 when every entry is booked; otherwise the status that stopped the save (0 locally,
    /// or when a call failed).
    int status = 0;
    /// The failure's text when a call failed (the no-connection dialog has been shown).
    QString error;
    /// The call of the entry after the booked ones got no reply within the write limit: that
    /// entry may be booked too.
    bool outcomeUnknown = false;
};

/// The entries from `first`, `count` of them, are about to be sent (the caller keeps them as
/// notes until their outcome is known).
using Sending = std::function<void(size_t first, size_t count)>;

/// Books the entries. Locally all of them in one transaction (all or none). On the back end
/// one call per entry, in order, stopping at the first that does not answer 200; the entries
/// booked before it stay booked. `sending` hears of each send before it is made.
QCoro::Task<SaveOutcome> saveDamage(QObject *context, std::vector<ProductDam> entries, Sending sending = {});

/// Page `page` (from 1) of the booked damage, 20 bookings a page, each as its product with the
/// damaged quantity as its stock. Failures reach the caller.
QCoro::Task<ShopProductInfoResponse> damagePage(QObject *context, std::int64_t page);

}
