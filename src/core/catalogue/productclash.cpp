/*
 * Decides whether a product about to be written would share its code or name with another stored
 * one, and words the answer. The lookup coroutine gathers the holders of the code and of the name,
 * each only when the write touches it, and hands them to a decision that does no reading itself.
 * Both steps use the same two tests, so the decision has the rows it needs.
 */
#include "catalogue/productclash.h"

#include "catalogue/cataloguedata.h"
#include "catalogue/productname.h"

#include <QPointer>

#include <algorithm>

namespace ProductClash {
namespace {
// An empty new code counts as no change, and so does a change of letter case: "ab1" to "AB1" is
// none. A new product has an empty codeBefore, so whatever code it brings counts.
bool changesCode(const Write &write)
{
    return !write.code.isEmpty() && write.code.compare(write.codeBefore, Qt::CaseInsensitive) != 0;
}
}

bool Write::asksName() const
{
    if (!activeAfter)
        return false;
    if (!productCatelogId || !activeBefore || !nameBefore)
        return true;
    return !ProductName::same(*nameBefore, name);
}

QString named(const BillingPage::Products &product)
{
    return product.productName + QStringLiteral(" (barcode ") + product.barcode
           + (CatalogueData::isInactive(product) ? QStringLiteral(", inactive)") : QStringLiteral(", active)"));
}

QString codeNotKept(const QString &typed, const BillingPage::Products &product)
{
    const QString code = typed.trimmed();
    if (code.isEmpty() || code.compare(product.barcode.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("The barcode ") + code + QStringLiteral(" typed here is not kept: it stays free.");
}

// decide gives an inactive name clash only for a write without an id, so the write need not be
// looked at here.
bool Clash::askable() const
{
    return kind == Kind::name && CatalogueData::isInactive(stored);
}

QString Clash::words() const
{
    if (kind == Kind::code)
        return QStringLiteral("The barcode ") + stored.barcode + QStringLiteral(" belongs to ") + named(stored)
               + QStringLiteral(": a barcode stands for one product. Nothing was saved. Give this product a "
                                "barcode of its own, or look ")
               + stored.productName + QStringLiteral(" up by its barcode to change it.");
    return named(stored)
           + QStringLiteral(" is on sale under this name already: two products of one name would both be offered "
                            "for every sale. Nothing was saved. Give this product a name of its own, or change ")
           + stored.productName + QStringLiteral(" itself (or take it off sale first).");
}

std::optional<Clash> decide(const Write &write, const std::vector<BillingPage::Products> &stored)
{
    auto other = [&](const BillingPage::Products &p) {
        return !write.productCatelogId || p.productCatelogId != *write.productCatelogId;
    };
    // Active before inactive, so a refusal names the product the counter would offer.
    std::vector<const BillingPage::Products *> ordered;
    for (const BillingPage::Products &p : stored)
        ordered.push_back(&p);
    std::ranges::stable_partition(ordered, [](const BillingPage::Products *p) { return !CatalogueData::isInactive(*p); });

    // The code is checked over all rows before the name: a new "Milk" with code "A1" meets an
    // inactive holder of "a1" as a code clash even if an active "Milk" comes earlier.
    if (changesCode(write)) {
        for (const BillingPage::Products *p : ordered) {
            if (other(*p) && p->barcode.compare(write.code, Qt::CaseInsensitive) == 0)
                return Clash{Clash::Kind::code, *p};
        }
    }
    if (!write.asksName())
        return std::nullopt;
    for (const BillingPage::Products *p : ordered) {
        if (!other(*p) || !ProductName::same(p->productName, write.name))
            continue;
        // The rows a GRN keeps of one code at other prices are that one product's.
        if (!write.codeBefore.isEmpty() && p->barcode.compare(write.codeBefore, Qt::CaseInsensitive) == 0)
            continue;
        // An inactive product of the name stands beside a renamed or reactivated one unoffered;
        // only a new product of its name is asked about.
        if (CatalogueData::isInactive(*p) && write.productCatelogId)
            continue;
        return Clash{Clash::Kind::name, *p};
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Clash>> find(QObject *context, Write write)
{
    // The calling screen may be destroyed while a lookup is suspended; the QPointer then reads
    // null instead of dangling, so it is read afresh for the second lookup.
    const QPointer<QObject> screen(context);
    std::vector<BillingPage::Products> stored;
    if (changesCode(write)) {
        CatalogueData::HeldCodes held(screen.data());
        auto holding = held.holders(write.code);
        stored = co_await std::move(holding);
    }
    if (write.asksName()) {
        auto naming = CatalogueData::productsNamed(screen.data(), write.name);
        std::vector<BillingPage::Products> same = co_await std::move(naming);
        // A product found by both code and name lands here twice; decide returns at its first hit,
        // so the repeat changes nothing.
        stored.insert(stored.end(), same.begin(), same.end());
    }
    co_return decide(write, stored);
}
}
