// The program's file dialog over the documents and data folders, where the live databases lie.
// SQLite's locks are POSIX locks of the process, dropped when any descriptor of the file closes:
// a dialog that reads a live file's head to name its type lets another program's SQLite take the
// file for unused, checkpoint and delete the write-ahead log under the running program, and a
// kill then loses every bill saved since. The program runs in a child process (this test program
// again, running only LiveLocks.Child), which the parent reads beside and kills with SIGKILL.
#include "../../core/localdb/checkoutbuilders.h"
#include "../../core/localdb/localdbfixture.h"
#include "../../core/printing/receiptfixtures.h"

#include "admin/exportimportscreen.h"
#include "cartstore/database.h"
#include "common/async.h"
#include "common/livedatabases.h"
#include "common/preferences.h"
#include "common/singleinstance.h"
#include "invoice/invoiceexport.h"
#include "shell/shopfiledialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
constexpr char childVariable[] = "VELNO_LIVE_LOCKS_CHILD";

QString cartStorePath(const QString &documents)
{
    return documents + u'/' + QString::fromLatin1(Database::fileName);
}

QString shopFilePath(const QString &documents)
{
    return documents + QStringLiteral("/VelnoPosData/VelnoDb.sqlite");
}

// The process holding a POSIX lock on any byte of `path`, 0 when none. Asked from the parent,
// whose own opening and closing of the file cannot touch the child's locks.
qint64 lockHolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return 0;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, F_GETLK, &probe);
    ::close(fd);
    return rc == 0 && probe.l_type != F_UNLCK ? probe.l_pid : 0;
}

// What a viewer or a backup script does: one query that only reads, through the sqlite3 client
// (not opened read-only), which checkpoints and removes the log of a file nobody else holds.
QString outsideRead(const QString &path, const QString &query)
{
    QProcess client;
    client.start(QStringLiteral("sqlite3"), {path, query});
    if (!client.waitForFinished(20000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed()
           + QString::fromUtf8(client.readAllStandardError()).trimmed();
}

// Shows `folder` in the dialog as a person sees it: the listing loaded (its entries reach the
// model before the signal) and the type column of each entry the dialog's filter shows filled in.
void listIn(QFileDialog &dialog, const QString &folder)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder);
    const QString wanted = QDir(folder).canonicalPath();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QList<QVariant> &signal : loaded) {
                if (QDir(signal.at(0).toString()).canonicalPath() == wanted)
                    return true;
            }
            return false;
        },
        20000));
    const QModelIndex root = model->index(folder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int rows = model->rowCount(root);
            for (int row = 0; row < rows; ++row) {
                if (model->index(row, 2, root).data().toString().isEmpty())
                    return false;
            }
            return true;
        },
        20000));
    for (int row = 0; row < model->rowCount(root); ++row)
        model->index(row, 0, root).data(Qt::DecorationRole);
    QTest::qWait(300);
}

// The file dialog a road of the program has just opened.
QFileDialog *openDialog()
{
    QFileDialog *found = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        10000);
    return found;
}

struct Child
{
    QProcess process;

    void start(const QString &documents, qint64 product)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), documents + u'\n' + QString::number(product));
        process.setProcessEnvironment(env);
        // What goes wrong in the child shows in the test's own output.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LiveLocks.Child")});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    /// The rest of the child's line that starts with `marker`; nothing when it ended first.
    std::optional<QString> waitFor(const char *marker)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith(marker))
                    return QString::fromUtf8(line.mid(qstrlen(marker))).trimmed();
            }
            if (process.state() == QProcess::NotRunning)
                return std::nullopt;
            process.waitForReadyRead(50);
        }
        return std::nullopt;
    }

    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class LiveLocks : public LocalDbTest
{
};
} // namespace

