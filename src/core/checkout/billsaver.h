#pragma once

#include "backend/apiclient.h"
#include "checkout/checkoutbuilders.h"
#include "printing/receiptdata.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;
class Preferences;
class ReceiptPrinterPort;

/// Saves a verified bill: the checks, the checkout update, then the success steps (receipt,
/// emptying the cart, the last-bill preferences). One save at a time: while an update runs
/// `busy()` is true and a second save is refused without sending anything, so a double press
/// books one bill. Once the update has answered success, the success steps always complete;
/// a failed receipt is reported on its own and can be printed again from the stored bill.
class BillSaver : public QObject
{
    Q_OBJECT
public:
    /// Sends the checkout-update map and answers 1 on success (the local engine, or the back
    /// end's 204); any other answer or a failure means the bill was not saved.
    using UpdateSender = std::function<QCoro::Task<int>(nlohmann::ordered_json)>;

    explicit BillSaver(UpdateSender sender, QObject *parent = nullptr);

    /// The sender of the data mode: the local checkout engine when the preference "Y" holds
    /// "Y", otherwise the back end (whose lost connection opens the dialog that runs `retry`).
    static UpdateSender dataModeSender(QObject *context, std::function<void()> retry);

    struct Bill
    {
        bool verified = false;
        double dueAmount = 0;
        std::optional<CheckoutResponse> reply;
        Checkout::BillFigures figures;
        std::optional<LoginResponse> session;
        int cartNo = 1;
        /// The cart's rows as they stand at the save (printed on the receipt).
        std::vector<ProductTableData> rows;
    };

    struct PrintSetup
    {
        ReceiptPrinterPort *port = nullptr;
        /// The text of the preference "58".
        QString printerSize;
        CounterReceiptSwitches counter;
    };

    enum class Outcome {
        /// A check refused the save or another save is running; nothing was sent.
        refused,
        /// The update did not answer success; the bill stays as it was.
        notSaved,
        /// The update's answer was lost (OutcomeUnknown): the back end may have saved the bill.
        /// The bill stays as it was, and nothing is sent again.
        outcomeUnknown,
        /// Saved; printed too when printing was asked for (or no printer was chosen).
        saved,
        /// Saved and the success steps done, but the receipt failed.
        savedPrintFailed,
        /// An earlier save that got no reply had booked the bill: nothing was sent again.
        alreadySaved,
    };
    struct Result
    {
        Outcome outcome = Outcome::refused;
        /// The text to show the cashier; empty when there is nothing to say.
        QString message;
        /// The back end's own words for refusing the update (BackendRefusal::words); empty
        /// when it did not refuse it.
        QString refusal{};
    };

    bool busy() const { return m_busy; }

    /// Saves the bill, printing the receipt when `print` is given. The cart store loses the
    /// cart's rows and the preference store gets the last bill on success. `aboutToSend` runs
    /// once the checks have passed, right before the update goes out, and only then: what a
    /// refused press never sent is not to be noted as sent.
    QCoro::Task<Result> save(Bill bill, std::optional<PrintSetup> print, Database &carts,
                             Preferences &store, std::function<void()> aboutToSend = {});
    /// The steps that follow a bill the back end booked, without sending anything: the receipt
    /// when `print` is given, the cart's rows removed (when `carts` is given), the last-bill
    /// preferences written. Answers Outcome::saved, or Outcome::savedPrintFailed when the
    /// receipt failed.
    static QCoro::Task<Result> completeSaved(Bill bill, std::optional<PrintSetup> print, Database *carts,
                                             Preferences &store);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);

    UpdateSender m_sender;
    bool m_busy = false;
};

/// The texts the save shows besides the checks' own.
namespace BillSaveText {
inline const QString notSaved = QStringLiteral("The bill was not saved. Please try again.");
/// A bill the back end refused, with its own words (BackendRefusal::words).
QString refused(const QString &words);
/// The title of the dialog that tells a refused save.
inline const QString refusedTitle = QStringLiteral("Save refused");
/// The counter's words for a Save whose answer was lost.
inline const QString outcomeUnknown =
    QString::fromUtf16(ErrorText::answerLost)
    + QStringLiteral(". The bill may have been saved: look in the order history before saving it again.");
inline const QString printFailed =
    QStringLiteral("Bill saved, but the receipt could not be printed. Use reprint to print it.");
}
