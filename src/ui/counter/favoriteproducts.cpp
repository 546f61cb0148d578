/*
 * Edits the favourite products as lines of a scratch cart in the cart store, which scanning,
 * picking, deleting, reordering and saving all work on. The constructor wires the shared frame to
 * these methods and starts loading the stored list. The pick list and the flag that shows it live
 * in the favourites provider, and refresh copies both to the widgets. Changing the products
 * notifies, changing the flag does not, so the flag is set first or refresh is called afterwards.
 * Methods that wait hold a QPointer and check it before touching the screen again.
 */
#include "favoriteproducts.h"

#include "billingpageprovider.h"
#include "cartcells.h"
#include "countercontrols.h"
#include "favoritepageprovider.h"
#include "productsearchlist.h"
#include "scankeyfilter.h"
#include "scratchlistframe.h"

#include "backend/backendrefusal.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "scanning/countercart.h"
#include "scanning/pacedsearch.h"
#include "scanning/counterlookup.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/icons.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/theme.h"
#include "shell/writeguard.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString rowMime = QStringLiteral("application/x-velno-favourite-row");

// A favourite row that can be dragged to another place in the list.
class FavouriteRow : public QFrame
{
public:
    // The index is the row's place when it was built and travels in the drag as the source
    // position, so rows have to be built anew after a reorder.
    FavouriteRow(int index, QWidget *parent = nullptr) : QFrame(parent), m_index(index) {}

protected:
    // Not passing the press on to QFrame leaves it accepted, so the moves that follow come to this
    // row and not to its parent.
    void mousePressEvent(QMouseEvent *event) override { m_pressedAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A drag begins once the left button is held and the pointer has gone far enough. With a
        // start distance of 10, a move of 4 across and 3 down counts 7 and starts nothing; 8 and 3
        // count 11 and start the drag.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - m_pressedAt).manhattanLength()
                < QApplication::startDragDistance())
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setData(rowMime, QByteArray::number(m_index));
        drag->setMimeData(data);
        drag->setPixmap(grab());
        drag->exec(Qt::MoveAction);
    }

private:
    int m_index;
    QPoint m_pressedAt;
};

// The favourite record saved for a line of the list.
ProductFav favouriteOf(const ProductTableData &line)
{
    ProductFav f;
    f.productCatelogId = line.catelogId;
    f.productName = line.productName;
    f.categoryId = line.categoryId;
    f.barcode = line.barcode;
    f.shopId = line.shopId;
    f.openStock = line.openStock;
    f.gstPercent = line.gstPercent;
    f.weight = line.weight;
    f.rouge = line.rouge;
    f.measureUnit = line.measureUnit;
    f.price = Comman::numberText(line.price);
    f.sellingPrice = Comman::numberText(line.sellingPrice);
    f.purchaseprice = Comman::numberText(line.purchasePrice);
    f.discount = Comman::numberText(line.discount);
    f.quantity = Comman::numberText(line.quantity);
    f.isMeasurable = line.openStock;
    f.alertOnProductQuantity = QStringLiteral("0");
    f.homeDelivery = QString();
    f.IsActive = QString();
    f.isAdded = QString();
    return f;
}


// Opens the card at once. The cashier can't dismiss it, so the caller has to close it after the
// wait, on failure too. A range of 0 to 0 makes the bar show activity without an end value.
OverlayDialog *progressDialog(QWidget *context, const QString &text)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setDismissible(false);
    auto *card = new QFrame;
    card->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    auto *row = new QHBoxLayout(card);
    auto *spinner = new QProgressBar(card);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(60);
    row->addWidget(spinner);
    row->addWidget(new QLabel(text, card));
    dialog->setContent(card);
    dialog->open();
    return dialog;
}
}

