#pragma once

#include "records/checkout.h"
#include "records/gstreturns.h"
#include "records/salesreport.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

/// The month's sales and GST returns worked out of the bills as the checkout stores them
/// (the checkout request with its GST split in `orders.raw`). Pure computation: the caller
/// selects the bills, decodes each once and hands them over newest first.
///
/// Every line is valued as the counter charged it: its amount is the checkout's line amount
/// (price ÷ weight × quantity for a line sold by weight), its rate is its own stored
/// `gst_percentage` made positive and cut to a whole number, and a rate-0 line of a bill whose
/// split has a tax-added part at g > 0 % paid g % on top of its amount (without that part, or
/// at 0 %, it is nil-rated). Return lines count negative; a group of returns only stays as a
/// negative row. Cess is each line's stored `cessAmount`, reported beside the tax.
namespace MonthSales {

/// One stored bill: its lines and its GST split.
struct StoredBill
{
    QString status;
    RegisterRequest::Info request;
    CheckoutWithregisterModel::GstDetail gstDetail;
};

/// Decodes `orders.raw` (its UTF-8 bytes), reading only what the reports use. Throws
/// Json::ReadError for a text that is not a JSON object, lacks the "product" list or a
/// "gstDetail" object, or whose parts fail their readers.
StoredBill decode(const QByteArray &raw, QString status);
/// The same through the full JSON parser and the record readers: what decode() answers for
/// every text, more slowly.
StoredBill decodeInFull(const QByteArray &raw, QString status);

/// The whole-number rate of a line: its percentage made positive and cut toward zero.
int rateOf(const Product &line);

/// A line's place in the HSN report: code as text, rate as a number, then the unit its
/// quantity counts in (`unitOf`): quantities of one code in different units are never added.
struct HsnKey
{
    QString code;
    int rate = 0;
    QString unit;
    bool operator<(const HsnKey &other) const
    {
        if (code != other.code)
            return code < other.code;
        return rate != other.rate ? rate < other.rate : unit < other.unit;
    }
};

/// The unit a line's quantity counts in: its measure for a line sold by measure, pieces for
/// a line counted by pieces: its own piece code ("U", "NA"), or "U" where its product's unit
/// is a measure or none (eight 1 kg packets are eight pieces, not eight kilograms).
QString unitOf(const Product &line);

/// The sums of one HSN (or category) group; tax on top only for rate-0 lines. The group is
/// described by a product sold in it: the one of the lowest id, by the name its newest bill
/// carries (none when no line of the group carries a name).
struct HsnGroup
{
    QString categoryId;
    double quantity = 0;
    double amount = 0;
    double cess = 0;
    double taxOnTop = 0;
    std::optional<QString> description;
    QString describedBy; ///< the pid of the product named by `description`
};

/// The running sums of the sales by GST rate, by HSN code and by category over the bills fed
/// to it. With a rouge value only lines flagged with it count. Which groupings are kept is
/// chosen up front, so GSTR-1 walks the bills once for its rate and HSN sections.
class SalesWalk
{
public:
    enum Grouping { byGst = 1, byHsn = 2, byCategory = 4 };

    SalesWalk(int groupings, std::optional<QString> rouge);

    /// Adds one bill. Throws DbError when a counted figure is missing or not a number (a GST
    /// line without "pid", a grouped line without "categoryId").
    void add(const StoredBill &bill);

    /// The reply of the sales by GST for `month`.
    SalesReportResponseGst gstReply(const QString &month) const;
    /// The reply of the sales by HSN code.
    SalesReportResponse hsnReply() const;
    /// The reply of the sales by category, named by `names` (category id to name; an id
    /// without a name leaves "catergory" unset).
    SalesReportResponse categoryReply(const QMap<QString, QString> &names) const;

    const std::map<HsnKey, HsnGroup> &hsnGroups() const { return m_hsn; }
    QStringList categoryIds() const;

private:
    struct RateSums
    {
        double quantity = 0;
        double amount = 0;
        double mrp = 0;
        double cess = 0;
        double tax = 0;
        std::optional<QString> discount;
        bool discountFromSale = false;
    };

    void addToGst(const Product &line, double taxOnTopRate);

    int m_groupings;
    std::optional<QString> m_rouge;
    std::map<int, RateSums> m_inclusive; // rate 1 and up
    std::map<double, RateSums> m_exclusive; // rate 0 lines by the percentage put on top
    std::map<HsnKey, HsnGroup> m_hsn;
    std::map<QString, HsnGroup> m_category;
};

/// GSTR-1's B2CS section out of the sales by GST.
B2cs b2csSection(const SalesReportResponseGst &gst, const QString &placeOfSupply);
/// GSTR-1's HSN summary out of the HSN groups, one row per code, rate and unit (its UQC),
/// each described by the goods sold in it, with a closing row of the rows' sums.
Hsn hsnSection(const std::map<HsnKey, HsnGroup> &groups);
/// GSTR-1's documents section: `count` purchased bills, of which these invoice numbers
/// (stored texts) were given, and the numbers of the month's return bills (`returnNumbers`),
/// issued from the same series. From and To are the lowest and highest of all of them, a
/// return's included; Total Number counts the bills and numbered returns. Numbers of one series
/// ("yyyyMM" and a sequence part) are accounted for whole: Total Number counts every number
/// from the first to the last, and those no bill of the month carries, numbers never issued,
/// are Cancelled.
FinalDocReport docSection(const QStringList &invoiceNumbers, qsizetype count, const QStringList &returnNumbers = {});

/// A product's purchase price, if the shop still has it.
using PurchaseLookup = std::function<std::optional<double>(const QString &pid)>;

/// The GSTR-3B sums over the bills fed to it.
class Gstr3bWalk
{
public:
    Gstr3bWalk(std::optional<QString> rouge, PurchaseLookup purchase);
    void add(const StoredBill &bill);
    GSTRThreeBResponse reply() const;

private:
    std::optional<QString> m_rouge;
    PurchaseLookup m_purchase;
    double m_taxable = 0;
    double m_tax = 0;
    double m_nilRated = 0;
    double m_itc = 0;
    double m_itcTax = 0;
};

/// The composition-scheme total over the bills fed to it (every line, returns negative).
class CompositionWalk
{
public:
    void add(const StoredBill &bill);
    GstCompositionResponse reply() const;

private:
    double m_total = 0;
};

}
