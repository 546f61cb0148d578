#include "counter/productincart.h"

#include "counterfixture.h"
#include "timedkeys.h"

#include "common/figuretext.h"
#include "counter/cartcells.h"
#include "counter/mrpspqtydialog.h"
#include "counter/scankeyfilter.h"
#include "shell/edittextwithvalue.h"
#include "shell/textcontroller.h"
#include "shell/snackbar.h"
#include "shell/subtotalview.h"

#include <QClipboard>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
ProductTableData line(const QString &id, const QString &openStock = QStringLiteral("N"),
                      const QString &weight = QStringLiteral("1"), const QString &unit = QStringLiteral("U"))
{
    ProductTableData row;
    row.productName = QStringLiteral("Green Tea");
    row.catelogId = id;
    row.weight = weight;
    row.measureUnit = unit;
    row.openStock = openStock;
    row.count = 1;
    row.needQuantity = 2;
    row.price = 45;
    row.sellingPrice = 40;
    row.total = 80;
    row.stock = 9;
    row.cartNo = 1;
    return row;
}

class CartRowsTest : public CounterTest
{
protected:
    void SetUp() override
    {
        BillingPosScreen::cartNo = 1;
        LoginResponse session = ShopSession::restore();
        session.editMrpSpOnBilling = QString();
        provider.setShopDetail(session);
        list = new BillingPosScreen::ProductInCart(provider, 1, &window);
        list->resize(900, 500);
        showActive(window);
    }

    CartLineRow *rowAt(int i) { return static_cast<CartLineRow *>(list->row(i)); }
    MrpSpQtyDialog *dialog() const
    {
        OverlayDialog *d = OverlayDialog::top(const_cast<QWidget *>(&window));
        return d ? qobject_cast<MrpSpQtyDialog *>(d->content()) : nullptr;
    }
    void typeInDialog(const QString &text)
    {
        EditTextWithValue *input = dialog()->input();
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(const_cast<QWidget *>(&window));
        return bar ? bar->text() : QString();
    }

    QWidget window;
    BillingPosScreen::ProductInCart *list = nullptr;
};
}

struct CellCase
{
    const char *name;
    const char *openStock;
    const char *weight;
    const char *unit;
    const char *qtySuffix;
    const char *priceSuffix;
};

class CartCells : public testing::TestWithParam<CellCase>
{};

TEST_P(CartCells, ShowNumbersAndUnits)
{
    const CellCase &c = GetParam();
    const auto row = line(QStringLiteral("1"), QLatin1String(c.openStock), QLatin1String(c.weight),
                          QLatin1String(c.unit));
    CartLineRow view(row, true);
    EXPECT_EQ(view.qtyCell()->valueText(), QStringLiteral("2.0"));
    EXPECT_EQ(view.mrpCell()->valueText(), QStringLiteral("45.0"));
    EXPECT_EQ(view.spCell()->valueText(), QStringLiteral("40.0"));
    EXPECT_EQ(view.totalText(), QStringLiteral("80.0"));
    EXPECT_EQ(view.qtyCell()->suffixText(), QString::fromUtf8(c.qtySuffix));
    EXPECT_EQ(view.mrpCell()->suffixText(), QString::fromUtf8(c.priceSuffix));
    EXPECT_EQ(view.spCell()->suffixText(), QString::fromUtf8(c.priceSuffix));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CartCells,
    testing::Values(CellCase{"PackedShowsBareNumbers", "N", "1", "K", "", ""},
                    CellCase{"LooseByTheKilo", "Y", "1", "K", "Kg", "/ Kg"},
                    CellCase{"LooseBy500Gram", "Y", "500", "GM", "Gram", "/500.0 Gram"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CartCellWidths, TheFigureStaysWholeAndTheUnitGivesWayOnlyWhereTheRowHasNoRoom)
{
    // A chooser tile is 400 wide; the counter's cart column is wider from 1024 up.
    for (const int width : {400, 900}) {
        SCOPED_TRACE(width);
        // The program's body text is 14 px.
        const QFont before = QApplication::font();
        QFont body = before;
        body.setPixelSize(14);
        QApplication::setFont(body);
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        QWidget holder;
        auto *column = new QVBoxLayout(&holder);
        // Five-figure amounts: "500.0 Gram", "120.0 /500.0 Gram".
        ProductTableData loose = line(QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("500"), QStringLiteral("GM"));
        loose.needQuantity = 500;
        loose.price = loose.sellingPrice = loose.total = 120;
        auto *view = new CartLineRow(loose, true, &holder);
        column->addWidget(view);
        holder.resize(width, 120);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        for (CartCell *cell : std::initializer_list<CartCell *>{view->qtyCell(), view->mrpCell(), view->spCell()}) {
            EXPECT_TRUE(holder.rect().contains(QRect(cell->mapTo(&holder, QPoint()), cell->size())));
            // The figure is always whole, its unit wherever the row has room.
            for (QLabel *label : cell->findChildren<QLabel *>()) {
                // The figure is drawn in bold.
                QFont drawn = label->font();
                drawn.setBold(label->text() == cell->valueText());
                if (label->text() == cell->valueText() || width == 900) {
                    EXPECT_GE(label->contentsRect().width(), QFontMetrics(drawn).horizontalAdvance(label->text()))
                        << label->text().toStdString();
                }
            }
        }
    }
}

TEST_F(CartRowsTest, QuantityEditWritesTheLineAndDropsTheCheckout)
{
    carts.insertProductEntries(line(QStringLiteral("7")));
    ASSERT_EQ(list->rowCount(), 1);
    provider.setVerified(true);
    QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->currentField(), MrpSpQtyDialog::qtyField);
    EXPECT_EQ(dialog()->input()->text(), QStringLiteral("2"));
    typeInDialog(QStringLiteral("3"));
    EXPECT_EQ(dialog()->quantity(), 3.0);
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 3.0; }));
    EXPECT_EQ(carts.getAllCartProduct(1).front().total, 120.0);
    EXPECT_FALSE(provider.isVerified());
    EXPECT_EQ(provider.dialogQty(), 3.0);
}

