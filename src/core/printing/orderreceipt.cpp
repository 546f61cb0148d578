/*
 * Lays a stored bill out as a receipt page for an 80 mm or 58 mm roll and sends it to a printer.
 * buildPage does the layout for both rolls, with a Roll supplying the sizes, labels and column
 * weights that differ. Printing runs through printOn, which finds a printer, builds the page and
 * then waits for the port. The two public printing calls differ only in the slot that remembers
 * the printer; PrinterSlot keeps its name in g_printer, shared by the whole process.
 */
#include "printing/orderreceipt.h"

#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/money.h"
#include "common/moneyformat.h"
#include "common/preferences.h"
#include "orders/orderfigures.h"
#include "printing/inclusivegstcalculation.h"
#include "printing/receiptcolumn.h"
#include "printing/receiptprinterport.h"
#include "printing/receiptprinting.h"

#include <nlohmann/json.hpp>

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 57 mm comes to about 161.6 points.
constexpr double pointsPerMm = 72.0 / 25.4;

// Empty until the first non-empty offer, then kept, so later prints through PrinterSlot skip the
// picker.
std::optional<QString> g_printer;

QString num(double v) { return Comman::numberText(v); }
// Figures worked out here (a line's amount, sums) are shown as the counter shows them, to the
// paisa and the gram, never with a binary tail such as 99.89999999999999.
QString money(double v) { return MoneyFormat::amountText(v); }
QString qty(double v) { return MoneyFormat::quantityText(v); }
bool on(const QString &flag) { return flag == QLatin1String("Y"); }

[[noreturn]] void missing(const char *what)
{
    throw PosError(QStringLiteral("Reprint: no %1").arg(QLatin1String(what)));
}

QString required(const Json::Value &value, const char *what)
{
    if (value.isNull())
        missing(what);
    return value.toText();
}

// Only an unset value is missing here; an empty text passes.
QString required(const std::optional<QString> &value, const char *what)
{
    if (!value)
        missing(what);
    return *value;
}

/// What sets the two rolls apart.
struct Roll
{
    bool narrow;
    double width;
    double margins[4];
    int nameWidth, headerWidth, ruleWidth;
    double shopNameGap, bodySize, itemSize, netSize, creditSize, gstSize, trailerSize;
    QString subTotal, netInvoice, gstTitle;
    // In order: name, quantity, MRP, SP, total. A switched-off column leaves its weight out of the
    // row as well.
    int itemWeights[5];
    int gstWeights[4];
};

Roll roll80()
{
    // The print job's page is the 80 mm roll (226.77 pt) for both widths.
    return Roll{false, 80 * pointsPerMm, {0, 0, 0, 0}, 41, 41, 41, 10, 9, 9, 10, 10, 9, 10,
                QStringLiteral("    SUB TOTAL : "), QStringLiteral("  NET INVOICE VALUE: Rs. "),
                QStringLiteral("GST Detail"), {6, 3, 3, 3, 4}, {5, 3, 3, 4}};
}

Roll roll58()
{
    return Roll{true, 57 * pointsPerMm, {0, 0, 5, 0}, 26, 31, 26, 5, 8, 7, 9, 9, 7, 9,
                QStringLiteral("      SUB TOTAL : "), QStringLiteral("  NET INVOICE VALUE:"),
                QStringLiteral("GST Detail       "), {2, 1, 1, 1, 2}, {2, 1, 1, 2}};
}

// True when the value is there and its text is none of those listed. The comparison is on text,
// not on number, so each spelling of zero to be hidden has to be listed.
bool presentNot(const Json::Value &v, std::initializer_list<const char *> values)
{
    if (v.isNull())
        return false;
    const QString text = v.toText();
    for (const char *value : values) {
        if (text == QLatin1String(value))
            return false;
    }
    return true;
}

