#include "platform/paths/ReplacingFile.h"
#include "platform/paths/FileErrorReason.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::paths {
namespace {

// Links followed before the target counts as a loop, as the system's own path lookup does.
constexpr int kMaxLinks = 40;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// An open-file-description lock over the whole file: held while its descriptor is open, let go
// when the process ends however it ends. It never blocks.
bool LockWhole(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the name in the folder still is the file open as `fd` (a sweeper may have removed it
// between its creation and its lock).
bool StillNamed(int fd, const QString& path)
{
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(Native(path).constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The names every writer of this file has given its temporary files, this one's and its
// predecessors' ("$CB" and four digits).
bool IsTemporaryName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.?\\$CB[0-9A-Fa-f]{1,16}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

// The target with its links followed; empty when they loop.
QString FollowLinks(const QString& target)
{
    QString path = QFileInfo(target).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return {};
}

QMutex& StateMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& JournalPath()
{
    static QString path;
    return path;
}

// Temporary files handed over to someone else, locked until the program ends.
std::vector<int>& HandedOver()
{
    static std::vector<int> locks;
    return locks;
}

// The journal opened and locked against the other programs that use it; -1 when none is kept.
int OpenJournal()
{
    QString path;
    {
        QMutexLocker locked(&StateMutex());
        path = JournalPath();
    }
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return -1;
    const int fd = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QStringList ReadJournal(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void WriteJournal(int fd, const QStringList& folders)
{
    const QByteArray bytes = folders.isEmpty() ? QByteArray() : (folders.join(QLatin1Char('\n')) + u'\n').toUtf8();
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0)
        (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
}

void NoteFolder(const QString& folder)
{
    const int fd = OpenJournal();
    if (fd < 0)
        return;
    const QStringList folders = ReadJournal(fd);
    if (!folders.contains(folder))
        WriteJournal(fd, folders + QStringList{folder});
    ::close(fd);
}

bool HoldsTemporaries(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(names.begin(), names.end(), IsTemporaryName);
}

} // namespace

ReplacingFile::ReplacingFile(const QString& target, const QString& prefix) : m_target(target), m_prefix(prefix) {}

ReplacingFile::~ReplacingFile() { Release(); }

void ReplacingFile::Release()
{
    m_file.reset();
    if (m_lock < 0)
        return;
    // Still locked, so still ours to remove.
    if (!m_inPlace)
        ::unlink(Native(m_temporary).constData());
    ::close(m_lock);
    m_lock = -1;
}

bool ReplacingFile::OpenWriting(int fd)
{
    const int writing = ::dup(fd);
    auto file = std::make_unique<QFile>();
    if (writing < 0 || !file->open(writing, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        if (writing >= 0)
            ::close(writing);
        return Fail(FileErrorReason(error));
    }
    m_lock = fd;
    m_file = std::move(file);
    return true;
}

bool ReplacingFile::Fail(const QString& reason)
{
    m_error = reason;
    return false;
}

bool ReplacingFile::Open()
{
    Release();
    m_final = FollowLinks(m_target);
    if (m_final.isEmpty())
        return Fail(FileErrorReason(ELOOP));
    const QString folder = QFileInfo(m_final).absolutePath();
    RemoveStaleTemporaries(folder);
    NoteFolder(folder);

    struct stat old{};
    const bool exists = ::stat(Native(m_final).constData(), &old) == 0;
    const bool replacing = exists && S_ISREG(old.st_mode);
    m_keptMode = -1;
    // A device or a pipe is written where it is: a file renamed over it would take its place.
    m_special = exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode);
    m_inPlace = m_special || (replacing && IsTemporaryName(QFileInfo(m_final).fileName()));
    if (m_inPlace) {
        // Another writer's temporary file (a library that writes where a save put it): that
        // writer renames it over its target when complete, and its lock covers it only while it
        // stays the same file. It is written in place.
        m_temporary = m_final;
        const int fd = ::open(Native(m_final).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return Fail(FileErrorReason(errno));
        if (!OpenWriting(fd)) {
            ::close(fd);
            return false;
        }
        return true;
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        // An ASCII name: writers that take narrow paths (the 3D engine) can open it whatever the
        // target's name holds.
        const QString path = QDir(folder).filePath(
            m_prefix + QString::number(QRandomGenerator::global()->generate(), 16).toUpper().rightJustified(8, u'0') +
            QStringLiteral(".tmp"));
        // A file that replaces another is nobody else's to read while it is written: it takes
        // the old one's permissions when complete.
        const int fd = ::open(Native(path).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(FileErrorReason(errno));
        }
        if (!LockWhole(fd) || !StillNamed(fd, path)) {
            // A sweep took this one as stale: another name.
            ::close(fd);
            continue;
        }
        m_keptMode = replacing ? int(old.st_mode & 0777) : -1;
        m_keptGroup = old.st_gid;
        if (!OpenWriting(fd)) {
            ::unlink(Native(path).constData());
            ::close(fd);
            return false;
        }
        m_temporary = path;
        return true;
    }
    return Fail(FileErrorReason(EEXIST));
}

bool ReplacingFile::Commit()
{
    if (m_lock < 0)
        return false;
    if (m_file->isOpen()) {
        errno = 0;
        const bool flushed = m_file->flush();
        const int error = errno;
        m_file->close();
        if (!flushed || m_file->error() != QFileDevice::NoError)
            return Fail(FileErrorReason(error));
    }
    // The file takes what the user gave the one it replaces: its permissions, and its group where
    // the user may give it (one of the user's own groups).
    if (m_keptMode >= 0) {
        ::fchmod(m_lock, mode_t(m_keptMode));
        if (gid_t(m_keptGroup) != ::getegid())
            (void)!::fchown(m_lock, uid_t(-1), gid_t(m_keptGroup));
    }
    if (::fsync(m_lock) != 0 && !(m_special && errno == EINVAL))
        return Fail(FileErrorReason(errno));
    // The file replaced is held until it is renamed over, so that its blocks are freed when it is
    // let go (on a thread of its own) rather than in the rename.
    const int replaced = m_inPlace || m_keptMode < 0 ? -1 : ::open(Native(m_final).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (!m_inPlace && std::rename(Native(m_temporary).constData(), Native(m_final).constData()) != 0) {
        const int error = errno;
        if (replaced >= 0)
            ::close(replaced);
        return Fail(FileErrorReason(error));
    }
    if (replaced >= 0)
        CloseReleasing(replaced);
    // The file is the target now: the lock goes, and nothing is left to remove.
    ::close(m_lock);
    m_lock = -1;
    m_file.reset();
    // The rename is durable only once the folder is written.
    SyncFolder(QFileInfo(m_final).absolutePath());
    return true;
}

void ReplacingFile::HandOver()
{
    if (m_lock < 0 || m_inPlace)
        return;
    m_file.reset();
    QMutexLocker locked(&StateMutex());
    HandedOver().push_back(m_lock);
    m_lock = -1;
}

bool WriteFileReplacing(const QString& target, QByteArrayView bytes, QString* error)
{
    ReplacingFile file(target);
    QString failure;
    errno = 0;
    if (!file.Open())
        failure = file.ErrorString();
    else if (file.File().write(bytes.data(), bytes.size()) != bytes.size())
        failure = FileErrorReason(errno);
    else if (!file.Commit())
        failure = file.ErrorString();
    else
        return true;
    if (error)
        *error = failure;
    return false;
}

void RemoveStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsTemporaryName(name))
            continue;
        const QString path = dir.filePath(name);
        // A file this user may not write is not this user's to remove.
        const int fd = ::open(Native(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The lock is held while removing, so a writer that starts on this name meanwhile sees it
        // gone and takes another.
        if (LockWhole(fd) && StillNamed(fd, path))
            ::unlink(Native(path).constData());
        ::close(fd);
    }
}

void CloseReleasing(int fd)
{
    if (fd < 0)
        return;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0 && info.st_size > 0) {
        try {
            std::thread([fd] { ::close(fd); }).detach();
            return;
        } catch (const std::system_error&) {
        }
    }
    ::close(fd);
}

void SetSaveJournal(const QString& path)
{
    QMutexLocker locked(&StateMutex());
    JournalPath() = path;
}

void RemoveStaleTemporariesOfPastSaves()
{
    const int fd = OpenJournal();
    if (fd < 0)
        return;
    QStringList kept;
    for (const QString& folder : ReadJournal(fd)) {
        RemoveStaleTemporaries(folder);
        if (HoldsTemporaries(folder))
            kept.append(folder);
    }
    WriteJournal(fd, kept);
    ::close(fd);
}

} // namespace platform::paths
