#include "document/SelectionTransfer.h"

#include "core/AppColorTable.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skData.h"
#include "core/skColor.h"
#include "core/skColorArray.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoorMasterArray.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <QCoreApplication>

#include <map>
#include <type_traits>
#include <memory>
#include <vector>

namespace {

// Dense numbers for the catalogue entries a set of objects uses: -1 for the unused.
class IndexMap
{
public:
    explicit IndexMap(qsizetype size) : m_map(std::size_t(std::max<qsizetype>(size, 0)), -1) {}
    void Use(std::int32_t index)
    {
        if (index >= 0 && std::size_t(index) < m_map.size())
            m_map[std::size_t(index)] = 0;
    }
    void Number()
    {
        std::int32_t next = 0;
        for (std::int32_t& entry : m_map)
            if (entry == 0)
                entry = next++;
        m_count = next;
    }
    std::int32_t Map(std::int32_t index) const
    {
        return index >= 0 && std::size_t(index) < m_map.size() ? m_map[std::size_t(index)] : -1;
    }
    std::int32_t Count() const { return m_count; }
    // The used entries in catalogue order.
    std::vector<std::int32_t> Used() const
    {
        std::vector<std::int32_t> used;
        for (std::size_t i = 0; i < m_map.size(); ++i)
            if (m_map[i] >= 0)
                used.push_back(std::int32_t(i));
        return used;
    }

private:
    std::vector<std::int32_t> m_map;
    std::int32_t m_count = 0;
};

std::vector<std::int32_t*> colorIndexesOf(skPrimitive& object)
{
    std::vector<std::int32_t*> indexes;
    if (auto* holder = dynamic_cast<skColorIndexHolder*>(&object))
        holder->GetColorIndexes(indexes);
    return indexes;
}

bool isGroup(const skPrimitive* object) { return skPrimitiveList::IsA(object, "skGroup"); }

// The live, selected top-level objects and, for each group among them, its live non-group members.
struct Selection
{
    std::vector<skPrimitive*> topLevel;
    std::map<skPrimitive*, std::vector<skPrimitive*>> members;
};

Selection selectionOf(const skPrimitiveList& list)
{
    Selection selection;
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (!object->IsSelected() || skPrimitiveList::IsA(object, "sk2DLight"))
            continue;
        if (isGroup(object)) {
            std::vector<skPrimitive*>& members = selection.members[object];
            for (skPrimitive* member : list.GetAliveMembers())
                if (member->m_group == object->m_group && !isGroup(member))
                    members.push_back(member);
            selection.topLevel.push_back(object);
        } else if (object->m_group == 0) {
            selection.topLevel.push_back(object);
        }
    }
    return selection;
}

struct Maps
{
    IndexMap parts, colors, doors;
};

// A copy of the object with its catalogue indexes renumbered through the maps.
std::unique_ptr<skPrimitive> remappedCopy(const skPrimitive& object, const Maps& maps)
{
    std::unique_ptr<skPrimitive> copy(object.Clone());
    if (auto* user = dynamic_cast<IPartMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.parts.Map(user->GetMasterIndex()));
    if (auto* user = dynamic_cast<IDoorMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.doors.Map(user->GetMasterIndex()));
    for (std::int32_t* index : colorIndexesOf(*copy))
        *index = std::max(maps.colors.Map(*index), 0);
    return copy;
}

void markUsed(skPrimitive& object, Maps& maps)
{
    if (auto* user = dynamic_cast<IPartMasterUser*>(&object))
        maps.parts.Use(user->GetMasterIndex());
    if (auto* user = dynamic_cast<IDoorMasterUser*>(&object))
        maps.doors.Use(user->GetMasterIndex());
    for (std::int32_t* index : colorIndexesOf(object))
        maps.colors.Use(*index);
}

// Whether every master index the object holds names an entry the data carries.
bool indexesInRange(skPrimitive& object, std::size_t parts, std::size_t colors, std::size_t doors)
{
    auto inRange = [](std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; };
    if (const auto* user = dynamic_cast<const IPartMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), parts))
        return false;
    if (const auto* user = dynamic_cast<const IDoorMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), doors))
        return false;
    (void)colors; // a colour the data lacks falls back to the base default instead
    return true;
}

