/*
 * Computes the bounding boxes of DXF entities and writes them as DXF group codes. For extents, a
 * placement matrix is passed down from a list to its entities, each entity adds its own
 * object-to-world step where its points need one, and the resulting points grow one shared
 * DxfExtents. For writing, WriteDxf emits the common attributes and then calls the class's
 * WriteOwnGroups; polylines and blocks also write their children and an end record. Insertions and
 * dimensions reach block geometry through a linked block pointer and use the box that the block
 * caches on first request, so a block's entities must be in place before anything asks for
 * extents.
 */
#include "core/dxf/DxfEntities.h"

#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfCurves.h"
#include "core/dxf/DxfWriter.h"
#include "core/LogFont.h"
#include "core/ModelServices.h"
#include "platform/gdi/FontEngine.h"

#include <QGuiApplication>
#include <QHash>

#include <cmath>
#include <numbers>

namespace {

void AddPoint(DxfExtents& box, const skMatrix2D& placement, const skPoint& p)
{
    skPoint world;
    placement.TransformPoint(world, p);
    box.Add(world.x, world.y);
}

void AddPoints(DxfExtents& box, const skMatrix2D& placement, const std::vector<skPoint>& points)
{
    for (const skPoint& p : points)
        AddPoint(box, placement, p);
}

} // namespace

// A point with a NaN or infinite coordinate is dropped whole, since one such value would spoil the
// box for good. The first accepted point sets both ends of each range; taking the minimum with the
// initial zeros would pull the origin into the box.
void DxfExtents::Add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void DxfExtents::Add(const DxfExtents& other, const skMatrix2D& placement)
{
    if (other.empty)
        return;
    for (const skPoint& corner : {skPoint(other.minX, other.minY), skPoint(other.maxX, other.minY),
                                  skPoint(other.minX, other.maxY), skPoint(other.maxX, other.maxY)})
        AddPoint(*this, placement, corner);
}

// --- common attributes ---

skMatrix2D CDxfPrimitive::ObjectToWorld(double elevation) const
{
    double nx = m_extrusion.x, ny = m_extrusion.y, nz = m_extrusion.z;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero or non-finite extrusion has no direction to normalise, so the coordinates are taken
    // as world ones and the elevation is ignored.
    if (!std::isfinite(length) || length < 1e-12)
        return skMatrix2D();
    nx /= length, ny /= length, nz /= length;
    // The arbitrary-axis rule: Ax = Wy x N when N is near the world z axis, else Wz x N.
    double ax, ay, az;
    // Wz x N shrinks to nothing as N nears the z axis, hence the second rule there. Either branch
    // leaves a vector of non-zero length, so the division by al below holds.
    if (std::abs(nx) < 1.0 / 64.0 && std::abs(ny) < 1.0 / 64.0)
        ax = nz, ay = 0.0, az = -nx;
    else
        ax = -ny, ay = nx, az = 0.0;
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al, ay /= al, az /= al;
    // The y axis is N x Ax, of which only the plan components are needed. For N = (0, 0, -1) the x
    // axis is (-1, 0) and the y axis (0, 1), so the entity appears mirrored in x.
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
    // The elevation runs along N, so it shifts the plan only when the extrusion is tilted; for N
    // on the z axis the shift is zero.
    return skMatrix2D(ax, ay, bx, by, elevation * nx, elevation * ny);
}

// Group 0 has to come first because it starts a new entity for a reader. Attributes at their
// defaults are left out, and the entity's own groups come last.
void CDxfPrimitive::WriteDxf(DxfWriter& w) const
{
    w.Text(0, GetTypeName());
    if (!m_layerName.isEmpty())
        w.Text(8, DxfSafeName(m_layerName));
    // A negative handle, the initial -1, means that none was given.
    if (m_handle >= 0)
        w.Number(5, m_handle);
    if (m_lineType != u"BYLAYER")
        w.Text(6, m_lineType);
    if (m_lineTypeScale != 1.0)
        w.Real(48, m_lineTypeScale);
    // BYLAYER is what a reader takes for a missing colour.
    if (m_color != kDxfColorByBlock && m_color != kDxfColorByLayer)
        w.Number(62, m_color);
    if (m_paperSpace != 0)
        w.Number(67, m_paperSpace);
    if (std::abs(m_extrusion.x) >= 0.00001 || std::abs(m_extrusion.y) >= 0.00001
        || std::abs(m_extrusion.z - 1.0) >= 0.00001)
        w.Point(210, m_extrusion);
    WriteOwnGroups(w);
}

