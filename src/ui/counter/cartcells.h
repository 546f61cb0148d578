#pragma once

#include "cartstore/livequery.h"

#include <QFrame>
#include <QLabel>

#include <memory>

class Database;

/// The QTY cell of a cart row: the quantity in bold in a bordered box and, unless the line's
/// open-stock flag is "N", the unit label after it.
class ProductQtyView : public QFrame
{
    Q_OBJECT
public:
    ProductQtyView(const QString &openStock, double quantity, const QString &measureUnit,
                   QWidget *parent = nullptr);

    QString valueText() const;
    /// The unit label; empty when hidden.
    QString suffixText() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_value;
    QLabel *m_suffix;
};

/// A price cell of a cart row (MRP or SP): the amount in bold in a bordered box and, unless
/// the open-stock flag is "N", "/", the pack weight (nothing for a weight of exactly 1), a
/// blank and the unit label: "/ Kg", "/500.0 Gram".
class ProductMrpView : public QFrame
{
    Q_OBJECT
public:
    ProductMrpView(const QString &openStock, double weight, double amount,
                   const QString &measureUnit, QWidget *parent = nullptr);

    QString valueText() const;
    QString suffixText() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_value;
    QLabel *m_suffix;
};

/// The number of lines of one cart, followed live: "0" until the first count, the failure's
/// text when the count cannot be read.
class ProductCountView : public QLabel
{
    Q_OBJECT
public:
    ProductCountView(Database &store, qint64 cartNo, QWidget *parent = nullptr);

private:
    std::shared_ptr<LiveQuery<qint64>> m_count;
};
