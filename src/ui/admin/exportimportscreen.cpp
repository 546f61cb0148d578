/*
 * Moves a shop's whole database out and in: as a local file, or as a backup on Google Drive. The
 * screen only lays out four buttons, each starting one coroutine of ExportImportScreenState, which
 * first refuses logins that may not do this. Local work goes through Databasehelper and
 * CartsAfterReplace, drive work through a DriveBackup that calls back to show messages and ask
 * before a restore. After a replace, the person is told about the kept copy and the carts, and
 * only then is the matching token acknowledged. Operations can outlast the screen, so they work
 * with guarded pointers and fall back to its window.
 */
#include "admin/exportimportscreen.h"

#include "admin/adminaccess.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/errors.h"
#include "localdb/databasehelper.h"
#include "scanning/cartsafterreplace.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/navigator.h"
#include "shell/shopfiledialog.h"
#include "shell/theme.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace {
// Gives the chosen path, or nullopt when the person cancels; _importLocal tells that apart from a
// failure, which arrives as an exception.
QCoro::Task<std::optional<QString>> systemFilePicker(QWidget *context)
{
    // Opened without a nested event loop: the window keeps drawing while it is up. It opens in
    // the documents folder, where the exports are written. The dialog is deleted only after its
    // answer has been read: the wait resumes through a queued call, which a dialog deleted on
    // closing would never receive.
    QPointer<QFileDialog> dialog = new ShopFileDialog(context ? context->window() : nullptr,
                                                      QStringLiteral("Select a DB file"), AppPaths::documentsDir());
    // Runs on every way out of the coroutine. The pointer is guarded because the parent window may
    // have destroyed the dialog already.
    const auto dropDialog = qScopeGuard([dialog] {
        if (dialog)
            dialog->deleteLater();
    });
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    // The dialog is tested again after the wait, since closing its parent window deletes it along
    // with its selection.
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QString failureText(std::exception_ptr error)
{
    return exceptionText(error);
}

// The screen while it is open, else the window it was in when its operation began: what an
// operation tells once the person has left the screen is not lost.
QPointer<QWidget> shownOver(const QPointer<QWidget> &screen, const QPointer<QWidget> &window)
{
    return screen ? screen : window;
}

// Has to be asked while the screen still exists, because a destroyed screen can no longer name its
// window. A null screen gives a null window.
QPointer<QWidget> windowOf(const QPointer<QWidget> &screen)
{
    return screen ? QPointer<QWidget>(screen->window()) : QPointer<QWidget>();
}
}

// The drive's operation may outlive the screen (the person goes back during a restore): its
// callbacks hold nothing of the screen's state but guarded pointers.
ExportImportScreenState::ExportImportScreenState(QWidget *context)
    : QObject(context), m_context(context), m_window(std::make_shared<QPointer<QWidget>>()),
      m_drive(std::make_shared<DriveBackup>(
          [screen = m_context, window = m_window](const QString &message) {
              // The window is read from the shared cell at the time of the message. The cell is
              // empty when this callback is made and is filled when a backup or restore begins.
              if (QPointer<QWidget> over = shownOver(screen, *window))
                  Comman::showSnackBar(over, message);
          },
          [screen = m_context](DriveBackup::Offer offer) { return confirmRestore(screen, std::move(offer)); },
          [screen = m_context, window = m_window](QString keptPath, QString cartsWords, QString token) {
              return tellReplaced(shownOver(screen, *window), std::move(keptPath), std::move(cartsWords),
                                  std::move(token));
          }))
{
}

QString ExportImportScreenState::email() const
{
    return m_drive->email();
}

