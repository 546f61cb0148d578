#include "catalogue/productclash.h"

#include <gtest/gtest.h>

namespace {
BillingPage::Products stored(const char *id, const char *code, const char *name, bool active = true)
{
    BillingPage::Products p;
    p.productCatelogId = QString::fromLatin1(id);
    p.barcode = QString::fromLatin1(code);
    p.productName = QString::fromUtf8(name);
    p.IsActive = active ? QStringLiteral("Y") : QStringLiteral("N");
    return p;
}

// A stored product's write keeps its code unless `codeBefore` says what it held.
ProductClash::Write write(std::optional<const char *> id, const char *code, const char *name, bool active = true,
                          const char *codeBefore = nullptr)
{
    ProductClash::Write w;
    if (id)
        w.productCatelogId = QString::fromLatin1(*id);
    w.code = QString::fromLatin1(code);
    if (id)
        w.codeBefore = QString::fromLatin1(codeBefore ? codeBefore : code);
    w.name = QString::fromUtf8(name);
    w.activeAfter = active;
    return w;
}

// A stored product's write from a form that opened on it named `nameBefore`, on sale or not.
ProductClash::Write change(ProductClash::Write w, const char *nameBefore, bool activeBefore = true)
{
    w.nameBefore = QString::fromUtf8(nameBefore);
    w.activeBefore = activeBefore;
    return w;
}
}

// Every kind of write against a catalogue of a soap on sale, a rice on sale, an inactive ghee,
// an inactive second soap and two rows a GRN keeps of one dal at two prices: which stored
// product each meets, and whether the road may ask (only a new product beside an inactive one
// of its name) or must refuse. A twin of the soap on sale (stored before the rule) keeps its
// prices and stock correctable: only a write that makes, renames or puts a product on sale is
// asked its name.
TEST(ProductClash, OneProductPerCodeAndOneOnSalePerNameOnEveryKindOfWrite)
{
    const std::vector<BillingPage::Products> shop{
        stored("1", "8901000000057", "Bath Soap 100g"), stored("2", "8901000000019", "Basmati Rice"),
        stored("3", "GHEE500", "Desi Ghee 500ml", false), stored("4", "8901000000099", "Bath Soap 100g", false),
        stored("5", "DAL1", "Loose Dal"), stored("6", "dal1", "Loose Dal"),
        stored("7", "8901000000064", "Bath Soap 100g")};
    const struct
    {
        const char *what;
        ProductClash::Write write;
        const char *meets; // "" for none
        ProductClash::Clash::Kind kind = ProductClash::Clash::Kind::code;
        bool askable = false;
    } cases[] = {
        {"new of a stored code, other case", write({}, "ghee500", "Ghee"), "3"},
        {"new of a name on sale, another spelling", write({}, "", "bath soap 100G"), "1", ProductClash::Clash::Kind::name},
        {"new of an inactive name", write({}, "", "DesiGhee 500ML"), "3", ProductClash::Clash::Kind::name, true},
        {"new of its own name and code", write({}, "890100", "Jaggery 1kg"), ""},
        {"recode to another's code", write("2", "8901000000057", "Basmati Rice", true, "8901000000019"), "1"},
        {"recode to an inactive one's code", write("2", "GHEE500", "Basmati Rice", true, "8901000000019"), "3"},
        {"recode to another's code in other letters", write("5", "ghee500", "Loose Dal", true, "DAL1"), "3"},
        {"a GRN row changed beside its other row", write("5", "DAL1", "loose dal"), ""},
        {"a GRN row given a code of its own", write("5", "DAL2", "Loose Dal", true, "DAL1"), ""},
        {"keeps its own code", write("2", "8901000000019", "Basmati Rice"), ""},
        {"rename to a name on sale", write("2", "8901000000019", "BATH  soap 100g"), "1", ProductClash::Clash::Kind::name},
        {"rename to an inactive one's name", write("2", "8901000000019", "desi ghee 500ml"), ""},
        {"rename in another case of its own", write("2", "8901000000019", "BASMATI rice"), ""},
        {"made active beside one on sale", write("4", "8901000000099", "Bath Soap 100g"), "1", ProductClash::Clash::Kind::name},
        {"made active alone", write("3", "GHEE500", "Desi Ghee 500ml"), ""},
        {"stays inactive under a name on sale", write("4", "8901000000099", "Bath Soap 100g", false), ""},
        {"a twin's price or stock changed", change(write("7", "8901000000064", "Bath Soap 100g"), "Bath Soap 100g"), ""},
        {"the other twin's change", change(write("1", "8901000000057", "Bath Soap 100g"), "Bath Soap 100g"), ""},
        {"a twin renamed in another case and spacing", change(write("7", "8901000000064", "BATH SOAP  100G"), "Bath Soap 100g"), ""},
        {"a twin recoded, its name kept",
         change(write("7", "8901000000071", "Bath Soap 100g", true, "8901000000064"), "Bath Soap 100g"), ""},
        {"a twin recoded to its twin's code",
         change(write("7", "8901000000057", "Bath Soap 100g", true, "8901000000064"), "Bath Soap 100g"), "1"},
        {"a product renamed into a twin's name", change(write("2", "8901000000019", "bath soap 100g"), "Basmati Rice"),
         "1", ProductClash::Clash::Kind::name},
        {"an inactive twin's price changed, staying inactive",
         change(write("4", "8901000000099", "Bath Soap 100g", false), "Bath Soap 100g", false), ""},
        {"an inactive twin put on sale in the same change",
         change(write("4", "8901000000099", "Bath Soap 100g"), "Bath Soap 100g", false), "1",
         ProductClash::Clash::Kind::name},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ProductClash::Clash> clash = ProductClash::decide(c.write, shop);
        if (!*c.meets) {
            EXPECT_FALSE(clash) << clash->stored.productCatelogId.toStdString();
            continue;
        }
        ASSERT_TRUE(clash);
        EXPECT_EQ(clash->stored.productCatelogId, QString::fromLatin1(c.meets));
        EXPECT_EQ(clash->kind, c.kind);
        EXPECT_EQ(clash->askable(), c.askable);
        // The words name the stored product by its name and code.
        EXPECT_TRUE(clash->words().contains(clash->stored.productName + QStringLiteral(" (barcode ")
                                            + clash->stored.barcode))
            << clash->words().toStdString();
    }
}
