/*
 * Draws the cart chooser, with a tile for each of carts 1 to 5 and a column of table carts
 * numbered from 100, and opens the billing screen on the cart that is tapped. The tiles are made
 * in rebuild(), which runs at construction, at each show and when the provider changes while the
 * chooser is visible; it leaves them alone if the table count and the customers are the same.
 * Lines, counts and totals follow the store by themselves. A tap puts the cart's stored customer
 * into the provider, then navigates with the categories and printer held in static members.
 */
#include "cartscreen.h"

#include "billingpageprovider.h"
#include "billingposscreen.h"
#include "cartcells.h"
#include "countercontrols.h"
#include "exitconfirmation.h"
#include "drawermenu.h"
#include "productincart.h"

#include "backend/shopsession.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/dialogcard.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/subtotalview.h"
#include "shell/icons.h"
#include "shell/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {
const QString returnRed = QStringLiteral("#E53935");
const QString saleLime = Theme::card.name();

// The colour of a table tile follows its cart's lines.
class TableTile : public CartWidget
{
public:
    // Table n is cart 99 + n, so table 1 is cart 100 and cannot collide with carts 1 to 5.
    TableTile(int tableNumber, Database &store, std::function<void()> onTap, QWidget *parent)
        : CartWidget(99 + tableNumber, std::move(onTap), parent)
    {
        setFixedHeight(50);
        auto *column = new QVBoxLayout(this);
        auto *label = new QLabel(QString::number(tableNumber), this);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        m_lines = store.watchAllCartProduct(cartNo());
        m_lines->subscribe(this, [this](const std::vector<ProductTableData> &lines) {
            m_busy = !lines.empty();
            paintBusy();
        });
        // Gives the tile a colour even if no answer has come yet; m_busy starts true, so that
        // colour is green.
        paintBusy();
    }

    bool busy() const { return m_busy; }

private:
    void paintBusy()
    {
        setStyleSheet(QStringLiteral("background: %1; border: 1px solid #CCCCCC;")
                          .arg(m_busy ? QStringLiteral("#66BB6A") : QStringLiteral("white")));
    }

    // Until the store has answered, the tile counts one line.
    bool m_busy = true;
    std::shared_ptr<LiveQuery<std::vector<ProductTableData>>> m_lines;
};

// The row of tiles is wider than most screens and no taller than the window: the plain mouse
// wheel moves it sideways, as a horizontal wheel or shift + wheel does.
class CartRowScroll : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *across = horizontalScrollBar();
        // A vertical maximum of 0 means there is nothing to scroll up or down. Once the content is
        // taller than the view, the wheel scrolls it the normal way.
        if (verticalScrollBar()->maximum() == 0 && across->maximum() > 0) {
            QCoreApplication::sendEvent(across, event);
            return;
        }
        QScrollArea::wheelEvent(event);
    }
};

QString cartLabel(int cartNo)
{
    return cartNo == 5 ? QStringLiteral("Return Cart") : QStringLiteral("Cart %1").arg(cartNo);
}
}

// Nothing is awaited here, so the work is done by the time the call returns. If the restore
// throws, the old session stays and no listener is told.
QCoro::Task<> CartScreenViewModel::setShopData()
{
    m_session = ShopSession::restore();
    notifyListeners();
    co_return;
}

