/*
 * Opens the shared dialogs and the snack bar over the window of a calling widget. A dialog
 * function makes an OverlayDialog, fills a card, connects its buttons and opens it; apart from
 * showAlertDialog, it then waits and hands back the close result or a fixed 0. Failures take two
 * paths: one while opening or waiting goes through reportAndFail to the awaiting caller, while one
 * inside a button's callback is caught by runAction, since no caller is waiting on that stack. The
 * askWhich and askTwoWays questions are built on DialogWithTwoButton and turn its callbacks into
 * an answer.
 */
#include "commandialogs.h"

#include "common/async.h"
#include "common/errorlog.h"
#include "common/errors.h"
#include "shell/dialogcard.h"
#include "shell/edittextwithvalue.h"
#include "shell/icons.h"
#include "shell/overlaydialog.h"
#include "shell/snackbar.h"
#include "shell/textcontroller.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {
const QString noConnectionTitle = QStringLiteral("No internate connection");
const QString noConnectionMessage = QStringLiteral("Please check your internet connection and try again.");

// Called from catch blocks: the exception thrown here replaces the one being handled, so callers
// see the same PosError whatever went wrong. In the coroutines it surfaces where the task is
// awaited, in showSnackBar directly at the call.
[[noreturn]] void reportAndFail()
{
    CrashReport::send(CrashReport::currentStackTrace());
    throw PosError(QString::fromUtf16(ErrorText::exception));
}

// Throws rather than returning null, so it belongs inside the try block of the operation, which
// turns the failure into the shared one.
OverlayDialog *requireDialog(QWidget *context)
{
    if (!context)
        throw PosError(QStringLiteral("no calling view"));
    return new OverlayDialog(context);
}

// A button's own failure must not cross the event loop: it ends in the error log like any
// uncaught failure. Where the shared operations' rule applies it is first reported as a
// crash and replaced by the bare "Exception".
void runAction(const Comman::Callback &action, bool asException)
{
    // An empty callback is allowed and makes the tap do nothing. The catch-all has to stay, as
    // callbacks may throw types other than PosError.
    try {
        if (action)
            action();
    } catch (...) {
        if (!asException) {
            Async::reportUncaught(std::current_exception());
            return;
        }
        CrashReport::send(CrashReport::currentStackTrace());
        Async::reportUncaught(std::make_exception_ptr(PosError(QString::fromUtf16(ErrorText::exception))));
    }
}

OverlayDialog *openNoConnectionDialog(Comman::Callback callback, QWidget *context, bool dismissible,
                                      bool okAsException)
{
    OverlayDialog *dialog = requireDialog(context);
    dialog->setDismissible(dismissible);
    auto *card = new DialogCard;
    card->setTitle(noConnectionTitle);
    card->setMessage(noConnectionMessage);
    auto *ok = new TappableText(QStringLiteral("Ok"));
    card->addAction(ok);
    card->addActionSpacer(0, 16);
    // The callback is copied into the connection because the tap comes long after this function
    // has returned. Nothing here closes the dialog, so repeated taps run the callback again until
    // something does.
    QObject::connect(ok, &TappableText::clicked, dialog,
                     [callback, okAsException] { runAction(callback, okAsException); });
    dialog->setContent(card);
    dialog->open();
    return dialog;
}

// The two no-connection dialogs differ only in a tap beside and in how "Ok" fails.
QCoro::Task<int> noConnectionDialog(Comman::Callback callback, QWidget *context, bool dismissible,
                                    bool okAsException)
{
    // Opening is inside the try as well, so a null context ends in the same report and exception
    // as a failure during the wait.
    try {
        OverlayDialog *dialog = openNoConnectionDialog(std::move(callback), context, dismissible,
                                                       okAsException);
        co_await dialog->waitClosed();
    } catch (...) {
        reportAndFail();
    }
    co_return 0;
}

QPushButton *iconButton(const QString &text, const QIcon &icon)
{
    auto *button = new QPushButton(icon, text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    return button;
}

// The card of the edit dialogs: the fields above, "Cancel" and "Save" side by side below.
DialogCard *editCard(const QList<QWidget *> &fields, QPushButton **cancel, QPushButton **save)
{
    // Both button pointers are written here, so a caller may connect the buttons only after this
    // call. The fields stand in the order of the list.
    auto *card = new DialogCard;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget *field : fields)
        column->addWidget(field);
    auto *row = new QHBoxLayout;
    *cancel = iconButton(QStringLiteral("Cancel"), Icons::cancel());
    *save = iconButton(QStringLiteral("Save"), Icons::done());
    row->addWidget(*cancel);
    row->addWidget(*save);
    column->addLayout(row);
    card->setBody(body);
    return card;
}
}

