#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

/// "Home Delivery": the shop's placed home-delivery orders as the back end lists them, in
/// both data modes, loaded once when the screen opens. "Known more" does nothing.
class HomeDelivery : public QWidget
{
    Q_OBJECT
public:
    explicit HomeDelivery(QWidget *parent = nullptr);

    /// The number of order rows shown.
    int rowCount() const { return m_count; }
    /// The progress or failure text shown in place of the list; empty with a list.
    QString statusText() const;

private:
    QCoro::Task<> load();

    QVBoxLayout *m_rows;
    QLabel *m_status;
    int m_count = 0;
};
