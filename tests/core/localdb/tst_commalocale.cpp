// Money must not follow the desktop's locale: under a locale with a decimal comma the value
// operations and a local sale give the same figures as under India's English locale.
#include "checkoutbuilders.h"
#include "localdbfixture.h"

#include "common/comman.h"
#include "common/moneyformat.h"

#include <clocale>

namespace {
// Switches the C locale (as QCoreApplication did at start-up, from the desktop) and back.
class CLocale
{
public:
    CLocale() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~CLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }

    /// Uses `name` ("de_DE.UTF-8"); scripts/test.sh compiles the locales this test needs.
    bool use(const char *name) { return std::setlocale(LC_ALL, name) != nullptr; }

private:
    std::string m_saved;
};

struct Figures
{
    double parsed;
    QString formatted, shortest, indian;
    double revenue, total, exclusiveGst;
    int saved;
    bool operator==(const Figures &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Figures &f)
{
    return out << f.parsed << ' ' << f.formatted.toStdString() << ' ' << f.shortest.toStdString() << ' '
               << f.indian.toStdString() << ' ' << f.revenue << ' ' << f.total << ' ' << f.exclusiveGst
               << ' ' << f.saved;
}
}

class CommaLocaleTest : public LocalDbTest
{
protected:
    // A zero-rated 99.5 sale (tax added on top at the session's 5 %) and its save.
    Figures sale()
    {
        Figures f;
        f.parsed = Comman::parseDouble(QStringLiteral("99.5"));
        f.formatted = Comman::formatDouble(0.125);
        f.shortest = Comman::numberText(4.975);
        f.indian = MoneyFormat::indian(1234567.5);
        const qint64 pid = addProduct(QStringLiteral("Dal"), QStringLiteral("8901"), 99.5, 99.5, 0, 80);
        const CheckoutResponse r = runTask(helper().checkoutRegister(
            counterRequest(QStringLiteral("9876543210"), {counterLine(pid, 99.5, 99.5, 1)})));
        f.revenue = r.revenue;
        f.total = r.total;
        f.exclusiveGst = r.gst_exclusive;
        f.saved = runTask(helper().checkout_update(panelUpdate(r)));
        return f;
    }
};

TEST_F(CommaLocaleTest, ValueOperationsAndALocalSaleIgnoreTheDecimalComma)
{
    CLocale locale;
    if (!locale.use("en_IN.UTF-8") || !locale.use("de_DE.UTF-8"))
        GTEST_SKIP() << "the en_IN and de_DE locales are not installed (scripts/test.sh makes them as root)";

    locale.use("en_IN.UTF-8");
    const Figures india = sale();
    locale.use("de_DE.UTF-8");
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    const Figures comma = sale();

    const Figures expected{99.5, QStringLiteral("0.13"), QStringLiteral("4.975"),
                           QStringLiteral("12,34,567.50"), 99.5, 99.5 + 4.975, 4.975, 1};
    EXPECT_EQ(india, expected);
    EXPECT_EQ(comma, expected);
}
