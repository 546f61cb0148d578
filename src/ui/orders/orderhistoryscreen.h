#pragma once

#include <QWidget>

class OrderHistoryProvider;
class OrderListLoader;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

/// "Order History": the shop's past bills, newest first, twenty a page; the next page loads
/// when the list is scrolled to its end. A failed page is shown with a Retry and asked again.
class OrderHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    OrderHistoryScreen(OrderHistoryProvider &provider, QWidget *parent = nullptr);

    OrderListLoader &loader() const { return *m_loader; }
    /// The number of bill rows shown.
    int rowCount() const;

private:
    void rebuild();

    OrderHistoryProvider &m_provider;
    OrderListLoader *m_loader;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rows;
    QLabel *m_status;
    QPushButton *m_retry;
    int m_shown = 0;
};

/// The list area shared by the two history screens: cards in a scroll area, a status line
/// and a Retry under them, the next request when the list reaches its end.
namespace OrderListView {
struct Parts
{
    QScrollArea *scroll;
    QVBoxLayout *rows;
    QLabel *status;
    QPushButton *retry;
};
Parts make(QWidget *owner, OrderListLoader &loader);
/// Brings the cards and the status line up to the loader's state; `shown` counts the cards.
/// With `remake`, the cards are made again from the first (a list whose rows are replaced).
void sync(const Parts &parts, OrderListLoader &loader, int &shown, QWidget *context,
          bool remake = false);
}