ReceiptPage buildPage(const OrderReceipt::Data &data, const Roll &roll)
{
    const ReceiptSettings &s = data.settings;
    const OrderReceipt::Switches &sw = data.switches;
    const ShopInfo shop = data.bill.shop_info.value_or(ShopInfo{});
    const OrderHistoryModel::Order order = data.bill.order.value_or(OrderHistoryModel::Order{});
    const QString rule(roll.ruleWidth, QLatin1Char('*'));
    const double ruleSize = 12;

    struct Row
    {
        QString name, qty, mrp, sp, total;
    };
    // The lines are turned to text before the layout starts, so a line without a quantity, name or
    // selling price throws before any of the page is laid out.
    std::vector<Row> rows;
    double itemCount = 0;
    for (const auto &line : data.bill.products.value_or(std::vector<OrderHistoryModel::Products>{})) {
        if (line.quantity.isNull())
            missing("line quantity");
        rows.push_back({required(line.name, "line name").toLower(), line.quantity.toText(),
                        line.price.toText(), required(line.selling_price, "line selling price"),
                        money(OrderFigures::lineAmount(line))});
        // Adds quantities, not lines: 2 pieces and 0.5 kg count as 2.5.
        itemCount += OrderFigures::number(line.quantity, "quantity");
    }
    // Taken from the order's stored price, not added up from the rows above.
    const double subTotal = round2(OrderFigures::number(order.price, "price"));

    ReceiptColumn c;
    if (on(s.logoprint)) {
        QImage logo;
        // Bytes that do not decode as an image leave the logo out, and the layout goes on.
        if (logo.loadFromData(s.logoBytes()))
            c.image(std::move(logo));
    }
    if (roll.narrow)
        c.gap(5);
    c.text(OnDoneBottomLayout::addMargin(required(shop.name, "shop name"), roll.nameWidth), 12);
    c.gap(roll.shopNameGap);
    c.shopHeader(s, roll.headerWidth);
    c.gap(5);
    if (sw.printAddress)
        c.text(required(shop.address, "shop address"), roll.bodySize);
    if (sw.printContactNumber)
        c.text(QStringLiteral("Contact : ") + s.contactText(), roll.bodySize);
    if (sw.printGst)
        c.text(QStringLiteral("GST : ") + required(shop.gstNo, "shop GST number"), roll.bodySize);
    c.text(QStringLiteral("Date : ") + required(order.time, "bill date"), roll.bodySize);
    c.text(QStringLiteral("Bill No : ") + required(order.id, "bill number"), roll.bodySize);
    c.gap(3);
    c.text(rule, ruleSize);
    c.gap(3);

    const User user = data.bill.user.value_or(User{});
    if (user.name) {
        // Trimming serves the placeholder test only; the name prints with its own blanks.
        const QString trimmed = user.name->trimmed();
        if (trimmed != QLatin1String("NA") && trimmed != QLatin1String("null"))
            c.text(QStringLiteral("Name : ") + *user.name, roll.bodySize);
    }
    // Decided once, since it controls both the mobile row and the rule that closes the customer
    // block.
    const bool withMobile = user.mobile && *user.mobile != RegisterRequest::skippedMobile
                            && *user.mobile != QLatin1String("1111111111");
    if (withMobile)
        c.text(QStringLiteral("Mobile : ") + *user.mobile, roll.bodySize);
    c.gap(3);
    if (withMobile)
        c.text(rule, ruleSize);
    c.gap(3);

    // The heading and the item rows go through the same lambda, so hiding MRP or SP removes the
    // cell from both and the columns keep matching.
    const auto itemRow = [&](const Row &r) {
        std::vector<std::pair<QString, int>> cells{{r.name, roll.itemWeights[0]},
                                                   {r.qty, roll.itemWeights[1]}};
        if (sw.printMrp)
            cells.emplace_back(r.mrp, roll.itemWeights[2]);
        if (sw.printSp)
            cells.emplace_back(r.sp, roll.itemWeights[3]);
        cells.emplace_back(r.total, roll.itemWeights[4]);
        c.cells(std::move(cells), roll.itemSize);
    };
    itemRow({QStringLiteral("NAME"), QStringLiteral("QTY"), QStringLiteral("MRP"),
             QStringLiteral("SP"), QStringLiteral("TOTAL")});
    c.gap(3);
    for (const Row &r : rows)
        itemRow(r);
    c.gap(3);
    c.text(rule, ruleSize);

    c.text(QStringLiteral("     Item Count : ") + qty(itemCount), roll.bodySize);
    c.text(roll.subTotal + money(subTotal), roll.bodySize);
    // An exclusive GST of 18 and a tax of 2 print as one figure, 20. Once the row is due, a tax
    // that does not read as a number throws. When the row is hidden, a small gap stands in for it.
    if (presentNot(order.gst_exclusive, {"0", "0.0"})) {
        c.text(QStringLiteral("           Tax (exc) : ")
                   + money(OrderFigures::number(order.gst_exclusive, "gst_exclusive")
                         + OrderFigures::number(order.tax, "tax")),
               roll.bodySize);
    } else {
        c.gap(1);
    }
    if (presentNot(order.loyaltyAmountUsed, {"0", "0.0"}))
        c.text(QStringLiteral("    Loyality : ") + order.loyaltyAmountUsed.toText(), roll.bodySize);
    else
        c.gap(1);
    // The stored text prints unchanged here, with no money formatting, as do the credit and
    // pending rows below.
    if (order.instantDiscount != u"0" && order.instantDiscount != u"0.0")
        c.text(QStringLiteral("  INSTANT DIS : ") + order.instantDiscount, roll.bodySize);
    if (order.credit_clear != u"0")
        c.text(QStringLiteral("       Old Credit: ") + order.credit_clear, roll.bodySize);
    if (order.pending_clear != u"0")
        c.text(QStringLiteral("       Old Extra : ") + order.pending_clear, roll.bodySize);
    c.gap(2);
    c.text(roll.netInvoice + money(order.total), roll.netSize);
    c.text(rule, ruleSize);
    if (order.credit != u"0" && order.credit != u"null")
        c.text(QStringLiteral("CREDIT: ") + order.credit, roll.creditSize);
    if (order.pending != u"0" && order.pending != u"null")
        c.text(QStringLiteral("Pending : ") + order.pending, roll.creditSize);
    // The record always carries both texts ("0" when the bill had none).
    c.text(rule, ruleSize);

    if (on(s.printgst)) {
        c.gap(3);
        c.text(roll.gstTitle, 10, false, true);
        c.gap(1);
        const int *w = roll.gstWeights;
        c.cells({{QStringLiteral("ItemValue"), w[0]}, {QStringLiteral("CGST"), w[1]},
                 {QStringLiteral("SGST"), w[2]}, {QStringLiteral("TAX"), w[3]}},
                roll.gstSize);
        // Without a GST split only the headings print. The split is repacked as a GstDetail so
        // that groupGst can merge inclusive rows of equal rate; exclusive rows come out first.
        if (order.gst) {
            const GstLists gst = groupGst(
                CheckoutWithregisterModel::GstDetail{order.gst->inclusive, order.gst->notInclusive});
            for (const GstRateList *list : {&gst.exclusive, &gst.inclusive}) {
                for (const auto &[rate, amounts] : *list) {
                    // CGST and SGST each show half the rate, 9 and 9 for 18, while the last cell
                    // holds the whole tax.
                    c.cells({{money(amounts.totalAmoubtWithoutGst), w[0]}, {num(rate / 2), w[1]},
                             {num(rate / 2), w[2]}, {money(amounts.gst_amount), w[3]}},
                            roll.gstSize);
                }
            }
        }
    }
    c.footer(s, sw.printTermsAndCondition, roll.trailerSize);
    return ReceiptPage(roll.width, roll.margins, c.take());
}

} // namespace

