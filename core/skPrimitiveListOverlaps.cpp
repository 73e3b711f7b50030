// Parts: the marks where their work areas (or movable ranges) overlap, drawn
// once on the earlier part of the list, and their net solid areas. Pairs are
// found through a grid of the parts' rectangles.
#include "core/skPrimitiveList.h"

#include "core/RepairMembers.h"
#include "core/geometry/PolygonOps.h"
#include "core/geometry/RectGrid.h"
#include "platform/classlib/CachedCast.h"

using repair::LiveMembers;

namespace {

using Shapes = std::vector<std::vector<skPoint>>;

// Shoelace sum over each edge from ring[j] to ring[i], starting with the closing edge. The sign
// follows the direction: (0,0), (2,0), (2,1), (0,1) gives 2, the same ring reversed gives -2. For
// an empty ring j wraps round, but the loop never runs and the answer is 0.
double signedArea(const std::vector<skPoint>& ring)
{
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    return sum / 2;
}

// Every piece that a shape of a and a shape of b both cover.
template <class Visit>
void forEachOverlap(const Shapes& a, const Shapes& b, Visit visit)
{
    for (const auto& shape : b)
        for (const auto& own : a)
            if (repair::IsUsableRing(shape) && repair::IsUsableRing(own))
                for (const auto& piece : PolygonOps::Intersection(own, shape))
                    visit(piece);
}

} // namespace

int skPrimitiveList::RecalcPartOverlaps(skRect* rect)
{
    // Null when there is no document or when it does not answer the interface; in the second case
    // both switches count as off.
    const auto* switches = dynamic_cast<const IPartAreaSwitches*>(ModelServices::Document());
    if (!ModelServices::Document())
        return 0;
    // The live parts with area shapes. The parts' interface is found through a cast cached per
    // class: every part of a large plan is asked after each paste or move.
    std::vector<repair::Member<IRepairPart>> parts;
    for (skPrimitive* object : GetAliveMembers())
        if (object->GetKindMask() == ModelKind::MaskPart)
            if (auto* as = CachedCast<IRepairPart>(object); as && as->HasAreaShapes())
                parts.push_back({object, as});
    if (parts.empty())
        return 0;
    const bool workArea = switches && switches->IsWorkAreaShown();
    const bool movable = switches && switches->IsMovableRangeShown();
    const bool shown = workArea || movable;

    // The old marks go before new ones are added, whatever the switches say. Their numbers are
    // kept because the loop below reports removed marks too.
    std::vector<int> had(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        had[i] = parts[i].as->ClearOverlapChildren();
    int count = 0;
    if (shown) {
        // These lists run parallel to parts: the grid answers with positions in rects, so a part
        // left out of one list would shift every later lookup.
        std::vector<skRect> rects;
        std::vector<std::pair<double, double>> heights;
        std::vector<Shapes> shapes;
        for (const auto& part : parts) {
            skRect r = part.as->ComputeAreaBounds(workArea, movable);
            r.Normalize();
            rects.push_back(r);
            double bottom = 0, top = 0;
            part.as->GetHeightRange(bottom, top);
            heights.emplace_back(bottom, top);
            shapes.push_back(part.as->GetAreaShapes(workArea));
        }
        const RectGrid grid = RectGrid::Of(rects);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (int k : grid.Query(rects[i])) {
                const std::size_t q = std::size_t(k);
                // Each pair is taken once, from its earlier part. Heights that only touch do not
                // overlap: 0 to 900 and 900 to 2000 are passed over.
                if (q <= i || heights[i].first >= heights[q].second || heights[q].first >= heights[i].second)
                    continue;
                skRect both;
                skRect::Intersect(rects[i], rects[q], both);
                forEachOverlap(shapes[i], shapes[q], [&](const std::vector<skPoint>& piece) {
                    parts[i].as->AddOverlapPolygon(piece);
                    ++count;
                    repair::Unite(rect, both);
                });
            }
            // Removed marks count as changes and bring in the part's whole area: two old marks and
            // one new one add 3.
            if (had[i] > 0) {
                count += had[i];
                repair::Unite(rect, rects[i]);
            }
        }
    }
    return count;
}

int skPrimitiveList::ComputePartFootprints()
{
    if (!ModelServices::Document())
        return 0;
    const auto parts = LiveMembers<IRepairPart>(*this, ModelKind::MaskPart);
    std::vector<skRect> rects;
    std::vector<Shapes> shapes;
    for (const auto& part : parts) {
        skRect r;
        part.object->GetFullRect(r);
        r.Normalize();
        rects.push_back(r);
        shapes.push_back(part.as->GetPlanSymbolShapes());
    }
    const RectGrid grid = RectGrid::Of(rects);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        double area = parts[i].as->ComputeSolidArea();
        // Set before the search, so a part that overlaps no later one keeps its full solid area.
        parts[i].as->SetNetArea(area);
        for (int k : grid.Query(rects[i])) {
            // Only the earlier part of a pair loses the shared area; the later one keeps it.
            if (std::size_t(k) <= i)
                continue;
            forEachOverlap(shapes[i], shapes[std::size_t(k)], [&](const std::vector<skPoint>& piece) {
                area -= signedArea(piece) / 1000000.0;
                // The running area may fall below zero, but such a value is not stored: from 1.0,
                // two pieces of 0.6 store 0.4 and then leave it.
                if (area >= 0)
                    parts[i].as->SetNetArea(area);
            });
        }
    }
    return 0;
}