// A fresh box is filled, so old extents are replaced and not merely grown.
void CDxfPrimitive::CalcExtents()
{
    DxfExtents box;
    AddExtents(box, m_matrix);
    if (!box.empty)
        m_extents = box;
}

void CDxfPrimitiveArray::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    // The order is the entity's matrix, then the list's, then the caller's placement. Entities do
    // not apply their own m_matrix in AddExtents, so it has to be composed here.
    const skMatrix2D outer = Then(m_matrix, placement);
    for (const auto& entity : *this)
        entity->AddExtents(box, Then(entity->m_matrix, outer));
}

const DxfExtents& CDxfPrimitiveArray::CalcExtents()
{
    DxfExtents box;
    AddExtents(box);
    if (!box.empty)
        m_extents = box;
    return m_extents;
}

// --- LINE, POINT, SOLID ---

void CDxfLine::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    AddPoint(box, placement, XY(m_start));
    AddPoint(box, placement, XY(m_end));
}

void CDxfLine::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_start);
    w.Point(11, m_end);
}

void CDxfPoint::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    AddPoint(box, placement, XY(m_position));
}

void CDxfPoint::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_position);
}

void CDxfSolid::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    // The corners are in object coordinates, unlike the points of a line, and the first corner's z
    // serves as the elevation of all four.
    const skMatrix2D world = Then(ObjectToWorld(m_corners[0].z), placement);
    for (const DxfVector& corner : m_corners)
        AddPoint(box, world, XY(corner));
}

void CDxfSolid::WriteOwnGroups(DxfWriter& w) const
{
    // The corners go out under groups 10, 11, 12 and 13 in stored order.
    for (int i = 0; i < 4; ++i)
        w.Point(10 + i, m_corners[i]);
}

// --- polylines ---

CDxfPolyline::CDxfPolyline(const CDxfPolyline& other)
    : CDxfPrimitive(other), m_flags(other.m_flags), m_elevation(other.m_elevation)
{
    // The vertices are owned through unique pointers, so a copy needs vertices of its own.
    for (const auto& vertex : other.m_vertices)
        m_vertices.push_back(std::make_unique<CDxfVertex>(*vertex));
}

void CDxfVertex::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    AddPoint(box, placement, XY(m_position));
}

void CDxfVertex::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_position);
    if (m_bulge != 0.0)
        w.Real(42, m_bulge);
    if (m_flags != 0)
        w.Integer(70, m_flags);
    if (IsFaceRecord()) {
        for (int i = 0; i < 4; ++i) {
            // Unused slots are left out, so a triangular face writes three of the groups; negative
            // numbers keep their sign.
            if (m_faceIndices[i] != 0)
                w.Integer(71 + i, m_faceIndices[i]);
        }
    }
}

// The points vector must come in empty, because its emptiness marks the first vertex, which has no
// segment leading to it.
skMatrix2D CDxfPolyline::Outline(const skMatrix2D& placement, std::vector<skPoint>& points) const
{
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const CDxfVertex& vertex = *m_vertices[i];
        if (vertex.IsFaceRecord())
            continue;
        if (points.empty() || !IsPlanar())
            points.push_back(XY(vertex.m_position));
        else
            AppendBulgeSegment(points, points.back(), XY(vertex.m_position), m_vertices[i - 1]->m_bulge);
    }
    // Planar points still need the extrusion and elevation; those of 3D polylines and meshes are
    // world points already.
    return IsPlanar() ? Then(ObjectToWorld(m_elevation), placement) : placement;
}

