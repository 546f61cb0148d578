#include "productpanels.h"

#include "billingpageprovider.h"
#include "billingposscreen.h"
#include "countercontrols.h"
#include "networkimage.h"

#include "cartstore/database.h"
#include "cartstore/producttable.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"
#include "shell/icons.h"
#include "shell/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int gap = 8;
// Room for a caption of three lines and the price under it, in 14 px text.
constexpr int tileMinimumHeight = 84;
constexpr int captionLines = 3;


// Fails the way a panel's step fails: a crash report with the trace, then the trace as the
// failure, which ends in the error log.
void reportFailure(const QString &cause)
{
    const QString trace = cause + u'\n' + CrashReport::currentStackTrace();
    CrashReport::send(trace);
    Async::reportUncaught(std::make_exception_ptr(PosError(trace)));
}

// A category picture from the image host: "…" while it loads, "⚠" when it cannot be loaded.
QLabel *categoryImage(const QString &categoryId, QWidget *parent)
{
    return NetworkImage::label(QUrl(Comman::makeCategoryImageUrl(categoryId)), QSize(64, 56), parent);
}
}

ProductPanel::ProductPanel(BillingPageProvider &provider, CounterCart::Panel panel,
                           const QString &title, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_panel(panel), m_close(new QToolButton(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QFrame(this);
    bar->setFixedHeight(40);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::primary.name()));
    auto *barRow = new QHBoxLayout(bar);
    auto *titleLabel = new QLabel(title, bar);
    titleLabel->setStyleSheet(Theme::headerTextStyle.styleSheet());
    m_close->setIcon(Icons::close(Qt::white));
    m_close->setAutoRaise(true);
    barRow->addWidget(titleLabel);
    barRow->addStretch();
    barRow->addWidget(m_close);
    column->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *gridHolder = new QWidget;
    m_grid = new QGridLayout(gridHolder);
    m_grid->setSpacing(gap);
    m_grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(gridHolder);
    column->addWidget(scroll, 1);
}

QString ProductPanel::caption(const ProductFav &product, CounterCart::Panel panel)
{
    if (product.productName)
        return *product.productName;
    if (panel == CounterCart::Panel::TopSelling)
        return product.barcode.value_or(QStringLiteral("Unkown"));
    return QString();
}

QString ProductPanel::tileCaption(int index) const
{
    return tile(index)->findChild<QLabel *>(QStringLiteral("caption"))->text();
}

QString ProductPanel::tilePrice(int index) const
{
    return tile(index)->findChild<QLabel *>(QStringLiteral("price"))->text();
}

QCoro::Task<> ProductPanel::addProductToCart(ProductFav product)
{
    QPointer<ProductPanel> self(this);
    // The cart open at the tap, whatever the cashier opens while the product is read.
    const int cartNo = BillingPosScreen::cartNo;
    // The tile is a copy of the product as the panel was filled: it is billed as the shop's data
    // holds its product now (the price may have changed since), while its id still names it.
    std::optional<BillingPage::Products> now;
    try {
        auto reading = CounterLookup::panelProductNow(this, product);
        now = co_await std::move(reading);
    } catch (...) {
        if (self)
            Comman::showSnackBar(self, exceptionText(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    if (!now) {
        auto telling = Comman::showAlertDialog({}, self, CounterCart::tileGoneText(product), QStringLiteral("Not added"));
        co_await std::move(telling);
        co_return;
    }
    const ProductFav stored = CounterCart::tileAsStoredNow(product, *now);
    m_provider.showTileAsStoredNow(product, stored);
    m_provider.changeCart(this, cartNo, [this, stored, cartNo] {
        try {
            QString shopId;
            if (m_panel != CounterCart::Panel::Favourites) {
                if (!BillingPosScreen::shopInfo)
                    throw PosError(QStringLiteral("The counter's session record is not read yet"));
                shopId = BillingPosScreen::shopInfo->shopId;
            }
            CounterCart::addProductToCart(m_provider.cartStore(), cartNo, *stored.productCatelogId, [&] {
                return CounterCart::lineFromPanelProduct(stored, cartNo, m_panel, shopId);
            });
        } catch (...) {
            reportFailure(exceptionText(std::current_exception()));
        }
    });
}

void ProductPanel::showProducts(const std::vector<ProductFav> &products)
{
    if (m_shown && products == m_products)
        return;
    m_shown = true;
    m_products = products;
    for (QWidget *old : m_tiles) {
        old->hide();
        old->deleteLater();
    }
    m_tiles.clear();
    for (const ProductFav &product : m_products) {
        auto *tile = new TappableFrame([this, product] { Async::startGuarded(addProductToCart(product)); });
        tile->setFrameShape(QFrame::StyledPanel);
        tile->setFrameShadow(QFrame::Raised);
        tile->setStyleSheet(QStringLiteral("background: white;"));
        auto *column = new QVBoxLayout(tile);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(2);
        auto *name = new QLabel(caption(product, m_panel), tile);
        name->setObjectName(QStringLiteral("caption"));
        // A longer name loses its end, not its start: the tile shows it whole as its tool tip.
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont captionFont = name->font();
        captionFont.setPixelSize(14);
        name->setMaximumHeight(captionLines * QFontMetrics(captionFont).lineSpacing() + 2);
        tile->setToolTip(name->text());
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
        auto *price = new QLabel(Theme::INR_SYM + u' ' + product.sellingPrice.value_or(QString()), tile);
        price->setObjectName(QStringLiteral("price"));
        price->setAlignment(Qt::AlignCenter);
        price->setStyleSheet(QStringLiteral("color: green; font-size: 14px;"));
        column->addStretch();
        column->addWidget(name);
        column->addWidget(price);
        column->addStretch();
        m_tiles.push_back(tile);
    }
    m_columns = 0;
    layOutTiles();
}

void ProductPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutTiles();
}

void ProductPanel::insertAboveGrid(QWidget *widget)
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, widget);
}

