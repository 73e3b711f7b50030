/*
 * Builds, copies, saves and loads the state that drawing objects share, and keeps the process-wide
 * geometry revision. State is stored in two ways: Serialize streams fields in sequence through a
 * CArchive, gated by the class schema, while LoadSaveOle enters a compound storage element and
 * hands over to SaveOleStreams or LoadOleStreams. In both, writer and reader must agree on field
 * order, because nothing in the data names a field. The connection points are owned by the object,
 * so copying clones them and loading replaces the whole list. The revision advances on every
 * construction, in CopyFrom and when LoadOleStreams replaces the bounds.
 */
#include "core/skPrimitive.h"

#include "core/GeometryRevision.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

#include <algorithm>
#include <array>
#include <atomic>

// At schema 25 every threshold below is passed, so a new archive carries the control points, the
// ID and the flags. A new field needs a higher number here and its own threshold in both halves of
// Serialize.
TESSARO_IMPLEMENT_SERIAL(skPrimitive, skData, VERSIONABLE_SCHEMA | 25)

namespace {

// Archive schemas from which the base part carries its later fields.
constexpr std::uint32_t kLastSchemaWithoutControlPoints = 15;
// The last schema without the field, so the test is a strict greater-than: 19 has no ID, 20 has
// one. The flags constant names the first schema instead and is tested with >=.
constexpr std::uint32_t kLastSchemaWithoutID = 19;
constexpr std::uint32_t kFirstSchemaWithFlags = 22;

// Layer index -> layer of the oldest format; a negative entry is the
// complement of the old layer that took the objects of a layer it lacked.
constexpr std::array<std::int32_t, 14> kOldFormatLayers{0, -1, 1, -2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

std::uint8_t asFlag(std::uint8_t byte) { return byte != 0 ? 1 : 0; }

// The caller owns the clone; both callers put it straight into the unique_ptr list.
skControlPoint* clonePoint(const skControlPoint& point) { return static_cast<skControlPoint*>(point.Clone()); }

// Objects may be made on other threads (part loading), so the count is atomic.
std::atomic<std::uint64_t> geometryRevision{0};

} // namespace

std::uint64_t GeometryRevision::Current() { return geometryRevision.load(std::memory_order_relaxed); }

// Relaxed order is enough because only the count itself is shared; no other data is published
// through it.
void GeometryRevision::Advance() { geometryRevision.fetch_add(1, std::memory_order_relaxed); }

// A new object may take the address of one that is gone: every construction counts.
skPrimitive::skPrimitive() { GeometryRevision::Advance(); }

skPrimitive::skPrimitive(std::int32_t layer, std::int32_t group) : m_layer(layer), m_group(group)
{
    GeometryRevision::Advance();
}

// Members left out of the initializer list start from their header defaults, so a new field is
// copied only if it is added here, and separately in CopyFrom.
skPrimitive::skPrimitive(const skPrimitive& other)
    : skData(other), m_bounds(other.m_bounds), m_layer(other.m_layer), m_displayKey(other.m_displayKey),
      m_group(other.m_group), m_shown(other.m_shown), m_valueA(other.m_valueA), m_placing(other.m_placing),
      m_activeHandle(other.m_activeHandle), m_valueB(other.m_valueB), m_valueC(other.m_valueC),
      m_locked(other.m_locked), m_positionLocked(other.m_positionLocked), m_marker(other.m_marker)
{
    GeometryRevision::Advance();
    for (const auto& point : other.m_controlPoints)
        m_controlPoints.emplace_back(clonePoint(*point));
}

// Unlike the copy constructor, this also takes the three 3D handles, so both objects then name the
// same engine objects. The target keeps its own ID, linked IDs, children and key.
void skPrimitive::CopyFrom(const skPrimitive& other)
{
    // Without this test, self-assignment would clear the point list before the loop could clone
    // from it.
    if (&other == this)
        return;
    m_born = other.m_born;
    m_died = other.m_died;
    m_layer = other.m_layer;
    m_displayKey = other.m_displayKey;
    m_group = other.m_group;
    m_bounds = other.m_bounds;
    GeometryRevision::Advance();
    m_valueA = other.m_valueA;
    m_placing = other.m_placing;
    m_activeHandle = other.m_activeHandle;
    m_valueB = other.m_valueB;
    m_valueC = other.m_valueC;
    m_3DObject = other.m_3DObject;
    m_3DObject2 = other.m_3DObject2;
    m_3DObject3 = other.m_3DObject3;
    m_locked = other.m_locked;
    m_positionLocked = other.m_positionLocked;
    m_marker = other.m_marker;
    m_shown = other.m_shown;
    m_status = 0;
    m_controlPoints.clear();
    for (const auto& point : other.m_controlPoints)
        m_controlPoints.emplace_back(clonePoint(*point));
}

// Defined here because the header only forward-declares skControlPoint, and destroying the
// unique_ptr list needs the complete type.
skPrimitive::~skPrimitive() = default;

std::int32_t skPrimitive::OldFormatLayer(std::int32_t layer)
{
    if (layer < 0 || layer >= std::int32_t(kOldFormatLayers.size()))
        return layer;
    // Layer 3 holds -2, and ~(-2) gives old layer 1, which layer 2 also maps to. Two layers can
    // thus merge, and the old number alone cannot tell them apart. Numbers outside the table, such
    // as the default -1, pass through unchanged.
    const std::int32_t old = kOldFormatLayers[std::size_t(layer)];
    return old < 0 ? ~old : old;
}

void skPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        m_born = 0;
        m_died = kNoStep;
    }
    // Without a document no byte is read or written; a loading object has only its two step fields
    // reset.
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return;

    if (ar.IsStoring()) {
        // The fields follow the schema the archive records for this object's
        // class, the one the reader goes by; the oldest format only renumbers layers.
        const std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
        const std::int32_t selector = document->GetSaveFormatSelector();
        ar << (selector == SaveFormatVersion18 ? OldFormatLayer(m_layer) : m_layer) << m_group;
        ar << m_bounds.x1 << m_bounds.y1 << m_bounds.x2 << m_bounds.y2;
        if (schema > kLastSchemaWithoutControlPoints) {
            ar << static_cast<std::int32_t>(m_controlPoints.size());
            for (const auto& point : m_controlPoints)
                ar.WriteObject(point.get());
        }
        if (schema > kLastSchemaWithoutID)
            m_id.Serialize(ar);
        if (schema >= kFirstSchemaWithFlags)
            ar << m_locked << m_positionLocked << m_displayKey << m_shown;
        return;
    }

    m_status = 0;
    const std::uint32_t schema = ar.GetObjectSchema();
    // In MFC, GetObjectSchema resets the number once it is read; putting it back lets a later
    // reader of the same object ask again.
    ar.SetObjectSchema(schema);
    ar >> m_layer >> m_group >> m_bounds.x1 >> m_bounds.y1 >> m_bounds.x2 >> m_bounds.y2;
    if (schema > kLastSchemaWithoutControlPoints) {
        std::int32_t count = 0;
        ar >> count;
        m_controlPoints.clear();
        // Each stored object takes bytes of the archive, so a wild count ends
        // at the end of the data rather than in memory.
        for (std::int32_t i = 0; i < count; ++i) {
            // A null object is skipped, so the list can end up shorter than the stored count.
            if (CObject* point = ar.ReadNewObject(RUNTIME_CLASS(skControlPoint)))
                m_controlPoints.emplace_back(static_cast<skControlPoint*>(point));
        }
    }
    if (schema > kLastSchemaWithoutID)
        m_id.Serialize(ar);
    if (schema >= kFirstSchemaWithFlags) {
        ar >> m_locked >> m_positionLocked >> m_displayKey >> m_shown;
        // Any nonzero byte becomes 1 before the pair test, so stored 5 and 1 load as 1 and 1,
        // while 1 and 0 load as 0 and 0.
        m_locked = asFlag(m_locked);
        m_positionLocked = asFlag(m_positionLocked);
        // Files know the two locks only as a pair.
        if (!(m_locked && m_positionLocked))
            m_locked = m_positionLocked = 0;
    }
}

