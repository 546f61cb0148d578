// What one product write's check asks the back end (the stand-in): the same few calls whatever
// the size of the catalogue and of its inactive list, and still every product of the code or the
// name, inactive ones included.
#include "backendtesting.h"

#include "catalogue/cataloguedata.h"
#include "catalogue/productclash.h"
#include "catalogue/productname.h"
#include "common/preferences.h"
#include "standindb.h"
#include "standinstore.h"

namespace {
class ProductCheckCallsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        signInOwner();
        Preferences::instance().setString(PrefKey::localMode, QStringLiteral("N"));
        addProducts(1, 30);
        store("OLDJAG1", "Old Jaggery 1kg", "N");
    }

    /// Products "Old Stock <i>" of codes "OS<i>", inactive, for i in [from, to].
    void addProducts(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            store(QStringLiteral("OS%1").arg(i), QStringLiteral("Old Stock %1").arg(i), "N");
    }

    void store(const QString &code, const QString &name, const char *active)
    {
        standin->store().db().exec("INSERT INTO product (shopId, barcode, productName, categoryId, price, sellingPrice,"
                                   " purchaseprice, quantity, MeasureUnit, isMeasurable, openStock, IsActive)"
                                   " VALUES ('501', ?, ?, '2', '70', '65', '50', '0', 'U', 'N', 'N', ?)",
                                   {code, name, QString::fromLatin1(active)});
    }

    /// The check of `write`, and the paths it asked.
    std::optional<ProductClash::Clash> check(const ProductClash::Write &write, QStringList &asked)
    {
        standin->clearReceived();
        std::optional<ProductClash::Clash> clash = runTask(ProductClash::find(nullptr, write));
        for (const auto &r : standin->received())
            asked << r.path;
        return clash;
    }

    static ProductClash::Write newProduct(const char *code, const char *name)
    {
        ProductClash::Write write;
        write.code = QString::fromLatin1(code);
        write.name = QString::fromLatin1(name);
        return write;
    }
};
}

// A new product's check asks one scan, one look-up of the code and the name's searches, never a
// page of a product list, and as many calls with 31 or 131 inactive products; it still meets an
// inactive product of the code (any letter case) and of the name (any spacing).
TEST_F(ProductCheckCallsTest, OneChecksCallsDoNotGrowWithTheCatalogue)
{
    const char *name = "Brand New Biscuit 200g";
    QStringList asked;
    EXPECT_FALSE(check(newProduct("NEWCODE1", name), asked).has_value());
    // The scan, the code's look-up, and a few searches of the name's start.
    EXPECT_LE(asked.size(), 10) << asked.join(u' ').toStdString();
    EXPECT_LE(asked.size(), ProductName::searchTexts(QString::fromLatin1(name)).size() + 2);
    EXPECT_FALSE(asked.contains(QStringLiteral("/api/shop/fetch_products_by_shop")));

    addProducts(31, 130);
    QStringList again;
    EXPECT_FALSE(check(newProduct("NEWCODE1", name), again).has_value());
    EXPECT_EQ(again, asked);

    const struct
    {
        const char *code, *name;
        ProductClash::Clash::Kind kind;
    } met[] = {{"oldjag1", "Fresh Jaggery", ProductClash::Clash::Kind::code},
               {"NEWCODE2", "old  JAGGERY 1KG", ProductClash::Clash::Kind::name}};
    for (const auto &m : met) {
        SCOPED_TRACE(m.name);
        QStringList calls;
        const std::optional<ProductClash::Clash> clash = check(newProduct(m.code, m.name), calls);
        ASSERT_TRUE(clash.has_value());
        EXPECT_EQ(clash->kind, m.kind);
        EXPECT_EQ(clash->stored.barcode, QStringLiteral("OLDJAG1"));
        EXPECT_TRUE(CatalogueData::isInactive(clash->stored));
        EXPECT_FALSE(calls.contains(QStringLiteral("/api/shop/fetch_products_by_shop")));
    }
    // A scan's question about a code only an inactive product holds asks one look-up.
    standin->clearReceived();
    const auto offSale = runTask(CatalogueData::inactiveProductOfCode(nullptr, QStringLiteral("OS77")));
    ASSERT_TRUE(offSale.has_value());
    EXPECT_EQ(offSale->productName, QStringLiteral("Old Stock 77"));
    EXPECT_EQ(standin->received().size(), 1u);
}
