// DXF drawings in the binary archive: the common attributes of an entity, then
// its own fields in the order they are declared; lists as a count and objects
// with their classes.
#include "core/dxf/DxfEntities.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

#include <cstdint>

// The abstract base is never made by name, but its stored form has a schema of its own.
TESSARO_IMPLEMENT_RUNTIMECLASS_(CDxfPrimitive, CObject, nullptr, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfLine, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfPoint, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfSolid, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfTrace, CDxfSolid, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfVertex, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfPolyline, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfLWPolyline, CDxfPolyline, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfArc, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfCircle, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfText, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfBlock, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfInsert, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(CDxfDimension, CDxfPrimitive, VERSIONABLE_SCHEMA | 1)

namespace {

// A field stored or loaded as the archive's direction says.
template <class T> void Io(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// A field kept wider than it is archived.
template <class Stored, class T> void IoAs(CArchive& ar, T& value)
{
    // The value must fit Stored: the field is assigned back from the narrowed copy when storing as
    // well as when loading.
    Stored stored = Stored(value);
    Io(ar, stored);
    value = T(stored);
}

void Io(CArchive& ar, DxfVector& v)
{
    Io(ar, v.x), Io(ar, v.y), Io(ar, v.z), Io(ar, v.w);
}

// The plan matrix as the 4 x 4 matrix of row vectors it stands for.
void Io(CArchive& ar, skMatrix2D& m)
{
    // The translation sits in the last row, cells 12 and 13: a shift by (5, 7) stores 5 and 7
    // there. All 16 cells are read back to keep the archive position, but only six of them rebuild
    // the plan matrix.
    double cells[16] = {m.m0, m.m1, 0, 0, m.m2, m.m3, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
    for (double& cell : cells)
        Io(ar, cell);
    m = skMatrix2D(cells[0], cells[1], cells[4], cells[5], cells[12], cells[13]);
}

// Two corners; a box without points has a first corner with w 0.
void Io(CArchive& ar, DxfExtents& box)
{
    // A box from (0, 0) to (4, 3) is stored as (0, 0, 0, 1) and (4, 3, 0, 1). Only the first w is
    // looked at on loading, where 0 marks the box as empty.
    DxfVector low{box.minX, box.minY, 0.0, box.empty ? 0.0 : 1.0}, high{box.maxX, box.maxY, 0.0, 1.0};
    Io(ar, low), Io(ar, high);
    box = DxfExtents{low.x, low.y, high.x, high.y, low.w == 0.0};
}

// A count, then each object with its class; loading takes only objects of the list's class.
template <class T> void IoList(CArchive& ar, std::vector<std::unique_ptr<T>>& list)
{
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const auto& object : list)
            ar.WriteObject(object.get());
        return;
    }
    // Loading replaces the list. If a later object fails, the exception leaves those already read
    // in it.
    list.clear();
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        // The unique_ptr takes ownership at once, so the object is freed if adding it to the list
        // throws. A null object is refused, so loaded lists hold no null entries.
        std::unique_ptr<T> object(static_cast<T*>(ar.ReadNewObject(RUNTIME_CLASS(T))));
        if (!object)
            throw CArchiveException(CArchiveException::badClass);
        list.push_back(std::move(object));
    }
}

} // namespace

void CDxfPrimitive::Serialize(CArchive& ar)
{
    // The type name and the reserved number are written for the format only. Loading reads them
    // into these locals to step over them and drops them; the object's class was already chosen
    // when ReadNewObject made it.
    QString name = GetTypeName();
    std::int32_t reserved = 0;
    Io(ar, m_matrix);
    Io(ar, name);
    Io(ar, m_layerName);
    IoAs<std::int32_t>(ar, m_handle);
    Io(ar, m_lineType);
    Io(ar, m_lineTypeScale);
    IoAs<std::int16_t>(ar, m_color);
    IoAs<std::uint8_t>(ar, m_paperSpace);
    Io(ar, reserved);
    Io(ar, m_extrusion);
    Io(ar, m_extents);
}