namespace Comman {
QCoro::Task<int> DialogForNoInternetConnection(Callback callback, QWidget *context)
{
    // A forced answer: no closing by a tap beside, and a failing "Ok" is reported as a crash and
    // logged as the bare exception.
    return noConnectionDialog(std::move(callback), context, false, true);
}

QCoro::Task<int> DialogWithOneButton(Callback callback, QWidget *context)
{
    // The flags are the reverse of DialogForNoInternetConnection: a tap beside closes, and a
    // failing "Ok" is logged with its own exception.
    return noConnectionDialog(std::move(callback), context, true, false);
}

QCoro::Task<int> DialogWithTwoButton(QString firstLabel, QString secondLabel, Callback first,
                                     Callback second, QWidget *context, QString message,
                                     QString title)
{
    try {
        OverlayDialog *dialog = requireDialog(context);
        auto *card = new DialogCard;
        card->setTitle(title);
        card->setMessage(message);
        auto *firstText = new TappableText(firstLabel);
        auto *secondText = new TappableText(secondLabel);
        card->addAction(firstText);
        card->addActionSpacer(0, 16);
        card->addAction(secondText);
        QObject::connect(firstText, &TappableText::clicked, dialog, [first] { runAction(first, false); });
        QObject::connect(secondText, &TappableText::clicked, dialog, [second] { runAction(second, false); });
        dialog->setContent(card);
        dialog->open();
        // The wait ends only when the dialog is closed, by a callback or by a tap beside. Its
        // result is dropped, so a caller that needs to know which text was tapped must record it
        // in the callbacks, as askWhich does.
        co_await dialog->waitClosed();
    } catch (...) {
        reportAndFail();
    }
    co_return 0;
}

QCoro::Task<int> askWhich(QWidget *context, QString firstLabel, QString secondLabel, QString message, QString title)
{
    // Stays 0 unless a text is tapped, which is how a tap beside is told apart. The callbacks
    // write to it by reference, which works because this coroutine's frame is kept while it waits
    // for the dialog.
    int answer = 0;
    Callback first = [context, &answer] {
        // The answer is stored before closing, because closing may resume the waiting coroutine
        // that reads it.
        answer = 1;
        closeDialog(context);
    };
    Callback second = [context, &answer] {
        answer = 2;
        closeDialog(context);
    };
    auto ask = DialogWithTwoButton(std::move(firstLabel), std::move(secondLabel), std::move(first), std::move(second),
                                   context, std::move(message), std::move(title));
    co_await std::move(ask);
    co_return answer;
}

QCoro::Task<bool> askTwoWays(QWidget *context, QString cancelLabel, QString goLabel, QString message, QString title)
{
    auto ask = askWhich(context, std::move(cancelLabel), std::move(goLabel), std::move(message), std::move(title));
    const int answer = co_await std::move(ask);
    // Both 1 (the cancel text) and 0 (a tap beside) become false, so only an explicit tap on the
    // go text counts as consent.
    co_return answer == 2;
}

QCoro::Task<> showMyDialogOneButton(Callback callback, QWidget *context, QString message, QString title)
{
    try {
        OverlayDialog *dialog = requireDialog(context);
        dialog->setDismissible(false);
        auto *card = new DialogCard;
        card->setTitle(title);
        card->setMessage(message, true);
        QPushButton *done = card->addTextButton(QStringLiteral("Done"));
        // Closing comes first, so a callback that opens another dialog does not find this one
        // still on top. If the callback fails, the dialog is closed all the same.
        QObject::connect(done, &QPushButton::clicked, dialog, [dialog, callback] {
            dialog->close(0);
            runAction(callback, false);
        });
        dialog->setContent(card);
        dialog->open();
        co_await dialog->waitClosed();
    } catch (...) {
        reportAndFail();
    }
}

QCoro::Task<> showAlertDialog(Callback callback, QWidget *context, QString message, QString title)
{
    try {
        OverlayDialog *dialog = requireDialog(context);
        auto *card = new DialogCard;
        card->setTitle(title);
        // Long words (what a replace of the shop's data changed, bills found at a logout) scroll
        // inside the card, so that OK stays on a small screen.
        const bool longWords = message.size() > 600 || message.count(u'\n') > 10;
        // Either limit is enough: 601 characters or 11 line breaks scroll, while exactly 600
        // characters with 10 breaks do not.
        card->setMessage(message, longWords);
        QPushButton *ok = card->addTextButton(QStringLiteral("OK"));
        QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, callback] {
            dialog->close(0);
            runAction(callback, false);
        });
        dialog->setContent(card);
        // There is no wait after opening, so the try covers only building and opening; a later
        // failure of the callback goes to runAction.
        dialog->open();
    } catch (...) {
        reportAndFail();
    }
    co_return;
}

