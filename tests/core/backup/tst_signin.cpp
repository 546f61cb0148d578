/*
 * Checks the parts of the Drive sign-in and backup that need no account: the PKCE values, the file
 * names and their query, and the local receiver of the sign-in code. The only network traffic is
 * on the loopback address.
 */
#include "backup/drivebackup.h"
#include "backup/drivefiles.h"
#include "backup/drivesignin.h"
#include "backup/loopbackreceiver.h"
#include "common/errors.h"
#include "runtask.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

TEST(Pkce, TheChallengeIsTheBase64UrlOfTheVerifiersSha256)
{
    // The worked example of RFC 7636, appendix B.
    EXPECT_EQ(Pkce::challengeOf(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const QString verifier = Pkce::makeVerifier();
    // RFC 7636 allows no verifier shorter than 43 characters.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(verifier).hasMatch());
    EXPECT_NE(verifier, Pkce::makeVerifier());
    EXPECT_NE(Pkce::makeState(), Pkce::makeState());
}

TEST(DriveNames, TheBackupNameAndItsQuery)
{
    EXPECT_EQ(DriveBackup::backupFileName(QStringLiteral("owner@shop.in")), "velnoOfflineDbBackup_owner_at_shop.in.sqlite");
    // Apostrophe and backslash each gain a backslash, since either would otherwise change how the
    // quoted name is read.
    EXPECT_EQ(DriveFiles::nameQuery(QStringLiteral("o'brien\\x_at_shop.sqlite")), "name='o\\'brien\\\\x_at_shop.sqlite'");
}

TEST(LoopbackReceiver, ListensOnLoopbackOnlyAndGivesUpAfterItsTimeOut)
{
    LoopbackReceiver receiver;
    receiver.listen();
    // Read after listen(), because the address carries the port in use.
    const QUrl redirect(receiver.redirectUri());
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_GT(redirect.port(), 0);

    try {
        // No request is sent, so only the time-out can end this wait.
        runTask(receiver.waitForCode(QStringLiteral("state-1"), 200));
        FAIL() << "no time-out";
    } catch (const PosError &e) {
        EXPECT_EQ(e.text(), "the sign-in was not completed in time");
    }
    // Closed afterwards: nothing listens on the port any more.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
    EXPECT_FALSE(socket.waitForConnected(500));
}
