/*
 * Prepares the session, catalogue and stored bills that the GST report tests read. The constructor
 * adjusts the shop session, inserts the products and categories, then writes the bills through
 * storeBill(), which tests also call for bills of their own. storeBill() looks up each sold line
 * by its position in items and ids, builds a checkout request, turns it into JSON with a GST split
 * and inserts it into orders. The two lists must therefore stay parallel: a test that adds a
 * product appends to both before it stores a bill with it.
 */
#pragma once

// A June 2024 of shop "12" (Pune, roge "Y", shop GST 5 %) with bills as the checkout stores
// them: a bill of the first half hour of June by India time (still May in UTC) with a rate-0
// line taxed 5 % on top, a bill with a line sold by weight and a rouge line with cess, a bill
// of the return cart, and a bill of the first minutes of July (still June in UTC). Around
// them, bills that never count: one still in "Register" and one of another shop.

#include "../localdb/localdbfixture.h"

#include "common/comman.h"
#include "json/codec.h"
#include "records/gstreturns.h"
#include "records/salesreport.h"

#include <nlohmann/json.hpp>

class GstReportTest : public LocalDbTest
{
protected:
    struct Item
    {
        const char *name;
        const char *hsn;
        // Whole GST percentage. It also picks the side of the bill's GST split: above 0 the tax
        // lies inside the price, at 0 the amount joins the part taxed on top.
        int rate;
        double purchase;
        const char *category;
        const char *unit = "NA";
        // "Y" makes sp the price of `weight` units instead of one piece. With the defaults the
        // weight of "0" is not used in the amount.
        const char *measurable = "N";
        const char *weight = "0";
    };
    struct Sold
    {
        // Position in items and ids, counted from 0, not a database id.
        int item;
        // In the item's own unit, so 2500 is grams for the rice. Positive on a return bill too;
        // the status is what marks the return.
        double quantity;
        double sp;
        double mrp;
        const char *rouge = "N";
        double cess = 0;
    };

    GstReportTest()
    {
        // Starts from the restored session, so the fields not set here keep their values.
        LoginResponse session = ShopSession::restore();
        session.address = QStringLiteral("Pune, Maharashtra");
        session.roge = QStringLiteral("Y");
        ShopSession::store(session);

        // Paneer, Tea, Rice (by the gram, 1000 g priced), Cold Drink, Ghee.
        items = {{"Fresh Paneer 200g", "0406", 0, 150, "2"},
                 {"Tea 250g", "0902", 5, 80, "3"},
                 {"Basmati Rice Loose", "1006", 5, 96, "3", "GM", "Y", "1000"},
                 {"Cold Drink 750ml", "2202", 28, 90, "10"},
                 {"Ghee 500ml", "0405", 12, 95, "2"}};
        // Each id is appended in item order, which keeps ids[n] the row of items[n]. The barcode
        // takes the size before the append: "890" for the first item, "891" for the second. Both
        // catalogue prices are 1, so the amounts the tests expect can come only from the bills.
        for (const Item &item : items)
            ids.push_back(file()->insert(
                "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, gstPercent, "
                "purchaseprice, hsn, categoryId, MeasureUnit, isMeasurable, weight) "
                "VALUES ('12', ?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?)",
                {QString::fromUtf8(item.name), QStringLiteral("89%1").arg(ids.size()), item.rate,
                 item.purchase, QString::fromLatin1(item.hsn), QString::fromLatin1(item.category),
                 QString::fromLatin1(item.unit), QString::fromLatin1(item.measurable),
                 QString::fromLatin1(item.weight)}));
        for (const auto &[id, name] : {std::pair{"2", "Dairy"}, {"3", "Grocery"}, {"10", "Beverages"}})
            file()->execute("INSERT INTO category (categoryId, Name, shopId) VALUES (?, ?, '12')",
                            {QString::fromLatin1(id), QString::fromLatin1(name)});

        // As numbers 202406999 comes before 2024061000, but as text it sorts after it. The
        // document range expected for June starts here, so it depends on numeric order.
        storeBill("B1", "202406999", "purchased", "2024-05-31 19:00:00",
                  {{0, 1, 200, 200}, {1, 2, 100, 120}});
        // The rice comes to 120 / 1000 * 2500 = 300. The cold drink's 128 holds 28 % GST, 100 +
        // 28, with the cess of 12 kept apart.
        storeBill("B2", "2024061000", "purchased", "2024-06-10 05:30:00",
                  {{2, 2500, 120, 130}, {3, 1, 128, 140, "Y", 12.0}});
        // Takes one of B1's two teas back, leaving a net 1 for June, while the ghee has no sale
        // and ends at -1.
        storeBill("B3", "2024061001", "returned", "2024-06-20 06:30:00",
                  {{1, 1, 100, 120}, {4, 1, 112, 120}});
        storeBill("B4", "2024071002", "purchased", "2024-06-30 18:45:00", {{1, 1, 100, 120}});
        // No invoice number, so invId is stored as NULL. Its five teas, like the seven of the
        // other shop below, would visibly shift June's tea quantity if they were counted.
        storeBill("R1", nullptr, "Register", "2024-06-11 05:30:00", {{1, 5, 100, 120}});
        storeBill("S13", "2024061003", "purchased", "2024-06-12 05:30:00", {{1, 7, 100, 120}}, "13");
    }