// Builds the question line by line, so the person can compare what the backup holds with what
// would be replaced. The time of the backup is shown in local time.
QString ExportImportScreenState::restoreQuestion(const DriveBackup::Offer &offer)
{
    QString question = QStringLiteral("Replace this shop's data with the backup of ")
                       + offer.created.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")) + u'?';
    question += QStringLiteral("\nThe backup holds ") + offer.backup.describe() + QStringLiteral("; this shop holds ")
                + offer.shop.describe() + u'.';
    // Adds a line only when newer backups were skipped. A count of 1 reads "1 newer backup without
    // shop data is not offered.", a count of 3 reads "3 newer backups without shop data are not
    // offered."
    if (offer.passedOver > 0)
        question += QStringLiteral("\n%1 newer backup%2 without shop data %3 not offered.")
                        .arg(offer.passedOver)
                        .arg(offer.passedOver == 1 ? QString() : QStringLiteral("s"))
                        .arg(offer.passedOver == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (offer.shop.holdsShopData())
        question += QStringLiteral("\nA copy of this shop's data is kept in the documents folder first.");
    return question;
}

QString ExportImportScreenState::keptCopyText(const QString &keptPath)
{
    return CartsAfterReplace::keptCopyText(keptPath);
}

// Asks over the screen itself, not its window: once the person has left the screen nobody can
// agree, so the answer is no and the restore does not go ahead.
QCoro::Task<bool> ExportImportScreenState::confirmRestore(QPointer<QWidget> context, DriveBackup::Offer offer)
{
    if (!context)
        co_return false;
    // Starts as false, so any way of closing the dialog other than RESTORE counts as no. It is
    // shared because the button's callback and this coroutine both hold it.
    auto restore = std::make_shared<bool>(false);
    Comman::Callback onRestore = [restore, context] {
        *restore = true;
        // Closing ends the wait below, so the answer has to be set before this call.
        Comman::closeDialog(context);
    };
    Comman::Callback onCancel = [context] { Comman::closeDialog(context); };
    auto asking = Comman::DialogWithTwoButton(QStringLiteral("RESTORE"), QStringLiteral("CANCEL"), std::move(onRestore),
                                              std::move(onCancel), context, restoreQuestion(offer),
                                              QStringLiteral("Restore from Google Drive"));
    co_await std::move(asking);
    co_return *restore;
}

// Tells up to two things in one dialog: where the replaced data is kept, and what became of the
// carts. The token is acknowledged once that is done.
QCoro::Task<> ExportImportScreenState::tellReplaced(QPointer<QWidget> context, QString keptPath, QString cartsWords,
                                                   QString token)
{
    // With nowhere to show the text, the token is left unacknowledged, because nobody has been
    // told.
    if (!context)
        co_return;
    // There is nothing to read, so the token is acknowledged at once without a dialog.
    if (keptPath.isEmpty() && cartsWords.isEmpty()) {
        CartsAfterReplace::toldToThePerson(token);
        co_return;
    }
    QStringList text;
    if (!keptPath.isEmpty())
        text << keptCopyText(keptPath);
    if (!cartsWords.isEmpty())
        text << cartsWords;
    // Both texts are joined with a blank line between them. The kept copy decides the title, so
    // the carts title appears only when the carts are the sole subject.
    auto shown = Comman::showAlertDialog({}, context, text.join(QStringLiteral("\n\n")),
                                         keptPath.isEmpty() ? QStringLiteral("Carts after the new data")
                                                            : QStringLiteral("Replaced data kept"));
    co_await std::move(shown);
    // Must stay after the wait: acknowledging earlier would mark the text as told while the dialog
    // is still open.
    CartsAfterReplace::toldToThePerson(token);
}

// Completes a settle that an earlier replace left unfinished and tells its outcome. Without a
// pending one it ends silently; a failure is turned into words and shown in the same dialog.
QCoro::Task<> ExportImportScreenState::finishPendingSettle(QWidget *context)
{
    QPointer<QWidget> shown = context;
    CartsAfterReplace::Told told;
    try {
        auto finishing = CartsAfterReplace::finishPendingSettle();
        const std::optional<CartsAfterReplace::Told> pending = co_await std::move(finishing);
        if (!pending)
            co_return;
        told = *pending;
    } catch (...) {
        told.words = CartsAfterReplace::settleFailureText(exceptionText(std::current_exception()));
    }
    // Also covers a context that was destroyed during the wait; the token then stays
    // unacknowledged.
    if (!shown || told.words.isEmpty())
        co_return;
    auto telling = Comman::showAlertDialog({}, shown, told.words, QStringLiteral("Replace of the shop's data"));
    co_await std::move(telling);
    CartsAfterReplace::toldToThePerson(told.token);
}

QString ExportImportScreenState::earlierKeptText(const QString &keptPath)
{
    return QStringLiteral("The file of that name that was there before is kept as\n")
           + QDir::toNativeSeparators(keptPath);
}

// A result of true means the caller must stop, and the reason has already been shown. Despite its
// name it decides by the login: an owner's login passes, any other is refused. All four operations
// call it before doing anything else.
bool ExportImportScreenState::refusedInServerMode()
{
    if (AdminAccess::isOwnerLogin())
        return false;
    if (m_context)
        Comman::showSnackBar(m_context, serverModeRefusal);
    return true;
}

ExportImportScreenState::~ExportImportScreenState() = default;

// The name is fixed, so each export goes to the same path. That is why _exportLocal also reports
// where an earlier file of that name was kept.
QString ExportImportScreenState::exportPath()
{
    return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("velnodb.sqlite"));
}

