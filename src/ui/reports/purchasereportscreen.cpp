/*
 * Shows one month's purchases on two screens: one grouped by GST, category or HSN with a grand
 * total, the other by distributor. Opening a screen or picking a month or grouping runs
 * callNetwork, which asks ShopReportSource and stores the answer in the provider; the provider's
 * change signal then runs rebuild, which fills the table. The month and the grouping are function
 * statics that callNetwork reads when it starts, so they must be set before it is called. The
 * detail screen exports what its provider holds, not the table's texts.
 */
#include "reports/purchasereportscreen.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/comman.h"
#include "common/errors.h"
#include "common/moneyformat.h"
#include "records/session.h"
#include "records/shopreports.h"
#include "reports/purchasereportdetailsprovider.h"
#include "reports/purchasereportprovider.h"
#include "reports/reportexport.h"
#include "reports/reporttable.h"
#include "reports/shopreportfigures.h"
#include "reports/shopreportsource.h"
#include "shell/appbar.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/monthpickerdialog.h"
#include "shell/navigator.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QString monthText(const QDate &month)
{
    // The locale is fixed to English so that the month's name does not follow the system language.
    return QLocale(QLocale::English).toString(month, QStringLiteral("yyyy-MMM"));
}

// Absent text reads "null" and text that is no number is shown unchanged; only a parsed number
// gets the Indian format.
QString money(const std::optional<QString> &text)
{
    const auto value = text ? Comman::tryParseDouble(*text) : std::nullopt;
    return value ? MoneyFormat::indian(*value) : text.value_or(QStringLiteral("null"));
}

// A quantity to the gram, whichever back end summed it: 8.299999999999999 received reads 8.3.
QString quantity(const std::optional<QString> &text)
{
    return MoneyFormat::quantityText(text.value_or(QStringLiteral("null")));
}

// The month picker's bounds around today.
QCoro::Task<std::optional<QDate>> pickMonthAround(QWidget *context, QDate initial)
{
    // The range runs from May of last year to September of next year: 8 + 12 + 9 = 29 months to
    // choose from.
    const QDate today = QDate::currentDate();
    return showMonthPicker(context, QDate(today.year() - 1, 5, 1), initial, QDate(today.year() + 1, 9, 1));
}

// Builds the month filter and hands its text label back through `label`, so that pickMonth can
// rewrite it later. The tap handler is bound to `owner` and goes when that widget goes.
QHBoxLayout *monthRow(QWidget *owner, QLabel *&label, QDate month, std::function<void()> onTap)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Month"), owner));
    auto *text = new TappableText(monthText(month), owner);
    text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    QObject::connect(text, &TappableText::clicked, owner, std::move(onTap));
    label = text;
    row->addWidget(text);
    auto *icon = new QLabel(owner);
    icon->setPixmap(Icons::calendarToday().pixmap(24, 24));
    row->addWidget(icon);
    return row;
}
}

// ---- purchase report ----

QDate &PurchaseReportScreen::selectedDate()
{
    static QDate month = QDate::currentDate();
    return month;
}

QString &PurchaseReportScreen::dropDownChoice()
{
    static QString choice = QStringLiteral("GST");
    return choice;
}

QString PurchaseReportScreen::groupingKey(const QString &choice)
{
    // A text other than "Category" and "HSN" falls through to the GST key.
    if (choice == u"Category")
        return QStringLiteral("categoryId");
    if (choice == u"HSN")
        return QStringLiteral("hsnNo");
    return QStringLiteral("gst");
}

