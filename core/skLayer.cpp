/*
 * Loads and saves one layer's record by two routes. Serialize puts the tab, the name and two flags
 * in an archive, while LoadSaveOle uses two indexed streams of a compound storage and also carries
 * the forced-visible flag. On both routes the fields are read in the order they are written.
 */
#include "core/skLayer.h"

#include "core/persist/CCompoundStorage.h"
#include "core/ModelServices.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

TESSARO_IMPLEMENT_SERIAL(skLayer, CObject, VERSIONABLE_SCHEMA | 25)

namespace {

// Archives of schema 21 and lower carry no tab.
constexpr std::uint32_t kLastSchemaWithoutTab = 21;

void readInt(platform::storage::Stream& stream, std::int32_t& field)
{
    // A failed read leaves the field as it was, so a short stream keeps the earlier values.
    if (std::int32_t value = 0; stream.ReadInt32(value))
        field = value;
}

} // namespace

void skLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const IModelDocument* document = ModelServices::Document();
        if (!document)
            return;
        if (GetRuntimeClass()->GetSchemaNumber() > kLastSchemaWithoutTab)
            ar << m_tab;
        ar << m_name << m_visible << m_editable;
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    // In MFC, asking an archive for the object schema also clears it, so it is put back.
    ar.SetObjectSchema(schema);
    // Schema 25 reads the tab first; schema 21 starts at the name and m_tab stays unchanged.
    if (schema > kLastSchemaWithoutTab)
        ar >> m_tab;
    ar >> m_name >> m_visible >> m_editable;
}

void skLayer::AssertValid() const {}

void skLayer::Dump(QDebug&) const {}

bool skLayer::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (const auto stream = skData::OpenStream(storage, IndexedElementName(u"Layer", index), save)) {
        if (save) {
            storage.WriteText(*stream, m_name);
            stream->WriteInt32(m_visible);
            stream->WriteInt32(m_editable);
            stream->WriteInt32(m_forcedVisible);
        } else {
            if (QString name; storage.ReadText(*stream, name))
                m_name = name;
            readInt(*stream, m_visible);
            readInt(*stream, m_editable);
            readInt(*stream, m_forcedVisible);
        }
    }
    if (const auto stream = skData::OpenStream(storage, IndexedElementName(u"Layer2", index), save)) {
        if (save)
            stream->WriteInt32(m_tab);
        else
            readInt(*stream, m_tab);
    }
    return true;
}