FavoriteProducts::FavoriteProducts(BillingPageProvider &provider, FavoritePageProvider &favorites,
                                   QWidget *parent, ScanKeyBuffer::Clock scanClock)
    : QWidget(parent),
      m_provider(provider),
      m_favorites(favorites),
      m_buffer(new ScanKeyBuffer(std::move(scanClock), this))
{
    m_frame = ScratchList::build(
        this, QStringLiteral("Favorite Products"), m_buffer,
        [this](const QString &code) { Async::startGuarded(scanProduct(code)); },
        [this](const BillingPage::Products &p) { pickProduct(p); }, [this] { Async::startGuarded(save()); });
    QVBoxLayout *listColumn = m_frame.listColumn;
    m_list = new ProductInCart(m_provider, m_frame.listPage);
    listColumn->addWidget(m_list, 1);

    // The search waits while the field's keys come at a scanner's pace: a code scanned into
    // the field must not search for its first digits on the way.
    auto *pace = new PacedSearch(m_buffer, [this](const QString &text) { textChangeProductSearchListener(text); }, this);
    connect(m_frame.search, &QLineEdit::textChanged, pace, &PacedSearch::textChanged);
    connect(&m_favorites, &StateHolder::changed, this, &FavoriteProducts::refresh);
    refresh();
    m_frame.wedge->setFocus();
    Async::startGuarded(hitServerToGetFavoriteProducts());
}

FavoriteProducts::~FavoriteProducts() = default;

// Asks the widgets rather than the provider's flag, since the two can differ between a change of
// the flag and the next refresh.
bool FavoriteProducts::showsPickList() const
{
    return m_frame.body->currentWidget() == m_frame.pickList;
}

void FavoriteProducts::refresh()
{
    m_frame.pickList->setProducts(m_favorites.productSearchList());
    m_frame.body->setCurrentWidget(m_favorites.showSearchList() ? static_cast<QWidget *>(m_frame.pickList) : m_frame.listPage);
}

QCoro::Task<> FavoriteProducts::hitServerToGetFavoriteProducts()
{
    QPointer<FavoriteProducts> self(this);
    const FavoriteProductsResponse reply = co_await CounterLookup::favouritesForUpdate(this);
    if (!self)
        co_return;
    // No list at all counts as a failed load, and the message carries the callback for closing the
    // screen. An empty list is a valid answer and leaves the scratch cart as it was.
    if (!reply.products) {
        auto dialog = Comman::showMyDialogOneButton(ScratchList::closeScreen(self), this,
                                                    QStringLiteral("Try again after some time"),
                                                    QStringLiteral("Error"));
        co_await std::move(dialog);
        co_return;
    }
    if (reply.products->empty())
        co_return;
    Database &store = m_provider.cartStore();
    // Lines left from an earlier visit would otherwise stand beside the loaded ones. The
    // favourites then go in one by one in the reply's order.
    store.deleteProductInCart(cartNumber);
    for (const ProductFav &favourite : *reply.products)
        store.insertProductEntries(CounterCart::lineFromFavourite(favourite, cartNumber));
}

QCoro::Task<> FavoriteProducts::productExists()
{
    return ScratchList::showProductExists(this);
}

// The code is taken by value: the coroutine can outlive the call that passed it, so a reference
// could dangle after the wait.
QCoro::Task<> FavoriteProducts::scanProduct(QString code)
{
    QPointer<FavoriteProducts> self(this);
    auto lookup = ScratchList::lookUpScan(this, m_provider, code);
    const std::optional<std::vector<BillingPage::Products>> answer = co_await std::move(lookup);
    if (!answer || !self)
        co_return;
    const std::vector<BillingPage::Products> &found = *answer;
    // One match becomes a line unless its catalogue id is listed already, several open the pick
    // list, and none changes nothing beyond focus and redraw.
    if (found.size() == 1) {
        const BillingPage::Products &product = found.front();
        if (!m_provider.getProductById(cartNumber, product.productCatelogId).empty()) {
            co_await productExists();
            co_return;
        }
        m_provider.cartStore().insertProductEntries(CounterCart::lineFromProduct(product, cartNumber));
    } else if (found.size() > 1) {
        m_favorites.setShowSearchList(true);
        m_favorites.setProductSearchList(found);
    }
    m_frame.wedge->setFocus();
    refresh();
}

void FavoriteProducts::textChangeProductSearchListener(const QString &text)
{
    ScratchList::onSearchText(
        text, [this](QString tail, QString name) { Async::startGuarded(searchByNameProduct(tail, name)); },
        [this] {
            m_favorites.setShowSearchList(false);
            m_favorites.setProductSearchList({});
        });
}

