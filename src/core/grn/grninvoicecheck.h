#pragma once

#include "common/keptwrite.h"
#include "records/grn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QObject;

/// A distributor's invoice is received once: a GRN of an invoice number that the distributor
/// already has in GRN History is asked about before it is sent, naming the GRN stored of it.
/// A second GRN of one invoice may be genuine (a delivery in two parts), so it is asked, never
/// refused; the default sends nothing.
namespace GrnInvoiceCheck {

/// Whether two invoice numbers name one invoice: blanks around them and letter case aside
/// ("st-502 " is ST-502), as a clerk types one number in different ways.
bool sameInvoice(const QString &a, const QString &b);

/// A GRN of the history, as the question names it.
struct Stored
{
    QString grnNo;
    /// Its date as GRN History shows it.
    QString date;
    QString total;
    /// The name of the distributor that received it, when it is another distributor of the
    /// same GSTIN than the one the GRN is for.
    QString distributor = {};

    bool operator==(const Stored &) const = default;
};

/// The GRNs of the history rows received from `distributorId` on invoice `invoiceNo`, once
/// each, in the order listed (a row that names no distributor is taken as the distributor's:
/// the distributor's own history lists it).
std::vector<Stored> storedOf(const std::vector<GrnHistory::Records> &rows, const QString &distributorId,
                             const QString &invoiceNo);

/// What GRN History held of the invoice: nullopt when it could not be read.
using Found = std::optional<std::vector<Stored>>;

/// What a save of invoice `invoiceNo` does: nothing stored asks nothing and goes on; a GRN
/// stored of it is asked about, and only the second choice sends. A history that could not be
/// read is asked about too, unless `sendingChosen`: in this same press the user has just chosen
/// to send the cart of a GRN whose answer was lost, told it may then be received twice (its
/// look-up read the same history a moment before), and is not asked the same again.
KeptWrite::Plan plan(const QString &invoiceNo, const Found &found, bool sendingChosen = false);

/// Reads the GRN History of the distributor and of every other distributor of its GSTIN in the
/// data mode now; a failed read throws.
QCoro::Task<std::vector<Stored>> lookUp(QObject *context, QString distributorId, QString invoiceNo);

namespace Words {
inline const QString receivedTitle = QStringLiteral("Invoice received already");
inline const QString unreadTitle = QStringLiteral("Received already?");
inline const QString &notAgainChoice = KeptWrite::Words::notAgainChoice;
inline const QString &saveAgainChoice = KeptWrite::Words::saveAgainChoice;
inline const QString saveAnywayChoice = QStringLiteral("Save anyway");
/// "GRN 3, dated 2026-12-17, total ₹ 1,235.00"
QString named(const Stored &stored);
}
}