void CDxfPrimitiveArray::Serialize(CArchive& ar)
{
    // The array has a matrix and extents of its own, stored ahead of its entities. CDxfBlock and
    // CDxfFile both store their entities through here.
    Io(ar, m_matrix);
    Io(ar, m_extents);
    IoList(ar, *this);
}

void CDxfLine::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_start), Io(ar, m_end);
}

void CDxfPoint::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_position);
}

void CDxfSolid::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    // No count is stored, so both directions run over the corners the object already has; changing
    // their number changes the format.
    for (DxfVector& corner : m_corners)
        Io(ar, corner);
}

void CDxfVertex::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_position);
    Io(ar, m_bulge);
    IoAs<std::int32_t>(ar, m_flags);
    for (int& index : m_faceIndices)
        IoAs<std::int32_t>(ar, index);
}

void CDxfPolyline::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    IoAs<std::int32_t>(ar, m_flags);
    Io(ar, m_elevation);
    // Each vertex is a full object with its class and its own common attributes, not just a
    // position.
    IoList(ar, m_vertices);
}

void CDxfArc::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_center);
    Io(ar, m_radius), Io(ar, m_startAngle), Io(ar, m_endAngle);
}

void CDxfCircle::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_center);
    Io(ar, m_radius);
}

void CDxfText::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_insertion), Io(ar, m_align);
    Io(ar, m_height), Io(ar, m_rotation);
    IoAs<std::int32_t>(ar, m_hAlign), IoAs<std::int32_t>(ar, m_vAlign);
    Io(ar, m_text);
}

void CDxfBlock::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_blockName);
    Io(ar, m_basePoint);
    IoAs<std::int32_t>(ar, m_flags);
    // Entities nest here: each one goes through IoList and its own Serialize before the block is
    // complete.
    m_entities.Serialize(ar);
}

void CDxfInsert::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    // Only the block's name is stored, not the block; CDxfFile::Serialize calls LinkBlocks once
    // everything is loaded.
    Io(ar, m_blockName);
    Io(ar, m_insertion), Io(ar, m_scale);
    Io(ar, m_rotation);
    IoAs<std::int32_t>(ar, m_columnCount), IoAs<std::int32_t>(ar, m_rowCount);
    Io(ar, m_columnSpacing), Io(ar, m_rowSpacing);
}

void CDxfDimension::Serialize(CArchive& ar)
{
    CDxfPrimitive::Serialize(ar);
    Io(ar, m_blockName);
    Io(ar, m_defPoint), Io(ar, m_textPoint), Io(ar, m_clonePoint), Io(ar, m_extLine1), Io(ar, m_extLine2);
    Io(ar, m_angle);
    IoAs<std::int32_t>(ar, m_type);
    Io(ar, m_text);
}

void CDxfFile::Serialize(CArchive& ar)
{
    // The matrix is reached through its accessors, so a local copy carries it; when storing,
    // SetMatrix puts the same values back.
    skMatrix2D matrix = GetMatrix();
    Io(ar, matrix);
    SetMatrix(matrix);
    Io(ar, m_extents);
    IoList(ar, m_blocks);
    m_entities.Serialize(ar);
    // Layers are plain values without a class, so IoList does not fit and the count is handled
    // here.
    std::uint32_t count = std::uint32_t(m_layers.size());
    if (ar.IsStoring())
        ar.WriteCount(count);
    else
        count = ar.ReadCount(), m_layers.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Storing works on a copy of the layer, loading on a blank one that is appended once its
        // three fields are read.
        DxfLayer layer = ar.IsStoring() ? m_layers[i] : DxfLayer{};
        Io(ar, layer.name);
        IoAs<std::int16_t>(ar, layer.color);
        Io(ar, layer.lineType);
        if (ar.IsLoading())
            m_layers.push_back(layer);
    }
    // Must come last: it needs the blocks as well as the entities in place, and storing has
    // nothing to link.
    if (ar.IsLoading())
        LinkBlocks();
}
