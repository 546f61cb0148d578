#pragma once

// The goods-received screens in the local mode: shop "12" under a root view of 1024 x 768.

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/apppaths.h"
#include "common/preferences.h"
#include "grn/grnhistoryscreens.h"
#include "grn/grnlinedialog.h"
#include "grn/grnpageprovider.h"
#include "grn/grnposscreen.h"
#include "grn/savegrnposscreen.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "localstandin.h"
#include "runtask.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

class GrnScreensTest : public ::testing::Test
{
protected:
    GrnScreensTest()
    {
        // A task of the previous test may have reopened the shop file in that test's home after
        // it closed it; start from a closed file so that it opens in this test's home.
        runTask(Databasehelper::instance().close());
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        session.latitude = session.longitude = QStringLiteral("0");
        session.gst = QStringLiteral("5");
        session.gstNo = QStringLiteral("29AAACS1234A1Z1");
        session.printerSize = QStringLiteral("58");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        app.resize(1024, 768);
        app.show();
    }
    ~GrnScreensTest() override
    {
        runTask(Databasehelper::instance().close());
        Database::instance().close();
    }

    SqliteConnection &shopFile()
    {
        if (!m_file) {
            runTask(Databasehelper::instance().databse());
            m_file = SqliteConnection::open(AppPaths::dataDir() + QStringLiteral("/VelnoDb.sqlite"));
        }
        return *m_file;
    }

    GrnPageProvider &provider() { return app.registry().get<GrnPageProvider>(); }
    Database &carts() { return Database::instance(); }

    void chooseSharma(GrnPosScreen *counter)
    {
        shopFile().insert("INSERT INTO supplier_detail (shopId, name, mobile, GSTIN) "
                          "VALUES ('12', 'Sharma Traders', 9876543210, '29ABCDE1234F1Z5')");
        QTest::keyClicks(counter->supplierField(), QStringLiteral("sharma"));
        waitUntil([&] { return counter->supplierResults()->count() == 1; });
        counter->onSupplierItemClick(SupplierDetail::Records{QStringLiteral("1"), QStringLiteral("12"),
                                                             QStringLiteral("9876543210"),
                                                             QStringLiteral("Sharma Traders"),
                                                             QStringLiteral("29ABCDE1234F1Z5")});
    }

    void addLine(double q, double pp, const QString &d, int gst, int cess, const QString &barcode)
    {
        GrnLineValues v;
        v.productName = QStringLiteral("Item ") + barcode;
        v.barcode = barcode;
        v.categoryId = QStringLiteral("1");
        v.gst = QString::number(gst);
        v.cess = QString::number(cess);
        v.hsnNo = QStringLiteral("0402");
        v.exp_time = QStringLiteral("2027-01-01");
        v.distributorId = provider().selectedSupplierId();
        v.alertOnProductQuantity = QStringLiteral("0");
        v.discount = d;
        v.quantity = q;
        v.total = q * pp;
        v.mrp = 60;
        v.sellingPrice = 55;
        v.purchasePrice = pp;
        v.rouge = QStringLiteral("N");
        v.measureUnit = QStringLiteral("U");
        carts().insertGrnProduct(v);
    }

    static void waitUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(done());
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(app.window());
        return bar ? bar->text() : QString();
    }

    QString dialogTexts() const
    {
        OverlayDialog *dialog = OverlayDialog::top(app.window());
        if (!dialog)
            return QString();
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u'|');
    }

    TempHome home;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};

private:
    std::unique_ptr<SqliteConnection> m_file;
};
