// "Pay Due Amount" of GRN History and of a distributor's history, in both data modes (the server
// mode on the stand-in behind a front of our own): the dialog holds only what is typed in it for
// this payment, and an amount above the GRN's due is named before it is booked.

#include "purchasescreenfixture.h"

#include "grn/grnhistoryprovider.h"
#include "grn/grnhistoryscreens.h"
#include "lostanswer.h"
#include "shell/navigator.h"
#include "standinshop.h"
#include "timedkeys.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTableWidget>

#include <optional>

namespace {
using namespace std::chrono_literals;

const QString question = QStringLiteral("More than the due");
const QString moved = QStringLiteral("The due has changed");

struct PayCase
{
    const char *name;
    bool server;
    bool distributorHistory;
};

void PrintTo(const PayCase &c, std::ostream *os)
{
    *os << c.name;
}

/// Two GRNs of distributor 1, "Sharma Traders": ST-101 with 50 due and, dated a day later,
/// ST-102 with 1 due.
class DuePayment : public PurchaseScreensTest, public ::testing::WithParamInterface<PayCase>
{
protected:
    void SetUp() override
    {
        const char *supplier = "INSERT INTO %1 (shopId, name, mobile, GSTIN) VALUES (?, 'Sharma Traders', "
                               "'9876543210', '29ABCDE1234F1Z5')";
        const char *ledger = "INSERT INTO %1 (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
                             "paidAmount, dueAmount, paymentMode, billing_Date, getDate, status) VALUES "
                             "(?, ?, '1', '1', ?, ?, ?, ?, 'Cash', ?, ?, 1)";
        struct Grn
        {
            const char *number, *invoice, *total, *paid, *due, *date;
        };
        const Grn grns[] = {{"101", "ST-101", "150.0", "100", "50.0", "2026-12-01"},
                            {"102", "ST-102", "100.0", "99", "1.0", "2026-12-02"}};
        if (GetParam().server) {
            standin.emplace();
            front.emplace(*standin);
            useStandinShop();
            front->serveAsBackEnd();
            StandinDb &db = standin->server().store().db();
            db.exec(QString::fromLatin1(supplier).arg(QStringLiteral("grn_supplier")).toUtf8().constData(), {shop()});
            for (const Grn &g : grns)
                db.exec(QString::fromLatin1(ledger).arg(QStringLiteral("grn_ledger")).toUtf8().constData(),
                        {QString::fromLatin1(g.number), shop(), QString::fromLatin1(g.invoice),
                         QString::fromLatin1(g.total), QString::fromLatin1(g.paid), QString::fromLatin1(g.due),
                         QString::fromLatin1(g.date), QString(QString::fromLatin1(g.date) + QStringLiteral(" 10:00:00"))});
        } else {
            shopFile().execute(QString::fromLatin1(supplier).arg(QStringLiteral("supplier_detail")).toStdString(),
                               QVariantList{shop()});
            for (const Grn &g : grns)
                shopFile().execute(QString::fromLatin1(ledger).arg(QStringLiteral("grn_Transaction")).toStdString(),
                                   QVariantList{QString::fromLatin1(g.number), shop(), QString::fromLatin1(g.invoice),
                                                QString::fromLatin1(g.total), QString::fromLatin1(g.paid),
                                                QString::fromLatin1(g.due), QString::fromLatin1(g.date),
                                                QString(QString::fromLatin1(g.date) + QStringLiteral(" 10:00:00"))});
        }
    }

    static QString shop() { return ShopSession::restore().shopId; }

    /// Every payment booked, in order: GRN number and amount paid.
    QStringList booked()
    {
        const char *sql = "SELECT grnTransactionId || ':' || paidAmount AS paid FROM %1 ORDER BY Id";
        QStringList paid;
        if (GetParam().server) {
            for (const auto &r : standin->server().store().db().query(
                     QString::fromLatin1(sql).arg(QStringLiteral("grn_ledger")).toUtf8().constData()))
                paid << r.at(QStringLiteral("paid")).value_or(QString());
        } else {
            for (const DbRow &r : shopFile().select(QString::fromLatin1(sql).arg(QStringLiteral("grn_Transaction")).toStdString()))
                paid << r.text(u"paid");
        }
        return paid;
    }

