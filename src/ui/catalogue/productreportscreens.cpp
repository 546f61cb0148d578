/*
 * Shows two read-only product tables, one for the expiry report and one for products with a free
 * offer. Each screen draws what its provider already holds, then starts one load. The reply goes
 * into the provider, whose change signal makes the screen draw again, so the network code never
 * touches the table. The providers come from the shared registry and not from the screens, so a
 * reply can still be there when a screen is opened again.
 */
#include "productreportscreens.h"

#include "catalogue/cataloguedata.h"
#include "catalogue/catalogueui.h"
#include "shell/featureregistry.h"
#include "catalogue/expiryreportproductprovider.h"
#include "catalogue/freeproductprovider.h"
#include "catalogue/productforms.h"
#include "catalogue/shopproductinfoscreen.h"
#include "common/async.h"
#include "shell/appbar.h"
#include "shell/navigator.h"
#include "shell/zandrelapp.h"

#include <QVBoxLayout>

namespace {
// The order must match the cells pushed in both redraw() methods. The expiry date comes last, so
// the first seven columns serve both screens and only the expiry report has an eighth.
std::vector<CatalogueTable::Column> columns(bool expiry)
{
    const QString rupee = QStringLiteral("(\u20B9)");
    std::vector<CatalogueTable::Column> list{{QStringLiteral("Product Name"), 2},
                                           {QStringLiteral("Category Name"), 2},
                                           {QStringLiteral("Stock"), 1},
                                           {QStringLiteral("MRP") + rupee, 1, true},
                                           {QStringLiteral("SP") + rupee, 1, true},
                                           {QStringLiteral("PP") + rupee, 1, true},
                                           {QStringLiteral("Active"), 1}};
    if (expiry)
        list.push_back({QStringLiteral("Expiry Date"), 1});
    return list;
}

// Only a missing value becomes the word "null"; an empty text stays empty.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

// Gives the screen its bar and puts the table below it, where it takes the remaining height. The
// bar's back action pops the screen.
QWidget *frame(QWidget *screen, const QString &title, CatalogueTable *table)
{
    auto *bar = new AppBar(title, [screen] { Navigator::of(screen).pop(); }, screen);
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(table);
    layout->addLayout(body, 1);
    return screen;
}
}

ExpiaryProductInfoScreen::ExpiaryProductInfoScreen(QWidget *parent)
    : QWidget(parent), m_table(new CatalogueTable(columns(true), this))
{
    frame(this, QStringLiteral("Expiry Report"), m_table);
    // Connected before the load starts, so the reply cannot be missed. With the screen as context
    // object, the connection ends when the screen is destroyed.
    connect(&catalogueRegistry().get<ExpiryReportProductProvider>(), &StateHolder::changed, this, [this] { redraw(); });
    // Shows the reply of an earlier load, if there is one, while the new one is on its way.
    redraw();
    Async::startGuarded(callNetworkForAllProduct());
}

void ExpiaryProductInfoScreen::redraw()
{
    std::vector<QStringList> rows;
    const auto &response = catalogueRegistry().get<ExpiryReportProductProvider>().response();
    // A reply without records leaves the row list empty, which clears the table.
    if (response.records) {
        for (const auto &r : *response.records)
            rows.push_back({orNull(r.productName), ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList, r.categoryId),
                            orNull(r.quantity), ProductListTab::money(r.price), ProductListTab::money(r.sellingPrice),
                            ProductListTab::money(r.purchaseprice), orNull(r.IsActive), orNull(r.expiry_date)});
    }
    m_table->setRows(rows);
}

QCoro::Task<> ExpiaryProductInfoScreen::callNetworkForAllProduct()
{
    QPointer<ExpiaryProductInfoScreen> self(this);
    auto call = CatalogueData::expiryProducts(this);
    ShopProductInfoResponse response = co_await std::move(call);
    // A reply that arrives after the screen was closed is dropped, and the provider keeps what it
    // had.
    if (self)
        catalogueRegistry().get<ExpiryReportProductProvider>().setResponse(std::move(response));
}

FreeProductInfoScreen::FreeProductInfoScreen(QWidget *parent)
    : QWidget(parent), m_table(new CatalogueTable(columns(false), this))
{
    frame(this, QStringLiteral("Free Product Info"), m_table);
    // The same order as in the expiry screen: listen, draw what is held, then load.
    connect(&catalogueRegistry().get<FreeProductProvider>(), &StateHolder::changed, this, [this] { redraw(); });
    redraw();
    Async::startGuarded(callNetworkForFreeProduct());
}

void FreeProductInfoScreen::redraw()
{
    std::vector<QStringList> rows;
    const auto &response = catalogueRegistry().get<FreeProductProvider>().response();
    if (response.records) {
        // Seven cells to match columns(false). Category names come from the product info screen's
        // list, as in the expiry report.
        for (const auto &r : *response.records)
            rows.push_back({orNull(r.productName), ProductForms::categoryNameOf(ShopProductInfoScreen::categoryList, r.categoryId),
                            orNull(r.quantity), ProductListTab::money(r.price), ProductListTab::money(r.sellingPrice),
                            ProductListTab::money(r.purchaseprice), orNull(r.IsActive)});
    }
    m_table->setRows(rows);
}

QCoro::Task<> FreeProductInfoScreen::callNetworkForFreeProduct()
{
    QPointer<FreeProductInfoScreen> self(this);
    auto call = CatalogueData::freeProducts(this);
    FreeProductInfoResponse response = co_await std::move(call);
    // Storing the reply notifies the listeners, which is what redraws the table.
    if (self)
        catalogueRegistry().get<FreeProductProvider>().setResponse(std::move(response));
}
