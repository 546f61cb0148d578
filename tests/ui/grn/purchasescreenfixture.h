#pragma once

// What the goods-received and purchase-return screen tests share: shop "12" in the local mode
// under a root view of the smallest client area (1024 x 768 less a window frame), its shop
// file, the cart store, and the texts of the snack bar and of the top dialog.

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/preferences.h"
#include "dialogtaps.h"
#include "grn/addsupplierdialog.h"
#include "grn/grnlinedialog.h"
#include "localdb/databasehelper.h"
#include "localdb/sqliteconnection.h"
#include "localstandin.h"
#include "prn/prnlinedialog.h"
#include "standinstore.h"
#include "runtask.h"
#include "shell/edittextwithvalue.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>

/// A cart line of two teas from distributor 1 at a purchase price of 50: a goods-received or a
/// return line, as `Line` is.
template<class Line>
Line teaFromSharma()
{
    Line v;
    v.productName = QStringLiteral("Tea");
    v.barcode = QStringLiteral("8901");
    v.categoryId = QStringLiteral("4");
    v.gst = QStringLiteral("0");
    v.cess = QStringLiteral("0");
    v.hsnNo = QStringLiteral("0");
    v.exp_time = QStringLiteral("2099-01-01");
    v.distributorId = QStringLiteral("1");
    v.alertOnProductQuantity = QStringLiteral("0");
    v.discount = QStringLiteral("0");
    v.quantity = 2;
    v.total = 100;
    v.mrp = 60;
    v.sellingPrice = 55;
    v.purchasePrice = 50;
    v.rouge = QStringLiteral("N");
    return v;
}

class PurchaseScreensTest : public ::testing::Test
{
protected:
    /// `categories`: the session's category list, when the test picks categories.
    explicit PurchaseScreensTest(std::optional<Category> categories = std::nullopt)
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
        if (categories)
            session.category = std::move(*categories);
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
        app.resize(WindowFit::smallestClient);
        app.show();
    }
    /// The category list of one category, "Grocery" of id "4".
    static Category groceryOnly()
    {
        Category category;
        ShopCategory::Records grocery;
        grocery.categoryId = QStringLiteral("4");
        grocery.Name = Json::Value(nlohmann::ordered_json("Grocery"));
        category.records = std::vector<ShopCategory::Records>{grocery};
        return category;
    }

    ~PurchaseScreensTest() override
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

    Database &carts() { return Database::instance(); }

    static QPushButton *buttonOf(QWidget *screen, const char *text)
    {
        for (QPushButton *b : screen->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String(text))
                return b;
        }
        return nullptr;
    }

    /// Each of `widgets` is shown whole inside the window, none narrower than it asks to be.
    void expectWholeInWindow(std::initializer_list<QWidget *> widgets) const
    {
        for (QWidget *w : widgets) {
            ASSERT_NE(w, nullptr);
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(app.window()->rect().contains(QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size())));
            EXPECT_GE(w->width(), w->minimumSizeHint().width());
        }
    }

    static void waitUntil(const std::function<bool()> &done,
                          std::source_location where = std::source_location::current())
    {
        for (int i = 0; i < 300 && !done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(done()) << "waited at line " << where.line();
    }

    /// Adds the distributor "Sharma Traders" (id 1) and picks it on the counter from its search.
    template<class Counter>
    void chooseSharma(Counter *counter)
    {
        shopFile().insert("INSERT INTO supplier_detail (shopId, name, mobile, GSTIN) "
                          "VALUES ('12', 'Sharma Traders', 9876543210, '29ABCDE1234F1Z5')");
        QTest::keyClicks(counter->supplierField(), QStringLiteral("sharma"));
        waitUntil([&] { return counter->supplierResults()->count() == 1; });
        counter->supplierResults()->itemClicked(counter->supplierResults()->item(0));
    }

    /// The stand-in holds the distributor a server-mode test picks (by default "Sharma Traders"
    /// as chooseSharma stores it in the shop file): the save checks first that the back end holds
    /// the distributor of that id as the screen shows it.
    static void sharmaOnTheStandin(LocalStandin &standin, const char *shopId = "12", int id = 1,
                                   const char *name = "Sharma Traders")
    {
        standin->store().db().exec("INSERT OR IGNORE INTO grn_supplier (supplierId, shopId, name, mobile, GSTIN) "
                                   "VALUES (?, ?, ?, '9876543210', '29ABCDE1234F1Z5')",
                                   {std::int64_t(id), QString::fromLatin1(shopId), QString::fromLatin1(name)});
    }

    /// Presses the counter's "+ Add Supplier" and types the six fields of the form it opens
    /// (agency, mobile, landline, GSTIN, e-mail, address); answers the form.
    template<class Counter>
    AddSupplierDialog *openAddSupplier(Counter *counter, const QStringList &values)
    {
        QTest::mouseClick(counter->addSupplierButton(), Qt::LeftButton);
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            return top && top->findChild<AddSupplierDialog *>();
        });
        auto *form = OverlayDialog::top(app.window())->findChild<AddSupplierDialog *>();
        for (int i = 0; i < 6; ++i) {
            form->field(i)->clear();
            QTest::keyClicks(form->field(i), values.value(i));
        }
        return form;
    }

    /// Opens "Pay Due Amount" for the history's first row; answers the dialog once its amount
    /// field shows (null when none came).
    template<class History>
    OverlayDialog *openPayDue(History *history, std::source_location where = std::source_location::current())
    {
        Async::startGuarded(history->showPayDueAmountDialog(0));
        waitUntil(
            [&] {
                OverlayDialog *top = OverlayDialog::top(app.window());
                return top && !top->findChildren<EditTextWithValue *>().isEmpty();
            },
            where);
        return OverlayDialog::top(app.window());
    }

    /// The goods-received or the return line dialog on top, if one is.
    PurchaseLineDialog *lineDialog() const
    {
        OverlayDialog *top = OverlayDialog::top(app.window());
        if (!top)
            return nullptr;
        if (auto *grn = top->findChild<GrnLineDialog *>())
            return grn;
        return top->findChild<PrnLineDialog *>();
    }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(app.window());
        return bar ? bar->text() : QString();
    }

    QString dialogTexts() const { return DialogTaps::texts(app.window()); }

    /// Saves a line dialog; when it asks `question`, answers `answer` and waits for the save.
    template<class Dialog>
    void saveAnswering(Dialog *dialog, const QString &question, const QString &answer)
    {
        auto saving = dialog->save();
        waitUntil([&] { return dialogTexts().contains(question); });
        EXPECT_TRUE(dialogTexts().contains(question)) << dialogTexts().toStdString();
        DialogTaps::tap(app.window(), answer);
        runTask(std::move(saving));
        QCoreApplication::processEvents();
    }

    /// A GRN's SAVE pressed: answers the list of what it books, when one shows before its number,
    /// with "Book it". The list's words; none when the number (or nothing) came first.
    QString bookTheList()
    {
        for (int i = 0; i < 300; ++i) {
            const QString texts = dialogTexts();
            if (texts.contains(QLatin1String("Grn Number :")))
                return {};
            if (texts.contains(QLatin1String("Book it"))) {
                DialogTaps::tap(app.window(), QStringLiteral("Book it"));
                return texts;
            }
            QTest::qWait(10);
        }
        return {};
    }

    TempHome home;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};

private:
    std::unique_ptr<SqliteConnection> m_file;
};
