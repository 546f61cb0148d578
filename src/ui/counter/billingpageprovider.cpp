/*
 * Holds the counter's screen state in m_s and tells listeners when it changes, while cart lines
 * live in the cart store and the customer mobile of a cart in Preferences. A checkout needs its
 * reply stored by setCheckoutResponse and the cart marked by setVerified(true) before
 * setGarndTotalV2 can work out the payable figures. Changing a line's prices or name, or deleting
 * it, drops that verification through resetCheckout. Helpers such as dropVerification,
 * resetCheckout and takePayment change state silently, so the public methods built on them can
 * notify once at the end. Customer searches share a counter that lets an overtaken answer be
 * recognised and ignored.
 */
#include "billingpageprovider.h"

#include "scanning/cartsafterreplace.h"

#include "counterextensions.h"

#include "cartstore/database.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/pendingbill.h"
#include "common/async.h"
#include "common/money.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "scanning/counterlookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace {
/// One JSON object for all table carts: cart number as text to customer mobile.
const QString tableMobilesKey = QStringLiteral("acdsdf");
}

BillingPageProvider::BillingPageProvider(QObject *parent) : StateHolder(parent)
{
    // A bill verified on the replaced data books an order of that data, and the pick list and
    // the panels offer its products by their ids: none of them belongs to the data in use now.
    // The panels read the shop's data again at their next opening.
    connect(&ShopDataNotices::instance(), &ShopDataNotices::replaced, this, [this] {
        // Each setter below notifies listeners, so it is called only when there is something to
        // clear. setVerified(false) also puts the typed payment amounts back to Cash "0".
        if (isVerified())
            setVerified(false);
        if (!m_s.productSearchList.empty())
            setProductSearchList({});
        if (!m_s.favProductList.empty())
            setFavProductList({});
        if (!m_s.categoryWiseProducts.empty())
            setCategoryWiseProducts({});
    });
}

// Cart line access in this class goes through here, so a store set in m_store takes the place of
// the shared instance for reads and writes alike.
Database &BillingPageProvider::cartStore() const
{
    return m_store ? *m_store : Database::instance();
}

void BillingPageProvider::setnooftable(const QString &count)
{
    m_s.noOfTable = count;
    notifyListeners();
}

void BillingPageProvider::setShopDetail(const LoginResponse &session)
{
    m_s.shopDetail = session;
    notifyListeners();
}

void BillingPageProvider::setRestPayments(const QStringList &modes)
{
    m_s.paymentModes = modes;
    notifyListeners();
}

void BillingPageProvider::setUserMobile(const QString &mobile)
{
    m_s.userMobile = mobile;
    notifyListeners();
}

// Only carts 1 to 4 have a slot in memory, at index cartNo - 1. Other numbers give an empty string
// even when Preferences holds a mobile for them.
QString BillingPageProvider::cartMobile(int cartNo) const
{
    return cartNo >= 1 && cartNo <= 4 ? m_s.cartMobiles[cartNo - 1] : QString();
}

// Carts 1 to 4 take the mobile as given, in Preferences and in memory. For cart 5 and table carts
// (100 and up) this method only clears: a non-empty mobile is ignored here, and keepCartCustomer
// is what stores one. userMobile is not touched.
void BillingPageProvider::setUserMobileInUserSession(const QString &mobile, int cartNo)
{
    Preferences &prefs = Preferences::instance();
    const QString cartKey = QStringLiteral("cart_%1").arg(cartNo);
    if (cartNo >= 1 && cartNo <= 4) {
        prefs.setString(cartKey, mobile);
        m_s.cartMobiles[cartNo - 1] = mobile;
    } else if (mobile.isEmpty() && cartNo == 5) {
        // Clearing writes only over an existing entry, so a cart that never had a mobile does not
        // gain an empty one.
        if (prefs.contains(cartKey))
            prefs.setString(cartKey, QString());
    } else if (mobile.isEmpty() && cartNo >= 100) {
        if (tableMobiles().contains(QString::number(cartNo)))
            storeTableMobile(cartNo, QString());
    }
    notifyListeners();
}

