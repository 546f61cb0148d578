/*
 * Keeps a JSON note of a GRN that was sent and uses it later to find out whether that GRN was
 * saved. note builds it, and the small readers take its values out by the same keys. lookUp reads
 * the distributor's history, lets mayBe rule out rows by distributor, invoice number and total,
 * and fetches the product detail of the remaining ones for linesAre to compare. bookedWords then
 * words the amounts of a GRN that was found. returnNote makes a smaller note with goods only.
 */
#include "grn/pendinggrn.h"

#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "common/pendingwrite.h"
#include "grn/grndata.h"
#include "grn/grnrules.h"

#include <QStringList>

#include <cmath>

namespace {
const QString distributorKey = QStringLiteral("distributorId");
const QString invoiceKey = QStringLiteral("invoiceNo");
const QString &goodsKey = PendingGrn::goodsField;
const QString totalKey = QStringLiteral("total");
const QString invoiceDateKey = QStringLiteral("invoiceDate");
const QString shownKey = QStringLiteral("shown");

// A template because GRN lines and return lines are separate types; it needs just productName and
// quantity from either.
template<class Line>
QString shownOf(const std::vector<Line> &lines)
{
    QStringList goods;
    for (const Line &line : lines)
        goods << line.productName + QStringLiteral(" ×") + Comman::numberText(line.quantity);
    return goods.join(QStringLiteral(", "));
}

bool sameAmount(const QString &a, const QString &b)
{
    const auto x = Comman::tryParseDouble(a);
    const auto y = Comman::tryParseDouble(b);
    // A total that cannot be read does not rule a row out; the comparison of goods decides then.
    // "1180" and "1180.00" are the same amount.
    return !x || !y || std::abs(*x - *y) < 0.005;
}
}

QJsonObject PendingGrn::note(const QString &distributorId, const QString &invoiceNo, const QString &invoiceDate,
                             const QString &total, const std::vector<GrnProductTableData> &lines)
{
    // The goods go in twice: one text that linesAre compares exactly, and one with product names
    // for people to read.
    return PendingWrite::stampedSend(QJsonObject{{distributorKey, distributorId},
                                                 {invoiceKey, invoiceNo},
                                                 {invoiceDateKey, invoiceDate},
                                                 {totalKey, total},
                                                 {goodsKey, GrnRules::goodsOf(lines)},
                                                 {shownKey, shownOf(lines)}});
}

QString PendingGrn::distributorOf(const QJsonObject &note)
{
    return note.value(distributorKey).toString();
}

QJsonObject PendingGrn::withDistributor(QJsonObject note, const QString &distributorId)
{
    note.insert(distributorKey, distributorId);
    return note;
}

QString PendingGrn::invoiceOf(const QJsonObject &note)
{
    return note.value(invoiceKey).toString();
}

QString PendingGrn::goodsOf(const QJsonObject &note)
{
    return note.value(goodsKey).toString();
}

QString PendingGrn::shownGoodsOf(const QJsonObject &note)
{
    const QString shown = note.value(shownKey).toString();
    // A note without the readable text still gets a list, made from the ids and quantities in its
    // goods text.
    if (!shown.isEmpty())
        return shown;
    QStringList goods;
    for (const PendingWrite::Line &line : PendingWrite::linesOf(goodsOf(note)))
        goods << line.id + QStringLiteral(" ×") + Comman::numberText(line.quantity);
    return goods.join(QStringLiteral(", "));
}

QJsonObject PendingGrn::returnNote(const std::vector<PrnProductTableData> &lines)
{
    return PendingWrite::stamped(QJsonObject{{goodsKey, GrnRules::goodsOf(lines)}, {shownKey, shownOf(lines)}});
}

bool PendingGrn::mayBe(const GrnHistory::Records &row, const QJsonObject &note)
{
    // A row that names no distributor stays a candidate. A missing invoice number is read as empty
    // below, so it matches only a note whose number is empty too.
    if (row.distributorId && row.distributorId->trimmed() != distributorOf(note).trimmed())
        return false;
    if (row.grnInvoiceNo.value_or(QString()).trimmed() != invoiceOf(note).trimmed())
        return false;
    // A due paid later adds a ledger row that carries the GRN's total on.
    return sameAmount(row.total.value_or(QString()), note.value(totalKey).toString());
}

