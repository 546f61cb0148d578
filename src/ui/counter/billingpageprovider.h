#pragma once

#include "shell/stateholder.h"

#include "records/checkout.h"
#include "records/counter.h"
#include "records/session.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class Database;
class QWidget;
struct ProductTableData;

/// The billing counter's state, one for all carts: the figures of the checkout in progress for
/// the open cart, its customer, the counter's right-hand panels and pick list, and small
/// counter settings. It also wraps the cart-store writes made from cart rows so that each of
/// them drops the checkout figures. Read by the counter, the checkout and the settings screens.
///
/// Every setter notifies once at its end unless its comment says otherwise. Money is rounded
/// to two decimals with round2 where the comment says "rounded".
class BillingPageProvider : public StateHolder
{
    Q_OBJECT
public:
    explicit BillingPageProvider(QObject *parent = nullptr);

    /// The cart store the row operations write to (the program's one store unless set).
    void setCartStore(Database *store) { m_store = store; }
    Database &cartStore() const;

    // Counter context

    /// The number of table carts the cart chooser shows, as stored ("6" at first).
    QString nooftable() const { return m_s.noOfTable; }
    void setnooftable(const QString &count);
    const std::optional<LoginResponse> &shopDetail() const { return m_s.shopDetail; }
    void setShopDetail(const LoginResponse &session);
    const QStringList &paymentModes() const { return m_s.paymentModes; }
    void setRestPayments(const QStringList &modes);
    /// The customer mobile of the open cart.
    const QString &userMobile() const { return m_s.userMobile; }
    void setUserMobile(const QString &mobile);
    /// The customer mobiles kept for sale carts 1 to 4; "" for any other cart.
    QString cartMobile(int cartNo) const;
    /// Keeps a sale cart's customer mobile across leaving the counter and restarts (preferences
    /// "cart_1" to "cart_4"). The return cart and the table carts store a customer only when
    /// the counter is left by its back arrow, but an empty mobile (a saved, cancelled or
    /// skipped bill) forgets theirs too ("cart_5", the table's entry of "acdsdf"), so that
    /// the next bill on them does not open with the last customer. Notifies whatever the cart.
    void setUserMobileInUserSession(const QString &mobile, int cartNo);
    /// Stores the customer mobile as the customer of `cartNo` where the cart chooser reads it
    /// back ("cart_1" to "cart_5", the table's entry of "acdsdf"), when it stores another: a
    /// cart reopened, after a restart too, shows the customer its counter showed last, whichever
    /// way the counter was left. Notifies nothing.
    void keepCartCustomer(int cartNo);
    /// The stored map of table customers ("acdsdf": cart number as text to mobile); empty when
    /// missing or unreadable.
    static QJsonObject tableMobiles();
    /// Sets a table cart's customer mobile in the stored map of table customers; a missing or
    /// unreadable map starts afresh.
    static void storeTableMobile(int cartNo, const QString &mobile);
    bool showProgressPar() const { return m_s.showProgressPar; }
    void setShowProgressPar(bool shown);
    /// Whether the notification being told is that of the busy flag alone: a wait changes
    /// nothing on the bill, and a listener that follows the bill passes it by.
    bool tellingBusy() const { return m_tellingBusy; }

    // Cart rows of the cart store

    /// Before any change of cart `cartNo` (a line added, edited or deleted, the cart emptied):
    /// a cart whose bill's save got no answer holds what it sent until that bill's outcome is
    /// known, so the bill is looked up first (CounterExtensions::beforeCartChange). True when the
    /// change may go on, on a cart that may now be empty (the bill was found saved and its sale
    /// ended); false when the cashier kept the bill: nothing may change. True at once when the
    /// cart keeps no bill.
    QCoro::Task<bool> mayChangeCart(QWidget *context, int cartNo, bool emptying = false);
    /// Runs `change` once mayChangeCart lets it and `context` still stands; at once when the cart
    /// keeps no bill.
    void changeCart(QWidget *context, int cartNo, std::function<void()> change);

    /// The lines of the cart with that catalogue id; no notification.
    std::vector<ProductTableData> getProductById(int cartNo, const QString &catelogId) const;
    /// Sets quantity and amount of the product's lines; leaves the checkout figures alone (its
    /// callers drop the verification themselves); no notification.
    void updateProductQty(int cartNo, const QString &catelogId, double needQuantity, double total);
    double dialogQty() const { return m_s.dialogQty; }
    double dialogMrp() const { return m_s.dialogMrp; }
    double dialogSp() const { return m_s.dialogSp; }
    /// The values last saved in the quantity/MRP/SP dialog (mind the order of the arguments).
    void setAllQtyDialogMrpSpQtyValue(double mrp, double qty, double sp);
    /// Writes the dialog's values into the product's lines (amount = SP × quantity ÷ weight,
    /// a weight of 0 taken as 1) and drops the checkout figures.
    void updateQtyMrpSp(int cartNo, const QString &catelogId, double weight);
    /// Renames the product's lines and drops the checkout figures.
    void updateProductName(int cartNo, const QString &catelogId, const QString &name);
    /// Deletes the product's lines and drops the checkout figures.
    void deleteSingleProduct(int cartNo, const QString &catelogId);

