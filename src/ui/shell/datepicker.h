#pragma once

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class StateHolder;

/// Opens a calendar over the context's window (days first..last, `initial` selected) and
/// completes with the picked day after "OK" or a double click, or with nothing after "CANCEL".
QCoro::Task<std::optional<QDate>> showDayPicker(QWidget *context, QDate first, QDate initial, QDate last);

/// The reports' day picker: 1 January 2015 to 1 January 2050, opening on today.
inline QDate reportFirstDay() { return QDate(2015, 1, 1); }
inline QDate reportLastDay() { return QDate(2050, 1, 1); }
QCoro::Task<std::optional<QDate>> pickReportDay(QWidget *context);

/// A date field: the shown day as "dd-MM-yyyy" with a calendar icon; a tap opens a calendar
/// (1 August 2020 to 1 January 2101) and a picked day that differs from the shown one goes
/// to the owner's callback and becomes the shown day.
///
/// It is tied to a state holder (the GRN screen's): every notification of the holder rebuilds
/// it without changing its day; opening the calendar and a changing pick make the holder
/// notify. A null holder is allowed.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QDate &day)>;

    /// `initialDate`: an ISO 8601 date ("yyyy-MM-dd", a date and time too); a text that does
    /// not read as one leaves today shown.
    DatePicker(StateHolder *holder, Callback onPicked, const QString &initialDate,
               QWidget *parent = nullptr);

    QDateTime shownDate() const { return m_shown; }
    /// The text shown for the day.
    QString text() const;

    static QDate firstDate() { return QDate(2020, 8, 1); }
    static QDate lastDate() { return QDate(2101, 1, 1); }

    /// Shows the day of `isoDate` (as the constructor reads it) without calling the owner back;
    /// a text that does not read as a date leaves the day shown.
    void showDate(const QString &isoDate);
    /// Shows `text` in place of a day, for a value that holds none; the calendar opens on the
    /// day shown before, and any day picked (that one too) is the value's.
    void showNone(const QString &text);

    /// What a tap runs: opens the calendar and completes when it has closed.
    QCoro::Task<> selectDate();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();

    QPointer<StateHolder> m_holder;
    Callback m_onPicked;
    QDateTime m_shown;
    // Shown in place of the day while the value holds none.
    std::optional<QString> m_none;
    QLabel *m_text = nullptr;
};
