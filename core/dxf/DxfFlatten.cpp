/*
 * Flattens a drawing in two stages that share one branching by entity type: counting adds up how
 * many shapes an entity would make, and walking makes them and hands them to the sink. Run counts
 * the whole file before it walks anything, while Add counts and walks one entity at a time against
 * a running total. Walking carries a context down through nested blocks, holding the placement and
 * the colour and line type that BYBLOCK takes. Counts are remembered per block, and m_work and
 * m_stopped last as long as the flattener, so a stop in one call ends later calls too.
 */
#include "core/dxf/DxfFlatten.h"

#include "core/dxf/DxfCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t AddSat(std::uint64_t a, std::uint64_t b)
{
    // The sum is tested by subtraction because a + b itself could wrap round to a small number and
    // pass the budget check.
    return a > kSaturated - b ? kSaturated : a + b;
}

std::uint64_t MulSat(std::uint64_t a, std::uint64_t b)
{
    // The test on a keeps the division from dividing by zero. With a = 4 and b = 2^62 the quotient
    // is 2^62 - 1, below b, so the result saturates.
    return a != 0 && b > kSaturated / a ? kSaturated : a * b;
}

// The cells of an insertion; 0 when either count is below 1.
std::uint64_t Cells(const CDxfInsert& insert)
{
    if (insert.m_columnCount < 1 || insert.m_rowCount < 1)
        return 0;
    // Both counts are widened before multiplying: 100000 by 100000 cells is 10^10, which doesn't
    // fit in 32 bits.
    return std::uint64_t(insert.m_columnCount) * std::uint64_t(insert.m_rowCount);
}

// Counting and walking both use this test, so a mesh that the walk skips also counts as no shape.
bool IsPolygonMesh(const CDxfPolyline& polyline)
{
    return (polyline.m_flags & 16) != 0;
}

} // namespace

// The file is held by reference, so it must outlive the flattener.
DxfFlattener::DxfFlattener(const CDxfFile& file, const skMatrix2D& outer, std::uint64_t budget)
    : m_file(file), m_outer(outer), m_budget(budget)
{
}

std::uint64_t DxfFlattener::CountShapes()
{
    return CountList(m_file.GetEntities());
}

std::uint64_t DxfFlattener::CountList(const DxfEntityList& list)
{
    std::uint64_t total = 0;
    for (const auto& entity : list)
        total = AddSat(total, CountEntity(*entity));
    return total;
}

// Each block's list is counted once and then looked up. A chain of 30 blocks, each inserting the
// next twice, stands for about 2^30 shapes but costs only 30 list counts.
std::uint64_t DxfFlattener::CountBlock(const CDxfBlock& block)
{
    if (const auto found = m_blockCounts.find(&block); found != m_blockCounts.end())
        return found->second;
    // The lookup creates a zero entry for a block not met before, so only a block whose count is
    // still in progress is caught here.
    if (m_counting[&block])
        return 0; // the cycle is cut here
    // The mark must be set before the recursion, or a block that inserts itself would recurse
    // without end.
    m_counting[&block] = 1;
    const std::uint64_t count = CountList(block.m_entities);
    m_counting[&block] = 0;
    m_blockCounts[&block] = count;
    return count;
}

std::uint64_t DxfFlattener::CountEntity(const CDxfPrimitive& entity)
{
    if (const auto* insert = dynamic_cast<const CDxfInsert*>(&entity))
        return insert->m_block ? MulSat(Cells(*insert), CountBlock(*insert->m_block)) : 0;
    // Without a block the dimension is drawn as three lines and one value text, hence 4.
    if (const auto* dimension = dynamic_cast<const CDxfDimension*>(&entity))
        return dimension->m_block ? CountBlock(*dimension->m_block) : 4;
    if (const auto* polyline = dynamic_cast<const CDxfPolyline*>(&entity)) {
        // An upper bound that needs no look at the records: 8 corners and 6 faces count as 14 * 4
        // = 56, though the faces have at most 24 edges.
        if (polyline->m_flags & CDxfPolyline::FlagPolyfaceMesh)
            return MulSat(polyline->m_vertices.size(), 4);
        return polyline->m_vertices.empty() || IsPolygonMesh(*polyline) ? 0 : 1;
    }
    return 1;
}