// Saves the current userMobile under the cart's number, skipping the write when the same value is
// already stored. Numbers below 1 and from 6 to 99 have no place to be saved and are ignored.
// Listeners are not told.
void BillingPageProvider::keepCartCustomer(int cartNo)
{
    const QString &mobile = m_s.userMobile;
    if (cartNo >= 1 && cartNo <= 5) {
        Preferences &prefs = Preferences::instance();
        const QString cartKey = QStringLiteral("cart_%1").arg(cartNo);
        if (prefs.getString(cartKey, QString()) != mobile)
            prefs.setString(cartKey, mobile);
        if (cartNo <= 4)
            m_s.cartMobiles[cartNo - 1] = mobile;
    } else if (cartNo >= 100) {
        // A missing entry counts as equal to an empty mobile, so table 101 without a customer
        // writes nothing. An entry that is not text never counts as equal and is overwritten.
        const QJsonValue kept = tableMobiles().value(QString::number(cartNo));
        const bool same = kept.isString() ? kept.toString() == mobile : kept.isUndefined() && mobile.isEmpty();
        if (!same)
            storeTableMobile(cartNo, mobile);
    }
}

// Missing or unparsable text gives an empty object, so callers need no error path; the next
// storeTableMobile then starts a new object.
QJsonObject BillingPageProvider::tableMobiles()
{
    return QJsonDocument::fromJson(Preferences::instance().getString(tableMobilesKey, QString()).toUtf8()).object();
}

// All tables share one preference, so the whole object is read, changed in one key and written
// back. Clearing a table keeps its key with an empty string.
void BillingPageProvider::storeTableMobile(int cartNo, const QString &mobile)
{
    QJsonObject tables = tableMobiles();
    tables.insert(QString::number(cartNo), mobile);
    Preferences::instance().setString(tableMobilesKey,
                                      QString::fromUtf8(QJsonDocument(tables).toJson(QJsonDocument::Compact)));
}

void BillingPageProvider::setShowProgressPar(bool shown)
{
    m_s.showProgressPar = shown;
    // The flag is true only while this notifyListeners call runs; the rollback restores its
    // previous value however the call ends.
    const QScopedValueRollback telling(m_tellingBusy, true);
    notifyListeners();
}

// Answers true at once when no hook is installed or the cart has no pending bill entries.
// Otherwise the hook decides, and it may suspend, so callers must expect state to have changed by
// the time the answer arrives.
QCoro::Task<bool> BillingPageProvider::mayChangeCart(QWidget *context, int cartNo, bool emptying)
{
    if (!CounterExtensions::beforeCartChange || PendingBill::entries(Preferences::instance(), cartNo).empty())
        co_return true;
    auto settling = CounterExtensions::beforeCartChange(context, *this, cartNo, emptying);
    co_return co_await std::move(settling);
}

void BillingPageProvider::changeCart(QWidget *context, int cartNo, std::function<void()> change)
{
    // The lambda takes its values as parameters, not captures: a coroutine keeps its parameters in
    // its own frame, whereas captures would vanish with the temporary lambda at the first
    // suspension.
    Async::startGuarded([](QPointer<BillingPageProvider> self, QPointer<QWidget> screen, int cartNo,
                           std::function<void()> change) -> QCoro::Task<> {
        auto asking = self->mayChangeCart(screen.data(), cartNo);
        const bool mayGoOn = co_await std::move(asking);
        // The counter or the screen may be destroyed during the wait, so both pointers are checked
        // again. A null context therefore means the change never runs.
        if (mayGoOn && self && screen)
            change();
    }(this, context, cartNo, std::move(change)));
}

std::vector<ProductTableData> BillingPageProvider::getProductById(int cartNo,
                                                                  const QString &catelogId) const
{
    return cartStore().getProductById(catelogId, cartNo);
}

void BillingPageProvider::updateProductQty(int cartNo, const QString &catelogId,
                                           double needQuantity, double total)
{
    cartStore().updateProductQty(cartNo, catelogId, needQuantity, total);
}

// These values are also the input of updateQtyMrpSp, which reads them from the state, so they must
// be set before it is called.
void BillingPageProvider::setAllQtyDialogMrpSpQtyValue(double mrp, double qty, double sp)
{
    m_s.dialogMrp = mrp;
    m_s.dialogQty = qty;
    m_s.dialogSp = sp;
    notifyListeners();
}

// MRP, quantity and selling price come from the last setAllQtyDialogMrpSpQtyValue call; only the
// weight is passed in. A weight of exactly 0 is stored as 1, while 0.5 stays 0.5.
void BillingPageProvider::updateQtyMrpSp(int cartNo, const QString &catelogId, double weight)
{
    cartStore().updateQtyMrpSp(cartNo, catelogId, m_s.dialogMrp, m_s.dialogQty, m_s.dialogSp,
                               weight == 0 ? 1 : weight);
    resetCheckout();
    // The payment panel must not go on showing figures verified for the old line.
    notifyListeners();
}

