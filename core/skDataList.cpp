#include "core/skDataList.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "core/skPrimitive.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/HeapRoom.h"
#include "platform/classlib/ReadFailure.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"
#include "platform/threads/Workers.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

TESSARO_IMPLEMENT_SERIAL(skDataList, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The layer that older files used for what is now layer 8.
constexpr std::int32_t kRetiredLayer = 9;
constexpr std::int32_t kRetiredLayerTarget = 8;

IndexedName entryName(std::uint64_t index) { return IndexedElementName(u"Data", std::int64_t(index)); }

// The first class word found inside the current storage that has a class.
ClassWords::Factory findClassWord(CCompoundStorage& storage)
{
    const auto present = ClassWords::PresentWords(storage);
    for (std::size_t slot = 0; slot < present.size(); ++slot) {
        if (!present[slot])
            continue;
        if (ClassWords::Factory factory = ClassWords::FindFor(ClassWords::LoaderOrder[slot], storage))
            return factory;
    }
    return nullptr;
}

// The number a "Data.%d" name gives, written as a writer writes it: digits without a sign or
// leading zeros, below 2^32; nothing for any other name.
std::optional<std::uint32_t> entryNumber(QStringView name)
{
    constexpr QStringView prefix = u"Data.";
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView digits = name.sliced(prefix.size());
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
        return std::nullopt;
    std::uint64_t number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + std::uint64_t(c.unicode() - u'0');
    }
    if (number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::uint32_t(number);
}

// The numbers i < count of the "Data.%d" storages present, in ascending
// order (names compare without case, as the storage does).
std::vector<std::uint32_t> presentEntries(const CCompoundStorage& storage, std::uint32_t count)
{
    std::vector<std::uint32_t> indexes;
    storage.m_current->ForEachElement([&](QStringView name, bool isStorage, std::uint64_t) {
        if (const std::optional<std::uint32_t> index = isStorage ? entryNumber(name) : std::nullopt; index && *index < count)
            indexes.push_back(*index);
    });
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// The object of the entry, or null when no class reads it.
std::unique_ptr<skData> readEntry(CCompoundStorage& storage, std::uint32_t index)
{
    if (!storage.OpenStorage(entryName(index)))
        return nullptr;
    std::unique_ptr<skData> object;
    if (ClassWords::Factory factory = findClassWord(storage))
        object.reset(factory());
    if (object && object->LoadSaveOle(storage, false, -1)) {
        if (auto* primitive = CachedCast<skPrimitive>(object.get()); primitive && primitive->m_layer == kRetiredLayer)
            primitive->m_layer = kRetiredLayerTarget;
    } else {
        object.reset();
    }
    skData::CommitAndLeave(storage);
    return object;
}

// A large list is read by a few threads, each in a cursor of its own, a part of the entries at a
// time in their order, so that they follow the tree's reading where it is still going on. Each
// object reads only itself; they are listed in order once all are read.
constexpr std::size_t kEntriesPerPart = 128;
constexpr std::size_t kEntriesForWorkers = 16 * kEntriesPerPart;
constexpr unsigned kMaxReaders = 4;
// About what reading or writing an entry takes of the heap (a part, the largest of the common
// objects, takes a kilobyte and its texts).
constexpr std::size_t kHeapPerEntry = 2048;
// An image of this version holds one walk-through track: the first track written notes it in the
// cursor, and the others write nothing. Writers on several threads would each write their first.
constexpr int kOneTrackImageVersion = 25;

struct ReadEntries
{
    // In the entries' order, null for each entry no class reads; they end before the entry that threw.
    std::vector<std::unique_ptr<skData>> objects;
    std::exception_ptr error; // what reading the first entry that threw threw
};

ReadEntries readEntries(CCompoundStorage& storage, const std::vector<std::uint32_t>& entries)
{
    std::vector<std::unique_ptr<skData>> objects(entries.size());
    const std::size_t parts = (entries.size() + kEntriesPerPart - 1) / kEntriesPerPart;
    const unsigned readers =
        entries.size() < kEntriesForWorkers ? 1 : std::min(kMaxReaders, platform::threads::UsableCores());
    std::vector<CCompoundStorage> cursors;
    for (unsigned reader = 1; reader < readers; ++reader)
        cursors.push_back(storage.ReaderForAnotherThread());
    // Where each part stopped short, and why.
    struct Failure
    {
        std::size_t entry = 0;
        std::exception_ptr error;
    };
    std::vector<Failure> failures(parts);
    // Each thread but the first makes its objects in a heap of its own, grown at once for its share.
    const std::size_t roomPerReader = entries.size() / readers * kHeapPerEntry;
    std::vector<char> grown(readers, 0);
    platform::threads::RunInParts(parts, readers, [&](std::size_t part, unsigned reader) {
        if (reader != 0 && !std::exchange(grown[reader], 1))
            HeapRoom::ForThisThread(roomPerReader);
        CCompoundStorage& cursor = reader == 0 ? storage : cursors[reader - 1];
        const std::size_t end = std::min(entries.size(), (part + 1) * kEntriesPerPart);
        for (std::size_t entry = part * kEntriesPerPart; entry < end; ++entry) {
            try {
                objects[entry] = readEntry(cursor, entries[entry]);
            } catch (...) {
                failures[part] = {entry, std::current_exception()};
                return;
            }
        }
    });
    for (const Failure& failure : failures) {
        if (failure.error) {
            objects.resize(failure.entry);
            return {std::move(objects), failure.error};
        }
    }
    return {std::move(objects), nullptr};
}

// A large list is written alongside as it is read: each object writes itself into a storage of
// its own on one of a few threads, a part of the objects at a time in their order, and the
// storages are then put into the list in that order under the names the writing one by one gives
// them, so that the image is the same. False, having written nothing, where the list's storage
// holds entries already (an image written over): they are opened and written over one by one;
// and for an image whose objects' writing depends on what was written before them.
bool writeEntriesAlongside(CCompoundStorage& storage, const std::vector<skData*>& objects)
{
    if (storage.m_version == kOneTrackImageVersion)
        return false;
    const unsigned writers = std::min(kMaxReaders, platform::threads::UsableCores());
    bool onlyCounts = true;
    storage.m_current->ForEachElement([&](QStringView name, bool, std::uint64_t) {
        onlyCounts = onlyCounts && (name == u"Size" || name == u"Stored");
    });
    if (writers < 2 || !onlyCounts)
        return false;
    std::vector<std::shared_ptr<platform::storage::Storage>> entries(objects.size());
    std::vector<CCompoundStorage> cursors;
    for (unsigned writer = 0; writer < writers; ++writer)
        cursors.push_back(storage.WriterForAnotherThread());
    const std::size_t parts = (objects.size() + kEntriesPerPart - 1) / kEntriesPerPart;
    std::vector<std::exception_ptr> failures(parts);
    const std::size_t roomPerWriter = objects.size() / writers * kHeapPerEntry;
    std::vector<char> grown(writers, 0);
    platform::threads::RunInParts(parts, writers, [&](std::size_t part, unsigned writer) {
        if (writer != 0 && !std::exchange(grown[writer], 1))
            HeapRoom::ForThisThread(roomPerWriter);
        CCompoundStorage& cursor = cursors[writer];
        const std::size_t end = std::min(objects.size(), (part + 1) * kEntriesPerPart);
        try {
            for (std::size_t entry = part * kEntriesPerPart; entry < end; ++entry) {
                if (!cursor.EnterDetachedStorage())
                    continue;
                entries[entry] = cursor.m_current;
                objects[entry]->LoadSaveOle(cursor, true, -1);
                skData::CommitAndLeave(cursor);
            }
        } catch (...) {
            failures[part] = std::current_exception();
        }
    });
    cursors.clear();
    // The first failure in the objects' order, as the writing one by one meets it.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (std::size_t entry = 0; entry < entries.size(); ++entry)
        if (entries[entry])
            storage.AdoptStorage(entryName(entry), *entries[entry]);
    return true;
}

} // namespace

skDataList::~skDataList() { DeleteAll(); }

void skDataList::Serialize(CArchive& ar)
{
    // The object-list form: the count, then every object with its class. The
    // steps are not archived.
    if (ar.IsStoring()) {
        ar.WriteCount(std::uint64_t(m_objects.GetCount()));
        POSITION position = m_objects.GetHeadPosition();
        while (position)
            ar.WriteObject(m_objects.GetNext(position));
        return;
    }
    DeleteAll();
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (auto* object = static_cast<skData*>(platform::classlib::ReadNewEntry(ar, RUNTIME_CLASS(skData), i, count)))
            m_objects.AddTail(object);
    }
}

