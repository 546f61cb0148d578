/*
 * Builds the billing counter: a top bar, the cart on the left and a stack of panels on the right.
 * Buttons and searches write flags and lists into the BillingPageProvider, and refreshRight alone
 * picks the panel from them. Search text runs through textChangeProductSearchListener into
 * searchProductAtBilling, whose answer comes back through showSearchResult. m_productSearches
 * numbers the searches, so a late answer can be told from the current one. The asynchronous
 * readers hold QPointers, since the page may be closed while they wait.
 */
#include "billingpagebody.h"

#include "billingpageprovider.h"
#include "billingposscreen.h"
#include "cartcells.h"
#include "countercontrols.h"
#include "counterextensions.h"
#include "productincart.h"
#include "productpanels.h"
#include "productsearchlist.h"

#include "backend/shopsession.h"
#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "scanning/countercart.h"
#include "scanning/pacedsearch.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/icons.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
// The name is at once the object name that button() looks up and the tooltip the cashier sees, so
// renaming a button changes both.
QToolButton *barButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 18px; padding: 4px; }"));
    return button;
}

// A panel list the shop's data answered: shown, unless empty (the panel then keeps what it shows).
void showAnswered(BillingPageProvider *provider, const std::optional<std::vector<ProductFav>> &products)
{
    // The provider comes from a QPointer and is null when the counter closed before the answer
    // arrived.
    if (provider && products && !products->empty())
        provider->setFavProductList(*products);
}
}

BillingPageBody::BillingPageBody(BillingPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // topBar also creates m_search, which the connections below need, so it has to run before
    // them.
    column->addWidget(topBar());

    auto *areas = new QHBoxLayout;
    areas->setContentsMargins(4, 4, 4, 4);
    areas->addWidget(cartCard(), 3);
    m_right = new QStackedWidget(this);
    m_pickList = new ProductListLayout(true, m_right);
    m_right->addWidget(m_pickList);
    connect(m_pickList, &ProductListLayout::picked, this,
            [this](const BillingPage::Products &product) { pickProduct(product); });
    connect(m_pickList, &ProductListLayout::closeRequested, this, [this] {
        m_provider.setProductSearchList({});
        m_provider.resetChakoutFromCart();
        onProductItemClick();
    });
    // Without a registered payment panel a blank widget stands in, so refreshRight still has a
    // page to fall back on.
    m_payment = CounterExtensions::paymentPanel ? CounterExtensions::paymentPanel(m_provider, m_right)
                                                : new QWidget(m_right);
    m_right->addWidget(m_payment);
    areas->addWidget(m_right, 4);
    // The cart and the right-hand side keep their 3 : 4 shares at every window width: what
    // either shows (a long name, a customer's summary) is fitted into its share, never the
    // other way round.
    for (int i = 0; i < areas->count(); ++i)
        areas->itemAt(i)->widget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addLayout(areas, 1);

    connect(&m_provider, &StateHolder::changed, this, &BillingPageBody::refreshRight);
    // m_pace is looked at on each change, so a pacer set later by paceSearchBy takes effect
    // without connecting again. Until then each change goes straight to the listener.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_pace)
            m_pace->textChanged(text);
        else
            textChangeProductSearchListener(text);
    });
    // The pages and m_search must exist by now. The connection above covers later changes; this
    // call settles the first panel.
    refreshRight();
    // An exception leaving the constructor would undo the whole page. Caught here, it is reported
    // and the counter still opens.
    try {
        getShopData();
    } catch (...) {
        CrashReport::send(CrashReport::currentStackTrace());
        Async::reportUncaught(std::current_exception());
    }
}

