/*
 * Lets the shopkeeper save an empty product sheet to Documents and import a filled one into the
 * local catalogue. The import runs in steps: pick a file, collect the barcodes in use, read and
 * check the sheet, then hand it to the database. The shop id and categories taken from the session
 * in the constructor are used for reading. Each import result is told in an alert whose OK also
 * leaves the screen. The work is done in coroutines, which check after a wait that the screen
 * still exists.
 */
#include "allproductuploadscreen.h"

#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productsheetimport.h"
#include "common/apppaths.h"
#include "common/async.h"
#include "common/generatedbarcode.h"
#include "exports/producttemplate.h"
#include "localdb/databasehelper.h"
#include "records/productimport.h"
#include "scanning/counterlookup.h"
#include "shell/appbar.h"
#include "shell/commandialogs.h"
#include "shell/loadingoverlay.h"
#include "shell/navigator.h"
#include "shell/raisedbutton.h"
#include "shell/shopfiledialog.h"
#include "shell/theme.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

namespace {
// Blocks until the file dialog is closed and gives "" when the user cancels, which
// openExcelPicker() takes as nothing to do.
QString pickWithDialog(QWidget *parent)
{
    // The template is handed out into the documents folder: the dialog starts there.
    const QString documents = AppPaths::documentsDir();
    // Creates the folder if it does not exist yet, so the dialog has a place to start in.
    QDir().mkpath(documents);
    ShopFileDialog dialog(parent, QStringLiteral("Upload All Product"), documents);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The rows an import passed by, named, so a sheet sent again after adding a row says which
// products it left as they were.
QString passedByWords(const QStringList &rows)
{
    // Nothing is added to the success message when every row was taken in.
    if (rows.isEmpty())
        return QString();
    // Limits the length of the alert: with 12 rows passed by, the first 10 are named and " and 2
    // more" follows.
    constexpr qsizetype named = 10;
    QString words = QStringLiteral("\n\n%1 not imported: the catalogue already has %2 (an import never changes a product): ")
                        .arg(rows.size() == 1 ? QStringLiteral("1 row was") : QStringLiteral("%1 rows were").arg(rows.size()),
                             rows.size() == 1 ? QStringLiteral("its product") : QStringLiteral("their products"));
    // Appended after arg() has run, so a "%1" inside a product's name is not taken for a
    // placeholder.
    words += rows.mid(0, named).join(QStringLiteral("; "));
    if (rows.size() > named)
        words += QStringLiteral(" and %1 more").arg(rows.size() - named);
    return words + u'.';
}

// An alert whose OK closes the dialog and then the import screen.
QCoro::Task<> alertAndLeave(QWidget *screen, QString title, QString message)
{
    // The alert can outlast the screen, so its callback holds a guarded pointer and skips the pop
    // when the screen is gone.
    QPointer<QWidget> self(screen);
    Comman::Callback leave = [self] {
        if (self)
            Navigator::of(self).pop();
    };
    auto alert = Comman::showAlertDialog(std::move(leave), screen, std::move(message), std::move(title));
    co_await std::move(alert);
}
}

AllProductUploadScreen::AllProductUploadScreen(QWidget *parent) : QWidget(parent)
{
    // Runs first so that shopId and the categories are filled before a button can start an import.
    getShopCategory();
    auto *bar = new AppBar(QStringLiteral("All Product upload"), [this] { Navigator::of(this).pop(); }, this);
    RaisedButton::Look look;
    look.color = Theme::BUTTON_COLOR;
    look.minimumWidth = 280;
    auto *download = new RaisedButton(QStringLiteral("Download Product format file"), QIcon(), look,
                                      [this] { Async::startGuarded(readExcelFile()); }, this);
    auto *upload = new RaisedButton(QStringLiteral("Upload All Product"), QIcon(), look,
                                    [this] { Async::startGuarded(openExcelPicker()); }, this);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);
    body->addWidget(download, 0, Qt::AlignHCenter);
    body->addWidget(upload, 0, Qt::AlignHCenter);
    body->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
}

// Takes the shop id and, if the session has them, the categories. A session without category
// records leaves the list as it was.
void AllProductUploadScreen::getShopCategory()
{
    try {
        const LoginResponse session = ShopSession::restore();
        shopId = session.shopId;
        if (session.category && session.category->records)
            globalCategoryList = *session.category->records;
    } catch (...) {
        // The values held before stay.
    }
}