bool skPrimitive::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Primitive", index);
    // If the element cannot be entered, the fields stay untouched and the result is still true.
    // CommitAndLeave runs only after a successful entry.
    if (!EnterStorage(storage, name, save))
        return true;
    if (!save) {
        m_born = 0;
        m_died = kNoStep;
    }
    if (save)
        SaveOleStreams(storage, name);
    else
        LoadOleStreams(storage, name);
    CommitAndLeave(storage);
    return true;
}

void skPrimitive::SaveOleStreams(CCompoundStorage& storage, QStringView name)
{
    if (const auto stream = OpenStream(storage, name, true)) {
        const auto count = static_cast<std::int32_t>(m_controlPoints.size());
        stream->WriteInt32(m_layer);
        stream->WriteInt32(m_group);
        for (double value : {m_bounds.x1, m_bounds.y1, m_bounds.x2, m_bounds.y2})
            stream->WriteDouble(value);
        stream->WriteInt32(count);
        for (std::int32_t i = 0; i < count; ++i)
            m_controlPoints[std::size_t(i)]->LoadSaveOle(storage, true, i);
        // The ID takes the index just past the last point: with three points at 0 to 2, it is
        // saved under 3.
        m_id.LoadSaveOle(count, storage, true);
    }
    if (const auto stream = OpenStream(storage, name.toString() + QStringLiteral(".1"), true)) {
        stream->WriteByte(m_locked);
        stream->WriteByte(m_positionLocked);
        stream->WriteInt32(m_displayKey);
        stream->WriteByte(static_cast<std::uint8_t>(m_shown & 0xFF));
    }
}

