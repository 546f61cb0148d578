// A sale in the local mode from the cart to the saved order and the printed receipt, and the
// save's guards.
#include "../localdb/localdbfixture.h"
#include "../printing/receiptfixtures.h"
#include "../printing/recordingprinter.h"

#include "cartstore/database.h"
#include "checkout/billsaver.h"
#include "common/comman.h"
#include "common/money.h"
#include "common/preferences.h"
#include "printing/receiptprinting.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// Joins a shop file from LocalDbTest with a cart store of its own and a printer that records its
// jobs. A test scans goods with verifiedBill, changes the bill if it wants a refusal, and passes
// it to a BillSaver.
class LocalSale : public LocalDbTest
{
protected:
    LocalSale() : carts(home.path() + QStringLiteral("/carts.sqlite"))
    {
        // Preferences and the printer slot are shared by the whole process, so they are set before
        // a test begins instead of relying on what an earlier one left.
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        ReceiptPrinterSlot::clearForTests();
        ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
        session = ShopSession::restore();
        session.address = QStringLiteral("4 Station Road");
    }
    ~LocalSale() override { ReceiptPrinterSlot::clearForTests(); }

    /// Scans a product into cart 1 and verifies the bill; answers the bill ready to pay.
    BillSaver::Bill verifiedBill(qint64 productId, double qty, double sp)
    {
        // The row must agree with what the test stored by addProduct: for 118 it carries 120 and
        // 118, the same two prices.
        ProductTableData row = receiptRow(QStringLiteral("Tea"), qty, sp + 2, sp);
        row.shopId = QStringLiteral("12");
        row.catelogId = QString::number(productId);
        row.barcode = file()->scalar("SELECT barcode FROM product WHERE productCatelogId = ?", {productId}).toString();
        row.gstPercent = QStringLiteral("18");
        carts.insertProductEntries(row);

        BillSaver::Bill bill;
        // Reads the rows back from the cart, so the bill holds what the store kept and not the row
        // built above.
        bill.rows = carts.getAllCartProduct(1);
        const RegisterRequest::Info request = Checkout::buildCheckoutRequest(
            bill.rows, 1, QStringLiteral("9876543210"), session, QDateTime::currentDateTime());
        // Registers the order in the shop file. Its reply supplies the order id and the total that
        // the later save depends on.
        bill.reply = runTask(helper().checkoutRegister(request));
        bill.verified = true;
        bill.session = session;
        bill.figures.subtotal = round2(qty * sp);
        bill.figures.grandTotal = round2(bill.reply->total);
        // One cash payment of exactly the grand total, so the bill passes the payment checks until
        // a test alters it.
        bill.figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(bill.figures.grandTotal)}};
        return bill;
    }

    // Hands out a pointer to the fixture's own printer, which outlives the saves that a test runs.
    BillSaver::PrintSetup printSetup() { return {&printer, QStringLiteral("80"), {}}; }

    Database carts;
    LoginResponse session;
    RecordingPrinter printer;
};

} // namespace

TEST_F(LocalSale, AVerifiedPaidBillIsBookedPrintedAndTheCartEmptied)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
    const BillSaver::Bill bill = verifiedBill(tea, 2, 118);

    const auto result = runTask(saver.save(bill, printSetup(), carts, Preferences::instance()));
    EXPECT_EQ(result.outcome, BillSaver::Outcome::saved) << result.message.toStdString();
    EXPECT_FALSE(saver.busy());

    const DbRow order = *file()->selectFirst("SELECT * FROM orders");
    EXPECT_EQ(order.text(u"status"), "purchased");
    EXPECT_FALSE(order.text(u"invId").isEmpty());
    // Stock 10 less the 2 sold.
    EXPECT_DOUBLE_EQ(stockOf(tea), 8);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());

    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString receipt = receiptLines(printer.jobs[0].pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(receipt.contains(QStringLiteral("Bill No : ") + *bill.reply->orderId)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("tea 2.0")));

    Preferences &p = Preferences::instance();
    // 2 at 118 make 236, kept as text with one decimal.
    EXPECT_EQ(p.getString(QStringLiteral("sub")), QStringLiteral("236.0"));
    EXPECT_EQ(p.getString(QStringLiteral("total")), QStringLiteral("236.0"));
    EXPECT_EQ(p.getString(QStringLiteral("werD")), QString());
    EXPECT_TRUE(p.contains(QString()));
    EXPECT_TRUE(p.contains(QStringLiteral("data_last_print")));
}

