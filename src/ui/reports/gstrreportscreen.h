#pragma once

#include "reports/gstrexport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

/// "/gstr_report_screen": the month and seven buttons, each writing one GST return workbook
/// of its own name from the shop file of the owner's login into the documents folder,
/// followed by the dialog "Export Successfully" with the written path and what the file holds.
class GstrReportScreen : public QWidget
{
    Q_OBJECT
public:
    /// The month, kept for the run and reset to the route's date at each opening.
    static inline QDate selectedDate;

    struct Action
    {
        QString text;
        GstrExport::Kind kind;
        std::optional<QString> rouge;
    };
    /// The seven buttons, top to bottom.
    static const QList<Action> &actions();

    explicit GstrReportScreen(QDate month, QWidget *parent = nullptr);

    /// Runs one export as its button does; answers the written path, or an empty text when
    /// the query or the write failed (the earlier file stays, no dialog).
    QCoro::Task<QString> runExport(Action action);
    QCoro::Task<> pickMonth();

    QString monthText() const;
    QList<QPushButton *> buttons() const { return m_buttons; }

private:
    QPushButton *m_month;
    QList<QPushButton *> m_buttons;
};