OrderReceipt::Switches OrderReceipt::Switches::fromPreferences(const Preferences &store)
{
    // An unset preference reads as "N", and anything but "Y" is off.
    const auto flag = [&store](const char *key) {
        return store.getString(QString::fromLatin1(key), QStringLiteral("N")) == QLatin1String("Y");
    };
    Switches s;
    s.printMrp = flag("printmrp");
    s.printSp = flag("printsp");
    s.printContactNumber = flag("printcontactnumberonreceipt");
    s.printAddress = flag("printaddressonreceipt");
    s.printGst = flag("printgst");
    s.printTermsAndCondition = flag("printtermsandconditiononreceipt");
    return s;
}

ReceiptPage OrderReceipt::generatePdfHtml80(const Data &data) { return buildPage(data, roll80()); }

ReceiptPage OrderReceipt::generatePdfHtml(const Data &data) { return buildPage(data, roll58()); }

ReceiptPage OrderReceipt::receiptPage(const Data &data, RollWidth width)
{
    return width == RollWidth::mm58 ? generatePdfHtml(data) : generatePdfHtml80(data);
}

std::optional<QString> OrderReceipt::PrinterSlot::printer() { return g_printer; }

void OrderReceipt::PrinterSlot::offer(const QString &printer)
{
    // The first printer offered stays. An empty name is ignored, so it cannot block a later real
    // choice.
    if (!g_printer && !printer.isEmpty())
        g_printer = printer;
}

