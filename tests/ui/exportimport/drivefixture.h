#pragma once

#include "common/leftovers.h"

#include "exportimportfixture.h"

#include "../../core/localdb/checkoutbuilders.h"

#include "backup/credentialstore.h"
#include "backup/drivebackup.h"
#include "backup/drivesignin.h"
#include "common/errorlog.h"
#include "common/installsettings.h"
#include "fakedrive.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>

/// The export/import screen against a fake cloud drive on loopback. The browser is played by an
/// opener that fetches the consent address and follows its redirect to the program's loopback
/// listener, so that step is real HTTP. Credentials go to the protected file store of the home.
class DriveTest : public ExportImportTest
{
protected:
    DriveTest() : previous(InstallSettings::get())
    {
        EXPECT_GT(drive.start(), 0);
        InstallSettings::set(drive.pointedAt(previous));
        CredentialStore::setFolder(home.path() + QStringLiteral("/appdata/credentials"));
        CredentialStore::instance().setKeyringAllowed(false);
        DriveSignIn::browserOpener = [this](const QUrl &url) { followInBrowser(url); };
    }
    ~DriveTest() override
    {
        DriveSignIn::browserOpener = nullptr;
        DriveSignIn::nowUtc = nullptr;
        CredentialStore::instance().setKeyringAllowed(true);
        CredentialStore::setFolder(QString());
        InstallSettings::set(previous);
    }

    /// What a browser does with the consent page: fetch it and follow the redirect.
    void followInBrowser(const QUrl &url)
    {
        ++opened;
        QNetworkRequest request(url);
        // A fresh connection for each page, as a browser opening a new tab does.
        request.setRawHeader("Connection", "close");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = browser.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            lastPageStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            lastPage = reply->readAll();
            reply->deleteLater();
        });
    }

    void setConsentTimeout(int seconds) { InstallSettings::set(drive.pointedAt(previous, seconds)); }

    /// Runs a task that may open the restore question; `answer` is tapped when it shows
    /// (nothing: a tap beside the dialog). Answers the question's texts ("" when none showed).
    /// A dialog still open when the task has ended (where the replaced data is kept) is read
    /// into `keptDialog` ("" when none) and closed with "OK".
    QString runAnswering(QCoro::Task<> task, const std::optional<QString> &answer)
    {
        QString question;
        QElapsedTimer timer;
        timer.start();
        while (!task.isReady() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (question.isEmpty() && OverlayDialog::top(&window)) {
                question = dialogTexts(&window);
                if (answer)
                    tapInDialog(&window, *answer);
                else
                    QTest::mouseClick(OverlayDialog::top(&window), Qt::LeftButton, {}, QPoint(4, 4));
            }
        }
        EXPECT_TRUE(task.isReady());
        QCoreApplication::processEvents();
        keptDialog = dialogTexts(&window);
        if (!keptDialog.isEmpty())
            tapInDialog(&window, QStringLiteral("OK"));
        return question;
    }

    /// A shop file holding one product of that name, as bytes; without a name, a file that holds
    /// no shop data (what a login in the server mode leaves: categories and the seed rows).
    QByteArray shopFileWith(const QString &productName)
    {
        const QString path = docPath(QStringLiteral("fixture-") + productName + QStringLiteral(".sqlite"));
        runTask(Databasehelper::instance().exportTo(path));
        {
            auto file = SqliteConnection::open(path);
            file->execScript("DELETE FROM product; DELETE FROM orders; DELETE FROM user; DELETE FROM lending_table; DROP TABLE tabs;"
                             "INSERT INTO category (categoryId, Name, shopId) VALUES ('1', 'Grocery', '12');");
            if (!productName.isEmpty())
                file->execute("INSERT INTO product (shopId, productName, barcode, price, sellingPrice) VALUES ('12', ?, '1', 100, 90)", {productName});
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QFile::remove(path);
        return bytes;
    }

    /// Temporary files the backup or the restore left in the data folder.
    QStringList leftovers() const
    {
        return QDir(AppPaths::dataDir()).entryList({Leftovers::prefix + u'*'}, QDir::Files | QDir::Hidden);
    }

    static QString backupName() { return QStringLiteral("velnoOfflineDbBackup_owner_at_shop.in.sqlite"); }

    /// Books a bill of one Toor Dal in the shop file open now; answers its order id.
    QString saveBill()
    {
        const qint64 pid = shopFile().scalar("SELECT productCatelogId FROM product LIMIT 1").toLongLong();
        const CheckoutResponse checkout = runTask(Databasehelper::instance().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {counterLine(pid, 120, 110, 1)})));
        EXPECT_EQ(runTask(Databasehelper::instance().checkout_update(panelUpdate(checkout))), 1);
        return checkout.orderId.value_or(QString());
    }

    QString keptDialog;
    InstallSettings previous;
    FakeDrive drive;
    QNetworkAccessManager browser;
    int opened = 0;
    int lastPageStatus = 0;
    QByteArray lastPage;
};
