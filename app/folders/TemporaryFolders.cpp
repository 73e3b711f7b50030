/*
 * Sets up the user's temporary folders and removes them when the last instance ends. The
 * constructor settles the base folder, takes this instance's lock and makes the work and
 * extraction folders; when no base can be made all paths stay empty. CountInstances tries the lock
 * files to see who is running, and the deletion relies on that count.
 */
#include "app/folders/TemporaryFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPrivate(const QString& folder)
{
    // lstat does not follow symbolic links, so a link under this name is refused even when it
    // leads to a private folder.
    struct stat st;
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString MakePrivateBase(const QString& systemTemp)
{
    const QString named = QDir(systemTemp).filePath(QStringLiteral("tessaro-%1").arg(::getuid()));
    ::mkdir(QFile::encodeName(named).constData(), 0700);
    // The result of mkdir is not needed: the folder may be there from an earlier run, and this
    // test decides either way.
    if (IsPrivate(named))
        return named;
    // Someone else holds the name: a private folder of a random name instead.
    QByteArray pattern = QFile::encodeName(QDir(systemTemp).filePath(QStringLiteral("tessaro-XXXXXX")));
    // mkdtemp replaces the X characters in the pattern itself, so the pattern then holds the real
    // name.
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
}

void DeleteFilesAndFolder(const QString& folder)
{
    // QDir takes an empty path as the current directory, whose files would then be deleted.
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        QFile::remove(path);
    }
    QDir().rmdir(folder);
}

} // namespace

TemporaryFolders::TemporaryFolders(const QString& systemTemp, const QString& prefix)
{
    m_base = MakePrivateBase(systemTemp);
    if (m_base.isEmpty())
        return;
    QDir base(m_base);
    base.mkdir(QStringLiteral("instances"));
    m_instance = std::make_unique<QLockFile>(
        base.filePath(QStringLiteral("instances/%1.lock").arg(QCoreApplication::applicationPid())));
    // The lock is held for as long as the program runs, so its age must not make it look stale.
    m_instance->setStaleLockTime(0);
    m_instance->tryLock(0);
    m_work = base.filePath(prefix);
    m_extraction = QDir(m_work).filePath(QStringLiteral("~extr"));
    QDir().mkpath(m_extraction);
}

TemporaryFolders::~TemporaryFolders() = default;

int TemporaryFolders::CountInstances() const
{
    if (m_base.isEmpty())
        return 1;
    int count = 0;
    const QDir instances(QDir(m_base).filePath(QStringLiteral("instances")));
    for (const QString& name : instances.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        const QString path = instances.filePath(name);
        // Our own lock is counted by name, since trying to take it again would tell nothing about
        // other instances.
        if (m_instance && m_instance->isLocked() && path == m_instance->fileName()) {
            ++count;
            continue;
        }
        // A lock that can be taken belongs to an instance that has ended.
        QLockFile other(path);
        other.setStaleLockTime(0);
        if (other.tryLock(0))
            other.unlock();
        else
            ++count;
    }
    return std::max(count, 1);
}

void TemporaryFolders::DeleteTemporaryFolders()
{
    if (CountInstances() > 1)
        return;
    // The extraction folder lies inside the work folder and must go first, because rmdir removes
    // only empty folders.
    DeleteFilesAndFolder(m_extraction);
    DeleteFilesAndFolder(m_work);
}
