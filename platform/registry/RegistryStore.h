#pragma once

#include "platform/registry/RegistryText.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

namespace platform::registry {

enum class Hive {
    CurrentUser,  // the user's settings: $XDG_CONFIG_HOME/tessaro/registry.ini
    LocalMachine, // the installation's defaults: registry.ini in the program's data folder
};

// Where the machine store lives; empty (the default) means beside the executable.
void setMachineDataFolder(const QString &folder);
QString storeFilePath(Hive hive);

// One store file, read when it changed on disk and rewritten whole on every
// change through a temporary file that replaces it. Changes from several
// processes are serialised by a lock file beside the store.
class RegistryStore
{
public:
    // Larger store files are not read (every key is then missing) and never overwritten.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // The store of the hive at its current location.
    static RegistryStore &of(Hive hive);

    // Runs a read-only look at the current tree.
    template <typename R>
    R read(const std::function<R(const KeyTree &)> &look)
    {
        QMutexLocker lock(&m_mutex);
        refresh();
        return look(m_tree);
    }

    // Applies a change and saves the store. The change returns false when it
    // changed nothing; the result is false as well when the store could not be saved.
    bool write(const std::function<bool(KeyTree &)> &change);

private:
    explicit RegistryStore(QString path) : m_path(std::move(path)) {}
    void refresh();
    bool save();

    QString m_path;
    QMutex m_mutex;
    KeyTree m_tree;
    bool m_readable = true;
    std::optional<std::pair<QDateTime, qint64>> m_stamp; // of the file last read or written
};

} // namespace platform::registry