void BillingPageProvider::updateProductName(int cartNo, const QString &catelogId,
                                            const QString &name)
{
    cartStore().updateProductName(cartNo, catelogId, name);
    resetCheckout();
    notifyListeners();
}

void BillingPageProvider::deleteSingleProduct(int cartNo, const QString &catelogId)
{
    // The line goes first, so that the count below sees the cart without it and 0 means this was
    // the last one.
    cartStore().deleteSingleProductInCart(cartNo, catelogId);
    // Its last line deleted, the sale ends as with ✕: the next customer's bill starts with none
    // of this one's typing, the amounts of every payment mode included.
    if (cartNo > 0 && cartStore().numProductInCart(cartNo) == 0 && CounterExtensions::clearSharedFields)
        CounterExtensions::clearSharedFields();
    resetCheckout();
    notifyListeners();
}

void BillingPageProvider::setTotal(double total)
{
    m_s.total = round2(total);
}

void BillingPageProvider::setGrandTotal(double amount)
{
    m_s.grandTotal = round2(amount);
    m_s.dueAmount = m_s.grandTotal;
    notifyListeners();
}

// Works from the stored reply, the credit note and the instant discount. With a reply total of
// 500, a note of 50 and a discount of 20, flag CR gives 500 + 50 - 20 = 530 and flag P gives 500 -
// 50 - 20 = 430; with no note or another flag it is 480. Unless the bill is verified and has a
// reply, the grand total is 0.
void BillingPageProvider::setGarndTotalV2()
{
    const auto &reply = m_s.checkoutResponse;
    if (reply) {
        m_s.grandTotal = round2(reply->total);
        m_s.dueAmount = m_s.grandTotal;
    }
    if (m_s.isVerified && reply) {
        double g = round2(reply->total);
        // The note is looked up for the cart the reply was stored with, not for whichever cart is
        // open now. A null result leaves the total unadjusted.
        if (const auto *settled = Checkout::settledCreditNote(*reply, m_s.checkoutCart)) {
            const QString flag = settled->creditFlag.value_or(QString());
            if (flag == u"CR")
                g += settled->creditAmount;
            else if (flag == u"P")
                g -= settled->creditAmount;
        }
        g -= m_s.instantDiscount;
        m_s.grandTotal = round2(g);
        m_s.dueAmount = m_s.grandTotal;
    } else {
        m_s.grandTotal = 0;
    }
    notifyListeners();
}

// Stores the discount only; the grand total takes it in at the next setGarndTotalV2.
void BillingPageProvider::setInstantDiscount(double amount)
{
    m_s.instantDiscount = amount;
    notifyListeners();
}

void BillingPageProvider::setRound(const QString &roundOff)
{
    m_s.roundOff = roundOff;
    notifyListeners();
}

void BillingPageProvider::setRoundedOff(bool on)
{
    m_s.roundedOff = on;
    notifyListeners();
}

void BillingPageProvider::setDueAmount(double amount)
{
    m_s.dueAmount = round2(amount);
    notifyListeners();
}

// Same value as setDueAmount, but without telling listeners.
void BillingPageProvider::setDueAmounts(double amount)
{
    m_s.dueAmount = round2(amount);
}

void BillingPageProvider::addPayValue(const QString &mode, const QString &amount)
{
    m_s.paymentValueMap[mode] = amount;
    notifyListeners();
}

void BillingPageProvider::setPaymentValueMap(const QMap<QString, QString> &values)
{
    m_s.paymentValueMap = values;
    notifyListeners();
}

void BillingPageProvider::setspinnerPayment(const QString &mode)
{
    m_s.spinnerPayment = mode;
    notifyListeners();
}

BillingPageProvider::Payment BillingPageProvider::payment() const
{
    return {m_s.paymentValueMap, m_s.spinnerPayment, m_s.dueAmount, m_s.ceditAction, m_s.creditValue};
}

// Silent on purpose of its callers: setPayment and setVerification each notify once after the
// whole set is in place.
void BillingPageProvider::takePayment(const Payment &payment)
{
    m_s.paymentValueMap = payment.values;
    m_s.spinnerPayment = payment.mode;
    m_s.dueAmount = payment.due;
    m_s.ceditAction = payment.creditAction;
    m_s.creditValue = payment.creditValue;
}

