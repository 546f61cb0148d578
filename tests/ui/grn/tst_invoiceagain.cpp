// A distributor's invoice entered a second time is asked about before anything is received, in
// both data modes: the shop file's GRN History and the one the back end lists.

#include "grnfixture.h"

#include "grn/addsupplierdialog.h"
#include "localstandin.h"
#include "standinstore.h"

#include <optional>

namespace {
const QString toothpaste = QStringLiteral("8901000000088");

class InvoiceAgain : public GrnScreensTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool server() const { return GetParam(); }

    /// Sai Traders on the GRN counter, Toothpaste × 5 at 20 in its cart, "Save Grn" open with
    /// `invoiceNo` typed.
    SaveGrnPosScreen *enter(const QString &invoiceNo)
    {
        Navigator &nav = app.navigator();
        auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
        if (!counter)
            return nullptr;
        SupplierDetail::Records sai;
        sai.supplierId = distributorId;
        sai.shopId = ShopSession::restore().shopId;
        sai.name = distributorName;
        counter->onSupplierItemClick(sai);
        addLine(5, 20, QStringLiteral("0"), 0, 0, toothpaste);
        QCoreApplication::processEvents();
        counter->next();
        auto *save = qobject_cast<SaveGrnPosScreen *>(nav.top());
        if (save)
            QTest::keyClicks(save->invoiceField(), invoiceNo);
        return save;
    }

    /// Closes "Grn Saved" and what the cart chooser asks, back on the chooser.
    void closeSaved()
    {
        Navigator &nav = app.navigator();
        OverlayDialog::closeTop(app.window(), 0);
        waitUntil([&] { return nav.stackNames().value(nav.depth() - 1) == QStringLiteral("/cart_screen"); });
        // The chooser asks for the receipt printer; no printer here.
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Select printer")); });
        while (OverlayDialog::closeTop(app.window()))
            QTest::qWait(20);
    }

    /// The GRNs booked of the invoice and the toothpaste's stock, where the data mode keeps them.
    int grnsBooked()
    {
        if (server())
            return (*standin)->store().db().query("SELECT COUNT(DISTINCT grnTransactionId) AS n FROM grn_ledger")
                .at(0).at(QStringLiteral("n"))->toInt();
        return shopFile().scalar("SELECT COUNT(DISTINCT grnTransactionId) FROM grn_Transaction").toInt();
    }
    double stock()
    {
        if (server())
            return (*standin)->store().db().query("SELECT quantity FROM product WHERE barcode = ?", {toothpaste})
                .at(0).at(QStringLiteral("quantity"))->toDouble();
        return shopFile().scalar("SELECT quantity FROM product WHERE barcode = '8901000000088'").toDouble();
    }

    void SetUp() override
    {
        if (server()) {
            standin.emplace();
            LoginResponse session = ShopSession::restore();
            session.shopId = QStringLiteral("501");
            ShopSession::store(session);
            Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
            distributorId = QStringLiteral("4");
            sharmaOnTheStandin(*standin, "501", 4, "Sai Traders");
        } else {
            shopFile().insert("INSERT INTO supplier_detail (shopId, name, mobile, GSTIN) VALUES ('12', 'Sai Traders', "
                              "9876543210, '29ABCDE1234F1Z5')");
            distributorId = QStringLiteral("1");
        }
    }

    std::optional<LocalStandin> standin;
    QString distributorId;
    /// The name the counter shows, the stored distributor's of `distributorId`.
    QString distributorName = QStringLiteral("Sai Traders");
};
}

// Sai Traders' invoice ST-502 is received; the same invoice entered again (typed in another
// case, with a blank) names the stored GRN and receives nothing unless "Save another" is chosen.
TEST_P(InvoiceAgain, aSecondGrnOfAnInvoiceInGrnHistoryIsAskedAboutFirst)
{
    SaveGrnPosScreen *save = enter(QStringLiteral("ST-502"));
    ASSERT_NE(save, nullptr);
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    const QString first = dialogTexts().section(QStringLiteral("Grn Number :"), 1).section(u'|', 0, 0);
    ASSERT_FALSE(first.isEmpty()) << dialogTexts().toStdString();
    closeSaved();
    ASSERT_EQ(grnsBooked(), 1);
    const double received = stock();

    save = enter(QStringLiteral("st-502 "));
    ASSERT_NE(save, nullptr);
    const QString named = QStringLiteral("Invoice st-502 of this distributor is already in GRN History: GRN ") + first
        + QStringLiteral(", dated ") + SaveGrnPosScreen::keptInvoiceDate() + QStringLiteral(", total \u20B9 100.00.");
    for (const char *answer : {"Don't save", "Save another"}) {
        SCOPED_TRACE(answer);
        Async::startGuarded(save->save());
        waitUntil([&] { return dialogTexts().contains(QStringLiteral("Invoice received already")); });
        EXPECT_TRUE(dialogTexts().contains(named)) << dialogTexts().toStdString();
        EXPECT_EQ(grnsBooked(), 1);
        DialogTaps::tap(app.window(), QString::fromLatin1(answer));
        if (QByteArrayView(answer) == "Don't save") {
            waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr && save->saveButton()->isEnabled(); });
            EXPECT_EQ(grnsBooked(), 1);
            EXPECT_EQ(stock(), received);
            EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
        }
    }
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    EXPECT_EQ(grnsBooked(), 2);
    EXPECT_EQ(stock(), received + 5);
}

