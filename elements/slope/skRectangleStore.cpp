// The rectangle shape's stored forms: 13 doubles (x1, y1, x2, y2, the six
// placement entries, Height, Height2, Thickness) in the archive and in the
// stream of the storage "Shape_Rectangle" / "Shape_Rectangle.%d".
#include "elements/slope/skRectangle.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

IndexedName storageName(int index)
{
    return IndexedElementName(u"Shape_Rectangle", index);
}

} // namespace

void skRectangle::Serialize(CArchive& ar)
{
    // The order of this table is the archive format, and LoadSaveOle repeats it for the stream.
    // Pointers let one loop serve both storing and loading, so the two directions cannot drift
    // apart.
    double* values[13] = {&m_rect.x1,   &m_rect.y1,   &m_rect.x2, &m_rect.y2, &m_matrix.m0,
                          &m_matrix.m1, &m_matrix.m2, &m_matrix.m3, &m_matrix.tx, &m_matrix.ty,
                          &m_height,    &m_height2,   &m_thickness};
    for (double* value : values) {
        if (ar.IsStoring())
            ar << *value;
        else
            ar >> *value;
    }
}

bool skRectangle::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = storageName(index);
    // If the storage cannot be entered the shape stays as it is and the result is still true.
    if (!skData::EnterStorage(storage, name, save))
        return true;
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        double values[13] = {m_rect.x1,   m_rect.y1,   m_rect.x2, m_rect.y2, m_matrix.m0, m_matrix.m1, m_matrix.m2,
                             m_matrix.m3, m_matrix.tx, m_matrix.ty, m_height, m_height2,  m_thickness};
        if (save) {
            // A stream with fewer than 13 * 8 = 104 bytes left is not read at all, so the members
            // keep their values instead of being half replaced.
            for (double v : values)
                stream->WriteDouble(v);
        } else if (stream->Remaining() >= sizeof values) {
            for (double& v : values)
                stream->ReadDouble(v);
            m_rect = skRect(values[0], values[1], values[2], values[3]);
            m_matrix = skMatrix2D(values[4], values[5], values[6], values[7], values[8], values[9]);
            m_height = values[10];
            m_height2 = values[11];
            m_thickness = values[12];
        }
    }
    // Pairs with EnterStorage above and runs even when no stream was opened.
    skData::CommitAndLeave(storage);
    return true;
}

// The caller owns the returned shape. Null means only that the storage does not exist; one without
// a readable stream gives a default rectangle.
skShape* LoadShapeFromStorage(CCompoundStorage& storage, int index, bool save)
{
    if (!storage.StorageExists(storageName(index)))
        return nullptr;
    auto* shape = new skRectangle;
    shape->LoadSaveOle(storage, save, index);
    return shape;
}