void CDxfPolyline::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    std::vector<skPoint> points;
    // AddPoints takes the vector by reference, so it sees the points Outline has filled in,
    // whichever argument is evaluated first. Passing it by value would break this.
    AddPoints(box, Outline(placement, points), points);
}

void CDxfPolyline::WriteOwnGroups(DxfWriter& w) const
{
    // The header point carries only the elevation, which a polyline of the plan never has.
    if (m_elevation == 0.0)
        w.ZeroPoint(10);
    else
        w.Point(10, DxfVector{0.0, 0.0, m_elevation, 1.0});
    // Group 66 tells a reader that vertex records follow, up to the SEQEND below.
    w.Integer(66, 1);
    if (m_flags != 0)
        w.Integer(70, m_flags);
    for (const auto& vertex : m_vertices) {
        if (vertex->m_layerName.isEmpty()) {
            // The layer is filled in on a copy, so that writing leaves the drawing unchanged.
            CDxfVertex onLayer(*vertex);
            onLayer.m_layerName = m_layerName;
            onLayer.WriteDxf(w);
        } else {
            vertex->WriteDxf(w);
        }
    }
    w.Text(0, QStringLiteral("SEQEND"));
}

// --- ARC, CIRCLE ---

void CDxfArc::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    // The centre and angles are in object coordinates, so the curve is sampled there first and its
    // points are then taken to the world.
    AddPoints(box, Then(ObjectToWorld(m_center.z), placement), SampleArc(XY(m_center), m_radius, m_startAngle, m_endAngle));
}

void CDxfArc::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_center);
    w.Real(40, m_radius);
    w.Real(50, m_startAngle);
    w.Real(51, m_endAngle);
}

void CDxfCircle::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    AddPoints(box, Then(ObjectToWorld(m_center.z), placement), SampleCircle(XY(m_center), m_radius));
}

void CDxfCircle::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_center);
    w.Real(40, m_radius);
}

// --- TEXT ---

QSizeF CDxfText::MeasuredSize() const
{
    // Font measuring needs a QGuiApplication; the cast gives null for a console application or
    // none at all. The estimate counts Latin and half-width katakana as 0.5: "A1漢" at height 3 is
    // (0.5 + 0.5 + 1) * 3 = 6 wide and 3 high.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        double units = 0.0;
        for (const QChar c : m_text)
            units += c.unicode() < 0x100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 0.5 : 1.0;
        return QSizeF(units * m_height, m_height);
    }
    // Measured once per text at a height large enough for a fine figure, then scaled: the
    // height itself may be a fraction of a unit. A drawing repeats its few texts many times.
    constexpr int kMeasurePixels = 1000;
    // Kept to the end of the process: a font must not outlive the font engine's shutdown.
    static const QFont* const font = [] {
        platform::gdi::Font description;
        FillLogFont(kMeasurePixels, QStringLiteral("ＭＳ ゴシック"), 0, description, 0);
        return new QFont(platform::gdi::ToQFont(description, 1.0));
    }();
    // The text alone can be the key because the font and the measuring height are fixed.
    static QHash<QString, QSizeF> measured;
    auto found = measured.constFind(m_text);
    if (found == measured.cend()) {
        // The table is emptied whole once it has outgrown the limit. The old iterator is not used
        // after that: the insert below supplies a new one.
        if (measured.size() > 4096)
            measured.clear();
        const platform::gdi::Size size = platform::gdi::DeviceTextExtent(*font, m_text);
        // Stored per unit of height: 1500 by 1000 pixels becomes 1.5 by 1, and a text of height
        // 2.5 then measures 3.75 by 2.5.
        found = measured.insert(m_text, QSizeF(size.cx, size.cy) / kMeasurePixels);
    }
    return *found * m_height;
}

