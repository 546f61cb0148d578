#include "catalogue/productname.h"

#include <QStringList>

#include <gtest/gtest.h>

// One name in any letter case and spacing; the character searched for is in every spelling,
// so a search that matches a part of a name finds them all.
TEST(ProductName, OneNameInAnyCaseAndSpacingAndEverySpellingHoldsItsSearch)
{
    const QStringList spellings[] = {
        {"Kaju Pack", "kaju pack", "KajuPack", "Kaju  Pack", " KAJU\tPACK "},
        {"Paneer 200g", "paneer200G", "Paneer 200 g"},
        {"Loose Sugar", "loose  sugar", "LOOSESUGAR"},
        {"दूध 500ml", "दूध500ML"},
    };
    for (const QStringList &names : spellings) {
        const QString fragment = ProductName::searchFragment(names.front());
        ASSERT_EQ(fragment.size(), 1) << names.front().toStdString();
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(ProductName::same(names.front(), name));
            EXPECT_TRUE(name.contains(fragment, Qt::CaseInsensitive));
        }
    }
    EXPECT_EQ(ProductName::searchFragment(QStringLiteral("Kaju Pack")), QStringLiteral("j"));
    EXPECT_EQ(ProductName::searchFragment(QStringLiteral("Paneer 200g")), QStringLiteral("2"));
    EXPECT_FALSE(ProductName::same(QStringLiteral("Kaju Pack"), QStringLiteral("Kaju Packs")));
    EXPECT_FALSE(ProductName::same(QStringLiteral("  "), QStringLiteral("")));
    EXPECT_EQ(ProductName::searchFragment(QStringLiteral("  ")), QString());
}
