#include "gstrexport.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "localdb/databasehelper.h"
#include "records/gstreturns.h"

#include <QLocale>

namespace GstrExport {
namespace {
QString monthText(const QDate &month)
{
    return QLocale(QLocale::English).toString(month, QStringLiteral("yyyy-MM"));
}
}

QString pathFor(Kind kind, const QDate &month)
{
    const QString name = kind == Kind::gstr1    ? QStringLiteral(" GSTR1Report.xlsx")
                         : kind == Kind::gstr3b ? QStringLiteral(" GSTR3BReport.xlsx")
                                                : QStringLiteral(" GSTComposition.xlsx");
    return AppPaths::documentsDir() + QLatin1Char('/') + monthText(month) + name;
}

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
    auto query = db.getgstCompositionReport(session.shopId, text);
    const GstCompositionResponse reply = co_await std::move(query);
    co_return GstWorkbooks::composition(reply);
}
}