// The cashier taps QTY on a line of one, types 3 and scans the next product before Save: the
// starting quantity is replaced, the code is not a quantity, and its Enter saves nothing.
TEST_F(CartRowsTest, TheQuantityTypedReplacesTheStartAndAScanIsNoQuantity)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    ProductTableData one = line(QStringLiteral("7"));
    one.needQuantity = 1;
    one.total = 40;
    carts.insertProductEntries(one);
    QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    EditTextWithValue *input = dialog()->input();
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
    EXPECT_EQ(input->text(), QStringLiteral("1"));
    TimedKeys::type(nullptr, QStringLiteral("3"), 300ms, false);
    EXPECT_EQ(input->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog()->quantity(), 3.0);

    // The scanner fired right after the key typed by hand: the 3 may be the cashier's or the
    // code's first key held up by a stall. It stays, the code is not entered, and the word names
    // the figure to check instead of saying that nothing was entered.
    TimedKeys::typeOn(nullptr, QStringLiteral("8"), 150ms, false);
    TimedKeys::typeOn(nullptr, QStringLiteral("902000000028"), 40ms);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(input->text(), QStringLiteral("3"));
    EXPECT_EQ(input->cursorPosition(), 1);
    EXPECT_EQ(dialog()->quantity(), 3.0);
    EXPECT_EQ(snack(), ScanKeyFilter::checkFieldText(input));
    EXPECT_TRUE(snack().contains(QStringLiteral("\u201cQTY\u201d"))) << snack().toStdString();
    EXPECT_EQ(carts.getAllCartProduct(1).front().needQuantity, 1.0);

    // Two keys in quick succession by hand are typing too.
    TimedKeys::type(nullptr, QStringLiteral("1"), 300ms, false);
    TimedKeys::typeOn(nullptr, QStringLiteral("2"), 50ms, false);
    EXPECT_EQ(dialog()->quantity(), 312.0);
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 312.0; }));
}

// A number pad types as fast as a scanner: a figure, Enter, the field selected again and a
// second figure within a second are two entries of the cashier's, never joined into a code.
TEST_F(CartRowsTest, TwoQuantitiesTypedQuicklyOnANumberPadAreTheCashiers)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    for (const auto pace : {30ms, 68ms}) {
        SCOPED_TRACE(pace.count());
        carts.deleteProductInCart(1);
        ProductTableData one = line(QStringLiteral("7"));
        one.needQuantity = 1;
        one.total = 40;
        carts.insertProductEntries(one);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
        QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
        EditTextWithValue *input = dialog()->input();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
        TimedKeys::type(nullptr, QStringLiteral("120"), pace);
        EXPECT_EQ(dialog()->quantity(), 120.0);
        TimedKeys::press(nullptr, Qt::Key_A, 500ms, Qt::ControlModifier);
        TimedKeys::typeOn(nullptr, QStringLiteral("100"), pace);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(input->text(), QStringLiteral("100"));
        EXPECT_EQ(dialog()->quantity(), 100.0);
        EXPECT_FALSE(snack().contains(QStringLiteral("barcode"))) << snack().toStdString();
        tapInDialog(&window, QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 100.0; }));
    }
}