PurchaseReportScreen::PurchaseReportScreen(PurchaseReportProvider &provider, const QDateTime &openedAt,
                                           QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PurchaseReportScreen"));
    // This must come before the month row below reads the date. It overwrites the month of an
    // earlier visit, while dropDownChoice is left as it was.
    selectedDate() = openedAt.isValid() ? openedAt.date() : QDate::currentDate();
    auto *bar = new AppBar(QStringLiteral("Purchase Report"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Details"),
                   [this] { Navigator::of(this).pushNamed(QStringLiteral("/purchase_report_detail_screen")); });

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Group by"), this));
    m_choice = new QComboBox(this);
    m_choice->addItems({QStringLiteral("GST"), QStringLiteral("Category"), QStringLiteral("HSN")});
    m_choice->setCurrentText(dropDownChoice());
    // textActivated answers the user only, so the setCurrentText above starts no load. The choice
    // is stored first because callNetwork derives its grouping key from it.
    connect(m_choice, &QComboBox::textActivated, this, [this](const QString &text) {
        dropDownChoice() = text;
        // The screen is passed as a parameter, not captured: a coroutine copies its parameters
        // into its own frame but reaches captures through the closure object, which is gone once
        // this statement ends.
        Async::startGuarded([](PurchaseReportScreen *screen) -> QCoro::Task<> {
            auto load = screen->callNetwork();
            co_await std::move(load);
        }(this));
    });
    filter->addWidget(m_choice);
    filter->addSpacing(24);
    filter->addLayout(monthRow(this, m_month, selectedDate(), [this] { Async::startGuarded(pickMonth()); }));
    filter->addStretch(1);

    // Columns 1 and 2 are the figures, which keep the width of their content; column 0 takes what
    // is left.
    m_table = new ReportTable({QStringLiteral("Type"), QStringLiteral("Quantity"), QStringLiteral("Total (₹)")},
                              {1, 2}, this);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("grandTotal"));
    m_total->setStyleSheet(QStringLiteral("background: #37474F; color: white; font-weight: 600; padding: 8px;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    auto *filterBox = new QWidget(this);
    filterBox->setLayout(filter);
    layout->addWidget(filterBox);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_total);

    // Connected before the first load so that its answer is drawn. The rebuild that follows shows
    // what the provider still holds from an earlier visit, and needs m_table and m_total to exist
    // already.
    connect(&m_provider, &StateHolder::changed, this, &PurchaseReportScreen::rebuild);
    rebuild();
    Async::startGuarded([](QPointer<PurchaseReportScreen> screen) -> QCoro::Task<> {
        if (!screen)
            co_return;
        auto load = screen->callNetwork();
        co_await std::move(load);
    }(this));
}

QString PurchaseReportScreen::grandTotalText() const
{
    return m_total->text();
}

void PurchaseReportScreen::rebuild()
{
    const PurchaseReportResponse &reply = m_provider.purchaseReportResponse();
    // The total is taken only from a reply that has its order detail. An empty provider leaves
    // m_grandTotal as it is, which is 0 on a new screen.
    if (reply.order_detail)
        m_grandTotal = reply.total_price;
    QList<QStringList> rows;
    // value_or yields a copy that lives as long as the loop, so absent records simply give no
    // rows.
    for (const auto &r : m_provider.orderDetail().records.value_or(std::vector<PurchaseReportModel::Records>{}))
        rows.append({r.id.value_or(QStringLiteral("null")), quantity(r.QTY), money(r.Total)});
    m_table->setRows(rows);
    m_total->setText(QStringLiteral("Grand Total (₹) : ") + MoneyFormat::indian(m_grandTotal));
}

// Fetches the report for the current statics and publishes it through the provider, which redraws
// the table by its signal. The reply is returned as well, for callers that want it directly. After
// the wait no member of the screen is used, only locals.
QCoro::Task<PurchaseReportResponse> PurchaseReportScreen::callNetwork()
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<PurchaseReportProvider> provider = &m_provider;
    PurchaseReportRequest::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.type = groupingKey(dropDownChoice());
    // The request names the month alone, as year and two-digit month; the day in selectedDate is
    // ignored.
    info.invoiceDate = selectedDate().toString(QStringLiteral("yyyy-MM"));
    auto load = ShopReportSource::purchase(this, std::move(info));
    PurchaseReportResponse reply = co_await std::move(load);
    // Thrown before the provider is touched, so the table and total on display stay as they were.
    if (!reply.order_detail)
        throw PosError(QStringLiteral("The purchase report came without its order detail"));
    if (provider)
        provider->setReport(reply);
    co_return reply;
}

// Asks for a month and reloads with it. The grouping is left alone.
QCoro::Task<> PurchaseReportScreen::pickMonth()
{
    // The user may leave the screen while the picker is open, so `this` may be used after the wait
    // only if this pointer is still set.
    QPointer<PurchaseReportScreen> self(this);
    auto pick = pickMonthAround(this, selectedDate());
    const std::optional<QDate> month = co_await std::move(pick);
    if (!month || !self)
        co_return;
    // The date is stored before callNetwork, which reads it for the request; the label changes at
    // once, without waiting for the answer.
    selectedDate() = *month;
    m_month->setText(monthText(*month));
    auto load = callNetwork();
    co_await std::move(load);
}

// ---- purchase detail ----

