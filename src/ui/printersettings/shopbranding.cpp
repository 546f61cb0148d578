/*
 * Keeps a second copy of five preferences per shop in an INI file and decodes the two stored
 * pictures. `set()` writes to both places, and `restore()` brings back what the preferences lack.
 * Without a readable session the file is left alone.
 */
#include "printersettings/shopbranding.h"

#include "backend/shopsession.h"
#include "common/apppaths.h"
#include "common/preferences.h"

#include <QSettings>

namespace {
// Turns a failed session restore into "no shop", so callers can skip the file instead of failing.
std::optional<QString> shopId()
{
    try {
        return ShopSession::restore().shopId;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString storeFile()
{
    return AppPaths::dataDir() + QStringLiteral("/shop_branding.ini");
}

// Absent, empty and undecodable data all give no picture.
std::optional<QImage> picture(const QString &key)
{
    const QByteArray bytes =
        QByteArray::fromBase64(Preferences::instance().getString(key, QString()).toLatin1());
    if (bytes.isEmpty())
        return std::nullopt;
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    return image;
}
}

const QStringList &ShopBranding::keptKeys()
{
    static const QStringList keys{QStringLiteral("printfooterone"), QStringLiteral("printfootertwo"),
                                  QStringLiteral("printtc"), QStringLiteral("imagelogo"),
                                  QStringLiteral("imagesig")};
    return keys;
}

void ShopBranding::set(const QString &key, const QString &value)
{
    Preferences::instance().setString(key, value);
    if (!keptKeys().contains(key))
        return;
    const auto shop = shopId();
    if (!shop)
        return;
    QSettings kept(storeFile(), QSettings::IniFormat);
    // Shop "12" and key "printtc" give "12/printtc", so shops share the file without overwriting
    // each other.
    kept.setValue(*shop + u'/' + key, value);
}

void ShopBranding::restore()
{
    const auto shop = shopId();
    if (!shop)
        return;
    QSettings kept(storeFile(), QSettings::IniFormat);
    Preferences &prefs = Preferences::instance();
    for (const QString &key : keptKeys()) {
        const QVariant value = kept.value(*shop + u'/' + key);
        // An existing preference wins over the file; only missing ones are filled.
        if (value.isValid() && !prefs.contains(key))
            prefs.setString(key, value.toString());
    }
}

std::optional<QImage> ShopBranding::logo()
{
    return picture(QStringLiteral("imagelogo"));
}

std::optional<QImage> ShopBranding::signature()
{
    return picture(QStringLiteral("imagesig"));
}