// A figure emptied (or refused) keeps the last one it took, so the text put back after a scan
// cannot tell the dialog what it held: a scan into it still leaves the line as it was.
TEST_F(CartRowsTest, AScanIntoAnEmptiedOrRefusedFigureLeavesTheLineAsItWas)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    struct Case
    {
        const char *name;
        int field;
        const char *typed; ///< by hand over the figure the dialog opens on; "" empties it
    };
    const Case cases[] = {
        {"QTY emptied", MrpSpQtyDialog::qtyField, ""},
        {"QTY 0 refused", MrpSpQtyDialog::qtyField, "0"},
        {"MRP emptied", MrpSpQtyDialog::mrpField, ""},
        {"SP emptied", MrpSpQtyDialog::spField, ""},
        {"SP 0 refused", MrpSpQtyDialog::spField, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        carts.deleteProductInCart(1);
        carts.insertProductEntries(line(QStringLiteral("7")));
        QTest::qWait(20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
        CartLineRow *row = rowAt(0);
        QWidget *cell = row->spCell();
        if (c.field == MrpSpQtyDialog::qtyField)
            cell = row->qtyCell();
        else if (c.field == MrpSpQtyDialog::mrpField)
            cell = row->mrpCell();
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
        EditTextWithValue *input = dialog()->input();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
        // The figure opens selected.
        if (*c.typed)
            TimedKeys::type(nullptr, QString::fromLatin1(c.typed), 300ms, false);
        else
            QTest::keyClick(input, Qt::Key_Backspace);
        const QString typed = input->text();
        ASSERT_EQ(typed, QString::fromLatin1(c.typed));

        TimedKeys::type(nullptr, QStringLiteral("8901000000019"), 8ms);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(input->text(), typed);
        EXPECT_EQ(dialog()->valueTexts(), (QStringList{"2.0", "45.0", "40.0", "80.0"}));
        EXPECT_EQ(snack(), ScanKeyFilter::scanNotEnteredText);
        tapInDialog(&window, QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
        const ProductTableData saved = carts.getAllCartProduct(1).front();
        EXPECT_EQ(saved.needQuantity, 2.0);
        EXPECT_EQ(saved.price, 45.0);
        EXPECT_EQ(saved.sellingPrice, 40.0);
        EXPECT_EQ(saved.total, 80.0);
    }
}

// Goods counted by pieces take a whole quantity: 0.25 typed is refused at its point with a
// word, and the keys after it never join the 0 into 25. A loose line takes the point.
TEST_F(CartRowsTest, APointTypedForGoodsCountedByPiecesIsRefusedWithAWord)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char *name;
        const char *openStock;
        const char *field; ///< what the input then reads
        double quantity;   ///< what the dialog then holds
        bool told;
    };
    const Case cases[] = {{"pieces", "N", "0", 2, true}, {"loose", "Y", "0.25", 0.25, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        carts.deleteProductInCart(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 0; }));
        carts.insertProductEntries(line(QStringLiteral("7"), QString::fromLatin1(c.openStock), QStringLiteral("1"),
                                        QStringLiteral("K")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
        QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
        EditTextWithValue *input = dialog()->input();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
        TimedKeys::type(nullptr, QStringLiteral("0.25"), 250ms, false);
        EXPECT_EQ(input->text(), QString::fromLatin1(c.field));
        EXPECT_EQ(dialog()->quantity(), c.quantity);
        if (c.told) {
            EXPECT_EQ(snack(), QStringLiteral("This product is counted by pieces: QTY takes whole numbers only. "
                                              "\u201c25\u201d after it was not entered either."));
        }
        tapInDialog(&window, QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == c.quantity; }))
            << carts.getAllCartProduct(1).front().needQuantity;
        // Once erased, the field takes keys again.
        if (c.told) {
            QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->input()->hasFocus(); }));
            TimedKeys::type(nullptr, QStringLiteral("2."), 250ms, false);
            QTest::keyClick(dialog()->input(), Qt::Key_Backspace);
            TimedKeys::type(nullptr, QStringLiteral("5"), 250ms, false);
            EXPECT_EQ(dialog()->input()->text(), QStringLiteral("5"));
            tapInDialog(&window, QStringLiteral("Cancel"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
        }
    }
}