void CDxfText::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    const QSizeF size = MeasuredSize();
    const double width = size.width();
    const double h = size.height();
    skPoint base = XY(m_insertion);
    double x0 = base.x, x1 = base.x + width;
    switch (m_hAlign) {
    // Centred text is placed from the align point, not the insertion point. With that point at x =
    // 10 and a width of 6 the box runs from 7 to 13; right-aligned it would run from 4 to 10.
    case 1:
    case 4:
        base = XY(m_align);
        x0 = base.x - width / 2, x1 = base.x + width / 2;
        break;
    case 2:
        base = XY(m_align);
        x0 = base.x - width, x1 = base.x;
        break;
    case 3:
    case 5:
        base = skPoint((m_insertion.x + m_align.x) / 2, (m_insertion.y + m_align.y) / 2);
        x0 = m_insertion.x, x1 = m_align.x;
        break;
    default:
        break;
    }
    double y0 = base.y, y1 = base.y + h;
    // Values 0 and 1 keep the base point on the lower edge; 2 puts it at mid-height and 3 on the
    // upper edge.
    if (m_vAlign == 2)
        y0 = base.y - h / 2, y1 = base.y + h / 2;
    else if (m_vAlign == 3)
        y0 = base.y - h, y1 = base.y;
    skMatrix2D turn;
    // The text turns about its base point in object coordinates, so this has to precede the
    // extrusion and the placement.
    turn.SetRotationAbout(m_rotation * kToRadians, base.x, base.y);
    const skMatrix2D world = Then(turn, Then(ObjectToWorld(m_insertion.z), placement));
    AddPoints(box, world, {skPoint(x0, y0), skPoint(x1, y0), skPoint(x0, y1), skPoint(x1, y1)});
}

void CDxfText::WriteOwnGroups(DxfWriter& w) const
{
    w.Point(10, m_insertion);
    // The align point is written only when an alignment is set; plain text is located by its
    // insertion point alone.
    if (m_hAlign > 0 || m_vAlign > 0)
        w.Point(11, m_align);
    w.Real(40, m_height);
    w.Text(1, m_text);
    if (std::abs(m_rotation) > 0.00001)
        w.Real(50, m_rotation);
    if (m_hAlign != 0)
        w.Integer(72, m_hAlign);
    if (m_vAlign != 0)
        w.Integer(73, m_vAlign);
}

// --- BLOCK, INSERT ---

CDxfBlock::CDxfBlock(const CDxfBlock& other)
    : CDxfPrimitive(other), m_blockName(other.m_blockName), m_basePoint(other.m_basePoint), m_flags(other.m_flags)
{
    // Clone keeps each entity's class. Cloned insertions and dimensions still point at the
    // original blocks until they are linked again. The cached extents are not copied, so the new
    // block computes its own.
    for (const auto& entity : other.m_entities)
        m_entities.push_back(entity->Clone());
}

// Once the state is 2 the entities are not looked at again. A call made during the computation
// gets the still empty cached box, which Add ignores; this is what ends the recursion when blocks
// insert each other.
const DxfExtents& CDxfBlock::GetBlockExtents() const
{
    if (m_extentsState == 0) {
        m_extentsState = 1; // a block reached again while its extents are computed adds nothing
        DxfExtents box;
        m_entities.AddExtents(box);
        m_cachedExtents = box;
        m_extentsState = 2;
    }
    return m_cachedExtents;
}

void CDxfBlock::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    box.Add(GetBlockExtents(), placement);
}

void CDxfBlock::WriteOwnGroups(DxfWriter& w) const
{
    w.Text(2, m_blockName);
    w.Integer(70, m_flags);
    w.Point(10, m_basePoint);
    w.Text(3, m_blockName);
}

// The entities must stand between the BLOCK header and ENDBLK, which is how a reader knows they
// belong to the block.
void CDxfBlock::WriteBlock(DxfWriter& w) const
{
    WriteDxf(w);
    for (const auto& entity : m_entities)
        entity->WriteDxf(w);
    w.Text(0, QStringLiteral("ENDBLK"));
}

