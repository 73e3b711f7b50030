/*
 * Owns the table of colour entries and keeps the indexes stored in model objects pointing at the
 * right ones. Loading from an archive or a compound storage replaces the entries; inserting
 * defaults or purging moves them, and forEachHeldIndex then rewrites the indexes that the list's
 * members hold. Appending moves nothing, so AddColor and the other adding methods need no
 * renumbering. The host from AppColorTable supplies engine materials, sample files and the
 * document's colour use; without it purging and material creation do nothing.
 */
#include "core/skColorArray.h"

#include "core/AppColorTable.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/OldTextureNames.h"
#include "core/skData.h"
#include "core/skDataList.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <algorithm>
#include <array>
#include <memory>

TESSARO_IMPLEMENT_SERIAL(skColorArray, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Calls visit for each colour index held by the list's members (all of them, or the live ones).
template <typename Visit>
void forEachHeldIndex(skDataList& list, bool liveOnly, Visit visit)
{
    auto& objects = list.GetObjects();
    std::vector<std::int32_t*> indexes;
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        skData* object = objects.GetNext(pos);
        auto* holder = dynamic_cast<skColorIndexHolder*>(object);
        // Callers that renumber pass false for liveOnly: a member not alive at the current step
        // can come back through undo, and its indexes must have followed the table meanwhile.
        if (!holder || (liveOnly && !object->IsAlive(list)))
            continue;
        // The buffer is shared by all members. Without the clear, the addresses of earlier members
        // would be visited again and their indexes shifted more than once.
        indexes.clear();
        holder->GetColorIndexes(indexes);
        for (std::int32_t* index : indexes)
            visit(*index);
    }
}

} // namespace

skColorArray::~skColorArray()
{
    RemoveAll();
}

skColorArray& skColorArray::operator=(const skColorArray& other)
{
    // RemoveAll would otherwise delete the very entries that are about to be cloned.
    if (this == &other)
        return *this;
    RemoveAll();
    m_set = other.m_set;
    for (CObject* color : other.m_colors)
        m_colors.Add(static_cast<skColor*>(color)->Clone());
    return *this;
}

void skColorArray::RemoveAll()
{
    // The array holds bare pointers, so clearing it alone would leak the entries.
    for (CObject* color : m_colors)
        delete color;
    m_colors.RemoveAll();
}

skColor* skColorArray::GetEntryOrDefault(std::int32_t index) const
{
    // Entry 0 is the fallback for negative and too large indexes alike, so the empty table has to
    // be answered first.
    if (m_colors.IsEmpty())
        return nullptr;
    return m_colors.GetAt(index >= 0 && index < GetSize() ? index : 0);
}

void skColorArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_set;
        m_colors.Serialize(ar);
        return;
    }
    std::int32_t set = 0;
    ar >> set;
    // Read whole before the table changes; only entries of the colour class are taken.
    std::vector<std::unique_ptr<skColor>> loaded;
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadNewObject(RUNTIME_CLASS(skColor)));
        // When this throws, loaded frees the entries read so far, and m_colors and m_set still
        // hold the earlier table.
        if (!object || !object->IsKindOf(RUNTIME_CLASS(skColor)))
            throw CArchiveException(CArchiveException::badClass);
        loaded.emplace_back(static_cast<skColor*>(object.release()));
    }
    RemoveAll();
    m_set = set;
    for (auto& color : loaded)
        m_colors.Add(color.release());
}

bool skColorArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    // A document without this storage is not counted as damaged: the answer is true and the table
    // stays as it was.
    if (!skData::EnterStorage(storage, u"ColorArray", save))
        return true;
    bool intact = true;
    const auto stream = skData::OpenStream(storage, u"ColorArray", save);
    if (stream && save) {
        stream->WriteInt32(m_set);
        stream->WriteInt32(std::int32_t(GetSize()));
        for (qsizetype i = 0; i < GetSize(); ++i)
            GetAt(i)->LoadSaveOle(storage, true, int(i));
    } else if (stream) {
        std::int32_t set = 0;
        std::int32_t count = 0;
        // Each entry has its streams in "Color": a count beyond them is damage, not entries.
        std::int64_t available = 0;
        if (storage.OpenStorage(u"Color")) {
            available = std::int64_t(storage.m_current->EnumElements().size());
            // Entries open their streams relative to the current storage, so the cursor must be
            // back in "ColorArray" before they are read.
            storage.LeaveStorage();
        }
        // All checks come before RemoveAll. With a stored count of 5000 and 12 elements in
        // "Color", the old table survives and the answer is false.
        if (stream->ReadInt32(set) && stream->ReadInt32(count) && count >= 0 && count <= available) {
            RemoveAll();
            m_set = set;
            for (std::int32_t i = 0; i < count; ++i) {
                auto* color = new skColor;
                // The entry is added whatever its loading answers, so the entries after it keep
                // the positions that the model's indexes name.
                color->LoadSaveOle(storage, false, i);
                m_colors.Add(color);
            }
        } else {
            intact = false;
        }
    }
    skData::CommitAndLeave(storage);
    return intact;
}

