#pragma once

// The goods-received screens in the local mode: shop "12" under a root view of the
// smallest client area (1024 x 768 less a window frame).

#include "purchasescreenfixture.h"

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

class GrnScreensTest : public PurchaseScreensTest
{
protected:
    GrnPageProvider &provider() { return app.registry().get<GrnPageProvider>(); }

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

    /// After a saved GRN's dialog: closes it, back at the cart chooser (whose printer question
    /// goes too), and opens the GRN history once it shows its one row.
    GrnTransactionHistory *historyAfterTheSave()
    {
        Navigator &nav = app.navigator();
        OverlayDialog::closeTop(app.window(), 0);
        waitUntil([&] { return nav.stackNames().value(nav.depth() - 1) == QStringLiteral("/cart_screen"); });
        // The cart chooser asks for the receipt printer; no printer here.
        while (OverlayDialog::closeTop(app.window()))
            QTest::qWait(20);
        auto *history = qobject_cast<GrnTransactionHistory *>(nav.pushNamed(QStringLiteral("/grn_history_screen")));
        if (history)
            waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->item(0, 5); });
        return history;
    }
};
