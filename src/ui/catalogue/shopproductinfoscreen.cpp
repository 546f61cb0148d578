/*
 * Shows the shop's products in a row of tabs, each a paged table filled from the back end when the
 * tab is first opened. Control runs from the screen to a tab object, whose page loads are
 * coroutines numbered by a generation counter, so that only the newest request may change what is
 * shown. The All tab keeps its rows in a shared provider and redraws on that provider's change
 * signal, while the three other listings append to lists of their own and redraw themselves.
 * Taking off, activating and editing find their product by its id, because row positions can shift
 * while a request or an edit screen is open.
 */
#include "shopproductinfoscreen.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/clashrefusal.h"
#include "catalogue/catalogueui.h"
#include "shell/featureregistry.h"
#include "catalogue/editshopproductinfoscreen.h"
#include "catalogue/inactiveproductprovider.h"
#include "catalogue/lowinventryprovider.h"
#include "catalogue/nohomedeliveryprovider.h"
#include "catalogue/productforms.h"
#include "catalogue/productreportscreens.h"
#include "catalogue/shopproductinfoprovider.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "localdb/catalogueoperations.h"
#include "counter/cartscreen.h"
#include "counter/scankeyfilter.h"
#include "scanning/scankeybuffer.h"
#include "shell/appbar.h"
#include "shell/navigator.h"
#include "shell/zandrelapp.h"
#include "shell/writeguard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the screen ----------------------------------------------------------------------------