void BillingPageProvider::setPayment(const Payment &payment)
{
    takePayment(payment);
    notifyListeners();
}

// Records the whole amount due as the credit value but leaves dueAmount as it is.
// clearCreditAction adds that value back, so it expects the due amount to have been lowered in
// between: 120 due, credit 120, due set to 0, then clearing gives 120 again. resetCreditAction
// forgets the credit without touching the due amount.
void BillingPageProvider::setCeditAction(const QString &action)
{
    m_s.ceditAction = action;
    m_s.creditValue = m_s.dueAmount;
    notifyListeners();
}

void BillingPageProvider::clearCreditAction()
{
    m_s.ceditAction.clear();
    m_s.dueAmount += m_s.creditValue;
    m_s.creditValue = 0;
    notifyListeners();
}

void BillingPageProvider::resetCreditAction()
{
    m_s.ceditAction.clear();
    m_s.creditValue = 0;
    notifyListeners();
}

void BillingPageProvider::setPaymentDone(bool done)
{
    m_s.paymentDone = done;
    notifyListeners();
}

void BillingPageProvider::setSkipNumber(bool skipped)
{
    m_s.isSkipNumber = skipped;
    notifyListeners();
}

void BillingPageProvider::setSkipVisiblity(bool visible)
{
    m_s.isSkipVisible = visible;
    notifyListeners();
}

// The grand total becomes 0 in both directions, so it has to be worked out after this call, not
// before. Verifying also discards any earlier rounding.
void BillingPageProvider::setVerified(bool verified)
{
    m_s.isVerified = verified;
    m_s.grandTotal = 0;
    if (!verified) {
        resetCheckout();
    } else {
        m_s.isSkipVisible = false;
        m_s.roundOff = QStringLiteral("0");
        m_s.roundedOff = false;
    }
    notifyListeners();
}

// A snapshot that setVerification can put back. The checkout reply and its cart number are not
// part of it. The values are matched by position, so their order must follow the fields of
// Verification.
BillingPageProvider::Verification BillingPageProvider::verification() const
{
    return {m_s.userMobile, m_s.isVerified, m_s.grandTotal, m_s.instantDiscount, m_s.isSkipVisible,
            m_s.isSkipNumber, m_s.roundOff,   m_s.roundedOff, m_s.userList,        m_s.showUserList,
            payment()};
}

// Assigns the fields directly because setVerified would zero the grand total and reset the
// rounding being restored.
void BillingPageProvider::setVerification(const Verification &kept)
{
    m_s.userMobile = kept.userMobile;
    m_s.isVerified = kept.isVerified;
    m_s.grandTotal = kept.grandTotal;
    m_s.instantDiscount = kept.instantDiscount;
    m_s.isSkipVisible = kept.isSkipVisible;
    m_s.isSkipNumber = kept.isSkipNumber;
    m_s.roundOff = kept.roundOff;
    m_s.roundedOff = kept.roundedOff;
    m_s.userList = kept.userList;
    m_s.showUserList = kept.showUserList;
    takePayment(kept.payment);
    notifyListeners();
}

void BillingPageProvider::setCheckoutResponse(const CheckoutResponse &reply, int cartNo)
{
    m_s.checkoutResponse = reply;
    m_s.checkoutCart = cartNo;
    notifyListeners();
}

void BillingPageProvider::updateUser(const QString &name, const QString &address)
{
    if (!m_s.checkoutResponse)
        return;
    m_s.checkoutResponse->customer_name = name;
    m_s.checkoutResponse->customer_address = address;
    notifyListeners();
}

// Leaves the typed payment amounts, isSkipNumber and the checkout reply in place, which is what
// sets resetBilling apart from resetCheckout. Callers notify.
void BillingPageProvider::dropVerification()
{
    m_s.dueAmount = 0;
    m_s.grandTotal = 0;
    m_s.instantDiscount = 0;
    m_s.creditValue = 0;
    m_s.isVerified = false;
    m_s.spinnerPayment = QStringLiteral("Cash");
    m_s.ceditAction.clear();
    m_s.isSkipVisible = true;
    // The rounding belonged to the grand total just dropped.
    m_s.roundOff = QStringLiteral("0");
    m_s.roundedOff = false;
}

