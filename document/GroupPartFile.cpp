/*
 * Writes the selected objects as the bytes of a group part file and reads such bytes back. Build
 * puts a signature and version first, then the offset of the preview, the size of a storage image,
 * the image itself and the preview. Load checks the head and chooses between two forms by the
 * version: the storage form adds its objects to the document, while the older archive form leaves
 * them in the paste list for placing. Exceptions from building or reading the objects are caught,
 * giving empty bytes or a result whose outcome was not set to Loaded.
 */
#include "document/GroupPartFile.h"

#include "core/persist/CCompoundStorage.h"
#include "core/geometry/skRect.h"
#include "core/skData.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/SelectionTransfer.h"
#include "parts/groupfile/GroupFileHead.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"
#include "platform/storage/MemoryBlock.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr QStringView kPartStorage = u"OnEditPartSave";
constexpr int kReservedDoubles = 4;
// The layers of the older twelve-layer scheme, by index.
constexpr std::array<int, 12> kOlderLayers{0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The storage image of the selection; empty when it cannot be made.
QByteArray storageImage(CCorbelDoc& document)
{
    auto block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage storage;
    if (!storage.CreateOnHGlobal(block))
        return {};
    storage.m_version = CCorbelDoc::kCurrentVersion;
    if (!skData::EnterStorage(storage, kPartStorage, true))
        return {};
    const auto stream = skData::OpenStream(storage, kPartStorage, true);
    if (!stream)
        return {};
    // Four zeros stand in the part's own stream, beside the selection; readStorage does not read
    // them.
    for (int i = 0; i < kReservedDoubles; ++i)
        stream->WriteDouble(0.0);
    SelectionTransfer::SaveSelectedObjects(storage, document);
    // The inner storage is committed first, then the root, and the size is taken after both so
    // that it counts the finished image.
    skData::CommitAndLeave(storage);
    storage.m_root->Commit();
    const std::uint32_t size = storage.GetSize();
    if (size == 0 || qsizetype(size) > block->size())
        return {};
    // The block can be larger than the storage in it, so the copy takes just the used bytes,
    // before the storage closes.
    QByteArray image = block->bytes().left(qsizetype(size));
    storage.Close();
    return image;
}

std::vector<skPrimitive*> selectedObjects(skPrimitiveList& list)
{
    std::vector<skPrimitive*> selected;
    for (skPrimitive* object : list.GetAliveMembers())
        if (object->IsSelected())
            selected.push_back(object);
    return selected;
}

// The objects of the storage image; throws the archive's exception on damage, before any joins the list.
SelectionTransfer::ReadResult readStorage(QByteArrayView image, CCorbelDoc& document)
{
    CCompoundStorage storage;
    if (!storage.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(image)))
        throw CArchiveException(CArchiveException::badClass);
    storage.m_version = CCorbelDoc::kCurrentVersion;
    if (!storage.OpenStorage(kPartStorage) || !storage.StorageExists(SelectionTransfer::kSelectionStorage))
        throw CArchiveException(CArchiveException::badClass);
    const SelectionTransfer::ReadResult read = SelectionTransfer::LoadSelectedObjects(storage, document);
    storage.Close();
    return read;
}

// The objects of an older file's archive form, their layers moved to today's scheme, into the
// document's paste list with their upper-left corner at the origin, for the paste mode to place.
SelectionTransfer::ReadResult readArchive(QByteArrayView data, double version, CCorbelDoc& document)
{
    CMemFile file(data.toByteArray());
    CArchive ar(&file, CArchive::load);
    double unused = 0.0;
    // Files before this version have no reserved numbers; skipping them there would eat into the
    // objects.
    if (version >= GroupPartFile::kFirstReservedVersion)
        for (int i = 0; i < kReservedDoubles; ++i)
            ar >> unused;
    const auto check = [](skPrimitive& object) {
        const int layer = GroupPartFile::LayerOfOlderIndex(object.m_layer);
        // Throwing here ends the whole read, before the paste list is touched.
        if (layer < 0)
            throw CArchiveException(CArchiveException::badIndex);
        object.m_layer = layer;
    };
    // Read aside first: a damaged file leaves the objects already waiting as they were.
    skPrimitiveList waiting;
    const SelectionTransfer::ReadResult read =
        SelectionTransfer::ReadSelection(ar, document, SelectionTransfer::KindCentred, nullptr, &waiting, check);
    // Stays empty until the first object, so that no starting rectangle widens the bounds.
    std::optional<skRect> block;
    waiting.ForEach([&block](skPrimitive* object) {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        if (block)
            skRect::Union(*block, bounds, *block);
        else
            block = bounds;
    });
    if (block) {
        // A block from (100, 200) to (500, 700) moves by (-100, -700) and then spans (0, -500) to
        // (400, 0).
        const skPoint corner(-block->x1, -block->y2);
        // Members move with their group.
        waiting.ForEach([&corner](skPrimitive* object) {
            if (object->m_group == 0 || skPrimitiveList::IsA(object, "skGroup"))
                object->MoveByVector(corner);
        });
    }
    // The read has succeeded by now, so the objects that were waiting before can give way to the
    // new ones.
    document.ClearPasteList();
    PasteState& paste = document.GetPasteState();
    paste.m_pPasteList->AddTailDataList(waiting);
    // Takes the entries out of the local list, which ends with this function, and leaves the
    // objects to the paste list.
    waiting.GetObjects().RemoveAll();
    paste.m_pPasteList->ForEach([&paste](skPrimitive* object) {
        // A group keeps a pointer to its list, which has to be the paste list now that the local
        // one is about to go.
        if (skPrimitiveList::IsA(object, "skGroup"))
            static_cast<skGroup*>(object)->m_list = paste.m_pPasteList.get();
    });
    // With no objects read there is no block to measure, and the size is not set here.
    if (block) {
        paste.m_Width = block->Width();
        paste.m_Height = block->Height();
    }
    paste.m_PastePoint = skPoint();
    return read;
}

} // namespace

