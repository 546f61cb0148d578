// The distributor list with its search, the "Pay Due Amount" dialog of both histories, and
// codes typed by a scanner into the GRN counter.

#include "grnfixture.h"

#include "grn/addsupplierdialog.h"
#include "grn/grnhistoryprovider.h"
#include "grn/grnlinedialog.h"
#include "scanning/pacedsearch.h"
#include "fakeclock.h"
#include "timedkeys.h"

#include <QTimer>

namespace {
// Reads column 0 of each row in display order. A cell without an item gives an empty string rather
// than a crash, so a table caught while it is being refilled yields a list of unequal names, and
// the surrounding waitUntil simply tries again.
QStringList namesIn(const QTableWidget *table)
{
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names << (table->item(r, 0) ? table->item(r, 0)->text() : QString());
    return names;
}

// Builds a GRN of one fixed product line. The total and paid amount come from the caller and are
// not worked out from the line, which comes to 10.0 × 50.0 = 500 whatever total is passed. The
// tests that use it look at the ledger figures and the distributor, so the two need not agree.
SaveGrnModel::Info noteOf(const QString &distributorId, const QString &total, const QString &paid)
{
    SaveGrnModel::Info note;
    note.distributorId = distributorId;
    note.InvoiceDate = QStringLiteral("2026-12-10");
    note.invoiceNo = QStringLiteral("INV-1");
    note.paid = paid;
    note.payment = QStringLiteral("Cash");
    note.shopId = QStringLiteral("12");
    note.total = total;
    SaveGrnModel::Products p;
    p.barcode = QStringLiteral("8901000000001");
    p.productName = QStringLiteral("Sona Masoori");
    p.quantity = QStringLiteral("10.0");
    p.purchasePrice = QStringLiteral("50.0");
    p.mrp = QStringLiteral("70.0");
    p.sellingPrice = QStringLiteral("65.0");
    p.discount = QStringLiteral("0");
    p.gst = QStringLiteral("5");
    p.cess = QStringLiteral("0");
    p.categoryId = QStringLiteral("1");
    p.hsnNo = QStringLiteral("1006");
    p.alertOnProductQuantity = QStringLiteral("0");
    p.rouge = QStringLiteral("N");
    p.measureUnit = QStringLiteral("U");
    p.exp_time = QStringLiteral("2027-01-01");
    note.products.push_back(p);
    return note;
}
}

class GrnListsTest : public GrnScreensTest
{
protected:
    // The order of the rows matters: the tests name distributors by the ids this order gives, 1
    // for Sharma Traders, 2 for Gupta Agencies and 3 for Sharma Foods. The fourth row belongs to
    // shop 99, so it tells the shop's own list, which leaves it out, from the search, which finds
    // it.
    void addSuppliers()
    {
        shopFile().execScript("INSERT INTO supplier_detail (shopId, name, mobile, GSTIN) VALUES "
                              "('12', 'Sharma Traders', 9876543210, '29ABCDE1234F1Z5'),"
                              "('12', 'Gupta Agencies', 9876543211, '29ABCDE1234F1Z6'),"
                              "('12', 'Sharma Foods', 9876543212, '29ABCDE1234F1Z7'),"
                              "('99', 'Sharma Elsewhere', 9876543213, '29ABCDE1234F1Z8')");
    }

    // Stores the GRN through Databasehelper directly, with no counter or save screen involved, so
    // a history test starts from known ledger rows.
    void saveGrn(const QString &distributorId, const QString &total, const QString &paid)
    {
        runTask(Databasehelper::instance().grnActivity(noteOf(distributorId, total, paid)));
    }