void BillingPageProvider::resetCheckout()
{
    dropVerification();
    m_s.isSkipNumber = false;
    m_s.paymentValueMap = {{QStringLiteral("Cash"), QStringLiteral("0")}};
}

void BillingPageProvider::resetChakoutFromCart()
{
    resetCheckout();
    notifyListeners();
}

void BillingPageProvider::resetBilling()
{
    dropVerification();
    notifyListeners();
}

// A non-empty mobile takes precedence, and the name is used only without one. An answer with no
// customers leaves the current list as it stands.
QCoro::Task<> BillingPageProvider::searchUser(QObject *context, QString mobile, QString name)
{
    if (!m_s.shopDetail)
        throw PosError(QStringLiteral("The customer search needs the session record"));
    CustomerSearchPkj::Info info;
    info.shopId = m_s.shopDetail->shopId;
    if (!mobile.isEmpty())
        info.mobile = mobile;
    else
        info.userName = name;
    QPointer<BillingPageProvider> self(this);
    // Each search remembers its own number. If search 7 is waiting when search 8 starts, the
    // counter stands at 8 and the answer to 7 is dropped.
    const quint64 search = ++m_customerSearches;
    auto searching = CounterLookup::searchCustomer(context, std::move(info));
    const CustomerSearchResponse reply = co_await std::move(searching);
    // Only the answer to the latest keystroke counts: an earlier search answering late, or
    // one answering after the list was emptied, would show customers for an outdated text.
    if (!self || search != m_customerSearches || !reply.users || reply.users->empty())
        co_return;
    // This must come before setUsers, because it empties the list. Both calls advance the counter,
    // so they may run only after the check above.
    setShowUserList(true);
    setUsers(*reply.users);
}

void BillingPageProvider::setUsers(const std::vector<Users> &users)
{
    ++m_customerSearches;
    m_s.userList = users;
    m_s.showUserList = !users.empty();
    notifyListeners();
}

// Empties the list even when showing it, and overtakes any search still waiting, so a late answer
// cannot reopen a closed list.
void BillingPageProvider::setShowUserList(bool shown)
{
    ++m_customerSearches;
    m_s.userList.clear();
    m_s.showUserList = shown;
    notifyListeners();
}

void BillingPageProvider::setShowFavoriteProducts(bool shown)
{
    m_s.showFavoriteProducts = shown;
    m_s.showTopSellingProducts = false;
    notifyListeners();
}

void BillingPageProvider::setShowTopSellingProducts(bool shown)
{
    m_s.showTopSellingProducts = shown;
    m_s.showFavoriteProducts = false;
    notifyListeners();
}

// Turns the other two panels off whatever the value of shown, whereas their own setters leave the
// category flag alone.
void BillingPageProvider::setShowCategoryWiseCategory(bool shown)
{
    m_s.showCategoryWiseCategory = shown;
    m_s.showTopSellingProducts = false;
    m_s.showFavoriteProducts = false;
    notifyListeners();
}

void BillingPageProvider::setFavProductList(const std::vector<ProductFav> &products)
{
    m_s.favProductList = products;
    notifyListeners();
}

void BillingPageProvider::setCategoryWiseProducts(const std::vector<ProductFav> &products)
{
    m_s.categoryWiseProducts = products;
    notifyListeners();
}

// Entries are found by full equality, so every equal copy in both lists is replaced. The arguments
// must not refer to elements of those lists, since replacing such an element would change the
// value being searched for.
void BillingPageProvider::showTileAsStoredNow(const ProductFav &shown, const ProductFav &now)
{
    if (shown == now)
        return;
    for (std::vector<ProductFav> *list : {&m_s.favProductList, &m_s.categoryWiseProducts})
        std::ranges::replace(*list, shown, now);
    notifyListeners();
}

void BillingPageProvider::setSelectedCategory(const QString &name)
{
    m_s.selectedCategory = name;
    notifyListeners();
}

void BillingPageProvider::setProductSearchList(const std::vector<BillingPage::Products> &products)
{
    m_s.productSearchList = products;
    notifyListeners();
}

void BillingPageProvider::reset()
{
    // Replaces the state as a whole, so a field added to State is reset here without further code.
    // Cart lines and saved mobiles lie outside m_s and are not affected by this assignment.
    m_s = State{};
    // The next cashier starts with none of the last one's typing.
    if (CounterExtensions::clearSharedFields)
        CounterExtensions::clearSharedFields();
    notifyListeners();
}
