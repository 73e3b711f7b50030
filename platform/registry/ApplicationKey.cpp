/*
 * Holds the application key's path and resolves settings sections against it in the user's or the
 * machine's hive. The path is shared state behind a mutex and is read afresh on each call, so a
 * new path affects later opens, not keys already open.
 */
#include "platform/registry/ApplicationKey.h"

#include <QMutex>

namespace platform::registry {
namespace {

QMutex g_mutex;
QString g_path = QString::fromUtf16(kDefaultApplicationKey);

QString sectionPath(QStringView section)
{
    return applicationKeyPath() + u'\\' + section.toString();
}

} // namespace

QString applicationKeyPath()
{
    QMutexLocker lock(&g_mutex);
    return g_path;
}

void setApplicationKeyPath(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    g_path = normalizePath(path);
}

void resetApplicationKeyPath()
{
    setApplicationKeyPath(QString::fromUtf16(kDefaultApplicationKey));
}

std::optional<Key> openApplicationKeyForRead()
{
    const QString path = applicationKeyPath();
    if (auto user = Key::open(Hive::CurrentUser, path))
        return user;
    return Key::open(Hive::LocalMachine, path);
}

std::optional<Key> openApplicationSection(QStringView section)
{
    // The hive is already chosen here: a section missing from an existing user key gives nothing,
    // even if the machine has it.
    const auto key = openApplicationKeyForRead();
    return key ? key->openSubKey(section) : std::nullopt;
}

std::optional<Key> createUserSection(QStringView section)
{
    return Key::create(Hive::CurrentUser, sectionPath(section));
}

std::optional<Key> openMachineSection(QStringView section)
{
    return Key::open(Hive::LocalMachine, sectionPath(section));
}

} // namespace platform::registry
