// The ellipse's stored forms: the polygon part, then its two stored values and its size.
#include "elements/ellipse/skEllipse.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

void skEllipse::Serialize(CArchive& ar)
{
    skPolygon::Serialize(ar);
    // Without a document the four doubles are skipped in both directions, so an archive written
    // that way has to be read that way too.
    if (!ModelServices::Document())
        return;
    if (ar.IsStoring())
        ar << m_storedA << m_storedB << m_width << m_height;
    else
        ar >> m_storedA >> m_storedB >> m_width >> m_height;
}

bool skEllipse::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Ellipse", index);
    // A storage that cannot be entered leaves the ellipse unchanged and is reported as intact.
    if (!EnterStorage(storage, name, save))
        return true;
    const bool intact = skPolygon::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            for (double value : {m_storedA, m_storedB, m_width, m_height})
                stream->WriteDouble(value);
        } else {
            // Read into locals first, so that the members change together or not at all: a stream
            // with only three doubles leaves all four as they were.
            double a = 0, b = 0, width = 0, height = 0;
            if (stream->ReadDouble(a) && stream->ReadDouble(b) && stream->ReadDouble(width)
                && stream->ReadDouble(height)) {
                m_storedA = a;
                m_storedB = b;
                m_width = width;
                m_height = height;
            }
        }
    }
    // Closes the level opened by EnterStorage, whether or not the stream could be opened.
    CommitAndLeave(storage);
    return intact;
}