void OrderReceipt::PrinterSlot::clearForTests() { g_printer.reset(); }

namespace {
// Two function pointers let printOn work with either printer memory without knowing which.
struct Slot
{
    std::optional<QString> (*printer)();
    void (*offer)(const QString &);
};

// Answers false when no printer was picked and true once the port has printed; failures throw. The
// bill, size and switches are held by the coroutine itself, but port and store are references and
// must outlive the task.
QCoro::Task<bool> printOn(Slot slot, ReceiptPrinterPort &port, const Preferences &store,
                          OrderHistoryModel::History bill, QString printerSize, OrderReceipt::Switches switches)
{
    if (!slot.printer()) {
        const auto picked = co_await port.pickPrinter();
        if (picked)
            slot.offer(*picked);
    }
    // Read again instead of using the picked name, because the slot decides what to keep:
    // PrinterSlot ignores an empty name and one that comes after the first.
    const auto printer = slot.printer();
    if (!printer)
        co_return false;

    // Reports the failure, then throws it on as a PosError carrying the text and the stack trace.
    // Because it never returns normally, page is set whenever the code gets past the first try
    // block.
    const auto fail = [](const std::exception &e) {
        const QString trace = exceptionText(e) + u'\n' + CrashReport::currentStackTrace();
        CrashReport::send(trace);
        throw PosError(trace);
    };
    std::optional<ReceiptPage> page;
    try {
        // Built inside the try because a missing shop name or an unreadable figure throws from
        // buildPage.
        OrderReceipt::Data data{std::move(bill), ReceiptSettings::fromPreferences(store), switches};
        page.emplace(OrderReceipt::receiptPage(data, rollWidthFromPreference(printerSize)));
    } catch (const std::exception &e) {
        fail(e);
    }
    QString name = *printer;
    QString jobName = receiptJobName;
    try {
        // page lives in the coroutine's frame, so it stays valid while the print is awaited.
        co_await port.printPage(std::move(name), *page, std::move(jobName));
    } catch (const std::exception &e) {
        fail(e);
    }
    co_return true;
}
} // namespace

// Remembers the printer in PrinterSlot, apart from the ReceiptPrinterSlot that
// printOnReceiptPrinter uses.
QCoro::Task<bool> OrderReceipt::callToPrint(ReceiptPrinterPort &port, const Preferences &store,
                                            OrderHistoryModel::History bill, QString printerSize,
                                            Switches switches)
{
    auto printing = printOn(Slot{&PrinterSlot::printer, &PrinterSlot::offer}, port, store, std::move(bill),
                            std::move(printerSize), switches);
    co_return co_await std::move(printing);
}

QCoro::Task<bool> OrderReceipt::printOnReceiptPrinter(ReceiptPrinterPort &port, const Preferences &store,
                                                      OrderHistoryModel::History bill, QString printerSize,
                                                      Switches switches)
{
    auto printing = printOn(Slot{&ReceiptPrinterSlot::receiptPrinter, &ReceiptPrinterSlot::offer}, port, store,
                            std::move(bill), std::move(printerSize), switches);
    co_return co_await std::move(printing);
}