ShopProductInfoScreen::ShopProductInfoScreen(QWidget *parent) : QWidget(parent)
{
    // Fills categoryList before the first tab is made, since redraw() looks up the category names
    // of the rows there.
    getShopCategory();
    auto *bar = new AppBar(QStringLiteral("ProductInfo"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Search"), [this] { Navigator::of(this).pushNamed(QStringLiteral("/product_search_screen")); });
    bar->addAction(QStringLiteral("Scan"), [this] { m_tabs->setFocus(); });

    m_choice = new QComboBox(this);
    m_choice->addItems({QStringLiteral("All Product"), QStringLiteral("Free Product"), QStringLiteral("Expiry Report")});
    m_choice->setCurrentText(dropDownChoice);
    // textActivated fires only for a choice made by the user, so the setCurrentText() calls in
    // onListChoice() do not call it again.
    connect(m_choice, &QComboBox::textActivated, this, [this](const QString &text) { onListChoice(text); });
    auto *choiceRow = new QHBoxLayout;
    choiceRow->setContentsMargins(12, 6, 12, 0);
    choiceRow->addStretch(1);
    choiceRow->addWidget(new QLabel(QStringLiteral("List"), this));
    choiceRow->addWidget(m_choice);

    m_tabs = new QTabWidget(this);
    // Lets the tab widget take the keyboard focus, which the Scan action and the end of this
    // constructor give it for the scanner's keys.
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    for (const QString &title : {QStringLiteral("All"), QStringLiteral("Low Inventory"), QStringLiteral("Inactive"),
                                 QStringLiteral("No Home Delivery"), QStringLiteral("Damage")}) {
        // Each tab starts as a holder with an empty layout; ensureTab() takes the empty layout as
        // the sign that the table has still to be made.
        auto *holder = new QWidget;
        auto *l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(holder, title);
    }
    // Each table is made (and loads its first page) when its tab is first shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { ensureTab(index); });
    // The first addTab() made tab 0 current before the signal was connected, so its table has to
    // be asked for by hand.
    ensureTab(0);

    m_buffer = new ScanKeyBuffer({}, this);
    new ScanKeyFilter(m_tabs, m_buffer);
    connect(m_buffer, &ScanKeyBuffer::codeScanned, this, [this](const QString &code) { scanProduct(code); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(choiceRow);
    layout->addWidget(m_tabs, 1);
    m_tabs->setFocus();
}

// Copies the session's categories into categoryList. A session without categories leaves the list
// as it was, and an unreadable one is reported but does not keep the screen from opening.
void ShopProductInfoScreen::getShopCategory()
{
    try {
        const LoginResponse session = ShopSession::restore();
        if (session.category && session.category->records)
            categoryList = *session.category->records;
    } catch (...) {
        Async::reportUncaught(std::current_exception());
    }
}

// Makes a tab's content once: a holder that already has a child is left alone, so going back to a
// tab shows its loaded rows without a new request. An index of -1, which Qt sends when no tab is
// current, gives no holder and ends here.
void ShopProductInfoScreen::ensureTab(int index)
{
    QWidget *holder = m_tabs->widget(index);
    if (!holder || !holder->layout() || holder->layout()->count() > 0)
        return;
    QWidget *content = nullptr;
    switch (index) {
    case 0:
        content = new ProductListTab(ProductListTab::Kind::all);
        break;
    case 1:
        content = new ProductListTab(ProductListTab::Kind::lowInventory);
        break;
    case 2:
        content = new ProductListTab(ProductListTab::Kind::inactive);
        break;
    case 3:
        content = new ProductListTab(ProductListTab::Kind::noHomeDelivery);
        break;
    default:
        // The damage table comes from a function set elsewhere; where none is set, a blank widget
        // takes its place.
        content = damageTab ? damageTab() : new QWidget;
        break;
    }
    // Adding to the layout makes the holder the parent, so content created without one is deleted
    // along with the tab.
    holder->layout()->addWidget(content);
}

void ShopProductInfoScreen::scanProduct(const QString &code)
{
    Navigator::of(this).pushNamed(QStringLiteral("/product_search_screen"),
                                  QVariant::fromValue(ProductSearchPageArgument{code}));
}

// Two of the choices are really shortcuts to other screens. The box is put back to "All Product"
// before the push, so it reads correctly on return and the same shortcut can be picked again.
void ShopProductInfoScreen::onListChoice(const QString &choice)
{
    dropDownChoice = choice;
    if (choice == u"Free Product") {
        dropDownChoice = QStringLiteral("All Product");
        m_choice->setCurrentText(dropDownChoice);
        Navigator::of(this).push(new FreeProductInfoScreen);
    } else if (choice == u"Expiry Report") {
        dropDownChoice = QStringLiteral("All Product");
        m_choice->setCurrentText(dropDownChoice);
        Navigator::of(this).push(new ExpiaryProductInfoScreen);
    }
}

// ---- one table -----------------------------------------------------------------------------

namespace {
// The order must match the cells built in redraw(), and "Action" must stay at index 8, where
// redraw() puts the buttons.
std::vector<CatalogueTable::Column> tableColumns()
{
    const QString rupee = QStringLiteral("(\u20B9)");
    return {{QStringLiteral("Product Name"), 2},
            {QStringLiteral("Category Name"), 2},
            {QStringLiteral("Stock"), 1},
            {QStringLiteral("MRP") + rupee, 1, true},
            {QStringLiteral("SP") + rupee, 1, true},
            {QStringLiteral("PP") + rupee, 1, true},
            {QStringLiteral("Active"), 1},
            {QStringLiteral("Page"), 1},
            {QStringLiteral("Action"), 1, true}};
}

// Only a missing value becomes the word "null"; an empty text stays empty.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}
}

// A missing flag equals neither letter, so it falls through to "GRN" like any other value.
QString ProductListTab::pageTag(const std::optional<QString> &isAdded)
{
    if (isAdded == QStringLiteral("Y"))
        return QStringLiteral("Billing");
    if (isAdded == QStringLiteral("Z"))
        return QStringLiteral("Upload");
    return QStringLiteral("GRN");
}

// Text that is not a number is shown unchanged rather than hidden: "abc" stays "abc", and a
// missing price reads "null".
QString ProductListTab::money(const std::optional<QString> &text)
{
    const std::optional<double> value = text ? Comman::tryParseDouble(*text) : std::nullopt;
    return value ? MoneyFormat::indian(*value) : orNull(text);
}

ProductListTab::ProductListTab(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    if (m_kind == Kind::all) {
        m_category = new QComboBox(this);
        m_category->addItem(QStringLiteral("All"));
        // onCategoryPicked() turns the picked name back into an id through this same list, so the
        // two places must go on using one source.
        for (const ShopCategory::Records &c : CartScreen::CATRGORY_WHOLE_LIST)
            m_category->addItem(c.Name.toText());
        m_category->addItem(QStringLiteral("None"));
        // A new tab shows every product first, whatever was picked before.
        pickedCategory = QStringLiteral("All");
        pickedCategoryId.reset();
        m_category->setCurrentText(pickedCategory);
        connect(m_category, &QComboBox::textActivated, this, [this](const QString &name) { onCategoryPicked(name); });
        auto *bar = new QHBoxLayout;
        bar->addWidget(new QLabel(QStringLiteral("Category"), this));
        bar->addWidget(m_category);
        bar->addStretch(1);
        layout->addLayout(bar);
        // This signal is what redraws the All tab after a page, a removal or an edit; the code
        // that changes the provider does not call redraw() itself.
        connect(&catalogueRegistry().get<ShopProductInfoProvider>(), &StateHolder::changed, this, [this] { redraw(); });
    } else {
        // loadPage() appends even page 1 to these lists, so rows left in one would stay in front
        // of the fresh ones.
        list().clear();
    }
    m_table = new CatalogueTable(tableColumns(), this);
    layout->addWidget(m_table, 1);
    // Reaching the bottom asks for the next page. The test for a value above 0 leaves out a table
    // too short to scroll, where 0 is also the maximum; fillViewport() deals with that case.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0 && value == m_table->verticalScrollBar()->maximum())
            loadNextPage();
    });
    if (m_kind != Kind::all)
        connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (row >= 0 && std::size_t(row) < rows().size())
                editProduct(rows()[std::size_t(row)].productCatelogId.value_or(QString()));
        });
    // Draws what is already held, which on the All tab may be rows from earlier, until page 1
    // arrives.
    redraw();
    Async::startGuarded(loadPage(1));
}