void skDataList::AssertValid() const {}

void skDataList::Dump(QDebug&) const {}

bool skDataList::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    if (!save)
        m_loadReport = LoadReport{};
    if (!skData::EnterStorage(storage, u"DataList", save)) {
        m_loadReport.storageMissing = !save;
        return true;
    }
    if (save)
        SaveEntries(storage);
    else
        LoadEntries(storage);
    skData::CommitAndLeave(storage);
    return true;
}

void skDataList::SaveEntries(CCompoundStorage& storage)
{
    const std::shared_ptr<platform::storage::Stream> size = skData::OpenStream(storage, u"Size", true);
    if (!size)
        return;
    // "Size" counts every object, while only the live ones are stored, numbered
    // from 0; "Stored" says how many, so that a reader tells a lost entry from a deleted object.
    size->WriteUInt32(static_cast<std::uint32_t>(m_objects.GetCount()));
    std::vector<skData*> objects;
    for (POSITION position = m_objects.GetHeadPosition(); position;) {
        skData* object = m_objects.GetNext(position);
        if (object->IsAlive(*this) && object->HasImageForm())
            objects.push_back(object);
    }
    if (const auto stored = skData::OpenStream(storage, u"Stored", true))
        stored->WriteUInt32(static_cast<std::uint32_t>(objects.size()));
    if (objects.size() >= kEntriesForWorkers && writeEntriesAlongside(storage, objects))
        return;
    std::uint64_t index = 0;
    for (skData* object : objects) {
        if (!skData::EnterStorage(storage, entryName(index++), true))
            continue;
        object->LoadSaveOle(storage, true, -1);
        skData::CommitAndLeave(storage);
    }
}

