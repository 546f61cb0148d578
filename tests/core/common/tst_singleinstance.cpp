#include "common/apppaths.h"
#include "common/singleinstance.h"
#include "temphome.h"

#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One holder per data folder; a later start is refused and brings the holder's window forward;
// another home is another shop; the lock is free again once its holder has gone.
TEST(SingleInstance, OneProgramPerDataFolder)
{
    TempHome home;
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(first->claim());
    EXPECT_TRUE(QFile::exists(home.documents() + QStringLiteral("/VelnoPosData.lock")));

    SingleInstance second;
    EXPECT_FALSE(second.claim());
    int shown = 0;
    QEventLoop loop;
    QObject::connect(first.get(), &SingleInstance::showRequested, &loop, [&] {
        ++shown;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    EXPECT_TRUE(second.askRunningToShow());
    loop.exec();
    EXPECT_EQ(shown, 1);

    const QString homeServer = SingleInstance::serverName();
    {
        QTemporaryDir otherHome;
        AppPaths::setDocumentsDir(otherHome.path() + QStringLiteral("/Documents"));
        SingleInstance elsewhere;
        EXPECT_TRUE(elsewhere.claim());
        EXPECT_NE(SingleInstance::serverName(), homeServer);
        AppPaths::setDocumentsDir(home.documents());
    }

    first.reset();
    EXPECT_FALSE(second.askRunningToShow(300));
    EXPECT_TRUE(second.claim());
}