void ProductPanel::layOutTiles()
{
    const QWidget *w = window();
    const int columns = w->width() > w->height() ? 4 : 3;
    // From the panel's own width, which is set when it is: the grid's holder inside the scroll
    // area takes its width later, after the panel was first shown, and a width read from it then
    // drew every tile at the smallest size. The scroll bar's room is kept whether it shows or not.
    const int width = this->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int tileWidth = std::max(60, (width - gap * (columns + 1)) / columns);
    if (columns != m_columns) {
        m_columns = columns;
        for (QWidget *tile : m_tiles)
            m_grid->removeWidget(tile);
        for (size_t i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i], int(i) / columns, int(i) % columns);
        // Columns of one width, whatever their tiles' names.
        for (int c = 0; c < 4; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }
    // Twice as wide as high, and never lower than its caption's lines and its price.
    for (QWidget *tile : m_tiles)
        tile->setFixedHeight(std::max(tileWidth / 2, tileMinimumHeight));
}

void ProductPanel::closeTurns(void (BillingPageProvider::*setSwitch)(bool))
{
    connect(m_close, &QToolButton::clicked, this, [this, setSwitch] {
        (m_provider.*setSwitch)(false);
        m_provider.resetChakoutFromCart();
    });
}

void ProductPanel::follow(const std::vector<ProductFav> &(BillingPageProvider::*list)() const)
{
    connect(&m_provider, &StateHolder::changed, this, [this, list] { showProducts((m_provider.*list)()); });
    showProducts((m_provider.*list)());
}

FavoriteProductLayout::FavoriteProductLayout(BillingPageProvider &provider, QWidget *parent)
    : ProductPanel(provider, CounterCart::Panel::Favourites, QStringLiteral("Favorite"), parent)
{
    closeTurns(&BillingPageProvider::setShowFavoriteProducts);
    follow(&BillingPageProvider::favProductList);
}

TopSellingProductLayout::TopSellingProductLayout(BillingPageProvider &provider, QWidget *parent)
    : ProductPanel(provider, CounterCart::Panel::TopSelling, QStringLiteral("Top Selling"), parent)
{
    closeTurns(&BillingPageProvider::setShowTopSellingProducts);
    follow(&BillingPageProvider::favProductList);
}

CategooryWiseProductLayout::CategooryWiseProductLayout(BillingPageProvider &provider, QWidget *parent)
    : ProductPanel(provider, CounterCart::Panel::Category, QStringLiteral("Category"), parent),
      m_strip(new QWidget),
      m_nameBar(new QLabel(this))
{
    auto *stripScroll = new QScrollArea(this);
    stripScroll->setFixedHeight(120); // the image and two lines of a name
    stripScroll->setWidgetResizable(true);
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new QHBoxLayout(m_strip);
    stripScroll->setWidget(m_strip);
    m_nameBar->setFixedHeight(30);
    m_nameBar->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 12px;"
                                            " padding-left: 8px;")
                                 .arg(Theme::primaryDark.name()));
    auto *top = new QWidget(this);
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stripScroll);
    column->addWidget(m_nameBar);
    insertAboveGrid(top);

    closeTurns(&BillingPageProvider::setShowCategoryWiseCategory);
    auto showName = [this] { m_nameBar->setText(this->provider().selectedCategory()); };
    connect(&provider, &StateHolder::changed, this, showName);
    showName();
    follow(&BillingPageProvider::categoryWiseProducts);
    showCategories();
}

QString CategooryWiseProductLayout::selectedName() const
{
    return m_nameBar->text();
}

void CategooryWiseProductLayout::showCategories()
{
    auto *row = static_cast<QHBoxLayout *>(m_strip->layout());
    for (const ShopCategory::Records &category : BillingPosScreen::categoryList) {
        const QString name = category.Name.isNull() ? QString() : category.Name.toText();
        const QString id = category.categoryId.value_or(QString());
        auto *card = new TappableFrame([this, name, id] {
            provider().setSelectedCategory(name);
            Async::startGuarded(hitServerToGetCategoryProducts(id));
        });
        card->setFixedWidth(80);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(2, 2, 2, 2);
        column->addWidget(categoryImage(id, card), 0, Qt::AlignCenter);
        auto *label = new QLabel(name, card);
        label->setAlignment(Qt::AlignCenter);
        // A name of two words ("Personal Care") takes two lines rather than losing its ends.
        label->setWordWrap(true);
        card->setToolTip(name);
        label->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
        column->addWidget(label);
        row->addWidget(card);
        m_categoryCards.push_back(card);
    }
    row->addStretch();
}

QCoro::Task<> CategooryWiseProductLayout::hitServerToGetCategoryProducts(QString categoryId)
{
    QPointer<BillingPageProvider> holder(&provider());
    CategoryWiseProductResponse reply;
    try {
        std::function<void()> hidePanel = [holder] {
            if (holder)
                holder->setShowCategoryWiseCategory(false);
        };
        auto load = CounterLookup::categoryProducts(this, categoryId, std::move(hidePanel));
        reply = co_await std::move(load);
        if (!reply.product_detail)
            throw PosError(QStringLiteral("Category reply without product_detail"));
    } catch (...) {
        const QString trace = exceptionText(std::current_exception()) + u'\n'
            + CrashReport::currentStackTrace();
        CrashReport::send(trace);
        throw PosError(trace);
    }
    // An empty category shows an empty grid under its own name, never the previous
    // category's products.
    if (holder)
        holder->setCategoryWiseProducts(*reply.product_detail);
}
