/*
 * Shows, filters and exports one month's sales by GST, category or HSN. Each pick is written into
 * choices first; load then asks SalesReportService and stores the reply in the provider, whose
 * change signal runs refresh to redraw both pages and the footer. The provider keeps the GST reply
 * and the grouped reply apart. Its grouping decides which page shows, while choices.grouping
 * decides the export, so pickGrouping sets both. An export collects its rows from the provider
 * first and leaves only the writing to a worker thread.
 */
#include "reports/salesreportscreen.h"

#include "common/apppaths.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "reports/salesreportprovider.h"
#include "reports/salesreportservice.h"
#include "reports/zebratable.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/icons.h"
#include "shell/monthpickerdialog.h"
#include "shell/navigator.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {
// The order must match the six texts that refresh puts in each GST row; the exported file has its
// own order.
const QStringList gstTitles{QStringLiteral("GST"), QStringLiteral("Quantity"), QStringLiteral("MRP"),
                            QStringLiteral("SP"), QStringLiteral("GST AMOUNT"),
                            QStringLiteral("SUB TOTAL (\u20B9)")};

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Dark bold text: these titles sit on the page, not on a coloured bar.
    label->setStyleSheet(Theme::normalTextStyle.withWeight(700).styleSheet() + QStringLiteral("padding: 4px 8px;"));
    return label;
}

// Text that is no number counts as 0, so a bad total or price shows as zero rather than stopping
// the redraw.
double numberOr0(const QString &text)
{
    return Comman::tryParseDouble(text).value_or(0.0);
}
}

