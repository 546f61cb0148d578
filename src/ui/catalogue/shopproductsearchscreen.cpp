/*
 * Three lookups, by typed name, by the tail of a barcode and by a scanned code, feed one shared
 * product list that the table mirrors. A search hands its answer to ProductSearchProvider, whose
 * changed signal runs redraw, so no search writes to the table itself. Typed and scanned searches
 * draw numbers from the same m_generation, and an answer is dropped when a newer search has drawn
 * one since. The row buttons work on the same list, delete by product id, edit and labels by row
 * number. After a successful delete, or once a screen opened from a row has closed, leave empties
 * the list and pops this screen.
 */
#include "shopproductsearchscreen.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "shell/featureregistry.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/productforms.h"
#include "catalogue/productsearchprovider.h"
#include "common/async.h"
#include "common/errors.h"
#include "counter/scankeyfilter.h"
#include "labels/barcodeprint.h"
#include "scanning/countercart.h"
#include "scanning/pacedsearch.h"
#include "shell/commandialogs.h"
#include "shell/edittextwithvalue.h"
#include "shell/navigator.h"
#include "shell/textcontroller.h"
#include "shell/theme.h"
#include "shell/zandrelapp.h"
#include "shell/writeguard.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A missing value shows as the word null in its cell, while a value that is present but empty
// leaves the cell empty.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

// A product of the search as the edit screen's list record.
ShopProductInfoModel::Records recordOf(const BillingPage::Products &p)
{
    // The two record types meet in their JSON form, so a field carries over only where both sides
    // use the same key for it.
    return Json::read<ShopProductInfoModel::Records>(Json::write(p));
}
}

const QString ShopProductSearchScreen::notInCatalogueText =
    QStringLiteral("No product with barcode %1 in the catalogue.");
// Both places are filled by one two-argument arg call, so a percent sign followed by a digit in a
// product name is not taken for a place marker.
const QString ShopProductSearchScreen::inactiveText =
    QStringLiteral("%1 (barcode %2) is inactive: Product Info's Inactive tab makes it active.");

// m_pace is built from m_buffer, so the class must keep m_buffer declared before it: members are
// initialised in the order of their declaration, whatever the order of this list.
ShopProductSearchScreen::ShopProductSearchScreen(std::optional<ProductSearchPageArgument> argument, QWidget *parent,
                                                 ScanKeyBuffer::Clock scanClock)
    : QWidget(parent),
      m_search(new TextController(this)),
      m_buffer(new ScanKeyBuffer(std::move(scanClock), this)),
      m_pace(new PacedSearch(m_buffer, [this](const QString &text) { textChangeProductSearchListener(text); }, this))
{
    auto *back = new QToolButton(this);
    back->setText(QStringLiteral("\u2190"));
    connect(back, &QToolButton::clicked, this, [this] { Navigator::of(this).pop(); });
    m_field = new EditTextWithValue({}, QString(), QStringLiteral("Enter Product Name at leat 3 char/ Barcode last 5 digit"), 4,
                                    m_search, QList<InputFilter>{}, false, this);
    ScanKeyFilter::takesCodes(m_field);
    // The search waits while the field's keys come at a scanner's pace: a code scanned into
    // the field must not search for its first five digits on the way.
    connect(m_search, &TextController::changed, this, [this] { m_pace->textChanged(m_search->text()); });
    // Takes the focus out of the search field and gives it to the screen, for which the key filter
    // below is set up.
    auto *focus = new QToolButton(this);
    focus->setText(QStringLiteral("Scan"));
    connect(focus, &QToolButton::clicked, this, [this] { setFocus(); });
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 8, 8, 4);
    top->addWidget(back);
    top->addWidget(m_field, 1);
    top->addWidget(focus);

    const QString rupee = QStringLiteral("(\u20B9)");
    // redraw depends on this order: it pushes the cells of a row in the same sequence and puts the
    // buttons into column 7, which is Action when counted from 0.
    m_table = new CatalogueTable({{QStringLiteral("Product Name"), 2},
                                {QStringLiteral("Category Name"), 2},
                                {QStringLiteral("Stock"), 1},
                                {QStringLiteral("MRP") + rupee, 1, true},
                                {QStringLiteral("SP") + rupee, 1, true},
                                {QStringLiteral("PP") + rupee, 1, true},
                                {QStringLiteral("Active"), 1},
                                {QStringLiteral("Action"), 1, true}},
                               this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    setFocusPolicy(Qt::StrongFocus);

    new ScanKeyFilter(this, m_buffer);
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this,
            [this](const QString &code) { Async::startGuarded(scanProduct(code)); });
    connect(&catalogueRegistry().get<ProductSearchProvider>(), &StateHolder::changed, this, [this] { redraw(); });
    // The provider may already hold products from before this screen, and no change signal comes
    // for those, so the first drawing is done by hand.
    redraw();
    if (argument) {
        const QString code = argument->barcode;
        // The route's code is looked up on the next turn of the event loop, when the constructor
        // has returned. With the screen as context, the timer does nothing if the screen is gone
        // by then.
        QTimer::singleShot(0, this, [this, code] { Async::startGuarded(scanProduct(code)); });
    }
}