TEST_F(LocalSale, ChecksRefuseBeforeAnythingIsSent)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    int sent = 0;
    // This sender just counts and would answer 1, so a refusal can come only from the checks made
    // before sending.
    BillSaver saver([&sent](ordered_json) -> QCoro::Task<int> { ++sent; co_return 1; });
    BillSaver::Bill bill = verifiedBill(tea, 1, 118);

    BillSaver::Bill unverified = bill;
    unverified.verified = false;
    auto r = runTask(saver.save(unverified, std::nullopt, carts, Preferences::instance()));
    EXPECT_EQ(r.message, QStringLiteral("Click on Verify Number"));

    BillSaver::Bill due = bill;
    // Even a hundredth still due is refused.
    due.dueAmount = 0.01;
    r = runTask(saver.save(due, std::nullopt, carts, Preferences::instance()));
    EXPECT_EQ(r.message, QStringLiteral("Due amount should be zero"));

    BillSaver::Bill shortPaid = bill;
    // 100 paid against 118, with dueAmount left as it was: the payments are added up afresh and
    // not taken on trust from that field.
    shortPaid.figures.payments = {{QStringLiteral("Cash"), QStringLiteral("100.00")}};
    r = runTask(saver.save(shortPaid, std::nullopt, carts, Preferences::instance()));
    EXPECT_EQ(r.outcome, BillSaver::Outcome::refused);

    // Verified and paid, but its goods left the cart since: a bill of nothing is no bill.
    BillSaver::Bill noGoods = bill;
    // Empties the bill's rows but not the cart, which is why the cart still has its one row at the
    // end.
    noGoods.rows.clear();
    r = runTask(saver.save(noGoods, std::nullopt, carts, Preferences::instance()));
    EXPECT_EQ(r.outcome, BillSaver::Outcome::refused);
    EXPECT_EQ(r.message, PaymentMath::emptyCartText);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);
}

TEST_F(LocalSale, ASecondPressWhileTheUpdateRunsBooksNothing)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    int sent = 0;
    // Counts the calls and passes them on to the real sender. The captures live in the lambda
    // object and not in the coroutine, so `saver`, which holds it, must outlive the running save.
    BillSaver saver(
        [&sent, inner = BillSaver::dataModeSender(nullptr, {})](ordered_json map) -> QCoro::Task<int> {
            ++sent;
            co_return co_await inner(std::move(map));
        });
    const BillSaver::Bill bill = verifiedBill(tea, 1, 118);

    // A QCoro task starts at once and runs to its first real wait, so the saver is busy before
    // anybody awaits `first`.
    auto first = saver.save(bill, std::nullopt, carts, Preferences::instance());
    EXPECT_TRUE(saver.busy());
    const auto second = runTask(saver.save(bill, std::nullopt, carts, Preferences::instance()));
    EXPECT_EQ(second.outcome, BillSaver::Outcome::refused);
    // The first save is finished after the refusal, showing that the second press did not disturb
    // it.
    EXPECT_EQ(runTask(std::move(first)).outcome, BillSaver::Outcome::saved);
    EXPECT_EQ(sent, 1);
    EXPECT_DOUBLE_EQ(stockOf(tea), 9);
}

TEST_F(LocalSale, ALocalAnswerOfZeroSaysTheBillWasNotSaved)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
    const BillSaver::Bill bill = verifiedBill(tea, 1, 118);
    ASSERT_EQ(runTask(saver.save(bill, std::nullopt, carts, Preferences::instance())).outcome,
              BillSaver::Outcome::saved);
    // The same order again: the engine answers 0.
    carts.insertProductEntries(bill.rows.front());
    const auto again = runTask(saver.save(bill, printSetup(), carts, Preferences::instance()));
    EXPECT_EQ(again.outcome, BillSaver::Outcome::notSaved);
    EXPECT_EQ(again.message, BillSaveText::notSaved);
    // Printing follows a successful save, so a bill that was not saved gives no receipt. The busy
    // mark must also be cleared on this path, or the next try would be refused.
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(carts.getAllCartProduct(1).size(), 1u);
    EXPECT_FALSE(saver.busy());
}

TEST_F(LocalSale, APrintFailureAfterTheSaveStillEmptiesTheCartAndKeepsTheBillForReprint)
{
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
    const BillSaver::Bill bill = verifiedBill(tea, 1, 118);
    // The printer fails after the order is booked. The sale stands, so stock drops to 9 and the
    // cart is emptied; keeping the goods there would invite billing them twice.
    printer.failPrint = true;
    const auto r = runTask(saver.save(bill, printSetup(), carts, Preferences::instance()));
    EXPECT_EQ(r.outcome, BillSaver::Outcome::savedPrintFailed);
    EXPECT_EQ(r.message, BillSaveText::printFailed);
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    EXPECT_DOUBLE_EQ(stockOf(tea), 9);

    printer.failPrint = false;
    OnDoneBottomLayout::PrintJob reprint;
    // This mode takes the bill from Preferences: the job gets the shop and paper size but no rows
    // or order.
    reprint.mode = OnDoneBottomLayout::PrintMode::last;
    reprint.shop = session;
    reprint.printerSize = QStringLiteral("58");
    EXPECT_TRUE(runTask(OnDoneBottomLayout::callToPrint(printer, Preferences::instance(), reprint)));
    // The failed attempt recorded no job, so the single one is the reprint.
    EXPECT_EQ(printer.jobs.size(), 1u);
}
