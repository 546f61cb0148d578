#pragma once

#include "../../core/printing/receiptfixtures.h"
#include "../counter/counterfixture.h"

#include "backend/loginnetwork.h"
#include "common/errorlog.h"
#include "counter/billingposscreen.h"
#include "counter/counterextensions.h"
#include "localstandin.h"
#include "shell/navigator.h"
#include "shell/snackbar.h"
#include "standinstore.h"

#include <nlohmann/json.hpp>

/// A counter in the local mode whose session the counter has loaded (shop "12", SKIP NUMBER
/// allowed), with helpers to put products into a cart and to read what the local engine booked.
class CheckoutPanelTest : public CounterTest
{
protected:
    CheckoutPanelTest()
    {
        BillingPosScreen::shopInfo = ShopSession::restore();
        BillingPosScreen::skipNumber = QStringLiteral("Y");
        BillingPosScreen::cartNo = 1;
        BillingPosScreen::productForCheckoutt.clear();
        provider.setShopDetail(*BillingPosScreen::shopInfo);
    }
    ~CheckoutPanelTest() override
    {
        BillingPosScreen::shopInfo.reset();
        BillingPosScreen::skipNumber = QStringLiteral("N");
        BillingPosScreen::cartNo = 1;
    }

    /// One line of a new local product in the cart: `qty` at selling price `sp`.
    void lineInCart(int cartNo, const QString &name, double qty, double sp,
                    const QString &gstPercent = QStringLiteral("5"))
    {
        const QString barcode = QStringLiteral("8901%1").arg(name.size() * 1000 + int(sp));
        ProductTableData row = receiptRow(name, qty, sp, sp);
        row.shopId = QStringLiteral("12");
        row.catelogId = addProduct(name, barcode, sp, sp);
        row.barcode = barcode;
        row.gstPercent = gstPercent;
        row.cartNo = cartNo;
        carts.insertProductEntries(row);
    }

    void addCustomer(const QString &mobile, const std::optional<QString> &name)
    {
        shopFile().insert("INSERT INTO user (shopId, name, mobile, authId, gender, otp)"
                          " VALUES (12, ?, ?, 'a', 'M', 0)",
                          {name ? QVariant(*name) : QVariant(), mobile.toLongLong()});
    }

    /// The mobiles of the orders the local engine booked, oldest first.
    QStringList bookedMobiles()
    {
        QStringList mobiles;
        for (const DbRow &row : shopFile().select("SELECT mobile FROM orders ORDER BY rowid"))
            mobiles << row.text(u"mobile");
        return mobiles;
    }

    /// The invoice number the save gave the one bill in `state` ("purchased", "returned"):
    /// the stand-in's when one is given (the server mode), else the shop file's; empty when
    /// there is no such bill or more than one.
    QString savedInvoiceNo(LocalStandin *standin, const QString &state)
    {
        if (standin) {
            const auto rows = standin->server().store().db().query(
                "SELECT update_info FROM orders WHERE state = ?", {state});
            if (rows.size() != 1)
                return {};
            return QString::fromStdString(
                nlohmann::json::parse(rows[0].at(QStringLiteral("update_info")).value().toStdString())
                    .value("invoiceId", ""));
        }
        const DbRows rows = shopFile().select("SELECT invId FROM orders WHERE status = ?", {state});
        return rows.size() == 1 ? rows[0].text(u"invId") : QString();
    }

    /// The server mode, signed in to the back end as the owner of its demo shop (staff "1"):
    /// the stored session and the counter's; answers it.
    LoginResponse signInAsDemoOwner()
    {
        LoginResponse session = runTask(LoginNetwork::LoginUser(
            QStringLiteral("9000000001"), QStringLiteral("owner123"), nullptr));
        session.staffId = QStringLiteral("1");
        ShopSession::store(session);
        BillingPosScreen::shopInfo = session;
        provider.setShopDetail(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        return session;
    }

    /// Closes what a test opened above the cart chooser and takes back the counter's hooks.
    static void backToChooser(Navigator &nav, QWidget *chooser)
    {
        while (nav.top() != chooser)
            nav.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CounterExtensions::paymentPanel = nullptr;
        CounterExtensions::reprintLastBill = nullptr;
        CrashReport::setSender(nullptr);
    }

    static QString snackText(QWidget *w)
    {
        SnackBar *bar = SnackBar::current(w->window());
        return bar ? bar->text() : QString();
    }
};
