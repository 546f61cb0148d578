#pragma once

#include "invoice/invoicepage.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

/// The "Export" of both A4 invoice screens (the counter's bill and a past bill).
namespace InvoiceExport {
/// Writes the A4 PDF of `document()` to `path`, replacing an earlier file only once complete,
/// then opens it with `open` (the desktop's viewer when empty). A failure goes to the context's
/// snack bar; false when nothing was written.
bool save(QWidget *context, const std::function<InvoiceDocument()> &document, const QString &path,
          const std::function<bool(const QUrl &)> &open);
/// The save dialog "Save invoice" at "<Documents>/document.pdf", run in the window's own event
/// loop; `chosen` receives the picked path.
void chooseFile(QWidget *context, std::function<void(const QString &)> chosen);
}
