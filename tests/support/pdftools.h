#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// Reading a PDF the way a person would: its text (pdftotext), its page facts (pdfinfo) and
/// the barcodes of its rasterised pages (pdftoppm + zbarimg, from poppler-utils and zbar-tools).
namespace PdfTools {
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QString text(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline QString info(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

inline int pageCount(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

/// Whether pdftoppm and zbarimg are both on the path.
inline bool canScan()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

/// The codes zbarimg reads off every page rendered at `dpi` (300 by default), in colour or, with
/// `mode` "-gray" or "-mono", the way a label printer's head sees it; with an `area` (in points
/// from the page's top-left corner), off that part of the page only. zbarimg reports a code
/// once however often it stands on the page.
inline QStringList barcodes(const QString &pdf, int dpi = 300, const QString &mode = QString(),
                            const QRectF &area = QRectF())
{
    QTemporaryDir dir;
    QStringList arguments{QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi)};
    if (!mode.isEmpty())
        arguments << mode;
    if (!area.isNull()) {
        const auto pixels = [dpi](double points) { return QString::number(qRound(points * dpi / 72)); };
        arguments << QStringLiteral("-x") << pixels(area.x()) << QStringLiteral("-y") << pixels(area.y())
                  << QStringLiteral("-W") << pixels(area.width()) << QStringLiteral("-H")
                  << pixels(area.height());
    }
    run(QStringLiteral("pdftoppm"), arguments << pdf << dir.filePath(QStringLiteral("page")));
    QStringList codes;
    for (const QString &png : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString out = run(QStringLiteral("zbarimg"),
                                {QStringLiteral("-q"), QStringLiteral("--raw"), dir.filePath(png)});
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            codes << line.trimmed();
    }
    return codes;
}
}
