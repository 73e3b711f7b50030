// The archive form of a transfer (clipboard blocks, group and frame files): the selection writes
// version 4 with island patterns and door masters, the frame version 2 without either section.
#include "document/SelectionTransfer.h"
#include "document/SelectionTransferParts.h"

#include "core/skColorArray.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "platform/classlib/Archive.h"

#include <type_traits>

namespace SelectionTransferParts {
namespace {

// Reads a count of entries that follow; each takes bytes, so a wild count ends at the data's end.
std::int32_t readCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    // A negative count would make the reading loops run zero times and pass damaged data off as an
    // empty section, so it is refused here.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

// At least 2, so the reader expects the count and bounds in the header; below 4, so it looks for
// no island patterns or door masters.
constexpr std::int32_t kTransferFrameVersion = 2;

// Writes the header, the catalogue sections and then the objects, in the order in which
// readArchive takes them. Nothing marks where a section begins, so a change of order or type here
// needs the same change there.
void writeArchive(CArchive& ar, CCorbelDoc& document, std::int32_t kind, Subset subset)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document, subset);
    const Maps& maps = out.maps;
    const skRect& bounds = out.bounds;
    const bool selection = subset == Subset::Selection;

    ar << (selection ? SelectionTransfer::kVersion : kTransferFrameVersion) << SelectionTransfer::InstanceNumber()
       << std::int32_t(0) << kind << std::int32_t(out.count);
    ar << bounds.x1 << bounds.y1 << bounds.x2 << bounds.y2;
    // An entry's place in its section is the number by which the copies written further down refer
    // to it, so a section must follow the order of Used(). With parts 2 and 7 in use, two entries
    // are written and the objects call them 0 and 1.
    ar << maps.parts.Count();
    for (std::int32_t index : maps.parts.Used())
        ar.WriteObject(document.GetPartMasters().GetAt(index));
    ar << maps.colors.Count();
    for (std::int32_t index : maps.colors.Used())
        ar.WriteObject(out.colors->GetAt(index));
    if (selection) {
        ar << maps.layouts.Count();
        for (std::int32_t index : maps.layouts.Used())
            ar.WriteObject(document.GetLayoutMasters().GetAt(index));
        ar << maps.doors.Count();
        for (std::int32_t index : maps.doors.Used())
            ar.WriteObject(document.GetDoorMasters().GetAt(index));
    }
    // The reader takes this as the number of top-level objects, so it must equal the number of
    // turns of the loop below. Group members are not part of it; they end at a null instead.
    ar << std::int32_t(selection ? list.CountSelected() : list.CountFrameLayerObjects());

    // The copies live until the archive is done: it tells objects apart by address.
    std::vector<std::unique_ptr<skPrimitive>> copies;
    // Writes a renumbered copy, so the document's own object keeps its indices. Were a copy freed
    // at once, the next one could get the same address and be stored as a mere reference to the
    // first.
    auto write = [&](const skPrimitive& object) {
        copies.push_back(remappedCopy(object, maps));
        ar.WriteObject(copies.back().get());
    };
    for (skPrimitive* object : out.selection.topLevel) {
        write(*object);
        // The reader looks for members after any group and stops at the null. An empty group
        // therefore needs its entry in the map too, or the top-level objects after it would be
        // read as its members.
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end()) {
            for (skPrimitive* member : it->second)
                write(*member);
            ar.WriteObject(nullptr);
        }
    }
}

// Collects the whole data in an Incoming first and touches a list only in Commit near the end, so
// an exception while reading or checking leaves both lists as they were.
SelectionTransfer::ReadResult readArchive(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                          const skPoint* target, skPrimitiveList* targetList, Subset subset,
                                          const SelectionTransfer::ObjectCheck& check = {})
{
    using namespace SelectionTransfer;
    const bool selection = subset == Subset::Selection;
    ReadResult result;
    std::int32_t version = 0, instance = 0, reserved = 0, storedKind = 0, count = 0;
    ar >> version;
    // The selection takes versions 1, 2 and 4, the frame 1 and 2.
    if (version < 1 || version > (selection ? kVersion : kTransferFrameVersion) || (selection && version == kRefusedVersion))
        throw CArchiveException(CArchiveException::badSchema);
    ar >> instance >> reserved >> storedKind;
    skRect bounds;
    // Version 1 has neither count nor bounds. The count is read only to get past it; the objects
    // are counted again before they follow.
    if (version >= 2)
        ar >> count >> bounds.x1 >> bounds.y1 >> bounds.x2 >> bounds.y2;
    skPoint offset;
    // The caller's kind decides here, not the stored one. Bounds from (0, 0) to (100, 50) have
    // their centre at (50, 25), so a centred paste at (300, 200) moves the objects by (250, 175).
    // For the other kinds the target itself is the offset.
    if (target)
        offset = kind == KindCentred ? skPoint{target->x - bounds.Center().x, target->y - bounds.Center().y} : *target;
    // Here the stored kind counts, since it tells whether two more numbers stand in the data
    // before the entries. With a target list the offset is dropped and the objects keep their
    // stored coordinates.
    if (storedKind == KindSizePair) {
        skPoint size;
        ar >> size.x >> size.y;
        result.size = size;
        if (targetList) {
            offset = {};
            result.intoTarget = true;
        }
    }
    // A given target list always takes the frame; the selection only with a size pair or when
    // the user is to place it (the centred kind).
    const bool intoTarget = targetList && (result.intoTarget || !selection || kind == KindCentred);
    // The result's intoTarget reports the size pair case alone: a frame or a centred selection
    // without a size pair goes into the target list with that flag still false.
    skPrimitiveList& list = intoTarget ? *targetList : *document.GetPrimitiveList();

    Incoming in;
    // The cast relies on ReadObject refusing an object of another class. The pointer is handed
    // over as soon as it is read, so that a later throw does not leak it.
    auto readEntries = [&ar, &in](auto& entries, const CRuntimeClass* runtimeClass) {
        using Entry = typename std::remove_reference_t<decltype(entries)>::value_type::element_type;
        for (std::int32_t i = 0, n = readCount(ar); i < n; ++i)
            entries.push_back(in.Own(static_cast<Entry*>(ar.ReadObject(runtimeClass))));
    };
    readEntries(in.partMasters, RUNTIME_CLASS(skPartMaster));
    readEntries(in.colors, RUNTIME_CLASS(skColor));
    if (selection && version >= 4) {
        readEntries(in.layoutMasters, RUNTIME_CLASS(skLayoutMaster));
        readEntries(in.doorMasters, RUNTIME_CLASS(skDoorMaster));
    }
    const std::int32_t objectCount = readCount(ar);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        Incoming::Object read;
        // Only drawing objects are made from the data.
        read.object = in.Checked(static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive))));
        if (isGroup(read.object.get())) {
            // A null ends the members. Groups go one level deep only; a nested one is refused
            // after it was handed over, so it is freed with the rest.
            while (auto* member = static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive)))) {
                read.members.push_back(in.Checked(member));
                if (isGroup(member))
                    throw CArchiveException(CArchiveException::badClass);
            }
        }
        in.objects.push_back(std::move(read));
    }
    if (check)
        for (Incoming::Object& read : in.objects) {
            check(*read.object);
            for (auto& member : read.members)
                check(*member);
        }
    // The objects join one by one; the plan is repaired once they all have.
    CCorbelDoc::RefreshBatch batch(document);
    // Commit gets the caller's kind, while the stored kind only served to find the size pair.
    result.objects = in.Commit(document, list, kind, offset, !intoTarget);
    result.outOfPlan = in.outOfPlan;
    batch.Finish();
    return result;
}

} // namespace
} // namespace SelectionTransferParts

void SelectionTransfer::WriteSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    using namespace SelectionTransferParts;
    writeArchive(ar, document, kind, Subset::Selection);
}

SelectionTransfer::ReadResult SelectionTransfer::ReadSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                                               const skPoint* target, skPrimitiveList* targetList,
                                                               const ObjectCheck& check)
{
    using namespace SelectionTransferParts;
    return readArchive(ar, document, kind, target, targetList, Subset::Selection, check);
}

void SelectionTransfer::WriteFrameObjects(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    using namespace SelectionTransferParts;
    writeArchive(ar, document, kind, Subset::FrameLayer);
}

SelectionTransfer::ReadResult SelectionTransfer::ReadFrameObjects(CArchive& ar, CCorbelDoc& document,
                                                                  std::int32_t kind, const skPoint* target,
                                                                  skPrimitiveList* targetList)
{
    using namespace SelectionTransferParts;
    return readArchive(ar, document, kind, target, targetList, Subset::FrameLayer);
}
