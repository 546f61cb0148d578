/*
 * Draws a cart's lines as a list that follows the cart store, and lets the cashier change or
 * delete a line from it. watch() subscribes to the cart's query; an answer goes to showLines,
 * which finds the first changed line, rebuilds the rows through the subclass's makeRow and scrolls
 * to that line. At the counter a tap starts a coroutine that asks mayChange before it changes the
 * cart through the provider; rows are not edited in place, the store's next answer redraws them.
 * The list can be destroyed while a coroutine waits, so a QPointer is tested before its members
 * are used again.
 */
#include "productincart.h"

#include "billingpageprovider.h"
#include "cartcells.h"
#include "mrpspqtydialog.h"

#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "shell/edittextwithvalue.h"
#include "shell/elidedlabel.h"
#include "shell/figurelabel.h"
#include "shell/icons.h"
#include "shell/inputfilter.h"
#include "shell/overlaydialog.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int renameMaxLength = 50;

QPushButton *whiteTextButton(const QString &text, const QIcon &icon, QWidget *parent)
{
    auto *button = new QPushButton(icon, text, parent);
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; }")
                              .arg(Theme::BUTTON_COLOR.name()));
    return button;
}

QFrame *dialogCard(QWidget *parent, int width, int height)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("counterCard"));
    card->setFixedSize(width, height);
    // The selector names this one frame, so the white background and round corners do not spread
    // to the buttons and fields placed on the card.
    card->setStyleSheet(QStringLiteral("#counterCard { background: white; border-radius: 12px; }"));
    return card;
}

// The first line of `after` that `before` did not hold: a line just added, or one whose
// quantity, prices or name just changed. -1 when the change only took lines away.
int firstNewLine(const std::vector<ProductTableData> &before, const std::vector<ProductTableData> &after)
{
    // An old line can be matched only once, so equal lines are counted and not just looked up:
    // going from A to A, A gives 1, the second A. Going from A, B to B gives -1, and an empty
    // `before` gives 0 as soon as there is a line.
    std::vector<bool> matched(before.size(), false);
    for (size_t i = 0; i < after.size(); ++i) {
        bool found = false;
        for (size_t j = 0; j < before.size() && !found; ++j) {
            if (!matched[j] && before[j] == after[i])
                matched[j] = found = true;
        }
        if (!found)
            return int(i);
    }
    return -1;
}

// Throws whatever the flag says; the flag only decides whether a crash report is sent first. The
// same stack trace serves as the report and as the error's text.
[[noreturn]] void reportAndFail(bool sendCrashReport = true)
{
    const QString trace = CrashReport::currentStackTrace();
    if (sendCrashReport)
        CrashReport::send(trace);
    throw PosError(trace);
}
}

CartLinesView::CartLinesView(Database &store, qint64 cartNo, QWidget *parent)
    : QScrollArea(parent), m_store(store), m_cartNo(cartNo), m_content(new QWidget)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(4);
    // The stretch stays the last item and pushes the rows to the top. showLines inserts at count()
    // - 1 to keep it there: with the stretch alone that is index 0, with one row before it index
    // 1.
    m_column->addStretch();
    setWidget(m_content);
}

CartLinesView::~CartLinesView() = default;

void CartLinesView::watch()
{
    m_query = m_store.watchAllCartProduct(m_cartNo);
    m_query->subscribe(this, [this](const std::vector<ProductTableData> &lines) { showLines(lines); });
}