QCoro::Task<> FavoriteProducts::searchByNameProduct(QString barcodeTail, QString name)
{
    QPointer<FavoriteProducts> self(this);
    // Shows the pick list before the answer is in, with the products it held so far; the flag does
    // not notify, hence the refresh.
    m_favorites.setShowSearchList(true);
    refresh();
    const auto found = co_await CounterLookup::search(this, barcodeTail, name);
    if (!self)
        co_return;
    if (!found.empty())
        m_favorites.setProductSearchList(found);
    refresh();
}

void FavoriteProducts::pickProduct(const BillingPage::Products &product)
{
    // A pick arrives through a plain callback with no task around it to catch a failing store
    // call, so errors are reported here instead of escaping into the event loop.
    try {
        const bool listed = !m_provider.getProductById(cartNumber, product.productCatelogId).empty();
        if (!listed) {
            m_provider.cartStore().insertProductEntries(
                CounterCart::lineFromProduct(product, cartNumber, CounterCart::OfferFlag::DefaultNo));
        }
        // The pick list closes in both cases, so the message about a listed product appears over
        // the favourite list.
        onProductItemClick();
        if (listed)
            Async::startGuarded(productExists());
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}

void FavoriteProducts::onProductItemClick()
{
    // Clearing a filled field sends textChanged, which leads to the search listener and its
    // closing of the pick list. An empty field sends nothing on clear(), for example when a scan
    // with two matches opened the list, so the provider is reset directly.
    if (!m_frame.search->text().isEmpty()) {
        m_frame.search->clear();
    } else {
        m_favorites.setShowSearchList(false);
        m_favorites.setProductSearchList({});
    }
    refresh();
}

QCoro::Task<> FavoriteProducts::save()
{
    QPointer<FavoriteProducts> self(this);
    const auto lines = m_provider.cartStore().getAllCartProduct(cartNumber);
    // Nothing is sent for an empty list, so the removal of the last favourite can't be saved from
    // here.
    if (lines.empty()) {
        Comman::showSnackBar(this, QStringLiteral("Favarite products list shod not empty"));
        co_return;
    }
    std::vector<ProductFav> favourites;
    for (const ProductTableData &line : lines)
        favourites.push_back(favouriteOf(line));
    QPointer<OverlayDialog> progress = progressDialog(this, QStringLiteral("Processing your request"));
    // The status stays 0 if the call throws, which leads to the failure answer below. The
    // exception is carried out of the handler because co_await is not allowed inside one.
    int status = 0;
    std::exception_ptr error;
    try {
        status = co_await CounterLookup::saveFavourites(this, favourites);
    } catch (...) {
        error = std::current_exception();
    }
    if (progress)
        progress->close(0);
    // No reply in time: the list may have been stored; storing the same list again does no harm.
    if (WriteOutcome::tellIfUnknown(error, self, nullptr, QStringLiteral("the favourite products were saved"),
                                    QStringLiteral("Open Favorite Products again to see the list the server holds."),
                                    QStringLiteral("Favourites save: ")))
        co_return;
    // Any other failure is reported, then answered like a refused save so the cashier can try again.
    if (error)
        ErrorLog::logToFile(exceptionText(error));
    if (!self)
        co_return;
    // 200 alone counts as saved and brings a dialog with the callback for closing the screen.
    // Another status or an exception gets a dialog without one, and the lines stay in the scratch
    // cart for a new try.
    if (status == 200) {
        // The counter's ★ panel reads the list from the shop's data at its next opening.
        auto dialog = Comman::showMyDialogOneButton(ScratchList::closeScreen(self), this,
                                                    QStringLiteral("Your update has been saved"),
                                                    QStringLiteral("Favorite Product update"));
        co_await std::move(dialog);
    } else {
        auto dialog = Comman::showMyDialogOneButton(Comman::Callback(), this,
                                                    withRefusalWords(QStringLiteral("Try agian!"), error),
                                                    QStringLiteral("Error"));
        co_await std::move(dialog);
    }
}

FavoriteProducts::ProductInCart::ProductInCart(BillingPageProvider &provider, QWidget *parent)
    : CartLinesView(provider.cartStore(), FavoriteProducts::cartNumber, parent), m_provider(provider)
{
    setAcceptDrops(true);
    watch();
}

QWidget *FavoriteProducts::ProductInCart::makeRow(const ProductTableData &line)
{
    // The row count before this row joins serves as its index: the third row built gets 2. Rows
    // must be built in line order, since moveRow takes the number as a position in lines().
    auto *row = new FavouriteRow(rowCount());
    row->setObjectName(QStringLiteral("favouriteRow"));
    row->setStyleSheet(QStringLiteral("#favouriteRow { background: white; border: 1px solid #DDDDDD; }"));
    auto *column = new QVBoxLayout(row);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(line.productName, row));
    head->addStretch();
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setIcon(Icons::close());
    head->addWidget(remove);
    head->addWidget(new QLabel(MoneyFormat::quantityText(line.stock), row));
    column->addLayout(head);
    auto *values = new QHBoxLayout;
    const double weight = Comman::tryParseDouble(line.weight).value_or(1);
    auto *qty = new ProductQtyView(line.openStock, line.needQuantity, line.measureUnit, row);
    auto *mrp = new ProductMrpView(line.openStock, weight, line.price, line.measureUnit, row);
    auto *sp = new ProductMrpView(line.openStock, weight, line.sellingPrice, line.measureUnit, row);
    for (QWidget *cell : std::initializer_list<QWidget *>{qty, mrp, sp})
        values->addWidget(cell, 1, Qt::AlignCenter);
    values->addWidget(ScratchList::valueLabel(MoneyFormat::amountText(line.purchasePrice), row), 1);
    values->addWidget(ScratchList::valueLabel(line.gstPercent, row), 1);
    values->addWidget(ScratchList::valueLabel(MoneyFormat::amountText(line.total), row), 1);
    column->addLayout(values);
    // The id is copied because `line` may be gone by the time of the click, and deletion goes by
    // id, not by position. With the row as context, the connection ends when the row does.
    connect(remove, &QToolButton::clicked, row, [this, id = line.catelogId] {
        m_provider.deleteSingleProduct(FavoriteProducts::cartNumber, id);
    });
    return row;
}