TEST_F(LiveLocks, Child)
{
    const QString setup = qEnvironmentVariable(childVariable);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the child of LiveLocks.ABillSavedAfterTheDialogAndAnOutsideReadSurvivesAKill";
    const QStringList parts = setup.split(u'\n');
    const QString documents = parts[0];
    const qint64 tea = parts[1].toLongLong();
    AppPaths::setDocumentsDir(documents);

    // The counter as it stands when the dialog is opened: a verified bill, a cart with goods.
    const CheckoutResponse bill =
        runTask(helper().checkoutRegister(counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 3)})));
    ProductTableData line = receiptRow(QStringLiteral("Tea"), 3, 120, 118);
    line.cartNo = 2;
    Database::instance().insertProductEntries(line);
    // An export copies the live file beside the dialog's listing.
    runTask(helper().exportTo(documents + QStringLiteral("/velnodb.sqlite")));

    // The program's roads to a file dialog, each walked through the documents and data folders
    // and cancelled: the import's "Select a DB file", the invoice's "Save invoice", and the
    // dialog the product sheet and the logo pickers open.
    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    QWidget window;
    window.show();
    ExportImportScreenState importing(&window);
    const std::function<void()> roads[] = {
        [&] { Async::startGuarded(importing._importLocal()); },
        [&] { InvoiceExport::chooseFile(&window, [](const QString &) {}); },
        [&] { (new ShopFileDialog(&window, QStringLiteral("Upload All Product"), documents))->open(); },
    };
    for (const auto &open : roads) {
        open();
        QFileDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        listIn(*dialog, documents);
        listIn(*dialog, AppPaths::dataDir());
        listIn(*dialog, documents);
        dialog->reject();
        QTest::qWait(100);
    }
    // The parent sees this process's failures only as a missing line.
    if (HasFailure())
        return;
    say("listed");
    std::string go;
    std::getline(std::cin, go);

    ASSERT_EQ(runTask(helper().checkout_update(panelUpdate(bill))), 1);
    line = receiptRow(QStringLiteral("Soap"), 14, 30, 28);
    line.cartNo = 3;
    Database::instance().insertProductEntries(line);
    std::printf("saved %s\n", qPrintable(*bill.orderId));
    std::fflush(stdout);
    // The parent kills the program here, as a power cut would.
    QTest::qWait(60000);
}

TEST_F(LiveLocks, ABillSavedAfterTheDialogAndAnOutsideReadSurvivesAKill)
{
    const QString documents = home.documents();
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    file().reset();
    runTask(helper().close());

    Child child;
    child.start(documents, tea);
    ASSERT_TRUE(child.waitFor("listed"));

    const qint64 pid = child.process.processId();
    for (const QString &live : {shopFilePath(documents), cartStorePath(documents)}) {
        EXPECT_EQ(lockHolder(live), pid) << live.toStdString();
        EXPECT_EQ(lockHolder(live + QStringLiteral("-shm")), pid) << live.toStdString();
    }
    EXPECT_EQ(outsideRead(shopFilePath(documents), QStringLiteral("select count(*) from orders")), "1");
    EXPECT_EQ(outsideRead(cartStorePath(documents), QStringLiteral("select count(*) from product_table")), "1");
    EXPECT_TRUE(QFile::exists(shopFilePath(documents) + QStringLiteral("-wal")));

    child.process.write("go\n");
    const std::optional<QString> order = child.waitFor("saved");
    ASSERT_TRUE(order);
    child.process.kill();
    ASSERT_TRUE(child.process.waitForFinished(10000));

    // Opened as the next start finds the files.
    EXPECT_DOUBLE_EQ(stockOf(tea), 7);
    const QString invoice =
        file()->scalar("SELECT invId FROM orders WHERE ordersId = ?", {*order}).toString();
    EXPECT_FALSE(invoice.isEmpty());
    Database carts(cartStorePath(documents));
    EXPECT_EQ(carts.getAllCartProduct(3).size(), 1u);
    EXPECT_EQ(carts.getAllCartProduct(2).size(), 1u);
}

// A live database or the program's lock chosen in the dialog (clicked, typed, through a link to
// its folder) is refused with a word and the dialog stays; any other file is taken.
TEST_F(LiveLocks, ChoosingALiveDatabaseIsRefused)
{
    const QString documents = home.documents();
    runTask(helper().databse());
    Database::instance().getAllCartProduct(1);
    const QString linked = home.path() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(AppPaths::dataDir(), linked));
    QFile other(documents + QStringLiteral("/velnodb.sqlite"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    const struct
    {
        const char *name;
        QString path;
        bool taken;
    } cases[] = {
        {"shop file", shopFilePath(documents), false},
        {"its log", shopFilePath(documents) + QStringLiteral("-wal"), false},
        {"through a link", linked + QStringLiteral("/VelnoDb.sqlite"), false},
        {"cart store", cartStorePath(documents), false},
        {"the program's lock", SingleInstance::lockPath(), false},
        {"an export", documents + QStringLiteral("/velnodb.sqlite"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShopFileDialog dialog(nullptr, QStringLiteral("Select a DB file"), documents);
        dialog.setFileMode(QFileDialog::ExistingFile);
        QSignalSpy chosen(&dialog, &QFileDialog::fileSelected);
        dialog.show();
        dialog.selectFile(c.path);
        dialog.accept();
        QTest::qWait(50);
        auto *refusal = dialog.findChild<QMessageBox *>();
        EXPECT_EQ(chosen.size(), c.taken ? 1 : 0);
        EXPECT_EQ(dialog.isVisible(), !c.taken);
        ASSERT_EQ(refusal != nullptr && refusal->isVisible(), !c.taken);
        if (refusal) {
            EXPECT_EQ(refusal->text(), ShopFileDialog::refusalText());
        }
    }
    Database::instance().close();
}

namespace {
// Answers the first question box shown with its Yes (or OK), as a person who means it: a
// dialog that asks before it deletes would delete.
struct SayYes
{
    QTimer timer;
    SayYes()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                QAbstractButton *yes = box->button(QMessageBox::Yes);
                if (!yes)
                    yes = box->button(QMessageBox::Ok);
                if (yes)
                    yes->click();
            }
        });
        timer.start();
    }
};
}

