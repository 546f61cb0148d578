/*
 * Shows a shop's settlement for one day or a range of days. Opening the tab or picking a day
 * starts a load, which sends the choices kept in function statics and puts the reply into the
 * shared holder. The holder's change signal then makes the tab redraw its figures and table from
 * that reply; the load itself writes to no widget. Changing the drop-down stores the choice and
 * shows or hides the end day, and the next load picks it up.
 */
#include "reports/settlementreportscreen.h"

#include "backend/shopsession.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/moneyformat.h"
#include "records/session.h"
#include "reports/reporttable.h"
#include "reports/settlementreportprovider.h"
#include "reports/shopreportsource.h"
#include "shell/appbar.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString particular = QStringLiteral("Particular Date");
const QString range = QStringLiteral("Range Date");
// Serves both the dates on screen and those in the request, so a change made for display also
// changes what is sent.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// Money cells: a number with "##,##,###.00"; a text that is no number as it came.
QString money(const QString &text)
{
    const auto value = Comman::tryParseDouble(text);
    // A text that does not parse stays visible as received instead of turning into a zero amount.
    return value ? MoneyFormat::indian(*value) : text;
}

// The figures of the empty reply the holder starts with show nothing.
QString shown(const QString &text)
{
    // Only the exact text "null" is blanked; a real "0" still shows.
    return text == u"null" ? QString() : text;
}
}