QWidget *BillingPageBody::topBar()
{
    auto *bar = new QFrame(this);
    bar->setStyleSheet(QStringLiteral("QFrame { background: %1; }").arg(Theme::primary.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);

    auto *back = barButton(QStringLiteral("back"), QStringLiteral("\u2190"), bar);
    connect(back, &QToolButton::clicked, this, [this] {
        // Qt does not support exceptions thrown out of a slot, so a failure on the way back is
        // reported here.
        try {
            backArrow();
        } catch (...) {
            CrashReport::send(CrashReport::currentStackTrace());
            Async::reportUncaught(std::current_exception());
        }
    });
    row->addWidget(back);
    auto *title = new QLabel(QStringLiteral("Billing"), bar);
    title->setStyleSheet(Theme::headerTextStyle.styleSheet());
    row->addWidget(title, 4);

    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->setPlaceholderText(QStringLiteral("Enter Product Name at leat 3 char/ Barcode last 5 digit"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: white; border-radius: 4px; padding: 4px; }"));
    row->addWidget(m_search, 6);

    auto *favorites = barButton(QStringLiteral("favorites"), QStringLiteral("\u2605"), bar);
    connect(favorites, &QToolButton::clicked, this, [this] {
        // The flag selects the panel; the products follow when the read started next has answered.
        m_provider.setShowFavoriteProducts(true);
        initializeData();
    });
    auto *topSelling = barButton(QStringLiteral("topSelling"), QStringLiteral("\u2261"), bar);
    connect(topSelling, &QToolButton::clicked, this, [this] {
        m_provider.setShowTopSellingProducts(true);
        initializeTopSellingData();
    });
    auto *category = barButton(QStringLiteral("category"), QStringLiteral("\u25A6"), bar);
    connect(category, &QToolButton::clicked, this,
            [this] { m_provider.setShowCategoryWiseCategory(true); });
    auto *reprint = barButton(QStringLiteral("reprint"), QStringLiteral("\u21BB"), bar);
    connect(reprint, &QToolButton::clicked, this, [this] {
        // Read at each press, so a width changed in the meantime is used. Without a stored width
        // nothing is printed and the error is reported.
        const auto size = Preferences::instance().getString(PrefKey::printerSize);
        if (!size) {
            Async::reportUncaught(std::make_exception_ptr(
                PosError(QStringLiteral("No receipt width stored under \"58\""))));
            return;
        }
        // An optional hook: while it is unset the press does nothing.
        if (CounterExtensions::reprintLastBill)
            CounterExtensions::reprintLastBill(this, *size);
    });
    auto *scan = barButton(QStringLiteral("scan"), QStringLiteral("Scan"), bar);
    // Appended to the style barButton set, so the text colour, size and padding are kept and only
    // the background and corners are added.
    scan->setStyleSheet(scan->styleSheet() + QStringLiteral("QToolButton { background: #263238; border-radius: 4px; }"));
    connect(scan, &QToolButton::clicked, this, [this] {
        if (BillingPosScreen::scanFocusNode)
            BillingPosScreen::scanFocusNode->setFocus();
        Comman::showSnackBar(this, QStringLiteral("Ready to scan"));
    });

    auto *menuButton = barButton(QStringLiteral("menu"), QStringLiteral("\u22EE"), bar);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    auto *entry = new QWidget(menu);
    auto *entryRow = new QHBoxLayout(entry);
    entryRow->addWidget(new QLabel(QStringLiteral("Business Billing  "), entry));
    m_businessBilling = new QCheckBox(entry);
    // Set before the toggled connection below, so showing the current value does not count as a
    // change by the cashier.
    m_businessBilling->setChecked(BillingPosScreen::isBusinessBilling);
    entryRow->addWidget(m_businessBilling);
    // A QWidgetAction lets the menu hold a real checkbox; the action takes ownership of the entry
    // widget.
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(entry);
    menu->addAction(action);
    menuButton->setMenu(menu);
    connect(m_businessBilling, &QCheckBox::toggled, menu, [menu](bool on) {
        BillingPosScreen::isBusinessBilling = on;
        // Toggling an embedded widget does not close the menu as a plain entry would, so it is
        // closed by hand.
        menu->close();
    });

    for (QToolButton *b : {favorites, topSelling, category, reprint, scan, menuButton})
        row->addWidget(b);
    return bar;
}

QWidget *BillingPageBody::cartCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("cartCard"));
    card->setStyleSheet(QStringLiteral("#cartCard { background: #FAFAFA; border: 1px solid #DDDDDD; }"));
    auto *column = new QVBoxLayout(card);
    auto *heading = new QHBoxLayout;
    auto *shop = new QLabel(card);
    shop->setObjectName(QStringLiteral("shopIcon"));
    shop->setPixmap(Icons::store(Theme::BUTTON_COLOR).pixmap(20, 20));
    heading->addWidget(shop);
    auto *title = new QLabel(QStringLiteral("Shopping Cart"), card);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    heading->addWidget(title);
    heading->addStretch();
    heading->addWidget(new QLabel(QStringLiteral("Items :"), card));
    m_count = new ProductCountView(m_provider.cartStore(), BillingPosScreen::cartNo, card);
    m_count->setObjectName(QStringLiteral("itemCount"));
    heading->addWidget(m_count);
    column->addLayout(heading);

    column->addLayout(CounterControls::columnTitles({"QTY", "MRP", "SP", "TOTAL"}, card));
    m_cartList = new BillingPosScreen::ProductInCart(m_provider, BillingPosScreen::cartNo, card);
    column->addWidget(m_cartList, 1);
    return card;
}