int GroupPartFile::LayerOfOlderIndex(int index)
{
    // Index 1 gives layer 2 and index 11 gives layer 13; 12 or a negative index gives -1, which
    // readArchive treats as damage.
    return index >= 0 && index < int(kOlderLayers.size()) ? kOlderLayers[std::size_t(index)] : -1;
}

QByteArray GroupPartFile::Build(CCorbelDoc& document, const QByteArray& preview)
{
    QByteArray image;
    try {
        image = storageImage(document);
    } catch (const CException&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
    if (image.isEmpty())
        return {};
    QByteArray bytes;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar << GroupFileHead::kSignature << kVersion;
        // Closing flushes the archive's buffer into the file, so it has to come before the bytes
        // are detached.
        ar.Close();
        bytes = file.Detach();
    }
    // The 8 bytes are the two 32-bit fields that follow the head: a head of 20 bytes and an image
    // of 1000 put the preview at 1028.
    const qsizetype previewOffset = bytes.size() + 8 + image.size();
    // Checked before the narrowing below. It covers the image size as well, which is smaller than
    // the offset.
    if (previewOffset > INT32_MAX)
        return {};
    char raw[4];
    qToLittleEndian(std::int32_t(previewOffset), raw);
    bytes.append(raw, 4);
    qToLittleEndian(std::int32_t(image.size()), raw);
    bytes.append(raw, 4);
    bytes.append(image);
    bytes.append(preview);
    return bytes;
}

GroupPartFile::LoadResult GroupPartFile::Load(QByteArrayView bytes, CCorbelDoc& document)
{
    LoadResult result;
    if (!GroupFileHead::HasSignature(bytes)) {
        result.outcome = Outcome::NotGroupFile;
        return result;
    }
    const std::optional<GroupFileHead::Head> head = GroupFileHead::Read(bytes);
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!head || !list)
        return result;
    // Taken before the load, so that the objects deselected at the end are the ones selected
    // earlier and not the new ones.
    const std::vector<skPrimitive*> previous = selectedObjects(*list);
    // The objects join one by one; the plan is repaired once they all have.
    CCorbelDoc::RefreshBatch batch(document);
    try {
        SelectionTransfer::ReadResult read;
        if (head->version >= kFirstStorageVersion) {
            const qsizetype sizeAt = head->headEnd;
            // The size field itself needs 4 bytes ahead of the preview.
            if (head->previewOffset - sizeAt < 4)
                return result;
            // Little-endian, as Build stores it. With the head ending at 24 and the preview at
            // 1028, a size above 1000 would run into the preview and is refused.
            const auto size = qFromLittleEndian<std::int32_t>(bytes.data() + sizeAt);
            // The image lies between its size and the preview.
            if (size <= 0 || size > head->previewOffset - sizeAt - 4)
                return result;
            read = readStorage(bytes.sliced(sizeAt + 4, size), document);
        } else {
            result.olderForm = true;
            read = readArchive(bytes.sliced(head->headEnd, head->previewOffset - head->headEnd), head->version,
                               document);
        }
        result.objects = read.objects;
        result.outOfPlan = read.outOfPlan;
        // Reached once the whole read has succeeded; an exception skips it and leaves the batch to
        // its destructor.
        batch.Finish();
    } catch (const CException&) {
        return result;
    } catch (const std::exception&) {
        return result;
    }
    // The older form keeps the selection as it was, since its objects are still waiting to be
    // pasted.
    if (!result.olderForm)
        for (skPrimitive* object : previous)
            object->Deselect();
    result.outcome = Outcome::Loaded;
    return result;
}