    /// Opens "Pay Due Amount" for the first row and answers the dialog.
    OverlayDialog *openPay(GrnTransactionHistory *history)
    {
        // Started rather than run to its end with runTask, because the caller still has to press
        // the dialog's buttons. What comes back is the open dialog, not yet answered.
        Async::startGuarded(history->showPayDueAmountDialog(0));
        // The combo box marks the payment dialog, so another overlay on top does not end the wait.
        // The top overlay is read again afterwards and may be null, which is why the callers
        // assert on it before using it.
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            return top && top->findChild<QComboBox *>();
        });
        return OverlayDialog::top(app.window());
    }

    // Matches the whole button text and clicks the first button that has it. A missing button is
    // recorded as a failure but does not stop the test, so later checks may fail as a consequence.
    static void press(OverlayDialog *dialog, const QString &text)
    {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Sends real key events instead of setting the text, so that whatever the field refuses at the
    // key is refused here too. An empty text just leaves the field cleared.
    static void type(EditTextWithValue *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
};

TEST_F(GrnListsTest, distributorSearchNarrowsTheListAndATapOpensTheHistory)
{
    addSuppliers();
    Navigator &nav = app.navigator();
    auto *list = qobject_cast<AllSupplierDetailScreen *>(nav.pushNamed(QStringLiteral("/all_distributor_screen")));
    ASSERT_NE(list, nullptr);
    const QStringList shops{"Sharma Traders", "Gupta Agencies", "Sharma Foods"};
    waitUntil([&] { return list->table()->rowCount() == 3; });
    EXPECT_EQ(namesIn(list->table()), shops);

    // Typed one key at a time: two characters keep the full list, the third searches every
    // distributor of the file; back to two shows the full list again.
    QTest::keyClicks(list->searchField(), QStringLiteral("sh"));
    // Gives a search started wrongly at two characters time to change the table. Without the pause
    // the next check would pass merely because nothing had happened yet.
    QTest::qWait(50);
    EXPECT_EQ(namesIn(list->table()), shops);
    QTest::keyClicks(list->searchField(), QStringLiteral("arma"));
    // The search is wider than the list: Sharma Elsewhere of shop 99 appears here though it is
    // absent from the three names shown at first.
    const QStringList sharmas{"Sharma Traders", "Sharma Foods", "Sharma Elsewhere"};
    waitUntil([&] { return namesIn(list->table()) == sharmas; });
    EXPECT_EQ(list->table()->item(0, 1)->text(), "9876543210");
    EXPECT_EQ(list->table()->item(0, 2)->text(), "29ABCDE1234F1Z5");
    // "sharma" less four characters is "sh", which is below the three that start a search. The
    // full list is expected straight away, so no wait follows.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(list->searchField()->text(), "sh");
    EXPECT_EQ(namesIn(list->table()), shops);

    // A tapped search result empties the field and opens that distributor's own history.
    saveGrn(QStringLiteral("3"), QStringLiteral("500.0"), QStringLiteral("100"));
    // A second GRN, of another distributor and fully paid. The history opened below must show one
    // row only, so this one proves that it is limited to the tapped distributor.
    saveGrn(QStringLiteral("1"), QStringLiteral("700.0"), QStringLiteral("700"));
    // The field still holds "sh", so these keys make it "sharma f".
    QTest::keyClicks(list->searchField(), QStringLiteral("arma f"));
    waitUntil([&] { return namesIn(list->table()) == QStringList{"Sharma Foods"}; });
    ASSERT_EQ(namesIn(list->table()), QStringList{"Sharma Foods"});
    // Row 0 counts in the filtered table. Taken from the full list it would be Sharma Traders,
    // whose history has a due of 0 instead of the 500 - 100 = 400 checked below.
    list->openRow(0);
    EXPECT_TRUE(list->searchField()->text().isEmpty());
    auto *history = qobject_cast<SupplierHistoryScreen *>(nav.top());
    ASSERT_NE(history, nullptr);
    waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->item(0, 1); });
    EXPECT_EQ(history->table()->item(0, 1)->text(), "Sharma Foods");
    EXPECT_EQ(history->table()->item(0, 5)->text(), "400.00");
    EXPECT_EQ(history->totalsLabel(), nullptr);
    nav.pop();
    EXPECT_EQ(namesIn(list->table()), shops);
}