bool PendingGrn::linesAre(const std::vector<IndividualGrnProductDetail::Records> &lines, const QJsonObject &note)
{
    std::vector<PendingWrite::Line> goods;
    const QString date = note.value(invoiceDateKey).toString();
    for (const IndividualGrnProductDetail::Records &line : lines) {
        const QString received = line.invoiceDate.value_or(QString());
        // Dates are compared only when both sides have one, and by their first ten characters, so
        // a time part after the day does not matter.
        if (!date.isEmpty() && !received.isEmpty() && received.left(10) != date.left(10))
            return false;
        goods.push_back({line.barcode.value_or(QString()),
                         Comman::tryParseDouble(line.quantity.value_or(QString())).value_or(0),
                         Comman::tryParseDouble(line.purchasePrice.value_or(QString())).value_or(0)});
    }
    // A GRN without detail lines is no match, even if the note's goods text is empty. Otherwise
    // the match is exact text, so one differing quantity, price or barcode that shows in goodsText
    // rejects the GRN.
    return !goods.empty() && PendingWrite::goodsText(goods) == goodsOf(note);
}

QString PendingGrn::bookedWords(const Lookup &found, std::optional<double> paidOnScreen)
{
    if (!found.total || !found.due)
        return QString();
    // Paid is derived: a total of 1180 with 180 due gives 1000.
    const double paid = round2(*found.total - *found.due);
    QString words = QStringLiteral("total ") + MoneyFormat::rupees(*found.total) + QStringLiteral(", paid ")
                    + MoneyFormat::rupees(paid) + QStringLiteral(", due ") + MoneyFormat::rupees(*found.due);
    // With 1000 booked, 1200 on the screen adds the sentence. The screen's amount is rounded first
    // so that a fraction of a paisa does not.
    if (paidOnScreen && std::abs(round2(*paidOnScreen) - paid) >= 0.005)
        words += QStringLiteral(". The ") + MoneyFormat::rupees(*paidOnScreen)
                 + QStringLiteral(" paid on this screen was not booked: GRN History takes any further payment");
    return words;
}

// The note is taken by value, so the coroutine has its own copy across the waits, whatever the
// caller does with the original.
QCoro::Task<PendingGrn::Lookup> PendingGrn::lookUp(QObject *context, QJsonObject note)
{
    Lookup result;
    try {
        auto reading = GrnData::supplierHistory(context, distributorOf(note));
        const GrnTransactionHistoryResponse history = co_await std::move(reading);
        for (const GrnHistory::Records &row : history.records.value_or(std::vector<GrnHistory::Records>{})) {
            // The cheap tests come first because each row that passes costs a further request.
            // Without a transaction id there is no detail to ask for.
            if (!mayBe(row, note) || !row.grnTransactionId)
                continue;
            auto details = GrnData::productDetail(context, *row.grnTransactionId);
            const IndividualGrnProductDetailResponse lines = co_await std::move(details);
            if (linesAre(lines.records.value_or(std::vector<IndividualGrnProductDetail::Records>{}), note)) {
                result.status = Lookup::Status::saved;
                result.grnNo = *row.grnTransactionId;
                // An unreadable amount leaves the optional empty, and bookedWords then gives no
                // words; the GRN still counts as saved.
                result.total = Comman::tryParseDouble(row.total.value_or(QString()).trimmed());
                result.due = Comman::tryParseDouble(row.dueAmount.value_or(QString()).trimmed());
                co_return result;
            }
        }
    } catch (...) {
        // A failure of either read ends here. It proves nothing about the save, so the answer is
        // unknown, not notSaved.
        ErrorLog::logToFile(QStringLiteral("The GRN history could not be read to find invoice ") + invoiceOf(note)
                            + QStringLiteral(": ") + exceptionText(std::current_exception()));
        result.status = Lookup::Status::unknown;
    }
    // Finding no match is final only once the send can no longer land. Until then the answer is
    // unknown, and notFoundYet tells this case from a failed read, which skips this branch.
    if (result.status == Lookup::Status::notSaved && PendingWrite::mayStillLand(note)) {
        result.status = Lookup::Status::unknown;
        result.notFoundYet = true;
    }
    co_return result;
}