// Writes the template, asking first when the file exists, and then shows either the reason it
// failed or the rules for filling it in.
QCoro::Task<> AllProductUploadScreen::readExcelFile()
{
    QPointer<AllProductUploadScreen> self(this);
    const QString path = ProductTemplate::path();
    if (QFile::exists(path)) {
        // An earlier copy may hold the shopkeeper's own rows: ask before replacing it.
        auto answer = std::make_shared<bool>(false);
        Comman::Callback yes = [answer, self] {
            *answer = true;
            // The answer is stored before the dialog closes, so it is in place when the waiting
            // coroutine goes on.
            if (self)
                Comman::closeDialog(self);
        };
        Comman::Callback no = [self] {
            if (self)
                Comman::closeDialog(self);
        };
        QString first = QStringLiteral("Replace");
        QString second = QStringLiteral("Keep");
        QString message = QStringLiteral("AllProductFormat.xlsx is already in Documents. Replace it with an empty template?");
        QString title = QStringLiteral("Replace File");
        auto ask = Comman::DialogWithTwoButton(std::move(first), std::move(second), std::move(yes), std::move(no), this,
                                               std::move(message), std::move(title));
        co_await std::move(ask);
        if (!self || !*answer)
            co_return;
    }
    // The result is the failure text; an empty one means the file was written.
    const QString failure = ProductTemplate::write(path);
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        Comman::Callback done = [] {};
        QString message = failure;
        QString title = QStringLiteral("AllProductFormat File Not Saved");
        auto alert = Comman::showAlertDialog(std::move(done), self, std::move(message), std::move(title));
        co_await std::move(alert);
        co_return;
    }
    Comman::Callback done = [] {};
    QString message = ProductSheetImport::rulesText();
    QString title = QStringLiteral("AllProductFormat File Saved in Documents");
    auto alert = Comman::showAlertDialog(std::move(done), self, std::move(message), std::move(title));
    co_await std::move(alert);
}

QCoro::Task<> AllProductUploadScreen::openExcelPicker()
{
    // A pickFile that has been set supplies the path in place of the file dialog.
    const QString path = pickFile ? pickFile(this) : pickWithDialog(this);
    if (path.isEmpty())
        co_return;
    auto run = importFile(path);
    co_await std::move(run);
}

// The overlay covers the whole run and is taken down before each alert. If the screen is closed
// during a wait, the coroutine ends without telling a result.
QCoro::Task<> AllProductUploadScreen::importFile(QString path)
{
    QPointer<AllProductUploadScreen> self(this);
    LoadingOverlay::show(this);
    // Taken once and used for both the barcode prefix looked up here and the reading below, so the
    // two agree even if the clock moves on in between.
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> taken;
    const bool local = CounterLookup::isLocalMode();
    try {
        if (local) {
            auto inUse = CatalogueData::barcodesInUse(GeneratedBarcode::prefix(shopId, now));
            taken = co_await std::move(inUse);
        }
    } catch (...) {
        // A failed lookup is reported but does not end the import; reading goes on with no
        // barcodes in taken.
        Async::reportUncaught(std::current_exception());
    }
    if (!self)
        co_return;
    // Read and checked on a worker thread: a large or hostile file never stops the window.
    auto reading = ProductSheetImport::readFile(path, shopId, globalCategoryList, now, std::move(taken));
    ProductSheetImport::Result read = co_await std::move(reading);
    if (!self)
        co_return;
    // No sheet means the file could not be used, and problem says why. This comes before the mode
    // check, so a bad file gets this message in either mode.
    if (!read.sheet) {
        LoadingOverlay::dismiss(self);
        qInfo().noquote() << "plz correct the file format";
        auto leave = alertAndLeave(self, QStringLiteral("Product Data Error"), QStringLiteral("failed\n") + read.problem);
        co_await std::move(leave);
        co_return;
    }
    if (!local) {
        LoadingOverlay::dismiss(self);
        auto leave = alertAndLeave(self, QStringLiteral("AllProduct Data Error"),
                                   QStringLiteral("Import works only in the local mode; nothing was stored"));
        co_await std::move(leave);
        co_return;
    }
    Databasehelper::ImportOutcome outcome;
    try {
        // Thrown inside the try block so that a missing shop id ends like a failed import:
        // reported, and nothing handed to the database.
        if (shopId.isEmpty())
            throw PosError(QStringLiteral("no shop id"));
        auto save = Databasehelper::instance().importProducts(std::move(*read.sheet));
        outcome = co_await std::move(save);
    } catch (...) {
        Async::reportUncaught(std::current_exception());
        // A coroutine cannot wait inside a catch block, so the failure is only noted here and the
        // alert follows below.
        outcome.result = QStringLiteral("error");
    }
    if (!self)
        co_return;
    LoadingOverlay::dismiss(self);
    // Rows passed by still count as success and are named in the message; any other result is
    // shown as failed.
    if (outcome.result == u"success") {
        auto leave = alertAndLeave(self, QStringLiteral("AllProduct Saved"),
                                   QStringLiteral("successfull") + passedByWords(outcome.passedBy));
        co_await std::move(leave);
        co_return;
    }
    qInfo().noquote() << "Error in Saving";
    auto leave = alertAndLeave(self, QStringLiteral("AllProduct Data Error"), QStringLiteral("failed"));
    co_await std::move(leave);
}