// Each of the program's file dialogs, over the folders of the live files with a bill saved, a
// cart filled and the program's lock taken: Qt's Rename and Delete (by the menu's actions, by
// the Delete key, by F2 and a new name) and a drop reach none of them.
TEST_F(LiveLocks, NoDialogRenamesOrDeletesALiveFile)
{
    const QString documents = home.documents();
    const qint64 tea = addProduct(QStringLiteral("Tea"), QStringLiteral("8901"), 120, 118, 18, 90, 10);
    const CheckoutResponse bill =
        runTask(helper().checkoutRegister(counterRequest(QStringLiteral("9876543210"), {counterLine(tea, 120, 118, 3)})));
    ASSERT_EQ(runTask(helper().checkout_update(panelUpdate(bill))), 1);
    ProductTableData line = receiptRow(QStringLiteral("Tea"), 3, 120, 118);
    line.cartNo = 2;
    Database::instance().insertProductEntries(line);
    SingleInstance instance;
    ASSERT_TRUE(instance.claim());
    QStringList live = {SingleInstance::lockPath()};
    for (const QString &file : {shopFilePath(documents), cartStorePath(documents)}) {
        for (const char *suffix : {"", "-wal", "-shm"})
            live << file + QString::fromLatin1(suffix);
    }
    for (const QString &path : live)
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();

    Preferences::instance().setString(PrefKey::localMode, QStringLiteral("Y"));
    QWidget window;
    window.show();
    ExportImportScreenState importing(&window);
    const struct
    {
        const char *name;
        std::function<void()> open;
    } roads[] = {
        {"Select a DB file", [&] { Async::startGuarded(importing._importLocal()); }},
        {"Save invoice", [&] { InvoiceExport::chooseFile(&window, [](const QString &) {}); }},
        {"Upload All Product", [&] { (new ShopFileDialog(&window, QStringLiteral("Upload All Product"), documents))->open(); }},
        {"logo", [&] { (new ShopFileDialog(&window, QString()))->open(); }},
    };
    SayYes yes;
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        road.open();
        QFileDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        for (const QString &path : live) {
            SCOPED_TRACE(path.toStdString());
            auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
            ASSERT_NE(list, nullptr);
            auto *model = dialog->findChild<QFileSystemModel *>();
            ASSERT_NE(model, nullptr);
            const QString folder = QFileInfo(path).absolutePath();
            dialog->setDirectory(folder);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->rootIndex() == model->index(folder); }, 20000));
            QTest::qWait(100);
            // Chosen in the list, as a click on it does; the save dialog's filter lists none.
            const QModelIndex at = model->index(path);
            if (!at.isValid()) {
                EXPECT_STREQ(road.name, "Save invoice");
                continue;
            }
            list->setCurrentIndex(at);
            list->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            for (const char *action : {"qt_delete_action", "qt_rename_action"}) {
                if (auto *found = dialog->findChild<QAction *>(QString::fromLatin1(action))) {
                    EXPECT_FALSE(found->isVisible()) << action;
                    found->trigger();
                }
            }
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
            QTest::keyClick(list, Qt::Key_F2);
            // An editor opened on the name takes a new one.
            if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); editor && list->isAncestorOf(editor)) {
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("renamed"));
                QTest::keyClick(editor, Qt::Key_Return);
            }
            // A drop of the file onto a folder of the list would move it there.
            EXPECT_FALSE(model->flags(model->index(documents)).testFlag(Qt::ItemIsDropEnabled));
            EXPECT_FALSE(model->flags(model->index(path)).testFlag(Qt::ItemIsEditable));
            EXPECT_FALSE(list->dragEnabled());
            QTest::qWait(50);
            for (const QString &other : live)
                EXPECT_TRUE(QFile::exists(other)) << other.toStdString();
        }
        dialog->reject();
        QTest::qWait(100);
    }
    // The bill saved before the dialogs is there, as another program reads the shop file.
    EXPECT_EQ(outsideRead(shopFilePath(documents),
                          QStringLiteral("select status from orders where ordersId = '%1'").arg(*bill.orderId)),
              "purchased");
    EXPECT_EQ(Database::instance().getAllCartProduct(2).size(), 1u);
    Database::instance().close();
}