CartScreen::CartScreen(BillingPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_model(new CartScreenViewModel(this))
{
    // Lets the chooser take the keyboard focus, which it needs to receive Escape in
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("Shopping Cart"));
    bar->addAction(QStringLiteral("\u2630"), [this] { setDrawerOpen(!m_drawer->isVisible()); });
    column->addWidget(bar);

    auto *below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    m_drawer = new DrawerView(this);
    m_drawer->hide();
    below->addWidget(m_drawer);
    auto *scroll = new CartRowScroll(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The bar shows that more carts lie to the right.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rowScroll = scroll;
    m_row = new QWidget;
    m_rowHolder = new QVBoxLayout(m_row);
    m_rowHolder->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_row);
    below->addWidget(scroll, 1);
    column->addLayout(below, 1);

    std::printf("currectDirectory = %s\n", qPrintable(QDir::currentPath()));
    // Connected before setShopData() starts below: that task notifies before it returns, and a
    // later connection would miss it.
    connect(m_model, &StateHolder::changed, this, [this] {
        m_drawer->setSession(m_model->session() ? &*m_model->session() : nullptr);
    });
    // Beneath a counter the tiles wait for the chooser to show again: the customer typed there
    // is stored with each key.
    connect(&m_provider, &StateHolder::changed, this, [this] {
        if (isVisible())
            rebuild();
    });
    // The first call always builds: m_builtFor is still empty, while the compared text holds at
    // least its five separators. tiles() and tileUser() rely on this, as they use m_tiles without
    // a null check.
    rebuild();
    Async::startGuarded(m_model->setShopData());
    // After the first frame, so that the picker opens over a drawn chooser.
    QTimer::singleShot(0, this, [this] { callForNetworkAndPrinter(); });
}

CartScreen::~CartScreen()
{
    // The picker lies over the window: it must not outlive the chooser (a logout, say).
    if (m_printerPicker)
        m_printerPicker->close(0);
}

void CartScreen::callForNetworkAndPrinter()
{
    Async::startGuarded(getShopCategory());
    Async::startGuarded(getContectedPrinter());
}

QCoro::Task<> CartScreen::getShopCategory()
{
    const LoginResponse session = ShopSession::restore();
    // Checked before either list is written, so a record without categories leaves the lists of an
    // earlier load in place.
    if (!session.category || !session.category->records)
        throw PosError(QStringLiteral("The session record carries no categories"));
    categoryList = *session.category->records;
    CATRGORY_WHOLE_LIST = categoryList;
    co_return;
}

// Offers one button per system printer and waits until the dialog closes. After the wait it
// touches only its own locals and a static member, so it can still finish when the destructor has
// closed the picker and the chooser is gone.
QCoro::Task<> CartScreen::getContectedPrinter()
{
    auto *dialog = new OverlayDialog(this);
    auto *card = new DialogCard;
    card->setTitle(QStringLiteral("Select printer to print receipt"));
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    // Shared between this task and the click handlers, each of which holds its own reference.
    auto choice = std::make_shared<std::optional<QString>>();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (const QString &name : printers) {
        auto *button = new QPushButton(name, list);
        button->setObjectName(name);
        column->addWidget(button);
        // The name is stored before the dialog closes, because the waiting task reads it as soon
        // as the wait ends.
        connect(button, &QPushButton::clicked, dialog, [dialog, choice, name] {
            *choice = name;
            dialog->close(1);
        });
    }
    if (printers.isEmpty())
        column->addWidget(new QLabel(QStringLiteral("No printer found"), list));
    card->setBody(list);
    dialog->setContent(card);
    m_printerPicker = dialog;
    dialog->open();
    co_await dialog->waitClosed();
    // Closing without a pick leaves the choice empty, and this then also clears the printer picked
    // at an earlier opening.
    chosenPrinter = *choice;
    std::printf("%s\n", chosenPrinter ? "Printer_connected" : "Printer_not_connected");
}

// Carts 1 to 5 have a preference each, such as "cart_3"; a table is looked up by its cart number,
// so table 7 is under "106". Numbers from 6 to 99, and those below 1, belong to neither group and
// give an empty text.
QString CartScreen::keptCustomer(int cartNo)
{
    if (cartNo >= 1 && cartNo <= 5)
        return Preferences::instance().getString(QStringLiteral("cart_%1").arg(cartNo), QString());
    if (cartNo > 99) {
        const QJsonObject tables = BillingPageProvider::tableMobiles();
        const QString key = QString::number(cartNo);
        // A table without an entry just has no customer; only an entry of the wrong type is an
        // error.
        if (tables.contains(key)) {
            if (!tables.value(key).isString())
                throw PosError(QStringLiteral("The table's customer number is not a text"));
            return tables.value(key).toString();
        }
    }
    return QString();
}