void CartLinesView::showLines(const std::vector<ProductTableData> &lines)
{
    // Must run before m_lines is overwritten below. On the first answer m_lines is still empty, so
    // a cart with lines gives 0 and the list starts at its top.
    const int changed = firstNewLine(m_lines, lines);
    // A row's own handler may be what changed the cart: its widget goes once it returns.
    for (QWidget *old : m_rows) {
        // Deletion waits for the event loop, so the old rows are still items of the layout while
        // the new ones go in. Hidden, they take up no space, and the new rows, inserted after
        // them, keep their order once they are gone.
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    m_lines = lines;
    for (const ProductTableData &line : m_lines) {
        QWidget *row = makeRow(line);
        m_column->insertWidget(m_column->count() - 1, row);
        // Shown now, not on the layout's deferred show, so that it counts in the list's length
        // when the changed line is scrolled to below.
        row->show();
        m_rows.push_back(row);
    }
    // There is one row per line in the same order, so an index into the lines is also the index of
    // the row.
    if (changed >= 0)
        reveal(m_rows.at(size_t(changed)));
}

void CartLinesView::reveal(QWidget *row)
{
    // The new rows take their places and the scroll range its new length now rather than on
    // the next pass of the event loop, so that the row can be scrolled to at once.
    m_column->activate();
    // Sent, not posted, so the scroll area works out its scroll range before the next statement.
    // It relies on the column's new size, which is why the column is activated first.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    // No margin: a row already wholly in view, such as the one whose dialog the cashier just
    // used, leaves the list where it is.
    ensureWidgetVisible(row, 0, 0);
}

// A weight that is not a number counts as 1 for the price cells, so the line can still be drawn.
// openDialog does not accept such a weight and fails on it.
CartLineRow::CartLineRow(const ProductTableData &line, bool interactive, QWidget *parent)
    : QFrame(parent),
      m_name(new ElidedLabel(line.productName, this)),
      m_edit(new QToolButton(this)),
      m_qty(new ProductQtyView(line.openStock, line.needQuantity, line.measureUnit, this)),
      m_mrp(new ProductMrpView(line.openStock, Comman::tryParseDouble(line.weight).value_or(1),
                               line.price, line.measureUnit, this)),
      m_sp(new ProductMrpView(line.openStock, Comman::tryParseDouble(line.weight).value_or(1),
                              line.sellingPrice, line.measureUnit, this)),
      m_total(new FigureLabel(MoneyFormat::amountText(line.total), this))
{
    setObjectName(QStringLiteral("cartLineRow"));
    setStyleSheet(interactive
                      ? QStringLiteral("#cartLineRow { background: white; border: 1px solid #DDDDDD;"
                                       " border-radius: 4px; }")
                      : QStringLiteral("#cartLineRow { background: rgba(255, 255, 224, 97); }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 6);
    auto *head = new QHBoxLayout;
    m_edit->setText(QStringLiteral("\u270E"));
    m_edit->setFixedSize(22, 22);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1;"
                                         " border-radius: 3px; }")
                              .arg(Theme::VERIFY_COLOR.name()));
    m_stock = new FigureLabel(MoneyFormat::quantityText(line.stock), this);
    head->addWidget(m_name);
    head->addWidget(m_edit);
    head->addStretch();
    head->addWidget(m_stock);
    auto *headHolder = new QWidget(this);
    headHolder->setFixedHeight(40);
    headHolder->setLayout(head);
    head->setContentsMargins(0, 0, 0, 0);
    column->addWidget(headHolder);

    auto *values = new QHBoxLayout;
    values->setContentsMargins(0, 0, 0, 0);
    QFont totalFont = m_total->font();
    totalFont.setPixelSize(16);
    m_total->setFont(totalFont);
    m_total->setAlignment(Qt::AlignCenter);
    // The slots share the width by equal stretch while each cell keeps its own size, centred in
    // its slot.
    for (QWidget *cell : std::initializer_list<QWidget *>{m_qty, m_mrp, m_sp, m_total}) {
        auto *slot = new QHBoxLayout;
        slot->addWidget(cell, 0, Qt::AlignCenter);
        values->addLayout(slot, 1);
    }
    column->addLayout(values);
    // The edit button and cells are drawn in the preview too. With this attribute the mouse passes
    // through the row and its children to the widget that lies beneath.
    if (!interactive)
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString CartLineRow::nameText() const
{
    return m_name->text();
}

QString CartLineRow::totalText() const
{
    return m_total->text();
}

QString CartLineRow::stockText() const
{
    return m_stock->text();
}

BillingPosScreen::ProductInCart::ProductInCart(BillingPageProvider &provider, qint64 cartNo,
                                               QWidget *parent)
    : CartLinesView(provider.cartStore(), cartNo, parent), m_provider(provider)
{
    // Called here and not in the base constructor: makeRow is still pure virtual there, and
    // m_provider is not yet set.
    watch();
}

QWidget *BillingPosScreen::ProductInCart::makeRow(const ProductTableData &line)
{
    // The row has no parent yet; inserting it into the column in showLines gives it to the content
    // widget. The handlers hold the line by value because a redraw replaces m_lines and deletes
    // the row, while a dialog opened from it may still be waiting.
    auto *row = new CartLineRow(line, true);
    connect(row->qtyCell(), &ProductQtyView::clicked, row, [this, line] {
        Async::startGuarded(openDialog(line, MrpSpQtyDialog::qtyField));
    });
    connect(row->spCell(), &ProductMrpView::clicked, row, [this, line] {
        Async::startGuarded(openDialog(line, MrpSpQtyDialog::spField));
    });
    connect(row->mrpCell(), &ProductMrpView::clicked, row, [this, line] {
        Async::startGuarded(openDialog(line, MrpSpQtyDialog::mrpField));
    });
    connect(row->editButton(), &QToolButton::clicked, row,
            [this, line] { Async::startGuarded(editLine(line)); });
    return row;
}

QCoro::Task<> BillingPosScreen::ProductInCart::openDialog(ProductTableData line, int fieldType)
{
    if (fieldType == MrpSpQtyDialog::mrpField) {
        const auto &session = m_provider.shopDetail();
        // Without shop details the switch cannot be read, so the tap fails with a report instead
        // of guessing an answer.
        if (!session)
            reportAndFail();
        // An absent switch leaves the MRP editable.
        if (session->editMrpSpOnBilling == u"N")
            co_return;
    }
    QPointer<ProductInCart> self(this);
    auto asking = mayChange(line);
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    const auto weight = Comman::tryParseDouble(line.weight);
    // Every field needs the weight, so a bad one ends the call for a QTY tap as well; that tap
    // only leaves out the crash report.
    if (!weight)
        reportAndFail(fieldType != MrpSpQtyDialog::qtyField);
    // The dialog gets the whole quantity of the line: a count of 2 with a needQuantity of 250
    // gives 500. On a loose line with weight 1000 and SP 80 its total is then 500 / 1000 × 80 =
    // 40; on other lines the weight is not used as a divisor.
    const MrpSpQtyTotalArg arg(line.openStock, line.price, double(line.count) * line.needQuantity,
                              line.sellingPrice, *weight);
    QPointer<BillingPageProvider> provider(&m_provider);
    const qint64 cart = cartNo();
    // The edited figures are not passed on here: the dialog gives them to the provider just before
    // it runs this callback. It captures the cart number and product id instead of the list, so it
    // uses nothing of the list when it runs.
    std::function<void()> onSave = [provider, cart, id = line.catelogId, w = *weight] {
        if (provider)
            provider->updateQtyMrpSp(int(cart), id, w);
    };
    auto dialog = MrpSpDialog::getDialogMrpSpQty(this, m_provider, std::move(onSave), fieldType, arg);
    co_await std::move(dialog);
}

QCoro::Task<int> BillingPosScreen::ProductInCart::_EditReturnShowDialog()
{
    auto *dialog = new OverlayDialog(this);
    auto *card = dialogCard(nullptr, 300, 250);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 40, 24, 40);
    auto *remove = whiteTextButton(QStringLiteral("DELETE"), Icons::close(Qt::white), card);
    auto *edit = whiteTextButton(QStringLiteral("EDIT"), Icons::edit(Qt::white), card);
    column->addWidget(remove);
    column->addSpacing(20);
    column->addWidget(edit);
    column->addStretch();
    dialog->setContent(card);
    connect(remove, &QPushButton::clicked, dialog, [dialog] { dialog->close(3); });
    connect(edit, &QPushButton::clicked, dialog, [dialog] { dialog->close(1); });
    dialog->open();
    co_return co_await dialog->waitClosed();
}

QCoro::Task<> BillingPosScreen::ProductInCart::editLine(ProductTableData line)
{
    QPointer<ProductInCart> self(this);
    const int action = co_await _EditReturnShowDialog();
    if (!self)
        co_return;
    // A dialog closed without a choice stops here, before mayChange, so that backing out does not
    // settle a kept bill.
    if (action != 3 && action != 1)
        co_return;
    // The delete takes every row of the product: it empties the cart when the cart holds no other.
    const std::vector<ProductTableData> rows = m_provider.cartStore().getAllCartProduct(int(cartNo()));
    // Read after the choice, so it judges the cart as it is now. Rows of products 7, 7 with 7
    // deleted give true, rows 7, 9 give false. A rename never counts as emptying.
    const bool emptying = action == 3 && std::all_of(rows.begin(), rows.end(), [&](const ProductTableData &row) {
                              return row.catelogId == line.catelogId;
                          });
    auto asking = mayChange(line, emptying);
    const bool mayGoOn = co_await std::move(asking);
    if (!mayGoOn || !self)
        co_return;
    if (action == 3)
        m_provider.deleteSingleProduct(int(cartNo()), line.catelogId);
    else
        co_await rename(line);
}

QCoro::Task<bool> BillingPosScreen::ProductInCart::mayChange(ProductTableData line, bool emptying)
{
    QPointer<ProductInCart> self(this);
    auto asking = m_provider.mayChangeCart(this, int(cartNo()), emptying);
    // The order of the tests below matters: m_provider is a member of this list, so the lookup may
    // run only after `self` is known to be alive.
    const bool goOn = co_await std::move(asking);
    // The line went with its cart when a bill the cart was held for was found saved.
    co_return goOn && self && !m_provider.getProductById(int(cartNo()), line.catelogId).empty();
}

QCoro::Task<> BillingPosScreen::ProductInCart::rename(ProductTableData line)
{
    QPointer<ProductInCart> self(this);
    auto *dialog = new OverlayDialog(this);
    auto *card = dialogCard(nullptr, 250, 200);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 24, 16, 16);
    // Product names run longer than the shared field's ten characters.
    const QList<InputFilter> filters{InputFilters::lengthLimit(renameMaxLength),
                                     InputFilters::allow(EditTextWithValue::characterClass(4))};
    // Shared between the field's callback and this coroutine, so the typed name can be read after
    // the dialog has closed without touching the field. It starts as the present name, so a Save
    // with nothing typed compares equal and updates nothing.
    auto pending = std::make_shared<QString>(line.productName);
    auto *field = new EditTextWithValue([pending](const QString &text) { *pending = text; },
                                        line.productName, QStringLiteral("Product Name"), 4,
                                        nullptr, filters, true, card);
    field->setFixedHeight(40);
    column->addWidget(field);
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    auto *cancel = whiteTextButton(QStringLiteral("Cancel"), Icons::cancel(Qt::white), card);
    auto *save = whiteTextButton(QStringLiteral("Save"), Icons::done(Qt::white), card);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    dialog->setContent(card);
    // These codes belong to this dialog alone: 1 is Cancel here but EDIT in the row-action dialog.
    // Only 2 goes on to the update.
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->close(1); });
    connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->close(2); });
    dialog->open();
    const int result = co_await dialog->waitClosed();
    if (!self || result != 2)
        co_return;
    // An emptied field keeps the old name.
    if (!pending->isEmpty() && *pending != line.productName)
        m_provider.updateProductName(int(cartNo()), line.catelogId, *pending);
}

ProductCartList::ProductInCart::ProductInCart(Database &store, qint64 cartNo, QWidget *parent)
    : CartLinesView(store, cartNo, parent)
{
    watch();
}

// No handlers are connected here, so unlike the counter's rows these cannot open a dialog or
// change the cart.
QWidget *ProductCartList::ProductInCart::makeRow(const ProductTableData &line)
{
    return new CartLineRow(line, false);
}