    GrnTransactionHistory *openHistory()
    {
        Navigator &nav = app.navigator();
        GrnTransactionHistory *history = nullptr;
        if (GetParam().distributorHistory) {
            history = new SupplierHistoryScreen(app.registry().get<GrnHistoryProvider>(), QStringLiteral("1"));
            nav.push(history);
        } else {
            history = qobject_cast<GrnTransactionHistory *>(nav.pushNamed(QStringLiteral("/grn_history_screen")));
        }
        if (history)
            waitUntil([&] { return rowOf(history, "ST-101") >= 0 && rowOf(history, "ST-102") >= 0; });
        return history;
    }

    static int rowOf(GrnTransactionHistory *history, const char *invoice)
    {
        QTableWidget *table = history->table();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 2) && table->item(row, 2)->text() == QLatin1String(invoice))
                return row;
        }
        return -1;
    }

    /// Presses the PAY of the GRN's row, as a user does; the dialog once its fields show.
    OverlayDialog *payOn(GrnTransactionHistory *history, const char *invoice)
    {
        auto *pay = qobject_cast<QPushButton *>(history->table()->cellWidget(rowOf(history, invoice), 6));
        EXPECT_NE(pay, nullptr) << invoice;
        if (!pay)
            return nullptr;
        pay->click();
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            return top && top->findChildren<EditTextWithValue *>().size() == 2;
        });
        return OverlayDialog::top(app.window());
    }

    /// A click in the amount field, then `keys` at a person's pace.
    static void typeAmount(EditTextWithValue *amount, const QString &keys)
    {
        QTest::mouseClick(amount, Qt::LeftButton);
        TimedKeys::type(amount, keys, 300ms, false);
    }

    /// Another computer pays `paid` on the GRN, whose due was `before`, after this one's list
    /// loaded: through the back end's own payment, or straight into the shop file.
    void payElsewhere(const char *number, const char *invoice, const char *paid, double before)
    {
        const QString due = QString::number(before - QString::fromLatin1(paid).toDouble(), 'f', 1);
        if (GetParam().server) {
            const nlohmann::ordered_json body = {
                {"info",
                 {{"grnTransactionId", number}, {"shopId", shop().toStdString()}, {"invoiceNo", invoice},
                  {"total", "302.0"}, {"distributorId", "1"}, {"InvoiceDate", "2026-12-04"}, {"empId", "1"},
                  {"paid", paid}, {"payment", "Cash"}, {"extraPaid", "0"},
                  {"dueAmount", QString::number(before, 'f', 1).toStdString()}}}};
            ASSERT_EQ(standin->server().store().handle(QStringLiteral("/api/grn/payDueAmount"),
                                                       QByteArray::fromStdString(body.dump()))
                          .status,
                      204);
        } else {
            shopFile().execute("INSERT INTO grn_Transaction (grnTransactionId, shopId, distributorId, stafId, "
                               "grnInvoiceNo, total, paidAmount, dueAmount, paymentMode, billing_Date, getDate, "
                               "status) VALUES (?, ?, '1', '1', ?, '302.0', ?, ?, 'Cash', '2026-12-04', "
                               "'2026-12-18 10:00:00', 1)",
                               QVariantList{QString::fromLatin1(number), shop(), QString::fromLatin1(invoice),
                                            QString::fromLatin1(paid), due});
        }
    }

    /// The GRN's due as its latest ledger row holds it.
    QString dueOf(const char *number)
    {
        const char *sql = "SELECT dueAmount FROM %1 WHERE grnTransactionId = ? ORDER BY Id DESC LIMIT 1";
        if (GetParam().server) {
            const auto rows = standin->server().store().db().query(
                QString::fromLatin1(sql).arg(QStringLiteral("grn_ledger")).toUtf8().constData(),
                {QString::fromLatin1(number)});
            return rows.empty() ? QString() : rows.at(0).at(QStringLiteral("dueAmount")).value_or(QString());
        }
        return shopFile()
            .scalar(QString::fromLatin1(sql).arg(QStringLiteral("grn_Transaction")).toStdString(),
                    {QString::fromLatin1(number)})
            .toString();
    }

    /// The dialog's four figures: total, due, extra paid, paid.
    static QStringList figuresOf(OverlayDialog *dialog)
    {
        static const QRegularExpression figure(QStringLiteral("^-?[0-9,]*(\\.[0-9]{2})?$"));
        QStringList figures;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && figure.match(label->text()).hasMatch())
                figures << label->text();
        }
        return figures;
    }

    /// `keys` typed into the amount (over its selection), then PAY: the dialog closes without a
    /// question.
    void payUnasked(OverlayDialog *dialog, EditTextWithValue *amount, const QString &keys)
    {
        TimedKeys::type(amount, keys, 300ms, false);
        buttonOf(dialog, "PAY")->click();
        waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });
        EXPECT_FALSE(dialogTexts().contains(question));
        EXPECT_FALSE(dialogTexts().contains(moved));
    }

    /// The requests the program sent to `path` (server mode).
    qsizetype sentTo(const QByteArray &path) const { return front->front.requestsTo(path).size(); }

    std::optional<LocalStandin> standin;
    std::optional<LostAnswerFront> front;
};

}