void ShopProductSearchScreen::redraw()
{
    const auto &list = catalogueRegistry().get<ProductSearchProvider>().productSearchList();
    std::vector<QStringList> rows;
    for (const BillingPage::Products &p : list)
        rows.push_back({p.productName, ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList, p.categoryId),
                        orNull(p.quantity), ProductListTab::money(p.price), ProductListTab::money(p.sellingPrice),
                        ProductListTab::money(p.purchaseprice), orNull(p.IsActive), QString()});
    // The rows have to be in place before the loop below puts a button widget into each of them.
    m_table->setRows(rows);
    for (int i = 0; i < int(list.size()); ++i) {
        const QString id = list[std::size_t(i)].productCatelogId;
        auto *actions = new QWidget;
        auto *h = new QHBoxLayout(actions);
        h->setContentsMargins(2, 0, 2, 0);
        h->setSpacing(2);
        // Capturing by reference holds here because add is called only within this pass of the
        // loop. The run handlers live on in the buttons, so they copy what they need.
        auto add = [&](const QString &glyph, const QString &tip, std::function<void()> run) {
            auto *b = new QToolButton(actions);
            b->setText(glyph);
            b->setToolTip(tip);
            connect(b, &QToolButton::clicked, this, std::move(run));
            h->addWidget(b);
        };
        // Delete keeps the id itself and so means this product whatever happens to the list. Edit
        // and labels keep the row number and read the list at the click, which is why both check
        // the range first.
        add(QStringLiteral("\u2716"), QStringLiteral("Delete"), [this, id] { Async::startGuarded(deleteProduct(id)); });
        add(QStringLiteral("\u270E"), QStringLiteral("Edit"), [this, i] { Async::startGuarded(editRow(i)); });
        add(QStringLiteral("\u22EE"), QStringLiteral("Print Barcode"), [this, i] { Async::startGuarded(labelsOfRow(i)); });
        m_table->setCell(i, 7, actions);
    }
}

// A barcode tail goes out as the first argument of the search and a name as the second, with the
// other left empty. Text of any other kind starts no search and leaves the shown rows alone.
void ShopProductSearchScreen::textChangeProductSearchListener(const QString &text)
{
    switch (CounterCart::classifySearch(text)) {
    case CounterCart::SearchKind::BarcodeTail:
        Async::startGuarded(searchProductAtBilling(text, QString()));
        break;
    case CounterCart::SearchKind::Name:
        Async::startGuarded(searchProductAtBilling(QString(), text));
        break;
    default:
        break;
    }
}

// The strings are taken by value because the coroutine outlives the caller's temporaries while it
// waits for the answer.
QCoro::Task<> ShopProductSearchScreen::searchProductAtBilling(QString barcodeTail, QString name)
{
    // If one search draws number 1 and another draws 2 before the first is answered, the first
    // finds m_generation at 2 and ends without touching the list.
    const quint64 generation = ++m_generation;
    QPointer<ShopProductSearchScreen> self(this);
    auto call = CatalogueData::searchProducts(this, barcodeTail, name);
    std::vector<BillingPage::Products> found = co_await std::move(call);
    // A newer search has been started since: its answer, not this one, fills the list.
    if (!self || self->m_generation != generation)
        co_return;
    catalogueRegistry().get<ProductSearchProvider>().setProductSearchList(std::move(found));
}