// Renumbers checked indexes to the receiving document's entries.
void remapRead(skPrimitive& object, const std::vector<std::int32_t>& parts, const std::vector<std::int32_t>& colors,
               const std::vector<std::int32_t>& doors)
{
    if (auto* user = dynamic_cast<IPartMasterUser*>(&object))
        user->SetMasterIndex(parts[std::size_t(user->GetMasterIndex())]);
    if (auto* user = dynamic_cast<IDoorMasterUser*>(&object))
        user->SetMasterIndex(doors[std::size_t(user->GetMasterIndex())]);
    // Colour indexes resolve only against the colours the data carries; any other is the base default.
    for (std::int32_t* index : colorIndexesOf(object))
        *index = *index >= 0 && std::size_t(*index) < colors.size() ? colors[std::size_t(*index)] : 0;
}

void placeObject(skPrimitive& object, skPrimitiveList& list)
{
    skRect rect;
    object.CalcBounds(rect, nullptr);
    object.SetBounds(rect);
    object.SetBornAtLast(list);
    list.AddTail(&object);
}

// Reads a count of entries that follow; each takes bytes, so a wild count ends at the data's end.
std::int32_t readCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

} // namespace

std::int32_t SelectionTransfer::InstanceNumber() { return std::int32_t(QCoreApplication::applicationPid()); }

namespace {

// What a writer of either form carries: the selection, its bounds and the dense maps of its entries.
struct Outgoing
{
    Selection selection;
    skRect bounds;
    int count = 0;
    skColorArray* colors = nullptr;
    Maps maps;
};

Outgoing prepare(CCorbelDoc& document)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    // Lights are never carried.
    list.ForEach([](skPrimitive* object) {
        if (skPrimitiveList::IsA(object, "sk2DLight"))
            object->Deselect();
    });
    skColorArray* colors = AppColorTable::Table();
    Outgoing out{selectionOf(list), {}, 0, colors,
                 Maps{IndexMap(document.GetPartMasters().GetSize()), IndexMap(colors ? colors->GetSize() : 0),
                      IndexMap(document.GetDoorMasters().GetSize())}};
    out.count = list.GetSelectedBoundsEx(out.bounds, nullptr);
    for (skPrimitive* object : out.selection.topLevel) {
        markUsed(*object, out.maps);
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end())
            for (skPrimitive* member : it->second)
                markUsed(*member, out.maps);
    }
    out.maps.parts.Number();
    out.maps.colors.Number();
    out.maps.doors.Number();
    return out;
}

// What a reader of either form holds until the whole data was read and checked:
// damaged data leaves both documents as they were.
struct Incoming
{
    struct Object
    {
        std::unique_ptr<skPrimitive> object;
        std::vector<std::unique_ptr<skPrimitive>> members;
    };
    std::vector<std::unique_ptr<skPartMaster>> partMasters;
    std::vector<std::unique_ptr<skColor>> colors;
    std::vector<std::unique_ptr<skDoorMaster>> doorMasters;
    std::vector<Object> objects;

    // Takes an object read from the data once its master indexes name entries the data carries.
    std::unique_ptr<skPrimitive> Checked(skPrimitive* object) const
    {
        if (!object)
            throw CArchiveException(CArchiveException::badIndex);
        std::unique_ptr<skPrimitive> owned(object);
        if (!indexesInRange(*owned, partMasters.size(), colors.size(), doorMasters.size()))
            throw CArchiveException(CArchiveException::badIndex);
        return owned;
    }