QDate &PurchaseReportDetailScreen::selectedDate()
{
    // Separate from the other screen's month: a pick on one does not move the other.
    static QDate month = QDate::currentDate();
    return month;
}

PurchaseReportDetailScreen::PurchaseReportDetailScreen(PurchaseReportDetailsProvider &provider,
                                                       const QDateTime &openedAt, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PurchaseReportDetailScreen"));
    // As on the report screen, the month is set before the row below shows it, and a date that is
    // not valid gives way to today.
    selectedDate() = openedAt.isValid() ? openedAt.date() : QDate::currentDate();
    auto *bar = new AppBar(QStringLiteral("Purchase Report Details"), [this] { Navigator::of(this).pop(); }, this);
    bar->addAction(QStringLiteral("Export"), [this] { exportReport(); });

    auto *filter = monthRow(this, m_month, selectedDate(), [this] { Async::startGuarded(pickMonth()); });
    filter->addStretch(1);
    m_table = new ReportTable({QStringLiteral("Distributor Name"), QStringLiteral("GST"),
                               QStringLiteral("Quantity"), QStringLiteral("Total (₹)")},
                              {1, 2, 3}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    auto *filterBox = new QWidget(this);
    filterBox->setLayout(filter);
    layout->addWidget(filterBox);
    layout->addWidget(m_table, 1);

    // rebuild draws the held table first; the load started below replaces it through this same
    // connection.
    connect(&m_provider, &StateHolder::changed, this, &PurchaseReportDetailScreen::rebuild);
    rebuild();
    // The guarded pointer lives in the coroutine's frame, and is tested before the screen is used.
    Async::startGuarded([](QPointer<PurchaseReportDetailScreen> screen) -> QCoro::Task<> {
        if (!screen)
            co_return;
        auto load = screen->callNetwork();
        co_await std::move(load);
    }(this));
}

void PurchaseReportDetailScreen::rebuild()
{
    QList<QStringList> rows;
    // The record's id fills the GST column. Each row has four texts in the order of the headings,
    // and missing names or ids read "null".
    for (const auto &r : m_provider.purchaseDetail().records.value_or(
             std::vector<PurchaseReportDetailsModel::Records>{}))
        rows.append({r.DistributorName.value_or(QStringLiteral("null")), r.id.value_or(QStringLiteral("null")),
                     quantity(r.QTY), money(r.Total)});
    m_table->setRows(rows);
}

// Works like the report's callNetwork but sends no grouping, and publishes only the inner detail
// table, not the whole response.
QCoro::Task<PurchaseDetail> PurchaseReportDetailScreen::callNetwork()
{
    // The holder belongs to the root view, which may be gone when the answer comes.
    QPointer<PurchaseReportDetailsProvider> provider = &m_provider;
    PurchaseReportDetailsModel::Info info;
    info.shopId = ShopSession::restore().shopId;
    info.invoiceDate = selectedDate().toString(QStringLiteral("yyyy-MM"));
    auto load = ShopReportSource::purchaseDetail(this, std::move(info));
    const PurchaseReportDetailsModelResponse reply = co_await std::move(load);
    // The optional is dereferenced twice below, so it is checked first. On this error the earlier
    // table stays in the provider.
    if (!reply.purchase_detail)
        throw PosError(QStringLiteral("The purchase detail came without its table"));
    if (provider)
        provider->setPurchaseDetail(*reply.purchase_detail);
    co_return *reply.purchase_detail;
}

QCoro::Task<> PurchaseReportDetailScreen::pickMonth()
{
    QPointer<PurchaseReportDetailScreen> self(this);
    auto pick = pickMonthAround(this, selectedDate());
    const std::optional<QDate> month = co_await std::move(pick);
    // Nothing is changed when the picker gives no month or the screen has gone in the meantime.
    if (!month || !self)
        co_return;
    selectedDate() = *month;
    m_month->setText(monthText(*month));
    auto load = callNetwork();
    co_await std::move(load);
}

// Names the file after the chosen month and fills it from the provider, so it needs no request of
// its own.
QString PurchaseReportDetailScreen::exportReport()
{
    const QString path = ShopReportFigures::purchaseDetailFile(AppPaths::documentsDir(), selectedDate());
    // A failed write has already been reported to the user by exportReportFile, so the caller gets
    // just the empty text.
    if (!exportReportFile(this, path, ShopReportFigures::purchaseDetailRows(m_provider.purchaseDetail())))
        return QString();
    return path;
}
