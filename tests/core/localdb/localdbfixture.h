#pragma once

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/installsettings.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "records/checkout.h"
#include "records/counter.h"
#include "records/damagedstock.h"
#include "records/paymentmodes.h"
#include "records/printer.h"
#include "records/productimport.h"
#include "records/session.h"
#include "runtask.h"
#include "temphome.h"

#include <gtest/gtest.h>

#include <memory>

/// A test against a fresh shop file in a temporary documents folder, with a stored session
/// of shop "12" (zone "7", shop code "12", GST "5"). The shared file is closed afterwards.
class LocalDbTest : public ::testing::Test
{
protected:
    LocalDbTest()
    {
        InstallSettings settings = InstallSettings::get();
        settings.staffPlaceholderPassword = QStringLiteral("placeholder-19-char");
        settings.imageHost = QStringLiteral("https://img.example:8443/images");
        InstallSettings::set(settings);
        storeSession(QStringLiteral("5"));
    }
    ~LocalDbTest() override { runTask(Databasehelper::instance().close()); }

    static Databasehelper &helper() { return Databasehelper::instance(); }
    static QString dbPath() { return AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"); }

    /// A second connection to the shop file (opened by the helper first), for setting up rows
    /// and reading what the operations wrote.
    std::unique_ptr<SqliteConnection> &file()
    {
        if (!m_file) {
            runTask(helper().databse());
            m_file = SqliteConnection::open(dbPath());
        }
        return m_file;
    }

    static void storeSession(const QString &gst, const QString &staffId = QStringLiteral("3"))
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = gst;
        session.skipNumber = QStringLiteral("11111111");
        session.printerSize = QStringLiteral("58");
        session.ProductAddedWhileBilling = QStringLiteral("N");
        session.zoneId = QStringLiteral("7");
        session.shopCode = QStringLiteral("12");
        session.staffId = staffId;
        ShopSession::store(session);
    }

    /// A product of shop "12"; answers its id.
    qint64 addProduct(const QString &name, const QString &barcode, double mrp, double sp, int gst = 0,
                      double purchase = 0, double quantity = 10, const QString &shopId = QStringLiteral("12"))
    {
        return file()->insert("INSERT INTO product (shopId, productName, barcode, price, sellingPrice, "
                              "gstPercent, purchaseprice, quantity, hsn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {shopId, name, barcode, mrp, sp, gst, purchase, quantity,
                               QString(QStringLiteral("HSN") + barcode)});
    }

    double stockOf(qint64 productId)
    {
        return file()->scalar("SELECT quantity FROM product WHERE productCatelogId = ?", {productId}).toDouble();
    }

    TempHome home;

private:
    std::unique_ptr<SqliteConnection> m_file;
};