// A second point in the QTY of goods sold by measure is refused at the key, with a word, and the
// digits after it (1.2.5 is never 1.25), each told as it is pressed: the line is billed at a
// figure the cashier typed, never at the one it had before nor at one no one typed.
TEST_F(CartRowsTest, ASecondPointInTheQtyOfALooseLineIsRefusedAtTheKey)
{
    using namespace std::chrono_literals;
    ProductTableData one = line(QStringLiteral("7"), QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("K"));
    one.needQuantity = 1;
    one.total = 40;
    carts.insertProductEntries(one);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
    QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->input()->hasFocus(); }));
    TimedKeys::type(nullptr, QStringLiteral("1.2."), 250ms, false);
    EXPECT_EQ(dialog()->input()->text(), QStringLiteral("1.2"));
    EXPECT_EQ(snack(), QStringLiteral("A figure takes one point only."));
    TimedKeys::typeOn(nullptr, QStringLiteral("5"), 250ms, false);
    EXPECT_EQ(dialog()->input()->text(), QStringLiteral("1.2"));
    EXPECT_EQ(snack(), QStringLiteral("A figure takes one point only. \u201c5\u201d after it was not entered either."));
    // The fraction was the second point's: typed again after erasing the first one's, it is taken.
    QTest::keyClick(dialog()->input(), Qt::Key_Backspace);
    TimedKeys::typeOn(nullptr, QStringLiteral("5"), 250ms, false);
    EXPECT_EQ(dialog()->input()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(dialog()->quantity(), 1.5);
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 1.5; }))
        << carts.getAllCartProduct(1).front().needQuantity;
}

// The number pad's 1, its point twice, then 5, at a number pad's pace and at a person's, with
// the program's key listener on. Each refused key is told as it is pressed, before the next
// one, and takes no other key with it: on a line sold by weight the doubled point is refused
// and 5 goes in (1.5 kg billed); on one sold by the piece the point is refused, and the 5
// after it, which would make 15 of a 1.5, is refused too and told at its own press.
TEST_F(CartRowsTest, TheNumberPadsDoubledPointIsToldAtItsPressAndTakesNoOtherKey)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    const QString onePoint = QStringLiteral("A figure takes one point only.");
    const QString piecesOnly = QStringLiteral("This product is counted by pieces: QTY takes whole numbers only.");
    struct Line
    {
        const char *name;
        const char *openStock;
        const char *afterFive; ///< the field once 5 is pressed
        double billed;
    };
    const Line lines[] = {{"sold by weight", "Y", "1.5", 1.5}, {"sold by the piece", "N", "1", 1}};
    // The gaps before the second, third and fourth key; the last is the 5 a second and
    // a half after the points.
    const std::chrono::milliseconds paces[][3] = {{60ms, 60ms, 60ms}, {150ms, 150ms, 150ms},
                                                  {300ms, 300ms, 300ms}, {150ms, 150ms, 1500ms}};
    for (const Line &l : lines) {
        for (const auto &gaps : paces) {
            SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(gaps[0].count()) + "/"
                         + std::to_string(gaps[2].count()) + " ms");
            carts.deleteProductInCart(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 0; }));
            carts.insertProductEntries(line(QStringLiteral("7"), QString::fromLatin1(l.openStock), QStringLiteral("1"),
                                            QStringLiteral("K")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
            QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->input()->hasFocus(); }));
            EditTextWithValue *input = dialog()->input();
            if (SnackBar *bar = SnackBar::current(&window))
                bar->hide();
            // Keys as the window system hands on the number pad's, stamped when typed; what each
            // one did is looked at before the next one comes, without waiting.
            quint64 &now = TimedKeys::clock();
            now += 60'000;
            const auto pad = [&](QChar c) {
                const Qt::Key key = c == u'.' ? Qt::Key_Period : Qt::Key(Qt::Key_0 + c.digitValue());
                TimedKeys::send(nullptr, QEvent::KeyPress, key, QString(c), now, Qt::KeypadModifier);
                TimedKeys::send(nullptr, QEvent::KeyRelease, key, QString(c), now + 2, Qt::KeypadModifier);
            };
            pad(u'1');
            EXPECT_EQ(input->text(), QStringLiteral("1"));
            EXPECT_EQ(snack(), QString());
            now += quint64(gaps[0].count());
            pad(u'.');
            const bool weight = *l.openStock == 'Y';
            EXPECT_EQ(input->text(), weight ? QStringLiteral("1.") : QStringLiteral("1"));
            EXPECT_EQ(snack(), weight ? QString() : piecesOnly);
            now += quint64(gaps[1].count());
            pad(u'.');
            EXPECT_EQ(input->text(), weight ? QStringLiteral("1.") : QStringLiteral("1"));
            EXPECT_EQ(snack(), weight ? onePoint : piecesOnly);
            QTest::qWait(int(gaps[2].count()));
            now += quint64(gaps[2].count());
            pad(u'5');
            EXPECT_EQ(input->text(), QString::fromLatin1(l.afterFive));
            EXPECT_EQ(snack(), weight ? onePoint : piecesOnly + QStringLiteral(" \u201c5\u201d after it was not entered either."));
            EXPECT_EQ(dialog()->quantity(), l.billed);
            tapInDialog(&window, QStringLiteral("Save"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
            ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == l.billed; }))
                << carts.getAllCartProduct(1).front().needQuantity;
        }
    }
}