// Kind::all has its rows in the provider, so callers must not come here for it; the empty static
// vector only gives the reference something to refer to.
std::vector<ShopProductInfoModel::Records> &ProductListTab::list()
{
    switch (m_kind) {
    case Kind::lowInventory:
        return lowInventryProductList;
    case Kind::inactive:
        return inActiveProductList;
    case Kind::noHomeDelivery:
        return noHomeDeliveryProductList;
    case Kind::all:
        break;
    }
    static std::vector<ShopProductInfoModel::Records> unused;
    return unused;
}

// The cast lets the const reader share the switch in list(); nothing is changed through it. The
// reference follows the live rows, so it must not be kept across a load or a removal.
const std::vector<ShopProductInfoModel::Records> &ProductListTab::rows() const
{
    if (m_kind == Kind::all)
        return catalogueRegistry().get<ShopProductInfoProvider>().productInfo();
    return const_cast<ProductListTab *>(this)->list();
}

// Rebuilds the whole table from rows(): first the texts, then one pair of buttons per row.
void ProductListTab::redraw()
{
    const auto &records = rows();
    std::vector<QStringList> cells;
    cells.reserve(records.size());
    for (const ShopProductInfoModel::Records &r : records)
        cells.push_back({orNull(r.productName), ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList, r.categoryId),
                         orNull(r.quantity), money(r.price), money(r.sellingPrice), money(r.purchaseprice),
                         orNull(r.IsActive), pageTag(r.isAdded), QString()});
    m_table->setRows(cells);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The buttons capture the product's id, not the row number, which would point at another
        // product once a row above has gone.
        const QString id = records[i].productCatelogId.value_or(QString());
        auto *actions = new QWidget;
        auto *h = new QHBoxLayout(actions);
        h->setContentsMargins(2, 0, 2, 0);
        h->setSpacing(2);
        auto *remove = new QToolButton(actions);
        remove->setText(QStringLiteral("\u2716"));
        // The same button serves both directions; deleteProduct() chooses between them by the
        // tab's kind, as this hint does.
        remove->setToolTip(m_kind == Kind::inactive ? QStringLiteral("Activate") : QStringLiteral("Delete"));
        auto *edit = new QToolButton(actions);
        edit->setText(QStringLiteral("\u270E"));
        edit->setToolTip(QStringLiteral("Edit"));
        h->addWidget(remove);
        h->addWidget(edit);
        connect(remove, &QToolButton::clicked, this, [this, id] { Async::startGuarded(deleteProduct(id)); });
        connect(edit, &QToolButton::clicked, this, [this, id] { editProduct(id); });
        m_table->setCell(int(i), 8, actions);
    }
}