// The steps run in order: base point to the origin, scale, rotate, move. With base (1, 0), scale
// 2, rotation 90, insertion (10, 0) and column spacing 5, the block point (2, 0) in column 1
// becomes (1, 0), (2, 0), (0, 2) and finally (10, 7). The cell offset turns with the insertion but
// is not scaled.
skMatrix2D CDxfInsert::CellPlacement(int column, int row) const
{
    const double radians = m_rotation * kToRadians;
    const double c = std::cos(radians), s = std::sin(radians);
    const double ox = column * m_columnSpacing, oy = row * m_rowSpacing;
    // An insertion without a linked block takes the origin as its base point.
    const DxfVector base = m_block ? m_block->m_basePoint : DxfVector{};
    skMatrix2D m(1.0, 0.0, 0.0, 1.0, -base.x, -base.y);
    m.ScaleXY(m_scale.x, m_scale.y);
    m.RotateCosSin(c, s);
    m.tx += m_insertion.x + c * ox - s * oy;
    m.ty += m_insertion.y + s * ox + c * oy;
    return m;
}

void CDxfInsert::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    // An unlinked insertion or an empty array adds no points.
    if (!m_block || m_columnCount < 1 || m_rowCount < 1)
        return;
    const skMatrix2D world = Then(ObjectToWorld(m_insertion.z), placement);
    // The cells are moved copies of one another: the corner cells hold the whole array.
    for (const auto& [c, r] : {std::pair{0, 0}, std::pair{m_columnCount - 1, 0}, std::pair{0, m_rowCount - 1},
                               std::pair{m_columnCount - 1, m_rowCount - 1}})
        box.Add(m_block->GetBlockExtents(), Then(CellPlacement(c, r), world));
}

void CDxfInsert::WriteOwnGroups(DxfWriter& w) const
{
    w.Text(2, m_blockName);
    w.Point(10, m_insertion);
    // Values within a hundred-thousandth of their defaults are written as the defaults; a count
    // and its spacing only for more than one cell.
    constexpr double kNear = 0.00001;
    if (std::abs(m_scale.x - 1.0) > kNear)
        w.Real(41, m_scale.x);
    if (std::abs(m_scale.y - 1.0) > kNear)
        w.Real(42, m_scale.y);
    if (std::abs(m_scale.z - 1.0) > kNear)
        w.Real(43, m_scale.z);
    if (std::abs(m_rotation) > kNear)
        w.Real(50, m_rotation);
    if (m_columnCount > 1)
        w.Integer(70, m_columnCount);
    if (m_rowCount > 1)
        w.Integer(71, m_rowCount);
    if (m_columnCount > 1)
        w.Real(44, m_columnSpacing);
    if (m_rowCount > 1)
        w.Real(45, m_rowSpacing);
}

// --- DIMENSION ---

skMatrix2D CDxfDimension::BlockPlacement() const
{
    return skMatrix2D(1.0, 0.0, 0.0, 1.0, m_clonePoint.x, m_clonePoint.y);
}

// The dimension line passes through the definition point along the unit vector (ux, uy), and each
// extension line runs from its origin to its foot on that line. For origins (0, 0) and (30, 40), a
// rotated dimension at angle 0 measures 30, an aligned one 50.
CDxfDimension::Figure CDxfDimension::MakeFigure() const
{
    Figure f;
    const skPoint p13 = XY(m_extLine1), p14 = XY(m_extLine2), p10 = XY(m_defPoint);
    double ux = std::cos(m_angle * kToRadians), uy = std::sin(m_angle * kToRadians);
    if (m_type == 1) {
        const double dx = p14.x - p13.x, dy = p14.y - p13.y;
        const double length = std::hypot(dx, dy);
        // Coinciding origins give no direction, so the x axis stands in and no division by zero
        // occurs.
        ux = length > 0.0 ? dx / length : 1.0;
        uy = length > 0.0 ? dy / length : 0.0;
    }
    // Perpendicular projection onto the dimension line; t is a true distance only because (ux, uy)
    // has length 1.
    auto onLine = [&](const skPoint& p) {
        const double t = (p.x - p10.x) * ux + (p.y - p10.y) * uy;
        return skPoint(p10.x + t * ux, p10.y + t * uy);
    };
    f.ext1From = p13;
    f.ext1To = onLine(p13);
    f.ext2From = p14;
    f.ext2To = onLine(p14);
    f.length = std::hypot(f.ext2To.x - f.ext1To.x, f.ext2To.y - f.ext1To.y);
    // The angle ends up above -90 and up to 90 degrees: 135 becomes -45, and -90 becomes 90. The
    // small tolerance keeps rounding from flipping vertical text, and one half turn is enough
    // because atan2 stays within 180 degrees either way.
    double direction = std::atan2(uy, ux) / kToRadians;
    // Keep the value readable: never upside down.
    if (direction > 90.0 + 1e-9)
        direction -= 180.0;
    else if (direction <= -90.0 + 1e-9)
        direction += 180.0;
    f.textAngle = direction;
    return f;
}

