#pragma once

#include "records/grn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QObject;

/// A distributor is one per mobile and per GSTIN: a new one whose mobile or GSTIN a stored
/// distributor of the shop holds is refused, naming that distributor, and the stored one is
/// offered in its place. One business may still be stored under several distributors from
/// before; its invoices are checked across all of them (GrnInvoiceCheck).
namespace DistributorCheck {
using Distributors = std::vector<SupplierDetail::Records>;

/// Two GSTINs of one registration: blanks around them and letter case aside.
bool sameGstin(const QString &a, const QString &b);

/// The first stored distributor that holds `mobile` or `gstin`, if any.
std::optional<SupplierDetail::Records> holder(const Distributors &stored, const QString &mobile,
                                              const QString &gstin);

/// The shop's distributors that share the GSTIN of distributor `distributorId`, that one first
/// (only that one when it has no GSTIN or is not listed).
Distributors ofSameGstin(const Distributors &stored, const QString &distributorId);

/// The refusal's words: "Not added: Sharma Traders (mobile 9812345678, GSTIN 07ABCDE1234F1Z5)
/// is a distributor of the shop already, with this mobile and GSTIN. ..."
QString refusal(const SupplierDetail::Records &stored, const QString &mobile, const QString &gstin);
/// The button that chooses the stored distributor.
QString chooseChoice(const SupplierDetail::Records &stored);

/// The shop's distributors in the data mode now; a failed read throws.
QCoro::Task<Distributors> stored(QObject *context);
}
