#pragma once

#include "cartstore/grnproducttable.h"
#include "cartstore/prnproducttable.h"
#include "common/pendingwrite.h"
#include "records/grn.h"

#include <QJsonObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include <vector>

class QObject;

/// A GRN whose save got no answer (kept through PendingWrite under the data mode's
/// GrnRules::pendingGrn) and how it is found again.
///
/// The note keeps what was sent: distributor, invoice number and date, total and the goods.
/// A shop may type "NA" or reuse an invoice number, so a GRN of the history only counts as
/// this one when it matches all of that: its total on the history row, then its own lines and
/// invoice date (the GRN details call).
namespace PendingGrn {

/// The kept note of a GRN cart sent with these figures (stamped as sent now,
/// PendingWrite::stampedSend).
QJsonObject note(const QString &distributorId, const QString &invoiceNo, const QString &invoiceDate,
                 const QString &total, const std::vector<GrnProductTableData> &lines);

/// The kept note of a return cart sent (stamped): its goods, by which a later return of the
/// same goods is told from one of other goods.
QJsonObject returnNote(const std::vector<PrnProductTableData> &lines);
/// The field of a note holding its goods (PendingWrite::find and drop by it).
inline const QString goodsField = QStringLiteral("goods");

QString distributorOf(const QJsonObject &note);
/// `note` as the same GRN sent to distributor `distributorId` (that distributor found again
/// under another id after the shop's data was replaced).
QJsonObject withDistributor(QJsonObject note, const QString &distributorId);
QString invoiceOf(const QJsonObject &note);
/// The goods as GrnRules::goodsOf wrote them.
QString goodsOf(const QJsonObject &note);
/// The goods for a person: "Rice ×10, Tea ×5" (the barcodes for a note kept without names).
QString shownGoodsOf(const QJsonObject &note);


/// Whether a history row may be the noted GRN: the distributor, the invoice number (blanks
/// around it aside) and, where both hold one, the total. A GRN of another invoice number is
/// never the noted one, whatever goods it holds.
bool mayBe(const GrnHistory::Records &row, const QJsonObject &note);
/// Whether the GRN's own lines are the noted goods, received on the noted invoice date (where
/// the note holds one).
bool linesAre(const std::vector<IndividualGrnProductDetail::Records> &lines, const QJsonObject &note);

struct Lookup
{
    /// saved: the GRN `grnNo` is the noted one; unknown: the history or a GRN's lines could not
    /// be read.
    using Status = PendingWrite::Outcome;
    Status status = Status::notSaved;
    QString grnNo;
    /// Saved: its total and due as GRN History shows them (none when not a number there).
    std::optional<double> total;
    std::optional<double> due;
    /// Unknown because the history does not show it while the back end may still book it
    /// (PendingWrite::mayStillLand).
    bool notFoundYet = false;
};

/// What a GRN found saved was booked with, for the clerk: "total ₹717.00, paid ₹20.00, due
/// ₹697.00"; where `paidOnScreen` differs from the paid booked (total less due), the words say
/// so. Empty when GRN History gave no figures.
QString bookedWords(const Lookup &found, std::optional<double> paidOnScreen);

/// Looks the note up in the GRN history of its distributor in the data mode now, newest first,
/// reading the lines of each GRN that may be it. A failed read answers Status::unknown (and is
/// logged); so does a history without it while the back end may still book it (notFoundYet).
QCoro::Task<Lookup> lookUp(QObject *context, QJsonObject note);
}