// Sets the provider's customer and resets its checkout figures whether or not the read succeeds; a
// failure is also reported and thrown on. It awaits nothing, and openCart() depends on that.
QCoro::Task<QString> CartScreen::getSavedScreenData(int cartNo)
{
    QString mobile;
    try {
        mobile = keptCustomer(cartNo);
    } catch (...) {
        const QString trace = exceptionText(std::current_exception()) + u'\n'
            + CrashReport::currentStackTrace();
        CrashReport::send(trace);
        // The counter opens on this cart all the same: never with the customer of the cart
        // opened before.
        m_provider.setUserMobile(QString());
        m_provider.resetChakoutFromCart();
        throw PosError(trace);
    }
    m_provider.setUserMobile(mobile);
    m_provider.resetChakoutFromCart();
    co_return mobile;
}

QCoro::Task<bool> CartScreen::onBackPressed()
{
    co_return co_await confirmExit(this);
}

void CartScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The screen is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, whereas captures would die with this temporary lambda. It is a QPointer, tested again
    // after the wait, since the chooser may be destroyed while the question is open.
    Async::startGuarded([](QPointer<CartScreen> screen) -> QCoro::Task<> {
        const bool mayLeave = co_await screen->onBackPressed();
        if (mayLeave && screen)
            Navigator::of(screen).pop();
    }(QPointer<CartScreen>(this)));
}

// Also catches up on provider changes that came while the chooser was hidden, which the handler in
// the constructor skips.
void CartScreen::showEvent(QShowEvent *event)
{
    // The counter's back arrow stores its cart's customer without a word to the holder.
    rebuild();
    QWidget::showEvent(event);
}

void CartScreen::openCart(int cartNo)
{
    // This task runs to its end before the next statement, so the provider already holds the
    // cart's customer when the counter is pushed. If it fails, the counter still opens, with an
    // empty customer.
    Async::startGuarded([](CartScreen *screen, int cart) -> QCoro::Task<> {
        co_await screen->getSavedScreenData(cart);
    }(this, cartNo));
    BillingPosArguments arguments;
    arguments.cartNo = cartNo;
    arguments.categoryList = categoryList;
    arguments.printer = chosenPrinter;
    Navigator::of(this).pushNamed(QStringLiteral("/billing_screen"), QVariant::fromValue(arguments));
}

void CartScreen::setDrawerOpen(bool open)
{
    m_drawer->setVisible(open);
}

std::vector<CartWidget *> CartScreen::tiles() const
{
    // The search is recursive, so it finds the table tiles inside their scroll area as well as the
    // five cart tiles. Starting at m_tiles leaves out replaced tiles that still await deletion.
    const auto found = m_tiles->findChildren<CartWidget *>();
    return {found.begin(), found.end()};
}

QString CartScreen::tileUser(int cartNo) const
{
    auto *label = m_tiles->findChild<QLabel *>(QStringLiteral("user%1").arg(cartNo));
    // Table carts have no such label, so they give an empty text, as an unknown number does.
    return label ? label->text() : QString();
}

bool CartScreen::tableTileBusy(int tableNumber) const
{
    for (CartWidget *tile : tiles()) {
        // The cast holds because tiles numbered above 99 are made only as TableTile; it needs a
        // tableNumber of at least 1. A table without a tile counts as not busy.
        if (tile->cartNo() == 99 + tableNumber)
            return static_cast<TableTile *>(tile)->busy();
    }
    return false;
}

