/*
 * Awaits the clash lookup and, on a clash, a one-button dialog, so the caller resumes only after
 * that dialog's task has ended.
 */
#include "catalogue/clashrefusal.h"

#include "shell/commandialogs.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<bool> ClashRefusal::refuses(QWidget *context, ProductClash::Write write, QString title)
{
    QPointer<QWidget> self(context);
    auto finding = ProductClash::find(context, std::move(write));
    const std::optional<ProductClash::Clash> clash = co_await std::move(finding);
    // Checked before anything is shown, since the dialog is opened over this widget.
    if (!self)
        co_return true;
    if (!clash)
        co_return false;
    Comman::Callback done = [] {};
    QString message = clash->words();
    auto dialog = Comman::showMyDialogOneButton(std::move(done), self, std::move(message), std::move(title));
    co_await std::move(dialog);
    co_return true;
}