void FavoriteProducts::ProductInCart::moveRow(int from, int to)
{
    std::vector<ProductTableData> reordered = lines();
    // Equal positions, or one out of range such as the -1 that a drop on an empty list gives,
    // leave the store untouched.
    if (from < 0 || from >= int(reordered.size()) || to < 0 || to >= int(reordered.size()) || from == to)
        return;
    // Step by step, as the list view moves the row: the others keep their order.
    const int step = from < to ? 1 : -1;
    // Moving 0 to 2 in A B C D swaps to B A C D, then to B C A D.
    for (int i = from; i != to; i += step)
        std::swap(reordered[size_t(i)], reordered[size_t(i + step)]);
    // Inserting in the new order is what stores the move, so the cart is emptied and refilled as a
    // whole from the copy taken above.
    store().deleteProductInCart(FavoriteProducts::cartNumber);
    for (const ProductTableData &line : reordered)
        store().insertProductEntries(line);
}

void FavoriteProducts::ProductInCart::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(rowMime))
        event->acceptProposedAction();
}

void FavoriteProducts::ProductInCart::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(rowMime))
        event->acceptProposedAction();
}

void FavoriteProducts::ProductInCart::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(rowMime))
        return;
    const int from = event->mimeData()->data(rowMime).toInt();
    // The content widget's coordinates include the scroll offset, so they compare with the rows'
    // geometry.
    const QPoint at = widget()->mapFrom(this, event->position().toPoint());
    // A drop below the rows goes to the end. With three rows 40 high and no gaps the bottoms are
    // 39, 79 and 119: y 50 gives row 1, y 200 keeps row 2.
    int to = rowCount() - 1;
    for (int i = 0; i < rowCount(); ++i) {
        if (at.y() < row(i)->geometry().bottom()) {
            to = i;
            break;
        }
    }
    event->acceptProposedAction();
    moveRow(from, to);
}
