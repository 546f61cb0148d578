#pragma once

#include "cartstore/producttable.h"
#include "common/settleplan.h"
#include "localdb/sqliteconnection.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class Database;
class Databasehelper;

/// What becomes of the goods in the billing carts when the shop's data is replaced under them
/// (Import (Local), a restore from the cloud drive). A cart line is a copy of a product of the
/// data it was added from, billed and its stock moved by that product's id; in the data that
/// replaces it the id may name another product, or none. So no line is billed as it stood: each
/// is found again by its code in the new data (an active product of that code, ASCII case
/// ignored; a line without a code, by its id and name) and rebuilt from it, with the new data's
/// id, prices and tax and the cart's own quantity, or taken out when the new data holds no such
/// product.
/// The preferences in which earlier versions kept the counter's ★ favourites and top sellers as
/// last read (lists of product records' JSON texts); the panels now read the shop's data, and a
/// replace removes what a preference file still holds.
namespace PanelKeys {
inline const QString favoriteProducts = QStringLiteral("favorite_products");
inline const QString topSellingProducts = QStringLiteral("top_selling_products");
}

namespace CartsAfterReplace {

/// One line that changed: as it stood, and as it is now (none: taken out).
struct Change
{
    ProductTableData before;
    std::optional<ProductTableData> after;
    /// For a line taken out: every product of its code is billed on another line of its cart
    /// (else the new data holds no such product).
    bool onAnotherLine = false;
};

/// The carts' lines rebuilt from the products found again, `found[i]` being the products of the
/// new data that may be `lines[i]`'s (those of its code; for a line without a code, the one of
/// its id and name). A line keeps its own product (its id) while that product still holds the
/// line's code and prices; else it takes a product of its code at the line's prices (a batch of
/// the code whose id changed), else its own id at the new data's prices, else another product of
/// its code, else it is taken out. No two lines of one cart end with one product id: a product
/// goes to the line it fits best (its own and its prices first, then in the cart's order).
struct Plan
{
    /// Each cart that changed with all of its lines now, in their order.
    std::vector<std::pair<qint64, std::vector<ProductTableData>>> carts;
    std::vector<Change> changes;
};
Plan plan(const std::vector<ProductTableData> &lines, const std::vector<DbRows> &found);

/// The line `line` becomes when `product` (a local product row) is its product now.
ProductTableData rebuilt(const ProductTableData &line, const DbRow &product);

/// Finds every billing cart's lines again in the shop file as it is now: the plan, nothing
/// written.
QCoro::Task<Plan> planned(Database &carts, Databasehelper &shop);

/// A step of the settle after a replace: finds again in the shop file as it is now what the
/// program keeps of the replaced data (in the cart store, the preferences), or drops it, and
/// answers the words that tell the person which ("" when nothing changes) with the writes that
/// do it, written only once the words are kept (SettlePlan). A step runs again at the next start
/// when the program ended before its writes were done: run on data it has settled already, it
/// changes nothing.
using Step = QCoro::Task<SettlePlan> (*)(Database &carts, Databasehelper &shop);
/// The billing carts (every cart of the product table): `planned`, told with `words`.
QCoro::Task<SettlePlan> settleBillingCarts(Database &carts, Databasehelper &shop);
/// The bills kept because their save to the shop file was cut off (PendingBill): their order ids
/// are the replaced data's, so they are dropped, each told, rather than looked up in the new
/// data's history. Bills kept of the back end stay.
QCoro::Task<SettlePlan> settleKeptBills(Database &carts, Databasehelper &shop);
/// The ★ favourites' and top sellers' product records kept in the preferences: dropped, so that
/// the panels read the shop file's own again.
QCoro::Task<SettlePlan> settleProductPanels(Database &carts, Databasehelper &shop);
/// The GRN and return counters, their distributor, lines and kept notes
/// (PurchasesAfterReplace::settle).
QCoro::Task<SettlePlan> settlePurchaseCounters(Database &carts, Databasehelper &shop);

/// What a start tells of a replace the last run did not finish or not tell.
struct Told
{
    QString words;
    /// The replace's record, for toldToThePerson ("" when none is left).
    QString token;
};
/// For the program's start: finishes what the record of a replace of the shop's data left
/// (ReplaceRecord). One that did not take place leaves the data as it was: the copy kept for
/// it goes, and its cut-off words are told. One that took place is settled where it stopped
/// (the older copies' bound, the tables the file lacks, each step not done) and told whole: its
/// done words, the copy kept, the copies removed, every step's words, whatever moment the
/// program ended at; a settle that fails again is told too, and left for the next start. None
/// when no replace was recorded.
QCoro::Task<std::optional<Told>> finishPendingSettle();
/// Whether a replace's settle waits for its end (or for the next start).
bool settlePending();
/// The words of the replace `token` were shown to the person: its record goes once it is
/// settled (one whose settle failed waits for the next start, which tells it again).
void toldToThePerson(const QString &token);

/// For tests: called with the name of each stage a replace has passed, where a throw stands
/// for a failure there and a wait for the program ending there: "marked", then on the database's
/// own thread "copied", "kept", "swapped", then "replaced", "bounded", "completed", "step <n>
/// told", "step <n>", "settled".
inline std::function<void(const QString &stage)> afterStage;

/// What a replace of the shop's data did.
struct Replaced
{
    /// The record's token (toldToThePerson).
    QString token;
    /// The copy of the data it replaced ("" when none was), and the older copies removed.
    QString kept;
    QStringList removed;
    /// What the settle told ("" when nothing changed).
    QString words;
    /// Why the settle failed ("" when it did not): the data is replaced all the same, and the
    /// next start settles again.
    QString settleFailure;
    /// What a replace before this one had left to tell ("" when nothing).
    QString earlier;
};
/// The one road that replaces the shop's data with the checked shop file at `path`: a record
/// (ReplaceRecord) kept from before the replace names a mark written into the shop file, which
/// the replace takes away with the data it replaces, so that the replace has taken place exactly
/// when the shop file no longer holds it. Then (Databasehelper::importReplacing) the copy of the
/// replaced data is kept and the data replaced, and after it the older copies beyond the bound go,
/// the file is completed and what the program keeps of the replaced data is settled step by
/// step, each step's words kept in the record before its writes; ShopDataNotices is told.
/// `doneWords` and `cutOffWords` are what the next start tells should the program end after the
/// replace, or before it. Throws as importFrom does, and when another replace is under way,
/// leaving everything as it was (no copy, no record); once the data is replaced it throws no
/// more: a failure after it (the file's completion, a step) is answered in `settleFailure`, the
/// other steps run all the same, and the next start runs what is left.
QCoro::Task<Replaced> replaceShopData(QString path, QString doneWords, QString cutOffWords);

/// What the person is told after the kept copy's own words: an earlier replace's words, the
/// older copies removed, the settle's words, its failure; "" when there is nothing.
QString toldAfterReplace(const Replaced &replaced);
/// The words of a settle that failed.
QString settleFailureText(const QString &failure);
/// Where the data an import or a restore replaced is kept, and how to bring it back.
QString keptCopyText(const QString &keptPath);

/// The words that tell the cashier what became of each line that changed, "" when none did.
QString words(const std::vector<Change> &changes);
/// A cart as the cashier sees it named: "Cart 4", "Return Cart", "Table 3", and the lists of the
/// "Damage Products" and "Favorite Products" screens.
QString cartName(qint64 cartNo);
/// "Toor Dal 1kg (code 8901…)", or the name alone for goods without a code.
QString goodsText(const QString &name, const QString &code);
}

/// Told whenever the shop's data has been replaced, after the carts are settled: what the
/// screens hold of the replaced data (a verified bill, its order) belongs to no data now.
class ShopDataNotices : public QObject
{
    Q_OBJECT
public:
    static ShopDataNotices &instance();

Q_SIGNALS:
    void replaced();
};