void DxfFlattener::Skip(const QString& kind)
{
    for (auto& [name, count] : m_skipped) {
        if (name == kind) {
            ++count;
            return;
        }
    }
    m_skipped.emplace_back(kind, 1);
}

// Sets the message and returns false, so that callers can return its result directly. An entity
// that is neither an insertion nor a dimension is named by its type.
bool DxfFlattener::Refuse(const CDxfPrimitive& entity)
{
    const auto* insert = dynamic_cast<const CDxfInsert*>(&entity);
    const auto* dimension = dynamic_cast<const CDxfDimension*>(&entity);
    const QString name = insert ? insert->m_blockName : dimension ? dimension->m_blockName : entity.GetTypeName();
    m_error = QStringLiteral("ブロック \"%1\" を展開すると図形が %2 個を超えるため、読み込めません。").arg(name).arg(m_budget);
    return false;
}

bool DxfFlattener::Walk(const CDxfPrimitive& entity, const std::function<void(DxfShape&)>& sink)
{
    // Paper space entities are passed over without an error, so the caller goes on with the next
    // one.
    if (entity.GetPaperSpace())
        return true;
    // The pointer is valid only during this call, as the sink belongs to the caller.
    m_sink = &sink;
    // BYBLOCK on a top-level entity has no owner to ask, so it takes the defaults of Context:
    // colour 7 and an empty line type.
    Context top;
    top.placement = m_outer;
    WalkEntity(entity, top);
    m_sink = nullptr;
    return !m_stopped;
}

bool DxfFlattener::Run(const std::function<void(DxfShape&)>& sink)
{
    // Find the first top-level insertion that takes the drawing over the budget, to name its block.
    std::uint64_t total = 0;
    for (const auto& entity : m_file.GetEntities()) {
        // The paper space test comes first so that short-circuiting keeps those entities out of
        // the total, just as Walk leaves them out.
        if (!entity->GetPaperSpace() && (total = AddSat(total, CountEntity(*entity))) > m_budget)
            return Refuse(*entity);
    }
    for (const auto& entity : m_file.GetEntities()) {
        if (!Walk(*entity, sink))
            return false;
    }
    return true;
}

bool DxfFlattener::Add(const CDxfPrimitive& entity, const std::function<void(DxfShape&)>& sink)
{
    if (m_stopped)
        return false;
    if (!entity.GetPaperSpace() && (m_total = AddSat(m_total, CountEntity(entity))) > m_budget) {
        // Once the total is over the budget, every later Add returns false at its first test and
        // m_error keeps this message.
        m_stopped = true;
        return Refuse(entity);
    }
    return Walk(entity, sink);
}

void DxfFlattener::WalkList(const DxfEntityList& list, const Context& context)
{
    for (const auto& entity : list) {
        WalkEntity(*entity, context);
        if (m_stopped)
            return;
    }
}

DxfShape DxfFlattener::Start(const CDxfPrimitive& entity, const Context& context) const
{
    DxfShape shape;
    shape.layer = entity.GetLayer();
    const DxfLayer* layer = m_file.FindLayer(entity.GetLayer());
    const int color = entity.GetColor();
    // A colour outside 0 to 256 is treated as BYLAYER, and an entity whose layer isn't found gets
    // 7.
    if (color == kDxfColorByLayer || color < 0 || color > 256)
        shape.color = layer ? layer->color : 7;
    else if (color == kDxfColorByBlock)
        shape.color = context.color;
    else
        shape.color = color;
    // Upper case makes "ByLayer" and "BYLAYER" match. A named line type is therefore handed on in
    // upper case, while a layer's own is passed as stored.
    const QString type = entity.GetLineType().toUpper();
    if (type == u"BYLAYER")
        shape.lineType = layer ? layer->lineType : QStringLiteral("CONTINUOUS");
    else if (type == u"BYBLOCK")
        shape.lineType = context.lineType;
    else
        shape.lineType = type;
    return shape;
}

