#pragma once

#include "cartstore/grnproducttable.h"
#include "records/counter.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// What the SAVE of a GRN books, decided once from the cart and the products of its codes as
/// they are stored at that moment: the product each line lands on, what each product it touches
/// becomes (old → new), each product it makes, and the total from the lines as booked. The save
/// shows it where it does more than add stock or its figures are not the screen's, then books
/// exactly it: the shop file checks, in its one transaction, that the products read are still as
/// read (else nothing is booked), and lands each line where the plan says.
namespace GrnPlan {

/// Where the note goes: the shop file books each new price combination as a product of its own
/// and writes a line's values onto its product; the back end moves the stock of the product of
/// the code, the prices being the delivery's.
enum class Mode { shopFile, backEnd };

/// A product of a cart line's code as stored now.
struct Stored
{
    BillingPage::Products product;
    /// Shop file: a received line stands for it (its code and three prices). A product never
    /// received takes the prices of a line opened from it.
    bool received = false;
    bool operator==(const Stored &) const = default;
};

/// Why a save books nothing: the products changed between the plan shown and the booking.
inline const QString changedSinceShown = QStringLiteral(
    "a product of this GRN changed since its list was shown, so nothing was booked. Press SAVE to see what it books "
    "now.");

/// Whether two reads of the products hold the same records in all the plan reads of them: the
/// stock aside, which the counter moves meanwhile.
bool sameStored(const std::vector<Stored> &a, const std::vector<Stored> &b);

/// The codes of the lines, each once (its letters in any case), in the order of the cart.
QStringList codesOf(const std::vector<GrnProductTableData> &lines);

/// What places a line: its code, the catalogue product it was opened from, its three prices.
struct Key
{
    QString code;
    std::optional<QString> catelogId;
    double mrp = 0;
    double purchasePrice = 0;
    double sellingPrice = 0;
};
Key keyOf(const GrnProductTableData &line);

/// Where a line lands.
struct Target
{
    /// The stored product it lands on; none when it lands on a product this note makes.
    std::optional<QString> productId;
    /// The line (its index) that makes the product it lands on; itself when it makes it.
    int madeBy = -1;
    /// The stored product takes the line's three prices (a product never received).
    bool takesPrices = false;
    bool operator==(const Target &) const = default;
};

/// Where each line lands, in order, each landing changing what the next finds: a product the
/// note repriced or made is the one a later line of its prices lands on.
std::vector<Target> targets(const std::vector<Key> &lines, const std::vector<Stored> &stored, Mode mode);

/// A product the note touches.
struct Touched
{
    /// The stored product; none when the note makes it.
    std::optional<QString> productId;
    QString name;
    QString code;
    double stockAdded = 0;
    /// Made where another product of its code is stored.
    bool secondOfCode = false;
    /// Each value it changes, "MRP 160 → 165"; for a product made, the values it is made with.
    QStringList values;
};

/// A line whose tax the product holds otherwise now than the cart showed: its figures change.
struct Refigured
{
    QString name;
    QString words;
};

struct Plan
{
    /// The cart's lines as they are booked: each value the clerk did not type or pick as the
    /// product it lands on holds it now.
    std::vector<GrnProductTableData> lines;
    std::vector<Target> targets;
    std::vector<Touched> products;
    std::vector<Refigured> refigured;
    /// The sum of the booked lines in whole rupees, as a GRN's total is kept.
    double total = 0;
};

/// The plan of the cart `cart` over the products of its codes as `stored` holds them; the
/// categories name a category where given.
Plan make(const std::vector<GrnProductTableData> &cart, const std::vector<Stored> &stored, Mode mode,
          const std::vector<std::pair<QString, QString>> &categoryNames = {});

/// Whether the clerk is asked before it is booked: a stored product changes, a second product of
/// a stored code is made, a line's tax is not the cart's, or the total is not `shownTotal`.
bool asks(const Plan &plan, double shownTotal);

/// What it books, for the clerk: each product, then the total, the paid amount and the due.
QString words(const Plan &plan, double shownTotal, double paid);
}
