#include "backend/apiclient.h"
#include "backend/connectionnotice.h"
#include "backend/shopsession.h"
#include "catalogue/cataloguedata.h"
#include "catalogue/productname.h"
#include "json/codec.h"
#include "records/catalogue.h"
#include "runtask.h"
#include "scriptedserver.h"
#include "temphome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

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
    // Whole words where the name allows them come first (a search answering only so many rows
    // finds the name by them), and never a lone character of a long name.
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("Haldiram's Bhujia")).mid(0, 3),
              QStringList({"Haldiram's Bhujia", "Haldiram's", "Hal"}));
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("Tea")).first(), QStringLiteral("Tea"));
    for (const QString &text : ProductName::searchTexts(QStringLiteral("Tea")))
        EXPECT_GE(text.size(), 2) << text.toStdString();
    EXPECT_EQ(ProductName::searchTexts(QStringLiteral("  ")), QStringList());
    EXPECT_FALSE(ProductName::same(QStringLiteral("Kaju Pack"), QStringLiteral("Kaju Packs")));
    EXPECT_FALSE(ProductName::same(QStringLiteral("  "), QStringLiteral("")));
    EXPECT_FALSE(ProductName::same(cafeComposed, QStringLiteral("Cafe Latte")));
}

namespace {
// A back end's name search as it may match: a text of one character is refused, and a name is
// found when it holds the text anywhere or, for the other kind, when it begins with it.
bool searchFinds(const QStringList &texts, const QString &stored, bool startOnly)
{
    const QString name = asciiLower(stored);
    return std::ranges::any_of(texts, [&](const QString &text) {
        return text.size() >= 2 && (startOnly ? name.startsWith(asciiLower(text)) : name.contains(asciiLower(text)));
    });
}

// The ways a character may be written in a stored name: each spelling of a generated name
// picks one way per character and puts blank runs of any kind between characters.
using Character = QStringList;
const std::vector<Character> &characters()
{
    static const std::vector<Character> all = [] {
        std::vector<Character> list;
        for (char c = '0'; c <= '9'; ++c)
            list.push_back({QString(QChar(c))});
        for (char c = 'a'; c <= 'z'; ++c)
            list.push_back({QString(QChar(c)), QString(QChar(c)).toUpper()});
        for (const char *extra : {"'", "-", "&", ".", "%", "_"})
            list.push_back({QString::fromLatin1(extra)});
        list.push_back({QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), QStringLiteral("e\u0301"), QStringLiteral("E\u0301")});
        list.push_back({QStringLiteral("\u00fc"), QStringLiteral("\u00dc"), QStringLiteral("u\u0308"), QStringLiteral("U\u0308")});
        list.push_back({QStringLiteral("\u0958"), QStringLiteral("\u0915\u093c")}); // क़
        list.push_back({QStringLiteral("\u0926\u0942")});                           // दू
        list.push_back({QStringLiteral("\u0927")});                                  // ध
        list.push_back({QStringLiteral("\u03a3"), QStringLiteral("\u03c3")});       // Σ σ
        return list;
    }();
    return all;
}

const QStringList &blankKinds()
{
    static const QStringList all{QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"),
                                 QStringLiteral("\u00a0"), QStringLiteral("\u202f"), QStringLiteral("\u2009"),
                                 QStringLiteral("\u3000"), QStringLiteral("\n"), QStringLiteral(" \u00a0")};
    return all;
}

QString spelling(const std::vector<const Character *> &name, std::mt19937 &random)
{
    QString text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && random() % 3 == 0)
            text += blankKinds().at(random() % blankKinds().size());
        const Character &c = *name[i];
        text += c.at(random() % c.size());
    }
    return text;
}
}

// Whatever blanks a spelling puts between the characters of a name and however it writes
// each character, the typed spelling's search texts find every stored spelling that the
// sameness rule calls one name, by a search matching anywhere and by one matching from a
// name's start alike, neither answering a text of one character.
TEST(ProductName, SearchTextsFindEveryStoredSpellingOfTheSameName)
{
    const QStringList fixed[] = {
        {"5 Star Chocolate", "5Star Chocolate", "5STAR chocolate", "5 star CHOCOLATE"},
        {"7Up", "7 Up", "7 up", "7UP"},
        {"3Roses Tea", "3 Roses Tea", "3 roses tea"},
        {"2in1", "2 in 1", "2 In1"},
        {"A1 Chilli", "A 1Chilli", "a1chilli"},
    };
    auto check = [](const QStringList &names) {
        for (const QString &typed : names) {
            const QStringList texts = ProductName::searchTexts(typed);
            for (const QString &stored : names) {
                SCOPED_TRACE(typed.toStdString() + " / " + stored.toStdString() + " asked as " + texts.join(u'|').toStdString());
                ASSERT_TRUE(ProductName::same(typed, stored));
                EXPECT_TRUE(searchFinds(texts, stored, false));
                EXPECT_TRUE(searchFinds(texts, stored, true));
            }
        }
    };
    for (const QStringList &names : fixed)
        check(names);
    std::mt19937 random(76);
    for (int n = 0; n < 400; ++n) {
        std::vector<const Character *> name(2 + random() % 8);
        for (const Character *&c : name)
            c = &characters().at(random() % characters().size());
        QStringList names;
        for (int s = 0; s < 5; ++s)
            names.append(spelling(name, random));
        check(names);
        if (HasFailure())
            return;
    }
}

