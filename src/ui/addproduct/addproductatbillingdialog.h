#pragma once

#include "addproduct/addproductrules.h"
#include "shell/writeguard.h"

#include <QFrame>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BillingPageProvider;
class Database;
class EditTextWithValue;
class OverlayDialog;
class QLabel;
class QPushButton;

/// Where a product created at the counter goes: the cart store and open cart, the session
/// whose shop and staff own it, and the counter whose verified customer it unverifies.
struct AddProductTarget
{
    Database *carts = nullptr;
    BillingPageProvider *counter = nullptr;
    LoginResponse session;
    qint64 cartNo = 1;
    /// A number from 1 to 100 and the time as "HHmmss" (replaced by tests).
    std::function<int()> random;
    std::function<QString()> timeDigits;
};

/// "Add Product": selling price, MRP, barcode and name; Save creates the product in the data
/// mode's catalogue and puts one unit of it into the open cart. A typed barcode that the
/// catalogue already has is refused, and a made-up one is drawn again until it is free; a
/// product the shop sells under the typed name (letter case and blanks aside, whoever made it,
/// whatever its code or prices) is offered first (put it into the cart, or add another; a tap
/// beside does neither and the dialog keeps what was typed). The
/// product is kept as a note while its answer is awaited: the same entries saved again after
/// a lost answer look it up first and use the product found.
class AddProductAtBillingDialog : public QFrame
{
    Q_OBJECT
public:
    /// Opens the dialog over the context's window, the Barcode field holding `barcode`.
    /// Completes with 0 (closed beside), 1 (Cancel) or 2 (a save that got an answer).
    static QCoro::Task<int> open(QWidget *context, AddProductTarget target,
                                 std::optional<QString> barcode = std::nullopt,
                                 std::function<void(const QString &)> onMrpChanged = {},
                                 std::function<void(const QString &)> onSellingPriceChanged = {});

    AddProductAtBillingDialog(AddProductTarget target, const QString &barcode,
                              std::function<void(const QString &)> onMrpChanged,
                              std::function<void(const QString &)> onSellingPriceChanged,
                              QWidget *parent = nullptr);

    AddProductForm form() const { return m_form; }
    EditTextWithValue *sellingPriceField() const { return m_sellingPrice; }
    EditTextWithValue *mrpField() const { return m_mrp; }
    EditTextWithValue *barcodeField() const { return m_barcode; }
    EditTextWithValue *nameField() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    /// The Save button's work; a message keeps the dialog open with what was typed.
    QCoro::Task<> save();

    /// The answers of the question about a product made before from the same entries.
    static inline const QString samePutInCart = QStringLiteral("Put In Cart");
    static inline const QString sameAddAnother = QStringLiteral("Add Another");
    /// The answer that makes an inactive product of the name active again and puts it into the cart.
    static inline const QString sameMakeActive = QStringLiteral("Make Active, Put In Cart");

private:
    enum class SameChoice { none, putInCart, addAnother };
    /// `typedCode`: the code typed for the new product, said not kept where the product offered
    /// holds another.
    QCoro::Task<SameChoice> askAboutSame(BillingPage::Products same, bool samePrices, QString typedCode);
    /// The product offered for the same entries into the open cart, by the add-to-cart rule.
    void putInCart(const BillingPage::Products &product);
    /// One unit of the created product into the open cart; a verified customer is verified again.
    void addToCart(const AddProductWhileBillingPkg::Info &info, const QString &catelogId);
    void close(int result);

    AddProductTarget m_target;
    AddProductForm m_form;
    EditTextWithValue *m_sellingPrice;
    EditTextWithValue *m_mrp;
    EditTextWithValue *m_barcode;
    EditTextWithValue *m_name;
    QLabel *m_counter;
    QPushButton *m_cancel;
    QPushButton *m_save;
    WriteGuard m_guard;
};