CDxfText CDxfDimension::MakeValueText(const Figure& figure) const
{
    CDxfText text;
    text.Assign(*this);
    // Assign copies the dimension's matrix too. The caller's placement already includes it, so it
    // is reset here lest it be applied twice.
    text.m_matrix = skMatrix2D();
    text.SetAlignPoint(m_textPoint);
    text.SetInsertionPoint(m_textPoint);
    text.SetHeight(20.0);
    text.SetHAlign(1);
    text.SetVAlign(1);
    text.SetRotation(figure.textAngle);
    // "<>" in a dimension's own text stands for the measured value.
    const QString value = QString::number(figure.length, 'f', 6);
    // The replacement works on a copy, leaving m_text as it was. With a length of 30, "L=<>" gives
    // "L=30.000000".
    text.SetText(m_text.isEmpty() ? value : QString(m_text).replace(QStringLiteral("<>"), value));
    return text;
}

void CDxfDimension::AddExtents(DxfExtents& box, const skMatrix2D& placement) const
{
    // A linked block already holds the drawn figure, so the figure is built from the points only
    // when there is none.
    if (m_block) {
        box.Add(m_block->GetBlockExtents(), Then(BlockPlacement(), placement));
        return;
    }
    const Figure f = MakeFigure();
    AddPoints(box, placement, {f.ext1From, f.ext1To, f.ext2From, f.ext2To});
    MakeValueText(f).AddExtents(box, placement);
}

void CDxfDimension::WriteOwnGroups(DxfWriter& w) const
{
    if (!m_blockName.isEmpty())
        w.Text(2, m_blockName);
    w.Point(10, m_defPoint);
    w.Point(11, m_textPoint);
    if (m_clonePoint != DxfVector{})
        w.Point(12, m_clonePoint);
    w.Integer(70, m_type);
    if (!m_text.isEmpty())
        w.Text(1, m_text);
    w.Point(13, m_extLine1);
    w.Point(14, m_extLine2);
    // An aligned dimension takes its direction from the two extension points, so it has no angle
    // to write.
    if (m_type == 0)
        w.Real(50, m_angle);
}

// --- the file ---

CDxfFile::CDxfFile() = default;
CDxfFile::~CDxfFile() = default;

// Names are compared exactly, case included, and the first match wins. The pointer leads into the
// layer table and does not outlast a change to it.
const DxfLayer* CDxfFile::FindLayer(const QString& name) const
{
    for (const DxfLayer& layer : m_layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

// The result is kept in a mutable member for GetExtents; a drawing without points keeps the
// earlier extents.
const DxfExtents& CDxfFile::CalcExtents() const
{
    DxfExtents box;
    m_entities.AddExtents(box);
    if (!box.empty)
        m_extents = box;
    return m_extents;
}

// An entity given an empty name is written without group 8, as WriteDxf skips empty layer names.
QString MakeDxfLayerName(int layer)
{
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return QString();
    // Numbered naming does not consult the layer's own name: layer 3 becomes "3".
    if (document->GetDxfLayerByNumber())
        return QString::number(layer);
    QString name = document->GetLayerName(layer);
    return name.replace(QChar(u'・'), QChar(u'-'));
}
