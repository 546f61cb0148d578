#include "customerupdate.h"

#include "commandialogs.h"
#include "textcontroller.h"
#include "writeguard.h"
#include "zandrelapp.h"

#include "backend/updatecustomernameaddress.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "common/preferences.h"
#include "counter/billingpageprovider.h"
#include "localdb/databasehelper.h"

#include <QPointer>
#include <QWidget>

namespace {
// "UNKNOWN" is what a customer without a name or address shows; the field starts empty then,
// as it does for a customer the reply gives no name or address.
QString shown(const std::optional<QString> &value)
{
    const QString given = shownCustomerText(value);
    return given.trimmed() == u"UNKNOWN" ? QString() : given;
}

// A plain function, not a coroutine: g++ 12 destroys twice the prvalue arguments of a
// coroutine called inside a co_await expression.
QCoro::Task<int> save(QWidget *context, const QString &userId, const QString &name,
                      const QString &address)
{
    if (Preferences::instance().getString(PrefKey::localMode, QStringLiteral("N")) == u"Y")
        return Databasehelper::instance().update_user_table(userId, name, address);
    return UpdateCustomerNameAddress::updateUserDetail(userId, name, address, context);
}

QCoro::Task<int> editDialog(QWidget *context, TextController *name, TextController *address,
                            const QString &initialName, const QString &initialAddress)
{
    const QList<InputFilter> filters{InputFilters::lengthLimit(50),
                                     InputFilters::allow(QStringLiteral("[a-zA-Z0-9. ]"))};
    const Comman::TextCallback ignore = [](const QString &) {};
    return Comman::TwoEditTwoButtonDialog(ignore, ignore, context, name, address, initialName,
                                          initialAddress, filters);
}
}

namespace {
/// One edit at a time: a press while a change is on its way starts nothing.
WriteGuard &running()
{
    static WriteGuard guard;
    return guard;
}
}

void Comman::guardCustomerEditButton(QWidget *button)
{
    running().addButton(button);
}

QCoro::Task<> Comman::updateCusomerNameAddress(QWidget *context)
{
    std::optional<WriteGuard::Pass> pass = running().begin();
    if (!pass)
        co_return;
    QPointer<QWidget> screen(context);
    // The answer may come after the cashier left the counter: it is told over the window then.
    QPointer<QWidget> window(context ? context->window() : nullptr);
    try {
        BillingPageProvider &billing = ZandrelApp::holder<BillingPageProvider>(context);
        // Only the customer of the bill verified now; the dialog saves for that customer only.
        const CheckoutResponse *reply = billing.verifiedReply();
        QString initialName;
        QString initialAddress;
        QString userId;
        if (reply) {
            initialName = shown(reply->customer_name);
            initialAddress = shown(reply->customer_address);
            userId = reply->userId;
        }
        TextController name;
        TextController address;
        // Built before it is awaited (see save()).
        auto dialog = editDialog(context, &name, &address, initialName, initialAddress);
        const int result = co_await std::move(dialog);
        if (result != 1)
            co_return;
        if (!reply)
            throw PosError(QStringLiteral("no verified bill to take the customer from"));
        // The counter moved on to another bill while the dialog was open: not its customer.
        if (!billing.isVerifiedFor(userId))
            co_return;
        const QString newName = name.text();
        const QString newAddress = address.text();
        auto saving = save(context, userId, newName, newAddress);
        const int status = co_await std::move(saving);
        if (status != 204) {
            if (screen)
                Comman::showSnackBar(screen, QStringLiteral("Problem in update, Try after some time."));
            co_return;
        }
        if (screen)
            Comman::showSnackBar(screen, QStringLiteral("User detail successfully update"));
        if (billing.isVerifiedFor(userId))
            billing.updateUser(newName, newAddress);
    } catch (...) {
        // No reply in time: the change may have been stored, so the bill keeps what it showed
        // and the cashier is told; sending the same name again does no harm.
        if (WriteOutcome::tellIfUnknown(std::current_exception(), screen ? screen.data() : window.data(), nullptr,
                                        QStringLiteral("the customer's new name and address were saved"),
                                        QStringLiteral("The bill still shows the earlier ones; check the customer's "
                                                       "details before changing them again."),
                                        QStringLiteral("Customer name and address: ")))
            co_return;
        CrashReport::send(exceptionText(std::current_exception()) + QStringLiteral("\n")
                          + CrashReport::currentStackTrace());
        throw PosError(QString::fromUtf16(ErrorText::exception));
    }
}
