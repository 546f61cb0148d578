/*
 * Builds one button per entry of actions() and turns a press into a workbook on disk. A press runs
 * runExport(), which gathers the sheets of the chosen month, writes them on a worker thread and
 * reports the result in a dialog or a snack bar. The month lives in the static selectedDate, which
 * pickMonth() changes and runExport() copies near its start. Both coroutines can outlast the
 * widget, so they hold a QPointer to it and test it after waiting.
 */
#include "reports/gstrreportscreen.h"

#include "common/async.h"
#include "common/errorlog.h"
#include "reports/shopfilereport.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/icons.h"
#include "shell/monthpickerdialog.h"
#include "shell/navigator.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {
const QString title = QStringLiteral("GSTR Report");
}

// The third value is handed to GstrExport unchanged: "Y" or "N" for the WITH and WITHOUT variants,
// unset for the others. The constructor makes its buttons in this order, so m_buttons[i] belongs
// to entry i.
const QList<GstrReportScreen::Action> &GstrReportScreen::actions()
{
    using GstrExport::Kind;
    static const QList<Action> list{
        {QStringLiteral(" EXPORT GSTR1 "), Kind::gstr1, std::nullopt},
        {QStringLiteral(" EXPORT GSTR1 WITH ROUGE "), Kind::gstr1, QStringLiteral("Y")},
        {QStringLiteral(" EXPORT GSTR1 WITHOUT ROUGE "), Kind::gstr1, QStringLiteral("N")},
        {QStringLiteral(" EXPORT GSTR3B "), Kind::gstr3b, std::nullopt},
        {QStringLiteral(" EXPORT GSTR3B WITH ROUGE "), Kind::gstr3b, QStringLiteral("Y")},
        {QStringLiteral(" EXPORT GSTR3B WITHOUT ROUGE "), Kind::gstr3b, QStringLiteral("N")},
        {QStringLiteral(" EXPORT GSTR SCHEME COMPOSITION "), Kind::composition, std::nullopt},
    };
    return list;
}

GstrReportScreen::GstrReportScreen(QDate month, QWidget *parent) : QWidget(parent)
{
    // Has to be set before monthText() is called below, which formats this static member.
    selectedDate = month;
    auto *bar = new AppBar(title, [this] { Navigator::of(this).pop(); }, this);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(12);
    auto *monthRow = new QHBoxLayout;
    monthRow->addStretch(1);
    monthRow->addWidget(new QLabel(QStringLiteral("Month"), body));
    m_month = new QPushButton(monthText(), body);
    m_month->setFlat(true);
    m_month->setCursor(Qt::PointingHandCursor);
    monthRow->addWidget(m_month);
    auto *calendar = new QToolButton(body);
    calendar->setIcon(Icons::calendarToday());
    calendar->setAutoRaise(true);
    monthRow->addWidget(calendar);
    monthRow->addStretch(1);
    column->addLayout(monthRow);
    connect(m_month, &QPushButton::clicked, this, [this] { Async::startGuarded(pickMonth()); });
    connect(calendar, &QToolButton::clicked, this, [this] { Async::startGuarded(pickMonth()); });

    for (const Action &action : actions()) {
        auto *button = new QPushButton(action.text, body);
        button->setFixedSize(420, 40);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: #9E9D24; color: white; "
                                             "border: none; border-radius: 4px; font-weight: 600; }"
                                             "QPushButton:pressed { background: #827717; }"));
        connect(button, &QPushButton::clicked, this, [this, action] {
            // The lambda captures nothing and takes the screen and the action as parameters,
            // because a coroutine copies its parameters into its own frame while captures would
            // die with the lambda object. It also drops the path that runExport() answers, turning
            // a Task<QString> into a Task<>.
            Async::startGuarded([](GstrReportScreen *screen, Action chosen) -> QCoro::Task<> {
                auto running = screen->runExport(std::move(chosen));
                co_await std::move(running);
            }(this, action));
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
        m_buttons.append(button);
    }
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    if (QLabel *notice = ShopFileReport::notice(title, this))
        layout->addWidget(notice);
    layout->addWidget(scroll, 1);
}

QString GstrReportScreen::monthText() const
{
    // The fixed English locale keeps the text the same whatever the system language: 5 March 2024
    // gives "2024-03".
    return QLocale(QLocale::English).toString(selectedDate, QStringLiteral("yyyy-MM"));
}

QCoro::Task<> GstrReportScreen::pickMonth()
{
    QPointer<GstrReportScreen> self(this);
    const int year = QDate::currentDate().year();
    // The bounds follow the current year: in 2024 they are 1 May 2023 and 1 September 2025.
    auto picker = showMonthPicker(this, QDate(year - 1, 5, 1), selectedDate, QDate(year + 1, 9, 1));
    const std::optional<QDate> picked = co_await std::move(picker);
    // The screen may have been closed while the picker was open, so self is tested before any
    // member is touched. Without a picked month the old one stays.
    if (!self || !picked)
        co_return;
    selectedDate = *picked;
    m_month->setText(monthText());
}

QCoro::Task<QString> GstrReportScreen::runExport(Action action)
{
    QPointer<GstrReportScreen> self(this);
    // A return made from this computer's file in the server mode would be filled from an
    // employee's own (empty) file and written as the shop's.
    if (ShopFileReport::refuse(this, title))
        co_return QString();
    // Copied before the first wait, so a month picked while the export runs changes neither the
    // path nor the contents of this file.
    const QDate month = selectedDate;
    const QString path = GstrExport::pathFor(action.kind, month, action.rouge);
    // Each variant is a file of its own and says which it is, lest a part of the month's sales
    // be filed as the whole return. The owner's PC holds the bills of its own login only: the
    // workbook and the dialog say that too, lest the file be filed as the whole shop's return.
    const QString holds = GstrExport::holdsText(action.kind, month, action.rouge);
    const QString covers = ShopFileReport::coverText(title);
    const QString about = holds + QLatin1Char(' ') + covers;
    bool replaced = false;
    QString failure;
    // A failure arrives in one of two ways: as an exception, or as a non-empty text returned by
    // write(). Both end up in failure, so the single test below covers them.
    try {
        auto gathering = GstrExport::sheets(action.kind, month, action.rouge);
        const QList<GstWorkbooks::Sheet> sheets = co_await std::move(gathering);
        // Has to be asked before the write starts, since afterwards the file would exist either
        // way.
        replaced = QFileInfo::exists(path);
        // The worker gets its own copies of the path, the sheets and the text, so it needs nothing
        // from the screen, which may be closed meanwhile.
        QFuture<QString> writing =
            QtConcurrent::run([path, sheets, about] { return GstWorkbooks::write(path, sheets, about); });
        failure = co_await writing;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        // The log entry is made even when the screen is gone; only the snack bar needs a living
        // widget.
        ErrorLog::logToFile(QStringLiteral("GST return export failed: ") + failure);
        if (self)
            Comman::showSnackBar(this, QStringLiteral("Export failed: ") + failure);
        co_return QString();
    }
    if (self) {
        const QString again = replaced ? QStringLiteral("\nIt replaces this export's earlier file of the month.")
                                       : QString();
        auto dialog = Comman::showAlertDialog({}, this,
                                              path + QStringLiteral("\n\n") + holds + again
                                                  + QStringLiteral("\n\n") + covers,
                                              QStringLiteral("Export Successfully"));
        co_await std::move(dialog);
    }
    // Also reached when the screen was closed during the write: the file is there, so its path is
    // answered without a dialog.
    co_return path;
}
