#include "checkout/creditaction.h"

#include "backend/updatecustomernameaddress.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "localdb/databasehelper.h"
#include "shell/commandialogs.h"
#include "shell/inputfilter.h"
#include "shell/textcontroller.h"

#include <QPointer>
#include <QWidget>

namespace {

bool known(const QString &value, bool blanksCount)
{
    if (value == QLatin1String("UNKNOWN") || value.isEmpty())
        return false;
    return blanksCount || !value.trimmed().isEmpty();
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
    const QString userId = reply->userId;
    const QString name = reply->customer_name.value_or(QStringLiteral("UNKNOWN"));
    const QString address = reply->customer_address.value_or(QStringLiteral("UNKNOWN"));

    if (!known(name, !credit) || !known(address, !credit)) {
        QPointer<QWidget> guard(context);
        TextController nameField;
        TextController addressField;
        const auto shown = [credit](const QString &v) {
            return credit && v == QLatin1String("UNKNOWN") ? QString() : v;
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
        try {
            status = co_await saveCustomer(context, userId, newName, newAddress);
        } catch (const std::exception &) {
            status = 0;
        }
        if (!guard)
            co_return;
        if (status != 204) {
            Comman::showSnackBar(context, QStringLiteral("Problem in update, Try after some time."));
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