    // The data is whole: its entries join the receiving document's and its objects the list,
    // moved by the offset, the first the primary selection. The number of objects added.
    int Commit(CCorbelDoc& document, skPrimitiveList& list, std::int32_t kind, const skPoint& offset, bool newStep)
    {
        std::vector<std::int32_t> partMap, colorMap, doorMap;
        for (auto& master : partMasters)
            partMap.push_back(document.AddPartMaster(master.release()));
        skColorArray* table = AppColorTable::Table();
        for (const auto& color : colors) {
            int index = table ? table->Find(*color) : 0;
            if (table && index < 0)
                index = table->AddCopyOf(*color, false);
            colorMap.push_back(std::max(index, 0));
        }
        for (auto& master : doorMasters)
            doorMap.push_back(document.AddDoorMaster(master.release()));

        if (newStep)
            list.NextStep();
        int added = 0;
        for (Object& read : objects) {
            skPrimitive& object = *read.object;
            if (skPrimitiveList::IsA(&object, "sk2DLight"))
                continue;
            remapRead(object, partMap, colorMap, doorMap);
            if (kind == SelectionTransfer::KindUnlockA || kind == SelectionTransfer::KindUnlockB)
                object.m_locked = object.m_positionLocked = 0;
            if (isGroup(&object)) {
                const std::int32_t group = ModelState::GroupCounter();
                object.m_group = group;
                static_cast<skGroup&>(object).m_list = &list;
                for (auto& member : read.members) {
                    remapRead(*member, partMap, colorMap, doorMap);
                    member->m_group = group;
                    placeObject(*member.release(), list);
                }
                ModelState::SetGroupCounter(group + 1);
            }
            // A group moves its members with it.
            object.MoveByVector(offset);
            if (added == 0)
                object.SelectPrimary();
            else
                object.SelectSecondary();
            object.Select();
            placeObject(*read.object.release(), list);
            ++added;
        }
        return added;
    }
};

} // namespace

void SelectionTransfer::WriteSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document);
    const Maps& maps = out.maps;
    const skRect& bounds = out.bounds;
    const int count = out.count;
    const Selection& selection = out.selection;
    skColorArray* colors = out.colors;

    ar << kVersion << InstanceNumber() << std::int32_t(0) << kind << std::int32_t(count);
    ar << bounds.x1 << bounds.y1 << bounds.x2 << bounds.y2;
    ar << maps.parts.Count();
    for (std::int32_t index : maps.parts.Used())
        ar.WriteObject(document.GetPartMasters().GetAt(index));
    ar << maps.colors.Count();
    for (std::int32_t index : maps.colors.Used())
        ar.WriteObject(colors->GetAt(index));
    ar << std::int32_t(0); // island patterns: none carried by this program's data
    ar << maps.doors.Count();
    for (std::int32_t index : maps.doors.Used())
        ar.WriteObject(document.GetDoorMasters().GetAt(index));
    ar << std::int32_t(list.CountSelected());

    // The copies live until the archive is done: it tells objects apart by address.
    std::vector<std::unique_ptr<skPrimitive>> copies;
    auto write = [&](const skPrimitive& object) {
        copies.push_back(remappedCopy(object, maps));
        ar.WriteObject(copies.back().get());
    };
    for (skPrimitive* object : selection.topLevel) {
        write(*object);
        if (const auto it = selection.members.find(object); it != selection.members.end()) {
            for (skPrimitive* member : it->second)
                write(*member);
            ar.WriteObject(nullptr);
        }
    }
}

