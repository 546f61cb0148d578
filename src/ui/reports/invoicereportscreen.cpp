/*
 * Lets the user pick a month and writes that month's bills to a file. The Export button starts
 * exportReport(), which takes the shop id from the session, queries the local database and passes
 * the reply through ShopReportFigures to exportReportFile(). The month comes from selectDate(), a
 * static shared by all instances of the screen, so it outlives the widget. The coroutines test a
 * QPointer after their wait because the screen may be closed meanwhile.
 */
#include "reports/invoicereportscreen.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "localdb/databasehelper.h"
#include "records/session.h"
#include "records/shopreports.h"
#include "reports/reportexport.h"
#include "reports/shopfilereport.h"
#include "reports/shopreportfigures.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/datepicker.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/navigator.h"
#include "shell/raisedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
const QString title = QStringLiteral("Invoice Report");
}

InvoiceReportScreen::InvoiceReportScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InvoiceReportScreen"));
    auto *bar = new AppBar(title, [this] { Navigator::of(this).pop(); }, this);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Date"), this));
    auto *month = new TappableText(selectDate().toString(QStringLiteral("yyyy-MM")), this);
    month->setStyleSheet(QStringLiteral("font-weight: 600;"));
    m_month = month;
    connect(month, &TappableText::clicked, this, [this] { Async::startGuarded(pickDate()); });
    row->addWidget(month);
    auto *icon = new QLabel(this);
    icon->setPixmap(Icons::calendarToday().pixmap(24, 24));
    row->addWidget(icon);
    row->addStretch(1);

    auto *button = new QPushButton(QStringLiteral("Export"), this);
    button->setObjectName(QStringLiteral("exportButton"));
    button->setMinimumSize(160, 40);
    connect(button, &QPushButton::clicked, this, [this] {
        // The screen comes in as a parameter, so its QPointer is kept in the coroutine's frame and
        // outlasts the click handler. The wrapper drops the answered path.
        Async::startGuarded([](QPointer<InvoiceReportScreen> screen) -> QCoro::Task<> {
            if (!screen)
                co_return;
            auto run = screen->exportReport();
            co_await std::move(run);
        }(this));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(title, this))
        layout->addWidget(notice);
    layout->addSpacing(24);
    layout->addLayout(row);
    layout->addSpacing(16);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QDate &InvoiceReportScreen::selectDate()
{
    // The initialiser runs at the first call only, so a run left open past midnight keeps the
    // earlier day until another is picked.
    static QDate day = QDate::currentDate();
    return day;
}

QCoro::Task<> InvoiceReportScreen::pickDate()
{
    QPointer<InvoiceReportScreen> self(this);
    auto pick = pickReportDay(this);
    const std::optional<QDate> day = co_await std::move(pick);
    if (!day || !self)
        co_return;
    // The full day is kept, though the label and the query use only its year and month: 2024-03-17
    // becomes "2024-03".
    selectDate() = *day;
    m_month->setText(day->toString(QStringLiteral("yyyy-MM")));
}

QCoro::Task<QString> InvoiceReportScreen::exportReport()
{
    QPointer<InvoiceReportScreen> self(this);
    if (ShopFileReport::refuse(this, title))
        co_return QString();
    // Copied before the query, so the file name fits the month that was asked for even if another
    // is picked while the query runs.
    const QDate month = selectDate();
    InvoiceReportRequest request;
    request.info.month = month.toString(QStringLiteral("yyyy-MM"));
    QString failure;
    InvoiceReportResponse reply;
    try {
        // The session is restored inside the try as well, so an exception from it is reported like
        // a failed query.
        request.info.shopId = ShopSession::restore().shopId;
        auto query = Databasehelper::instance().getinvoicereport(std::move(request));
        reply = co_await std::move(query);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // With the screen gone there is no parent for a message or for the export, so nothing is
    // written or shown.
    if (!self)
        co_return QString();
    if (!failure.isEmpty()) {
        reportExportFailure(this, failure);
        co_return QString();
    }
    const QString path = ShopReportFigures::invoiceFile(AppPaths::documentsDir(), month);
    if (!exportReportFile(this, path, ShopReportFigures::invoiceRows(reply), ShopFileReport::coverText(title)))
        co_return QString();
    co_return path;
}
