/*
 * Implements a point primitive that is stored, drawn on a device and written out as a shape. It
 * has two stored forms, an archive and a named stream in a compound storage, and both hold the
 * three coordinates followed by the marker size. Whatever sets the position here calls
 * RecomputeBounds afterwards. The marker size counts device units in Draw but is scaled to model
 * units in WriteShapeBlock.
 */
#include "core/pickpoint/skPickPoint.h"

#include "core/ModelKinds.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/storage/Stream.h"

#include <optional>

TESSARO_IMPLEMENT_SERIAL(skPickPoint, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("PickPoint", skPickPoint)

namespace gdi = platform::gdi;

namespace {

constexpr QStringView kPickPointWord = u"PickPoint";

} // namespace

skPickPoint::skPickPoint() = default;

skPickPoint::skPickPoint(std::int32_t group, std::int32_t layer, double x, double y)
{
    m_group = group;
    m_layer = layer;
    m_x = x;
    m_y = y;
    RecomputeBounds();
}

skPickPoint::skPickPoint(const skPickPoint& other) = default;

skPrimitive* skPickPoint::Clone() const { return new skPickPoint(*this); }

// The box has no extent: the marker keeps its device size at every zoom, so it has no fixed size
// in model units to add. The matrix is ignored.
void skPickPoint::CalcBounds(skRect& out, const skMatrix2D*) { out = skRect(m_x, m_y, m_x, m_y); }

std::uint32_t skPickPoint::GetKindMask() const { return ModelKind::MaskPickPoint; }

std::uint32_t skPickPoint::GetKindId() const { return ModelKind::IdPickPoint; }

void skPickPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of the values is the format, so the reading line below must change together
        // with this one.
        ar << m_x << m_y << m_z << markerSize;
        return;
    }
    ar >> m_x >> m_y >> m_z >> markerSize;
    RecomputeBounds();
}

bool skPickPoint::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // True is returned here as well, so the result does not tell whether a point was read or
    // written. CommitAndLeave is skipped, as it pairs with a successful EnterStorage.
    if (!EnterStorage(storage, kPickPointWord, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    // Index 4 gives "PickPoint.4"; index -1 gives "PickPoint".
    const IndexedName name = IndexedElementName(kPickPointWord, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteDouble(m_x);
            stream->WriteDouble(m_y);
            stream->WriteDouble(m_z);
            stream->WriteInt32(markerSize);
        } else {
            // A short stream leaves the point as it was.
            double x = 0, y = 0, z = 0;
            std::int32_t size = 0;
            // The reads follow the order of the writes above and stop at the first that fails, so
            // the members are assigned together or not at all.
            if (stream->ReadDouble(x) && stream->ReadDouble(y) && stream->ReadDouble(z) && stream->ReadInt32(size)) {
                m_x = x, m_y = y, m_z = z, markerSize = size;
                RecomputeBounds();
            }
        }
    }
    CommitAndLeave(storage);
    return true;
}

void skPickPoint::Draw(const ViewTransform& view, DC& dc, int, int style, const skMatrix2D* matrix, std::int32_t)
{
    std::optional<gdi::Pen> pen;
    // Style 3 overrides the selection state. In style 2 the primary object is tested before the
    // selected one, and a point that is neither gets no pen here and is drawn with the one already
    // in the device context.
    if (style == 3)
        pen = gdi::Pen::CreateExt(gdi::PS_GEOMETRIC | gdi::PS_SOLID, 3, gdi::RGB(0, 0, 255));
    else if (style == 2 && IsPrimary())
        pen = gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 0, 255));
    else if (style == 2 && IsSelected())
        pen = gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 255, 0));
    else if (style != 2)
        pen = gdi::Pen::Black();
    // The old pen is kept so that it can be selected back at the end, while the pen made here
    // still exists.
    const std::optional<gdi::Pen> previous = pen ? std::optional(dc.SelectPen(*pen)) : std::nullopt;
    skPoint p = GetPosition();
    if (matrix)
        matrix->TransformPointInPlace(p);
    // Computed wide: a position or marker size read from a damaged file only draws out of sight.
    const double x = gdi::TruncToInt((p.x - view.originX) / view.scale);
    const double y = gdi::TruncToInt((p.y - view.originY) / view.scale);
    const double s = markerSize;
    // With the centre at (100, 50) and marker size 3 the corners are (97, 50), (100, 47), (103,
    // 50) and (100, 53). The fifth repeats the first, so four lines close the outline.
    const gdi::Point corners[5] = {gdi::TruncToPoint(x - s, y), gdi::TruncToPoint(x, y - s), gdi::TruncToPoint(x + s, y),
                                   gdi::TruncToPoint(x, y + s), gdi::TruncToPoint(x - s, y)};
    for (int i = 0; i < 4; ++i) {
        dc.MoveTo(corners[i].x, corners[i].y);
        dc.LineTo(corners[i + 1].x, corners[i + 1].y);
    }
    if (previous)
        dc.SelectPen(*previous);
}

void skPickPoint::WriteShapeBlock(CMemFile& block)
{
    // The default marker size 3 gives a half diagonal of 30 model units.
    const double h = 10.0 * markerSize;
    const skPoint vertices[4] = {{m_x - h, m_y}, {m_x, m_y - h}, {m_x + h, m_y}, {m_x, m_y + h}};
    // The body is built apart because its length is written in front of it in the record.
    CMemFile body;
    {
        CArchive ar(&body, CArchive::store);
        ar << std::uint8_t(1) << std::uint8_t(1) << std::int32_t(4);
        for (const skPoint& v : vertices)
            ar << v.x << v.y << std::uint8_t(0);
        ar.Close();
    }
    const QByteArray payload = body.Detach();
    CMemFile record;
    {
        CArchive ar(&record, CArchive::store);
        ar.Write("LINS", 4);
        ar << std::int32_t(payload.size());
        ar.Write(payload.constData(), payload.size());
        ar.Close();
    }
    const QByteArray bytes = record.Detach();
    block.Write(bytes.constData(), bytes.size());
}
