#include "app/journal_store.h"

#include "app/native_path.h"

#include "core/document/journal_replay.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr auto kRecoveryFolderName = "crash-recovery";
constexpr auto kJournalExtension = ".journal";
constexpr auto kLockSuffix = ".lock";
constexpr int kTimestampDigits = 13;
constexpr int kDecimal = 10;

struct JournalEntry {
    fs::path path;
    std::uintmax_t size = 0;
};

// The regular "*.journal" files of a folder (links followed) whose size can be
// read, in listing order. A listing error ends the list with what was found.
std::vector<JournalEntry> listJournals(const fs::path& folder)
{
    std::vector<JournalEntry> journals;
    if (folder.empty())
        return journals;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const fs::path& path = it->path();
        if (!it->is_regular_file(entryError) || path.extension() != kJournalExtension)
            continue;
        const std::uintmax_t size = fs::file_size(path, entryError);
        if (!entryError)
            journals.push_back({path, size});
    }
    return journals;
}

// A lock file records the process that wrote it. When a crashed run's process id
// has since been given to this very process, Qt takes the owner for alive and the
// journal would never be offered again. A lock naming us that this process does
// not hold itself (its native lock is free, which the removal checks) is stale.
void takeOverOwnStaleLock(QLockFile& lock)
{
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (lock.getLockInfo(&pid, &hostName, &appName) && pid == QCoreApplication::applicationPid() &&
        hostName == QSysInfo::machineHostName())
        lock.removeStaleLockFile();
}

// A journal without a lock file is held by no running instance. Only a lock file
// that exists needs the lock taken, to tell a live owner from one that is gone:
// taking a lock writes a file and forces it to the disk, which for the thousand
// journals a long-used editor may collect costs seconds at every start.
bool heldByAnotherInstance(const fs::path& journal)
{
    std::error_code error;
    if (!fs::exists(journalLockPath(journal), error) && !error)
        return false;
    return lockJournal(journal) == nullptr;
}

}  // namespace

fs::path recoveryDirectory()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty())
        return {};
    const QString folder = QDir(location).filePath(QString::fromLatin1(kRecoveryFolderName));
    if (!QDir().mkpath(folder))
        return {};
    return toNativePath(folder);
}

fs::path newJournalPath()
{
    const fs::path folder = recoveryDirectory();
    if (folder.empty())
        return {};
    const QString name =
        QStringLiteral("%1-%2%3")
            .arg(QDateTime::currentMSecsSinceEpoch(), kTimestampDigits, kDecimal, QLatin1Char('0'))
            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QString::fromLatin1(kJournalExtension));
    return folder / toNativePath(name);
}

fs::path journalLockPath(const fs::path& journal)
{
    fs::path lockPath = journal;
    lockPath += kLockSuffix;
    return lockPath;
}

std::unique_ptr<QLockFile> lockJournal(const fs::path& journal)
{
    if (journal.empty())
        return nullptr;
    auto lock = std::make_unique<QLockFile>(qstringFromPath(journalLockPath(journal)));
    lock->setStaleLockTime(0);
    takeOverOwnStaleLock(*lock);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

std::optional<std::int64_t> journalTimestamp(const fs::path& journal)
{
    const QString stem = qstringFromPath(journal.stem());
    if (stem.size() < kTimestampDigits + 2 || stem.at(kTimestampDigits) != QLatin1Char('-'))
        return std::nullopt;
    bool ok = false;
    const qint64 milliseconds = stem.left(kTimestampDigits).toLongLong(&ok, kDecimal);
    if (!ok)
        return std::nullopt;
    return milliseconds;
}

bool journalOrderLess(const fs::path& a, const fs::path& b)
{
    const auto timeA = journalTimestamp(a);
    const auto timeB = journalTimestamp(b);
    if (timeA.has_value() != timeB.has_value())
        return !timeA.has_value();
    if (timeA && *timeA != *timeB)
        return *timeA < *timeB;
    return a.native() < b.native();
}

void sweepEmptyJournals()
{
    for (const JournalEntry& entry : listJournals(recoveryDirectory())) {
        if (entry.size != 0)
            continue;
        if (auto lock = lockJournal(entry.path))
            discardLockedJournal(entry.path, std::move(lock));
    }
}

std::vector<fs::path> scanRecoverableJournals()
{
    std::vector<fs::path> journals;
    for (const JournalEntry& entry : listJournals(recoveryDirectory())) {
        if (entry.size != 0 && !heldByAnotherInstance(entry.path))
            journals.push_back(entry.path);
    }
    std::sort(journals.begin(), journals.end(), journalOrderLess);
    return journals;
}

bool discardJournal(const fs::path& journal)
{
    auto lock = lockJournal(journal);
    if (!lock)
        return false;
    return discardLockedJournal(journal, std::move(lock));
}

bool discardLockedJournal(const fs::path& journal, std::unique_ptr<QLockFile> lock)
{
    std::error_code error;
    fs::remove(journal, error);
    const bool removed = !error;
    // A journal that stays will be replayed again, and then needs its copy of the
    // source as it was loaded.
    if (removed)
        fs::remove(core::journalSourceCopyPath(journal), error);
    lock.reset();
    return removed;
}

}  // namespace app