SalesReportScreen::SalesReportScreen(SalesReportProvider &provider, QDate month, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    // The month comes from the caller, while grouping and rouge keep what choices holds; the two
    // request values are derived again from them so that the first load matches the boxes.
    choices.selectedDate = month;
    choices.groupingKey = keyOf(choices.grouping);
    choices.rougeValue = rougeValueOf(choices.rouge);

    auto *bar = new AppBar(QStringLiteral("Sales Report"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Export"), [this] {
        // The screen is a parameter because the coroutine's frame keeps parameters, whereas a
        // capture would die with the temporary lambda.
        Async::startGuarded([](SalesReportScreen *screen) -> QCoro::Task<> {
            auto running = screen->exportReport();
            co_await std::move(running);
        }(this));
    });

    auto *filters = new QWidget(this);
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->addWidget(new QLabel(QStringLiteral("Group by"), filters));
    m_groupingBox = new QComboBox(filters);
    m_groupingBox->addItems({QStringLiteral("GST"), QStringLiteral("Category"), QStringLiteral("HSN")});
    m_groupingBox->setCurrentText(choices.grouping);
    filterRow->addWidget(m_groupingBox);
    m_rougeBox = new QComboBox(filters);
    m_rougeBox->addItems({QStringLiteral("All"), QStringLiteral("1"), QStringLiteral("0")});
    m_rougeBox->setCurrentText(choices.rouge);
    filterRow->addWidget(m_rougeBox);
    filterRow->addSpacing(16);
    filterRow->addWidget(new QLabel(QStringLiteral("Month"), filters));
    m_month = new QPushButton(filters);
    m_month->setFlat(true);
    m_month->setCursor(Qt::PointingHandCursor);
    filterRow->addWidget(m_month);
    auto *calendar = new QToolButton(filters);
    calendar->setIcon(Icons::calendarToday());
    calendar->setAutoRaise(true);
    filterRow->addWidget(calendar);
    filterRow->addStretch(1);
    auto openPicker = [this] { Async::startGuarded(openMonthPicker()); };
    connect(m_month, &QPushButton::clicked, this, openPicker);
    connect(calendar, &QToolButton::clicked, this, openPicker);
    // textActivated fires on the user's choice and not on setCurrentText, so the handlers can set
    // the box themselves without starting a second load.
    connect(m_groupingBox, &QComboBox::textActivated, this,
            [this](const QString &text) { Async::startGuarded(pickGrouping(text)); });
    connect(m_rougeBox, &QComboBox::textActivated, this,
            [this](const QString &text) { Async::startGuarded(pickRouge(text)); });

    // GST: one header over the Inclusive and Exclusive lists, each 200 high and scrolling.
    auto *gstPage = new QWidget(this);
    auto *gstLayout = new QVBoxLayout(gstPage);
    gstLayout->setContentsMargins(0, 0, 0, 0);
    gstLayout->setSpacing(0);
    // The header is a row of its own, shared by both lists, so the tables below it must keep the
    // same six columns.
    gstLayout->addWidget(reportHeaderRow(gstTitles, gstPage));
    gstLayout->addWidget(sectionTitle(QStringLiteral("Inclusive"), gstPage));
    m_inclusive = new ZebraTable(6, gstPage);
    m_inclusive->setFixedHeight(200);
    gstLayout->addWidget(m_inclusive);
    gstLayout->addWidget(sectionTitle(QStringLiteral("Exclusive"), gstPage));
    m_exclusive = new ZebraTable(6, gstPage);
    m_exclusive->setFixedHeight(200);
    gstLayout->addWidget(m_exclusive);
    gstLayout->addStretch(1);

    auto *groupedPage = new QWidget(this);
    auto *groupedLayout = new QVBoxLayout(groupedPage);
    groupedLayout->setContentsMargins(0, 0, 0, 0);
    groupedLayout->setSpacing(0);
    groupedLayout->addWidget(reportHeaderRow(
        {QStringLiteral("Type"), QStringLiteral("Quantity"), QStringLiteral("Total (\u20B9)")}, groupedPage));
    m_grouped = new ZebraTable(3, groupedPage);
    groupedLayout->addWidget(m_grouped, 1);

    m_tables = new QStackedWidget(this);
    // The order counts: refresh selects index 0 for GST and 1 for the grouped page.
    m_tables->addWidget(gstPage);
    m_tables->addWidget(groupedPage);

    m_footer = new QLabel(this);
    // The style sheet below selects the label by this name, so the two must change together.
    m_footer->setObjectName(QStringLiteral("salesFooter"));
    m_footer->setStyleSheet(QStringLiteral("#salesFooter { background: %1; padding: 10px 16px; %2 }")
                                .arg(Theme::primary.name(), Theme::boldTextStyle.styleSheet()));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(filters);
    layout->addWidget(m_tables, 1);
    layout->addWidget(m_footer);

    // All widgets that refresh touches exist by now. setGrouping may therefore notify at once, and
    // it brings the provider in line with choices before the first load.
    connect(&m_provider, &StateHolder::changed, this, [this] { refresh(); });
    m_provider.setGrouping(choices.grouping);
    refresh();
    Async::startGuarded(load());
}

// Turns the box's text into the key of the request. load also compares this key with "GST" to
// choose the service call, so its spelling matters in both places.
QString SalesReportScreen::keyOf(const QString &grouping)
{
    if (grouping == u"HSN")
        return QStringLiteral("hsnNo");
    if (grouping == u"Category")
        return QStringLiteral("categoryId");
    return QStringLiteral("GST");
}

// "1" becomes "Y" and "0" becomes "N"; everything else means no restriction, "All".
QString SalesReportScreen::rougeValueOf(const QString &rouge)
{
    if (rouge == u"1")
        return QStringLiteral("Y");
    if (rouge == u"0")
        return QStringLiteral("N");
    return QStringLiteral("All");
}

QCoro::Task<> SalesReportScreen::pickGrouping(QString grouping)
{
    choices.grouping = grouping;
    // Keeps the box right when this is called from code and not by the box itself.
    m_groupingBox->setCurrentText(grouping);
    // This notifies, so the page switches at once and shows the last reply of its kind until the
    // new one arrives.
    m_provider.setGrouping(grouping);
    // load reads the key as it starts, so it has to be set before the call.
    choices.groupingKey = keyOf(grouping);
    co_await load();
}

QCoro::Task<> SalesReportScreen::pickRouge(QString rouge)
{
    choices.rouge = rouge;
    m_rougeBox->setCurrentText(rouge);
    choices.rougeValue = rougeValueOf(rouge);
    co_await load();
}