// The dialog opens on its figure selected, to be typed over. A key it refuses changes nothing,
// the selection included: the keys after it replace the figure, never join it.
TEST_F(CartRowsTest, AKeyTheDialogRefusesLeavesTheFigureSelectedToTypeOver)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    struct Case
    {
        const char *name;
        const char *openStock;
        int field;
        const char *typed;
        double value; ///< the field's figure in the dialog and on the line after Save
    };
    const Case cases[] = {
        {"a minus before the QTY of pieces", "N", MrpSpQtyDialog::qtyField, "-1", 1},
        {"a letter before the QTY of a loose line", "Y", MrpSpQtyDialog::qtyField, "x2", 2},
        {"a comma before the QTY", "N", MrpSpQtyDialog::qtyField, ",3", 3},
        {"a letter before the MRP", "N", MrpSpQtyDialog::mrpField, "a50", 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        carts.deleteProductInCart(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 0; }));
        ProductTableData one = line(QStringLiteral("7"), QString::fromLatin1(c.openStock), QStringLiteral("1"),
                                    QStringLiteral("K"));
        one.needQuantity = 1;
        one.total = 40;
        carts.insertProductEntries(one);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
        const bool qty = c.field == MrpSpQtyDialog::qtyField;
        QWidget *cell = qty ? static_cast<QWidget *>(rowAt(0)->qtyCell()) : rowAt(0)->mrpCell();
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
        EditTextWithValue *input = dialog()->input();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
        const QString start = input->text();
        ASSERT_EQ(input->selectedText(), start);

        TimedKeys::type(nullptr, QString::fromLatin1(c.typed, 1), 300ms, false);
        EXPECT_EQ(input->text(), start);
        EXPECT_EQ(input->selectedText(), start);
        if (c.typed[0] != ',') {
            const QString word = QStringLiteral("\u201c%1\u201d cannot be entered here.").arg(QLatin1Char(c.typed[0]));
            EXPECT_TRUE(QTest::qWaitFor([&] { return snack() == word; })) << snack().toStdString();
        }
        // A scan that goes into the dialog then is put back to the figure still selected.
        TimedKeys::type(nullptr, QStringLiteral("8901000000019"), 8ms);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(input->text(), start);
        EXPECT_EQ(input->selectedText(), start);
        TimedKeys::typeOn(nullptr, QString::fromLatin1(c.typed + 1), 300ms, false);
        EXPECT_EQ(input->text(), QString::fromLatin1(c.typed + 1));
        EXPECT_EQ(qty ? dialog()->quantity() : dialog()->mrp(), c.value);
        tapInDialog(&window, QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }));
        const ProductTableData saved = carts.getAllCartProduct(1).front();
        EXPECT_EQ(qty ? saved.needQuantity : saved.price, c.value);
    }
}