void skDataList::LoadEntries(CCompoundStorage& storage)
{
    DeleteAll();
    std::uint32_t count = 0;
    const std::shared_ptr<platform::storage::Stream> size = skData::OpenStream(storage, u"Size", false);
    if (!size || !size->ReadUInt32(count)) {
        m_loadReport.sizeMissing = true;
        return;
    }
    // The count comes from the file: only the entries present are visited,
    // in the order of their numbers, so a wild count cannot make the walk run on.
    const std::vector<std::uint32_t> present = presentEntries(storage, count);
    ReadEntries read = readEntries(storage, present);
    for (std::unique_ptr<skData>& object : read.objects) {
        if (object)
            m_objects.AddTail(object.release());
        else
            ++m_loadReport.unreadableEntries;
    }
    if (read.error)
        std::rethrow_exception(read.error);
    // Without "Stored" (older files) the live entries end at the last one present:
    // gaps before it are lost entries, what the count holds beyond it was deleted.
    std::uint32_t stored = present.empty() ? 0 : present.back() + 1;
    if (const auto storedStream = skData::OpenStream(storage, u"Stored", false)) {
        std::uint32_t value = 0;
        if (storedStream->ReadUInt32(value) && value <= count)
            stored = value;
    }
    stored = std::max(stored, std::uint32_t(present.size()));
    m_loadReport.missingEntries = stored - std::uint32_t(present.size());
    m_loadReport.deletedEntries = count - stored;
}

void skDataList::AddTailList(const CObList& objects)
{
    POSITION position = objects.GetHeadPosition();
    while (position)
        m_objects.AddTail(static_cast<skData*>(objects.GetNext(position)));
}

void skDataList::AddTailDataList(const skDataList& other) { AddTailList(other.m_objects); }

POSITION skDataList::AddTailObject(skData* object) { return m_objects.AddTail(object); }

void skDataList::AddHeadList(const CObList& objects)
{
    POSITION position = objects.GetTailPosition();
    while (position)
        m_objects.AddHead(static_cast<skData*>(objects.GetPrev(position)));
}

void skDataList::AddHeadDataList(const skDataList& other) { AddHeadList(other.m_objects); }

POSITION skDataList::AddHead(skData* object) { return m_objects.AddHead(object); }

void skDataList::SetAt(POSITION position, skData* object)
{
    if (!position)
        throw CInvalidArgException();
    m_objects.SetAt(position, object);
}

POSITION skDataList::InsertBefore(POSITION position, skData* object)
{
    return m_objects.InsertBefore(position, object);
}

POSITION skDataList::InsertAfter(POSITION position, skData* object)
{
    return m_objects.InsertAfter(position, object);
}

int skDataList::VisitAlive(std::intptr_t a, std::intptr_t b)
{
    POSITION position = m_objects.GetHeadPosition();
    while (position) {
        skData* object = m_objects.GetNext(position);
        if (object->IsAlive(*this))
            object->Visit(a, b, 0, 0, -1);
    }
    return 1;
}

void skDataList::SetSteps(std::uint32_t step)
{
    m_current = step;
    m_last = step;
}

void skDataList::PurgeHistory()
{
    POSITION position = m_objects.GetHeadPosition();
    while (position) {
        const POSITION at = position;
        skData* object = m_objects.GetNext(position);
        if (object->IsAlive(*this)) {
            object->ResetLife(*this);
        } else {
            m_objects.RemoveAt(at);
            delete object;
        }
    }
    SetSteps(0);
}

std::uint32_t skDataList::NextStep()
{
    const bool discardRedo = m_current < m_last;
    if (discardRedo) {
        POSITION position = m_objects.GetHeadPosition();
        while (position) {
            skData* object = m_objects.GetNext(position);
            object->ReviveIfDeletedAfter(*this);
            object->KillIfBornAfter(*this);
        }
    }
    const std::uint32_t step = (discardRedo ? m_current : m_last) + 1;
    SetSteps(step);
    return step;
}

void skDataList::DeleteAll()
{
    while (!m_objects.IsEmpty())
        delete m_objects.RemoveHead();
}

void skDataList::MarkAllBornInStep(const skDataList& target)
{
    POSITION position = m_objects.GetHeadPosition();
    while (position)
        m_objects.GetNext(position)->SetBornAtLast(target);
}

void skDataList::ResetAllLives()
{
    POSITION position = m_objects.GetHeadPosition();
    while (position)
        m_objects.GetNext(position)->ResetLife(*this);
    SetSteps(0);
}

bool skDataList::Undo()
{
    if (!CanUndo())
        return false;
    --m_current;
    return true;
}

bool skDataList::Redo()
{
    if (!CanRedo())
        return false;
    ++m_current;
    return true;
}