QCoro::Task<> SalesReportScreen::pickMonth(QDate month)
{
    choices.selectedDate = month;
    // The month is not part of the provider, so no signal comes from it; this call puts the new
    // month on the button before the answer is there.
    refresh();
    co_await load();
}

QCoro::Task<> SalesReportScreen::openMonthPicker()
{
    // The screen may be closed while the picker is open, and pickMonth is a member, so the pointer
    // is tested before it is called.
    QPointer<SalesReportScreen> self(this);
    // The picker reaches from May of last year to September of next year.
    const int year = QDate::currentDate().year();
    auto picker = showMonthPicker(this, QDate(year - 1, 5, 1), choices.selectedDate, QDate(year + 1, 9, 1));
    const std::optional<QDate> picked = co_await std::move(picker);
    if (!self || !picked)
        co_return;
    auto loading = pickMonth(*picked);
    co_await std::move(loading);
}

// Fetches the reply for the current choices and stores it by kind. The choices are copied before
// the wait, so a later pick does not alter a request already under way. If the service throws, the
// provider keeps its previous reply.
QCoro::Task<> SalesReportScreen::load()
{
    QPointer<SalesReportScreen> self(this);
    const QDate month = choices.selectedDate;
    const QString rougeValue = choices.rougeValue;
    const QString key = choices.groupingKey;
    // Only the newest load of a kind lands: an older answer that arrives late is dropped.
    if (key == u"GST") {
        // With two quick picks the first load holds ticket 1 and the second ticket 2. When the
        // first answer comes last, m_gstLoads is 2 and no longer equals 1, so it is dropped.
        const int ticket = ++m_gstLoads;
        auto task = SalesReportService::loadGst(this, month, rougeValue);
        SalesReportResponseGst reply = co_await std::move(task);
        // self is tested first because m_gstLoads and m_provider belong to the screen and may not
        // be read once it is gone.
        if (self && ticket == m_gstLoads)
            m_provider.setGstReply(std::move(reply));
        co_return;
    }
    // Counted apart from the GST loads, so a grouped load does not make a running GST load stale.
    // Category and HSN share this counter because they share one place in the provider.
    const int ticket = ++m_groupedLoads;
    auto task = SalesReportService::loadGrouped(this, key, month, rougeValue);
    SalesReportResponse reply = co_await std::move(task);
    if (self && ticket == m_groupedLoads)
        m_provider.setGroupedReply(std::move(reply));
}

bool SalesReportScreen::showsGstTables() const
{
    return m_provider.grouping() == u"GST";
}

QString SalesReportScreen::monthText() const
{
    return QLocale(QLocale::English).toString(choices.selectedDate, QStringLiteral("yyyy-MMM"));
}

QString SalesReportScreen::footerText() const
{
    return m_footer->text();
}

// Redraws everything from choices and the provider, the hidden page included, so it can be called
// at any time and in any state: a missing reply gives empty tables and a total of 0.
void SalesReportScreen::refresh()
{
    m_month->setText(monthText());
    m_tables->setCurrentIndex(showsGstTables() ? 0 : 1);

    QList<QStringList> inclusive, exclusive, grouped;
    // Each level of the reply is optional and has to be checked before the next one is opened.
    if (const auto &gst = m_provider.gstReply(); gst && gst->order_detail && gst->order_detail->productWiseArray) {
        for (const auto &r : gst->order_detail->productWiseArray->inclusive.value_or(
                 std::vector<SalesReportModel::Inclusive>{}))
            inclusive.append({r.gst, r.quantity, r.mrp, r.sp, r.gst_amount, r.grand_total});
        for (const auto &r : gst->order_detail->productWiseArray->notInclusive.value_or(
                 std::vector<SalesReportModel::NotInclusive>{}))
            exclusive.append({r.gst, r.quantity, r.mrp, r.sp, r.gst_amount, r.grand_total});
    }
    if (const auto &detail = m_provider.orderDetail(); detail && detail->productWiseArray) {
        for (const ProductWiseArray &r : *detail->productWiseArray)
            grouped.append({r.hsn ? *r.hsn : r.catergory.value_or(QString()), r.quantity,
                            MoneyFormat::indian(numberOr0(r.sp))});
    }
    m_inclusive->setRows(inclusive);
    m_exclusive->setRows(exclusive);
    m_grouped->setRows(grouped);

    // The total of the grouping on display, not of whichever reply came last.
    double total = 0;
    if (showsGstTables()) {
        if (const auto &gst = m_provider.gstReply())
            total = numberOr0(gst->total_price);
    } else if (const auto &replied = m_provider.groupedReply()) {
        total = numberOr0(replied->total_price);
    }
    m_footer->setText(QStringLiteral("Grand Total (\u20B9) : ") + MoneyFormat::indian(total));
}