// The server's texts find every spelling as the searches above do, and so does a search that
// trims the text it is asked with; a product that only shares the name's start is answered by
// one of them, not again by each longer start, the whole name aside.
TEST(ProductName, TheServersTextsFindEverySpellingAndAnswerAnotherProductOnce)
{
    const struct
    {
        QString typed;
        QStringList stored;
        QString other;
    } cases[] = {
        {"Basmati Rice 250g", {"basmati rice 250G", "B asmati Rice 250g", "Bas mati Rice250g", "BASMATIRICE 250g"}, "Basmati Rice 1kg"},
        {"KajuPack", {"Kaju Pack", "K aju pack", "K\u00a0aju Pack", "kajupack"}, "Kaju Barfi"},
        {"Haldiram's Bhujia", {"HALDIRAM'S  bhujia", "H aldiram's Bhujia", "Haldiram'sBhujia"}, "Haldiram's Namkeen"},
        {cafeComposed, {cafeDecomposed, QStringLiteral("CAF\u00c9 LATTE"), QStringLiteral("C afe\u0301latte")}, "Cafe Mocha"},
        {"7 UP 750 ml", {"7Up 750ml", "7 up 750 ML"}, "7Up 2l"},
    };
    for (const auto &c : cases) {
        const QStringList asked = CatalogueData::lookupTexts(c.typed);
        SCOPED_TRACE(c.typed.toStdString() + " asked as " + asked.join(u'|').toStdString());
        QStringList trimmed;
        for (const QString &text : asked)
            trimmed.append(text.trimmed());
        for (const QString &stored : c.stored) {
            SCOPED_TRACE(stored.toStdString());
            ASSERT_TRUE(ProductName::same(c.typed, stored));
            EXPECT_TRUE(searchFinds(asked, stored, false));
            EXPECT_TRUE(searchFinds(asked, stored, true));
            // A no-break space after the first character is asked for only untrimmed.
            if (!stored.contains(QChar(0x00A0))) {
                EXPECT_TRUE(searchFinds(trimmed, stored, true));
            }
        }
        const auto answering = std::ranges::count_if(asked.mid(1), [&](const QString &text) {
            return asciiLower(c.other).contains(asciiLower(text));
        });
        EXPECT_EQ(answering, 1);
    }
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
        catalogue.push_back({"104", "5 Star Chocolate"});
        catalogue.push_back({"105", "7Up 750ml"});
        catalogue.push_back({"106", "3 Roses Tea", false});
        for (int i = 1; i <= 25; ++i)
            catalogue.push_back({QString::number(200 + i), QStringLiteral("Old Item %1").arg(i), false});
        catalogue.push_back({"300", "Bath Soap 100g", false});

        const LimitedSearch limits = GetParam();
        // The upload lookup by name, which answers products whatever their state.
        server.answerWith("/api/product/_fetch_product_info", [this, limits](const ScriptedServer::Request &r) {
            const auto field = nlohmann::json::parse(r.body.toStdString())["info"]["field"];
            EXPECT_EQ(field["name"], "productName");
            const QString text = asciiLower(QString::fromStdString(field["value"].get<std::string>()));
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            if (text.size() < 2)
                return qMakePair(400, QByteArray("{\"message\":\"Enter at least two characters\"}"));
            for (const Stored &s : catalogue) {
                const QString name = asciiLower(s.name);
                if ((limits.prefixOnly ? name.startsWith(text) : name.contains(text)) && records.size() < limits.cap)
                    records.push_back(Json::write(record(s)));
            }
            return qMakePair(200, QByteArray::fromStdString(
                                      nlohmann::ordered_json{{"responseCode", 200}, {"message", "ok"}, {"records", records}}
                                          .dump()));
        });
    }

    static ProductByNameOrBarcode::Records record(const Stored &s)
    {
        ProductByNameOrBarcode::Records r;
        // The back end may send the catalogue id as a number.
        r.productCatelogId = Json::Value(nlohmann::ordered_json(s.id.toInt()));
        r.shopId = QStringLiteral("12");
        r.productName = s.name;
        r.barcode = QStringLiteral("B") + s.id;
        r.IsActive = s.active ? QStringLiteral("Y") : QStringLiteral("N");
        r.price = r.sellingPrice = QStringLiteral("10");
        r.quantity = QStringLiteral("28");
        return r;
    }

    TempHome home;
    ScriptedServer server;
    std::vector<Stored> catalogue;
};
}

