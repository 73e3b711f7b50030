#pragma once

#include <map>
#include <string>

#include <QByteArray>
#include <QString>
#include <QStringList>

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
