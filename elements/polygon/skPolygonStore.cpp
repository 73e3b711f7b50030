// The polygon's stored forms: the polyline part, then the hatch fields.
#include "elements/polygon/skPolygon.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

void skPolygon::Serialize(CArchive& ar)
{
    skPolyline::Serialize(ar);
    // Without a document the hatch is skipped both when storing and when loading. The two
    // directions must agree, or whatever follows in the archive would be read from the wrong
    // position.
    if (!ModelServices::Document())
        return;
    if (ar.IsStoring())
        ar << m_hatchStyle << m_hatchWidth << m_hatchColor;
    else
        ar >> m_hatchStyle >> m_hatchWidth >> m_hatchColor;
}

bool skPolygon::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Polygon", index);
    if (!EnterStorage(storage, name, save))
        return true;
    const bool intact = skPolyline::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteByte(m_hatchStyle);
            stream->WriteByte(m_hatchWidth);
            stream->WriteUInt32(m_hatchColor);
        } else {
            std::uint8_t style = 0, width = 0;
            std::uint32_t color = 0;
            // The values go through locals so that a stream that ends early leaves all three hatch
            // fields as they were.
            if (stream->ReadByte(style) && stream->ReadByte(width) && stream->ReadUInt32(color)) {
                m_hatchStyle = style;
                m_hatchWidth = width;
                m_hatchColor = color;
            }
        }
    }
    CommitAndLeave(storage);
    // The result is that of the polyline part alone; a missing or short hatch stream does not make
    // it false.
    return intact;
}