    // Checkout figures

    /// The cart subtotal, rounded; setting it notifies nobody (the subtotal view sets it on
    /// every change of the cart total).
    double total() const { return m_s.total; }
    void setTotal(double total);
    double grandTotal() const { return m_s.grandTotal; }
    /// Grand total and due amount, both rounded.
    void setGrandTotal(double amount);
    /// The grand total after Verify, an instant discount or a round-off: the reply's total,
    /// plus the old credit the bill settles when it is "CR" or minus it when it is "P" (a return
    /// bill settles none), minus the instant discount, rounded; 0 while unverified.
    void setGarndTotalV2();
    /// Kept as given, not rounded.
    double instantDiscount() const { return m_s.instantDiscount; }
    void setInstantDiscount(double amount);
    const QString &roundOff() const { return m_s.roundOff; }
    void setRound(const QString &roundOff);
    /// The round-off switch: on while the grand total is the rounded one. Every Verify and
    /// every reset of the checkout switch it off and set the round-off back to "0", so a bill
    /// never carries a rounding that its grand total does not have.
    bool roundedOff() const { return m_s.roundedOff; }
    void setRoundedOff(bool on);
    double dueAmount() const { return m_s.dueAmount; }
    /// Rounded.
    void setDueAmount(double amount);
    /// Due amount, rounded (0 unless given); no notification.
    void setDueAmounts(double amount = 0);
    const QMap<QString, QString> &paymentValueMap() const { return m_s.paymentValueMap; }
    void addPayValue(const QString &mode, const QString &amount);
    /// Replaces the amounts per payment mode.
    void setPaymentValueMap(const QMap<QString, QString> &values);
    const QString &spinnerPayment() const { return m_s.spinnerPayment; }
    void setspinnerPayment(const QString &mode);
    /// What the cashier has set on the payment panel.
    struct Payment
    {
        QMap<QString, QString> values;
        QString mode;
        double due = 0;
        QString creditAction;
        double creditValue = 0;
        bool operator==(const Payment &) const = default;
    };
    Payment payment() const;
    /// Puts back a payment taken earlier, as it was.
    void setPayment(const Payment &payment);
    /// "" none, "CR" credit, "P" extras.
    const QString &ceditAction() const { return m_s.ceditAction; }
    double creditValue() const { return m_s.creditValue; }
    /// Moves the due amount as it stands into the credit value (the due amount is not changed).
    void setCeditAction(const QString &action);
    /// Gives the credit value back to the due amount (unrounded) and clears the action.
    void clearCreditAction();
    /// Clears the action and the credit value; the due amount stays.
    void resetCreditAction();
    bool paymentDone() const { return m_s.paymentDone; }
    void setPaymentDone(bool done);
    bool isSkipNumber() const { return m_s.isSkipNumber; }
    void setSkipNumber(bool skipped);
    bool isSkipVisible() const { return m_s.isSkipVisible; }
    void setSkipVisiblity(bool visible);
    bool isVerified() const { return m_s.isVerified; }
    /// Grand total 0; unverifying drops the checkout figures, verifying hides SKIP NUMBER and
    /// takes any round-off back (a new Verify prices the bill afresh, unrounded).
    void setVerified(bool verified);
    const std::optional<CheckoutResponse> &checkoutResponse() const { return m_s.checkoutResponse; }
    /// The bill's customer and what its Verify set: what an edit of the customer fields drops.
    struct Verification
    {
        QString userMobile;
        bool isVerified = false;
        double grandTotal = 0;
        double instantDiscount = 0;
        bool isSkipVisible = true;
        bool isSkipNumber = false;
        QString roundOff;
        bool roundedOff = false;
        std::vector<Users> userList;
        bool showUserList = false;
        /// A verification sets the payment's amounts and due too.
        Payment payment;
    };
    Verification verification() const;
    /// Puts back a verification taken earlier, as it was (keys that were no edit of the
    /// customer's had dropped it), then notifies.
    void setVerification(const Verification &kept);
    /// The Verify reply of the bill verified now; none while the cart is unverified. The last
    /// reply outlives its bill (a saved sale, a reset), and its customer belongs to no cart then:
    /// whatever shows, edits or credits "the customer" reads it here.
    const CheckoutResponse *verifiedReply() const
    {
        return m_s.isVerified && m_s.checkoutResponse ? &*m_s.checkoutResponse : nullptr;
    }
    /// Whether the bill verified now is that customer's: a dialog about a customer goes on
    /// only while the bill it was opened for still stands.
    bool isVerifiedFor(const QString &userId) const
    {
        const CheckoutResponse *reply = verifiedReply();
        return reply && reply->userId == userId;
    }
    /// The reply of the Verify step of cart `cartNo` (which tells a return bill from a sale).
    void setCheckoutResponse(const CheckoutResponse &reply, int cartNo);
    /// Writes the customer's name and address into the held reply; nothing without one.
    void updateUser(const QString &name, const QString &address);
    /// Drops the checkout figures (verification, payment amounts, credit, discounts, round-off
    /// and its switch); no notification.
    void resetCheckout();
    /// resetCheckout, then notify.
    void resetChakoutFromCart();
    /// After a save or a cancelled bill: as resetCheckout but keeps the skip flag and the
    /// amounts per payment mode; notifies.
    void resetBilling();