// Searches the whole page by the names given to barButton, such as "scan"; an unknown name gives
// nullptr.
QToolButton *BillingPageBody::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// Picks the right-hand page by rank: search, favourites, top selling, categories, then payment. If
// several flags are set at once the first in that order wins. It runs on each change of the
// provider, so it must not change the provider itself.
void BillingPageBody::refreshRight()
{
    QWidget *shown = m_payment;
    // m_searching holds the pick list up while an answer is awaited and the list is still empty.
    if (m_searching || !m_provider.productSearchList().empty()) {
        m_pickList->setProducts(m_provider.productSearchList());
        shown = m_pickList;
    } else if (m_provider.showFavoriteProducts()) {
        // Built on first use and then kept, so coming back finds the same panel. The top selling
        // and category panels work alike.
        if (!m_favorites) {
            m_favorites = new FavoriteProductLayout(m_provider, m_right);
            m_right->addWidget(m_favorites);
        }
        shown = m_favorites;
    } else if (m_provider.showTopSellingProducts()) {
        if (!m_topSelling) {
            m_topSelling = new TopSellingProductLayout(m_provider, m_right);
            m_right->addWidget(m_topSelling);
        }
        shown = m_topSelling;
    } else if (m_provider.showCategoryWiseCategory()) {
        if (!m_category) {
            m_category = new CategooryWiseProductLayout(m_provider, m_right);
            m_right->addWidget(m_category);
        }
        shown = m_category;
    }
    // Most changes of the counter leave the page as it is, and the stack is then not touched.
    if (m_right->currentWidget() != shown)
        m_right->setCurrentWidget(shown);
}

// Copies the shop's stored settings into the counter's shared statics and the provider. The
// receipt switches count as "N" when nothing is stored.
void BillingPageBody::getShopData()
{
    Preferences &prefs = Preferences::instance();
    const QString no = QStringLiteral("N");
    BillingPosScreen::skipNumber = prefs.getString(QStringLiteral("skipnumber"), no);
    BillingPosScreen::printMrp = prefs.getString(QStringLiteral("printmrp"), no);
    BillingPosScreen::printSp = prefs.getString(QStringLiteral("printsp"), no);
    BillingPosScreen::printContactNumber = prefs.getString(QStringLiteral("printcontactnumberonreceipt"), no);
    BillingPosScreen::printGst = prefs.getString(QStringLiteral("printgst"), no);
    BillingPosScreen::printTermsAndCondition =
        prefs.getString(QStringLiteral("printtermsandconditiononreceipt"), no);

    // The restored session is the base; the three settings after it are then overwritten from the
    // preferences, with empty text where none is stored.
    LoginResponse session = ShopSession::restore();
    session.creditModel = prefs.getString(QStringLiteral("creditmodel"), QString());
    session.ProductAddedWhileBilling = prefs.getString(QStringLiteral("productaddedwhilebilling"), QString());
    session.editMrpSpOnBilling = prefs.getString(QStringLiteral("editmrpsponbilling"), QString());
    const QString skip = prefs.getString(QStringLiteral("skipnumber"), QString());
    BillingPosScreen::shopInfo = session;

    // Only the names of the modes are passed on, in the session's order.
    QStringList modes;
    for (const PaymentMode &mode : session.paymentMode)
        modes << mode.paymentMode;
    m_provider.setRestPayments(modes);
    m_provider.setShopDetail(session);
    m_provider.setSkipVisiblity(skip != no);
}

