/*
 * Keeps a parsed copy of each store file in memory and brings it up to date before it is used.
 * refresh compares the file's time and size with the last stamp and parses again only when they
 * differ. write takes the mutex, then the lock file, refreshes, changes a copy of the tree and
 * saves it, going back to the old tree if saving fails.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/paths/ReplacingFile.h"
#include "platform/text/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <memory>

namespace platform::registry {
namespace {

QMutex g_storesMutex;
QString g_machineFolder;

QString executableFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

std::optional<std::pair<QDateTime, qint64>> stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return std::make_pair(info.lastModified(), info.size());
}

} // namespace

void setMachineDataFolder(const QString &folder)
{
    QMutexLocker lock(&g_storesMutex);
    g_machineFolder = folder;
}

QString storeFilePath(Hive hive)
{
    if (hive == Hive::CurrentUser) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is ignored like an empty one.
        if (config.isEmpty() || !QDir::isAbsolutePath(config))
            config = QDir::homePath() + QStringLiteral("/.config");
        return config + QStringLiteral("/tessaro/registry.ini");
    }
    QMutexLocker lock(&g_storesMutex);
    const QString folder = g_machineFolder.isEmpty() ? executableFolder() : g_machineFolder;
    return folder + QStringLiteral("/registry.ini");
}

RegistryStore &RegistryStore::of(Hive hive)
{
    // One store per file for the life of the process, so that a location changed
    // by a test or by the caller finds its own store.
    static std::map<QString, std::unique_ptr<RegistryStore>> stores;
    // The path comes first because storeFilePath locks g_storesMutex itself for the machine hive,
    // and the mutex is not recursive.
    const QString path = storeFilePath(hive);
    QMutexLocker lock(&g_storesMutex);
    auto &store = stores[path];
    if (!store)
        store.reset(new RegistryStore(path));
    return *store;
}

void RegistryStore::refresh()
{
    const auto stamp = stampOf(m_path);
    if (stamp == m_stamp)
        return;
    // Stamping before the read means a failed read is not tried again until the file changes.
    m_stamp = stamp;
    m_tree.clear();
    m_readable = true;
    // A missing file is an empty, readable store, so the first write can create it.
    if (!stamp)
        return;
    QFile file(m_path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || text::readBounded(file, kMaxFileSize, bytes) != text::BoundedRead::Ok) {
        m_readable = false;
        return;
    }
    m_tree = parseRegistryText(QString::fromUtf8(bytes));
}

bool RegistryStore::write(const std::function<bool(KeyTree &)> &change)
{
    QMutexLocker lock(&m_mutex);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QLockFile fileLock(m_path + QStringLiteral(".lock"));
    fileLock.setStaleLockTime(30000);
    if (!fileLock.tryLock(5000))
        return false;
    // Rereading under the lock file brings in what another process saved, which the rewrite would
    // otherwise lose.
    refresh();
    if (!m_readable)
        return false;
    // The change works on a copy, so one that returns false leaves the tree in memory untouched.
    KeyTree changed = m_tree;
    if (!change(changed))
        return false;
    std::swap(m_tree, changed);
    if (save())
        return true;
    std::swap(m_tree, changed); // the file still holds the old tree
    return false;
}

bool RegistryStore::save()
{
    const QByteArray bytes = formatRegistryText(m_tree).toUtf8();
    if (!platform::paths::WriteFileReplacing(m_path, bytes))
        return false;
    // Taking the new stamp keeps the next refresh from parsing our own write again.
    m_stamp = stampOf(m_path);
    return true;
}

} // namespace platform::registry
