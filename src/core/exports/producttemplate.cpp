/*
 * Produces the blank workbook that people fill in to import products. write() takes its titles
 * from ProductSheetImport, so the template and the import share one list, and builds the workbook
 * under a temporary name before moving it to the requested path.
 */
#include "producttemplate.h"

#include "catalogue/productsheetimport.h"
#include "common/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

QString ProductTemplate::path()
{
    return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("AllProductFormat.xlsx"));
}

QString ProductTemplate::write(const QString &path)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return QStringLiteral("cannot create the folder ") + target.absolutePath();
    // A name of our own beside the target: the finished file is renamed over the old one.
    QString temporary;
    {
        // Creates the file to claim a unique name; with autoRemove off it outlives this block,
        // which closes it before the library opens it by name.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.AllProductFormat-XXXXXX.xlsx"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return reserve.errorString();
        temporary = reserve.fileName();
    }
    lxw_workbook *workbook = workbook_new(QFile::encodeName(temporary).constData());
    if (!workbook) {
        QFile::remove(temporary);
        return QStringLiteral("cannot write ") + temporary;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const QStringList &titles = ProductSheetImport::titles();
    // Title c goes to row 0, column c, in bold, so the first title lands in A1 and the second in
    // B1.
    for (int c = 0; c < titles.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(), bold);
        // The width of 18 characters applies to this one column, as the first and last column
        // given are the same.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 18, nullptr);
    }
    // The file is written here and the workbook, its sheet and its format are freed, so none of
    // those pointers may be used afterwards.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return QString::fromUtf8(lxw_strerror(closed));
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        return QStringLiteral("cannot replace ") + path;
    }
    return QString();
}
