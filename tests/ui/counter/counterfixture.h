#pragma once

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/apppaths.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "dialogtaps.h"
#include "fakeclock.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/overlaydialog.h"
#include "temphome.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

/// Keys typed at one pace and Enter after them: a scanner's pace makes them a scan.
struct KeyPaceCase
{
    const char *name;
    const char *typed;
    std::chrono::milliseconds gap; ///< before each key and before Enter
    bool scans;
};

/// A counter in the local mode: a stored session of shop "12", a fresh local shop file to add
/// products to, a cart store of its own and the counter state holder on it.
class CounterTest : public ::testing::Test
{
protected:
    CounterTest()
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = QStringLiteral("5");
        session.printerSize = QStringLiteral("58");
        PaymentMode cash{QStringLiteral("Cash"), QStringLiteral("1"), QStringLiteral("1")};
        PaymentMode upi{QStringLiteral("UPI"), QStringLiteral("2"), QStringLiteral("1")};
        session.paymentMode = {cash, upi};
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        provider.setCartStore(&carts);
    }
    ~CounterTest() override { runTask(Databasehelper::instance().close()); }

    SqliteConnection &shopFile()
    {
        if (!m_file) {
            runTask(Databasehelper::instance().databse());
            m_file = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        }
        return *m_file;
    }

    /// A product of the local shop; answers its catalogue id as text.
    QString addProduct(const QString &name, const QString &barcode, double mrp, double sp,
                       double weight = 1, const QString &measurable = QStringLiteral("N"))
    {
        const qint64 id = shopFile().insert(
            "INSERT INTO product (shopId, productName, barcode, price, sellingPrice, weight,"
            " isMeasurable, quantity) VALUES ('12', ?, ?, ?, ?, ?, ?, 20)",
            {name, barcode, mrp, sp, weight, measurable});
        return QString::number(id);
    }

    /// The open dialog's texts (title, message, actions), joined by "|".
    static QString dialogTexts(QWidget *window) { return DialogTaps::texts(window); }

    /// Taps a tappable text or a button of the open dialog.
    static void tapInDialog(QWidget *window, const QString &text) { DialogTaps::tap(window, text); }

    /// Types `keys` into `target` and Enter after them, the clock moved on by `gap` before each.
    void typeAtPace(QWidget *target, const QString &keys, std::chrono::milliseconds gap)
    {
        for (QChar key : keys) {
            clock.advance(gap);
            QTest::keyClick(target, key.toLatin1());
        }
        clock.advance(gap);
        QTest::keyClick(target, Qt::Key_Return);
    }

    static void showActive(QWidget &w)
    {
        w.resize(1280, 800);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    TempHome home;
    Database carts{home.documents() + QStringLiteral("/carts.sqlite")};
    BillingPageProvider provider;
    FakeClock clock;

private:
    std::unique_ptr<SqliteConnection> m_file;
};
