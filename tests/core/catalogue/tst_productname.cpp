#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productname.h"
#include "json/codec.h"
#include "records/catalogue.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "temphome.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// As SQLite's LIKE and lower() compare: ASCII letters in either case, everything else as is.
QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c.unicode() < 0x80)
            c = c.toLower();
    }
    return lowered;
}

const QString cafeComposed = QStringLiteral("Caf\u00e9 Latte");
const QString cafeDecomposed = QStringLiteral("Cafe\u0301 Latte");
const QString kajuPrecomposed = QStringLiteral("\u0958\u093e\u091c\u0942 250g");   // क़ as one letter
const QString kajuWithNukta = QStringLiteral("\u0915\u093c\u093e\u091c\u0942 250G"); // क and a nukta
}

// One name in any letter case, spacing and Unicode form; each stored spelling begins with one
// of the texts the name is searched by, as a search folding ASCII case only compares them, so a
// search that matches only the start of a name finds it (and so does one matching any part).
TEST(ProductName, OneNameInAnyCaseSpacingAndFormIsFoundFromItsStartByItsSearchTexts)
{
    const QStringList spellings[] = {
        {"Kaju Pack", "kaju pack", "KajuPack", "Kaju  Pack", " KAJU\tPACK ", "kajupack"},
        {"Paneer 200g", "paneer200G", "Paneer 200 g"},
        {"Haldiram's Bhujia", "HALDIRAM'S  bhujia"},
        {cafeComposed, cafeDecomposed, QStringLiteral("CAF\u00c9 LATTE"), QStringLiteral("cafe\u0301latte")},
        {QStringLiteral("\u00c9clair"), QStringLiteral("\u00e9clair"), QStringLiteral("E\u0301clair"), QStringLiteral("\u00c9CLAIR")},
        {kajuPrecomposed, kajuWithNukta, QStringLiteral("\u0958\u093e\u091c\u0942250g")},
        {QStringLiteral("\u0917\u093e\u091c\u093c\u0930 1kg"), QStringLiteral("\u0917\u093e\u095b\u0930 1KG")}, // ज़ both ways
        {"दूध 500ml", "दूध500ML"},
    };
    for (const QStringList &names : spellings) {
        for (const QString &typed : names) {
            const QStringList texts = ProductName::searchTexts(typed);
            ASSERT_FALSE(texts.isEmpty()) << typed.toStdString();
            for (const QString &stored : names) {
                SCOPED_TRACE(typed.toStdString() + " / " + stored.toStdString());
                EXPECT_TRUE(ProductName::same(typed, stored));
                EXPECT_TRUE(std::ranges::any_of(texts, [&](const QString &text) {
                    return asciiLower(stored.trimmed()).startsWith(asciiLower(text));
                })) << texts.join(u'|').toStdString();
            }
        }
    }
    // Whole words where the name allows them, never a lone character of a long name.
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("Haldiram's Bhujia")),
              QStringList({"Haldiram's Bhujia", "Haldiram's", "Hal"}));
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("Tea")), QStringList({"Tea"}));
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("  ")), QStringList());
    EXPECT_FALSE(ProductName::same(QStringLiteral("Kaju Pack"), QStringLiteral("Kaju Packs")));
    EXPECT_FALSE(ProductName::same(QStringLiteral("  "), QStringLiteral("")));
    EXPECT_FALSE(ProductName::same(cafeComposed, QStringLiteral("Cafe Latte")));
}