// Loads one page and adds it to the tab's rows. Each call raises m_generation and remembers its
// own number. If page 3 is under way as number 3 and a category is picked, the new load is number
// 4, and the late answer finds 4 instead of 3 and is dropped.
QCoro::Task<> ProductListTab::loadPage(std::int64_t page)
{
    const quint64 generation = ++m_generation;
    // Kept in the coroutine because the failure path needs it after the wait, when the tab may
    // already be destroyed.
    const Kind kind = m_kind;
    m_loading = true;
    QPointer<ProductListTab> self(this);
    ShopProductInfoModel::Info info;
    try {
        info.shopId = ShopSession::restore().shopId;
    } catch (...) {
        m_loading = false;
        if (m_kind == Kind::all)
            reportAndFailCatalogue();
        throw;
    }
    // The offset carries the page number, counted from 1, not a number of rows.
    info.offset = page;
    switch (m_kind) {
    case Kind::all:
        info.categoryId = pickedCategoryId;
        break;
    case Kind::lowInventory:
        info.type = QStringLiteral("lowInventry");
        break;
    case Kind::inactive:
        info.type = QStringLiteral("inActive");
        break;
    case Kind::noHomeDelivery:
        info.type = QStringLiteral("homeDeliveryOff");
        break;
    }
    ShopProductInfoResponse response;
    try {
        auto call = CatalogueData::productPage(this, info);
        response = co_await std::move(call);
        // An answer without a record list is a failure; an empty list is a valid last page.
        if (!response.records)
            throw PosError(QStringLiteral("a product page without records"));
    } catch (...) {
        // Only the newest load may clear the flag; an outdated one failing late would otherwise
        // declare the tab idle while its successor still runs.
        if (self && self->m_generation == generation)
            self->m_loading = false;
        if (kind == Kind::all)
            reportAndFailCatalogue();
        throw;
    }
    // A newer page, filter or reload has been asked for since: this answer is stale.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_loading = false;
    self->m_page = page;
    // A full page suggests that more follow. With a page size of 20, for example, 40 products give
    // two full pages, and only the empty third tells fillViewport() to stop.
    self->m_morePages = response.records->size() >= std::size_t(CatalogueOperations::pageSize);
    // Runs from the event loop, after the code below has stored and drawn the new rows, so the
    // height it measures includes them.
    QTimer::singleShot(0, self, [self] {
        if (self)
            self->fillViewport();
    });
    if (self->m_kind == Kind::all) {
        auto &holder = catalogueRegistry().get<ShopProductInfoProvider>();
        // Page 1 replaces the rows, which is how a new category pick clears the previous one's;
        // later pages are added behind. Either call signals the change that redraws the table.
        if (page == 1)
            holder.setProductInfoResponse(std::move(*response.records));
        else
            holder.addProductInfoResponse(*response.records);
        co_return;
    }
    // Appending is enough here: these kinds load page 1 once, from the constructor, which has just
    // cleared the list.
    auto &rowsOfTab = self->list();
    rowsOfTab.insert(rowsOfTab.end(), response.records->begin(), response.records->end());
    switch (self->m_kind) {
    case Kind::lowInventory:
        catalogueRegistry().get<LowInventryProvider>().notifyListeners();
        break;
    case Kind::inactive:
        catalogueRegistry().get<InactiveProductProvider>().notifyListeners();
        break;
    default:
        catalogueRegistry().get<NoHomeDeliveryProvider>().notifyListeners();
        break;
    }
    self->redraw();
}

// Asks for further pages while the rows do not fill the table, since without a scroll range the
// user could never trigger the next one. Each loaded page calls this again: rows 300 high in a
// viewport of 500 bring another page, rows 600 high end the chain, as does a short page.
void ProductListTab::fillViewport()
{
    // The rows' total height, not the scroll range: that one is only updated by a later layout.
    if (m_morePages && !m_loading && m_table->verticalHeader()->length() <= m_table->viewport()->height())
        loadNextPage();
}

void ProductListTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A taller window can leave space below the rows. The check waits for the event loop so that
    // the table has its new size by then.
    QTimer::singleShot(0, this, [this] { fillViewport(); });
}

// Scroll and resize events can come in bursts; the flag lets one request through at a time. m_page
// moves on only when a page has arrived, so after page 2 a failed page 3 is asked for again as 3.
void ProductListTab::loadNextPage()
{
    if (m_loading)
        return;
    Async::startGuarded(loadPage(m_page + 1));
}

void ProductListTab::onCategoryPicked(const QString &name)
{
    pickedCategory = name;
    if (name == u"All") {
        pickedCategoryId.reset();
    } else {
        // "None" names no category: it lists the products of an id no category has, never
        // those of the previous pick.
        const QString id = ProductForms::categoryIdOf(CartScreen::CATRGORY_WHOLE_LIST, name);
        pickedCategoryId = id;
    }
    // Forgets the paging of the previous pick. The flag may be cleared with a request still open,
    // because loadPage() raises the generation and that request's answer is then ignored. The old
    // rows stay visible until the new page 1 replaces them.
    m_page = 1;
    m_loading = false;
    m_morePages = false;
    Async::startGuarded(loadPage(1));
}

