#pragma once

// A small shop whose bills go through the real checkout (cart store, checkout request, local
// engine, payment save), then get the local moments and invoice months of the story below.
//
// Shop "12", code "AB", "Demo Store", GST "0". Category 3 "Beverages" is stored twice, 4 is
// "Staples", 9 has no row; staff 2 is "Ravi", the owner is staff 1 ("Admin").
//   B1 15 Jan 10:00 Admin, Asha: Tea x2, Cash "250", 30 kept as extras.
//   B2 15 Jan 18:00 Ravi, Binu: Tea x1 and 500 g of rice; Cash "100", UPI "20", Card ""; 20 on credit.
//   B3 16 Jan 00:30 Ravi, walk-in: return of Tea x1; Cash "120", Card "-10".
//   B4  1 Feb 01:00 Admin, Binu: Tea x1, instant discount 10, clears B2's credit; Cash "120".
// Purchases: GRN from Fresh Traders 2027-01-10 (Tea 10 at 90, Sugar 5 at 40); PRN to them
// 2027-01-20 (Tea 2 at 90). An expense of 500 on 15 Jan.

#include "../localdb/localdbfixture.h"

#include "cartstore/database.h"
#include "cartstore/producttable.h"
#include "checkout/billsaver.h"
#include "checkout/checkoutbuilders.h"
#include "common/preferences.h"
#include "scanning/countercart.h"

#include <QDateTime>
#include <QProcess>
#include <QTimeZone>

#include <nlohmann/json.hpp>

class ReportShop : public LocalDbTest
{
protected:
    ReportShop() : carts(home.path() + QStringLiteral("/carts.sqlite"))
    {
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        session = ShopSession::restore();
        session.shopId = QStringLiteral("12");
        session.shopCode = QStringLiteral("AB");
        session.zoneId = QStringLiteral("7");
        session.name = QStringLiteral("Demo Store");
        session.gst = QStringLiteral("0");
        session.staffId = QStringLiteral("1");
        ShopSession::store(session);
    }

    static bool inIndia() { return QDateTime(QDate(2027, 1, 15), QTime(0, 0)).offsetFromUtc() == 19800; }

    void seedShop()
    {
        auto &db = *file();
        const std::pair<const char *, const char *> categories[] = {
            {"3", "Beverages"}, {"3", "Beverages"}, {"4", "Staples"}};
        for (const auto &[id, name] : categories)
            db.insert("INSERT INTO category (categoryId, Name, shopId) VALUES (?, ?, '12')",
                      {QString::fromLatin1(id), QString::fromLatin1(name)});
        db.insert("INSERT INTO multiLogin (stafId, name, mobile, shopId, password, active, admin_flag, role) "
                  "VALUES (2, 'Ravi', 9800000099, 12, 'x', 'Y', 'N', 1)");
        tea = file()->insert(
            "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, gstPercent, "
            "hsn, categoryId, quantity) VALUES ('12', 'Tea 250g', '8900000000101', 120, 110, 90, 5, '0902', 3, 50)");
        rice = file()->insert(
            "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, purchaseprice, gstPercent, "
            "hsn, categoryId, quantity, isMeasurable, openStock, MeasureUnit, weight) VALUES ('12', "
            "'Rice \"Sona\", loose', '8900000000102', 70, 60, 45, 0, '1006', 9, 50000, 'Y', 'Y', 'GM', 1000)");
        db.insert("INSERT INTO expenses (shopId, empId, expenseType, flag, amount, dateEntered, paymentMode, "
                  "IsActive, dateAdded) VALUES (12, 1, 'Rent', 'E', 500, '2027-01-15', 'Cash', 'Y', "
                  "'2027-01-15 05:00:00')");
    }

    void seedPurchases()
    {
        auto &db = *file();
        db.insert("INSERT INTO supplier_detail (supplierId, shopId, name, mobile, GSTIN) "
                  "VALUES (1, '12', 'Fresh Traders', 9700000000, 'NA')");
        const char *grn = "INSERT INTO grn (invoiceNo, distributorId, shopId, barcode, productName, quantity, "
                          "purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, categoryId, entryDate, flag, "
                          "invoiceDate) VALUES ('INV-1', 1, 12, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, "
                          "'2027-01-10 11:00:00', 'grn', '2027-01-10')";
        db.insert(grn, {QStringLiteral("8900000000101"), QStringLiteral("Tea 250g"), 10, 90, QStringLiteral("5"),
                        QStringLiteral("0902"), 120, 110, 3});
        db.insert(grn, {QStringLiteral("8900000000103"), QStringLiteral("Sugar"), 5, 40, QStringLiteral("12"),
                        QStringLiteral("1701"), 48, 45, 4});
        db.insert("INSERT INTO PRN (distributorId, shopId, barcode, productName, quantity, purchasePrice, "
                  "discount, gst, hsnNo, mrp, sellingPrice, categoryId, transactionId) VALUES (1, 12, "
                  "'8900000000101', 'Tea 250g', 2, 90, '0', '5', '0902', 120, 110, 3, '1')");
        db.insert("INSERT INTO prn_Transaction (prnTransactionId, shopId, distributorId, stafId, total, "
                  "dueAmount, status, billing_Date) VALUES ('1', 12, 1, '1', '189', '189', 0, '2027-01-20')");
    }

    struct Line
    {
        qint64 product;
        double quantity;
    };
    struct Sale
    {
        QString staffId;
        QString mobile;
        std::vector<Line> lines;
        int cartNo = 1;
        std::vector<PaymentMath::PaymentField> payments;
        QString creditAction;
        double creditValue = 0;
        double instantDiscount = 0;
        QDateTime local;
    };

