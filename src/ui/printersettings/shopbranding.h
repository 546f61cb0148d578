#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

/// The shop's own receipt texts and pictures: header texts "printfooterone" and
/// "printfootertwo", terms "printtc", logo "imagelogo" and signature "imagesig". They are
/// preferences like the other receipt settings, but the back end and the local table keep no
/// copy of them, so each is also kept per shop in "<data folder>/shop_branding.ini", which
/// logout does not clear, and restored from there.
namespace ShopBranding {
const QStringList &keptKeys();

/// Writes the preference and, for a kept key, the shop's kept copy.
void set(const QString &key, const QString &value);

/// Puts the kept values of the signed-in shop back into the preferences they are missing
/// from (after a login). Nothing without a readable session.
void restore();

/// The stored logo when it loads as a picture; none when absent, empty or unreadable, so a
/// receipt prints without it.
std::optional<QImage> logo();
/// The stored signature, on the same terms.
std::optional<QImage> signature();
}
