#pragma once

#include <QString>

/// The product import template: a workbook holding only the eleven titles in columns A to K
/// of its first row, handed out as "AllProductFormat.xlsx" in the documents folder.
namespace ProductTemplate {
/// "<Documents>/AllProductFormat.xlsx".
QString path();
/// Writes the template to `path`, replacing an earlier file only once the new one is
/// complete. Answers "" on success, else the reason; a failure leaves an earlier file as it was.
QString write(const QString &path);
}
