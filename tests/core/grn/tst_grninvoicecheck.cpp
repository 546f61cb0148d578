// Whether a distributor's invoice is in GRN History already, and what a save of it then asks.

#include "grn/grninvoicecheck.h"

#include <gtest/gtest.h>

namespace {
GrnHistory::Records row(const char *grnNo, const char *distributor, const char *invoice, const char *total,
                        const char *date = "2026-12-17")
{
    GrnHistory::Records r;
    r.grnTransactionId = QString::fromLatin1(grnNo);
    if (distributor)
        r.distributorId = QString::fromLatin1(distributor);
    r.grnInvoiceNo = QString::fromLatin1(invoice);
    r.total = QString::fromLatin1(total);
    r.billing_Date = QString::fromLatin1(date);
    return r;
}

std::vector<QString> numbers(const std::vector<GrnInvoiceCheck::Stored> &stored)
{
    std::vector<QString> n;
    for (const auto &s : stored)
        n.push_back(s.grnNo);
    return n;
}
}

TEST(GrnInvoiceCheck, AnInvoiceIsKnownByItsNumberWhateverItsCaseAndBlanks)
{
    struct Case
    {
        const char *typed;
        const char *stored;
        bool same;
    };
    const Case cases[] = {{"ST-502", "ST-502", true},  {" st-502 ", "ST-502", true}, {"ST-502", "ST-5021", false},
                          {"ST 502", "ST-502", false}, {"", "", true},              {"NA", "na", true}};
    for (const Case &c : cases)
        EXPECT_EQ(GrnInvoiceCheck::sameInvoice(QString::fromLatin1(c.typed), QString::fromLatin1(c.stored)), c.same)
            << c.typed << " / " << c.stored;
}

// Only the distributor's GRNs of that invoice count, each once; another distributor's invoice
// of the same number is another invoice.
TEST(GrnInvoiceCheck, TheHistoryGivesTheDistributorsGrnsOfTheInvoiceOnce)
{
    const std::vector<GrnHistory::Records> rows{
        row("7", "2", "st-502", "600"), row("5", "3", "ST-502", "300"), row("3", "2", "ST-502 ", "500"),
        row("3", "2", "ST-502", "500"), row("4", "2", "ST-503", "500"), row("2", nullptr, "ST-502", "200")};
    EXPECT_EQ(numbers(GrnInvoiceCheck::storedOf(rows, QStringLiteral("2"), QStringLiteral("ST-502"))),
              (std::vector<QString>{"7", "3", "2"}));
    EXPECT_TRUE(GrnInvoiceCheck::storedOf(rows, QStringLiteral("2"), QStringLiteral("ST-999")).empty());
    EXPECT_TRUE(GrnInvoiceCheck::storedOf({}, QStringLiteral("2"), QStringLiteral("ST-502")).empty());
}

// Nothing stored sends at once; a stored GRN or an unread history is asked, its number, date and
// total named, and only the second choice sends.
TEST(GrnInvoiceCheck, ASecondGrnOfAnInvoiceIsAskedAboutNamingTheStoredOne)
{
    const auto none = GrnInvoiceCheck::plan(QStringLiteral("ST-502"), std::vector<GrnInvoiceCheck::Stored>{});
    EXPECT_FALSE(none.asks());
    EXPECT_TRUE(none.first.goOn);

    const auto once = GrnInvoiceCheck::plan(
        QStringLiteral(" ST-502"),
        std::vector<GrnInvoiceCheck::Stored>{{QStringLiteral("3"), QStringLiteral("2026-12-17"), QStringLiteral("1235")}});
    ASSERT_TRUE(once.asks());
    EXPECT_FALSE(once.first.goOn);
    EXPECT_TRUE(once.second.goOn);
    EXPECT_EQ(once.firstChoice, QStringLiteral("Don't save"));
    EXPECT_EQ(once.secondChoice, QStringLiteral("Save another"));
    EXPECT_TRUE(once.text.startsWith(QStringLiteral("Invoice ST-502 of this distributor is already in GRN History: GRN 3, "
                                                    "dated 2026-12-17, total \u20B9 1,235.00. ")))
        << once.text.toStdString();
    EXPECT_TRUE(once.text.contains(QStringLiteral("received twice")));

    const auto twice = GrnInvoiceCheck::plan(
        QStringLiteral("ST-502"),
        std::vector<GrnInvoiceCheck::Stored>{{QStringLiteral("7"), QStringLiteral("2026-12-18"), QStringLiteral("600")},
                                             {QStringLiteral("3"), QStringLiteral("2026-12-17"), QStringLiteral("500")}});
    EXPECT_TRUE(twice.text.contains(QStringLiteral("GRN 7, dated 2026-12-18, total \u20B9 600.00; GRN 3, dated "
                                                   "2026-12-17, total \u20B9 500.00.")))
        << twice.text.toStdString();

    const auto unread = GrnInvoiceCheck::plan(QStringLiteral("ST-502"), std::nullopt);
    ASSERT_TRUE(unread.asks());
    EXPECT_FALSE(unread.first.goOn);
    EXPECT_TRUE(unread.second.goOn);
    EXPECT_TRUE(unread.text.contains(QStringLiteral("could not be read"))) << unread.text.toStdString();
    EXPECT_EQ(unread.secondChoice, QStringLiteral("Save anyway"));
    // The user has just chosen, in this press, to send a GRN whose answer was lost though that
    // history could not be read: not asked again. A GRN stored of the invoice still is.
    const auto chosen = GrnInvoiceCheck::plan(QStringLiteral("ST-502"), std::nullopt, true);
    EXPECT_FALSE(chosen.asks());
    EXPECT_TRUE(chosen.first.goOn);
    const GrnInvoiceCheck::Found stored = std::vector<GrnInvoiceCheck::Stored>{
        {QStringLiteral("3"), QStringLiteral("2026-12-17"), QStringLiteral("1235")}};
    EXPECT_TRUE(GrnInvoiceCheck::plan(QStringLiteral("ST-502"), stored, true).asks());
}
