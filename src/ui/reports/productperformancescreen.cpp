/*
 * Looks up one barcode's movements over a range of days and shows them as a table with four
 * totals. showDetail() queries the local database and stores the reply in the provider, whose
 * changed signal makes rebuild() refill the table; the totals are not part of that path and are
 * set by showDetail() itself. Picking a date runs no query, so the table keeps its rows until the
 * next "Show Detail". The dates are members of the screen and last only as long as it does.
 */
#include "reports/productperformancescreen.h"

#include "counter/scankeyfilter.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/comman.h"
#include "localdb/databasehelper.h"
#include "records/session.h"
#include "records/shopreports.h"
#include "reports/productperformancereportprovider.h"
#include "reports/reporttable.h"
#include "reports/shopfilereport.h"
#include "reports/shopreportfigures.h"
#include "shell/appbar.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/navigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString title = QStringLiteral("Product Performance Report");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QString sale = QStringLiteral("Invoice No.");
}

ProductPerformanceReportScreen::ProductPerformanceReportScreen(ProductPerformanceReportProvider &provider,
                                                               QWidget *parent)
    : QWidget(parent), m_provider(provider), m_startDate(QDate::currentDate()),
      m_endDate(QDate::currentDate())
{
    setObjectName(QStringLiteral("ProductPerformanceReportScreen"));
    auto *bar = new AppBar(title, [this] { Navigator::of(this).pop(); }, this);

    auto *barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(new QLabel(QStringLiteral("Product Barcode"), this));
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    ScanKeyFilter::takesCodes(m_barcode);
    m_barcode->setMaximumWidth(320);
    barcodeRow->addWidget(m_barcode);
    barcodeRow->addStretch(1);

    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Range Date"), this));
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Start Date"), this));
    auto *start = new TappableText(m_startDate.toString(dayFormat), this);
    m_start = start;
    connect(start, &TappableText::clicked, this, [this] { Async::startGuarded(pickDate(false)); });
    dates->addWidget(start);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("End Date"), this));
    auto *end = new TappableText(m_endDate.toString(dayFormat), this);
    m_end = end;
    connect(end, &TappableText::clicked, this, [this] { Async::startGuarded(pickDate(true)); });
    dates->addWidget(end);
    dates->addStretch(1);

    auto *show = new QPushButton(QStringLiteral("Show Detail"), this);
    show->setObjectName(QStringLiteral("showDetail"));
    connect(show, &QPushButton::clicked, this, [this] { Async::startGuarded(showDetail()); });

    auto *totals = new QGridLayout;
    // The order of these titles is the order of m_totals, and showDetail() fills the labels by
    // index, so its figures have to follow the same order.
    const QStringList titles{QStringLiteral("Spent on Stock"), QStringLiteral("Total Stock Bought"),
                             QStringLiteral("Profit Earned"), QStringLiteral("Total Stock Sell")};
    for (int i = 0; i < titles.size(); ++i) {
        // Within the loop this label hides the report title of the same name.
        auto *title = new QLabel(titles[i], this);
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        totals->addWidget(title, 0, i);
        // Stays empty until showDetail() has an answer, so totalText() gives an empty text before
        // the first query rather than a zero.
        auto *value = new QLabel(QString(), this);
        m_totals.append(value);
        totals->addWidget(value, 1, i);
    }

    auto *legend = new QLabel(QStringLiteral("Orange(out)/Light Green(In)"), this);
    // The last column has no heading; rebuild() writes "Out" or "In" there and colours the cell by
    // that text.
    m_table = new ReportTable({QStringLiteral("S.No"), QStringLiteral("Invoice/Grn No."), QStringLiteral("MRP"),
                               QStringLiteral("SP"), QStringLiteral("PP"), QStringLiteral("Quantity"),
                               QStringLiteral("Profit"), QStringLiteral("Date"), QStringLiteral("Time"),
                               QString()},
                              {0, 2, 3, 4, 5, 6, 7, 8, 9}, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(title, this))
        layout->addWidget(notice);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 8);
    body->addLayout(barcodeRow);
    body->addLayout(dates);
    body->addWidget(show, 0, Qt::AlignLeft);
    body->addLayout(totals);
    body->addWidget(legend, 0, Qt::AlignRight);
    layout->addLayout(body);
    layout->addWidget(m_table, 1);

    connect(&m_provider, &StateHolder::changed, this, &ProductPerformanceReportScreen::rebuild);
    // No signal comes for a reply that was set before the connection, so the first fill is done by
    // hand.
    rebuild();
}