TEST_F(GrnListsTest, payDialogChecksItsEntriesInOrderAndKeepsTheChequeNumber)
{
    addSuppliers();
    // The due is 354.0 - 200.50 = 153.50, the figure the dialog must show next to the 200.50
    // already paid.
    saveGrn(QStringLiteral("1"), QStringLiteral("354.0"), QStringLiteral("200.50"));
    auto *history = qobject_cast<GrnTransactionHistory *>(app.navigator().pushNamed(QStringLiteral("/grn_history_screen")));
    ASSERT_NE(history, nullptr);
    // The row count alone is not enough: the wait also asks for the widget in column 6, so that
    // the row is filled before the dialog is opened from it.
    waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->cellWidget(0, 6); });

    // The cancel icon records nothing.
    OverlayDialog *dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("153.50")));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("200.50")));
    dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });
    // The one row is the one saveGrn wrote; a payment adds a row of its own.
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt(), 1);

    dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    // The two fields are told apart only by the order in which findChildren meets them, the amount
    // first and the cheque number second. The size check catches a field added to the dialog,
    // which could shift these positions.
    const auto fields = dialog->findChildren<EditTextWithValue *>();
    ASSERT_EQ(fields.size(), 2);
    EditTextWithValue *amount = fields[0];
    EditTextWithValue *cheque = fields[1];
    auto *mode = dialog->findChild<QComboBox *>();
    EXPECT_EQ(mode->currentText(), "Cash");
    EXPECT_FALSE(cheque->isVisible());
    // The cases run one after another on the same open dialog, so their order counts. The last one
    // leaves "50" in the amount and "Cheque" as the mode, and the accepted payment further down
    // adds only the cheque number to them.
    const struct
    {
        const char *amount;
        const char *mode;
        const char *cheque;
        const char *message;
    } refused[] = {
        {"", "Cash", "", "Amount Should not be empty"},
        {"0", "Cash", "", "Amount Should be greater than Zero"},
        // A second point never reaches the check: the field refuses it at the key.
        {".", "Cash", "", "Amount Should be number"},
        {"50", "Cheque", "", "Cheque Numbe Should not be empty"},
    };
    for (const auto &c : refused) {
        type(amount, QString::fromLatin1(c.amount));
        mode->setCurrentText(QString::fromLatin1(c.mode));
        type(cheque, QString::fromLatin1(c.cheque));
        press(dialog, QStringLiteral("PAY"));
        EXPECT_EQ(snack(), QString::fromLatin1(c.message)) << c.amount << "/" << c.mode;
        EXPECT_EQ(OverlayDialog::top(app.window()), dialog);
    }
    EXPECT_TRUE(cheque->isVisible());
    EXPECT_EQ(shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt(), 1);

    // With the number typed the entry is complete: 50 is paid by cheque and the due falls from
    // 153.50 to 103.50.
    type(cheque, QStringLiteral("445566"));
    press(dialog, QStringLiteral("PAY"));
    // The item is tested for null before its text is read, since the table may be between two
    // fillings while the payment is being stored.
    waitUntil([&] { return history->table()->item(0, 5) && history->table()->item(0, 5)->text() == "103.50"; });
    EXPECT_EQ(history->table()->item(0, 5)->text(), "103.50");
    // A payment is a new row and leaves the GRN's first row in place, so the highest Id is the
    // payment just made. Its due is stored as "103.5"; the second decimal is added only on the
    // screen.
    const auto row = shopFile().selectFirst(
        "SELECT paidAmount, dueAmount, paymentMode, chequeNo, status FROM grn_Transaction ORDER BY Id DESC");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text(u"paidAmount"), "50");
    EXPECT_EQ(row->text(u"dueAmount"), "103.5");
    EXPECT_EQ(row->text(u"paymentMode"), "Cheque");
    EXPECT_EQ(row->text(u"chequeNo"), "445566");
    EXPECT_EQ(row->text(u"status"), "1");

    // The next opening starts on "Cash" again, its amount and cheque number empty: what was
    // typed for the last payment is no part of this one.
    dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QComboBox *>()->currentText(), "Cash");
    EXPECT_EQ(dialog->findChildren<EditTextWithValue *>().value(0)->text(), QString());
    EXPECT_EQ(dialog->findChildren<EditTextWithValue *>().value(1)->text(), QString());
}

