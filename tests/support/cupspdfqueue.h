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

/// Starts the scheduler and the PDF queue as the stack notes describe; safe to run twice.
inline bool start(QString *why)
{
    if (QPrinterInfo::availablePrinterNames().contains(queue))
        return true;
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
        || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        *why = QStringLiteral("cupsd or the cups-pdf backend is not installed");
        return false;
    }
    const QString script = QStringLiteral(
        "set -e; mkdir -p /run/cups; "
        "lpstat -r 2>/dev/null | grep -qx 'scheduler is running' || cupsd; "
        "for i in $(seq 50); do lpstat -r 2>/dev/null | grep -qx 'scheduler is running' && break; sleep 0.1; done; "
        "sed -i 's|^Out .*|Out /var/spool/cups-pdf/${USER}|' /etc/cups/cups-pdf.conf; "
        "lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null; "
        "lpadmin -p PDF -o pdftops-renderer-default=pdftocairo");
    QProcess sh;
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    if (!sh.waitForFinished(30000) || sh.exitCode() != 0) {
        *why = QStringLiteral("the PDF queue did not start: ")
               + QString::fromLocal8Bit(sh.readAllStandardError());
        return false;
    }
    for (int i = 0; i < 50 && !QPrinterInfo::availablePrinterNames().contains(queue); ++i)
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
