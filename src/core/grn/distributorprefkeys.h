#pragma once

#include <QString>

#include <array>

class Preferences;

/// The four preferences (PrefKey) in which a purchase counter keeps its chosen distributor across
/// restarts, with the counter's name in the words: the counter's screens, its "Add Supplier"
/// dialog and the settle after a replace of the shop's data (PurchasesAfterReplace) all take a
/// counter's keys from here.
struct DistributorPrefKeys
{
    /// The counter as the words name it ("GRN", "Purchase return").
    QString title;
    QString id;
    QString name;
    QString mobile;
    QString gstin;

    /// The goods-received counter's keys ("distributor…").
    static DistributorPrefKeys grn();
    /// The purchase-return counter's keys ("prndistributor…").
    static DistributorPrefKeys purchaseReturn();

    std::array<QString, 4> all() const { return {id, name, mobile, gstin}; }
    /// Empties the four: no distributor chosen.
    void forget(Preferences &prefs) const;
};
