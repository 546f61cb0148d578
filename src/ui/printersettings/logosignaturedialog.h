#pragma once

#include <QString>

class LogoSignatureProvider;
class QWidget;

/// "Add Logo or Signature": previews from LogoSignatureProvider, pick and remove buttons, and
/// "Close". A picked file is kept only when it loads as a picture; otherwise a message says so
/// and nothing is stored.
namespace LogoSignatureDialog {
/// Opens the dialog over the context's window.
void open(QWidget *context, LogoSignatureProvider &provider);

/// Stores the picture file as the logo ("imagelogo"); false with a message when it is no
/// picture or cannot be read.
bool selectLogo(QWidget *context, LogoSignatureProvider &provider, const QString &path);
/// The same for the signature ("imagesig").
bool selectSignature(QWidget *context, LogoSignatureProvider &provider, const QString &path);
/// Empties "imagelogo", clears the preview and turns logo printing off ("logoprint" "N").
void removeLogo(LogoSignatureProvider &provider);
/// Empties "imagesig" and clears the preview.
void removeSignature(LogoSignatureProvider &provider);
}