void BillingPageBody::textChangeProductSearchListener(const QString &text)
{
    // The same text reported twice starts one search only. This also means an identical text is
    // not searched again until something else was entered.
    if (text == m_lastSearch)
        return;
    m_lastSearch = text;
    switch (CounterCart::classifySearch(text)) {
    case CounterCart::SearchKind::BarcodeTail:
        // Set before the search starts, so the pick list is up while the answer is on its way. The
        // name case below does the same.
        m_searching = true;
        refreshRight();
        // The first argument is the barcode tail and the second the name; one of the two is left
        // empty in either case.
        Async::startGuarded(searchProductAtBilling(text, QString()));
        break;
    case CounterCart::SearchKind::Name:
        m_searching = true;
        refreshRight();
        Async::startGuarded(searchProductAtBilling(QString(), text));
        break;
    case CounterCart::SearchKind::Clear:
        ++m_productSearches; // an answer still under way is no longer wanted
        // Reset before the list is emptied: a refresh set off by the provider in between would
        // otherwise still take the search as running.
        m_searching = false;
        m_provider.setProductSearchList({});
        refreshRight();
        break;
    }
}

// Looks up products for one text and shows them if that text is still wanted. The texts are taken
// by value because the coroutine goes on after its caller has returned.
QCoro::Task<> BillingPageBody::searchProductAtBilling(QString barcodeTail, QString name)
{
    QPointer<BillingPageBody> self(this);
    // Each search takes the next number. If "mil" gets 7 and "milk" then gets 8, the answer for
    // "mil" finds 8 in the counter and is dropped.
    const quint64 number = ++m_productSearches;
    // The one filled argument, which is the text the field held; it is compared with the field
    // again once the answer is in.
    const QString asked = name.isEmpty() ? barcodeTail : name;
    // Holds the QPointer rather than this, so a call after the page has closed does nothing.
    std::function<void()> emptySearch = [self] {
        if (self)
            self->m_search->clear();
    };
    auto search = CounterLookup::search(this, barcodeTail, name, std::move(emptySearch));
    std::vector<BillingPage::Products> products;
    try {
        products = co_await std::move(search);
    } catch (...) {
        // A failed search takes its indicator down too, unless a newer one runs.
        if (self && number == m_productSearches)
            showSearchResult({});
        // Passed on so that the failure still reaches the guard the search was started under.
        throw;
    }
    // Only the latest search counts: an older one answering late would show products for a
    // text the cashier has typed past, or reopen a pick list already closed. Nor does one for
    // a text no longer in the field (a scan typed on and put the field back).
    if (!self || number != m_productSearches || m_search->text() != asked)
        co_return;
    if (products.empty())
        Comman::showSnackBar(this, QStringLiteral("No Product Found."));
    showSearchResult(products);
}

// The common end of a search, used with the products found and with an empty list after a failure.
void BillingPageBody::showSearchResult(const std::vector<BillingPage::Products> &products)
{
    // An empty answer ends the search: the panel comes back instead of an indicator that
    // would spin until the text changes.
    m_searching = !products.empty();
    m_provider.setProductSearchList(products);
    refreshRight();
}

// Puts the search away after a pick or a close: the field, the list and the searching flag are all
// reset.
void BillingPageBody::onProductItemClick()
{
    ++m_productSearches; // a search still under way must not reopen the list
    // Clearing a filled field sends textChanged, and the listener then empties the list. An empty
    // field sends nothing when cleared, so the list is emptied directly.
    if (!m_search->text().isEmpty())
        m_search->clear();
    else
        m_provider.setProductSearchList({});
    m_searching = false;
    refreshRight();
}