// Sends "Y" (on sale again) from the inactive tab and "N" (taken off) from the others. The id is
// taken by value, since a redraw during the wait destroys the button whose handler passed it in.
QCoro::Task<> ProductListTab::deleteProduct(QString productCatelogId)
{
    QPointer<ProductListTab> self(this);
    const Kind kind = m_kind;
    ShopProductInfoUpdateModel::Info info;
    const QString flag = m_kind == Kind::inactive ? QStringLiteral("Y") : QStringLiteral("N");
    if (flag == u"Y") {
        // Made active only where no other product on sale has its name or its code; the
        // refusal names that product and nothing is sent.
        ProductClash::Write write;
        write.productCatelogId = productCatelogId;
        for (const ShopProductInfoModel::Records &r : rows()) {
            if (r.productCatelogId == productCatelogId) {
                // Activating changes no barcode, so the code before and after are the same.
                write.code = write.codeBefore = r.barcode.value_or(QString());
                write.name = r.productName.value_or(QString());
            }
        }
        auto asking = ClashRefusal::refuses(this, std::move(write), QStringLiteral("Not made active"));
        const bool refused = co_await std::move(asking);
        // The tab may have been closed while the question was open, and then nothing is sent.
        if (refused || !self)
            co_return;
    }
    int status = 0;
    try {
        // Read inside the try, so a session that cannot be restored takes the same failure path as
        // a failed call.
        info.shopId = ShopSession::restore().shopId;
        info.productCatelogId = productCatelogId;
        if (flag == u"Y") {
            // The inactive list's action puts the product on sale again, in both data modes: the
            // back end's list action only ever takes a product off, so the change that makes it
            // active goes instead, and the row leaves the list as the product leaves it.
            BillingPage::Products product;
            product.productCatelogId = productCatelogId;
            auto call = CatalogueData::makeActive(this, product, info.shopId.value_or(QString()));
            status = co_await std::move(call);
        } else {
            auto call = CatalogueData::setProductActive(this, info, flag);
            status = co_await std::move(call);
        }
        // On the All tab any status but 204 counts as a failure; on the others it ends at the
        // check after the try, with the rows unchanged.
        if (kind == Kind::all && status != 204)
            throw PosError(QStringLiteral("Failed to load album"));
    } catch (...) {
        // No reply in time: the product may have changed already; sending it again does no harm.
        if (self && WriteOutcome::tellIfUnknown(std::current_exception(), self, nullptr,
                                                flag == u"Y" ? QStringLiteral("the product was made active")
                                                             : QStringLiteral("the product was taken off"),
                                                QStringLiteral("Open the list again to see the product as the "
                                                               "server holds it."),
                                                QStringLiteral("Product active flag: ")))
            co_return;
        if (kind == Kind::all)
            reportAndFailCatalogue();
        throw;
    }
    if (!self || status != 204)
        co_return;
    if (self->m_kind == Kind::all) {
        // No record means removal: the provider erases the row and its signal redraws the table.
        self->replaceRow(productCatelogId, std::nullopt);
    } else if (kind == Kind::inactive) {
        // On sale again: it is no longer one of the inactive list's.
        auto &tabRows = self->list();
        // Erases by id, not position, because the list may have grown by a page during the wait.
        // No signal is connected to this tab's list, so the redraw is explicit.
        std::erase_if(tabRows, [&](const ShopProductInfoModel::Records &r) { return r.productCatelogId == productCatelogId; });
        self->redraw();
    }
}

// Changes the first row with this id; an id no longer listed changes nothing. Without a record
// only the All tab drops its row, the other tabs leave theirs.
void ProductListTab::replaceRow(const QString &productCatelogId, std::optional<ShopProductInfoModel::Records> record)
{
    const auto &records = rows();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].productCatelogId != productCatelogId)
            continue;
        if (m_kind == Kind::all) {
            catalogueRegistry().get<ShopProductInfoProvider>().replaceAt(i, std::move(record));
        } else if (record) {
            list()[i] = std::move(*record);
            redraw();
        }
        // The loop must end here: the change may have shifted the very rows that `records` refers
        // to.
        return;
    }
}

// Opens the edit screen for the row with this id, and does nothing when the row has gone.
void ProductListTab::editProduct(const QString &productCatelogId)
{
    const auto &records = rows();
    for (const ShopProductInfoModel::Records &r : records) {
        if (r.productCatelogId != productCatelogId)
            continue;
        // The edit screen can outlive this tab, so its callback checks the pointer first. The
        // callback looks the row up again by id, and an edit that hands back no record leaves the
        // row as it is.
        QPointer<ProductListTab> self(this);
        auto *screen = new EditShopProductInfoScreen(r, std::nullopt,
                                                     [self, productCatelogId](std::optional<ShopProductInfoModel::Records> edited) {
                                                         if (self && edited)
                                                             self->replaceRow(productCatelogId, std::move(edited));
                                                     });
        Navigator::of(this).push(screen);
        return;
    }
}
