// The zone's stored forms. Storage "Zone": the polygon's storage, stream
// "Zone"/"Zone.%d" (level, name) and "Zone._1"/"Zone.%d._1" (capacity). The
// archive carries the capacity from schema 22 on; writer and reader go by
// that one condition, so a zone written in any format reads back.
#include "elements/zone/skZone.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

constexpr std::uint32_t kSchemaCapacity = 22;

} // namespace

void skZone::Serialize(CArchive& ar)
{
    if (!ModelServices::Document())
        return;
    skPolygon::Serialize(ar);
    std::uint32_t schema = 0;
    if (ar.IsStoring()) {
        ar << m_level << m_name;
        schema = GetRuntimeClass()->GetSchemaNumber();
    } else {
        ar >> m_level >> m_name;
        schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
    }
    if (schema < kSchemaCapacity)
        return;
    if (ar.IsStoring())
        ar << m_capacity;
    else
        ar >> m_capacity;
}

bool skZone::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleBody(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

bool skZone::LoadSaveOleBody(CCompoundStorage& storage, bool save, int index, bool unicode)
{
    if (!EnterStorage(storage, u"Zone", save))
        return true;
    bool intact = skPolygon::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(u"Zone", index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteInt32(m_level);
            CCompoundStorage::WriteTextAs(*stream, m_name, unicode);
        } else if (std::int32_t level = 0; !stream->ReadInt32(level)) {
            intact = false;
        } else if (QString text; !CCompoundStorage::ReadTextAs(*stream, text, unicode)) {
            intact = false;
        } else {
            m_level = level;
            m_name = text;
        }
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral("._1"), save)) {
        if (save)
            stream->WriteInt32(m_capacity);
        else if (!stream->ReadInt32(m_capacity))
            intact = false;
    }
    CommitAndLeave(storage);
    return intact;
}
