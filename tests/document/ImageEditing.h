// Reaching into a saved layout's compound image: reading, adding, cutting and removing the
// streams below its document storage, as a damaged or foreign file would hold them.
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <functional>
#include <memory>

namespace doctest {

using platform::storage::Storage;
using platform::storage::Stream;

constexpr platform::storage::Mode kCreate =
    platform::storage::StgmReadWrite | platform::storage::StgmShareExclusive | platform::storage::StgmCreate;
constexpr platform::storage::Mode kOpen = platform::storage::StgmRead | platform::storage::StgmShareExclusive;
constexpr platform::storage::Mode kWrite = platform::storage::StgmReadWrite | platform::storage::StgmShareExclusive;

// The layout's file bytes split into version and image, changed by edit and joined again.
inline QByteArray EditImage(const QByteArray& file, const std::function<void(Storage& corbelDoc)>& edit)
{
    std::int32_t version = 0, length = 0;
    std::memcpy(&version, file.constData(), 4);
    std::memcpy(&length, file.constData() + 4, 4);
    auto block = platform::storage::MemoryBlock::fromBytes(file.mid(8, length));
    CCompoundStorage image;
    EXPECT_TRUE(image.OpenOnHGlobal(block));
    image.m_version = version;
    EXPECT_TRUE(image.OpenStorage(u"CorbelDoc"));
    edit(*image.m_current);
    image.LeaveStorage();
    image.Close();
    const QByteArray bytes = block->bytes();
    const std::int32_t newLength = std::int32_t(bytes.size());
    return file.left(4) + QByteArray(reinterpret_cast<const char*>(&newLength), 4) + bytes;
}

inline void AddStream(Storage& storage, const QString& name, const QByteArray& bytes)
{
    std::shared_ptr<Stream> stream;
    ASSERT_EQ(storage.CreateStream(name, kCreate, stream), 0);
    ASSERT_EQ(stream->Write(bytes.constData(), std::uint32_t(bytes.size())), 0);
}

// Calls reach with the storage that holds the last element of the path below "CorbelDoc";
// false when a storage on the way is missing.
inline bool AtPath(Storage& corbelDoc, const QStringList& path, platform::storage::Mode mode,
                   const std::function<void(Storage& parent, const QString& leaf)>& reach)
{
    std::shared_ptr<Storage> storage(&corbelDoc, [](Storage*) {});
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        std::shared_ptr<Storage> child;
        if (storage->OpenStorage(path[i], mode, child) != 0)
            return false;
        storage = child;
    }
    reach(*storage, path.back());
    return true;
}

// The stream at the path below "CorbelDoc"; empty when missing.
inline QByteArray StreamAt(const QByteArray& file, const QStringList& path)
{
    QByteArray found;
    EditImage(file, [&](Storage& corbelDoc) {
        AtPath(corbelDoc, path, kOpen, [&](Storage& parent, const QString& leaf) {
            std::shared_ptr<Stream> stream;
            if (parent.OpenStream(leaf, kOpen, stream) != 0)
                return;
            found.resize(qsizetype(stream->Size()));
            stream->Read(found.data(), std::uint32_t(found.size()));
        });
    });
    return found;
}

// Every stream path below "CorbelDoc", for the message of a path that is not there.
inline QStringList StreamPaths(Storage& storage, const QString& prefix = {})
{
    QStringList paths;
    for (const platform::storage::ElementInfo& element : storage.EnumElements()) {
        const QString path = prefix.isEmpty() ? element.name : prefix + u'/' + element.name;
        std::shared_ptr<Storage> child;
        if (!element.isStorage)
            paths << path;
        else if (storage.OpenStorage(element.name, kOpen, child) == 0)
            paths << StreamPaths(*child, path);
    }
    return paths;
}

// The file with the stream at the path cut to its first `keep` bytes.
inline QByteArray CutStream(const QByteArray& file, const QStringList& path, std::uint64_t keep)
{
    return EditImage(file, [&](Storage& corbelDoc) {
        EXPECT_TRUE(AtPath(corbelDoc, path, kWrite, [&](Storage& parent, const QString& leaf) {
            std::shared_ptr<Stream> stream;
            ASSERT_EQ(parent.OpenStream(leaf, kWrite, stream), 0) << leaf.toStdString();
            ASSERT_LT(keep, stream->Size()) << leaf.toStdString();
            ASSERT_EQ(stream->SetSize(keep), 0);
        })) << path.join(u'/').toStdString() << " is not among " << StreamPaths(corbelDoc).join(u' ').toStdString();
    });
}

// The file without the element (stream or storage) at the path.
inline QByteArray RemoveElement(const QByteArray& file, const QStringList& path)
{
    return EditImage(file, [&](Storage& corbelDoc) {
        EXPECT_TRUE(AtPath(corbelDoc, path, kWrite, [&](Storage& parent, const QString& leaf) {
            ASSERT_EQ(parent.DestroyElement(leaf), 0) << leaf.toStdString();
        })) << path.join(u'/').toStdString() << " is not among " << StreamPaths(corbelDoc).join(u' ').toStdString();
    });
}

} // namespace doctest
