#pragma once

#include "orderhistoryscreen.h"

#include <QString>
#include <QWidget>

class OrderHistoryProvider;
class OrderListLoader;
class QComboBox;
class QLabel;
class QLineEdit;

/// The order search: "Search By" invoice number, order id or mobile number; Enter shows the
/// first page of the bills whose key equals the text, and the list's end asks the next page
/// in place of the one shown, until a page ends the results. Opening it searches nothing. In
/// the server mode one request reads at most `OrderHistoryService::maxScanPages` pages of the
/// history; when nothing matched, the screen says so and how many pages were read. The search
/// field takes the keyboard focus whenever the screen comes to the front.
class ParticularOrderScreen : public QWidget
{
    Q_OBJECT
public:
    ParticularOrderScreen(OrderHistoryProvider &provider, QWidget *parent = nullptr);

    OrderListLoader &loader() const { return *m_loader; }
    QLineEdit *searchField() const { return m_field; }
    QComboBox *keyChoice() const { return m_keys; }
    int rowCount() const { return m_shown; }
    /// What the screen says when the last search found no bill; empty otherwise.
    QString nothingFoundText() const;

    /// Runs the search of `text` under the chosen key from page 1 (what Enter does).
    void search(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    OrderHistoryProvider &m_provider;
    OrderListLoader *m_loader;
    QLineEdit *m_field;
    QComboBox *m_keys;
    OrderListView::Parts m_parts;
    QString m_text;
    QString m_key;
    int m_shown = 0;
    QLabel *m_nothingFound;
    // Each Enter takes the next number; a scan for an older one stops.
    int m_searches = 0;
    int m_pagesRead = 0;
};
