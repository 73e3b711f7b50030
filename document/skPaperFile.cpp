// Drawing-frame template files: the archive's signature, the version, a reserved word and the
// frame as a compound image holding the storage "Paper"; version-2 files keep the older body.
#include "document/skPaper.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemArchive.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/storage/MemoryBlock.h"

#include <QFile>

#include <array>
#include <cmath>

namespace {

constexpr double kFileVersion = 10.0;
constexpr double kOldLayoutVersion = 2.0;
constexpr double kFirstImageVersion = 3.0;
// The frame layer of old files took other numbers: old layer -> layer.
constexpr std::array<std::int32_t, 12> kOldLayers{0, 2, 4, 5, 6, 7, 8, 8, 10, 11, 12, 13};
constexpr std::int32_t kOldLayerBeyond = 5;

void RemapOldLayers(skPrimitiveList& frame)
{
    frame.ForEach([](skPrimitive* object) {
        const std::int32_t old = object->m_layer;
        object->m_layer = old >= 0 && old < std::int32_t(kOldLayers.size()) ? kOldLayers[old] : kOldLayerBeyond;
        if (object->m_layer == 0)
            object->m_layer = skPaper::kFrameLayer;
    });
}

void Refused()
{
    DocumentMessages::Report(DocumentMessages::NotFrameFile);
}

} // namespace

QByteArray skPaper::FrameFileBytes()
{
    CCompoundStorage storage;
    storage.m_version = 0; // the image carries no document version: its texts are ANSI
    auto block = platform::storage::MemoryBlock::allocate(0);
    if (!storage.CreateOnHGlobal(block) || !LoadSaveOle(storage, true))
        return {};
    storage.m_root->Commit();
    const std::uint32_t size = storage.GetSize();
    if (size > std::uint32_t(INT32_MAX) || qsizetype(size) > block->size())
        return {};
    const QByteArray image = block->bytes().left(qsizetype(size));
    storage.Close();
    return StoreToBytes([&](CArchive& ar) {
        ar << skPaper::kSignature << kFileVersion << std::int32_t(0) << std::int32_t(image.size());
        ar.Write(image.constData(), image.size());
    });
}

bool skPaper::SaveFrameFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = FrameFileBytes();
    if (bytes.isEmpty() || !platform::paths::WriteFileReplacing(path, bytes)) {
        DocumentMessages::Report(DocumentMessages::FrameFileFailed);
        return false;
    }
    return true;
}

bool skPaper::ReadFrameBytes(const QByteArray& bytes, bool& frameRead)
{
    frameRead = false;
    QString signature;
    double version = 0.0;
    QByteArray image;
    const bool read = LoadFromBytes(bytes, [&](CArchive& ar) {
        std::int32_t reserved = 0;
        ar >> signature;
        if (signature != skPaper::kSignature)
            return;
        ar >> version >> reserved;
        if (!(version >= kFirstImageVersion))
            return;
        std::int32_t size = 0;
        ar >> size;
        // The size comes from the file: it must fit what the file still holds.
        if (size <= 0 || qint64(size) > ar.GetFile()->GetLength() - ar.GetFile()->GetPosition())
            throw CArchiveException(CArchiveException::endOfFile);
        image = ar.ReadBytes(std::uint64_t(size));
    });
    if (!read || signature != skPaper::kSignature || std::isnan(version) || version < 0.0)
        return false;
    if (version == kOldLayoutVersion) {
        if (!LoadFromBytes(bytes, [&](CArchive& ar) { SerializeFrame(ar); }))
            return false;
        RemapOldLayers(*m_frame);
        frameRead = true;
        return true;
    }
    if (version < kFirstImageVersion)
        return true; // an early file without a frame: nothing to read
    CCompoundStorage storage;
    if (!storage.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(image)))
        return false;
    frameRead = LoadSaveOle(storage, false);
    storage.Close();
    return frameRead;
}

bool skPaper::LoadFrameFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFrameBytes(file.readAll());
}

bool skPaper::LoadFrameBytes(const QByteArray& bytes)
{
    // Read into a paper of its own: a refused file leaves this frame as it was.
    skPaper read;
    DocumentMessages::Clear();
    bool ok = false;
    bool frameRead = false;
    try {
        ok = read.ReadFrameBytes(bytes, frameRead);
    } catch (const CException&) {
        ok = false;
    }
    if (!ok) {
        if (DocumentMessages::Last().isEmpty())
            Refused();
        return false;
    }
    if (frameRead) {
        AdoptFrame(std::move(read.m_frame), read.m_frameOffsetX, read.m_frameOffsetY);
        read.m_frame = std::make_unique<skPrimitiveList>();
    }
    DocumentHost::Views().RedrawViews();
    DocumentHost::Views().RefreshBars(false);
    return true;
}