// The same dialog opened from a distributor's own history follows other rules than from the GRN
// history: an empty amount is passed over without a message, a zero is booked, and the chosen
// payment mode survives a cancel.
TEST_F(GrnListsTest, distributorHistoryPaysZeroKeepsItsModeAndIgnoresAnEmptyAmount)
{
    addSuppliers();
    saveGrn(QStringLiteral("2"), QStringLiteral("300.0"), QStringLiteral("100"));
    // Built directly for distributor 2 instead of through a tap in the list. It can be handed to
    // openPay because it is a GrnTransactionHistory as well.
    auto *history = new SupplierHistoryScreen(app.registry().get<GrnHistoryProvider>(), QStringLiteral("2"));
    app.navigator().push(history);
    waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->cellWidget(0, 6); });

    OverlayDialog *dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    auto *amount = dialog->findChildren<EditTextWithValue *>().value(0);
    type(amount, QString());
    press(dialog, QStringLiteral("PAY"));
    // Nothing is expected to happen, so there is no condition to wait for; the pause lets a late
    // message or a closing dialog show itself.
    QTest::qWait(50);
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(OverlayDialog::top(app.window()), dialog);
    // Chosen and then cancelled: the next opening must still show "Card", even though no payment
    // was made with it.
    dialog->findChild<QComboBox *>()->setCurrentText(QStringLiteral("Card"));
    dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });

    dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QComboBox *>()->currentText(), "Card");
    type(dialog->findChildren<EditTextWithValue *>().value(0), QStringLiteral("0"));
    press(dialog, QStringLiteral("PAY"));
    // The second row is the payment of zero. Its due stays 300 - 100 - 0 = 200.
    waitUntil([&] { return shopFile().scalar("SELECT COUNT(*) FROM grn_Transaction").toInt() == 2; });
    const auto row = shopFile().selectFirst(
        "SELECT paidAmount, dueAmount, paymentMode FROM grn_Transaction ORDER BY Id DESC");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text(u"paidAmount"), "0");
    EXPECT_EQ(row->text(u"dueAmount"), "200.0");
    EXPECT_EQ(row->text(u"paymentMode"), "Card");
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });
    EXPECT_EQ(history->table()->item(0, 5)->text(), "200.00");
}

TEST_F(GrnListsTest, scannerCodesAreCheckedAsPrintedWhateverTheCaseOfTheirLetters)
{
    Navigator &nav = app.navigator();
    auto *counter = qobject_cast<GrnPosScreen *>(nav.pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    // Sends the code to the counter itself rather than to one of its fields, as keys that the
    // screen has to recognise as a scan.
    auto scan = [&](const QString &code) {
        // A pause after whatever was typed before (the distributor's name), then a scanner's pace.
        QTest::qWait(int(ScanKeyBuffer::maxKeyGap.count()) + 50);
        TimedKeys::type(counter, code, std::chrono::milliseconds(20));
    };

    // No distributor yet.
    scan(QStringLiteral("ABC-12345"));
    waitUntil([&] { return !snack().isEmpty(); });
    EXPECT_EQ(snack(), "First add distributor");

    chooseSharma(counter);
    // The code is stored in mixed case, while the scans below send it all in capitals and later
    // all in small letters. Neither spelling equals the stored one, so an exact comparison would
    // miss it both times.
    shopFile().execScript("INSERT INTO grn (invoiceNo, distributorId, shopId, barcode, productName, quantity, "
                          "purchasePrice, discount, hsnNo, mrp, sellingPrice, categoryId, flag) VALUES "
                          "('A1', 1, 12, 'Abc-12345', 'Sona Masoori', 5, 50, '0', '1006', 70, 65, 1, 'grn')");
    // A code of five characters and Enter is typing, not a scan.
    scan(QStringLiteral("ABC12"));
    QTest::qWait(50);
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr);

    // A scanner set to capitals: the earlier line is found by its code, hyphen and all.
    scan(QStringLiteral("ABC-12345"));
    waitUntil([&] {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top && top->findChild<GrnLineDialog *>();
    });
    auto *line = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->field(QStringLiteral("Product Name"))->text(), "Sona Masoori");
    // Closed without saving, so the cart holds nothing from this scan and the line added next is
    // the only one.
    OverlayDialog::closeTop(app.window(), 0);
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr; });

    // Once the cart holds that code, a scan of it in any case asks before it adds it twice.
    addLine(1, 50, QStringLiteral("0"), 5, 0, QStringLiteral("Abc-12345"));
    // Lets the counter take in the cart change before the next scan is checked against it.
    QCoreApplication::processEvents();
    scan(QStringLiteral("abc-12345"));
    waitUntil([&] { return dialogTexts().contains(QStringLiteral("Already added in cart")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Already added in cart")));
    // Asking is not adding: while the question is open the cart still has its single line.
    EXPECT_EQ(carts().getAllGrnCartProduct().size(), 1u);
}

// A distributor added through "Add Supplier" takes the counter straight to scanning: the
// dialog's closing leaves the keyboard where the first scan reaches the counter whole.
TEST_F(GrnListsTest, theFirstScanAfterAddSupplierClosesOpensItsLine)
{
    auto *counter = qobject_cast<GrnPosScreen *>(app.navigator().pushNamed(QStringLiteral("/grn_pos_screen")));
    ASSERT_NE(counter, nullptr);
    auto *form = openAddSupplier(counter, {"Sharma Traders", "9876543210", "", "29ABCDE1234F1Z5", "", "MG Road"});
    QPushButton *done = buttonOf(form, "DONE  ");
    ASSERT_NE(done, nullptr);
    // A mouse click and not click(), because a click with the mouse also moves the keyboard focus
    // to the button. Where the focus goes when that button disappears is what this test is about.
    QTest::mouseClick(done, Qt::LeftButton);
    waitUntil([&] { return OverlayDialog::top(app.window()) == nullptr && counter->productField()->isVisible(); });
    QTest::qWait(100);

    // No receiver is named, unlike in the other scans, so the keys depend on where the closed
    // dialog left the focus. A first digit lost on the way would show in the barcode compared at
    // the end.
    TimedKeys::type(nullptr, QStringLiteral("8902000000018"), std::chrono::milliseconds(40));
    waitUntil([&] {
        OverlayDialog *top = OverlayDialog::top(app.window());
        return top && top->findChild<GrnLineDialog *>();
    });
    auto *line = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->field(QStringLiteral("Barcode"))->text(), QStringLiteral("8902000000018"));
}

// One typing speed with its expected outcome. The same text is checked in both outcomes: as the
// barcode of the opened line, or as what is left in the search field.
struct GrnPaceCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char *name;
    const char *typed;
    int gapMs; ///< before each key and before Enter
    bool scans;
};

