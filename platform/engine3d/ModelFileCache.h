// Part model files read once: while any placement of a file's model is alive and the file
// keeps its size and modification time, loading the file again shares the prepared model
// (and so its meshes and their GPU buffers) instead of reading and converting it again.
#pragma once

#include "platform/engine3d/ModelImport.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <mutex>

namespace platform::engine3d {

// The largest model file the engine reads.
constexpr qint64 kMaxModelFileSize = qint64(1) << 30;

class ModelFileCache {
public:
    // The file's prepared model; null when it cannot be read or holds no part model.
    PreparedModelPtr load(const QString& path);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        std::weak_ptr<const PreparedModel> model;
    };
    std::mutex m_mutex;
    std::map<QString, Entry> m_entries;  // by the file's absolute path
};

}  // namespace platform::engine3d
