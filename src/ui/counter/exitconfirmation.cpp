/*
 * Asks through a two-button dialog whether to exit, and gives the answer once that dialog has
 * closed.
 */
#include "exitconfirmation.h"

#include "shell/commandialogs.h"

QCoro::Task<bool> confirmExit(QWidget *context)
{
    bool yes = false;
    Comman::Callback no = [context] { Comman::closeDialog(context); };
    // Sets the answer before closing, because closing lets the coroutine go on to return it; `yes`
    // lives in the suspended coroutine's frame.
    Comman::Callback onYes = [context, &yes] {
        yes = true;
        Comman::closeDialog(context);
    };
    auto dialog = Comman::DialogWithTwoButton(QStringLiteral("NO"), QStringLiteral("YES"), std::move(no),
                                              std::move(onYes), context,
                                              QStringLiteral("Do you want to exit an App"),
                                              QStringLiteral("Are you sure?"));
    co_await std::move(dialog);
    co_return yes;
}