// The owner types 100 for ST-102 (1 due) and closes the dialog: nothing is booked, and PAY
// on ST-102 again opens on an empty amount, so 100 typed after a click is 100, never 100100.
// That 100 is named as more than the due before anything is booked; taken back, 1 pays the
// GRN off. PAY on ST-101 then opens empty too, and 60 on its 50 due is paid knowingly.
TEST_P(DuePayment, anAmountIsOnlyWhatWasTypedForThisPaymentAndMoreThanTheDueIsAsked)
{
    GrnTransactionHistory *history = openHistory();
    ASSERT_NE(history, nullptr);
    const QStringList before = booked();
    ASSERT_EQ(before.size(), 2);

    OverlayDialog *dialog = payOn(history, "ST-102");
    ASSERT_NE(dialog, nullptr);
    EditTextWithValue *amount = dialog->findChildren<EditTextWithValue *>().value(0);
    EXPECT_EQ(amount->text(), QString());
    typeAmount(amount, QStringLiteral("100"));
    EXPECT_EQ(amount->text(), QStringLiteral("100"));
    dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });
    EXPECT_EQ(booked(), before);

    dialog = payOn(history, "ST-102");
    ASSERT_NE(dialog, nullptr);
    amount = dialog->findChildren<EditTextWithValue *>().value(0);
    EXPECT_EQ(amount->text(), QString());
    EXPECT_EQ(dialog->findChildren<EditTextWithValue *>().value(1)->text(), QString());
    typeAmount(amount, QStringLiteral("100"));
    EXPECT_EQ(amount->text(), QStringLiteral("100"));
    buttonOf(dialog, "PAY")->click();
    waitUntil([&] { return dialogTexts().contains(question); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("\u20B9100.00 is more than this GRN's due of \u20B91.00")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("Change the amount"));
    waitUntil([&] { return OverlayDialog::top(app.window()) == dialog; });
    QTest::qWait(100);
    EXPECT_EQ(booked(), before);
    // The amount is selected, to be typed over.
    EXPECT_EQ(amount->selectedText(), QStringLiteral("100"));
    payUnasked(dialog, amount, QStringLiteral("1"));
    waitUntil([&] { return booked().size() == 3; });
    EXPECT_EQ(booked().value(2), QStringLiteral("102:1"));
    waitUntil([&] { return history->table()->cellWidget(rowOf(history, "ST-102"), 6) == nullptr; });

    dialog = payOn(history, "ST-101");
    ASSERT_NE(dialog, nullptr);
    amount = dialog->findChildren<EditTextWithValue *>().value(0);
    EXPECT_EQ(amount->text(), QString());
    typeAmount(amount, QStringLiteral("60"));
    buttonOf(dialog, "PAY")->click();
    waitUntil([&] { return dialogTexts().contains(question); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("\u20B960.00 is more than this GRN's due of \u20B950.00")))
        << dialogTexts().toStdString();
    DialogTaps::tap(app.window(), QStringLiteral("Pay \u20B960.00"));
    waitUntil([&] { return booked().size() == 4; });
    EXPECT_EQ(booked().value(3), QStringLiteral("101:60"));
    waitUntil([&] {
        const int row = rowOf(history, "ST-101");
        return row >= 0 && history->table()->item(row, 5)->text() == QStringLiteral("-10.00");
    });
    EXPECT_EQ(booked().size(), 4);
}

