#include "checkout/creditaction.h"

#include "checkout/pendingbillcheck.h"

#include "backend/backendrefusal.h"
#include "backend/updatecustomernameaddress.h"
#include "checkout/checkoutbuilders.h"
#include "checkout/refundinfull.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "counter/billingposscreen.h"
#include "localdb/databasehelper.h"
#include "shell/commandialogs.h"
#include "shell/inputfilter.h"
#include "shell/textcontroller.h"

#include <QPointer>
#include <QWidget>

namespace {

// A name or address the customer has given. Missing, empty, "UNKNOWN" and the text "null" (what
// the local Verify gives a customer it has just created) are not; blanks count only for extras.
bool known(const std::optional<QString> &value, bool blanksCount)
{
    if (!value || value->isEmpty() || *value == QLatin1String("UNKNOWN") || *value == QLatin1String("null"))
        return false;
    return blanksCount || !value->trimmed().isEmpty();
}

// Not a coroutine itself: its arguments are handed on as named values.
QCoro::Task<int> saveCustomer(QWidget *context, const QString &userId, const QString &name,
                              const QString &address)
{
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == u"Y")
        return Databasehelper::instance().update_user_table(userId, name, address);
    return UpdateCustomerNameAddress::updateUserDetail(userId, name, address, context);
}

} // namespace

QCoro::Task<> chooseCreditAction(QWidget *context, BillingPageProvider &counter, QString action)
{
    const bool credit = action == QLatin1String("CR");
    // Only the customer of the bill verified now: an unverified cart has none (the reply of an
    // earlier sale is kept, and its customer must not be credited or renamed from this one).
    const CheckoutResponse *reply = counter.verifiedReply();
    if (!reply) {
        Comman::showSnackBar(context, QStringLiteral("First Verify"));
        co_return;
    }
    if (isReturnBill(counter)) {
        Comman::showSnackBar(context, Checkout::refundInFullText(counter.grandTotal()));
        co_return;
    }
    {
        // A bill whose save got no answer may be booked with the figures it was sent with.
        QPointer<QWidget> asker(context);
        auto asking = Checkout::mayChangeBill(context, counter, Checkout::BillChange::figures);
        const bool mayGoOn = co_await std::move(asking);
        if (!mayGoOn || !asker)
            co_return;
        reply = counter.verifiedReply();
        if (!reply)
            co_return;
    }
    const QString userId = reply->userId;
    const std::optional<QString> name = reply->customer_name;
    const std::optional<QString> address = reply->customer_address;

    if (!known(name, !credit) || !known(address, !credit)) {
        QPointer<QWidget> guard(context);
        TextController nameField;
        TextController addressField;
        // Extras shows a stored "UNKNOWN" as it stands; nothing the customer gave shows empty.
        const auto shown = [credit](const std::optional<QString> &v) {
            if (!v || *v == QLatin1String("null") || (credit && *v == QLatin1String("UNKNOWN")))
                return QString();
            return *v;
        };
        const QList<InputFilter> filters{InputFilters::lengthLimit(10),
                                         InputFilters::allow(QStringLiteral("[a-zA-Z0-9. ]"))};
        const int answer = co_await Comman::TwoEditTwoButtonDialog(
            [](const QString &) {}, [](const QString &) {}, context, &nameField, &addressField,
            shown(name), shown(address), filters);
        if (answer != 1 || !guard || !counter.isVerifiedFor(userId))
            co_return;
        const QString newName = nameField.text();
        const QString newAddress = addressField.text();
        if (credit && (newName.trimmed().isEmpty() || newAddress.trimmed().isEmpty())) {
            Comman::showSnackBar(context, QStringLiteral("Fill all detail"));
            co_return;
        }
        int status = 0;
        std::exception_ptr error;
        try {
            status = co_await saveCustomer(context, userId, newName, newAddress);
        } catch (const std::exception &) {
            status = 0;
            error = std::current_exception();
        }
        if (!guard)
            co_return;
        if (status != 204) {
            Comman::showSnackBar(context, withRefusalWords(QStringLiteral("Problem in update, Try after some time."),
                                                           error));
            co_return;
        }
        Comman::showSnackBar(context, QStringLiteral("User detail successfully update"));
        // The counter may have moved on to another bill while the customer was saved.
        if (!counter.isVerifiedFor(userId))
            co_return;
        counter.updateUser(newName, newAddress);
    }
    counter.setCeditAction(action);
    counter.setDueAmount(0);
}

bool isReturnBill(const BillingPageProvider &counter)
{
    // The counter verifies the open cart only; it forgets the bill when another cart opens.
    return counter.verifiedReply() && BillingPosScreen::cartNo == Checkout::returnCart;
}
