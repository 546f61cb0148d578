#pragma once

#include "records/checkout.h"
#include "records/session.h"
#include "scanning/scankeybuffer.h"

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class BillingPageBody;
class BillingPageProvider;
class CounterKeyGuard;
class Database;
struct CounterReceiptSwitches;

/// The argument of the route "/billing_screen".
struct BillingPosArguments
{
    /// 1 to 4 sale carts, 5 the return cart, 100 and up the table carts.
    int cartNo = 1;
    /// The shop's categories, for the category panel.
    std::vector<ShopCategory::Records> categoryList;
    /// The receipt printer picked on the cart chooser (a printer name), or none.
    std::optional<QString> printer;
};
Q_DECLARE_METATYPE(BillingPosArguments)

/// "/billing_screen": the billing counter for one cart. The screen listens to the keyboard
/// for the scanner (a ScanKeyBuffer: a code whose keys and Enter come at a scanner's pace
/// scans it), adds what it finds by the add-to-cart rule, and shows the counter body under a
/// busy overlay while the counter state holder asks for it; no key reaches the wedge or a
/// control of the counter while the overlay is up.
///
/// The static members are the counter's screen-wide values, kept for the whole run and read
/// by the payment panel, the receipts and the add-product dialog.
class BillingPosScreen : public QWidget
{
    Q_OBJECT
public:
    class ProductInCart;

    /// The counter works on `provider` and its cart store. `scanClock` times the wedge's keys
    /// that carry no timestamp (the steady clock when empty).
    BillingPosScreen(BillingPageProvider &provider, const BillingPosArguments &arguments,
                     QWidget *parent = nullptr, ScanKeyBuffer::Clock scanClock = {});
    ~BillingPosScreen() override;

    /// The cart every counter operation addresses.
    static inline int cartNo = 1;
    /// Where the keyboard focus goes so that the wedge hears the scanner.
    static inline QPointer<QWidget> scanFocusNode;
    /// The saved bill goes on to the A4 invoice.
    static inline bool isBusinessBilling = false;
    static inline std::vector<ShopCategory::Records> categoryList;
    /// The checkout items handed to the A4 invoice after a save.
    static inline std::vector<Product> productForCheckoutt;
    /// Billing switches read from the preferences when the counter opens ("N" when absent).
    static inline QString skipNumber = QStringLiteral("N");
    static inline QString printMrp = QStringLiteral("N");
    static inline QString printSp = QStringLiteral("N");
    static inline QString printContactNumber = QStringLiteral("N");
    static inline QString printGst = QStringLiteral("N");
    static inline QString printTermsAndCondition = QStringLiteral("N");
    /// The session record with the billing switches, as the counter read it when it opened.
    static inline std::optional<LoginResponse> shopInfo;
    /// The receipt switches above as the receipts take them (on only when "Y"). The receipt
    /// printer itself is ReceiptPrinterSlot's, the one slot of the run.
    static CounterReceiptSwitches receiptSwitches();

    /// Looks a scanned code up (cleaned first) and adds what it finds to the open cart: one
    /// product by the add-to-cart rule, several as the pick list, none as "Product Not found".
    /// A failure is reported as a crash and thrown again; nothing is added then.
    QCoro::Task<> scanProduct(QString code);

    /// The exit confirmation: true when the cashier answered "YES".
    QCoro::Task<bool> onBackPressed();

    const BillingPosArguments &arguments() const { return m_arguments; }
    /// The counter state the screen works on.
    BillingPageProvider &provider() const { return m_provider; }
    ScanKeyBuffer &scanBuffer() const { return *m_buffer; }
    BillingPageBody *body() const { return m_body; }
    QWidget *busyOverlay() const { return m_busy; }
    /// What the busy overlay tells the cashier now (a refused key); empty when nothing.
    QString busyMessage() const;
    /// Gives the keyboard focus back to the wedge.
    void focusScan();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> showNotFound(QString cleanedCode);
    void refresh();

    BillingPosArguments m_arguments;
    BillingPageProvider &m_provider;
    ScanKeyBuffer *m_buffer;
    BillingPageBody *m_body = nullptr;
    QWidget *m_busy;
    CounterKeyGuard *m_keyGuard;
    bool m_started = false;
};
