/*
 * The map is searched under the lock, but a file is read and converted outside it, so one slow
 * model does not hold up other loads. Only weak references are stored: the callers' pointers alone
 * keep a model alive.
 */
#include "platform/engine3d/ModelFileCache.h"

#include <QFile>
#include <QFileInfo>

namespace platform::engine3d {

PreparedModelPtr ModelFileCache::load(const QString& path)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [](const auto& entry) { return entry.second.model.expired(); });
        const auto it = m_entries.find(key);
        if (it != m_entries.end() && it->second.modified == modified && it->second.size == info.size())
            if (PreparedModelPtr model = it->second.model.lock())
                return model;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxModelFileSize)
        return nullptr;
    const QByteArray bytes = file.readAll();
    m3d::M3dModel model;
    if (file.error() != QFileDevice::NoError || !readModelBytes(bytes, model))
        return nullptr;
    PreparedModelPtr prepared = prepareModel(std::move(model));
    std::lock_guard lock(m_mutex);
    // The time was taken before the read, so a file whose time changes meanwhile no longer matches
    // and is read again.
    m_entries[key] = {modified, qint64(bytes.size()), prepared};
    return prepared;
}

}  // namespace platform::engine3d