// A count of pieces opens as the whole number it is. A digit typed inside it goes where the
// cursor is; a point typed there is refused with the digits after it, and an erase or a
// selection takes keys again at once; a pasted fraction is refused whole, never 25.
TEST_F(CartRowsTest, APiecesCountIsEditedInPlaceAndAPointNeverMakesAnotherFigure)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    ProductTableData ten = line(QStringLiteral("7"));
    ten.needQuantity = 10;
    ten.total = 400;
    carts.insertProductEntries(ten);
    QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->input()->hasFocus(); }));
    EditTextWithValue *input = dialog()->input();
    EXPECT_EQ(input->text(), QStringLiteral("10"));
    const auto keys = [&](const char *typed) { TimedKeys::type(nullptr, QString::fromLatin1(typed), 140ms, false); };

    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClick(input, Qt::Key_Left);
    keys("0");
    EXPECT_EQ(input->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog()->quantity(), 100.0);

    keys(".5");
    EXPECT_EQ(input->text(), QStringLiteral("100"));
    EXPECT_EQ(snack(), QStringLiteral("This product is counted by pieces: QTY takes whole numbers only. "
                                      "\u201c5\u201d after it was not entered either."));
    QTest::keyClick(input, Qt::Key_Backspace);
    keys("5");
    EXPECT_EQ(input->text(), QStringLiteral("150"));
    keys(".");
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Delete);
    EXPECT_EQ(input->text(), QString());
    keys("7");
    EXPECT_EQ(input->text(), QStringLiteral("7"));

    input->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("0.25"));
    input->paste();
    EXPECT_EQ(input->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog()->quantity(), 7.0);
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 7.0; }))
        << carts.getAllCartProduct(1).front().needQuantity;
}

// On a loose line: "1,5" typed is no quantity (its comma groups nothing) and never 15: the dialog
// keeps the last figure it took and its Save is refused with words; a comma where no grouping
// stands is refused as it is pressed; a point typed first is a figure on its way, not "not a
// number", and ".5" is then half a kilo.
TEST_F(CartRowsTest, AQtyOfALooseLineTakesACommaOnlyWhereItGroupsTheFigure)
{
    using namespace std::chrono_literals;
    ScanKeyFilter::watchKeys();
    ProductTableData sugar = line(QStringLiteral("7"), QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("K"));
    sugar.needQuantity = 1;
    sugar.total = 40;
    carts.insertProductEntries(sugar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 1; }));
    const QString commaWord = FigureText::misplacedCommaText();
    const auto openQty = [&] {
        QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return dialog() != nullptr && dialog()->input()->hasFocus(); });
    };
    const auto keys = [&](const char *typed) { TimedKeys::type(nullptr, QString::fromLatin1(typed), 150ms, false); };

    ASSERT_TRUE(openQty());
    EditTextWithValue *input = dialog()->input();
    keys("1,5");
    EXPECT_EQ(input->text(), QStringLiteral("1,5"));
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(dialog()->quantity(), 1.0);
    tapInDialog(&window, QStringLiteral("Save"));
    QTest::qWait(50);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(snack(), commaWord);
    EXPECT_EQ(carts.getAllCartProduct(1).front().needQuantity, 1.0);
    // A point after the short group is refused with the digits after it.
    keys(".5");
    EXPECT_EQ(input->text(), QStringLiteral("1,5"));
    EXPECT_TRUE(snack().startsWith(commaWord)) << snack().toStdString();

    // Typed over: a comma before a group of one stands nowhere, a point first is on its way.
    input->selectAll();
    keys("15.5");
    QTest::keyClick(input, Qt::Key_Home);
    QTest::keyClick(input, Qt::Key_Right);
    keys(",");
    EXPECT_EQ(input->text(), QStringLiteral("15.5"));
    EXPECT_EQ(snack(), commaWord);
    EXPECT_EQ(dialog()->quantity(), 15.5);
    if (SnackBar *bar = SnackBar::current(&window))
        bar->hide();
    input->selectAll();
    keys(".");
    EXPECT_EQ(input->text(), QStringLiteral("."));
    EXPECT_EQ(snack(), QString());
    keys("5");
    EXPECT_EQ(input->text(), QStringLiteral(".5"));
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(dialog()->quantity(), 0.5);
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().needQuantity == 0.5; }))
        << carts.getAllCartProduct(1).front().needQuantity;
}