// Checks that the shop holds data, copies the database and then reports. After the first wait only
// locals are used, as the screen may be gone by then.
QCoro::Task<> ExportImportScreenState::_exportLocal()
{
    if (refusedInServerMode())
        co_return;
    QPointer<QWidget> context = m_context;
    const QString path = exportPath();
    std::exception_ptr failure;
    QString kept;
    try {
        // An empty shop's export would replace an export with data (one brought from another
        // PC to import, say) with nothing.
        auto reading = Databasehelper::instance().content();
        const ShopFileContent content = co_await std::move(reading);
        if (!content.holdsShopData()) {
            if (context)
                Comman::showSnackBar(context, QStringLiteral("Export refused: ") + ShopFileContent::noShopData);
            co_return;
        }
        // A copy through the database rather than the file's bytes: the bills still in the
        // write-ahead log are in it, and the copy is one file without a log beside it.
        auto copying = Databasehelper::instance().exportTo(path);
        kept = co_await std::move(copying);
    } catch (...) {
        failure = std::current_exception();
    }
    // The copy itself does not depend on the screen: if the person has left, it stays written and
    // only the message is dropped.
    if (!context)
        co_return;
    if (failure) {
        Comman::showSnackBar(context, QStringLiteral("Couldn't read file ") + failureText(failure));
        co_return;
    }
    QString text = QDir::toNativeSeparators(path);
    // A path comes back only when an earlier export was moved aside, so a first export shows just
    // its own path.
    if (!kept.isEmpty())
        text += u'\n' + earlierKeptText(kept);
    auto shown = Comman::showAlertDialog({}, context, text, QStringLiteral("Export Successfully"));
    co_await std::move(shown);
}

