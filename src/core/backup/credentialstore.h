#pragma once

#include "backup/drivecredentials.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

/// Where the cloud drive's credentials stay between runs, under the name
/// "google_credentials.json": the system keyring when one answers within a few seconds,
/// otherwise a file readable only by the user (0600, in a 0700 folder of the per-user
/// application data location). Each save writes the whole record and removes it from the
/// other store. A record that is missing, unreadable or malformed counts as none.
class CredentialStore
{
public:
    enum class Backend { Undecided, Keyring, File };

    static constexpr char recordName[] = "google_credentials.json";

    static CredentialStore &instance();

    QCoro::Task<std::optional<DriveCredentials>> load();
    /// Throws PosError when the record cannot be written (its text holds no credential).
    QCoro::Task<> save(DriveCredentials credentials);

    /// The file store's folder: the one set, else "<application data>/credentials".
    static QString folder();
    static void setFolder(const QString &folder);
    static QString filePath();

    /// Whether the keyring may be asked at all (tests of the file store switch it off); a
    /// change starts a new decision.
    void setKeyringAllowed(bool allowed);
    void setKeyringTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    /// The store chosen by the first load or save of the run.
    Backend backend() const { return m_backend; }

private:
    CredentialStore() = default;
    QCoro::Task<Backend> decide();

    Backend m_backend = Backend::Undecided;
    bool m_keyringAllowed = true;
    std::chrono::milliseconds m_timeout{3000};
};
