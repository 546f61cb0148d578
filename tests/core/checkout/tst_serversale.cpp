// The same road as the local sale in the server mode, against the stand-in back end.
#include "../backend/backendtesting.h"
#include "../printing/receiptfixtures.h"
#include "../printing/recordingprinter.h"

#include "backend/networkhelper.h"
#include "cartstore/database.h"
#include "checkout/billsaver.h"
#include "common/comman.h"
#include "common/money.h"
#include "common/preferences.h"
#include "printing/receiptprinting.h"
#include "standinstore.h"

#include <nlohmann/json.hpp>

namespace {
/// The stand-in's demo product 1 in `quantity` units of 110, a cart row of the shop.
ProductTableData demoRow(const LoginResponse &session, double quantity)
{
    // The numbers make one unit cost 110, so a row of 2 should come to 220; only the quantity
    // differs between the tests that use this row.
    ProductTableData row = receiptRow(QStringLiteral("Rice"), quantity, 120, 110);
    // This id is the key the sale test uses to read the stock from the product table, so it must
    // match there for the drop in stock to be seen.
    row.catelogId = QStringLiteral("1");
    row.barcode = QStringLiteral("8901000000019");
    row.shopId = session.shopId;
    return row;
}

/// The bill of `rows` verified on the stand-in for `mobile`, paid whole in cash with the old
/// credit `oldCredit` it settles.
BillSaver::Bill verifiedBill(const LoginResponse &session, std::vector<ProductTableData> rows,
                             const QString &mobile, double oldCredit = 0)
{
    // The rows move into the bill first, and everything below reads bill.rows, because the rows
    // parameter is left moved-from.
    BillSaver::Bill bill;
    bill.rows = std::move(rows);
    CheckoutRequest request{
        Checkout::buildCheckoutRequest(bill.rows, 1, mobile, session, QDateTime::currentDateTime())};
    bill.reply = runTask(NetworkHelper::checkoutcall(std::move(request)));
    bill.verified = true;
    bill.session = session;
    for (const ProductTableData &row : bill.rows)
        bill.figures.subtotal += row.total;
    // The total comes from the server's reply and not from the row subtotal, with the old debt
    // added on top. A reply of 110 with an old credit of 20 gives 130, paid below as the single
    // cash amount "130.00".
    bill.figures.grandTotal = round2(bill.reply->total + oldCredit);
    bill.figures.payments = {{QStringLiteral("Cash"), Comman::formatDouble(bill.figures.grandTotal)}};
    return bill;
}
}

TEST_F(BackendTest, AServerSaleIsBookedPrintedAndTheCartEmptied)
{
    LoginResponse session = signInOwner();
    session.address = QStringLiteral("4 Station Road");
    // Preferences is one shared instance, so the mode is set explicitly and before the saver is
    // built, not left to whatever an earlier test stored.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    // The slot outlives a single test, so it is emptied before the printer is offered and again at
    // the end.
    ReceiptPrinterSlot::clearForTests();
    ReceiptPrinterSlot::offer(QStringLiteral("PDF"));
    Database carts(home.path() + QStringLiteral("/carts.sqlite"));

    // The row goes through the cart database and is read back for the bill, so the check that the
    // cart is empty after the save has something to prove.
    carts.insertProductEntries(demoRow(session, 2));
    const BillSaver::Bill bill = verifiedBill(session, carts.getAllCartProduct(1), QStringLiteral("9876500000"));

    // The stock is read after the bill is verified and before it is saved, so the difference of 2
    // checked below belongs to the save alone.
    const auto stockBefore = standin->store().db().query(
        "SELECT quantity FROM product WHERE productCatelogId = '1'")[0].at(QStringLiteral("quantity"));
    RecordingPrinter printer;
    BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
    const auto result = runTask(saver.save(bill, BillSaver::PrintSetup{&printer, QStringLiteral("58"), {}},
                                           carts, Preferences::instance()));
    EXPECT_EQ(result.outcome, BillSaver::Outcome::saved) << result.message.toStdString();
    EXPECT_TRUE(carts.getAllCartProduct(1).empty());
    // This has to be an ASSERT, since the next line reads the first job and would run past the end
    // of an empty list.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(receiptLines(printer.jobs[0].pdf).join(QLatin1Char('\n')).contains(QStringLiteral("rice 2.0")));

    // The lookup uses the order id from the checkout reply: the save must move that same order on
    // to 'purchased', not book it under another id.
    const auto order = standin->store().db().query("SELECT state FROM orders WHERE orderId = ?",
                                                   {*bill.reply->orderId});
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].at(QStringLiteral("state")), QStringLiteral("purchased"));
    const auto stockAfter = standin->store().db().query(
        "SELECT quantity FROM product WHERE productCatelogId = '1'")[0].at(QStringLiteral("quantity"));
    EXPECT_DOUBLE_EQ(stockAfter->toDouble(), stockBefore->toDouble() - 2);
    ReceiptPrinterSlot::clearForTests();
}

// Two tills verify a customer who owes: the first save collects the debt, and the stand-in, as
// a sound back end does, refuses the second bill that would collect it again.
TEST_F(BackendTest, TheStandinRefusesToCollectAnOldCreditTwice)
{
    const LoginResponse session = signInOwner();
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
    Database carts(home.path() + QStringLiteral("/carts.sqlite"));
    StandinDb &db = standin->store().db();
    // The customer must exist before the credit, because the debt row needs the userId that this
    // insert produces.
    db.exec("INSERT INTO customer (shopId, mobile) VALUES (?, '9876500011')", {session.shopId});
    const auto user = db.query("SELECT userId FROM customer WHERE mobile = '9876500011'");
    // The amount 20 must equal the old credit passed to verifiedBill below, so that both bills
    // claim exactly this debt.
    db.exec("INSERT INTO credit (shopId, userId, orderId, amount, flag) VALUES (?, ?, 'old-bill', 20, 'CR')",
            {session.shopId, user[0].at(QStringLiteral("userId"))->toLongLong()});

    // Both bills are verified before either is saved, so each reply still carries the credit note.
    // Verifying the second one after a save would not produce the conflict.
    const auto verified = [&] {
        return verifiedBill(session, {demoRow(session, 1)}, QStringLiteral("9876500011"), 20);
    };
    const BillSaver::Bill first = verified();
    const BillSaver::Bill second = verified();
    ASSERT_TRUE(first.reply->creditNote && second.reply->creditNote);
    BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
    // The bill verified last is saved first, which shows that the order of saving decides who
    // collects the debt, not the order of verifying. No print setup is passed, so the outcome
    // rests on the booking alone.
    EXPECT_EQ(runTask(saver.save(second, std::nullopt, carts, Preferences::instance())).outcome,
              BillSaver::Outcome::saved);
    EXPECT_EQ(runTask(saver.save(first, std::nullopt, carts, Preferences::instance())).outcome,
              BillSaver::Outcome::notSaved);
    // Exactly one order has left 'checkout', and the query after it shows that the refused bill's
    // own order is still there, so the refusal left it unbooked.
    EXPECT_EQ(db.query("SELECT 1 FROM orders WHERE state <> 'checkout'").size(), 1u);
    EXPECT_EQ(db.query("SELECT 1 FROM orders WHERE orderId = ? AND state = 'checkout'", {*first.reply->orderId}).size(),
              1u);
}
