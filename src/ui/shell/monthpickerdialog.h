#pragma once

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

/// Opens the month picker over the context's window and completes with the chosen month (its
/// first day) after "OK", or with nothing after "Cancel" or a tap beside the dialog. Only the
/// year and month of the three dates count; months outside first..last cannot be chosen.
/// Texts follow the context's locale. Without a context it sends a crash report and throws
/// PosError("Exception").
QCoro::Task<std::optional<QDate>> showMonthPicker(QWidget *context, QDate first, QDate initial,
                                                  QDate last);

/// The content of the month picker: a header (the chosen month, the shown year or block of
/// twelve years with arrows to page up and down) and a 4 × 3 grid of months of one year, or
/// of twelve years in year mode, over "Cancel" and "OK".
class MonthPickerDialog : public QWidget
{
    Q_OBJECT

public:
    /// `sideHeader`: the header stands left of the grid (a window wider than tall) instead of
    /// above it.
    MonthPickerDialog(QDate first, QDate initial, QDate last, const QLocale &locale,
                      bool sideHeader, QWidget *parent = nullptr);

    /// The chosen month as its first day.
    QDate selectedDate() const { return m_selected; }
    /// A year in month mode, a block of twelve years (year ÷ 12) in year mode.
    int displayedPage() const { return m_page; }
    bool isYearMode() const { return m_yearMode; }

    QString headerTitle() const;
    QString headerPageText() const;

    /// The page before and after the shown one, without limit.
    void pageUp();
    void pageDown();
    /// Year mode on the block that holds the shown year.
    void enterYearMode();

Q_SIGNALS:
    void accepted();
    void rejected();

private:
    void pressCell(int index);
    void refresh();
    QString yearText(int year) const;

    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QLocale m_locale;
    int m_page = 0;
    bool m_yearMode = false;
    QLabel *m_title = nullptr;
    QPushButton *m_pageText = nullptr;
    std::array<QPushButton *, 12> m_cells{};
};
