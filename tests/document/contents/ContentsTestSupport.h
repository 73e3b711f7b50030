// What the contents tests share: stored forms written into a fresh image of a chosen version and
// read back, the bytes of one stream, and an XML writer that keeps the tree it is given.
#pragma once

#include "core/ModelServices.h"
#include "core/persist/CCompoundStorage.h"
#include "platform/storage/MemoryBlock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

namespace contentstest {

using BlockPtr = std::shared_ptr<platform::storage::MemoryBlock>;

// A fresh image of the version, written by `write` at its root.
inline BlockPtr WriteImage(int version, const std::function<void(CCompoundStorage&)>& write)
{
    BlockPtr block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage writer;
    EXPECT_TRUE(writer.CreateOnHGlobal(block));
    writer.m_version = version;
    write(writer);
    writer.Close();
    return block;
}

// Runs `read` at the root of the image, read as the version.
inline void ReadImage(const BlockPtr& block, int version, const std::function<void(CCompoundStorage&)>& read)
{
    CCompoundStorage reader;
    ASSERT_TRUE(reader.OpenOnHGlobal(block));
    reader.m_version = version;
    read(reader);
    reader.Close();
}

// The bytes of the stream at the path (storages, then the stream); empty when it is missing.
inline QByteArray StreamBytes(const BlockPtr& block, const QStringList& path)
{
    QByteArray bytes;
    ReadImage(block, 0, [&](CCompoundStorage& image) {
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            if (!image.OpenStorage(path[i]))
                return;
        if (!image.OpenStream(path.back()))
            return;
        image.m_stream->ReadBytes(image.m_stream->Size(), bytes);
    });
    return bytes;
}

// Whether the element (storage or stream) at the path exists.
inline bool Exists(const BlockPtr& block, const QStringList& path)
{
    bool found = false;
    ReadImage(block, 0, [&](CCompoundStorage& image) {
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            if (!image.OpenStorage(path[i]))
                return;
        found = image.StorageExists(path.back()) || image.OpenStream(path.back());
    });
    return found;
}

// Little-endian pieces of expected stream bytes.
inline QByteArray U16(std::uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }
inline QByteArray U32(std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
inline QByteArray U64(std::uint64_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); }
inline QByteArray F64(double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); }
// A stored UTF-16 text: its length in code units, then the code units.
inline QByteArray Utf16(const QString& text)
{
    return U32(std::uint32_t(text.size()))
           + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
// A stored ANSI text: its length in bytes, then the bytes.
inline QByteArray Ansi(const QByteArray& bytes) { return U32(std::uint32_t(bytes.size())) + bytes; }

// Keeps the elements and attributes it is given as lines "path name=value ...".
class RecordingXml : public IXmlWriter
{
public:
    struct Element : IXmlElement
    {
        QString path;
        QStringList attributes;
    };

    XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) override
    {
        auto element = std::make_shared<Element>();
        const auto* above = dynamic_cast<const Element*>(parent.get());
        element->path = above ? above->path + u'/' + name : name;
        elements.push_back(element);
        return element;
    }
    void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) override
    {
        static_cast<Element&>(*element).attributes << name + u'=' + value;
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (const auto& element : elements)
            lines << (element->path + u' ' + element->attributes.join(u' ')).trimmed();
        return lines;
    }

    std::vector<std::shared_ptr<Element>> elements;
};

} // namespace contentstest
