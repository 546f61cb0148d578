/*
 * Shows one day's sales per product and exports the list it holds. load() queries the local
 * database for selectDate() and puts the reply in the provider, whose changed signal runs
 * rebuild(); the export reads the same provider and does not query again. The constructor loads at
 * once when the shop file is readable, and pickDate() loads again for a new day unless the report
 * is refused. The day is a static, so it is kept when the screen is closed and reopened.
 */
#include "reports/productwisesalesscreen.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "records/session.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "localdb/databasehelper.h"
#include "reports/employeeproductsalesreportprovider.h"
#include "reports/reportexport.h"
#include "reports/reporttable.h"
#include "reports/shopfilereport.h"
#include "reports/shopreportfigures.h"
#include "shell/appbar.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QString title = QStringLiteral("Product Wise Sales Report");
}

EmployeeProductWiseSalesReportScreen::EmployeeProductWiseSalesReportScreen(
    EmployeeProductSalesReportProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("EmployeeProductWiseSalesReportScreen"));
    auto *bar = new AppBar(title, [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Export"), [this] { exportReport(); });

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Date"), this));
    auto *day = new TappableText(selectDate().toString(dayFormat), this);
    day->setStyleSheet(QStringLiteral("font-weight: 600;"));
    m_day = day;
    connect(day, &TappableText::clicked, this, [this] { Async::startGuarded(pickDate()); });
    row->addWidget(day);
    auto *icon = new QLabel(this);
    icon->setPixmap(Icons::calendarToday().pixmap(24, 24));
    row->addWidget(icon);
    row->addStretch(1);

    m_table = new ReportTable({QStringLiteral("Product Name"), QStringLiteral("Quantity"),
                               QStringLiteral("SP (₹)")},
                              {1, 2}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(title, this))
        layout->addWidget(notice);
    layout->addLayout(row);
    layout->addWidget(m_table, 1);

    connect(&m_provider, &StateHolder::changed, this, &EmployeeProductWiseSalesReportScreen::rebuild);
    // Shows what the provider still holds from an earlier load until load() brings a new answer.
    rebuild();
    // Without a readable shop file no query is started, and rebuild() has left the table empty.
    if (ShopFileReport::readable())
        Async::startGuarded(load());
}

QDate &EmployeeProductWiseSalesReportScreen::selectDate()
{
    // Set to today at the first call only; later openings of the screen start on the day picked
    // last.
    static QDate day = QDate::currentDate();
    return day;
}

void EmployeeProductWiseSalesReportScreen::rebuild()
{
    QList<QStringList> rows;
    const auto &reply = m_provider.salesReportProductAndEmployeeWiseResponse();
    // A list kept from an owner's session of this run is not this login's to show.
    const std::vector<ProductDetail> details = ShopFileReport::readable()
        ? reply.Product_detail.value_or(std::vector<ProductDetail>{})
        : std::vector<ProductDetail>{};
    for (const ProductDetail &d : details) {
        // A price is formatted as money only when it parses as a number; other text is shown as it
        // came.
        const auto sp = Comman::tryParseDouble(d.sp);
        rows.append({d.productName, d.quantity, sp ? MoneyFormat::indian(*sp) : d.sp});
    }
    m_table->setRows(rows);
}

QCoro::Task<> EmployeeProductWiseSalesReportScreen::load()
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<EmployeeProductSalesReportProvider> provider = &m_provider;
    // The report is the signed-in shop's: nothing to read without a session.
    ShopSession::restore();
    // The day is turned into text before the wait, so picking another one does not alter a query
    // already under way.
    auto query = Databasehelper::instance().productwisesales(selectDate().toString(dayFormat));
    // After this wait no member of the screen is touched, only the guarded provider, so the answer
    // is stored even if the screen has been closed.
    const auto reply = co_await std::move(query);
    if (provider)
        provider->setSalesReportProductAndEmployeeWiseResponse(reply);
}

QCoro::Task<> EmployeeProductWiseSalesReportScreen::pickDate()
{
    QPointer<EmployeeProductWiseSalesReportScreen> self(this);
    auto pick = pickReportDay(this);
    const std::optional<QDate> day = co_await std::move(pick);
    if (!day || !self)
        co_return;
    // Stored before load(), which reads the day from selectDate(). The new day is kept and shown
    // even when the refusal below stops the load.
    selectDate() = *day;
    m_day->setText(day->toString(dayFormat));
    if (ShopFileReport::refuse(this, title))
        co_return;
    auto reload = load();
    co_await std::move(reload);
}

// Not a coroutine: the rows are already in the provider, so the path is answered directly. An
// empty text means that the report was refused or exportReportFile() did not succeed.
QString EmployeeProductWiseSalesReportScreen::exportReport()
{
    if (ShopFileReport::refuse(this, title))
        return QString();
    const QString path = ShopReportFigures::productWiseFile(AppPaths::documentsDir(), selectDate());
    if (!exportReportFile(this, path,
                          ShopReportFigures::productWiseRows(m_provider.salesReportProductAndEmployeeWiseResponse()),
                          ShopFileReport::coverText(title)))
        return QString();
    return path;
}