// However the back end limits its name search (only names that begin with the text, at most
// 20 rows, no text of one character), every stored spelling of the typed name is found, active
// or inactive (marked so, after the active ones), in a fixed number of calls and no read of a
// product list.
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
        {QStringLiteral("5Star Chocolate"), "104", false},
        {QStringLiteral("7 UP 750 ml"), "105", false},
        {QStringLiteral("3Roses tea"), "106", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const qsizetype before = server.requests().size();
        const std::vector<BillingPage::Products> found = runTask(CatalogueData::productsNamed(nullptr, c.typed));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].productCatelogId, QString::fromLatin1(c.id));
        EXPECT_EQ(CatalogueData::isInactive(found[0]), c.inactive);
        // Every call is one of the name's searches.
        EXPECT_EQ(server.requests().size() - before, CatalogueData::lookupTexts(c.typed).size());
        EXPECT_TRUE(server.requestsTo("/api/shop/fetch_products_by_shop").isEmpty());
    }
    EXPECT_TRUE(runTask(CatalogueData::productsNamed(nullptr, QStringLiteral("Masala"))).empty());
}

INSTANTIATE_TEST_SUITE_P(Searches, ProductsNamed,
                         ::testing::Values(LimitedSearch{"PartOfNameAtMost20", false, 20},
                                           LimitedSearch{"StartOfNameOnly", true, 1000},
                                           LimitedSearch{"StartOfNameAtMost20", true, 20}),
                         [](const auto &info) { return std::string(info.param.what); });

namespace {
// Runs the event loop until `done` holds or `ms` have passed; whether it held.
bool spinUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct CountedNotices : ConnectionNotice
{
    int shown = 0;
    void showNoConnection(NoConnection, QObject *, std::function<void()>) override { ++shown; }
};
}

// The searches of a name are asked together, not each after the answer of the one before, for a
// product's save waits on them all; a link that drops under them is told by one notice, not one
// for each, and the look-up fails rather than answer that no product has the name.
TEST(ProductsNamedAtOnce, AreAskedTogetherAndALinkDroppedUnderThemIsToldOnce)
{
    TempHome home;
    LoginResponse session;
    session.shopId = QStringLiteral("12");
    ShopSession::store(session);
    ScriptedServer server;
    server.serveAsBackEnd();
    const QByteArray search = "/api/product/_fetch_product_info";
    server.holdAnswer(search);
    CountedNotices notices;
    setConnectionNotice(&notices);
    QObject screen;
    bool ended = false;
    bool failed = false;
    auto lookUp = [&]() -> QCoro::Task<> {
        try {
            auto named = CatalogueData::productsNamed(&screen, QStringLiteral("Toor Dal"));
            co_await std::move(named);
        } catch (const ConnectionFailed &) {
            failed = true;
        }
        ended = true;
    };
    auto running = lookUp();
    // The client opens a few connections to one host at a time: more than one search in flight
    // is what tells them asked together.
    EXPECT_TRUE(spinUntil([&] { return server.requestsTo(search).size() >= 4; }, 5000))
        << server.requestsTo(search).size();
    // The link drops under the held ones and refuses every later one.
    server.stopHolding(search);
    server.answerWith(search, [](const ScriptedServer::Request &) { return qMakePair(ScriptedServer::dropLink, QByteArray()); });
    server.dropHeld();
    ASSERT_TRUE(spinUntil([&] { return ended; }, 10000));
    EXPECT_TRUE(failed);
    // The searches still running when the first failed end quietly too (a read may be asked
    // twice on a dropped link).
    const qsizetype texts = CatalogueData::lookupTexts(QStringLiteral("Toor Dal")).size();
    EXPECT_TRUE(spinUntil([&] { return server.requestsTo(search).size() >= texts; }, 10000))
        << server.requestsTo(search).size() << " of " << texts;
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(notices.shown, 1);
    setConnectionNotice(nullptr);
}