QCoro::Task<int> EditTwoButtonDialog(QWidget *context, QString initialValue, TextCallback onChanged,
                                     QString hint, int kind)
{
    int result = 0;
    try {
        OverlayDialog *dialog = requireDialog(context);
        auto *field = new EditTextWithValue(std::move(onChanged), initialValue, hint, kind, nullptr,
                                            std::nullopt, true);
        QPushButton *cancel = nullptr;
        QPushButton *save = nullptr;
        dialog->setContent(editCard({field}, &cancel, &save));
        // The close number is this function's result: 1 for Cancel and 2 for Save.
        // TwoEditTwoButtonDialog uses the same numbers the other way round, so the two results
        // must not be read by shared code.
        QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->close(1); });
        QObject::connect(save, &QPushButton::clicked, dialog, [dialog] {
            runAction([dialog] { dialog->close(2); }, true);
        });
        dialog->open();
        result = co_await dialog->waitClosed();
    } catch (...) {
        reportAndFail();
    }
    co_return result;
}

QCoro::Task<int> TwoEditTwoButtonDialog(TextCallback onNameChanged, TextCallback onAddressChanged,
                                        QWidget *context, TextController *nameController,
                                        TextController *addressController, QString initialName,
                                        QString initialAddress,
                                        std::optional<QList<InputFilter>> textInputFormater)
{
    int result = 0;
    try {
        OverlayDialog *dialog = requireDialog(context);
        // Only the starting text is trimmed; what the user types is not.
        auto *name = new EditTextWithValue(std::move(onNameChanged), initialName.trimmed(),
                                           QStringLiteral("Name"), 4, nameController,
                                           textInputFormater, true);
        auto *address = new EditTextWithValue(std::move(onAddressChanged), initialAddress.trimmed(),
                                              QStringLiteral("Address"), 4, addressController,
                                              textInputFormater, true);
        QPushButton *cancel = nullptr;
        QPushButton *save = nullptr;
        dialog->setContent(editCard({name, address}, &cancel, &save));
        QObject::connect(cancel, &QPushButton::clicked, dialog,
                         [dialog] { runAction([dialog] { dialog->close(2); }, true); });
        QObject::connect(save, &QPushButton::clicked, dialog, [dialog, name, address] {
            // Save checks the controllers' current texts, so a field never edited is judged by its
            // starting text. A name of spaces alone counts as blank. The name is tested first, so
            // with both blank only its message appears, and the dialog closes only once both pass.
            runAction(
                [dialog, name, address] {
                    if (name->controller()->text().trimmed().isEmpty())
                        showSnackBar(dialog, QStringLiteral("Name field not empty"));
                    else if (address->controller()->text().trimmed().isEmpty())
                        showSnackBar(dialog, QStringLiteral("Address field not empty"));
                    else
                        dialog->close(1);
                },
                true);
        });
        dialog->open();
        result = co_await dialog->waitClosed();
    } catch (...) {
        reportAndFail();
    }
    co_return result;
}

void showSnackBar(QWidget *context, QString message)
{
    try {
        if (!context)
            throw PosError(QStringLiteral("no calling view"));
        // The bar goes on the top-level window, so it is not tied to the area of the widget that
        // asked. Called with a dialog as context, it uses that dialog's window.
        SnackBar::show(context->window(), message);
    } catch (...) {
        reportAndFail();
    }
}

bool closeDialog(QWidget *context, int result)
{
    // Works on the topmost dialog, not on a particular one: a callback that opened a second dialog
    // would close that one first.
    return OverlayDialog::closeTop(context, result);
}
}