SettlementReportScreen::SettlementReportScreen(SettlementReportProvider &provider, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettlementReportScreen"));
    auto *bar = new AppBar(QStringLiteral("Settlement Report"), [this] { Navigator::of(this).pop(); }, this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(new PosSettlementReportScreen(provider, tabs), QStringLiteral("POS"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(tabs, 1);
}

QDate &PosSettlementReportScreen::selectStartDate()
{
    // Set on the first call only: the day then stays, even past midnight, until a caller assigns
    // another through the returned reference.
    static QDate day = QDate::currentDate();
    return day;
}

QDate &PosSettlementReportScreen::selectEndtDate()
{
    static QDate day = QDate::currentDate();
    return day;
}

QString &PosSettlementReportScreen::dropDownChoice()
{
    static QString choice = particular;
    return choice;
}

PosSettlementReportScreen::PosSettlementReportScreen(SettlementReportProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PosSettlementReportScreen"));
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Group by"), this));
    m_choice = new QComboBox(this);
    m_choice->addItems({particular, range});
    // Done before the connect below: the handler runs showFilter(), which uses labels that are
    // still null at this point.
    m_choice->setCurrentText(dropDownChoice());
    connect(m_choice, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        dropDownChoice() = text;
        showFilter();
    });
    filter->addWidget(m_choice);
    filter->addSpacing(16);
    filter->addWidget(new QLabel(QStringLiteral("Select Start Date"), this));
    auto *start = new TappableText(QString(), this);
    m_start = start;
    connect(start, &TappableText::clicked, this,
            [this] { Async::startGuarded(_selectDate(QStringLiteral("selectStartDate"))); });
    filter->addWidget(start);
    filter->addSpacing(16);
    m_endLabel = new QLabel(QStringLiteral("Select End Date"), this);
    filter->addWidget(m_endLabel);
    auto *end = new TappableText(QString(), this);
    m_end = end;
    connect(end, &TappableText::clicked, this,
            [this] { Async::startGuarded(_selectDate(QStringLiteral("selectEndDate"))); });
    filter->addWidget(end);
    filter->addStretch(1);

    m_figures = new QVBoxLayout;
    m_figures->setSpacing(0);

    // The fifteen headings stand in the order in which rebuild() fills a row, so a column added or
    // moved here needs the same change there. The number list leaves out column 0, the name.
    m_table = new ReportTable({QStringLiteral("Employee Name"), QStringLiteral("Cash (₹)"),
                               QStringLiteral("Card(₹)"), QStringLiteral("Paytm(₹)"),
                               QStringLiteral("PhonePe(₹)"), QStringLiteral("Google Pay(₹)"),
                               QStringLiteral("Swiggy(₹)"), QStringLiteral("Zomato(₹)"),
                               QStringLiteral("Total SP(₹)"), QStringLiteral("Credit(₹)"),
                               QStringLiteral("Extra Paid(₹)"), QStringLiteral("Credit Clear(₹)"),
                               QStringLiteral("Extra Paid used(₹)"), QStringLiteral("DueSum(₹)"),
                               QStringLiteral("Collection(₹)")},
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(m_figures);
    layout->addWidget(m_table, 1);

    connect(&m_provider, &StateHolder::changed, this, &PosSettlementReportScreen::rebuild);
    showFilter();
    // The holder may still carry the reply of an earlier visit and signals later changes only, so
    // that reply is drawn now, before the load answers.
    rebuild();
    QPointer<PosSettlementReportScreen> self(this);
    // The pointer is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with this temporary lambda at the end of the statement.
    Async::startGuarded([](QPointer<PosSettlementReportScreen> screen) -> QCoro::Task<> {
        if (screen) {
            auto load = screen->callNetworkForSettlement();
            co_await std::move(load);
        }
    }(self));
}

void PosSettlementReportScreen::showFilter()
{
    // Only the visibility depends on the choice. The end day stays stored, so going back to the
    // range brings it up again.
    const bool isRange = dropDownChoice() == range;
    m_start->setText(selectStartDate().toString(dayFormat));
    m_end->setText(selectEndtDate().toString(dayFormat));
    m_endLabel->setVisible(isRange);
    m_end->setVisible(isRange);
}

QString PosSettlementReportScreen::figureText(int line) const
{
    // itemAt() gives null for an index out of range, so a line that does not exist reads as an
    // empty text.
    QLayoutItem *item = m_figures->itemAt(line);
    if (!item || !item->widget())
        return {};
    auto *value = item->widget()->findChild<QLabel *>(QStringLiteral("figure"));
    return value ? value->text() : QString();
}

void PosSettlementReportScreen::rebuild()
{
    const SettlementReportResponse &reply = m_provider.settlementReportResponse();
    // takeAt() hands over the layout item only; its widget remains a child of the tab and would
    // stay on screen, so both are deleted.
    while (QLayoutItem *old = m_figures->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    const std::pair<QString, QString> figures[] = {
        {QStringLiteral("Customer Footfall "), reply.no_of_billing},
        {QStringLiteral("Total MRP(₹) "), reply.total_price_by_shop},
        {QStringLiteral("Total SP(₹) "), reply.total_selling_price_by_shop},
        {QStringLiteral("Total DueSum(₹) "), reply.total_due_sum},
        {QStringLiteral("Total Collection(₹) "), reply.total_collaction_price_by_shop},
        {QStringLiteral("Total Profit(₹) "), reply.total_profit_by_shop}};
    // Counts the lines from 0, in the same order figureText() uses: 0 is the footfall, 5 the
    // profit.
    int position = 0;
    for (const auto &[label, value] : figures)
        m_figures->addWidget(zebraLine(label, shown(value), position++, this));

    QList<QStringList> rows;
    // A reply without a list gives an empty table. value_or() returns by value, and the loop keeps
    // that copy alive while it runs.
    for (const auto &line : reply.order_detail.value_or(std::vector<SettlementReportModel::OrderDetail>{}))
        rows.append({line.employee_name.value_or(QStringLiteral("null")), line.cash, money(line.card),
                     money(line.paytm), money(line.phonepay), money(line.googlepay), money(line.swiggy),
                     money(line.zomato), money(line.total_selling_prices), money(line.credit),
                     money(line.pending), money(line.credit_clear), money(line.pending_clear),
                     money(line.due_sum), money(line.collection)});
    m_table->setRows(rows);
}

QCoro::Task<SettlementReportResponse> PosSettlementReportScreen::callNetworkForSettlement()
{
    QPointer<PosSettlementReportScreen> self(this);
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<SettlementReportProvider> provider = &m_provider;
    // The request is filled before the first wait, so a day or choice changed meanwhile affects
    // the next load only.
    SettlementReportModel::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.startDate = selectStartDate().toString(dayFormat);
    // For a particular date the end day is left unset, although one may still be stored from an
    // earlier range.
    if (dropDownChoice() == range)
        info.endDate = selectEndtDate().toString(dayFormat);
    info.type = QStringLiteral("POS");
    auto load = ShopReportSource::settlement(this, std::move(info));
    // The tab may be destroyed during this wait, so the code after it uses locals only and no
    // member, m_provider included.
    SettlementReportResponse reply = co_await std::move(load);
    // The holder outlives the screen; the last answer wins.
    if (provider)
        provider->setSettlementReportResponse(reply);
    Q_UNUSED(self);
    co_return reply;
}

QCoro::Task<> PosSettlementReportScreen::_selectDate(QString which)
{
    QPointer<PosSettlementReportScreen> self(this);
    auto pick = pickReportDay(this);
    const std::optional<QDate> day = co_await std::move(pick);
    // Without a picked day the stored one stays and nothing loads; without the tab, showFilter()
    // would touch deleted labels.
    if (!day || !self)
        co_return;
    // Any text other than "selectEndDate" sets the start day.
    if (which == u"selectEndDate")
        selectEndtDate() = *day;
    else
        selectStartDate() = *day;
    // Comes before the load, so the new day is on screen while the reply is still awaited.
    showFilter();
    auto load = callNetworkForSettlement();
    co_await std::move(load);
}