TEST_F(CartRowsTest, MrpCellIsLockedOnlyByTheSwitch)
{
    carts.insertProductEntries(line(QStringLiteral("7")));
    LoginResponse session = *provider.shopDetail();
    session.editMrpSpOnBilling = QStringLiteral("N");
    provider.setShopDetail(session);
    QTest::mouseClick(rowAt(0)->mrpCell(), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(dialog(), nullptr);
    QTest::mouseClick(rowAt(0)->spCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->currentField(), MrpSpQtyDialog::spField);
}

TEST_F(CartRowsTest, SaveRefusesAnSpAboveTheMrpWhicheverFieldChangedLast)
{
    carts.insertProductEntries(line(QStringLiteral("7")));
    QTest::mouseClick(rowAt(0)->spCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    MrpSpQtyDialog *open = dialog();
    open->onInputChanged(QStringLiteral("50"));
    EXPECT_EQ(snack(), QStringLiteral("Selling price should never greater than MRP"));
    EXPECT_EQ(open->sp(), 40.0);
    open->onInputChanged(QStringLiteral("44"));
    open->chooseField(MrpSpQtyDialog::mrpField);
    EXPECT_EQ(open->input()->text(), QStringLiteral("45.0"));
    open->onInputChanged(QStringLiteral("35"));
    EXPECT_EQ(open->mrp(), 35.0);
    tapInDialog(&window, QStringLiteral("Save"));
    QTest::qWait(20);
    EXPECT_EQ(dialog(), open);
    EXPECT_EQ(carts.getAllCartProduct(1).front().price, 45.0);

    open->onInputChanged(QStringLiteral("48"));
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).front().price == 48.0; }));
    EXPECT_EQ(carts.getAllCartProduct(1).front().sellingPrice, 44.0);
}

TEST_F(CartRowsTest, RenameOnlyOnSaveAndKeepsLongNames)
{
    carts.insertProductEntries(line(QStringLiteral("7")));
    auto renameTo = [&](const QString &text, const QString &button) {
        Async::startGuarded(list->rename(carts.getAllCartProduct(1).front()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
        auto *field = OverlayDialog::top(&window)->findChild<EditTextWithValue *>();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        tapInDialog(&window, button);
        (void)QTest::qWaitFor([&] { return OverlayDialog::top(&window) == nullptr; });
        // The rename lands once the dialog has reported its answer.
        QTest::qWait(30);
    };
    auto name = [&] { return carts.getAllCartProduct(1).front().productName.toStdString(); };
    renameTo(QStringLiteral("Masala Chai"), QStringLiteral("Cancel"));
    EXPECT_EQ(name(), "Green Tea");

    const QString longName = QStringLiteral("Organic Darjeeling First Flush Tea 250 g Tin");
    renameTo(longName, QStringLiteral("Save"));
    EXPECT_EQ(name(), longName.toStdString());

    renameTo(QString(), QStringLiteral("Save"));
    EXPECT_EQ(name(), longName.toStdString());
}

TEST_F(CartRowsTest, DeleteRemovesTheLineAndItsCount)
{
    carts.insertProductEntries(line(QStringLiteral("7")));
    carts.insertProductEntries(line(QStringLiteral("8")));
    ProductCountView badge(carts, 1);
    EXPECT_EQ(badge.text(), QStringLiteral("2"));
    provider.setVerified(true);
    QTest::mouseClick(rowAt(0)->editButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::top(&window) != nullptr; }));
    for (QPushButton *b : OverlayDialog::top(&window)->findChildren<QPushButton *>())
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    tapInDialog(&window, QStringLiteral("DELETE"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return carts.getAllCartProduct(1).size() == 1; }));
    EXPECT_EQ(carts.getAllCartProduct(1).front().catelogId, QStringLiteral("8"));
    EXPECT_EQ(badge.text(), QStringLiteral("1"));
    EXPECT_FALSE(provider.isVerified());
    (void)QTest::qWaitFor([&] { return list->rowCount() == 1; });
    EXPECT_EQ(list->rowCount(), 1);
}

struct InputCase
{
    const char *name;
    int field;
    const char *typed;
    double qty, mrp, sp;
    const char *snack;
};

class MrpSpQtyInput : public testing::TestWithParam<InputCase>
{};

