#pragma once

// A CUPS queue "PDF" that writes each job as a PDF file (cups-pdf), for tests that print for
// real and read the result back. Starting it needs root; tests skip with the reason otherwise.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QThread>

namespace CupsPdfQueue {

inline const QString queue = QStringLiteral("PDF");
inline const QString spool = QStringLiteral("/var/spool/cups-pdf/root");

/// The set-up script the test run also uses before the tests start (scripts/cups-pdf-queue.sh).
inline QString setUpScript()
{
    return QStringLiteral(VELNO_FIXTURES_DIR "/../../scripts/cups-pdf-queue.sh");
}

/// Starts the scheduler and the PDF queue. Several test programs may ask at once: the script
/// takes a lock and returns when the queue accepts jobs, so a later caller waits for the first
/// one's set-up instead of skipping.
inline bool start(QString *why)
{
    if (QPrinterInfo::availablePrinterNames().contains(queue))
        return true;
    QProcess sh;
    sh.start(QStringLiteral("bash"), {setUpScript()});
    if (!sh.waitForFinished(240000) || sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(sh.readAllStandardError()).trimmed();
        *why = sh.exitCode() == 2 ? said : QStringLiteral("the PDF queue did not start: ") + said;
        return false;
    }
    for (int i = 0; i < 100 && !QPrinterInfo::availablePrinterNames().contains(queue); ++i)
        QThread::msleep(100);
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        *why = QStringLiteral("Qt does not list the PDF queue");
        return false;
    }
    return true;
}

/// The first PDF written after `since` (of a job whose title starts with `titlePrefix`, cups-pdf
/// names the file after it) that pdfinfo accepts, waiting up to 30 s.
inline QByteArray printedPdf(const QDateTime &since, const QString &titlePrefix = QString())
{
    for (int i = 0; i < 300; ++i) {
        const auto files = QDir(spool).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo &f : files) {
            if (f.lastModified() < since || !f.fileName().startsWith(titlePrefix))
                continue;
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {f.filePath()});
            info.waitForFinished(10000);
            if (info.exitCode() == 0) {
                QFile file(f.filePath());
                if (file.open(QIODevice::ReadOnly))
                    return file.readAll();
            }
        }
        QThread::msleep(100);
    }
    return {};
}

}
