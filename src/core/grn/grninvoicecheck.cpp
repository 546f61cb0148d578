/*
 * Finds the GRNs already stored for an invoice and words the question put before another save of
 * it. lookUp gathers the distributors that share a GSTIN, reads the history of each and filters it
 * with storedOf; plan turns that result, or its absence, into the title, the text and the two
 * choices. plan reads and sends nothing itself, so the caller runs lookUp first and passes an
 * empty optional when that read failed.
 */
#include "grn/grninvoicecheck.h"

#include "common/comman.h"
#include "common/moneyformat.h"
#include "grn/distributorcheck.h"
#include "grn/grndata.h"

#include <QStringList>

#include <algorithm>

namespace GrnInvoiceCheck {

bool sameInvoice(const QString &a, const QString &b)
{
    // Blanks inside a number still count, so "ST 502" and "ST502" are two invoices. Two empty
    // numbers are equal, so a row without an invoice number matches an empty `invoiceNo`.
    return a.trimmed().toCaseFolded() == b.trimmed().toCaseFolded();
}

std::vector<Stored> storedOf(const std::vector<GrnHistory::Records> &rows, const QString &distributorId,
                             const QString &invoiceNo)
{
    std::vector<Stored> stored;
    for (const GrnHistory::Records &row : rows) {
        if (row.distributorId && row.distributorId->trimmed() != distributorId.trimmed())
            continue;
        if (!sameInvoice(row.grnInvoiceNo.value_or(QString()), invoiceNo))
            continue;
        Stored one{row.grnTransactionId.value_or(QString()), row.billing_Date.value_or(QString()),
                   row.total.value_or(QString())};
        // The history lists a GRN once, by its latest ledger row; a list that repeats one names it once.
        const bool listed = std::any_of(stored.begin(), stored.end(),
                                        [&](const Stored &s) { return !one.grnNo.isEmpty() && s.grnNo == one.grnNo; });
        // The first row of a GRN is the one kept. Rows without a GRN number are not taken as
        // repeats of each other, so each of them stays.
        if (!listed)
            stored.push_back(std::move(one));
    }
    return stored;
}

QString Words::named(const Stored &stored)
{
    QString text = QStringLiteral("GRN ") + stored.grnNo;
    if (!stored.date.trimmed().isEmpty())
        text += QStringLiteral(", dated ") + stored.date.trimmed();
    // A total that reads as a number gets the rupee sign and Indian grouping; other text is shown
    // as it came, and a blank one that does not parse is left out.
    if (const auto total = Comman::tryParseDouble(stored.total))
        text += QStringLiteral(", total \u20B9 ") + MoneyFormat::indian(*total);
    else if (!stored.total.trimmed().isEmpty())
        text += QStringLiteral(", total ") + stored.total.trimmed();
    if (!stored.distributor.isEmpty())
        text += QStringLiteral(", received from ") + stored.distributor + QStringLiteral(" (same GSTIN)");
    return text;
}

KeptWrite::Plan plan(const QString &invoiceNo, const Found &found, bool sendingChosen)
{
    KeptWrite::Plan p;
    // The second choice goes on in every case. What differs is the first: it goes on too when
    // nothing was found or sending was already chosen, and is left as a new Plan has it where a
    // question is asked.
    p.second.goOn = true;
    const QString invoice = QStringLiteral("invoice ") + invoiceNo.trimmed() + QStringLiteral(" of this distributor");
    if (!found && sendingChosen) {
        p.first.goOn = true;
        return p;
    }
    if (!found) {
        p.title = Words::unreadTitle;
        p.firstChoice = Words::notAgainChoice;
        p.secondChoice = Words::saveAnywayChoice;
        p.text = QStringLiteral("GRN History could not be read now to check whether ") + invoice
            + QStringLiteral(" was received already. ") + p.firstChoice
            + QStringLiteral(" sends nothing and leaves the GRN cart as it is: the next SAVE looks again. ")
            + p.secondChoice
            + QStringLiteral(" saves this GRN: if that invoice was received already, its goods are then received "
                             "twice.");
        return p;
    }
    // Both unread cases have returned above, so from here on `found` holds a list and may be
    // dereferenced.
    if (found->empty()) {
        p.first.goOn = true;
        return p;
    }
    QStringList named;
    for (const Stored &stored : *found)
        named << Words::named(stored);
    p.title = Words::receivedTitle;
    p.firstChoice = Words::notAgainChoice;
    p.secondChoice = Words::saveAgainChoice;
    // The phrase stands mid-sentence in the unread text but opens the sentence here, hence the
    // capital. It begins with a fixed word, so index 0 exists even for an empty invoice number.
    QString text = invoice;
    text[0] = text[0].toUpper();
    p.text = text + QStringLiteral(" is already in GRN History: ") + named.join(QStringLiteral("; ")) + QStringLiteral(". ")
        + p.firstChoice + QStringLiteral(" sends nothing and leaves the GRN cart as it is. ") + p.secondChoice
        + QStringLiteral(" saves this GRN as well: if it is the same delivery, its goods are then received twice, "
                         "their stock and the distributor's due added again.");
    return p;
}

QCoro::Task<std::vector<Stored>> lookUp(QObject *context, QString distributorId, QString invoiceNo)
{
    // A supplier's invoice numbers are its own whichever of its distributor entries received
    // them: every distributor of the GSTIN is looked at.
    auto listing = DistributorCheck::stored(context);
    const DistributorCheck::Distributors stored = co_await std::move(listing);
    const DistributorCheck::Distributors distributors = DistributorCheck::ofSameGstin(stored, distributorId);
    std::vector<Stored> found;
    // One failed read throws out of the whole loop, so a partly read history is not returned as if
    // it were complete.
    for (const SupplierDetail::Records &d : distributors) {
        const QString id = d.supplierId.value_or(QString());
        auto reading = GrnData::supplierHistory(context, id);
        const GrnTransactionHistoryResponse history = co_await std::move(reading);
        // Filters by the id of the entry being read, not by the one asked for; otherwise rows
        // naming another entry of the GSTIN would be dropped.
        for (Stored one : storedOf(history.records.value_or(std::vector<GrnHistory::Records>{}), id, invoiceNo)) {
            if (id.trimmed() != distributorId.trimmed())
                one.distributor = d.name.value_or(id).trimmed();
            found.push_back(std::move(one));
        }
    }
    co_return found;
}
}