namespace {
class DistributorOnce : public InvoiceAgain
{
protected:
    /// A distributor stored from before; its id.
    QString storeDistributor(const char *name, const char *mobile, const char *gstin)
    {
        const QString shop = ShopSession::restore().shopId;
        const char *sql = "INSERT INTO %1 (shopId, name, mobile, GSTIN, address) VALUES (?, ?, ?, ?, 'MG Road')";
        if (server()) {
            StandinDb &db = (*standin)->store().db();
            db.exec(QString::fromLatin1(sql).arg(QStringLiteral("grn_supplier")).toStdString().c_str(),
                    {shop, QString::fromLatin1(name), QString::fromLatin1(mobile), QString::fromLatin1(gstin)});
            return QString::number(db.lastInsertId());
        }
        return QString::number(shopFile().insert(QString::fromLatin1(sql).arg(QStringLiteral("supplier_detail")).toStdString(),
                                                 {shop, QString::fromLatin1(name), QString::fromLatin1(mobile),
                                                  QString::fromLatin1(gstin)}));
    }
    int distributors()
    {
        if (server())
            return (*standin)->store().db().query("SELECT COUNT(*) AS n FROM grn_supplier").at(0).at(QStringLiteral("n"))->toInt();
        return shopFile().scalar("SELECT COUNT(*) FROM supplier_detail").toInt();
    }
};
}

// A distributor whose mobile or GSTIN the shop's distributor holds is not added: the question
// names the stored one; Cancel keeps the form with its text, the other choice makes the stored
// one the counter's. One of a mobile and a GSTIN of its own is added.
TEST_P(DistributorOnce, aDistributorIsAddedOncePerMobileAndGstin)
{
    const QString gupta = storeDistributor("Gupta Agencies", "9811100011", "07AAAAA1111A1Z1");
    const int before = distributors();
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    QPointer<AddSupplierDialog> form =
        openAddSupplier(counter, {"Gupta Agency", "9811100011", "", "07aaaaa1111a1z1", "", "Chandni Chowk"});
    QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Distributor added already")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Not added: Gupta Agencies (mobile 9811100011, GSTIN "
                                                      "07AAAAA1111A1Z1) is a distributor of the shop already, with "
                                                      "this mobile and GSTIN.")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("Cancel"));
    QTest::qWait(100);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->field(0)->text(), QStringLiteral("Gupta Agency"));
    EXPECT_EQ(distributors(), before);

    // Another mobile, the same GSTIN.
    form->field(1)->clear();
    QTest::keyClicks(form->field(1), QStringLiteral("9811100099"));
    QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("with this GSTIN.")); });
    DialogTaps::tap(app.window(), QStringLiteral("Choose Gupta Agencies"));
    waitUntil([&] { return !form; });
    EXPECT_EQ(provider().selectedSupplierId(), gupta);
    EXPECT_EQ(distributors(), before);

    // A distributor of its own.
    provider().setSelectedSupplierId(QString());
    form = openAddSupplier(counter, {"Bansal Traders", "9811100099", "", "07BBBBB2222B1Z2", "", "Karol Bagh"});
    QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    waitUntil([&] { return !form; });
    EXPECT_EQ(distributors(), before + 1);
    EXPECT_NE(provider().selectedSupplierId(), gupta);
}

// Two distributors stored from before under one GSTIN: an invoice received from one is asked
// about when it is entered again for the other, naming the distributor that received it.
TEST_P(DistributorOnce, anInvoiceIsCheckedAcrossTheDistributorsOfItsGstin)
{
    distributorId = storeDistributor("Sharma Traders", "9822200011", "27CCCCC3333C1Z3");
    distributorName = QStringLiteral("Sharma Traders");
    const QString depot = storeDistributor("Sharma Traders Depot", "9822200022", "27ccccc3333c1z3 ");
    SaveGrnPosScreen *save = enter(QStringLiteral("ST-101"));
    ASSERT_NE(save, nullptr);
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Grn Number :")); });
    const QString first = dialogTexts().section(QStringLiteral("Grn Number :"), 1).section(u'|', 0, 0);
    closeSaved();
    ASSERT_EQ(grnsBooked(), 1);

    distributorId = depot;
    distributorName = QStringLiteral("Sharma Traders Depot");
    save = enter(QStringLiteral("ST-101"));
    ASSERT_NE(save, nullptr);
    Async::startGuarded(save->save());
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Invoice received already")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("GRN ") + first)) << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("received from Sharma Traders (same GSTIN)")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("Don't save"));
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr && save->saveButton()->isEnabled(); });
    EXPECT_EQ(grnsBooked(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DistributorOnce, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? std::string("server") : std::string("local"); });

INSTANTIATE_TEST_SUITE_P(Modes, InvoiceAgain, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? std::string("server") : std::string("local"); });
