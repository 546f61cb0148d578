// The creditors' payment reminder on a back end that answers late or never.

#include "backend/apiclient.h"
#include "backend/shopsession.h"
#include "common/async.h"
#include "common/installsettings.h"
#include "common/preferences.h"
#include "localdb/databasehelper.h"
#include "reports/creditorsreportscreen.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "shell/navigator.h"
#include "shell/overlaydialog.h"
#include "shell/windowfit.h"
#include "shell/zandrelapp.h"
#include "temphome.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {
// The settings and write limit are member initialisers, so they are taken before the constructor
// body changes anything. The destructor body puts both back and closes the database while the
// temporary home still exists, because members are destroyed only after that body.
class Reminder : public ::testing::Test
{
protected:
    Reminder()
    {
        // The login and the server mode are stored before the screen is pushed, so it opens with
        // both in force.
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        session.name = QStringLiteral("Corner Store");
        ShopSession::store(session);
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        server.serveAsBackEnd();
        app.resize(WindowFit::smallestClient);
        app.show();
        screen = qobject_cast<CreditorsReportScreen *>(
            app.navigator().pushNamed(QStringLiteral("/creditors_report_detail_screen")));
    }
    ~Reminder() override
    {
        ApiClient::setWriteTimeout(writeLimit);
        InstallSettings::set(settings);
        runTask(Databasehelper::instance().close());
    }

    QPushButton *openDialog()
    {
        // The task is started but not awaited, so the dialog must be up when this call returns;
        // otherwise the lookup below gives null.
        Async::startGuarded(screen->showDialogForSendMessage(QStringLiteral("Remaining"), QStringLiteral("30.0"),
                                                             QStringLiteral("9800000001")));
        OverlayDialog *dialog = OverlayDialog::top(app.window());
        return dialog ? dialog->findChild<QPushButton *>(QStringLiteral("sendReminder")) : nullptr;
    }

    QString dialogTexts() const
    {
        QStringList texts;
        if (OverlayDialog *dialog = OverlayDialog::top(app.window())) {
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
        }
        // The separator keeps a phrase from matching across two labels. With no dialog open the
        // result is empty.
        return texts.join(u'|');
    }

    const QByteArray path = "/api/user/user_balance_notification";
    InstallSettings settings = InstallSettings::get();
    std::chrono::milliseconds writeLimit = ApiClient::writeTimeout();
    TempHome home;
    ScriptedServer server;
    ZandrelApp app{ZandrelApp::FirstRoute::Skip};
    CreditorsReportScreen *screen = nullptr;
};
}

// SEND pressed again while the reminder is on its way sends nothing. When no answer comes
// within the write limit the reminder may have reached the customer: the dialog says so and
// where to look, and its SEND stays off, so the customer gets one reminder, not two.
TEST_F(Reminder, SendPressedTwiceSendsOneAndNoAnswerIsTold)
{
    ASSERT_NE(screen, nullptr);
    server.holdAnswer(path);
    // A limit of 600 ms ends the held request well within the 5000 ms allowed by the wait below.
    ApiClient::setWriteTimeout(std::chrono::milliseconds(600));
    QPushButton *send = openDialog();
    ASSERT_NE(send, nullptr);
    send->click();
    // The first request must have reached the server before the second click, so that this click
    // falls while the reminder is in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(path).size() == 1; }, 5000));
    send->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogTexts().contains(QStringLiteral("No reply from the server")); },
                                5000));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("it is not known whether the reminder was sent")))
        << dialogTexts().toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Ask the customer")));
    // Only the top dialog is closed. The button is used again below, so the dialog that owns it
    // has to outlive this call.
    OverlayDialog::closeTop(app.window(), 0);
    EXPECT_FALSE(send->isEnabled());
    send->click();
    // A second request would need a moment to arrive; counting at once could miss it.
    QTest::qWait(200);
    EXPECT_EQ(server.requestsTo(path).size(), 1);
}
