#pragma once

#include "billingposscreen.h"

#include "cartstore/livequery.h"
#include "cartstore/producttable.h"

#include <QFrame>
#include <QScrollArea>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class BillingPageProvider;
class Database;
class ProductMrpView;
class ProductQtyView;
class ElidedLabel;
class FigureLabel;
class QLabel;
class QToolButton;
class QVBoxLayout;

/// A live list of one cart's lines, in the order they were added: redrawn from the cart
/// store's answer after every change of the billing carts, scrolled as little as needed to
/// bring the first line that is new or changed into view (a scanned line at the bottom, or a
/// line high up whose quantity a scan raised).
class CartLinesView : public QScrollArea
{
    Q_OBJECT
public:
    CartLinesView(Database &store, qint64 cartNo, QWidget *parent = nullptr);
    ~CartLinesView() override;

    qint64 cartNo() const { return m_cartNo; }
    const std::vector<ProductTableData> &lines() const { return m_lines; }
    int rowCount() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.at(size_t(index)); }

protected:
    /// Starts following the cart; subclasses call it once they can make rows.
    void watch();
    virtual QWidget *makeRow(const ProductTableData &line) = 0;
    Database &store() const { return m_store; }

private:
    void showLines(const std::vector<ProductTableData> &lines);
    void reveal(QWidget *row);

    Database &m_store;
    qint64 m_cartNo;
    QWidget *m_content;
    QVBoxLayout *m_column;
    std::vector<QWidget *> m_rows;
    std::vector<ProductTableData> m_lines;
    std::shared_ptr<LiveQuery<std::vector<ProductTableData>>> m_query;
};

/// One line as the counter and the chooser's tiles draw it: the name with the edit icon and
/// the stock, then QTY, MRP, SP and the total.
class CartLineRow : public QFrame
{
    Q_OBJECT
public:
    /// `interactive` false: the chooser's preview, which reacts to no tap.
    CartLineRow(const ProductTableData &line, bool interactive, QWidget *parent = nullptr);

    ProductQtyView *qtyCell() const { return m_qty; }
    ProductMrpView *mrpCell() const { return m_mrp; }
    ProductMrpView *spCell() const { return m_sp; }
    QToolButton *editButton() const { return m_edit; }
    QString nameText() const;
    QString totalText() const;
    QString stockText() const;
    /// The line's total figure.
    FigureLabel *totalLabel() const { return m_total; }

private:
    ElidedLabel *m_name;
    QToolButton *m_edit;
    ProductQtyView *m_qty;
    ProductMrpView *m_mrp;
    ProductMrpView *m_sp;
    FigureLabel *m_total;
    FigureLabel *m_stock;
};

/// The counter's cart list (the open cart): its cells open the quantity/MRP/SP dialog, its
/// edit icon deletes or renames the line. Every change drops the checkout figures.
class BillingPosScreen::ProductInCart : public CartLinesView
{
public:
    ProductInCart(BillingPageProvider &provider, qint64 cartNo, QWidget *parent = nullptr);

    /// Opens the dialog for a line on a field type (11 MRP, 22 SP, 33 QTY). A weight that is
    /// not a number fails before the dialog opens.
    QCoro::Task<> openDialog(ProductTableData line, int fieldType);
    /// The row-action dialog: 3 "DELETE", 1 "EDIT", 0 closed beside.
    QCoro::Task<int> _EditReturnShowDialog();
    /// The edit icon: delete or rename the line.
    QCoro::Task<> editLine(ProductTableData line);
    /// Before the line changes: the cart's kept bill is settled first (mayChangeCart). True when
    /// the change may go on and the line is still there.
    QCoro::Task<bool> mayChange(ProductTableData line, bool emptying = false);
    /// The rename dialog: renames every line of the product on "Save" to a name that is not
    /// empty and differs; "Cancel" or a tap beside changes nothing.
    QCoro::Task<> rename(ProductTableData line);

protected:
    QWidget *makeRow(const ProductTableData &line) override;

private:
    BillingPageProvider &m_provider;
};

namespace ProductCartList {
/// The read-only preview of a cart inside a cart chooser tile.
class ProductInCart : public CartLinesView
{
public:
    ProductInCart(Database &store, qint64 cartNo, QWidget *parent = nullptr);

protected:
    QWidget *makeRow(const ProductTableData &line) override;
};
}