ProductPerformanceReportScreen::~ProductPerformanceReportScreen()
{
    // The provider is cut off first: setting the empty reply notifies its listeners, and rebuild()
    // must not run on a screen that is being destroyed.
    m_provider.disconnect(this);
    m_provider.setProductPerformanceReportResponse({});
}

QString ProductPerformanceReportScreen::totalText(int index) const
{
    // value() gives a null pointer for an index outside the list, so such an index answers an
    // empty text instead of reading out of range.
    return m_totals.value(index) ? m_totals[index]->text() : QString();
}

void ProductPerformanceReportScreen::rebuild()
{
    QList<QStringList> rows;
    int position = 1;
    const auto &reply = m_provider.productPerformanceReportResponse();
    // A reply without the array gives no rows. value_or() returns a copy, which the range-for
    // keeps alive for the whole loop. Missing text fields are shown as the word "null", and rows
    // are numbered from 1 in the order of the reply.
    for (const auto &r : reply.orderWiseArray.value_or(std::vector<ProductPerfromance::Record>{}))
        rows.append({QString::number(position++), r.transectionNo.value_or(QStringLiteral("null")),
                     r.MRP.value_or(QStringLiteral("null")), r.SP.value_or(QStringLiteral("null")),
                     r.PP.toText(), r.quantity.toText(), r.Profit.toText(),
                     r.Date.value_or(QStringLiteral("null")), r.Time.value_or(QStringLiteral("null")),
                     r.transectionType == sale ? QStringLiteral("Out") : QStringLiteral("In")});
    m_table->setRows(rows);
    // Runs after setRows() because the colour belongs to the items of the filled table. A row
    // reads "Out" only when its transectionType equals "Invoice No."; every other type reads "In".
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QTableWidgetItem *mark = m_table->item(r, 9);
        mark->setForeground(mark->text() == u"Out" ? QColor(0xDD, 0x2C, 0x00) : QColor(0x8B, 0xC3, 0x4A));
    }
}

QCoro::Task<> ProductPerformanceReportScreen::showDetail()
{
    QPointer<ProductPerformanceReportScreen> self(this);
    // Zeros from this computer's file would read as a product that did not move.
    if (ShopFileReport::refuse(this, title))
        co_return;
    // The barcode and both days are read before the wait, so the reply fits the fields as they
    // stood at the press, whatever is typed meanwhile.
    ProductPerformanceReportRequest request;
    request.info.shopId = ShopSession::restore().shopId;
    request.info.barcode = m_barcode->text();
    request.info.startDate = m_startDate.toString(dayFormat);
    request.info.endDate = m_endDate.toString(dayFormat);
    auto query = Databasehelper::instance().getProductPerformanceReport(std::move(request));
    const ProductPerformanceReportResponse reply = co_await std::move(query);
    if (!self)
        co_return;
    // Refills the table through the changed signal; the totals below are computed from the same
    // reply, so rows and totals belong together.
    m_provider.setProductPerformanceReportResponse(reply);
    const ShopReportFigures::PerformanceTotals totals = ShopReportFigures::performanceTotals(reply);
    // Same order as the titles in the constructor. Negative zero compares equal to 0, so the test
    // below replaces it with plain 0.0 and keeps a minus sign off a zero total.
    const double figures[] = {totals.spentOnStock, totals.stockBought, totals.profit, totals.stockSold};
    for (int i = 0; i < 4; ++i)
        m_totals[i]->setText(Comman::numberText(figures[i] == 0 ? 0.0 : figures[i]));
}

QCoro::Task<> ProductPerformanceReportScreen::pickDate(bool end)
{
    QPointer<ProductPerformanceReportScreen> self(this);
    auto pick = pickReportDay(this);
    const std::optional<QDate> day = co_await std::move(pick);
    // A cancelled picker, or a screen closed while it was open, changes neither date.
    if (!day || !self)
        co_return;
    // Both date labels share this method; the flag picks the member and the label, which have to
    // change together because the query reads the member and the user sees the label.
    if (end) {
        m_endDate = *day;
        m_end->setText(day->toString(dayFormat));
    } else {
        m_startDate = *day;
        m_start->setText(day->toString(dayFormat));
    }
}
