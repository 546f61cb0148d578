/*
 * Tells the user which bills a report made from the shop file covers, and turns the report away
 * where that file cannot be read. A table holds two texts for each listed report; a lookup by
 * title picks the row, and general sentences stand in for a title without one. The local mode
 * decides between them: there the notice shows the cover text and nothing is refused, while
 * otherwise both the notice and the refusal show the elsewhere text. The notice is a label for the
 * caller to place, the refusal a snack bar with a result the caller must heed.
 */
#include "reports/shopfilereport.h"

#include "scanning/counterlookup.h"
#include "shell/commandialogs.h"

#include <QLabel>

namespace ShopFileReport {
namespace {
struct Words
{
    // The lookup key, compared whole and with case: "User report" would not find the row "User
    // Report" and would get the general sentence.
    QString report;
    QString elsewhere; // the server mode's
    QString cover;     // the owner's
};

// Each report sends the reader only where its missing figures really are: the server mode's
// Sales Report, Purchase Report and Order History ask the back end, which holds the bills of
// every employee's login and none of the owner's PC. Only views that show those figures are
// named: the Sales Report's HSN view is not, for the bills sent to the back end carry no HSN
// code and every one of its rows reads "0".
const QList<Words> &allWords()
{
    // Built on the first call and kept for the run, so the pointers wordsOf() gives into it stay
    // valid. The fields of a row go by position: title, text for an employee's login, text for the
    // owner's PC. All three are strings, so the compiler would accept two of them swapped. The
    // pieces of a text are joined without a separator, hence the space at the end of each line
    // that continues.
    static const QList<Words> words{
        {QStringLiteral("GSTR Report"),
         QStringLiteral("GSTR Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it "
                        "covers the bills made there only, not the bills made at employees' logins like this "
                        "one, which are on the shop's server. The sales made at these logins, without the "
                        "owner's PC's, are in the Sales Report, by GST."),
         QStringLiteral("These returns are made from this PC's shop file: they cover the bills made here at the "
                        "Owner's login only, not the bills made at employees' logins, which are on the shop's "
                        "server (an employee's login shows their sales, without this PC's, in the Sales Report).")},
        {QStringLiteral("Invoice Report"),
         QStringLiteral("Invoice Report on the owner's PC (signed in as Owner) is made from that PC's shop file: "
                        "it covers the bills made there only, not the bills made at employees' logins like this "
                        "one, which are on the shop's server. The bills made at these logins, without the owner's "
                        "PC's, are in the Order History."),
         QStringLiteral("This export is made from this PC's shop file: it covers the bills made here at the "
                        "Owner's login only, not the bills made at employees' logins, which are on the shop's "
                        "server (an employee's login lists them, without this PC's, in the Order History).")},
        {QStringLiteral("Product Wise Sales Report"),
         QStringLiteral("Product Wise Sales Report on the owner's PC (signed in as Owner) is made from that PC's "
                        "shop file: it covers the bills made there only, not the bills made at employees' logins "
                        "like this one, which are on the shop's server. The sales made at these logins, without the "
                        "owner's PC's, are in the Sales Report, by GST and by category."),
         QStringLiteral("This report is made from this PC's shop file: it covers the bills made here at the "
                        "Owner's login only, not the bills made at employees' logins, which are on the shop's "
                        "server (an employee's login shows their sales, without this PC's, in the Sales Report).")},
        {QStringLiteral("Product Performance Report"),
         QStringLiteral("Product Performance Report on the owner's PC (signed in as Owner) is made from that PC's "
                        "shop file: it covers the bills and goods received there only, not those of employees' "
                        "logins like this one, which are on the shop's server. The sales made at these logins, "
                        "without the owner's PC's, are in the Sales Report, their goods received in the Purchase "
                        "Report."),
         QStringLiteral("This report is made from this PC's shop file: it covers the bills and goods received "
                        "here at the Owner's login only, not those of employees' logins, which are on the shop's "
                        "server (an employee's login shows them, without this PC's, in the Sales Report and the "
                        "Purchase Report).")},
        {QStringLiteral("Creditors Report"),
         QStringLiteral("Creditors Report on the owner's PC (signed in as Owner) is made from that PC's shop "
                        "file: it covers the customers and credits of the bills made there only, not those of "
                        "bills made at employees' logins like this one, which are on the shop's server. A "
                        "customer's open credit from these logins, not from the owner's PC, shows on their next "
                        "bill here, once verified."),
         QStringLiteral("These lists are made from this PC's shop file: they cover the customers and credits of "
                        "the bills made here at the Owner's login only, not those of bills made at employees' "
                        "logins, which are on the shop's server (an employee's login shows such a credit on the "
                        "customer's next bill, once verified).")},
        {QStringLiteral("User Report"),
         QStringLiteral("User Report on the owner's PC (signed in as Owner) is made from that PC's shop file: it "
                        "covers the customer's bills and credits made there only, not those made at employees' "
                        "logins like this one, which are on the shop's server. The customer's bills made at "
                        "these logins, without the owner's PC's, are in the Order History, by mobile number."),
         QStringLiteral("This report is made from this PC's shop file: it covers the customer's bills and "
                        "credits made here at the Owner's login only, not those made at employees' logins, "
                        "which are on the shop's server (an employee's login lists the bills, without this PC's, "
                        "in the Order History).")},
    };
    return words;
}

const Words *wordsOf(const QString &report)
{
    // Iterates by reference on purpose: the address returned must be that of the list's own
    // element, not of a loop copy that ends with the function.
    for (const Words &words : allWords()) {
        if (words.report == report)
            return &words;
    }
    // Null is an ordinary answer, meaning that the report has no row; both callers test for it and
    // use their general sentence.
    return nullptr;
}

QLabel *line(const QString &text, const QString &name, const QString &style, QWidget *parent)
{
    // The parent owns the label; if null is passed, the caller has to delete it or place it in a
    // widget that takes it over.
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // A QLabel otherwise guesses the format from its text, and a title put into the general
    // sentence could then be read as markup.
    label->setTextFormat(Qt::PlainText);
    // The texts run to several sentences; unwrapped, the label would ask for the width of the
    // whole text and stretch the screen.
    label->setWordWrap(true);
    label->setContentsMargins(12, 8, 12, 8);
    label->setStyleSheet(style);
    return label;
}
}

bool readable()
{
    // Asked again on every call, whereas a label made by notice() keeps the text and colours it
    // was created with. A change of mode therefore needs a new label.
    return CounterLookup::isLocalMode();
}

QString elsewhereText(const QString &report)
{
    // A row's text is used as it stands, since it already begins with the report's title.
    if (const Words *words = wordsOf(report))
        return words->elsewhere;
    // A report not listed above still promises nothing it cannot hold.
    return report + QStringLiteral(" on the owner's PC (signed in as Owner) is made from that PC's shop file: "
                                   "it covers the bills made there only, not the bills made at employees' "
                                   "logins like this one, which are on the shop's server.");
}

QString coverText(const QString &report)
{
    if (const Words *words = wordsOf(report))
        return words->cover;
    // The title plays no part in this sentence, so all reports without a row share the same words.
    return QStringLiteral("This report is made from this PC's shop file: it covers the bills made here at the "
                          "Owner's login only, not the bills made at employees' logins, which are on the shop's "
                          "server.");
}

QLabel *notice(const QString &report, QWidget *parent)
{
    // Here the report can be made, so the label only states its limits, in calm blue. The two
    // cases also differ in object name, and code that finds the label by name has to know both.
    if (readable())
        return line(coverText(report), QStringLiteral("shopFileCover"),
                    QStringLiteral("background: #E3F2FD; color: #0D47A1;"), parent);
    // Here the report cannot be made from this login, so the label stands out in bold orange and
    // says where the figures are.
    return line(elsewhereText(report), QStringLiteral("shopFileNotice"),
                QStringLiteral("background: #FFF3E0; color: #BF360C; font-weight: 600;"), parent);
}

bool refuse(QWidget *screen, const QString &report)
{
    // False means go on, and nothing has been shown to the user.
    if (readable())
        return false;
    Comman::showSnackBar(screen, elsewhereText(report));
    // True means that the user has been told and the caller must stop; this function neither
    // closes the screen nor blocks the report by itself.
    return true;
}
}