void DxfFlattener::Emit(DxfShape&& shape, const skMatrix2D& transform)
{
    for (skPoint& p : shape.points)
        transform.TransformPointInPlace(p);
    (*m_sink)(shape);
}

void DxfFlattener::EmitCurve(DxfShape&& shape, const SampledCurve& curve)
{
    const std::size_t count = curve.Count();
    // A curve without points makes no shape, whether or not curves are kept.
    if (count == 0)
        return;
    if (m_keepCurves) {
        shape.curve = curve;
    } else {
        shape.points.reserve(count);
        curve.AppendPoints(shape.points);
    }
    (*m_sink)(shape);
}

void DxfFlattener::WalkBlock(const CDxfBlock& block, const skMatrix2D& placement, const CDxfPrimitive& owner,
                             const Context& context)
{
    // m_path holds only the blocks open at this moment, so inserting a block twice side by side is
    // fine. If A inserts B and B inserts A, the path is A, B when A comes up again, and it is cut
    // there.
    if (std::find(m_path.begin(), m_path.end(), &block) != m_path.end()) {
        if (!m_cutBlocks.contains(block.m_blockName))
            m_cutBlocks << block.m_blockName;
        return;
    }
    // The owner's colour and line type are resolved in the outer context first, so BYBLOCK passes
    // down through nesting: inside an insertion of colour 1, a BYBLOCK line gets 1.
    const DxfShape ownerShape = Start(owner, context);
    Context inner;
    inner.placement = placement;
    inner.color = ownerShape.color;
    inner.lineType = ownerShape.lineType;
    m_path.push_back(&block);
    WalkList(block.m_entities, inner);
    // Runs even after a stop, since WalkList returns normally, so the path stays balanced.
    m_path.pop_back();
}

