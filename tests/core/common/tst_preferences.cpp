/*
 * Exercises the preference store both on file and in memory: values survive a reopen, an absent
 * key gives the caller's default or nothing, and a store whose file cannot be written still keeps
 * values. The tests on the shared instance each open a TempHome first.
 */
#include "common/preferences.h"
#include "temphome.h"

#include <gtest/gtest.h>

TEST(Preferences, TextsBooleansAndListsSurviveAReopen)
{
    TempHome home;
    auto &p = Preferences::instance();
    EXPECT_FALSE(p.isMemoryStore());
    p.setString(PrefKey::isUserLogin, QStringLiteral("Y"));
    // Quotes, commas and backslashes are what a settings file has to escape. Likewise "b,c" below
    // must come back as one list item, not two.
    p.setString(PrefKey::shopInfo, QStringLiteral(R"({"shopId":12,"name":"A, B \"C\""})"));
    p.setBool(QStringLiteral("staffLogin"), false);
    p.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b,c")});
    p.setString(PrefKey::tableCount, QStringLiteral("8"));

    // From here only q is used, so what it returns has to come from the reopened store.
    Preferences::reset();
    auto &q = Preferences::instance();
    EXPECT_EQ(q.getString(PrefKey::isUserLogin), QStringLiteral("Y"));
    EXPECT_EQ(q.getString(PrefKey::shopInfo), QStringLiteral(R"({"shopId":12,"name":"A, B \"C\""})"));
    EXPECT_EQ(q.getBool(QStringLiteral("staffLogin")), false);
    EXPECT_EQ(q.getStringList(QStringLiteral("list")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b,c")}));
    // The stored "8" wins over the default "6".
    EXPECT_EQ(q.getString(PrefKey::tableCount, QStringLiteral("6")), QStringLiteral("8"));
    EXPECT_FALSE(q.getString(PrefKey::printerSize).has_value());

    q.clear();
    EXPECT_FALSE(q.contains(PrefKey::isUserLogin));
    EXPECT_EQ(q.getString(PrefKey::isUserLogin, QStringLiteral("N")), QStringLiteral("N"));
}

TEST(Preferences, MemoryStoreStartsEmptyAndKeepsWrites)
{
    TempHome home;
    auto &p = Preferences::instance();
    p.setString(PrefKey::isUserLogin, QStringLiteral("Y"));
    // The switch does not carry over the "Y" written just before.
    p.useMemoryStore();
    EXPECT_TRUE(p.isMemoryStore());
    EXPECT_FALSE(p.contains(PrefKey::isUserLogin));
    p.setString(PrefKey::localMode, QStringLiteral("Y"));
    EXPECT_EQ(p.getString(PrefKey::localMode), QStringLiteral("Y"));
}

TEST(Preferences, UnwritableFileFallsBackToMemory)
{
    TempHome home;
    // Ordinary files cannot be created under /proc, not even by root, so opening this path fails
    // whoever runs the test.
    Preferences p(QStringLiteral("/proc/velno-no-such/preferences.ini"));
    EXPECT_TRUE(p.isMemoryStore());
    p.setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(p.getString(QStringLiteral("k")), QStringLiteral("v"));
}