// Adds the parameter through WithParamInterface because GrnListsTest already brings the GoogleTest
// base class; TestWithParam would bring it in a second time.
class GrnPaceTest : public GrnListsTest, public testing::WithParamInterface<GrnPaceCase>
{};

// The product search of "Create GRN" hears the scanner too: a code at a scanner's pace opens
// its line, and the search never ran for its first five digits on the way (nothing said "No
// Product Found."); a name typed at a person's pace and Enter stays a search.
TEST_P(GrnPaceTest, onlyAScannersPaceInTheProductSearchScans)
{
    const auto &c = GetParam();
    // The wedge's clock stands still unless moved: the screen waits on no real time.
    FakeClock clock;
    // Created by hand because a named route offers no way to hand in the clock. The route settings
    // still carry the usual name.
    auto *counter = static_cast<GrnPosScreen *>(app.navigator().push(
        new GrnPosScreen(provider(), carts(), nullptr, clock.reader()), RouteSettings{QStringLiteral("/grn_pos_screen"), {}}));
    chooseSharma(counter);
    // This clock does not move by itself, so without this step the keys typed while choosing the
    // distributor would seem to run straight into the ones that follow.
    clock.advance(std::chrono::seconds(1));
    counter->productField()->setFocus();
    QStringList snacks;
    // Samples the message every 5 ms, since one that came and went would be missed by a look at
    // the end. Each text is kept once, however many ticks see it. The timer is declared after the
    // list it fills, so it is destroyed first and cannot fire into a dead list.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!snack().isEmpty() && !snacks.contains(snack()))
            snacks << snack();
    });
    watch.start(5);
    const QString typed = QString::fromLatin1(c.typed);
    // A lookup answers in far less than a scanner's gap: let a search for the first five
    // characters, if one started, answer before the sixth key.
    TimedKeys::type(counter->productField(), typed.left(5), std::chrono::milliseconds(c.gapMs), false);
    // Real time only: the screen's clock stands still meanwhile, so this pause is not taken for a
    // slow key. "8902000000018" is split into "89020" and "00000018", "basmati" into "basma" and
    // "ti".
    QTest::qWait(300);
    TimedKeys::typeOn(counter->productField(), typed.mid(5), std::chrono::milliseconds(c.gapMs));
    if (c.scans) {
        waitUntil([&] {
            OverlayDialog *top = OverlayDialog::top(app.window());
            return top && top->findChild<GrnLineDialog *>();
        });
        auto *line = OverlayDialog::top(app.window())->findChild<GrnLineDialog *>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->field(QStringLiteral("Barcode"))->text(), QString::fromLatin1(c.typed));
        // Waits three settle times, so that a search held back until the typing settles would have
        // run and left its message before the list is checked.
        QTest::qWait(3 * int(PacedSearch::settleTime.count()));
        EXPECT_EQ(snacks, QStringList()) << snacks.join(u'|').toStdString();
        // The digits went into the field while they were typed; once they are known as a scan,
        // they must not stay there as a search text.
        EXPECT_EQ(counter->productField()->text(), QString());
        return;
    }
    QTest::qWait(200);
    EXPECT_EQ(OverlayDialog::top(app.window()), nullptr) << dialogTexts().toStdString();
    EXPECT_EQ(counter->productField()->text(), QString::fromLatin1(c.typed));
    // The name was searched, and matches nothing here.
    EXPECT_EQ(snacks, QStringList{QStringLiteral("No Product Found.")});
}

