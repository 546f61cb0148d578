/*
 * Names, describes and builds the workbook of one month's GST return. The path and the description
 * are plain text worked out from kind, month and rouge, while the sheets come from a coroutine
 * that restores the shop session, awaits the one database query matching the kind and hands its
 * reply to the workbook layout. All three write the month through the same helper, so file name,
 * wording and query agree on it.
 */
#include "gstrexport.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "records/gstreturns.h"

#include <QLocale>

namespace GstrExport {
namespace {
// The fixed English locale keeps the digits the same whatever the user's regional settings, which
// matters because the queries receive this text too.
QString monthText(const QDate &month)
{
    return QLocale(QLocale::English).toString(month, QStringLiteral("yyyy-MM"));
}
}

QString pathFor(Kind kind, const QDate &month, const std::optional<QString> &rouge)
{
    if (kind == Kind::composition)
        return AppPaths::documentsDir() + QLatin1Char('/') + monthText(month) + QStringLiteral(" GSTComposition.xlsx");
    const QString name = kind == Kind::gstr1 ? QStringLiteral(" GSTR1Report") : QStringLiteral(" GSTR3BReport");
    // Unset means the whole month; a set value other than "Y" counts as without. March 2024 with
    // "Y" gives "2024-03 GSTR1Report WITH ROUGE.xlsx".
    const QString variant = !rouge                ? QString()
                            : *rouge == u"Y"      ? QStringLiteral(" WITH ROUGE")
                                                  : QStringLiteral(" WITHOUT ROUGE");
    return AppPaths::documentsDir() + QLatin1Char('/') + monthText(month) + name + variant
        + QStringLiteral(".xlsx");
}

QString holdsText(Kind kind, const QDate &month, const std::optional<QString> &rouge)
{
    const QString of = QStringLiteral(" of ") + monthText(month) + QStringLiteral(": ");
    if (kind == Kind::composition)
        return QStringLiteral("GST composition summary") + of + QStringLiteral("every sale of the month.");
    const QString name = kind == Kind::gstr1 ? QStringLiteral("GSTR-1") : QStringLiteral("GSTR-3B");
    if (!rouge)
        return name + of + QStringLiteral("every sale of the month.");
    const bool with = *rouge == u"Y";
    QString text = name + (with ? QStringLiteral(" WITH ROUGE") : QStringLiteral(" WITHOUT ROUGE")) + of
        + (with ? QStringLiteral("only the sales of products marked Rouge, not the whole return.")
                : QStringLiteral("only the sales of products not marked Rouge, not the whole return."));
    // The documents issued are whole bills, and one bill may hold both kinds of goods.
    if (kind == Kind::gstr1)
        text += QStringLiteral(" Its Final Doc Report counts every invoice of the month, Rouge or not.");
    return text;
}

// The parameters are taken by value so that they live in the coroutine's own frame: a reference
// could dangle once a co_await suspends.
QCoro::Task<QList<GstWorkbooks::Sheet>> sheets(Kind kind, QDate month, std::optional<QString> rouge)
{
    const LoginResponse session = ShopSession::restore();
    Databasehelper &db = Databasehelper::instance();
    const QString text = monthText(month);
    if (kind == Kind::gstr1) {
        auto query = db.getgstr1Report(rouge, session.shopId, text, session.address.value_or(QString()));
        const GSTROneReportResponse reply = co_await std::move(query);
        co_return GstWorkbooks::gstr1(reply);
    }
    if (kind == Kind::gstr3b) {
        auto query = db.getgstr3bReport(rouge, session.shopId, text);
        const GSTRThreeBResponse reply = co_await std::move(query);
        co_return GstWorkbooks::gstr3b(reply);
    }
    // Only composition gets here, and `rouge` is left out of its query.
    auto query = db.getgstCompositionReport(session.shopId, text);
    const GstCompositionResponse reply = co_await std::move(query);
    co_return GstWorkbooks::composition(reply);
}
}
