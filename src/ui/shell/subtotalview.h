#pragma once

#include "cartstore/livequery.h"

#include <QWidget>

#include <functional>
#include <memory>

class Database;
class QLabel;

/// The live sub-total of one billing cart: the rupee sign and the sum of the cart's line
/// amounts, followed through the cart store. Each total that arrives (0 for a cart without
/// lines) is first handed to the owner, which keeps it as the counter's subtotal, then shown.
/// Until a total arrives, and after a failed run of the query, it shows the rupee sign and
/// "  0" and hands nothing over.
class SubTotalView : public QWidget
{
    Q_OBJECT
public:
    SubTotalView(Database &store, qint64 cartNo, std::function<void(double)> onTotal,
                 QWidget *parent = nullptr);
    ~SubTotalView() override;

    /// The text shown.
    QString text() const;

private:
    void showTotal(double total);
    void showNoTotal();

    std::function<void(double)> m_onTotal;
    QLabel *m_label;
    std::shared_ptr<LiveQuery<double>> m_total;
};