// The cases stand on both sides of the limit: gaps up to 60 ms must scan and gaps from 120 ms must
// not. What happens between the two is not fixed here.
INSTANTIATE_TEST_SUITE_P(Cases, GrnPaceTest,
                         testing::Values(GrnPaceCase{"scanner20", "8902000000018", 20, true},
                                         GrnPaceCase{"scanner40", "8902000000018", 40, true},
                                         GrnPaceCase{"slowScanner60", "8902000000018", 60, true},
                                         GrnPaceCase{"name120", "basmati", 120, false},
                                         GrnPaceCase{"name180", "basmati", 180, false},
                                         GrnPaceCase{"name250", "basmati", 250, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GrnListsTest, payDialogShowsEveryFigureWholeAndKeepsItsPlacesAt1024x768)
{
    addSuppliers();
    // 1234567.0 - 0.5 leaves a due of 1234566.50, a long figure that shows whether the labels are
    // wide enough.
    saveGrn(QStringLiteral("1"), QStringLiteral("1234567.0"), QStringLiteral("0.5"));
    auto *history = qobject_cast<GrnTransactionHistory *>(app.navigator().pushNamed(QStringLiteral("/grn_history_screen")));
    ASSERT_NE(history, nullptr);
    waitUntil([&] { return history->table()->rowCount() == 1 && history->table()->cellWidget(0, 6); });
    OverlayDialog *dialog = openPay(history);
    ASSERT_NE(dialog, nullptr);
    auto *mode = dialog->findChild<QComboBox *>();
    // Begins with the cheque field hidden, so the positions noted below are those from before it
    // appears.
    mode->setCurrentText(QStringLiteral("Cash"));
    QCoreApplication::processEvents();
    auto *amount = dialog->findChildren<EditTextWithValue *>().value(0);
    auto *cheque = dialog->findChildren<EditTextWithValue *>().value(1);
    const QPoint amountAt = amount->pos();
    const QPoint modeAt = mode->pos();
    mode->setCurrentText(QStringLiteral("Cheque"));
    // A layout is redone only when its posted request is delivered. Without this the positions
    // would match simply because nothing had been moved yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(amount->pos(), amountAt);
    EXPECT_EQ(mode->pos(), modeAt);

    // 12,34,566.50 and the other figures are whole; both hints fit their fields.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        // Hidden labels are left out, as their width need not have been set by the layout.
        if (label->isVisible()) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        }
    }
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("12,34,566.50")));
    // The mode is still "Cheque" here, so both fields are visible and laid out. The 10 pixels
    // leave room for the field's frame and margins around the hint.
    for (EditTextWithValue *field : {amount, cheque})
        EXPECT_GT(field->width(), field->fontMetrics().horizontalAdvance(field->placeholderText()) + 10)
            << field->placeholderText().toStdString();
}
