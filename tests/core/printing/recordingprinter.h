/*
 * Stands in for a real printer: a test sets the answer to the picker or a failure beforehand and
 * afterwards reads the number of picks and the recorded jobs.
 */
#pragma once

#include "common/errors.h"
#include "printing/receiptpage.h"
#include "printing/receiptprinterport.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

/// A printing service that keeps what it is handed: each job's printer, job name and PDF.
class RecordingPrinter : public ReceiptPrinterPort
{
public:
    struct Job
    {
        QString printer;
        QString jobName;
        QByteArray pdf;
        double widthPt = 0;
    };

    // Left empty, it plays a user who closes the picker without choosing a printer.
    std::optional<QString> pickAnswer;
    int picks = 0;
    bool failPrint = false;
    std::vector<Job> jobs;

    QCoro::Task<std::optional<QString>> pickPrinter() override
    {
        ++picks;
        co_return pickAnswer;
    }

    QCoro::Task<> printPage(QString printer, const ReceiptPage &page, QString jobName) override
    {
        // Throws before anything is recorded, so a failed print leaves jobs as it was.
        if (failPrint)
            throw PosError(QStringLiteral("printer out of paper"));
        jobs.push_back(Job{printer, jobName, page.toPdf(jobName), page.widthPt()});
        co_return;
    }
};