void skPrimitive::LoadOleStreams(CCompoundStorage& storage, QStringView name)
{
    if (const auto stream = OpenStream(storage, name, false)) {
        std::int32_t layer = 0, group = 0, count = 0;
        skRect bounds;
        // A stream cut short leaves the fields as they were.
        if (stream->ReadInt32(layer) && stream->ReadInt32(group) && stream->ReadDouble(bounds.x1)
            && stream->ReadDouble(bounds.y1) && stream->ReadDouble(bounds.x2) && stream->ReadDouble(bounds.y2)
            && stream->ReadInt32(count)) {
            m_status = 0;
            m_layer = layer;
            m_group = group;
            m_bounds = bounds;
            GeometryRevision::Advance();
            m_controlPoints.clear();
            // Every stored point has a stream of its own here, which bounds the count.
            const std::int32_t points = std::min(count, skControlPoint::CountStored(storage));
            for (std::int32_t i = 0; i < points; ++i) {
                auto point = std::make_unique<skControlPoint>();
                if (point->LoadSaveOle(storage, false, i))
                    m_controlPoints.push_back(std::move(point));
            }
            // Uses the stored count, not the number of points actually loaded, since that is the
            // index the ID was saved under.
            m_id.LoadSaveOle(count, storage, false);
        }
    }
    if (const auto stream = OpenStream(storage, name.toString() + QStringLiteral(".1"), false)) {
        std::uint8_t byte = 0;
        // Each value is assigned only if its read succeeds, so a shorter stream leaves the
        // remaining fields as they were.
        if (stream->ReadByte(byte))
            m_locked = byte;
        if (stream->ReadByte(byte))
            m_positionLocked = byte;
        if (std::int32_t key = 0; stream->ReadInt32(key))
            m_displayKey = key;
        // Only the low byte is stored, so the upper bits survive loading: 0x101 with a stored 0
        // becomes 0x100.
        if (stream->ReadByte(byte))
            m_shown = (m_shown & ~0xFF) | byte;
    }
}
