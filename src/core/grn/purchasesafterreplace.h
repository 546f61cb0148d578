#pragma once

#include "cartstore/grnproducttable.h"
#include "cartstore/prnproducttable.h"
#include "common/settleplan.h"
#include "grn/distributorprefkeys.h"
#include "records/grn.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class Database;
class Databasehelper;
class DbRow;
class Preferences;
class QObject;

/// What becomes of the goods-received and purchase-return counters when the shop's data is
/// replaced under them (Import (Local), a restore from the cloud drive). Each counter keeps its
/// distributor by id (four preferences, read into its screen's state) and its cart's lines with
/// the category, tax and unit of the product they were opened from; in the data that replaces
/// it an id may name another record, or none. So nothing is kept as it stood: the distributor is
/// found again by its mobile or GSTIN, each line by its code and prices, and what is not found
/// is dropped. The save of a GRN or a return checks the same once more before it sends (in both
/// data modes): the distributor it names must still be the one the screen shows, and a line's
/// product id must still hold the line's code and name.
namespace PurchasesAfterReplace {

/// A distributor as the preferences of `counter` hold it (no id: none chosen).
SupplierDetail::Records remembered(const Preferences &prefs, const DistributorPrefKeys &counter);

/// The distributor that stands for `held` among `stored`: the one of its mobile, else of its
/// GSTIN (DistributorCheck::holder); none when `held` has neither or no one holds them.
std::optional<SupplierDetail::Records> distributorFoundAgain(const std::vector<SupplierDetail::Records> &stored,
                                                             const SupplierDetail::Records &held);

/// The product a line stands for in the data now, from the session shop's active products of
/// the line's code (`ofCode`) and, for a GRN line opened from a catalogue product, the product of
/// its id and code (`ofId`): that one while it still has the line's name; else one of the line's
/// code and three prices; else, for a line of prices the data has no batch of, the first of its
/// code (the line is then a new batch of it). None when the data holds no product of its code.
std::optional<DbRow> productFoundAgain(const PurchaseCartLine &line, const std::vector<DbRow> &ofCode,
                                       const std::optional<DbRow> &ofId);

/// `line` as the data now holds its product, with the line's own quantity, prices and discount,
/// its distributor `distributorId`: a return line takes the product's category, GST, HSN and
/// cess; a GRN line each product value the clerk did not type or pick on it
/// (PurchaseOffers::lineAsStoredNow), and keeps the product's id only while it is that product.
GrnProductTableData rebuilt(const GrnProductTableData &line, const DbRow &product, const QString &distributorId);
PrnProductTableData rebuilt(const PrnProductTableData &line, const DbRow &product, const QString &distributorId);

/// Notes, just before the shop's data is replaced, what the settle needs to know of it: which of
/// the GRN and return lines' codes it holds, and its categories' names. Never throws: without the
/// note the settle keeps a GRN line of a code the new data lacks as typed.
QCoro::Task<> noteBeforeReplace(Databasehelper &shop, Preferences &prefs, Database &carts);

/// Finds both counters' distributors and lines again in the shop file as it is now, writes
/// what was found into the preferences and the cart store and drops the rest. Only a line that
/// named the replaced data (opened from one of its products, or of a code it held:
/// noteBeforeReplace) is found again or dropped; a line of a new product, whose code the replaced
/// data did not hold, stays as typed. A category the clerk gave a line stays while the new data
/// holds a category of its name (under whatever id); else the line has none, told. The local mode's
/// kept notes of GRN and damage saves cut off by a kill name the replaced data by id: a GRN note
/// of the counter's distributor follows that distributor found again, the others are dropped
/// (a return note, kept by the goods' codes, stays). Answers the words that tell the person what
/// changes ("" when nothing does) and the writes, carried out only once the words are kept
/// (SettlePlan). The screens read their distributor again from the preferences when told of the
/// replace (ShopDataNotices).
QCoro::Task<SettlePlan> settle(Databasehelper &shop, Preferences &prefs, Database &carts);


/// The refusal of a save for distributor `distributorId` whose screen shows `shown`, given the
/// shop's distributors now: none when one of that id is stored with the name, mobile and GSTIN
/// the screen shows of it (each where it shows one).
std::optional<QString> distributorRefusal(const std::vector<SupplierDetail::Records> &stored,
                                          const QString &distributorId, const SupplierDetail::Records &shown);

/// The refusal of a GRN line opened from the catalogue product of its id, given the active
/// products of its code now (`ofCode`, the counter's look-up): none while one of them has that
/// id and the line's name.
std::optional<QString> lineRefusal(const GrnProductTableData &line, const std::vector<QString> &idsOfCode,
                                   const std::vector<QString> &namesOfCode);

/// Why a save is refused, in its words.
struct Refusal
{
    enum class What { distributor, line, unread };
    What what;
    QString words;
};
/// The save's check, in the data mode now: the distributor's record (and, for a GRN, each
/// line's product of its id) read again; none when the note may go. A read that fails refuses
/// too, naming the failure.
QCoro::Task<std::optional<Refusal>> saveRefusal(QObject *context, QString distributorId,
                                                SupplierDetail::Records shown,
                                                std::vector<GrnProductTableData> lines);

inline const QString refusalTitle = QStringLiteral("Not saved");
}
