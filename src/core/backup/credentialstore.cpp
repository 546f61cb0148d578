/*
 * Keeps one credentials record in either the system keyring or a private file. Both load and save
 * first wait for decide, which picks the store and remembers it in m_backend until
 * setKeyringAllowed clears it. Keyring work goes through runKeyringJob, bounded by m_timeout; file
 * work goes through the small file functions. A save writes the chosen store first and clears the
 * other afterwards, so a failed write leaves the other store's copy in place.
 */
#include "backup/credentialstore.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QDBusReply>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char keyringService[] = "VelnoPos";

// Empty means that no folder was set, so setFolder with an empty text brings the default back.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

// One keyring job, given up after `timeout`: a keyring that does not answer is no keyring.
struct KeyringAnswer
{
    // Stays false on a timeout or a vanished job; `error` and `data` then say nothing, so callers
    // test this first.
    bool answered = false;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Takes over a job made with new and not yet started; a write job needs its data before this call.
// Auto-delete is off so that the result can still be read after the finished signal.
template<class Job>
QCoro::Task<KeyringAnswer> runKeyringJob(Job *job, std::chrono::milliseconds timeout)
{
    // The job may be destroyed during the wait; the guard is null then and the job is not touched
    // again.
    QPointer<Job> guard(job);
    // Never the library's plain-text fallback: without a keyring the record goes to our own
    // protected file instead.
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(CredentialStore::recordName));
    job->setAutoDelete(false);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    KeyringAnswer answer;
    if (finished && guard) {
        answer.answered = true;
        answer.error = guard->error();
        // Only the read job offers binaryData(), so the line is compiled for that type alone;
        // other jobs leave `data` empty.
        if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>)
            answer.data = guard->binaryData();
        guard->deleteLater();
    } else if (guard) {
        // A job still waiting on the bus goes away once it answers.
        guard->setAutoDelete(true);
    }
    co_return answer;
}

bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (bus.interface()->isServiceRegistered(name))
        return true;
    // A service that is not running still counts if the bus can start it on demand.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

std::optional<DriveCredentials> decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    try {
        return Json::fromText<DriveCredentials>(bytes);
    } catch (...) {
        return std::nullopt;
    }
}

QByteArray readFile()
{
    QFile file(CredentialStore::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Written whole: a temporary file created 0600 beside the record, synced, then renamed over it.
void writeFile(const QByteArray &bytes)
{
    const QString dir = CredentialStore::folder();
    if (!QDir().mkpath(dir))
        throw PosError(QStringLiteral("cannot create the folder ") + dir);
    // mkpath leaves the mode of an existing folder alone, so the mode is set separately at each
    // write.
    const QByteArray dirName = QFile::encodeName(dir);
    ::chmod(dirName.constData(), S_IRWXU);
    const QByteArray target = QFile::encodeName(CredentialStore::filePath());
    // Beside the target, so the rename stays on one file system and swaps the record in one step.
    // A leftover of an interrupted write is unlinked first, as O_EXCL would fail on it.
    const QByteArray temp = target + ".new";
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw PosError(QStringLiteral("cannot write the credential file: ") + QString::fromLocal8Bit(strerror(errno)));
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // One write may take only part: if 600 of 1000 bytes go out, the next call starts at 600 and
    // asks for 400. An interrupted call is repeated; another failure ends the loop, and the size
    // check below notices the shortfall.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The rename is reached only when all bytes are written and synced, so the old record stays
    // until the new one is complete.
    if (written != bytes.size() || !synced || ::rename(temp.constData(), target.constData()) != 0) {
        // Saved first because unlink may change errno.
        const int saved = errno;
        ::unlink(temp.constData());
        throw PosError(QStringLiteral("cannot write the credential file: ") + QString::fromLocal8Bit(strerror(saved)));
    }
}

void removeFile()
{
    // The result is ignored: having no file to remove is no error.
    QFile::remove(CredentialStore::filePath());
}
}

CredentialStore &CredentialStore::instance()
{
    static CredentialStore store;
    return store;
}

QString CredentialStore::folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/credentials");
}

void CredentialStore::setFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString CredentialStore::filePath()
{
    return folder() + u'/' + QString::fromLatin1(recordName);
}

void CredentialStore::setKeyringAllowed(bool allowed)
{
    m_keyringAllowed = allowed;
    m_backend = Backend::Undecided;
}

QCoro::Task<CredentialStore::Backend> CredentialStore::decide()
{
    if (m_backend != Backend::Undecided)
        co_return m_backend;
    Backend backend = Backend::File;
    if (m_keyringAllowed && secretServiceReachable()) {
        // The probe reads the record itself. EntryNotFound also proves a working keyring, as on a
        // first run; another error, or no answer within m_timeout, leaves the choice at File.
        auto *probe = new QKeychain::ReadPasswordJob(QString::fromLatin1(keyringService));
        auto asking = runKeyringJob(probe, m_timeout);
        const KeyringAnswer answer = co_await std::move(asking);
        if (answer.answered && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound))
            backend = Backend::Keyring;
    }
    m_backend = backend;
    co_return backend;
}

QCoro::Task<std::optional<DriveCredentials>> CredentialStore::load()
{
    auto deciding = decide();
    const Backend backend = co_await std::move(deciding);
    if (backend == Backend::Keyring) {
        auto *job = new QKeychain::ReadPasswordJob(QString::fromLatin1(keyringService));
        auto reading = runKeyringJob(job, m_timeout);
        const KeyringAnswer answer = co_await std::move(reading);
        if (answer.answered && answer.error == QKeychain::NoError)
            co_return decode(answer.data);
        co_return std::nullopt;
    }
    co_return decode(readFile());
}

QCoro::Task<> CredentialStore::save(DriveCredentials credentials)
{
    const QByteArray bytes = Json::toText(credentials);
    auto deciding = decide();
    const Backend backend = co_await std::move(deciding);
    if (backend == Backend::Keyring) {
        auto *job = new QKeychain::WritePasswordJob(QString::fromLatin1(keyringService));
        job->setBinaryData(bytes);
        auto writing = runKeyringJob(job, m_timeout);
        const KeyringAnswer answer = co_await std::move(writing);
        // There is no fallback to the file here: the store is already decided, so the caller
        // learns of the failure by the exception.
        if (!answer.answered || answer.error != QKeychain::NoError)
            throw PosError(QStringLiteral("the system keyring did not keep the credentials"));
        removeFile();
        co_return;
    }
    writeFile(bytes);
    // The keyring can be reachable although the file was chosen, for instance after a probe that
    // timed out. The deletion's answer is dropped, so its failure does not fail a save already on
    // disk.
    if (m_keyringAllowed && secretServiceReachable()) {
        auto *job = new QKeychain::DeletePasswordJob(QString::fromLatin1(keyringService));
        auto deleting = runKeyringJob(job, m_timeout);
        co_await std::move(deleting);
    }
}
