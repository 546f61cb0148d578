/*
 * Shows the booked damage as a table that grows page by page. The constructor, the scroll bar and
 * the height check all lead to callNetworkForAllProduct, which appends the answer's rows to the
 * static list and notifies the provider; the provider's change signal then drives redraw, which
 * rebuilds the table from that list. One flag keeps a second request from starting while one is
 * awaited, another ends the automatic filling.
 */
#include "damageproductinfoscreen.h"

#include "damageproductprovider.h"

#include "catalogue/catalogueui.h"
#include "catalogue/productforms.h"
#include "catalogue/shopproductinfoscreen.h"
#include "common/async.h"
#include "damage/damagedata.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// redraw fills its cells in this order, so a column added or moved here needs the same change
// there.
std::vector<CatalogueTable::Column> columns()
{
    const QString rupee = QStringLiteral("(\u20B9)");
    return {{QStringLiteral("Product Name"), 2},
            {QStringLiteral("Category Name"), 2},
            {QStringLiteral("Stock"), 1},
            {QStringLiteral("MRP") + rupee, 1, true},
            {QStringLiteral("SP") + rupee, 1, true},
            {QStringLiteral("PP") + rupee, 1, true},
            {QStringLiteral("Active"), 1},
            {QStringLiteral("Page"), 1}};
}

QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}
}

DamageProductInfoScreen::DamageProductInfoScreen(DamageProductProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    // The list is static and outlives the tab: without this, rows of an earlier tab would stand
    // above page 1 and be shown twice.
    damageProductList.clear();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_table = new CatalogueTable(columns(), this);
    layout->addWidget(m_table, 1);
    // Without a scroll range the maximum is 0, so the test on value keeps a bar that falls back to
    // 0 from counting as scrolled to the end.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0 && value == m_table->verticalScrollBar()->maximum())
            loadNextPage();
    });
    m_table->viewport()->installEventFilter(this);
    connect(&m_provider, &StateHolder::changed, this, &DamageProductInfoScreen::redraw);
    redraw();
    Async::startGuarded(callNetworkForAllProduct(1));
}

void DamageProductInfoScreen::loadNextPage()
{
    if (!m_loading)
        Async::startGuarded(callNetworkForAllProduct(m_page + 1));
}

QCoro::Task<> DamageProductInfoScreen::callNetworkForAllProduct(std::int64_t page)
{
    if (m_loading)
        co_return;
    // Set before the first wait, so that a call made meanwhile returns at the check above.
    m_loading = true;
    QPointer<DamageProductInfoScreen> self(this);
    ShopProductInfoResponse response;
    try {
        auto load = DamageData::damagePage(this, page);
        response = co_await std::move(load);
    } catch (...) {
        // Left set, the flag would block every later request of this tab.
        if (self)
            self->m_loading = false;
        throw;
    }
    // The tab may be destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    m_loading = false;
    if (!response.records || response.records->empty()) {
        // This stops only the automatic filling; scrolling to the end still asks for the page
        // after m_page.
        m_atEnd = true;
        co_return;
    }
    m_page = page;
    damageProductList.insert(damageProductList.end(), response.records->begin(), response.records->end());
    m_provider.notifyListeners();
    QTimer::singleShot(0, this, &DamageProductInfoScreen::fillWhenShort);
}

void DamageProductInfoScreen::fillWhenShort()
{
    // A list that does not fill its view cannot be scrolled to its end, so the next page is
    // asked for at once, until an empty page shows there is no more.
    if (!m_atEnd && m_page > 0 && isVisible()
        && m_table->verticalHeader()->length() <= m_table->viewport()->height())
        loadNextPage();
}

// The filter runs before the viewport handles its resize, so the check is put off to a later turn
// of the event loop, and the event is passed on.
bool DamageProductInfoScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &DamageProductInfoScreen::fillWhenShort);
    return QWidget::eventFilter(watched, event);
}

void DamageProductInfoScreen::redraw()
{
    std::vector<QStringList> cells;
    cells.reserve(damageProductList.size());
    for (const ShopProductInfoModel::Records &r : damageProductList)
        cells.push_back({orNull(r.productName),
                         ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList, r.categoryId),
                         orNull(r.quantity), ProductListTab::money(r.price), ProductListTab::money(r.sellingPrice),
                         ProductListTab::money(r.purchaseprice), orNull(r.IsActive),
                         ProductListTab::pageTag(r.isAdded)});
    // Redrawing keeps the reader where they were in the list.
    const int position = m_table->verticalScrollBar()->value();
    m_table->setRows(cells);
    m_table->verticalScrollBar()->setValue(position);
}
