#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

/// The codes zbarimg reads off every page rendered at 300 dpi.
inline QStringList barcodes(const QString &pdf)
{
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), pdf, dir.filePath(QStringLiteral("page"))});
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
