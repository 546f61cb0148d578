#pragma once

#include "countercontrols.h"

#include "shell/stateholder.h"

#include "records/session.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class BillingPageProvider;
class DrawerView;
class OverlayDialog;
class QScrollArea;
class QVBoxLayout;

/// The cart chooser's view model: the session record read from "shop_info".
class CartScreenViewModel : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const std::optional<LoginResponse> &session() const { return m_session; }
    /// Reads the session record and notifies; an unreadable one fails.
    QCoro::Task<> setShopData();

private:
    std::optional<LoginResponse> m_session;
};

/// One tile of the chooser: a cart and what a tap on it does.
class CartWidget : public TappableFrame
{
    Q_OBJECT
public:
    CartWidget(int cartNo, std::function<void()> onTap, QWidget *parent = nullptr)
        : TappableFrame(std::move(onTap), parent), m_cartNo(cartNo)
    {
    }
    int cartNo() const { return m_cartNo; }

private:
    int m_cartNo;
};

/// "/cart_screen", the hub: a tile per cart (sale carts 1 to 4, the return cart 5, the table
/// carts from 100) with its lines, customer, line count and total; a tap opens the counter on
/// it. Each opening asks for the receipt printer and loads the shop's categories; the drawer
/// opens the feature screens.
class CartScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CartScreen(BillingPageProvider &provider, QWidget *parent = nullptr);
    ~CartScreen() override;

    /// The shop's categories as the chooser last loaded them: handed to the counter, and read
    /// by the product information screen.
    static inline std::vector<ShopCategory::Records> categoryList;
    static inline std::vector<ShopCategory::Records> CATRGORY_WHOLE_LIST;
    /// The receipt printer picked when the chooser last opened (a printer name), or none.
    static inline std::optional<QString> chosenPrinter;

    /// Starts the category load and the printer pick, without waiting for either.
    void callForNetworkAndPrinter();
    QCoro::Task<> getShopCategory();
    /// The picker "Select printer to print receipt" over the system's printers.
    QCoro::Task<> getContectedPrinter();
    /// The customer number kept for the cart; handed to the counter state holder, whose
    /// checkout figures it resets.
    QCoro::Task<QString> getSavedScreenData(int cartNo);
    /// The customer number a cart holds now, as stored ("cart_1" to "cart_5", a table's entry
    /// in "acdsdf"): what opening the cart hands the counter and what its tile shows. Empty
    /// when none is stored; fails on a table entry that is not a text.
    static QString keptCustomer(int cartNo);
    /// The exit confirmation: true when the chooser may close.
    QCoro::Task<bool> onBackPressed();
    /// What a tile does: opens "/billing_screen" on the cart.
    void openCart(int cartNo);

    CartScreenViewModel &viewModel() const { return *m_model; }
    DrawerView *drawer() const { return m_drawer; }
    void setDrawerOpen(bool open);
    std::vector<CartWidget *> tiles() const;
    /// The scrolling row of tiles.
    QScrollArea *cartRow() const { return m_rowScroll; }
    /// The "User:" text of a sale or return tile.
    QString tileUser(int cartNo) const;
    /// Whether a table tile shows green (its cart has lines).
    bool tableTileBusy(int tableNumber) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *cartTile(int cartNo);
    QWidget *tableColumn();

    BillingPageProvider &m_provider;
    CartScreenViewModel *m_model;
    DrawerView *m_drawer;
    QScrollArea *m_rowScroll;
    QWidget *m_row;
    QVBoxLayout *m_rowHolder;
    /// The tiles drawn last; earlier ones wait for deletion.
    QWidget *m_tiles = nullptr;
    QPointer<OverlayDialog> m_printerPicker;
    QString m_builtFor;
};