// Picks a file, checks it, replaces the shop's data and reports. One try block covers all three
// steps, so each kind of failure ends in the same message.
QCoro::Task<> ExportImportScreenState::_importLocal()
{
    if (refusedInServerMode())
        co_return;
    // Nothing of `this` past the first wait: the person may leave the screen meanwhile.
    QPointer<QWidget> context = m_context;
    // Taken before the picker opens, because the result must still find a window if the screen is
    // closed during the import.
    const QPointer<QWidget> window = windowOf(context);
    std::optional<QString> picked;
    CartsAfterReplace::Replaced replaced;
    QString failure;
    try {
        // A picker set from outside takes the place of the system dialog. It is copied into a
        // local before the first wait, so the call does not depend on this object afterwards.
        const FilePicker picker = filePicker ? filePicker : FilePicker(&systemFilePicker);
        auto picking = picker(context);
        picked = co_await std::move(picking);
        // A cancelled picker skips the check and the replace, so the shop's data is untouched.
        if (picked) {
            Databasehelper &db = Databasehelper::instance();
            // Checked before anything changes, then replaced in one step: a refused file
            // leaves the shop's data as it was.
            auto checking = db.checkImportFile(*picked);
            co_await std::move(checking);
            auto replacing = CartsAfterReplace::replaceShopData(
                *picked, QStringLiteral("Import done"),
                QStringLiteral("The import of ") + QDir::toNativeSeparators(*picked)
                    + QStringLiteral(" was cut off before it replaced the shop's data: the shop's data is as it was, "
                                     "and no copy of it was kept. Import the file again."));
            replaced = co_await std::move(replacing);
        }
    } catch (...) {
        failure = failureText(std::current_exception());
        // An empty text means success below, so an exception without a message needs words of its
        // own or it would be reported as a finished import.
        if (failure.isEmpty())
            failure = QStringLiteral("unknown failure");
    }
    // Once the data is replaced the import is done, whatever became of the settle after it:
    // its failure is told on its own, in the dialog that names the kept copy.
    const QPointer<QWidget> over = shownOver(context, window);
    if (!over)
        co_return;
    if (!failure.isEmpty())
        Comman::showSnackBar(over, QStringLiteral("Import failed: ") + failure);
    else if (!picked)
        Comman::showSnackBar(over, QStringLiteral("File selection cancelled."));
    else
        Comman::showSnackBar(over, QStringLiteral("Import done"));
    // The short message above only says that the import is done; this dialog names the kept copy
    // and the carts, and acknowledges the token.
    if (failure.isEmpty() && picked) {
        auto telling = tellReplaced(over, replaced.kept, CartsAfterReplace::toldAfterReplace(replaced), replaced.token);
        co_await std::move(telling);
    }
}

QCoro::Task<> ExportImportScreenState::_backupToDrive()
{
    // Refused before the sign-in: no browser opens for a backup that cannot be made.
    if (refusedInServerMode())
        co_return;
    *m_window = windowOf(m_context);
    // The coroutine holds its own reference, so the DriveBackup lives until the backup ends, even
    // if the screen and this object are destroyed first.
    const std::shared_ptr<DriveBackup> drive = m_drive;
    auto backingUp = drive->_backupToDrive();
    co_await std::move(backingUp);
}

QCoro::Task<> ExportImportScreenState::_restoreFromDrive()
{
    if (refusedInServerMode())
        co_return;
    *m_window = windowOf(m_context);
    // Kept for the same reason as in _backupToDrive: a restore may go on after the person has left
    // the screen.
    const std::shared_ptr<DriveBackup> drive = m_drive;
    auto restoring = drive->_restoreFromDrive();
    co_await std::move(restoring);
}

ExportImportScreen::ExportImportScreen(QWidget *parent)
    : QWidget(parent), m_state(new ExportImportScreenState(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppBar(QStringLiteral("Export/Import"), [this] { Navigator::of(this).pop(); }, this));
    layout->addStretch(1);

    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    // Pairs each caption with the operation it starts, so a new button needs only a new row here.
    const struct
    {
        const char *label;
        QCoro::Task<> (ExportImportScreenState::*operation)();
    } buttons[] = {{"Export (Local)", &ExportImportScreenState::_exportLocal},
                   {"Import (Local)", &ExportImportScreenState::_importLocal},
                   {"Backup to Google Drive", &ExportImportScreenState::_backupToDrive},
                   {"Restore from Google Drive", &ExportImportScreenState::_restoreFromDrive}};
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(entry.label), this);
        // The caption doubles as the object name, which is what button() searches for.
        button->setObjectName(QString::fromLatin1(entry.label));
        button->setFixedWidth(260);
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 4px; font-size: 15px; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(Theme::BUTTON_COLOR.name(), Theme::BUTTON_COLOR.darker(120).name()));
        // Copied out because the table is a local array, gone by the time a button is clicked.
        const auto operation = entry.operation;
        // With m_state as receiver, the connection ends when that object is destroyed, so no click
        // can reach a deleted state.
        connect(button, &QPushButton::clicked, m_state, [this, operation] {
            Async::startGuarded((m_state->*operation)());
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addLayout(column);
    layout->addStretch(1);
}

// The label must match the caption exactly, as in "Import (Local)"; any other text gives a null
// pointer.
QPushButton *ExportImportScreen::button(const QString &label) const
{
    return findChild<QPushButton *>(label);
}
