// The plan symbol built from a part file's symbol definitions, and the moves, bounds and fits of
// a master's symbol and area shapes.
#include "parts/master/skPartMaster.h"

#include "elements/polygon/skPolygon.h"
#include "elements/symbol/SymbolShapePrimitive.h"
#include "platform/resource/ResourceLibrary.h"

#include <cfloat>

namespace {

constexpr unsigned kDefaultFontString = 37103;
// Arcs of part symbols get this many points a full turn.
constexpr int kArcStepsPerTurn = 128;

} // namespace

void skPartMaster::BuildSymbol(int handle, skPartMaster& master, double scale)
{
    master.AddSymbols(platform::m3d::takeSymbolDefinitions(handle), scale);
}

void skPartMaster::AddSymbols(const std::vector<platform::m3d::SymbolDef>& definitions, double scale)
{
    const QString font = platform::resource::loadString(kDefaultFontString);
    const auto shapes = platform::m3d::decodeSymbolShapes(definitions, scale, kArcStepsPerTurn);
    for (const platform::m3d::SymbolShape& shape : shapes)
        AddSymbol(MakeSymbolPrimitive(shape, font));
}

namespace {

skRect EmptyBox()
{
    return skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
}

// The union of the objects' computed bounds, starting from the given box.
skRect UnionOfBounds(const CObArray& objects, skRect box, bool polygonsOnly = false)
{
    for (CObject* object : objects) {
        auto* primitive = dynamic_cast<skPrimitive*>(object);
        if (!primitive || (polygonsOnly && !dynamic_cast<skPolygon*>(primitive)))
            continue;
        skRect bounds;
        primitive->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    return box;
}

void MoveObjects(const CObArray& objects, double dx, double dy)
{
    for (CObject* object : objects)
        if (auto* primitive = dynamic_cast<skPrimitive*>(object))
            primitive->MoveBy(dx, dy);
}

// The union of a set of shapes' bounds; the fallback when the set has none.
skRect BoundsOr(const CObArray& shapes, const skRect& fallback)
{
    const skRect box = UnionOfBounds(shapes, EmptyBox());
    return box.x1 > box.x2 ? fallback : box;
}

} // namespace

void skPartMaster::ShiftSymbols(double dx, double dy)
{
    MoveObjects(Symbols, -dx, -dy);
    MoveObjects(PickPoints, -dx, -dy);
    PlanBox = skRect(0, 0, PlanBox.x2 - dx, PlanBox.y2 - dy);
    ClearFillCache();
    ClearObArray(OutlineSegments);
}

void skPartMaster::ComputeBounds()
{
    const skRect box = UnionOfBounds(Symbols, EmptyBox());
    // Without any symbol the box stays empty at the origin rather than reaching to infinity.
    if (box.x1 > box.x2 || box.y1 > box.y2) {
        PlanBox = skRect();
        return;
    }
    PlanBox = box;
    if (box.x1 != 0 || box.y1 != 0)
        ShiftSymbols(box.x1, box.y1);
}

void skPartMaster::NormalizeSymbols()
{
    if (PlanBox.x1 != 0 || PlanBox.y1 != 0)
        ShiftSymbols(PlanBox.x1, PlanBox.y1);
}

void skPartMaster::MoveSymbols(double dx, double dy)
{
    const skRect box = UnionOfBounds(Symbols, EmptyBox(), true);
    PlanBox = box.x1 > box.x2 ? skRect() : box;
    ShiftSymbols(dx, dy);
}

void skPartMaster::MoveSolidAreaShapes(double dx, double dy)
{
    MoveObjects(SolidAreaShapes, -dx, -dy);
}

void skPartMaster::MoveWorkAreaShapes(double dx, double dy)
{
    MoveObjects(WorkAreaShapes, -dx, -dy);
}

void skPartMaster::MoveMovableAreaShapes(double dx, double dy)
{
    MoveObjects(MovableAreaShapes, -dx, -dy);
}

void skPartMaster::GetSymbolBounds(skRect& out) const
{
    if (Symbols.IsEmpty()) {
        out = PlanBox;
        return;
    }
    skRect box = EmptyBox();
    for (CObject* object : Symbols) {
        skRect bounds;
        static_cast<skPrimitive*>(object)->GetDrawRect(bounds);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    out = box;
}

skRect skPartMaster::GetSolidAreaBounds() const
{
    return BoundsOr(SolidAreaShapes, PlanBox);
}

skRect skPartMaster::GetWorkAreaBounds() const
{
    return BoundsOr(WorkAreaShapes, skRect());
}

skRect skPartMaster::GetMovableAreaBounds() const
{
    return BoundsOr(MovableAreaShapes, skRect());
}
