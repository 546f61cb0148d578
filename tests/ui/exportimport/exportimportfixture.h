#pragma once

#include "../counter/counterfixture.h"

#include "admin/exportimportscreen.h"
#include "shell/snackbar.h"
#include "shell/windowfit.h"

#include <QDir>
#include <QFile>

/// The export/import screen in a window over a local shop with two products.
class ExportImportTest : public CounterTest
{
protected:
    ExportImportTest()
    {
        addProduct(QStringLiteral("Toor Dal"), QStringLiteral("8901000000011"), 120, 110);
        addProduct(QStringLiteral("Green Tea"), QStringLiteral("8901000000028"), 90, 85);
        window.resize(WindowFit::smallestClient);
        screen = new ExportImportScreen(&window);
        screen->resize(window.size());
        window.show();
    }
    ~ExportImportTest() override { ExportImportScreenState::filePicker = nullptr; }

    QString snack()
    {
        QCoreApplication::processEvents();
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    QStringList productNames() { return productNamesIn(shopFile()); }

    static QStringList productNamesIn(SqliteConnection &file)
    {
        QStringList names;
        for (const DbRow &row : file.select("SELECT productName FROM product ORDER BY productCatelogId"))
            names.append(row.text(u"productName"));
        return names;
    }

    /// The path that the dialog texts "Replaced data kept|…" name ("" when they name none).
    static QString keptPathIn(const QString &texts)
    {
        const QStringList lines = texts.section(u'|', 1).split(u'\n');
        return texts.startsWith(QStringLiteral("Replaced data kept|")) && lines.size() >= 3 ? lines[1] : QString();
    }
    /// The path that the dialog open now names as the kept copy of the replaced data.
    QString keptPath() { return keptPathIn(dialogTexts(&window)); }

    /// The picker answers this path (nothing: a cancelled dialog).
    static void pickFile(std::optional<QString> path)
    {
        ExportImportScreenState::filePicker = [path](QWidget *) -> QCoro::Task<std::optional<QString>> {
            co_return path;
        };
    }

    QString docPath(const QString &name) const { return QDir(AppPaths::documentsDir()).filePath(name); }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QWidget window;
    ExportImportScreen *screen = nullptr;
};