void CartScreen::rebuild()
{
    // Only what the tiles show: the table count and the customers the carts hold. A save or a
    // cancelled bill forgets its cart's customer and tells the holder, which brings us here.
    QString shows = m_provider.nooftable();
    // The separators keep the position of each customer: 12 tables and customer 555 on cart 2 give
    // "12||555|||", and the same customer on cart 3 gives a different text.
    for (int cart = 1; cart <= 5; ++cart)
        shows += u'|' + keptCustomer(cart);
    if (shows == m_builtFor)
        return;
    m_builtFor = shows;
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. The widget is hidden at once and deleted later, because a tap handler of an old
    // tile could still be running.
    while (QLayoutItem *item = m_rowHolder->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_tiles = new QWidget(m_row);
    auto *tilesRow = new QHBoxLayout(m_tiles);
    for (int cart = 1; cart <= 5; ++cart)
        tilesRow->addWidget(cartTile(cart));
    tilesRow->addWidget(tableColumn());
    tilesRow->addStretch();
    m_rowHolder->addWidget(m_tiles);
}

QWidget *CartScreen::cartTile(int cartNo)
{
    Database &store = m_provider.cartStore();
    // Made without a parent; the layout in rebuild() adopts it.
    auto *tile = new CartWidget(cartNo, [this, cartNo] { openCart(cartNo); });
    tile->setFixedWidth(400);
    tile->setObjectName(QStringLiteral("cartTile%1").arg(cartNo));
    const QString colour = cartNo == 5 ? returnRed : saleLime;
    // The rule names the tile by its object name so that the border is not repeated on the child
    // widgets.
    tile->setStyleSheet(QStringLiteral("#cartTile%1 { border: 1px solid #BBBBBB; background: white; }").arg(cartNo));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QFrame(tile);
    head->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    auto *headRow = new QHBoxLayout(head);
    auto *cartIcon = new QLabel(head);
    cartIcon->setObjectName(QStringLiteral("cartIcon%1").arg(cartNo));
    cartIcon->setPixmap(Icons::shoppingCart(Qt::black).pixmap(20, 20));
    headRow->addWidget(cartIcon);
    headRow->addWidget(new QLabel(cartLabel(cartNo), head));
    headRow->addStretch();
    headRow->addWidget(new QLabel(QStringLiteral("User:"), head));
    // A fixed text read at build time. It changes only when rebuild() replaces the tile, which is
    // why the customers are part of what rebuild() compares.
    auto *userLabel = new QLabel(keptCustomer(cartNo), head);
    // tileUser() finds the label by this name.
    userLabel->setObjectName(QStringLiteral("user%1").arg(cartNo));
    headRow->addWidget(userLabel);
    column->addWidget(head);

    column->addLayout(CounterControls::columnTitles({"QTY", "MRP", "SP", "TOTAL"}, tile, false));
    auto *preview = new ProductCartList::ProductInCart(store, cartNo, tile);
    // Lets presses on the lines fall through to the tile, so that a tap there opens the cart too.
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(preview, 1);

    auto *bottom = new QFrame(tile);
    bottom->setFixedHeight(60);
    bottom->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(new QLabel(QStringLiteral("\u25A3\nView"), bottom));
    auto *products = new QVBoxLayout;
    products->addWidget(new QLabel(QStringLiteral("Products"), bottom), 0, Qt::AlignCenter);
    products->addWidget(new ProductCountView(store, cartNo, bottom));
    bottomRow->addLayout(products);
    auto *total = new QVBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total"), bottom), 0, Qt::AlignCenter);
    // The total's callback holds a guarded pointer, so a value that arrives after the provider is
    // destroyed is dropped.
    QPointer<BillingPageProvider> holder(&m_provider);
    total->addWidget(new SubTotalView(store, cartNo, [holder](double value) {
        if (holder)
            holder->setTotal(value);
    }, bottom));
    bottomRow->addLayout(total);
    column->addWidget(bottom);
    return tile;
}

QWidget *CartScreen::tableColumn()
{
    auto *column = new QWidget;
    column->setFixedWidth(200);
    auto *outer = new QVBoxLayout(column);
    outer->addWidget(new QLabel(QStringLiteral("  Tables Cart"), column));
    // Up to 27 tables: the column scrolls by itself rather than making the whole row taller
    // than the window.
    auto *scroll = new QScrollArea(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tilesHolder = new QWidget;
    auto *list = new QVBoxLayout(tilesHolder);
    list->setContentsMargins(0, 0, 0, 0);
    // An empty or non-numeric count converts to 0, which leaves the column with its heading and no
    // tiles.
    const int tables = m_provider.nooftable().toInt();
    for (int n = 1; n <= tables; ++n) {
        auto *tile = new TableTile(n, m_provider.cartStore(), [this, n] { openCart(99 + n); }, tilesHolder);
        list->addWidget(tile);
    }
    list->addStretch();
    scroll->setWidget(tilesHolder);
    // Has to follow setWidget(), which switches the widget's background filling on.
    tilesHolder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    return column;
}