void BillingPageBody::paceSearchBy(ScanKeyBuffer *wedge)
{
    // The old pacer goes first, so that two never feed the listener. Deleting a null pointer does
    // nothing, which covers the first call.
    delete m_pace;
    m_pace = new PacedSearch(wedge, [this](const QString &text) { textChangeProductSearchListener(text); }, this);
}

void BillingPageBody::pickProduct(const BillingPage::Products &product)
{
    // Taken once at the pick, so the callback works on this cart even if the shared number changes
    // before it runs.
    const int cartNo = BillingPosScreen::cartNo;
    // The product is copied into the callback, which therefore does not depend on the search list
    // it came from; onProductItemClick empties that list.
    m_provider.changeCart(this, cartNo, [this, product, cartNo] {
        try {
            // A verified bill no longer matches the cart once a product is added, so it has to be
            // verified again.
            if (m_provider.isVerified())
                m_provider.setVerified(false);
            const auto added = CounterCart::addProductToCart(
                m_provider.cartStore(), cartNo, product.productCatelogId, [&] {
                    return CounterCart::lineFromProduct(product, cartNo, CounterCart::OfferFlag::DefaultNo);
                });
            // Reached only when adding did not throw; after a failure the pick list stays open for
            // another try.
            onProductItemClick();
            // Only a Stepped result moves the focus to the scan field here; other results leave it
            // where it is.
            if (added == CounterCart::Added::Stepped && BillingPosScreen::scanFocusNode)
                BillingPosScreen::scanFocusNode->setFocus();
        } catch (...) {
            CrashReport::send(CrashReport::currentStackTrace());
            Async::reportUncaught(std::current_exception());
        }
    });
}

void BillingPageBody::initializeData()
{
    // Read at each opening, in either data mode: the ★ list as the shop's data holds it now, its
    // products at their prices now (the owner may have changed one since the list was saved).
    Async::startGuarded(hitServerToGetFavoriteProducts());
}

QCoro::Task<> BillingPageBody::hitServerToGetFavoriteProducts()
{
    // After the wait only this pointer and the reply are used, not the page, so the page may be
    // gone by then.
    QPointer<BillingPageProvider> provider(&m_provider);
    auto reading = CounterLookup::favouritesForUpdate(this);
    const FavoriteProductsResponse reply = co_await std::move(reading);
    showAnswered(provider, reply.products);
}

void BillingPageBody::initializeTopSellingData()
{
    Async::startGuarded(hitServerToGetTopSellingProducts());
}

// Works as the favourites read does, but takes its list straight from the local database helper.
QCoro::Task<> BillingPageBody::hitServerToGetTopSellingProducts()
{
    QPointer<BillingPageProvider> provider(&m_provider);
    const TopSellingProductResponse reply = co_await Databasehelper::instance().getTopSellingProducts();
    showAnswered(provider, reply.product_detail);
}

// Keeps the customer's mobile with the cart before leaving, so the storing has to come before the
// pop.
void BillingPageBody::backArrow()
{
    Preferences &prefs = Preferences::instance();
    const QString mobile = m_provider.userMobile();
    const int cartNo = BillingPosScreen::cartNo;
    // Numbers from 100 up are stored as tables, even with an empty mobile. Cart 104, for example,
    // takes this way and skips the next one.
    if (cartNo >= 100)
        BillingPageProvider::storeTableMobile(cartNo, mobile);
    // Carts 1 to 5 are stored only with a mobile, cart 3 under "cart_3"; an empty one leaves the
    // earlier entry in place. Numbers from 6 to 99 store nothing.
    if (!mobile.isEmpty() && cartNo >= 1 && cartNo <= 5)
        prefs.setString(QStringLiteral("cart_%1").arg(cartNo), mobile);
    Navigator::of(this).pop();
}