SelectionTransfer::ReadResult SelectionTransfer::ReadSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                                               const skPoint* target, skPrimitiveList* targetList)
{
    ReadResult result;
    std::int32_t version = 0, instance = 0, reserved = 0, storedKind = 0, count = 0;
    ar >> version;
    if (version == kRefusedVersion || version < 1 || version > kVersion)
        throw CArchiveException(CArchiveException::badSchema);
    ar >> instance >> reserved >> storedKind;
    skRect bounds;
    if (version >= 2)
        ar >> count >> bounds.x1 >> bounds.y1 >> bounds.x2 >> bounds.y2;
    skPoint offset;
    if (target)
        offset = kind == KindCentred ? skPoint{target->x - bounds.Center().x, target->y - bounds.Center().y} : *target;
    if (storedKind == KindPointPair) {
        skPoint a, b;
        ar >> a.x >> a.y >> b.x >> b.y;
        result.pointPair = std::make_pair(a, b);
        if (targetList) {
            offset = {};
            result.intoTarget = true;
        }
    }
    skPrimitiveList& list = result.intoTarget ? *targetList : *document.GetPrimitiveList();

    Incoming in;
    auto readEntries = [&ar](auto& entries, const CRuntimeClass* runtimeClass) {
        using Entry = typename std::remove_reference_t<decltype(entries)>::value_type::element_type;
        for (std::int32_t i = 0, n = readCount(ar); i < n; ++i) {
            entries.emplace_back(static_cast<Entry*>(ar.ReadObject(runtimeClass)));
            if (!entries.back())
                throw CArchiveException(CArchiveException::badIndex);
        }
    };
    readEntries(in.partMasters, RUNTIME_CLASS(skPartMaster));
    readEntries(in.colors, RUNTIME_CLASS(skColor));
    if (version >= 4) {
        // Island patterns are not carried by this program: data holding any is refused.
        if (readCount(ar) != 0)
            throw CArchiveException(CArchiveException::badClass);
        readEntries(in.doorMasters, RUNTIME_CLASS(skDoorMaster));
    }
    const std::int32_t objectCount = readCount(ar);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        Incoming::Object read;
        // Only drawing objects are made from the data.
        read.object = in.Checked(static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive))));
        if (isGroup(read.object.get())) {
            while (auto* member = static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive)))) {
                read.members.push_back(in.Checked(member));
                if (isGroup(member))
                    throw CArchiveException(CArchiveException::badClass);
            }
        }
        in.objects.push_back(std::move(read));
    }
    result.objects = in.Commit(document, list, kind, offset, !result.intoTarget);
    return result;
}

namespace {

constexpr std::int32_t kStorageVersion = 3;
constexpr std::int32_t kStorageKind = 6;
constexpr QStringView kSelectionStorage = u"PrimitiveList_SelectedObjects";

QString dataName(int index) { return QStringLiteral("Data.%1").arg(index); }
QString memberName(int index) { return QStringLiteral("GroupData.%1").arg(index); }

// The object stored in the current storage, made from the first class word found (no
// group among a group's members); null when none is known.
skPrimitive* loadObject(CCompoundStorage& storage, bool member)
{
    for (QStringView word : ClassWords::LoaderOrder) {
        if (member && word == u"Group")
            continue;
        const ClassWords::Factory factory = ClassWords::Find(word);
        if (!factory || !storage.StorageExists(word))
            continue;
        std::unique_ptr<skData> object(factory());
        auto* primitive = dynamic_cast<skPrimitive*>(object.get());
        if (!primitive || !object->LoadSaveOle(storage, false, -1))
            return nullptr;
        object.release();
        return primitive;
    }
    return nullptr;
}

void saveObject(CCompoundStorage& storage, const QString& name, skPrimitive& object)
{
    if (!skData::EnterStorage(storage, name, true))
        throw CArchiveException(CArchiveException::genericException);
    object.LoadSaveOle(storage, true, -1);
}

std::int32_t readStreamCount(platform::storage::Stream& stream)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    return count;
}

} // namespace

void SelectionTransfer::SaveSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    if (!skData::EnterStorage(storage, kSelectionStorage, true))
        return;
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, kSelectionStorage, true);
    if (!stream) {
        skData::CommitAndLeave(storage);
        return;
    }
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document);
    stream->WriteInt32(kStorageVersion);
    stream->WriteInt32(InstanceNumber());
    stream->WriteInt32(0);
    stream->WriteInt32(kStorageKind);
    stream->WriteInt32(out.count);
    for (double v : {out.bounds.x1, out.bounds.y1, out.bounds.x2, out.bounds.y2})
        stream->WriteDouble(v);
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
    stream->WriteInt32(list.CountSelected());

    int index = 0;
    for (skPrimitive* object : out.selection.topLevel) {
        const std::unique_ptr<skPrimitive> copy = remappedCopy(*object, out.maps);
        saveObject(storage, dataName(index++), *copy);
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end()) {
            if (const auto size = skData::OpenStream(storage, u"Size", true))
                size->WriteInt32(std::int32_t(it->second.size()));
            int memberIndex = 0;
            for (skPrimitive* member : it->second) {
                const std::unique_ptr<skPrimitive> memberCopy = remappedCopy(*member, out.maps);
                saveObject(storage, memberName(memberIndex++), *memberCopy);
                skData::CommitAndLeave(storage);
            }
        }
        skData::CommitAndLeave(storage);
    }
    skData::CommitAndLeave(storage);
}