void skColorArray::SetDefaultColors()
{
    // Indexes held by model objects are not adjusted here, unlike in EnsureDefaultColors.
    RemoveAll();
    for (int n = 0; n < 4; ++n) {
        auto* color = new skColor;
        color->SetToDefault(n);
        m_colors.Add(color);
    }
    m_set = 1;
}

int skColorArray::EnsureDefaultColors(skDataList& list)
{
    int inserted = 0;
    // Working upwards means entries below i are already settled, and raising indexes from i on
    // cannot disturb them. Example: a table of default 0 and a colour X gets defaults 1, 2 and 3
    // inserted in turn; X moves from 1 to 4, a held index 1 becomes 2, 3 and then 4, and the
    // result is 3.
    for (int i = 0; i < 4; ++i) {
        if (i < GetSize() && GetAt(i)->MatchesDefault(i))
            continue;
        auto* color = new skColor;
        color->SetToDefault(i);
        // Only an entry that moves up takes its users along: a table stored
        // without entries there leaves the defaults its members name in place.
        const bool displaces = i < GetSize();
        m_colors.InsertAt(std::min<qsizetype>(i, GetSize()), color);
        if (displaces)
            forEachHeldIndex(list, false, [i](std::int32_t& index) {
                if (index >= i)
                    ++index;
            });
        ++inserted;
    }
    // An index past the table is drawn with entry 0; it takes entry 0, so that
    // an entry added later never becomes the colour of members it was not given to.
    const std::int32_t size = std::int32_t(GetSize());
    forEachHeldIndex(list, false, [size](std::int32_t& index) {
        if (index >= size)
            index = 0;
    });
    return inserted;
}

void skColorArray::ConvertOldTextureNames(int version)
{
    for (CObject* color : m_colors) {
        auto* entry = static_cast<skColor*>(color);
        // Plain colours are passed over, as their file name is that of a colour sample and not of
        // a texture or material file.
        if ((entry->m_kind == skColor::KindTexture || entry->m_kind == skColor::KindMaterialFile) &&
            !entry->m_fileName.isEmpty())
            entry->m_fileName = ConvertOldTextureName(entry->m_fileName, version);
    }
}

void skColorArray::PurgeUnused()
{
    IColorTableHost* host = AppColorTable::Host();
    skDataList* list = nullptr;
    std::array<std::int32_t, 9> defaults{};
    if (!host || !host->GetDocumentColorUse(list, defaults) || !list)
        return;
    // The defaults are a local copy that is not written back, so no entry at or below the highest
    // of them may go. If the highest is 5, entries 0 to 5 stay and entry 6 is the first candidate,
    // which leaves every default index valid.
    const std::int32_t keepUpTo = *std::max_element(defaults.begin(), defaults.end());
    for (std::int32_t j = 0; j < GetSize();) {
        bool used = j <= keepUpTo;
        if (!used)
            forEachHeldIndex(*list, true, [j, &used](std::int32_t& index) { used = used || index == j; });
        if (used) {
            ++j;
            continue;
        }
        // After the removal the next entry lies at j, so j is not advanced. Removing entry 7 turns
        // a held 8 into 7 while a held 6 stays.
        delete GetAt(j);
        m_colors.RemoveAt(j);
        forEachHeldIndex(*list, false, [j](std::int32_t& index) {
            if (index > j)
                --index;
        });
    }
}

bool skColorArray::CreateEngineMaterials()
{
    // The flag is set by SetDefaultColors or taken over by loading and assignment; while it is 0
    // the entries get no materials.
    if (m_set == 0)
        return false;
    for (CObject* color : m_colors) {
        auto* entry = static_cast<skColor*>(color);
        if (entry->m_kind == skColor::KindColor)
            MakeEngineMaterial(*entry);
    }
    return true;
}

void skColorArray::MakeEngineMaterial(skColor& color)
{
    IColorTableHost* host = AppColorTable::Host();
    if (!host)
        return;
    // The handle must exist before the record and name can be given to the engine; it is kept in
    // the entry. Without a host the entry's handle stays unchanged.
    color.m_materialHandle = host->CreateEngineMaterial();
    host->SetEngineMaterial(color.m_materialHandle, color.m_material, color.m_name);
}

