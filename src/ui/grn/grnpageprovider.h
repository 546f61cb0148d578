#pragma once

#include "grn/distributorchoiceholder.h"
#include "grn/purchasesafterreplace.h"
#include "records/grn.h"

#include <optional>

class Database;

/// The GRN counter's state that outlives the screen: the chosen distributor (its record and
/// its id, the one id every GRN screen reads), the "Add Product" dialog's live figures and the
/// cart total last shown.
class GrnPageProvider : public DistributorChoiceHolder
{
    Q_OBJECT
public:
    /// Reads its distributor again from the preferences whenever the shop's data is replaced
    /// (ShopDataNotices), which the replace has found again or dropped by then.
    explicit GrnPageProvider(QObject *parent = nullptr);

    /// The counter whose preferences keep the distributor.
    virtual DistributorPrefKeys counter() const { return DistributorPrefKeys::grn(); }
    /// The distributor as the preferences hold it now; one notice.
    void readDistributorAgain();

    /// The chosen distributor; an empty record at first, none after a reset of the distributor.
    const std::optional<SupplierDetail::Records> &selectedSupplier() const { return m_selectedSupplier; }
    void setSelectedSupplier(const std::optional<SupplierDetail::Records> &supplier)
    {
        m_selectedSupplier = supplier;
        notifyListeners();
    }
    /// Fills the record in place without notifying (the counter's restore).
    SupplierDetail::Records &supplierForRestore()
    {
        if (!m_selectedSupplier)
            m_selectedSupplier.emplace();
        return *m_selectedSupplier;
    }
    /// A record with an id is shown on the card.
    bool hasDistributorRecord() const { return m_selectedSupplier && m_selectedSupplier->supplierId; }

    QString selectedSupplierId() const { return distributorId(); }
    void setSelectedSupplierId(const QString &id) { setDistributorId(id); }

    double marginInRs() const { return m_marginInRs; }
    double marginInPercent() const { return m_marginInPercent; }
    double profitInRs() const { return m_profitInRs; }
    double profitInPercent() const { return m_profitInPercent; }
    void setMarginInRs(double v) { m_marginInRs = v; notifyListeners(); }
    void setMarginInPercent(double v) { m_marginInPercent = v; notifyListeners(); }
    void setProfitInRs(double v) { m_profitInRs = v; notifyListeners(); }
    void setProfitInPercent(double v) { m_profitInPercent = v; notifyListeners(); }

    /// The cart total rounded to whole rupees, as the total line last showed it (no notice).
    double grnTotal() const { return m_grnTotal; }
    void setGrnTotal(double total) { m_grnTotal = total; }

    /// Keeps nothing; the date field of the dialog calls it.
    void setDate(const QString &) { notifyListeners(); }

    /// No distributor, an empty GRN cart and the four distributor preferences "". A note of the
    /// cart whose save got no answer stays: it is settled before (PurchaseNotes), not by emptying.
    void resetSuppliers(Database &carts);

    /// Back to the start: every field (logout).
    void reset() override
    {
        m_selectedSupplier.emplace();
        m_marginInRs = m_marginInPercent = m_profitInRs = m_profitInPercent = 0;
        m_grnTotal = 0;
        DistributorChoiceHolder::reset();
    }

private:
    std::optional<SupplierDetail::Records> m_selectedSupplier = SupplierDetail::Records{};
    double m_marginInRs = 0;
    double m_marginInPercent = 0;
    double m_profitInRs = 0;
    double m_profitInPercent = 0;
    double m_grnTotal = 0;
};