int SelectionTransfer::LoadSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    if (!storage.OpenStorage(kSelectionStorage))
        return 0;
    struct Leave
    {
        CCompoundStorage& storage;
        ~Leave() { storage.LeaveStorage(); }
    } leave{storage};
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, kSelectionStorage, false);
    if (!stream)
        return 0;
    std::int32_t version = 0, instance = 0, reserved = 0, kind = 0, count = 0;
    double bounds[4] = {};
    if (!stream->ReadInt32(version) || !stream->ReadInt32(instance) || !stream->ReadInt32(reserved)
        || !stream->ReadInt32(kind))
        throw CArchiveException(CArchiveException::endOfFile);
    if (version >= 2 && !(stream->ReadInt32(count) && stream->ReadDouble(bounds[0]) && stream->ReadDouble(bounds[1])
                          && stream->ReadDouble(bounds[2]) && stream->ReadDouble(bounds[3])))
        throw CArchiveException(CArchiveException::endOfFile);
    if (kind == KindPointPair) {
        double pair[4] = {};
        for (double& v : pair)
            if (!stream->ReadDouble(v))
                throw CArchiveException(CArchiveException::endOfFile);
    }
    Incoming in;
    // Every entry is a storage of its own: a count beyond them ends at the first one missing.
    for (std::int32_t i = 0, n = readStreamCount(*stream); i < n; ++i) {
        auto master = std::make_unique<skPartMaster>();
        if (!storage.StorageExists(QStringLiteral("PartMaster.%1").arg(i)))
            throw CArchiveException(CArchiveException::badIndex);
        master->SaveLoadStorage(storage, false, i);
        in.partMasters.push_back(std::move(master));
    }
    // The colours' streams lie in "Color": a count beyond them is damage.
    const std::int32_t colorCount = readStreamCount(*stream);
    qsizetype colorStreams = 0;
    if (storage.OpenStorage(u"Color")) {
        colorStreams = storage.m_current->EnumElements().size();
        storage.LeaveStorage();
    }
    if (colorCount > colorStreams)
        throw CArchiveException(CArchiveException::badIndex);
    for (std::int32_t i = 0; i < colorCount; ++i) {
        auto color = std::make_unique<skColor>();
        color->LoadSaveOle(storage, false, i);
        in.colors.push_back(std::move(color));
    }
    for (std::int32_t i = 0, n = readStreamCount(*stream); i < n; ++i) {
        auto master = std::make_unique<skDoorMaster>();
        if (!master->LoadSaveOle(storage, false, i))
            throw CArchiveException(CArchiveException::badIndex);
        in.doorMasters.push_back(std::move(master));
    }
    const std::int32_t objectCount = readStreamCount(*stream);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (!storage.OpenStorage(dataName(i)))
            throw CArchiveException(CArchiveException::badIndex);
        Incoming::Object read;
        try {
            read.object = in.Checked(loadObject(storage, false));
            if (isGroup(read.object.get())) {
                std::int32_t members = 0;
                const auto size = skData::OpenStream(storage, u"Size", false);
                if (!size || !size->ReadInt32(members) || members < 0)
                    throw CArchiveException(CArchiveException::endOfFile);
                for (std::int32_t m = 0; m < members; ++m) {
                    if (!storage.OpenStorage(memberName(m)))
                        throw CArchiveException(CArchiveException::badIndex);
                    std::unique_ptr<skPrimitive> member;
                    try {
                        member = in.Checked(loadObject(storage, true));
                    } catch (...) {
                        storage.LeaveStorage();
                        throw;
                    }
                    storage.LeaveStorage();
                    read.members.push_back(std::move(member));
                }
            }
        } catch (...) {
            storage.LeaveStorage();
            throw;
        }
        storage.LeaveStorage();
        in.objects.push_back(std::move(read));
    }
    return in.Commit(document, *document.GetPrimitiveList(), kind, skPoint{}, true);
}