// Another computer pays 300 on ST-104 (302 due) after the list loaded. PAY 200 on the row still
// showing 302 books nothing: the owner is shown the due now, 2, and that 200 is above it, and the
// dialog's figures show it; the amount taken back, 2 pays the GRN off against the due as it
// stands. Paid 1 elsewhere on ST-102 (1 due), PAY 1 there is asked about again and, paid
// knowingly, leaves the GRN overpaid by 1. PAY 20 beside them on ST-101, whose due did not
// move, books in one go without a question (on the back end: one read of the due, one payment).
TEST_P(DuePayment, aDuePaidMeanwhileIsShownAndAskedBeforeAnythingIsBookedAgainstIt)
{
    const char *ledger = "INSERT INTO %1 (grnTransactionId, shopId, distributorId, stafId, grnInvoiceNo, total, "
                         "paidAmount, dueAmount, paymentMode, billing_Date, getDate, status) VALUES "
                         "('104', ?, '1', '1', 'ST-104', '302.0', '0', '302.0', 'Cash', '2026-12-04', "
                         "'2026-12-04 10:00:00', 1)";
    if (GetParam().server)
        standin->server().store().db().exec(
            QString::fromLatin1(ledger).arg(QStringLiteral("grn_ledger")).toUtf8().constData(), {shop()});
    else
        shopFile().execute(QString::fromLatin1(ledger).arg(QStringLiteral("grn_Transaction")).toStdString(),
                           QVariantList{shop()});
    GrnTransactionHistory *history = openHistory();
    ASSERT_NE(history, nullptr);
    waitUntil([&] { return rowOf(history, "ST-104") >= 0; });
    payElsewhere("104", "ST-104", "300", 302);
    const QStringList before = booked();
    ASSERT_EQ(before.size(), 4);
    const QByteArray read = "/api/grn/grnTransactionInfoBySupplier";
    const QByteArray payment = "/api/grn/payDueAmount";

    OverlayDialog *dialog = payOn(history, "ST-104");
    ASSERT_NE(dialog, nullptr);
    EditTextWithValue *amount = dialog->findChildren<EditTextWithValue *>().value(0);
    typeAmount(amount, QStringLiteral("200"));
    buttonOf(dialog, "PAY")->click();
    waitUntil([&] { return dialogTexts().contains(moved); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("This GRN's due is now \u20B92.00, not the \u20B9302.00 shown")))
        << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("\u20B9200.00 is more than this GRN's due of \u20B92.00")))
        << dialogTexts().toStdString();
    EXPECT_EQ(booked(), before);
    EXPECT_EQ(dueOf("104"), QStringLiteral("2.0"));
    if (GetParam().server) {
        EXPECT_EQ(sentTo(payment), 0);
    }
    // The dialog's due and paid figures are the GRN's now.
    EXPECT_EQ(figuresOf(dialog).mid(1, 1), QStringList{"2.00"});
    EXPECT_EQ(figuresOf(dialog).mid(3, 1), QStringList{"300.00"});
    DialogTaps::tap(app.window(), QStringLiteral("Change the amount"));
    waitUntil([&] { return OverlayDialog::top(app.window()) == dialog && buttonOf(dialog, "PAY")->isEnabled(); });
    EXPECT_EQ(amount->selectedText(), QStringLiteral("200"));
    EXPECT_EQ(booked(), before);
    payUnasked(dialog, amount, QStringLiteral("2"));
    waitUntil([&] { return booked().size() == 5; });
    EXPECT_EQ(booked().value(4), QStringLiteral("104:2"));
    EXPECT_EQ(dueOf("104"), QStringLiteral("0.0"));
    if (GetParam().server) {
        ASSERT_EQ(sentTo(payment), 1);
        const auto body = nlohmann::ordered_json::parse(front->front.requestsTo(payment).back().body.toStdString());
        EXPECT_EQ(body["info"]["dueAmount"], "2.0");
        EXPECT_EQ(body["info"]["paid"], "2");
    }
    waitUntil([&] {
        const int row = rowOf(history, "ST-104");
        return row >= 0 && history->table()->cellWidget(row, 6) == nullptr;
    });

    // Paid off elsewhere after the list loaded again, then paid here knowingly once more.
    payElsewhere("102", "ST-102", "1", 1);
    dialog = payOn(history, "ST-102");
    ASSERT_NE(dialog, nullptr);
    typeAmount(dialog->findChildren<EditTextWithValue *>().value(0), QStringLiteral("1"));
    buttonOf(dialog, "PAY")->click();
    waitUntil([&] { return dialogTexts().contains(moved); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("\u20B91.00 is more than this GRN's due of \u20B90.00")))
        << dialogTexts().toStdString();
    EXPECT_EQ(booked().size(), 6);
    DialogTaps::tap(app.window(), QStringLiteral("Pay \u20B91.00"));
    waitUntil([&] { return booked().size() == 7; });
    EXPECT_EQ(booked().value(5), QStringLiteral("102:1"));
    EXPECT_EQ(booked().value(6), QStringLiteral("102:1"));
    EXPECT_EQ(dueOf("102"), QStringLiteral("-1.0"));
    waitUntil([&] {
        const int row = rowOf(history, "ST-102");
        return OverlayDialog::top(app.window()) == nullptr && row >= 0
               && history->table()->item(row, 5)->text() == QStringLiteral("-1.00");
    });
    QTest::qWait(100);

    // An honest payment beside them: one go, nothing asked.
    const qsizetype sentBefore = GetParam().server ? front->front.requests().size() : 0;
    dialog = payOn(history, "ST-101");
    ASSERT_NE(dialog, nullptr);
    amount = dialog->findChildren<EditTextWithValue *>().value(0);
    QTest::mouseClick(amount, Qt::LeftButton);
    payUnasked(dialog, amount, QStringLiteral("20"));
    waitUntil([&] { return booked().size() == 8; });
    EXPECT_EQ(booked().value(7), QStringLiteral("101:20"));
    EXPECT_EQ(dueOf("101"), QStringLiteral("30.0"));
    if (GetParam().server) {
        // Up to the payment: the one read of the due, then the payment (beside the list's loads).
        QList<QByteArray> paths;
        for (const auto &r : front->front.requests().mid(sentBefore)) {
            if (r.path == read || r.path == payment)
                paths << r.path;
            if (r.path == payment)
                break;
        }
        EXPECT_EQ(paths, (QList<QByteArray>{read, payment}));
    }
    waitUntil([&] {
        const int row = rowOf(history, "ST-101");
        return row >= 0 && history->table()->item(row, 5)->text() == QStringLiteral("30.00");
    });
}

INSTANTIATE_TEST_SUITE_P(Histories, DuePayment,
                         ::testing::Values(PayCase{"GrnHistoryLocal", false, false},
                                           PayCase{"GrnHistoryServer", true, false},
                                           PayCase{"DistributorHistoryLocal", false, true},
                                           PayCase{"DistributorHistoryServer", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });
