// The compound form of a transfer (group registrations, group files and the frame's storage): the
// selection with the catalogue entries it uses, or the frame's objects of the plain drawing classes.
#include "document/SelectionTransfer.h"
#include "document/SelectionTransferParts.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skColorArray.h"
#include "core/skData.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/island/skLayout.h"
#include "platform/storage/Stream.h"

#include <array>
#include <iterator>
#include <string_view>

namespace SelectionTransferParts {
namespace {

// Written for the selection and the frame alike. loadStorage only asks whether the number is at
// least 2, in which case the count and bounds follow the kind; the version limits of the archive
// form do not apply here.
constexpr std::int32_t kStorageVersion = 3;
// The kind stored with a saved selection. It differs from KindSizePair, so loadStorage goes from
// the bounds straight to the entries.
constexpr std::int32_t kStorageKind = 6;
constexpr QStringView kFrameStorage = u"PrimitiveList_LayerObjects";

// The frame's compound form carries the plain drawing classes only (and groups of them).
constexpr std::array<QStringView, 7> kFrameWords{u"Polyline", u"Polygon", u"String", u"Dimension",
                                                 u"Image",    u"Leader",  u"Ellipse"};
// The same seven classes as in kFrameWords, by class name: saving tests live objects against this
// list, loading tests stored words against the other. A class added to only one of them would be
// written and then passed over, or never written at all.
constexpr std::array<std::string_view, 7> kFrameClasses{"skPolyline", "skPolygon", "skString", "skDimension",
                                                        "skImage",    "skLeader",  "skEllipse"};

bool isFrameClass(const skPrimitive& object)
{
    return std::any_of(kFrameClasses.begin(), kFrameClasses.end(),
                       [&](std::string_view name) { return skPrimitiveList::IsA(&object, name); });
}

// Used for saving and loading, so both agree on the name: member 2 lies in "GroupData.2" inside
// its group's storage.
QString memberName(int index) { return QStringLiteral("GroupData.%1").arg(index); }

// The object stored in the current storage, made from the first class word found (no
// group among a group's members; the frame's classes only for the frame); null when none is known.
skPrimitive* loadObject(CCompoundStorage& storage, bool member, Subset subset)
{
    // The slots run parallel to ClassWords::LoaderOrder. If a storage holds several known words,
    // that order decides which one is taken, not the order in the storage.
    const auto present = ClassWords::PresentWords(storage);
    for (std::size_t slot = 0; slot < present.size(); ++slot) {
        const QStringView word = ClassWords::LoaderOrder[slot];
        if (!present[slot] || (member && word == u"Group"))
            continue;
        // "Group" passes although it is not among the frame's words, because the frame carries
        // groups of its plain classes.
        if (subset == Subset::FrameLayer && word != u"Group"
            && std::find(kFrameWords.begin(), kFrameWords.end(), word) == kFrameWords.end())
            continue;
        const ClassWords::Factory factory = ClassWords::FindFor(word, storage);
        if (!factory)
            continue;
        // The object stays owned here until the cast and the load have both succeeded. A failed
        // load ends the search with null; the words after it are not tried.
        std::unique_ptr<skData> object(factory());
        auto* primitive = dynamic_cast<skPrimitive*>(object.get());
        if (!primitive || !object->LoadSaveOle(storage, false, -1))
            return nullptr;
        // The caller takes ownership of the returned pointer; readStoredObject hands it straight
        // to Incoming::Checked.
        object.release();
        return primitive;
    }
    return nullptr;
}

// Leaves the object's storage entered, so that a group's "Size" stream and members can still be
// written into it. The caller must close it with CommitAndLeave.
void saveObject(CCompoundStorage& storage, const QString& name, skPrimitive& object)
{
    if (!skData::EnterStorage(storage, name, true))
        throw CArchiveException(CArchiveException::genericException);
    object.LoadSaveOle(storage, true, -1);
}

std::int32_t readStreamCount(platform::storage::Stream& stream)
{
    std::int32_t count = 0;
    // The stream reports a short read by its return value rather than by an exception, so a
    // missing count and a negative one are both turned into the archive's exception here.
    if (!stream.ReadInt32(count) || count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    return count;
}

// The compound form: the selection with the catalogue entries it uses, or the
// frame's objects of the plain drawing classes without any entries.
void saveStorage(CCompoundStorage& storage, CCorbelDoc& document, std::int32_t kind, Subset subset)
{
    const bool selection = subset == Subset::Selection;
    const QStringView name = selection ? SelectionTransfer::kSelectionStorage : kFrameStorage;
    if (!skData::EnterStorage(storage, name, true))
        return;
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, name, true);
    if (!stream) {
        // The storage has been entered by now, so even this early way out must leave it; otherwise
        // the caller would go on working one level too deep.
        skData::CommitAndLeave(storage);
        return;
    }
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document, subset);
    stream->WriteInt32(kStorageVersion);
    stream->WriteInt32(SelectionTransfer::InstanceNumber());
    stream->WriteInt32(0);
    stream->WriteInt32(kind);
    stream->WriteInt32(out.count);
    for (double v : {out.bounds.x1, out.bounds.y1, out.bounds.x2, out.bounds.y2})
        stream->WriteDouble(v);
    if (selection) {
        // The stream holds just the number of entries, while their content goes into storages or
        // streams numbered by entry. The numbering starts again at 0 for each catalogue and must
        // follow Used(), because the copies refer to entries by that place.
        int entry = 0;
        stream->WriteInt32(out.maps.parts.Count());
        for (std::int32_t index : out.maps.parts.Used())
            document.GetPartMasters().GetAt(index)->SaveLoadStorage(storage, true, entry++);
        stream->WriteInt32(out.maps.colors.Count());
        entry = 0;
        for (std::int32_t index : out.maps.colors.Used())
            out.colors->GetAt(index)->LoadSaveOle(storage, true, entry++);
        stream->WriteInt32(out.maps.doors.Count());
        entry = 0;
        for (std::int32_t index : out.maps.doors.Used())
            document.GetDoorMasters().GetAt(index)->LoadSaveOle(storage, true, entry++);
    }
    // Includes top-level objects whose class the frame does not carry, as they use up a number
    // too. Of three objects with the second not carried, the count is 3 and "Data.1" stays empty.
    stream->WriteInt32(selection ? list.CountSelected() : list.CountFrameLayerObjects());

    // The frame keeps an empty "Data.%d" for an object of another class: the reader passes it over.
    auto carried = [&](const skPrimitive& object) { return selection || isGroup(&object) || isFrameClass(object); };
    int index = 0;
    for (skPrimitive* object : out.selection.topLevel) {
        if (!carried(*object)) {
            if (!skData::EnterStorage(storage, skData::DataName(index++), true))
                throw CArchiveException(CArchiveException::genericException);
            skData::CommitAndLeave(storage);
            continue;
        }
        std::unique_ptr<skPrimitive> copy = remappedCopy(*object, out.maps);
        // This form carries no island patterns: a placed pattern goes as the plain group of its parts.
        if (const auto* layout = dynamic_cast<const skLayout*>(copy.get()))
            copy = std::make_unique<skGroup>(static_cast<const skGroup&>(*layout));
        saveObject(storage, skData::DataName(index++), *copy);
        // The map is keyed by the document's object, so the lookup must not use the copy, which
        // may by now be a newly made group.
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end()) {
            std::vector<skPrimitive*> members;
            // Members are filtered before they are counted, so their numbers have no gaps, unlike
            // those of the top level. A group of four with one member not carried gets "Size" 3
            // and "GroupData.0" to "GroupData.2".
            std::copy_if(it->second.begin(), it->second.end(), std::back_inserter(members),
                         [&](const skPrimitive* member) { return carried(*member); });
            // Lies in the group's own storage, which saveObject left entered. The reader insists
            // on it for a group, so an empty group writes 0.
            if (const auto size = skData::OpenStream(storage, u"Size", true))
                size->WriteInt32(std::int32_t(members.size()));
            int memberIndex = 0;
            for (skPrimitive* member : members) {
                const std::unique_ptr<skPrimitive> memberCopy = remappedCopy(*member, out.maps);
                saveObject(storage, memberName(memberIndex++), *memberCopy);
                skData::CommitAndLeave(storage);
            }
        }
        // Closes the object's storage only after its members, each of which was closed inside it.
        // The next "Data.%d" must be created beside this one, not within it.
        skData::CommitAndLeave(storage);
    }
    skData::CommitAndLeave(storage);
}

// Reads the catalogue entries of the selection's compound form into the incoming data.
void readEntries(CCompoundStorage& storage, platform::storage::Stream& stream, Incoming& in)
{
    // Every entry is a storage of its own: a count beyond them ends at the first one missing.
    auto requireEntry = [&storage](const QString& name) {
        if (!storage.StorageExists(name))
            throw CArchiveException(CArchiveException::badIndex);
    };
    // Parts, colours, then doors, as saveStorage writes their counts. This form has no section for
    // island patterns, so that list of the incoming data stays empty.
    for (std::int32_t i = 0, n = readStreamCount(stream); i < n; ++i) {
        requireEntry(QStringLiteral("PartMaster.%1").arg(i));
        auto master = std::make_unique<skPartMaster>();
        master->SaveLoadStorage(storage, false, i);
        in.partMasters.push_back(std::move(master));
    }
    // The colours' streams lie in "Color": a count beyond them is damage.
    const std::int32_t colorCount = readStreamCount(stream);
    // Stays 0 when there is no "Color" storage: a count of 0 then passes and any other is refused.
    // Five colours announced with three elements present throw before the first one is loaded.
    qsizetype colorStreams = 0;
    if (storage.OpenStorage(u"Color")) {
        colorStreams = storage.m_current->EnumElements().size();
        // The storage was opened only to count its elements. It is left again because the colours
        // are loaded from the level at which they were saved.
        storage.LeaveStorage();
    }
    if (colorCount > colorStreams)
        throw CArchiveException(CArchiveException::badIndex);
    for (std::int32_t i = 0; i < colorCount; ++i) {
        auto color = std::make_unique<skColor>();
        color->LoadSaveOle(storage, false, i);
        in.colors.push_back(std::move(color));
    }
    for (std::int32_t i = 0, n = readStreamCount(stream); i < n; ++i) {
        requireEntry(QStringLiteral("DoorMaster.%1").arg(i));
        auto master = std::make_unique<skDoorMaster>();
        if (!master->LoadSaveOle(storage, false, i))
            throw CArchiveException(CArchiveException::badIndex);
        in.doorMasters.push_back(std::move(master));
    }
}

// Leaves the storage entered when the scope ends.
struct Leave
{
    CCompoundStorage& storage;
    // Runs on return, continue and throw alike, which keeps the nesting level right. Create it
    // only after OpenStorage has succeeded, or it would leave a level that was never entered.
    // Reading changes nothing, so there is no commit.
    ~Leave() { storage.LeaveStorage(); }
};

