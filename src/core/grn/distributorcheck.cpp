/*
 * Matches a mobile and a GSTIN against a list of stored distributors and words the refusal for a
 * match. The list comes from an asynchronous load, and the matching functions work on whatever
 * list they are handed and return copies. Blank values match nothing, so distributors lacking a
 * mobile or GSTIN do not collide. The refusal runs the same tests again to name what matched, so
 * it needs the record holder() found and the same two values.
 */
#include "grn/distributorcheck.h"

#include "grn/grndata.h"

#include <QStringList>

namespace DistributorCheck {

bool sameGstin(const QString &a, const QString &b)
{
    // Testing one side is enough: a blank `b` cannot equal a non-blank `a`.
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

namespace {
bool holdsMobile(const SupplierDetail::Records &r, const QString &mobile)
{
    // Only outer blanks are dropped, so "98123 45678" does not match "9812345678".
    return !mobile.trimmed().isEmpty() && r.mobile.value_or(QString()).trimmed() == mobile.trimmed();
}
}

std::optional<SupplierDetail::Records> holder(const Distributors &stored, const QString &mobile, const QString &gstin)
{
    for (const SupplierDetail::Records &r : stored) {
        // List order decides: if one record holds the mobile and a later one the GSTIN, only the
        // earlier is returned.
        if (holdsMobile(r, mobile) || sameGstin(r.GSTIN.value_or(QString()), gstin))
            return r;
    }
    return std::nullopt;
}

Distributors ofSameGstin(const Distributors &stored, const QString &distributorId)
{
    const QString id = distributorId.trimmed();
    Distributors same;
    for (const SupplierDetail::Records &r : stored) {
        if (r.supplierId.value_or(QString()).trimmed() == id) {
            same.push_back(r);
            break;
        }
    }
    // An unlisted id still yields one record, carrying just the id, so the result is never empty.
    if (same.empty()) {
        SupplierDetail::Records self;
        self.supplierId = id;
        return {self};
    }
    const QString gstin = same.front().GSTIN.value_or(QString());
    for (const SupplierDetail::Records &r : stored) {
        if (r.supplierId.value_or(QString()).trimmed() != id && sameGstin(r.GSTIN.value_or(QString()), gstin))
            same.push_back(r);
    }
    return same;
}

QString chooseChoice(const SupplierDetail::Records &stored)
{
    return QStringLiteral("Choose ") + stored.name.value_or(QString()).trimmed();
}

QString refusal(const SupplierDetail::Records &stored, const QString &mobile, const QString &gstin)
{
    QStringList held;
    if (holdsMobile(stored, mobile))
        held << QStringLiteral("mobile");
    if (sameGstin(stored.GSTIN.value_or(QString()), gstin))
        held << QStringLiteral("GSTIN");
    // One arg() call fills the places in a single pass, so a "%2" inside a name stays plain text.
    return QStringLiteral("Not added: %1 (mobile %2, GSTIN %3) is a distributor of the shop already, with this %4. "
                          "A distributor is added once: %5 makes it the chosen distributor; Cancel keeps this form "
                          "to correct the %4.")
        .arg(stored.name.value_or(QString()).trimmed(), stored.mobile.value_or(QString()).trimmed(),
             stored.GSTIN.value_or(QString()).trimmed(), held.join(QStringLiteral(" and ")), chooseChoice(stored));
}

QCoro::Task<Distributors> stored(QObject *context)
{
    auto load = GrnData::allSuppliers(context);
    const AllSupplierDetailResponse list = co_await std::move(load);
    // An answer without a list counts as no distributors.
    co_return list.records.value_or(Distributors{});
}
}