namespace {
struct Stored
{
    QString id, name;
    bool active = true;
};

// A back end's product search over a fixed catalogue, in the ways a back end may limit it.
struct LimitedSearch
{
    const char *what;
    bool prefixOnly;
    std::size_t cap;
};

class ProductsNamed : public ::testing::TestWithParam<LimitedSearch>
{
protected:
    void SetUp() override
    {
        LoginResponse session;
        session.shopId = QStringLiteral("12");
        ShopSession::store(session);
        server.serveAsBackEnd();
        // Twenty-five names ahead of the others that a search by a digit or a short text finds.
        for (int i = 1; i <= 25; ++i)
            catalogue.push_back({QString::number(i), QStringLiteral("Item 2%1 Masala").arg(i)});
        catalogue.push_back({"100", "Masala Tea 250g"});
        catalogue.push_back({"101", cafeDecomposed});
        catalogue.push_back({"102", kajuPrecomposed});
        catalogue.push_back({"103", "Kaju Pack"});
        for (int i = 1; i <= 25; ++i)
            catalogue.push_back({QString::number(200 + i), QStringLiteral("Old Item %1").arg(i), false});
        catalogue.push_back({"300", "Bath Soap 100g", false});

        const LimitedSearch limits = GetParam();
        server.answerWith("/api/product/get_product_detail", [this, limits](const ScriptedServer::Request &r) {
            const QString text = asciiLower(QString::fromStdString(
                nlohmann::json::parse(r.body.toStdString())["info"]["productname"].get<std::string>()));
            nlohmann::ordered_json products = nlohmann::ordered_json::array();
            for (const Stored &s : catalogue) {
                const QString name = asciiLower(s.name);
                if (s.active && (limits.prefixOnly ? name.startsWith(text) : name.contains(text))
                    && products.size() < limits.cap)
                    products.push_back(Json::write(product(s)));
            }
            return qMakePair(200, QByteArray::fromStdString(nlohmann::ordered_json{{"products", products}}.dump()));
        });
        server.answerWith("/api/shop/fetch_products_by_shop", [this](const ScriptedServer::Request &r) {
            const auto info = nlohmann::json::parse(r.body.toStdString())["info"];
            EXPECT_EQ(info["type"], "inActive");
            const std::size_t skip = (info["offset"].get<std::size_t>() - 1) * 20;
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            std::size_t seen = 0;
            for (const Stored &s : catalogue) {
                if (!s.active && seen++ >= skip && records.size() < 20)
                    records.push_back(Json::write(record(s)));
            }
            return qMakePair(200, QByteArray::fromStdString(
                                      nlohmann::ordered_json{{"records", records}, {"count", records.size()}}.dump()));
        });
    }

    static BillingPage::Products product(const Stored &s)
    {
        BillingPage::Products p;
        p.productCatelogId = s.id;
        p.shopId = QStringLiteral("12");
        p.productName = s.name;
        p.barcode = QStringLiteral("B") + s.id;
        p.price = p.sellingPrice = QStringLiteral("10");
        p.discount = QStringLiteral("0");
        p.openStock = p.isMeasurable = QStringLiteral("N");
        p.MeasureUnit = QStringLiteral("NA");
        p.IsActive = QStringLiteral("Y");
        return p;
    }

    static ShopProductInfoModel::Records record(const Stored &s)
    {
        ShopProductInfoModel::Records r;
        r.productCatelogId = s.id;
        r.shopId = QStringLiteral("12");
        r.productName = s.name;
        r.barcode = QStringLiteral("B") + s.id;
        r.IsActive = QStringLiteral("N");
        r.quantity = QStringLiteral("28");
        return r;
    }

    TempHome home;
    ScriptedServer server;
    std::vector<Stored> catalogue;
};
}

// However the back end limits its name search (only names that begin with the text, at most
// 20 rows), every stored spelling of the typed name is found, and an inactive product of the
// name comes from the inactive list, marked so, after the active ones.
TEST_P(ProductsNamed, FindsTheStoredProductHoweverTheSearchIsLimited)
{
    const struct
    {
        QString typed;
        const char *id;
        bool inactive;
    } cases[] = {
        {QStringLiteral("masala tea 250G"), "100", false},
        {cafeComposed, "101", false},
        {kajuWithNukta, "102", false},
        {QStringLiteral("KajuPack"), "103", false},
        {QStringLiteral("kaju pack"), "103", false},
        {QStringLiteral("bath soap 100G"), "300", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::vector<BillingPage::Products> found = runTask(CatalogueData::productsNamed(nullptr, c.typed));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].productCatelogId, QString::fromLatin1(c.id));
        EXPECT_EQ(CatalogueData::isInactive(found[0]), c.inactive);
    }
    EXPECT_TRUE(runTask(CatalogueData::productsNamed(nullptr, QStringLiteral("Masala"))).empty());
}

INSTANTIATE_TEST_SUITE_P(Searches, ProductsNamed,
                         ::testing::Values(LimitedSearch{"PartOfNameAtMost20", false, 20},
                                           LimitedSearch{"StartOfNameOnly", true, 1000},
                                           LimitedSearch{"StartOfNameAtMost20", true, 20}),
                         [](const auto &info) { return std::string(info.param.what); });