    /// A bill as the checkout stores it: lines of the sale or the return cart, and the GST
    /// split of a shop that shows GST (rated lines inside, rate-0 lines 5 % on top).
    void storeBill(const char *id, const char *invoice, const char *status, const char *utcTime,
                   std::vector<Sold> lines, const char *shop = "12")
    {
        // Only "returned" makes a return; other statuses, "Register" included, produce a sale
        // request. The flag sets the action, the line's type and the sign of its GST percentage.
        const bool returned = QLatin1String(status) == QLatin1String("returned");
        RegisterRequest::Info request;
        request.action = returned ? QStringLiteral("returned") : QStringLiteral("purchased");
        request.clintType = QStringLiteral("androidPos");
        request.empId = QStringLiteral("3");
        request.mobile = QStringLiteral("11111111");
        request.shop_id = QString::fromLatin1(shop);
        request.type = QStringLiteral("Pos");
        request.cartId = QString::fromLatin1(id);
        std::vector<Product> products;
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        double onTopBase = 0;
        for (const Sold &sold : lines) {
            const Item &item = items.at(size_t(sold.item));
            Product line;
            line.MeasureUnit = QString::fromLatin1(item.unit);
            line.barcode_id = QStringLiteral("89%1").arg(sold.item);
            line.categoryId = QString::fromLatin1(item.category);
            line.discount = QStringLiteral("0.0");
            line.isMeasurable = QString::fromLatin1(item.measurable);
            line.pid = QString::number(ids.at(size_t(sold.item)));
            line.price = Comman::numberText(sold.mrp);
            line.processed_type = QStringLiteral("POS");
            line.productName = QString::fromUtf8(item.name);
            line.quantity = sold.quantity;
            line.rouge = QString::fromLatin1(sold.rouge);
            line.selling_price = Comman::numberText(sold.sp);
            line.shop_id = request.shop_id;
            line.transection_type = returned ? QStringLiteral("return") : QStringLiteral("sell");
            line.isReturn = returned ? QStringLiteral("Y") : QStringLiteral("N");
            line.weight = QString::fromLatin1(item.weight);
            line.purchase_price = item.purchase;
            // The HSN code and rate are copied into the bill, so the tests can change or delete
            // the product later and still expect June's figures as sold.
            line.hsn = QString::fromLatin1(item.hsn);
            line.gst_percentage = item.rate;
            line.action = *request.action;
            line.cessAmount = sold.cess;
            line.productCatelogId = *line.pid;
            line.state = QStringLiteral("checkout");
            // Only measurable items divide by the weight, since the default "0" would be a
            // division by zero.
            const double amount = QLatin1String(item.measurable) == QLatin1String("Y")
                ? sold.sp / QString::fromLatin1(item.weight).toDouble() * sold.quantity
                : sold.sp * sold.quantity;
            // On a return the percentage turns negative while the price stays positive: the ghee
            // is stored as 112 at -12. The tax amounts are left at 0, so expected tax has to be
            // worked out from price and rate.
            if (item.rate > 0)
                entries.push_back({{"product_price", amount},
                                   {"gst_percentage", returned ? -double(item.rate) : double(item.rate)},
                                   {"gst_amount", 0.0},
                                   {"total_amount_without_gst", 0.0}});
            else
                onTopBase += amount;
            products.push_back(line);
        }
        request.product = std::move(products);
        nlohmann::ordered_json raw = Json::write(request);
        // Added after the request is written, replacing any gstDetail already there. For B1 the
        // rate-0 base of 200 gives 10 tax and 210 in total; a bill without such lines still gets
        // this part, with zero amounts.
        raw["gstDetail"] = {{"inclusive", {{"gstInPercentages", entries}, {"totalAmountWithInclusiveGst", 0.0}}},
                            {"notInclusive",
                             {{"NotInclusiveGst", onTopBase * 5 / 100},
                              {"totalAmountWithNotInclusiveGst", onTopBase * 1.05},
                              {"totalAmountWithoutGst", onTopBase},
                              {"gstpercent", 5.0}}}};
        file()->execute("INSERT INTO orders (ordersId, invId, shopId, status, mobile, raw, time) "
                        "VALUES (?, ?, ?, ?, '11111111', ?, ?)",
                        {QString::fromLatin1(id), invoice ? QVariant(QString::fromLatin1(invoice)) : QVariant(),
                         QString::fromLatin1(shop), QString::fromLatin1(status),
                         QString::fromStdString(raw.dump()), QString::fromLatin1(utcTime)});
    }

    /// A day of December 2026: 202612002 to 202612009 sold, then the return cart's bill takes
    /// the day's last number, 202612010.
    void storeDayEndingWithAReturn()
    {
        // The number pattern has room for one digit, so n must stay below 10. Minutes are padded
        // to two digits, from 05:10 for D2 to 05:45 for D9, all before the return at 06:00.
        for (int n = 2; n <= 9; ++n)
            storeBill(qPrintable(QStringLiteral("D%1").arg(n)), qPrintable(QStringLiteral("20261200%1").arg(n)),
                      "purchased", qPrintable(QStringLiteral("2026-12-15 05:%1:00").arg(n * 5, 2, 10, QLatin1Char('0'))),
                      {{1, 1, 100, 120}});
        storeBill("DR", "202612010", "returned", "2026-12-15 06:00:00", {{1, 1, 100, 120}});
    }

    // Without a rouge value the field stays unset, which suits the plain reports; the tests expect
    // a rouge report to throw in that case.
    static SalesReportModel::Info info(const char *month, std::optional<QString> rouge = std::nullopt)
    {
        SalesReportModel::Info info;
        info.shopId = QStringLiteral("12");
        info.month = QString::fromLatin1(month);
        info.rouge = std::move(rouge);
        return info;
    }

    std::vector<Item> items;
    // Database ids as insert() returned them, in the order of items.
    std::vector<qint64> ids;
};
