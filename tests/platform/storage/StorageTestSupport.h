#pragma once

#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QtEndian>
#include <QString>
#include <QStringList>

#include "platform/storage/CfbFormat.h"
#include "platform/storage/CfbReader.h"
#include "platform/storage/CfbWriter.h"
#include "platform/storage/Tree.h"

namespace storage_test {

using namespace platform::storage;

// A tree flattened to "A/B/stream" -> bytes; storages map to a null array.
using Flat = std::map<QString, QByteArray>;

inline void flatten(const StorageNode& node, const QString& prefix, Flat& out)
{
    for (const auto& [name, element] : node.children) {
        const QString path = prefix + name.toString();
        if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&element)) {
            out[path] = (*stream)->data.isNull() ? QByteArray("") : (*stream)->data;
        } else {
            out[path] = QByteArray();
            flatten(*std::get<std::shared_ptr<StorageNode>>(element), path + u'/', out);
        }
    }
}

inline Flat flatten(const StorageNode& root)
{
    Flat out;
    flatten(root, QString(), out);
    return out;
}

// Builds a tree from a flat listing (storages along the way are made).
inline std::shared_ptr<StorageNode> treeOf(const Flat& flat)
{
    auto root = std::make_shared<StorageNode>();
    for (const auto& [path, bytes] : flat) {
        const QStringList parts = path.split(u'/');
        StorageNode* node = root.get();
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const Element* child = node->find(parts[i]);
            if (!child) {
                node->add(parts[i], std::make_shared<StorageNode>());
                child = node->find(parts[i]);
            }
            node = std::get<std::shared_ptr<StorageNode>>(*child).get();
        }
        if (bytes.isNull()) {
            if (!node->find(parts.last()))
                node->add(parts.last(), std::make_shared<StorageNode>());
        } else {
            auto stream = std::make_shared<StreamNode>();
            stream->data = bytes;
            node->add(parts.last(), stream);
        }
    }
    return root;
}

inline QByteArray pattern(qsizetype size, int step)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * step) % 251);
    return bytes;
}

inline QByteArray imageOf(const Flat& flat)
{
    QByteArray image;
    writeCompoundFile(*treeOf(flat), image);
    return image;
}

// An empty stream is a non-null empty array.
inline QByteArray emptyStream() { return QByteArray(""); }

// The entries of an image's directory, in its order, up to the first unallocated one: the
// directory lies in one piece from its first sector on, with its unallocated entries last, as
// our writer puts it. Each is its offset in the image.
inline std::vector<qsizetype> directoryEntries(const QByteArray& image)
{
    std::vector<qsizetype> entries;
    const qsizetype directory =
        (qFromLittleEndian<std::uint32_t>(image.constData() + cfb::OffFirstDirectorySector) + 1) * qsizetype(512);
    for (qsizetype at = directory; at + qsizetype(cfb::DirectoryEntrySize) <= image.size(); at += cfb::DirectoryEntrySize) {
        if (image[at + cfb::OffEntryType] == cfb::Unallocated)
            break;
        entries.push_back(at);
    }
    return entries;
}

// A storage with elements in an image's directory.
struct DirectoryStorage {
    qsizetype offset = 0; // of its entry in the image
    QString name;
};

// The image's storages with elements, in the directory's order (see directoryEntries).
inline std::vector<DirectoryStorage> storagesWithElements(const QByteArray& image)
{
    std::vector<DirectoryStorage> found;
    for (const qsizetype at : directoryEntries(image)) {
        const char* entry = image.constData() + at;
        if (entry[cfb::OffEntryType] != cfb::StorageEntry ||
            qFromLittleEndian<std::uint32_t>(entry + cfb::OffEntryChild) == cfb::NoStream)
            continue;
        const int length = qFromLittleEndian<std::uint16_t>(entry + cfb::OffEntryNameLength) / 2 - 1;
        found.push_back({at, QString::fromUtf16(reinterpret_cast<const char16_t*>(entry + cfb::OffEntryName), length)});
    }
    return found;
}

// The image with the storage's elements linked to an entry beyond the directory.
inline QByteArray withBrokenStorage(QByteArray image, const DirectoryStorage& storage)
{
    qToLittleEndian<std::uint32_t>(0x00FFFFF0, image.data() + storage.offset + cfb::OffEntryChild);
    return image;
}

} // namespace storage_test

namespace storage_test {

// The listing with every storage along each path named too, as flatten()
// gives it.
inline Flat withStorages(const Flat& flat)
{
    Flat all = flat;
    for (const auto& [path, bytes] : flat) {
        for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1))
            all[path.left(slash)] = QByteArray();
    }
    return all;
}

// "" when the listings are equal, else the first difference, for short
// failure messages.
inline std::string firstDifference(const Flat& seen, const Flat& expected)
{
    for (const auto& [path, bytes] : expected) {
        const auto it = seen.find(path);
        if (it == seen.end())
            return "missing " + path.toStdString();
        if (it->second.isNull() != bytes.isNull())
            return "kind differs at " + path.toStdString();
        if (it->second != bytes)
            return "bytes differ at " + path.toStdString() + " (" + std::to_string(it->second.size()) + " vs " +
                   std::to_string(bytes.size()) + ")";
    }
    for (const auto& [path, bytes] : seen) {
        if (!expected.count(path))
            return "unexpected " + path.toStdString();
    }
    return {};
}

} // namespace storage_test
