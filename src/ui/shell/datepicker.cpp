/*
 * Shows a day in a label and lets a tap replace it through a modal calendar. A left click starts
 * `selectDate`, which awaits `showDayPicker`; that coroutine builds the dialog, waits for it to
 * close and hands back a day or nothing. A changed day goes to the owner's callback first and only
 * then into `m_shown`. The label is written in `rebuild` alone, from `m_none` if set, else from
 * `m_shown`, so a change to either must be followed by a rebuild.
 */
#include "datepicker.h"

#include "common/async.h"
#include "shell/dialogcard.h"
#include "shell/icons.h"
#include "shell/overlaydialog.h"
#include "shell/stateholder.h"
#include "shell/theme.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {
constexpr int pickedResult = 1;

// Tries the trimmed text as it stands, then with its blanks turned into "T" ("2024-03-05 10:30"
// becomes "2024-03-05T10:30"), then as a bare day taken at its start. If none reads, the result is
// invalid and callers must test it.
QDateTime readIsoDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime dateTime = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(QString(trimmed).replace(u' ', u'T'), Qt::ISODateWithMs);
    if (!dateTime.isValid()) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            dateTime = day.startOfDay();
    }
    return dateTime;
}
}

DatePicker::DatePicker(StateHolder *holder, Callback onPicked, const QString &initialDate,
                       QWidget *parent)
    : QWidget(parent), m_holder(holder), m_onPicked(std::move(onPicked)),
      m_shown(QDateTime::currentDateTime())
{
    const QDateTime initial = readIsoDate(initialDate);
    if (initial.isValid())
        m_shown = initial;

    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addStretch(1);
    m_text = new QLabel(this);
    m_text->setFont(Theme::verifiedDetailStyle.withPixelSize(18).withWeight(700).font());
    m_text->setStyleSheet(QStringLiteral("color: black;"));
    row->addWidget(m_text);
    row->addSpacing(20);
    auto *icon = new QLabel(this);
    icon->setPixmap(Icons::calendarToday().pixmap(24, 24));
    row->addWidget(icon);
    row->addStretch(1);

    if (holder)
        connect(holder, &StateHolder::changed, this, &DatePicker::rebuild);
    rebuild();
}

void DatePicker::showDate(const QString &isoDate)
{
    const QDateTime day = readIsoDate(isoDate);
    // Returning before `m_none` is touched keeps a text set by `showNone` on an unreadable date.
    if (!day.isValid())
        return;
    m_shown = day;
    m_none.reset();
    rebuild();
}

void DatePicker::showNone(const QString &text)
{
    m_none = text;
    rebuild();
}

QString DatePicker::text() const
{
    return m_text->text();
}

void DatePicker::rebuild()
{
    m_text->setText(m_none ? *m_none : m_shown.toString(QStringLiteral("dd-MM-yyyy")));
}

void DatePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Async::startGuarded(selectDate());
}

QCoro::Task<std::optional<QDate>> showDayPicker(QWidget *context, QDate first, QDate initial,
                                                QDate last)
{
    auto *dialog = new OverlayDialog(context);
    auto *card = new DialogCard;
    auto *calendar = new QCalendarWidget;
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    card->setBody(calendar);
    QPushButton *cancel = card->addTextButton(QStringLiteral("CANCEL"));
    QPushButton *ok = card->addTextButton(QStringLiteral("OK"));
    auto picked = std::make_shared<QDate>();
    // The day is copied out before the dialog closes, so the resumed coroutine needs nothing from
    // the calendar.
    auto accept = [dialog, calendar, picked] {
        *picked = calendar->selectedDate();
        dialog->close(pickedResult);
    };
    QObject::connect(ok, &QPushButton::clicked, dialog, accept);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->close(0); });
    dialog->setContent(card);
    dialog->open();

    const int result = co_await dialog->waitClosed();
    if (result != pickedResult || !picked->isValid())
        co_return std::nullopt;
    co_return *picked;
}

QCoro::Task<std::optional<QDate>> pickReportDay(QWidget *context)
{
    return showDayPicker(context, reportFirstDay(), QDate::currentDate(), reportLastDay());
}

QCoro::Task<> DatePicker::selectDate()
{
    // The field may be destroyed while the calendar is open or inside the owner's callback, so
    // `self` is tested after both.
    QPointer<DatePicker> self(this);
    if (m_holder)
        m_holder->notifyListeners();

    auto dialog = showDayPicker(this, firstDate(), m_shown.date(), lastDate());
    const std::optional<QDate> picked = co_await std::move(dialog);
    // Picking the shown day again counts as no change, unless a `showNone` text stands in its
    // place.
    if (!self || !picked || (*picked == m_shown.date() && !m_none))
        co_return;
    if (m_onPicked)
        m_onPicked(*picked);
    if (!self)
        co_return;
    m_shown = picked->startOfDay();
    m_none.reset();
    if (m_holder)
        m_holder->notifyListeners();
    // Without a holder no notification reaches `rebuild`, so it is called directly.
    rebuild();
}