    /// Scans, verifies and saves one bill, then gives it its local moment and month.
    QString save(const Sale &sale)
    {
        session.staffId = sale.staffId;
        ShopSession::store(session);
        double subtotal = 0;
        for (const Line &l : sale.lines) {
            const DbRows found = runTask(helper().getProductFromSearchbyScan(
                file()->scalar("SELECT barcode FROM product WHERE productCatelogId = ?", {l.product}).toString()));
            EXPECT_EQ(found.size(), 1u);
            ProductTableData line = CounterCart::lineFromProduct(CounterCart::productFromLocalRow(found.front()),
                                                                 sale.cartNo);
            line.needQuantity = l.quantity;
            carts.insertProductEntries(line);
        }
        BillSaver::Bill bill;
        bill.rows = carts.getAllCartProduct(sale.cartNo);
        const RegisterRequest::Info request = Checkout::buildCheckoutRequest(
            bill.rows, sale.cartNo, sale.mobile, session, QDateTime::currentDateTime());
        bill.reply = runTask(helper().checkoutRegister(request));
        subtotal = bill.reply->total;
        double pastCredit = 0;
        // Old credit is added to the bill; extras kept earlier are taken off it.
        if (bill.reply->creditNote && bill.reply->creditNote->records) {
            const auto &note = bill.reply->creditNote->records->front();
            pastCredit = note.creditFlag == u"P" ? -note.creditAmount : note.creditAmount;
        }
        bill.verified = true;
        bill.session = session;
        bill.cartNo = sale.cartNo;
        bill.figures.subtotal = subtotal;
        bill.figures.instantDiscount = sale.instantDiscount;
        bill.figures.grandTotal = subtotal - sale.instantDiscount + pastCredit;
        bill.figures.payments = sale.payments;
        bill.figures.creditAction = sale.creditAction;
        bill.figures.creditValue = sale.creditValue;
        BillSaver saver(BillSaver::dataModeSender(nullptr, {}));
        const auto result = runTask(saver.save(bill, std::nullopt, carts, Preferences::instance()));
        EXPECT_EQ(result.outcome, BillSaver::Outcome::saved) << result.message.toStdString();
        const QString orderId = *bill.reply->orderId;
        const QString utc = sale.local.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        file()->execute("UPDATE orders SET time = ?, invId = ? || substr(invId, 7) WHERE ordersId = ?",
                        {utc, sale.local.date().toString(QStringLiteral("yyyyMM")), orderId});
        return orderId;
    }

    static QDateTime at(int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2027, month, day), QTime(hour, minute));
    }

    void saveStory()
    {
        seedShop();
        b1 = save({QStringLiteral("1"), QStringLiteral("9800000001"), {{tea, 2}}, 1,
                   {{QStringLiteral("Cash"), QStringLiteral("250")}}, QStringLiteral("P"), -30, 0, at(1, 15, 10)});
        b2 = save({QStringLiteral("2"), QStringLiteral("9800000002"), {{tea, 1}, {rice, 500}}, 2,
                   {{QStringLiteral("Cash"), QStringLiteral("100")}, {QStringLiteral("UPI"), QStringLiteral("20")},
                    {QStringLiteral("Card"), QString()}},
                   QStringLiteral("CR"), 20, 0, at(1, 15, 18)});
        b3 = save({QStringLiteral("2"), QStringLiteral("11111111"), {{tea, 1}}, Checkout::returnCart,
                   {{QStringLiteral("Cash"), QStringLiteral("110")}, {QStringLiteral("Card"), QString()}},
                   QString(), 0, 0, at(1, 16, 0, 30)});
        // A counter books no negative amount now; a bill stored before that may hold one, and the
        // reports read it as it stands.
        file()->execute("UPDATE orders SET update_raw = json_set(update_raw, '$.\"pay-modes\".Cash', '120', "
                        "'$.\"pay-modes\".Card', '-10') WHERE ordersId = ?",
                        {b3});
        b4 = save({QStringLiteral("1"), QStringLiteral("9800000002"), {{tea, 1}}, 1,
                   {{QStringLiteral("Cash"), QStringLiteral("120")}}, QString(), 0, 10, at(2, 1, 1)});
        // Names of the customers as the customer card would have stored them.
        file()->execute("UPDATE user SET name = 'Asha' WHERE mobile = 9800000001");
        file()->execute("UPDATE user SET name = 'Binu' WHERE mobile = 9800000002");
        seedPurchases();
    }

    /// Loose rice received on 2 March 2027, 8.2 kg and 0.1 kg at 33.30.
    void receiveLooseRiceInMarch()
    {
        for (const double quantity : {8.2, 0.1})
            file()->insert("INSERT INTO grn (invoiceNo, distributorId, shopId, barcode, productName, quantity, "
                           "purchasePrice, discount, gst, hsnNo, mrp, sellingPrice, categoryId, entryDate, flag, "
                           "invoiceDate) VALUES ('INV-9', 1, 12, '2200', 'Loose Rice', ?, 33.3, '0', '5', '1006', "
                           "40, 36, 4, '2027-03-02 11:00:00', 'grn', '2027-03-02')",
                           {quantity});
    }

    /// The rows of a file as python3's csv module reads them.
    static std::vector<std::vector<std::string>> readCsv(const QString &path)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, json, sys\n"
                                     "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                     "    print(json.dumps(list(csv.reader(f))))"),
                      path});
        python.waitForFinished(20000);
        const auto rows = nlohmann::json::parse(python.readAllStandardOutput().toStdString(), nullptr, false);
        if (!rows.is_array())
            return {};
        return rows.get<std::vector<std::vector<std::string>>>();
    }

    Database carts;
    LoginResponse session;
    qint64 tea = 0, rice = 0;
    QString b1, b2, b3, b4;
};
