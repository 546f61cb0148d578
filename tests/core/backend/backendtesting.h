#pragma once

#include "backend/loginnetwork.h"
#include "backend/shopsession.h"
#include "common/installsettings.h"
#include "localstandin.h"
#include "noticerecorder.h"
#include "runtask.h"
#include "temphome.h"

#include <QTcpServer>

#include <gtest/gtest.h>

/// A temporary home, the stand-in on a free loopback port and a recorder of no-connection
/// dialogs, for each test.
class BackendTest : public ::testing::Test
{
protected:
    /// Points the base address at a loopback port that nothing listens on.
    void pointAtClosedPort()
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        InstallSettings settings = InstallSettings::get();
        settings.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        InstallSettings::set(settings);
    }

    /// Signs in as the demo shop's owner and stores the session as the login does.
    LoginResponse signInOwner()
    {
        LoginResponse session = runTask(LoginNetwork::LoginUser(
            QStringLiteral("9000000001"), QStringLiteral("owner123"), nullptr));
        session.staffId = QStringLiteral("1");
        ShopSession::store(session);
        standin->clearReceived();
        return session;
    }

    TempHome home;
    LocalStandin standin;
    NoticeRecorder notices;
};
