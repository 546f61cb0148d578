/*
 * Builds GST return workbooks in two stages. gstr1(), gstr3b() and composition() turn a back-end
 * reply into plain Sheet values without touching the disk; write() then takes such sheets and
 * produces the XLSX file with libxlsxwriter. Every figure travels as text between the two stages,
 * so the number formatting is settled before write() sees it. write() fills a reserved temporary
 * file and renames it over the target as its last step.
 */
#include "gstworkbooks.h"

#include "common/comman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace GstWorkbooks {
namespace {
// A missing value shows up as the word "null" in its cell, while an empty text would leave the
// cell blank.
QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}
}

// The result holds the same three sheets in the same order whatever the reply contains; a section
// the reply lacks leaves its sheet without rows, not even a header.
QList<Sheet> gstr1(const GSTROneReportResponse &reply)
{
    Sheet b2cs{QStringLiteral("B2cs"), {}};
    if (reply.final_b2cs_report && reply.final_b2cs_report->b2cs) {
        const B2cs &section = *reply.final_b2cs_report->b2cs;
        b2cs.rows.append(section.header);
        // The place of supply is the one column here whose missing value becomes an empty cell
        // instead of "null". A section without a report list yields just its header row.
        for (const Report &row : section.report.value_or(std::vector<Report>{}))
            b2cs.rows.append({orNull(row.type), row.place_of_supply.value_or(QString()), orNull(row.gst),
                              orNull(row.taxable_amount), orNull(row.gst_amount),
                              orNull(row.cessAmount), orNull(row.grand_total)});
    }
    Sheet hsn{QStringLiteral("Hsn"), {}};
    if (reply.final_hsn_report && reply.final_hsn_report->hsn) {
        const Hsn &section = *reply.final_hsn_report->hsn;
        hsn.rows.append(section.header);
        for (const Report_1 &row : section.report.value_or(std::vector<Report_1>{}))
            hsn.rows.append({orNull(row.HSN), orNull(row.Description), orNull(row.UQC),
                             row.TotalQuantity.toText(), orNull(row.TotalValue),
                             orNull(row.TaxableValue), orNull(row.IntegratedTaxAmount),
                             orNull(row.CentralTaxAmount), orNull(row.StateTaxAmount),
                             orNull(row.CessAmount)});
    }
    Sheet doc{QStringLiteral("Final Doc Report"), {}};
    if (reply.final_doc_report) {
        doc.rows.append(reply.final_doc_report->header);
        // This report is a single record, not a list, so the sheet has at most a header and one
        // row.
        if (const auto &row = reply.final_doc_report->report)
            doc.rows.append({orNull(row->NatureOfDocument), orNull(row->SrNoFrom), orNull(row->SrNoTo),
                             orNull(row->TotalNumber), QString::number(row->Cancelled)});
    }
    return {b2cs, hsn, doc};
}

QList<Sheet> gstr3b(const GSTRThreeBResponse &reply)
{
    Sheet sheet{QStringLiteral("Gstr3B"), {}};
    if (const auto &d = reply.gstr_detail) {
        sheet.rows.append(d->header);
        // The order of these nine texts has to match the header of the reply, since nothing else
        // ties a figure to its column.
        sheet.rows.append({Comman::numberText(d->outwardTaxableAmount), Comman::numberText(d->outwardCgst),
                           Comman::numberText(d->outwardSgst), Comman::numberText(d->nilRated),
                           QString::number(d->nilRatedCgst), QString::number(d->nilRatedSgst),
                           Comman::numberText(d->allOtherItc), Comman::numberText(d->allOtherItcCgst),
                           Comman::numberText(d->allOtherItcSgst)});
    }
    return {sheet};
}

QList<Sheet> composition(const GstCompositionResponse &reply)
{
    Sheet sheet{QStringLiteral("GSTComposition"), {}};
    if (const auto &d = reply.gstDetail) {
        sheet.rows.append(d->header);
        sheet.rows.append({orNull(d->totalAmount), orNull(d->totalTax), orNull(d->cgstAmount),
                           orNull(d->sgstAmount)});
    }
    return {sheet};
}

QString write(const QString &path, const QList<Sheet> &sheets, const QString &about)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return QStringLiteral("cannot create the folder ") + target.absolutePath();
    // A name of our own beside the target, which the workbook then takes over.
    QString partial;
    {
        // QTemporaryFile creates the file under a unique name in the target's folder, so that the
        // later rename stays within one file system. The block closes the file before the library
        // opens it by name, and autoRemove is off so that the name stays taken.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                               + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return reserve.errorString();
        partial = reserve.fileName();
    }
    const QByteArray partialName = QFile::encodeName(partial);
    lxw_workbook *workbook = workbook_new(partialName.constData());
    if (!workbook) {
        QFile::remove(partial);
        return QStringLiteral("cannot start the workbook");
    }
    // Holds the first failure. It stops the loops below, but control still reaches
    // workbook_close(), which has to run to free the workbook.
    lxw_error error = LXW_NO_ERROR;
    // Kept in a variable of its own because properties.comments points into these bytes until
    // workbook_set_properties() has run.
    const QByteArray comments = about.toUtf8();
    if (!about.isEmpty()) {
        lxw_doc_properties properties{};
        // The library copies the texts; it only takes them as char *.
        properties.comments = const_cast<char *>(comments.constData());
        error = workbook_set_properties(workbook, &properties);
    }
    for (qsizetype s = 0; s < sheets.size() && error == LXW_NO_ERROR; ++s) {
        const Sheet &sheet = sheets.at(s);
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(workbook, name.constData());
        if (!worksheet) {
            // The library answers null here without an error code, so one is set to make the save
            // fail.
            error = LXW_ERROR_MEMORY_MALLOC_FAILED;
            break;
        }
        for (qsizetype r = 0; r < sheet.rows.size() && error == LXW_NO_ERROR; ++r) {
            const QStringList &cells = sheet.rows.at(r);
            for (qsizetype c = 0; c < cells.size(); ++c) {
                // No cell is written for an empty text, and the cells after it keep their columns:
                // {"a", "", "c"} fills A and C.
                if (cells.at(c).isEmpty())
                    continue;
                const QByteArray text = cells.at(c).toUtf8();
                // Row and column count from zero. Writing as a string keeps texts such as "007"
                // from turning into numbers.
                error = worksheet_write_string(worksheet, static_cast<lxw_row_t>(r),
                                               static_cast<lxw_col_t>(c), text.constData(), nullptr);
                if (error != LXW_NO_ERROR)
                    break;
            }
        }
        if (error != LXW_NO_ERROR)
            break;
    }
    // Closing writes the file and frees the workbook, whatever happened before.
    const lxw_error closed = workbook_close(workbook);
    // An earlier error explains the failure better than what closing reports, so it takes
    // precedence.
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(partial);
        return QString::fromUtf8(lxw_strerror(error));
    }
    // The reserved name was private; the workbook is an ordinary document of the user.
    QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // On POSIX systems std::rename replaces an existing target in one step, whereas QFile::rename
    // refuses to overwrite one.
    if (std::rename(partialName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return QStringLiteral("cannot replace ") + path;
    }
    return {};
}
}