// The month and the grouping make up the name, as in "yyyy-MMM SalesReportByHSN.csv", so exporting
// the same pair again gives the same path.
QString SalesReportScreen::exportPath() const
{
    const QString name = choices.grouping == u"Category" ? QStringLiteral(" SalesReportByCategory.csv")
                         : choices.grouping == u"HSN"    ? QStringLiteral(" SalesReportByHSN.csv")
                                                         : QStringLiteral(" SalesReportByGst.csv");
    return AppPaths::documentsDir() + QLatin1Char('/') + monthText() + name;
}

// Builds the file's rows from the provider, not from the tables, so prices go out as the reply
// gave them, without the Indian format. The heading row is added first in either case, so with no
// reply the result is that one row.
QList<CsvWriter::Row> SalesReportScreen::exportRows() const
{
    QList<CsvWriter::Row> rows;
    if (choices.grouping == u"GST") {
        // The order differs from the screen: MRP and GST amount come before the quantity here. The
        // two loops below must follow this heading.
        rows.append({QStringLiteral("GST %"), QStringLiteral("Total MRP"), QStringLiteral("GST Amount"),
                     QStringLiteral("Total Quantity"), QStringLiteral("Total SP"), QStringLiteral("Grand Total")});
        const auto &gst = m_provider.gstReply();
        if (gst && gst->order_detail && gst->order_detail->productWiseArray) {
            const ProductWiseArrayGst &lists = *gst->order_detail->productWiseArray;
            // Both lists go into one table with no mark of which list a row came from.
            for (const auto &r : lists.inclusive.value_or(std::vector<SalesReportModel::Inclusive>{}))
                rows.append({r.gst, r.mrp, r.gst_amount, r.quantity, r.sp, r.grand_total});
            // The rows of tax added on top belong to the month's sales too.
            for (const auto &r : lists.notInclusive.value_or(std::vector<SalesReportModel::NotInclusive>{}))
                rows.append({r.gst, r.mrp, r.gst_amount, r.quantity, r.sp, r.grand_total});
        }
        return rows;
    }
    const bool byHsn = choices.grouping == u"HSN";
    rows.append({byHsn ? QStringLiteral("HSN") : QStringLiteral("Category"),
                 QStringLiteral("Total Quantity"), QStringLiteral("Grand Total")});
    const auto &detail = m_provider.orderDetail();
    if (detail && detail->productWiseArray) {
        for (const ProductWiseArray &r : *detail->productWiseArray)
            rows.append({byHsn ? r.hsn : r.catergory, r.quantity, r.sp});
    }
    return rows;
}

// Answers the written path, or an empty text after showing why the write failed.
QCoro::Task<QString> SalesReportScreen::exportReport()
{
    QPointer<SalesReportScreen> self(this);
    // Path and rows are gathered before the wait, so picks made during the write do not change the
    // file.
    const QString path = exportPath();
    const QList<CsvWriter::Row> rows = exportRows();
    // The worker gets its own copies and touches neither widgets nor the provider, which belong to
    // the calling thread; the window stays responsive during a slow write.
    QFuture<QString> writing = QtConcurrent::run([path, rows] { return CsvWriter::write(path, rows); });
    const QString failure = co_await writing;
    if (failure.isEmpty())
        co_return path;
    // The message needs the screen as its context, so it is left out if the screen has been
    // closed. The success path uses only a local and needs no such test.
    if (self)
        Comman::showSnackBar(this, QStringLiteral("Export failed: ") + failure);
    co_return QString();
}