TEST_P(MrpSpQtyInput, EachEditIsCheckedAndApplied)
{
    const InputCase &c = GetParam();
    QWidget window;
    window.resize(600, 400);
    window.show();
    MrpSpQtyDialog dialog(MrpSpQtyTotalArg(QStringLiteral("N"), 45, 2, 40, 1), c.field, &window);
    dialog.onInputChanged(QString::fromLatin1(c.typed));
    EXPECT_EQ(dialog.quantity(), c.qty);
    EXPECT_EQ(dialog.mrp(), c.mrp);
    EXPECT_EQ(dialog.sp(), c.sp);
    SnackBar *bar = SnackBar::current(&window);
    EXPECT_EQ(bar ? bar->text() : QString(), QString::fromLatin1(c.snack));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MrpSpQtyInput,
    testing::Values(
        InputCase{"Quantity", MrpSpQtyDialog::qtyField, "5", 5, 45, 40, ""},
        InputCase{"ZeroQuantityIgnored", MrpSpQtyDialog::qtyField, "0", 2, 45, 40, ""},
        InputCase{"SpUpToTheMrp", MrpSpQtyDialog::spField, "45", 2, 45, 45, ""},
        InputCase{"SpAboveTheMrp", MrpSpQtyDialog::spField, "46", 2, 45, 40,
                  "Selling price should never greater than MRP"},
        InputCase{"ZeroSp", MrpSpQtyDialog::spField, "0", 2, 45, 40,
                  "Selling price should never greater than MRP"},
        InputCase{"MrpBelowSpAccepted", MrpSpQtyDialog::mrpField, "30", 2, 30, 40, ""},
        InputCase{"NotANumber", MrpSpQtyDialog::mrpField, "1.2.3", 2, 45, 40,
                  "Entered Value is not a Number"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MrpSpQtyDialog, LooseLinesDivideByTheWeightAndTakeAPoint)
{
    QWidget window;
    MrpSpQtyDialog loose(MrpSpQtyTotalArg(QStringLiteral("Y"), 90, 250, 80, 1000),
                         MrpSpQtyDialog::qtyField, &window);
    EXPECT_EQ(loose.valueTexts(), (QStringList{"250.0", "90.0", "80.0", "20.0"}));
    EXPECT_EQ(loose.input()->kind(), 6);
    MrpSpQtyDialog packed(MrpSpQtyTotalArg(QStringLiteral("N"), 90, 2, 80, 1000),
                          MrpSpQtyDialog::qtyField, &window);
    EXPECT_EQ(packed.input()->kind(), 5);
    EXPECT_EQ(packed.valueTexts().last(), QStringLiteral("160.0"));
    packed.chooseField(MrpSpQtyDialog::mrpField);
    EXPECT_EQ(packed.input()->kind(), 6);
    EXPECT_EQ(packed.input()->text(), QStringLiteral("90.0"));
}

TEST_F(CartRowsTest, FiguresReadToThePaisaAndTheGramInTheRowTheDialogAndTheSubTotal)
{
    // Loose rice: a stock of 0.1 + 0.2 kg and 0.1 + 0.2 kg in the cart, at 33.30 a kilo.
    ProductTableData rice = line(QStringLiteral("7"), QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("K"));
    rice.needQuantity = 0.1 + 0.2;
    rice.price = 40;
    rice.sellingPrice = 33.3;
    rice.total = rice.sellingPrice * rice.needQuantity;
    rice.stock = 0.1 + 0.2;
    carts.insertProductEntries(rice);
    ProductTableData tea = line(QStringLiteral("8"));
    tea.needQuantity = 1;
    tea.price = tea.sellingPrice = tea.total = 45;
    carts.insertProductEntries(tea);
    SubTotalView subTotal(carts, 1, nullptr);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(rowAt(0)->qtyCell()->valueText(), QStringLiteral("0.3"));
    EXPECT_EQ(rowAt(0)->stockText(), QStringLiteral("0.3"));
    EXPECT_EQ(rowAt(0)->totalText(), QStringLiteral("9.99"));

    QTest::mouseClick(rowAt(0)->qtyCell(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->input()->text(), QStringLiteral("0.3"));
    EXPECT_EQ(dialog()->valueTexts(), (QStringList{QStringLiteral("0.3"), QStringLiteral("40.0"), QStringLiteral("33.3"),
                                             QStringLiteral("9.99")}));
    typeInDialog(QStringLiteral("3"));
    // 33.3 × 3 is 99.89999999999999 in binary.
    EXPECT_EQ(dialog()->valueTexts().at(3), QStringLiteral("99.9"));
    tapInDialog(&window, QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 2 && rowAt(0)->qtyCell()->valueText() == QStringLiteral("3.0"); }));
    EXPECT_EQ(rowAt(0)->totalText(), QStringLiteral("99.9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return subTotal.text() == QStringLiteral("₹ 144.9"); })) << subTotal.text().toStdString();
}