int skColorArray::Find(const skColor& probe) const
{
    for (qsizetype i = 0; i < GetSize(); ++i) {
        const skColor& entry = *GetAt(i);
        // A plain colour probe is compared by its material record alone, exactly and without
        // regard to its name. For the other kinds the file name must agree, including case.
        const bool same = probe.m_kind == skColor::KindColor ? entry.m_material == probe.m_material
                                                             : entry.m_fileName == probe.m_fileName;
        if ((probe.m_kind >= skColor::KindColor && probe.m_kind <= skColor::KindMaterialFile) && same)
            return int(i);
    }
    return -1;
}

int skColorArray::FindColorMaterial(const skMaterialRecord& record, const QString& name) const
{
    for (qsizetype i = 0; i < GetSize(); ++i) {
        const skColor& entry = *GetAt(i);
        // The name counts as well, so one material under two names makes two entries.
        if (entry.m_kind == skColor::KindColor && entry.m_material == record && entry.m_name == name)
            return int(i);
    }
    return -1;
}

int skColorArray::FindByFileName(const QString& fileName) const
{
    for (qsizetype i = 0; i < GetSize(); ++i) {
        const skColor& entry = *GetAt(i);
        // Plain colours may carry a sample's file name, so they are excluded by kind. Unlike in
        // Find, case is ignored.
        if ((entry.m_kind == skColor::KindTexture || entry.m_kind == skColor::KindMaterialFile) &&
            entry.m_fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The table takes ownership of color and deletes it in RemoveAll or PurgeUnused. The returned
// index holds until an insertion or purge moves entries.
int skColorArray::Append(skColor* color)
{
    return int(m_colors.Add(color));
}

int skColorArray::AddCopyOf(const skColor& probe, bool engine)
{
    // The probe's engine handle is not copied: a plain colour gets a material of its own when
    // engine is true. A probe of unknown kind adds an entry as the constructor leaves it.
    auto* color = new skColor;
    if (probe.m_kind >= skColor::KindColor && probe.m_kind <= skColor::KindMaterialFile) {
        color->m_kind = probe.m_kind;
        color->m_name = probe.m_name;
        color->m_fileName = probe.m_fileName;
        if (probe.m_kind == skColor::KindColor) {
            color->m_material = probe.m_material;
            if (engine)
                MakeEngineMaterial(*color);
        }
    }
    return Append(color);
}

int skColorArray::AddColorMaterial(const skMaterialRecord& record, const QString& name, const QString& fileName,
                                   bool engine)
{
    auto* color = new skColor;
    color->m_material = record;
    color->m_name = name;
    color->m_fileName = fileName;
    if (engine)
        MakeEngineMaterial(*color);
    return Append(color);
}

int skColorArray::AddTexture(const QString& fileName, const QString& name)
{
    auto* color = new skColor;
    color->m_kind = skColor::KindTexture;
    color->m_fileName = fileName;
    color->m_name = name;
    return Append(color);
}

int skColorArray::AddMaterialFile(const QString& fileName, const QString& name)
{
    auto* color = new skColor;
    color->m_kind = skColor::KindMaterialFile;
    color->m_fileName = fileName;
    color->m_name = name;
    return Append(color);
}

int skColorArray::AddColor(int kind, const QString& fileName, const QString& name)
{
    switch (kind) {
    case skColor::KindColor: {
        IColorTableHost* host = AppColorTable::Host();
        if (!host)
            return -1;
        skMaterialRecord record;
        QString storedName;
        // The resolved path serves only to read the sample; the entry stores fileName as it was
        // passed.
        const QString path = platform::paths::toFileSystemPath(fileName, host->GetColorFolder());
        // A sample that cannot be read names no colour: no entry without its record.
        if (!host->ReadColorSampleFile(path, storedName, record))
            return -1;
        // The name read from the sample decides here, and the name argument is not used for plain
        // colours. Adding the same sample twice therefore gives the first index again.
        const int found = FindColorMaterial(record, storedName);
        return found >= 0 ? found : AddColorMaterial(record, storedName, fileName, host->HasView3D());
    }
    case skColor::KindTexture: {
        const int found = FindByFileName(fileName);
        // An entry found by file name keeps its own name, and the name passed in is dropped.
        return found >= 0 ? found : AddTexture(fileName, name);
    }
    case skColor::KindMaterialFile: {
        const int found = FindByFileName(fileName);
        return found >= 0 ? found : AddMaterialFile(fileName, name);
    }
    default:
        return -1;
    }
}