// One hit opens the edit screen and leaves the list alone, several hits fill the list for the user
// to choose from, and no hit empties it and then asks whether an inactive product holds the code.
QCoro::Task<> ShopProductSearchScreen::scanProduct(QString code)
{
    const quint64 generation = ++m_generation;
    QPointer<ShopProductSearchScreen> self(this);
    // In the local mode the shop file's own product, never the back end's record, whose
    // catalogue id may name another product of the shop file.
    auto call = CatalogueData::scannedProducts(this, code);
    std::vector<BillingPage::Products> found = co_await std::move(call);
    // The pointer is tested before the counter, since m_generation cannot be read once the screen
    // has been destroyed.
    if (!self || self->m_generation != generation)
        co_return;
    if (found.size() == 1) {
        // A scanned hit is passed as the first argument, in the list record's shape, while editRow
        // passes its row as the second. This edit screen is not given to leaveWhenClosed, so
        // closing it does not close the search.
        auto *screen = new EditShopProductInfoScreen(recordOf(found.front()), std::nullopt);
        Navigator::of(self).push(screen);
    } else if (found.size() > 1) {
        catalogueRegistry().get<ProductSearchProvider>().setProductSearchList(std::move(found));
    } else {
        // An earlier search's rows would read as the scanned product's.
        catalogueRegistry().get<ProductSearchProvider>().setProductSearchList({});
        // A product taken off sale is no missing product.
        auto offSale = CatalogueData::inactiveProductOfCode(self, code);
        const std::optional<BillingPage::Products> inactive = co_await std::move(offSale);
        // The second wait needs its own check: a search started during the inactive lookup must
        // not be followed by this scan's message.
        if (!self || self->m_generation != generation)
            co_return;
        Comman::showSnackBar(self, inactive ? inactiveText.arg(inactive->productName, inactive->barcode)
                                            : notInCatalogueText.arg(code));
    }
}

// The list belongs to the provider and not to this screen, so without the emptying the next search
// screen would open with these rows.
void ShopProductSearchScreen::leave()
{
    catalogueRegistry().get<ProductSearchProvider>().setProductSearchList({});
    Navigator::of(this).pop();
}

QCoro::Task<> ShopProductSearchScreen::deleteProduct(QString productCatelogId)
{
    QPointer<ShopProductSearchScreen> self(this);
    int status = 0;
    // Carries the failure out of the catch block: co_await is not allowed inside a handler, so the
    // error dialog has to be awaited after it.
    bool failed = false;
    try {
        ShopProductInfoUpdateModel::Info info;
        info.shopId = ShopSession::restore().shopId;
        info.productCatelogId = productCatelogId;
        auto call = CatalogueData::setProductActive(this, info, QStringLiteral("N"));
        status = co_await std::move(call);
        // Only 204 counts as done; any other status takes the same path to the error dialog as an
        // exception.
        failed = status != 204;
    } catch (...) {
        failed = true;
        // No reply in time: the product may be off already; taking it off again does no harm.
        if (self && WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                                QStringLiteral("the product was taken off"),
                                                QStringLiteral("Search for it again to see whether it is still "
                                                               "active."),
                                                QStringLiteral("Product deactivation: ")))
            co_return;
        // Reached when the failure was not one of unknown outcome, or when the screen has gone and
        // there is nothing left to show a message over.
        Async::reportUncaught(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failed) {
        self->leave();
        co_return;
    }
    // The screen stays, so that the user sees the product was not taken off.
    Comman::Callback done = [] {};
    QString message = QStringLiteral("Unable to update, Try again after some time");
    QString title = QStringLiteral("Error");
    auto dialog = Comman::showMyDialogOneButton(std::move(done), self, std::move(message), std::move(title));
    co_await std::move(dialog);
}

// The list is read at the click, so a row number it no longer reaches does nothing.
QCoro::Task<> ShopProductSearchScreen::editRow(int row)
{
    const auto &list = catalogueRegistry().get<ProductSearchProvider>().productSearchList();
    if (row < 0 || std::size_t(row) >= list.size())
        co_return;
    auto *screen = new EditShopProductInfoScreen(std::nullopt, list[std::size_t(row)]);
    // Connected before the push, so that the closing cannot be missed.
    leaveWhenClosed(screen);
    Navigator::of(this).push(screen);
    co_return;
}

// Works as editRow does: the row is looked up at the click, and the search closes after the labels
// screen.
QCoro::Task<> ShopProductSearchScreen::labelsOfRow(int row)
{
    const auto &list = catalogueRegistry().get<ProductSearchProvider>().productSearchList();
    if (row < 0 || std::size_t(row) >= list.size())
        co_return;
    auto *labels = new BarcodePrint(list[std::size_t(row)]);
    leaveWhenClosed(labels);
    Navigator::of(this).push(labels);
    co_return;
}

void ShopProductSearchScreen::leaveWhenClosed(QWidget *screen)
{
    // A plain connection: the screen is deleted later, after it has left the navigator, and
    // an awaited queued signal of a destroyed sender never came.
    // Left on the next turn of the loop, so that nothing is popped while the navigator itself
    // is being torn down.
    QPointer<ShopProductSearchScreen> self(this);
    // With this screen as context, the handler is dropped if the search is destroyed before the
    // screen pushed over it.
    connect(screen, &QObject::destroyed, this, [self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->leave();
        });
    });
}
