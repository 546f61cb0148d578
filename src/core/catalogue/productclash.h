#pragma once

#include "common/errors.h"
#include "records/counter.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QObject;

/// One product per code and per name: the rule every road that writes a product asks before
/// it writes (a new product, a rename, a code change, making a product active, from any
/// screen, in both data modes). A code stands for one product, active or inactive, letter case
/// aside (scans match codes so). A name (ProductName::same) stands for one product on sale,
/// asked only of a write that makes a product, changes its name or puts it on sale: a change of
/// prices, stock or tax keeps whatever the shop held of its name (twins stored before stay
/// correctable). A new product of an inactive product's name is the one case the roads ask
/// about (make that one active, or make another beside it that stays apart).
namespace ProductClash {

/// What a road is about to write.
struct Write
{
    /// The product written; none for a new one.
    std::optional<QString> productCatelogId;
    /// The code it will hold; empty while a new product's code is still to be made.
    QString code;
    /// The code it holds now (empty for a new one): a code kept is no code change, even where a
    /// GRN keeps other rows of it at other prices.
    QString codeBefore;
    /// The name it will hold.
    QString name;
    /// The name it holds now; none for a new one, or where the road does not know it (then the
    /// name is asked as if it changed).
    std::optional<QString> nameBefore;
    /// Whether it will be on sale after the write.
    bool activeAfter = true;
    /// Whether it is on sale now (a new one is not).
    bool activeBefore = false;

    /// Whether the name is the rule's concern: a new product, a new name (letter case and
    /// spacing of its own name aside), or one put on sale.
    bool asksName() const;
};

struct Clash
{
    enum class Kind { code, name };
    Kind kind = Kind::code;
    /// The stored product that holds the code or the name.
    BillingPage::Products stored;
    /// A new product meets an inactive product of its name: the road asks, it does not refuse.
    bool askable() const;
    /// The refusal, naming the stored product and saying what was done (nothing) and what the
    /// person may do instead.
    QString words() const;
};

/// The clash `write` meets among `stored` (any products of the catalogue, in any order, the
/// written one among them or not): a code clash before a name clash, an active product before
/// an inactive one; none when the write keeps one product per code and per name.
std::optional<Clash> decide(const Write &write, const std::vector<BillingPage::Products> &stored);

/// Looks up the products that hold the write's code or name in the data mode's catalogue (the
/// shop file, else the back end; inactive ones included) and decides. Failures reach the caller.
QCoro::Task<std::optional<Clash>> find(QObject *context, Write write);

/// A write the rule refused, its words told to the person: an answer, not a fault to log.
class Refused : public PosError
{
public:
    using PosError::PosError;
};

/// "<name> (barcode <code>, active|inactive)": how the questions and refusals name a product.
QString named(const BillingPage::Products &product);

/// When a form's answer puts `product` in place of what was typed, a code typed that the product
/// does not hold stays with nothing: "The barcode <typed> typed here is not kept: it stays free."
/// Empty when none was typed or the product holds it.
QString codeNotKept(const QString &typed, const BillingPage::Products &product);
}