// Reads one "Data.%d" storage (entered): the object and a group's members. The
// selection refuses an object it does not know; the frame passes it over (null object).
Incoming::Object readStoredObject(CCompoundStorage& storage, Incoming& in, Subset subset)
{
    Incoming::Object read;
    skPrimitive* object = loadObject(storage, false, subset);
    // Also the way out for the empty storage that saveStorage leaves for an object of another
    // class. The null object tells loadStorage to drop it.
    if (!object && subset == Subset::FrameLayer)
        return read;
    read.object = in.Checked(object);
    if (!isGroup(read.object.get()))
        return read;
    std::int32_t members = 0;
    const auto size = skData::OpenStream(storage, u"Size", false);
    // A group without a readable "Size" is damage for both forms, while a size of 0 gives a group
    // without members.
    if (!size || !size->ReadInt32(members) || members < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    for (std::int32_t m = 0; m < members; ++m) {
        // Member numbers are written without gaps, so a missing storage is refused even for the
        // frame, which does pass over a missing top-level object.
        if (!storage.OpenStorage(memberName(m)))
            throw CArchiveException(CArchiveException::badIndex);
        Leave leave{storage};
        skPrimitive* member = loadObject(storage, true, subset);
        // The storage exists but holds no class the frame knows; the group is kept without this
        // member. For the selection the null goes on to Checked.
        if (!member && subset == Subset::FrameLayer)
            continue;
        read.members.push_back(in.Checked(member));
    }
    return read;
}

SelectionTransfer::ReadResult loadStorage(CCompoundStorage& storage, CCorbelDoc& document,
                                          skPrimitiveList* targetList, Subset subset)
{
    using namespace SelectionTransfer;
    const bool selection = subset == Subset::Selection;
    const QStringView name = selection ? SelectionTransfer::kSelectionStorage : kFrameStorage;
    ReadResult result;
    // Without this storage there is nothing to load. The caller gets a result with 0 objects and
    // no exception, unlike for data that is there but damaged.
    if (!storage.OpenStorage(name))
        return result;
    Leave leave{storage};
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, name, false);
    if (!stream)
        return result;
    std::int32_t version = 0, instance = 0, reserved = 0, kind = 0, count = 0;
    double bounds[4] = {};
    if (!stream->ReadInt32(version) || !stream->ReadInt32(instance) || !stream->ReadInt32(reserved)
        || !stream->ReadInt32(kind))
        throw CArchiveException(CArchiveException::endOfFile);
    // The count and bounds are read to bring the stream to what follows. Neither is used
    // afterwards, since the objects keep their stored coordinates.
    if (version >= 2 && !(stream->ReadInt32(count) && stream->ReadDouble(bounds[0]) && stream->ReadDouble(bounds[1])
                          && stream->ReadDouble(bounds[2]) && stream->ReadDouble(bounds[3])))
        throw CArchiveException(CArchiveException::endOfFile);
    // The kind from the data decides, as the two extra numbers are there only for this kind.
    // Skipping them would make the next count come out of the width's bytes.
    if (kind == KindSizePair) {
        skPoint size;
        if (!(stream->ReadDouble(size.x) && stream->ReadDouble(size.y)))
            throw CArchiveException(CArchiveException::endOfFile);
        result.size = size;
        result.intoTarget = targetList != nullptr;
    }
    Incoming in;
    if (selection)
        readEntries(storage, *stream, in);
    const std::int32_t objectCount = readStreamCount(*stream);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        // A selection is stored without gaps, so a missing number means damage. The loop still
        // runs over the full count for the frame, so objects after a gap are found.
        if (!storage.OpenStorage(skData::DataName(i))) {
            if (!selection)
                continue; // the frame passes a missing object over
            throw CArchiveException(CArchiveException::badIndex);
        }
        // Needs a name to live until the end of this turn; an unnamed one would leave the storage
        // before the object is read.
        Leave object{storage};
        Incoming::Object read = readStoredObject(storage, in, subset);
        if (read.object)
            in.objects.push_back(std::move(read));
    }
    // The selection's form goes into the document; the frame's into a given target list.
    const bool intoTarget = !selection && targetList;
    skPrimitiveList& list = intoTarget ? *targetList : *document.GetPrimitiveList();
    // Called once the loop has read everything, so a throw above adds nothing. Unlike in the
    // archive form, the kind passed on is the stored one, and the offset is zero.
    result.objects = in.Commit(document, list, kind, skPoint{}, !intoTarget);
    result.outOfPlan = in.outOfPlan;
    return result;
}

} // namespace
} // namespace SelectionTransferParts

void SelectionTransfer::SaveSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    using namespace SelectionTransferParts;
    saveStorage(storage, document, kStorageKind, Subset::Selection);
}

SelectionTransfer::ReadResult SelectionTransfer::LoadSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    using namespace SelectionTransferParts;
    // With no target list the objects go into the document's own list.
    return loadStorage(storage, document, nullptr, Subset::Selection);
}

void SelectionTransfer::SaveFrameObjects(CCompoundStorage& storage, CCorbelDoc& document, std::int32_t kind)
{
    using namespace SelectionTransferParts;
    saveStorage(storage, document, kind, Subset::FrameLayer);
}

SelectionTransfer::ReadResult SelectionTransfer::LoadFrameObjects(CCompoundStorage& storage, CCorbelDoc& document,
                                                                  skPrimitiveList* targetList)
{
    using namespace SelectionTransferParts;
    return loadStorage(storage, document, targetList, Subset::FrameLayer);
}
