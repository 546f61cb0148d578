#pragma once

#include "cartstore/livequery.h"

#include <QFrame>
#include <QLabel>

#include <memory>

class Database;
class FigureLabel;

/// A number cell of a cart row: the number (a quantity to the gram, an amount to the paisa) in
/// bold in a bordered box and a suffix after it (nothing when the suffix is empty). Emits
/// `clicked` when tapped.
class CartCell : public QFrame
{
    Q_OBJECT
public:
    QString valueText() const;
    FigureLabel *valueLabel() const { return m_value; }
    /// The suffix; empty when hidden.
    QString suffixText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    CartCell(const QString &value, const QString &suffix, int suffixPixelSize, QWidget *parent);
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    FigureLabel *m_value;
    QLabel *m_suffix;
};

/// The QTY cell: the quantity and, unless the line's open-stock flag is "N", the unit label.
class ProductQtyView : public CartCell
{
    Q_OBJECT
public:
    ProductQtyView(const QString &openStock, double quantity, const QString &measureUnit,
                   QWidget *parent = nullptr);
};

/// A price cell (MRP or SP): the amount and, unless the open-stock flag is "N", "/", the pack
/// weight (nothing for a weight of exactly 1), a blank and the unit label: "/ Kg", "/500.0 Gram".
class ProductMrpView : public CartCell
{
    Q_OBJECT
public:
    ProductMrpView(const QString &openStock, double weight, double amount,
                   const QString &measureUnit, QWidget *parent = nullptr);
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