void DxfFlattener::WalkEntity(const CDxfPrimitive& entity, const Context& context)
{
    // Bounds the time spent on entities that make few or no shapes, which the shape budget doesn't
    // limit. With the default budget the limit is 16,001,024 visits.
    if (++m_work > m_budget * 4 + 1024) {
        m_stopped = true;
        m_error = QStringLiteral("図形が多すぎるため、読み込みを中止しました。");
        return;
    }
    const skMatrix2D& world = context.placement;
    if (const auto* insert = dynamic_cast<const CDxfInsert*>(&entity)) {
        // A block that counts as nothing is left before the loops, so a huge grid of an empty
        // block costs nothing.
        if (!insert->m_block || CountBlock(*insert->m_block) == 0)
            return;
        // Shared by all cells, so it is worked out once. Then applies its first argument first:
        // cell placement, then the insertion's own plane, then the outer placement.
        const skMatrix2D ocs = Then(insert->ObjectToWorld(insert->m_insertion.z), world);
        for (int r = 0; r < insert->m_rowCount && !m_stopped; ++r) {
            for (int c = 0; c < insert->m_columnCount && !m_stopped; ++c) {
                // Cells count as work too, as each one walks the block again.
                if (++m_work > m_budget * 4 + 1024) {
                    m_stopped = true;
                    m_error = QStringLiteral("図形が多すぎるため、読み込みを中止しました。");
                    return;
                }
                WalkBlock(*insert->m_block, Then(insert->CellPlacement(c, r), ocs), entity, context);
            }
        }
        return;
    }
    if (const auto* dimension = dynamic_cast<const CDxfDimension*>(&entity)) {
        if (dimension->m_block) {
            WalkBlock(*dimension->m_block, Then(dimension->BlockPlacement(), world), entity, context);
            return;
        }
        const CDxfDimension::Figure f = dimension->MakeFigure();
        // The third pair joins the far ends of the two extension lines, which gives the dimension
        // line.
        for (const auto& [from, to] : {std::pair{f.ext1From, f.ext1To}, std::pair{f.ext2From, f.ext2To},
                                       std::pair{f.ext1To, f.ext2To}}) {
            DxfShape line = Start(entity, context);
            line.points = {from, to};
            Emit(std::move(line), world);
        }
        WalkEntity(dimension->MakeValueText(f), context);
        return;
    }
    DxfShape shape = Start(entity, context);
    if (const auto* line = dynamic_cast<const CDxfLine*>(&entity)) {
        shape.points = {XY(line->m_start), XY(line->m_end)};
        Emit(std::move(shape), world);
    } else if (const auto* arc = dynamic_cast<const CDxfArc*>(&entity)) {
        EmitCurve(std::move(shape), {XY(arc->m_center), arc->m_radius, arc->m_startAngle, arc->m_endAngle, false,
                                     Then(arc->ObjectToWorld(arc->m_center.z), world)});
    } else if (const auto* circle = dynamic_cast<const CDxfCircle*>(&entity)) {
        EmitCurve(std::move(shape), {XY(circle->m_center), circle->m_radius, 0.0, 0.0, true,
                                     Then(circle->ObjectToWorld(circle->m_center.z), world)});
    } else if (const auto* polyline = dynamic_cast<const CDxfPolyline*>(&entity)) {
        if (IsPolygonMesh(*polyline)) {
            Skip(QStringLiteral("POLYLINE (ポリゴンメッシュ)"));
            return;
        }
        const auto& vertices = polyline->m_vertices;
        if (polyline->m_flags & CDxfPolyline::FlagPolyfaceMesh) {
            // Each face record names up to four mesh vertices; its visible edges are drawn.
            std::vector<const CDxfVertex*> corners;
            // Face records sit in the same list as the corners, but their indices number the
            // corners alone, starting from 1.
            for (const auto& v : vertices) {
                if (!v->IsFaceRecord())
                    corners.push_back(v.get());
            }
            for (const auto& face : vertices) {
                if (!face->IsFaceRecord())
                    continue;
                std::vector<int> indices;
                for (int index : face->m_faceIndices) {
                    // Zero marks an unused slot. Dropping it first lets the modulo below close a
                    // triangle from its third corner back to its first.
                    if (index != 0)
                        indices.push_back(index);
                }
                for (std::size_t i = 0; i < indices.size(); ++i) {
                    const int a = indices[i], b = indices[(i + 1) % indices.size()];
                    const std::size_t ia = std::size_t(std::abs(a)), ib = std::size_t(std::abs(b));
                    // A negative index hides the edge that starts there; the sign of b matters
                    // only for the next edge. Indices 1, -2, 3, 4 draw 1-2, 3-4 and 4-1 but not
                    // 2-3. Indices past the last corner and edges of no length are dropped.
                    if (a < 0 || ia > corners.size() || ib > corners.size() || ia == ib)
                        continue;
                    DxfShape edge = Start(entity, context);
                    edge.points = {XY(corners[ia - 1]->m_position), XY(corners[ib - 1]->m_position)};
                    Emit(std::move(edge), world);
                }
            }
            return;
        }
        if (vertices.empty())
            return;
        // A planar polyline has bulges and lies in its own plane at m_elevation; any other is
        // joined by straight lines and its points need only the outer placement.
        const bool planar = polyline->IsPlanar();
        const bool closed = polyline->m_flags & CDxfPolyline::FlagClosed;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const skPoint p = XY(vertices[i]->m_position);
            // A bulge belongs to the vertex that starts the segment, hence i - 1. The first vertex
            // is just added, so back() has a point to return afterwards.
            if (i == 0 || !planar)
                shape.points.push_back(p);
            else
                AppendBulgeSegment(shape.points, shape.points.back(), p, vertices[i - 1]->m_bulge);
        }
        // The closing segment takes the last vertex's bulge. A single vertex has nothing to close.
        if (closed && vertices.size() > 1) {
            const skPoint first = XY(vertices.front()->m_position);
            if (planar)
                AppendBulgeSegment(shape.points, shape.points.back(), first, vertices.back()->m_bulge);
            else
                shape.points.push_back(first);
        }
        Emit(std::move(shape), planar ? Then(polyline->ObjectToWorld(polyline->m_elevation), world) : world);
    } else if (const auto* point = dynamic_cast<const CDxfPoint*>(&entity)) {
        const skPoint p = XY(point->m_position);
        shape.kind = DxfShape::Fill;
        // A square of side 0.4 round the point, set before the placement and so scaled with it:
        // (1, 2) gives 0.8 to 1.2 by 1.8 to 2.2.
        shape.points = {skPoint(p.x - 0.2, p.y - 0.2), skPoint(p.x - 0.2, p.y + 0.2), skPoint(p.x + 0.2, p.y + 0.2),
                        skPoint(p.x + 0.2, p.y - 0.2)};
        Emit(std::move(shape), world);
    } else if (const auto* solid = dynamic_cast<const CDxfSolid*>(&entity)) {
        shape.kind = DxfShape::Fill;
        // DXF lists the corners in a zigzag: 1, 2, 4, 3 go round the outline.
        shape.points = {XY(solid->m_corners[0]), XY(solid->m_corners[1]), XY(solid->m_corners[3])};
        // Equal third and fourth corners mean a triangle, which keeps three points.
        if (!(solid->m_corners[2] == solid->m_corners[3]))
            shape.points.push_back(XY(solid->m_corners[2]));
        Emit(std::move(shape), Then(solid->ObjectToWorld(solid->m_corners[0].z), world));
    } else if (const auto* text = dynamic_cast<const CDxfText*>(&entity)) {
        const skMatrix2D placement = Then(text->ObjectToWorld(text->m_insertion.z), world);
        skPoint anchor = XY(text->m_insertion);
        switch (text->m_hAlign) {
        case 1:
        case 2:
        case 4:
            anchor = XY(text->m_align);
            break;
        case 3:
        case 5:
            // Halfway between the two points: (0, 0) and (10, 4) give (5, 2).
            anchor = skPoint((text->m_insertion.x + text->m_align.x) / 2, (text->m_insertion.y + text->m_align.y) / 2);
            break;
        default:
            break;
        }
        // A rotation that isn't finite becomes 0, which keeps NaN out of the angle and height.
        const double rho = std::isfinite(text->m_rotation) ? std::fmod(text->m_rotation, 360.0) * kToRadians : 0.0;
        // The text's direction and up vector under the placement give its angle and height.
        const double dx = placement.m0 * std::cos(rho) + placement.m2 * std::sin(rho);
        const double dy = placement.m1 * std::cos(rho) + placement.m3 * std::sin(rho);
        const double ux = -placement.m0 * std::sin(rho) + placement.m2 * std::cos(rho);
        const double uy = -placement.m1 * std::sin(rho) + placement.m3 * std::cos(rho);
        shape.kind = DxfShape::Text;
        shape.text = text->m_text;
        placement.TransformPoint(shape.anchor, anchor);
        shape.hAlign = text->m_hAlign;
        shape.vAlign = text->m_vAlign;
        shape.angle = std::atan2(dy, dx);
        // Height is scaled by the length of the up vector, separately from the direction. Rotated
        // by 90 degrees under a plain scale of 2, the direction is (0, 2) and up is (-2, 0): the
        // angle is pi/2 and the height doubles.
        shape.height = text->m_height * std::hypot(ux, uy);
        (*m_sink)(shape);
    } else {
        // Counted once per visit, so an entity in a block inserted three times adds three.
        Skip(entity.GetTypeName());
    }
}
