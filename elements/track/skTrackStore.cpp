// The storage and archive forms of a track and of the document's track list.
#include "elements/track/skTrack.h"

#include "core/ModelServices.h"
#include "core/geometry/ReadLimits.h"
#include "core/persist/CCompoundStorage.h"
#include "core/skPrimitiveID.h"
#include "core/skPrimitiveList.h"
#include "elements/viewpoint/ViewStorage.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

TESSARO_IMPLEMENT_SERIAL(skTrackIDArray, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

const QString kTrackWord = QStringLiteral("Track");
constexpr int kSingleTrackVersion = 25;

// Every camera's eye is a place within the plan's reach, and its other values numbers a float
// holds: the walk through the track is timed by the distances between the eyes, and the 3D
// window takes the values as floats.
bool camerasWithinReach(const sk3DViewPointArray& cameras)
{
    const auto withinReach = [](double value) { return std::fabs(value) <= kPlanReach; }; // false for NaN
    const auto isFloat = [](double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); };
    for (int i = 0; i < cameras.GetSize(); ++i) {
        const sk3DViewPoint& camera = cameras.GetAt(i);
        if (!std::all_of(camera.Eye.begin(), camera.Eye.end(), withinReach) ||
            !std::all_of(camera.Direction.begin(), camera.Direction.end(), isFloat) || !isFloat(camera.ViewAngle) ||
            !isFloat(camera.Twist) || !isFloat(camera.Distance))
            return false;
    }
    return true;
}

} // namespace

void skTrack::Serialize(CArchive& ar)
{
    std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
    if (!ar.IsStoring()) {
        schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
    }
    skPolyline::Serialize(ar);
    if (ar.IsStoring()) {
        ViewPoints.Serialize(ar);
        ar << Name;
        return;
    }
    ViewPoints.RemoveAll();
    ViewCone.reset();
    PreviousViewCone.reset();
    ViewPoints.Serialize(ar);
    if (schema == CArchive::kNoObjectSchema || schema >= kSchemaWithName)
        ar >> Name;
    if (!HasCameraAtEachVertex() || !camerasWithinReach(ViewPoints))
        throw CArchiveException(CArchiveException::badIndex);
    ViewCone = BuildViewCone(m_activeHandle);
}

bool skTrack::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // A version-25 image holds one track, without its name.
    const bool single = storage.m_version == kSingleTrackVersion;
    if (save && single) {
        if (storage.m_extra)
            return false;
        storage.m_extra = 1;
    }
    if (!EnterStorage(storage, kTrackWord, save))
        return true;
    bool intact = skPolyline::LoadSaveOle(storage, save, index);
    if (!save) {
        ViewPoints.RemoveAll();
        ViewCone.reset();
        PreviousViewCone.reset();
    }
    intact = ViewPoints.LoadSaveOle(storage, save, index) && intact;
    const auto stream = OpenStream(storage, ViewStorage::RecordName(kTrackWord, index), save);
    if (save && stream && !single) {
        storage.WriteText(*stream, Name);
    } else if (!save) {
        // A version-25 image keeps an empty stream in place of the name.
        Name.clear();
        if (!single)
            intact = stream && storage.ReadText(*stream, Name) && intact;
        // A camera stands at every vertex: a track read without them, or with one out of reach,
        // cannot be walked.
        intact = intact && HasCameraAtEachVertex() && camerasWithinReach(ViewPoints);
        ViewCone = BuildViewCone(m_activeHandle);
    }
    CommitAndLeave(storage);
    return intact;
}

int CountTracksLeftOutBySave(const skPrimitiveList& list, std::int32_t saveFormatSelector)
{
    int tracks = 0;
    for (skPrimitive* object : list.GetAliveMembers())
        if (CachedCast<skTrack>(object))
            ++tracks;
    if (saveFormatSelector == SaveFormatVersion18)
        return tracks;
    if (saveFormatSelector == SaveFormatVersion25)
        return std::max(0, tracks - 1);
    return 0;
}

skTrack* FindTrackByID(std::uint64_t id)
{
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list || id == 0)
        return nullptr;
    return dynamic_cast<skTrack*>(list->FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
}

void skTrackIDArray::RemoveMissing()
{
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    std::vector<std::uint64_t> live;
    for (skPrimitive* object : list->GetAliveMembers())
        if (dynamic_cast<skTrack*>(object))
            live.push_back(object->m_id.GetValue());
    std::vector<std::uint64_t> kept;
    for (const std::uint64_t id : IDs)
        if (std::find(live.begin(), live.end(), id) != live.end() && std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    for (const std::uint64_t id : live)
        if (std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    IDs = std::move(kept);
}

void skTrackIDArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(IDs.size());
        for (const std::uint64_t id : IDs) {
            // The archive knows objects by address until it closes: each written ID stays.
            auto object = std::make_unique<skPrimitiveID>(id);
            ar.WriteObject(object.get());
            m_written.push_back(std::move(object));
        }
        return;
    }
    IDs.clear();
    for (std::int32_t i = 0, count = ViewStorage::ReadCount(ar); i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadNewObject(RUNTIME_CLASS(skPrimitiveID)));
        const auto* id = dynamic_cast<const skPrimitiveID*>(object.get());
        if (!id) // an empty entry in a counted list
            throw CArchiveException(CArchiveException::badClass);
        IDs.push_back(id->GetValue());
    }
}

int skTrackIDArray::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    if (!skData::EnterStorage(storage, QStringLiteral("TrackIDArray"), save))
        return 1;
    std::int32_t count = std::int32_t(IDs.size());
    bool sized = false;
    if (const auto stream = skData::OpenStream(storage, QStringLiteral("Size"), save))
        sized = save ? stream->WriteInt32(count) : stream->ReadInt32(count) && count >= 0;
    if (save) {
        for (std::size_t i = 0; i < IDs.size(); ++i)
            skPrimitiveID(IDs[i]).LoadSaveOle(int(i), storage, true);
    }
    bool intact = save || sized;
    if (!save) {
        IDs.clear();
        const std::vector<std::int32_t> present =
            sized ? ViewStorage::PresentRecords(storage, QStringLiteral("skPrimitiveID"), count)
                  : std::vector<std::int32_t>();
        intact = intact && std::int32_t(present.size()) == count;
        for (const std::int32_t i : present) {
            skPrimitiveID id;
            id.LoadSaveOle(int(i), storage, false);
            // No track has ID 0: the ID's stream was missing or cut short.
            if (id.GetValue() != 0)
                IDs.push_back(id.GetValue());
            else
                intact = false;
        }
    }
    skData::CommitAndLeave(storage);
    return intact ? 1 : 0;
}
