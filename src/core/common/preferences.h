#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

/// The key-value preference store: texts, booleans and lists of texts, cleared all at once
/// on logout. Backed by a settings file; when that cannot be opened, an empty store held in
/// memory takes its place for the rest of the run.
class Preferences
{
public:
    /// The shared store, opened on first use.
    static Preferences &instance();
    /// Closes the shared store so the next instance() opens it again (tests, paths changed).
    static void reset();

    std::optional<QString> getString(const QString &key) const;
    QString getString(const QString &key, const QString &absent) const;
    void setString(const QString &key, const QString &value);

    std::optional<bool> getBool(const QString &key) const;
    bool getBool(const QString &key, bool absent) const;
    void setBool(const QString &key, bool value);

    std::optional<QStringList> getStringList(const QString &key) const;
    void setStringList(const QString &key, const QStringList &value);

    bool contains(const QString &key) const;
    void remove(const QString &key);
    void clear();

    /// Replaces the file by an empty in-memory store for the rest of the run.
    void useMemoryStore();
    bool isMemoryStore() const { return !m_file; }

    explicit Preferences(const QString &file);
    ~Preferences();

private:
    std::optional<QVariant> raw(const QString &key) const;
    void write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_file;
    QVariantMap m_memory;
};

/// Preference keys, spelled as the system stores them.
namespace PrefKey {
inline const QString isUserLogin = QStringLiteral("is_userLogin");
inline const QString shopInfo = QStringLiteral("shop_info");
/// The data mode: "Y" is the local mode.
inline const QString localMode = QStringLiteral("Y");
/// The number of table carts, as text.
inline const QString tableCount = QStringLiteral("6");
/// The receipt width, "58" or "80".
inline const QString printerSize = QStringLiteral("58");
/// The goods-received counter's chosen distributor (DistributorPrefKeys::grn).
inline const QString distributorId = QStringLiteral("distributorId");
inline const QString distributorName = QStringLiteral("distributorName");
inline const QString distributorMobile = QStringLiteral("distributorMobile");
inline const QString distributorGstin = QStringLiteral("distributorGstin");
/// The purchase-return counter's chosen distributor (DistributorPrefKeys::purchaseReturn).
inline const QString prnDistributorId = QStringLiteral("prndistributorId");
inline const QString prnDistributorName = QStringLiteral("prndistributorName");
inline const QString prnDistributorMobile = QStringLiteral("prndistributorMobile");
inline const QString prnDistributorGstin = QStringLiteral("prndistributorGstin");
}
