/*
 * Stores preferences in an INI file through QSettings, or in the map m_memory whenever m_file is
 * null. The typed getters and contains() read through raw() and the typed setters save through
 * write(), so the backing store is chosen there and in remove() and clear(). A change to the file
 * is followed by sync(), which writes it out at once instead of leaving it for QSettings to write
 * later.
 */
#include "preferences.h"

#include "apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// The function-local static is built on first use, and the returned reference lets instance() fill
// and reset() empty the same pointer.
std::unique_ptr<Preferences> &shared()
{
    static std::unique_ptr<Preferences> prefs;
    return prefs;
}

// The last bill's checkout reply is stored under the empty key, which QSettings refuses (and
// whose removal would clear the whole file), so it is filed under a name of its own.
QString storageKey(const QString &key)
{
    return key.isEmpty() ? QStringLiteral("__empty_key__") : key;
}
}

Preferences &Preferences::instance()
{
    if (!shared())
        shared() = std::make_unique<Preferences>(AppPaths::preferencesFile());
    return *shared();
}

// Destroys the store, so a reference obtained from instance() before this call dangles.
void Preferences::reset()
{
    shared().reset();
}

Preferences::Preferences(const QString &file)
{
    // With an empty path or a folder that cannot be made, m_file stays null and the store lives in
    // memory.
    if (!file.isEmpty() && QDir().mkpath(QFileInfo(file).absolutePath())) {
        m_file = std::make_unique<QSettings>(file, QSettings::IniFormat);
        // Reading the file now lets status() show an access or format error before the first
        // preference is asked for.
        m_file->sync();
        if (m_file->status() != QSettings::NoError)
            m_file.reset();
    }
}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares it.
Preferences::~Preferences() = default;

void Preferences::useMemoryStore()
{
    m_file.reset();
    m_memory.clear();
}

std::optional<QVariant> Preferences::raw(const QString &key) const
{
    if (m_file) {
        if (!m_file->contains(storageKey(key)))
            return std::nullopt;
        return m_file->value(storageKey(key));
    }
    auto it = m_memory.constFind(key);
    if (it == m_memory.cend())
        return std::nullopt;
    return *it;
}

void Preferences::write(const QString &key, const QVariant &value)
{
    if (m_file) {
        m_file->setValue(storageKey(key), value);
        m_file->sync();
    } else {
        m_memory.insert(key, value);
    }
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    auto v = raw(key);
    if (!v)
        return std::nullopt;
    return v->toString();
}

QString Preferences::getString(const QString &key, const QString &absent) const
{
    return getString(key).value_or(absent);
}

void Preferences::setString(const QString &key, const QString &value)
{
    write(key, value);
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    auto v = raw(key);
    if (!v)
        return std::nullopt;
    // An INI file can give the value back as text; QVariant turns "true" and "false" into the
    // matching booleans.
    return v->toBool();
}

bool Preferences::getBool(const QString &key, bool absent) const
{
    return getBool(key).value_or(absent);
}

void Preferences::setBool(const QString &key, bool value)
{
    write(key, value);
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    auto v = raw(key);
    if (!v)
        return std::nullopt;
    return v->toStringList();
}

void Preferences::setStringList(const QString &key, const QStringList &value)
{
    write(key, value);
}

bool Preferences::contains(const QString &key) const
{
    return raw(key).has_value();
}

void Preferences::remove(const QString &key)
{
    if (m_file) {
        m_file->remove(storageKey(key));
        m_file->sync();
    } else {
        m_memory.remove(key);
    }
}

void Preferences::clear()
{
    if (m_file) {
        m_file->clear();
        m_file->sync();
    } else {
        m_memory.clear();
    }
}
