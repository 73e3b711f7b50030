// The door's two stored forms: the storage "Door" of the document image and the archive of the
// older layout files. The oldest archive form names a catalogue entry instead of a stored master.
//
// The archive form is chosen by the schema the archive carries for the class, on both sides:
//   schema <= 1    catalogue index only (the oldest form); a master is made from the catalogue
//   schema 2..16   master index, reserved A and B, one dropped int32
//   schema > 16    catalogue index, then as for 2..16
// followed by position, bottom height, angle, reverse flag, width, depth and height. A save in
// the oldest format writes the class under schema 1 (OldestFormatSchema) so that it reads back.
#include "elements/door/skDoor.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "elements/door/DoorOldFormat.h"
#include "elements/door/IDoorDocument.h"
#include "elements/polygon/skPolygon.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <cmath>

TESSARO_REGISTER_CLASS_WORD("Door", skDoor)

namespace {

constexpr std::uint32_t kSchemaWithCatalogueIndex = 17;
// The door stream's length: 4 int32 and 11 doubles.
constexpr std::uint64_t kStreamSize = 108;

std::uint32_t StoredSchema(CArchive& ar, const CRuntimeClass* runtimeClass)
{
    if (ar.IsStoring())
        return runtimeClass->GetSchemaNumber();
    const std::uint32_t schema = ar.GetObjectSchema();
    ar.SetObjectSchema(schema);
    return schema;
}

} // namespace

void skDoor::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    const std::uint32_t schema = StoredSchema(ar, GetRuntimeClass());
    const bool oldest = schema <= DoorOldFormat::kOldestSchema;
    if (ar.IsStoring()) {
        double angle = m_angle;
        std::int32_t reverse = m_reverse;
        double depth = m_depth;
        if (oldest) {
            // The catalogue entry that stands for the master in the oldest format.
            const DoorOldFormat::CatalogueMatch match = DoorOldFormat::MatchCatalogue(*this);
            ar << match.index;
            if (match.convertReversed) {
                angle -= 180.0;
                reverse = 0;
            }
            depth = match.depth;
        } else {
            if (schema >= kSchemaWithCatalogueIndex)
                ar << m_catalogueIndex;
            // The int32 in the place of the master carries no meaning.
            ar << m_masterIndex << m_reservedA << m_reservedB << std::int32_t(0);
        }
        ar << m_position.x << m_position.y << m_bottom << angle << reverse << std::ceil(m_width) << std::ceil(depth)
           << std::ceil(m_height);
        return;
    }

    bool convertReversed = false;
    m_master = nullptr;
    if (oldest) {
        ar >> m_catalogueIndex;
        const DoorOldFormat::LoadedMaster loaded = DoorOldFormat::MasterForCatalogueEntry(m_catalogueIndex);
        m_catalogueIndex = loaded.catalogueIndex;
        m_masterIndex = loaded.masterIndex;
        m_master = loaded.master;
        convertReversed = loaded.convertReversed;
        m_reservedA = m_reservedB = 0;
    } else {
        if (schema >= kSchemaWithCatalogueIndex)
            ar >> m_catalogueIndex;
        std::int32_t dropped = 0;
        ar >> m_masterIndex >> m_reservedA >> m_reservedB >> dropped;
    }
    ar >> m_position.x >> m_position.y >> m_bottom >> m_angle >> m_reverse >> m_width >> m_depth >> m_height;
    if (convertReversed) {
        m_reverse = 1;
        m_angle += 180.0;
    }
    m_thickLeft = m_thickRight = 50;
    m_inWall = 0;
    m_cbsNumber = 0;
    m_mask.reset();
}

bool skDoor::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!EnterStorage(storage, u"Door", save))
        return true;
    bool intact = skPrimitive::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(u"Door", index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteInt32(m_catalogueIndex);
            stream->WriteInt32(m_masterIndex);
            for (double v : {m_position.x, m_position.y, m_bottom, m_angle, m_reservedA, m_reservedB})
                stream->WriteDouble(v);
            stream->WriteInt32(m_reverse);
            for (double v : {m_width, m_depth, m_height})
                stream->WriteDouble(v);
            stream->WriteInt32(m_inWall);
            stream->WriteDouble(m_thickLeft);
            stream->WriteDouble(m_thickRight);
            stream->WriteInt32(m_cbsNumber);
        } else if (stream->Remaining() < kStreamSize) {
            // A cut stream is not taken at all: the door keeps what it was made with.
            intact = false;
        } else {
            stream->ReadInt32(m_catalogueIndex);
            stream->ReadInt32(m_masterIndex);
            for (double* v : {&m_position.x, &m_position.y, &m_bottom, &m_angle, &m_reservedA, &m_reservedB})
                stream->ReadDouble(*v);
            stream->ReadInt32(m_reverse);
            for (double* v : {&m_width, &m_depth, &m_height})
                stream->ReadDouble(*v);
            stream->ReadInt32(m_inWall);
            stream->ReadDouble(m_thickLeft);
            stream->ReadDouble(m_thickRight);
            stream->ReadInt32(m_cbsNumber);
            m_mask.reset();
        }
    }
    CommitAndLeave(storage);
    return intact;
}