    // Customer search

    /// Looks customers up by the first digits of the mobile or, with an empty mobile, of the
    /// name, for the session's shop (local shop database or back end); shows them when any
    /// were found and otherwise leaves the earlier results shown. An answer that comes after a
    /// newer search started, or after setUsers or setShowUserList, is dropped. Needs the session record.
    QCoro::Task<> searchUser(QObject *context, QString mobile, QString name);
    const std::vector<Users> &userList() const { return m_s.userList; }
    bool showUserList() const { return m_s.showUserList; }
    /// Shows the customers given; an empty list hides the result list.
    void setUsers(const std::vector<Users> &users);
    /// Empties the result list and shows or hides it.
    void setShowUserList(bool shown);

    // Panels and pick list

    bool showFavoriteProducts() const { return m_s.showFavoriteProducts; }
    bool showTopSellingProducts() const { return m_s.showTopSellingProducts; }
    bool showCategoryWiseCategory() const { return m_s.showCategoryWiseCategory; }
    /// Favourites and top sellers exclude each other; the category switch turns both off.
    void setShowFavoriteProducts(bool shown);
    void setShowTopSellingProducts(bool shown);
    void setShowCategoryWiseCategory(bool shown);
    /// The products of the favourites or top-selling panel, whichever loaded last.
    const std::vector<ProductFav> &favProductList() const { return m_s.favProductList; }
    void setFavProductList(const std::vector<ProductFav> &products);
    const std::vector<ProductFav> &categoryWiseProducts() const { return m_s.categoryWiseProducts; }
    void setCategoryWiseProducts(const std::vector<ProductFav> &products);
    /// Puts `now` in the place of each tile `shown` in both panel lists: a tile read again shows
    /// its product as stored now.
    void showTileAsStoredNow(const ProductFav &shown, const ProductFav &now);
    const QString &selectedCategory() const { return m_s.selectedCategory; }
    void setSelectedCategory(const QString &name);
    /// The pick list of product search results.
    const std::vector<BillingPage::Products> &productSearchList() const { return m_s.productSearchList; }
    void setProductSearchList(const std::vector<BillingPage::Products> &products);

    /// Back to the state of a new holder (logout), then notify.
    void reset() override;

private:
    /// Takes `payment`'s values without telling the listeners.
    void takePayment(const Payment &payment);
    struct State
    {
        QString noOfTable = QStringLiteral("6");
        QString roundOff = QStringLiteral("0");
        bool roundedOff = false;
        double total = 0;
        double instantDiscount = 0;
        double grandTotal = 0;
        QString spinnerPayment = QStringLiteral("Cash");
        double dueAmount = 0;
        bool isSkipNumber = false;
        bool isSkipVisible = true;
        bool showProgressPar = false;
        std::optional<CheckoutResponse> checkoutResponse;
        /// The cart whose Verify gave the reply.
        int checkoutCart = 1;
        QString ceditAction;
        double creditValue = 0;
        bool isVerified = false;
        QStringList paymentModes{QStringLiteral("Cash")};
        std::optional<LoginResponse> shopDetail;
        std::vector<Users> userList;
        bool showUserList = false;
        QMap<QString, QString> paymentValueMap{{QStringLiteral("Cash"), QStringLiteral("0")}};
        QString userMobile;
        QString cartMobiles[4];
        QString selectedCategory;
        double dialogQty = 0;
        double dialogMrp = 0;
        double dialogSp = 0;
        bool paymentDone = false;
        bool showFavoriteProducts = false;
        bool showTopSellingProducts = false;
        bool showCategoryWiseCategory = false;
        std::vector<ProductFav> favProductList;
        std::vector<ProductFav> categoryWiseProducts;
        std::vector<BillingPage::Products> productSearchList;
    };

    /// What both resets clear.
    void dropVerification();

    State m_s;
    Database *m_store = nullptr;
    bool m_tellingBusy = false;
    /// Customer searches started, and lists set, so far: a search answers only if nothing
    /// came after it.
    quint64 m_customerSearches = 0;
};
