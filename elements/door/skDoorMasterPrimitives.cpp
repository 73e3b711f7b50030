// Plan primitives made from a model file's 2D symbol definitions, for the fitting palettes,
// and the bounds they span.
#include "elements/door/skDoorMaster.h"

#include "core/skPrimitive.h"
#include "elements/symbol/SymbolShapePrimitive.h"
#include "platform/resource/ResourceLibrary.h"

#include <cfloat>

namespace {

constexpr unsigned kDefaultFace = 37103;
// Arcs of fitting symbols get this many points a full turn.
constexpr int kArcStepsPerTurn = 32;

} // namespace

void skDoorMaster::MakePrimitives(int handle, double k)
{
    AddPrimitives(platform::m3d::takeSymbolDefinitions(handle), k);
}

void skDoorMaster::AddPrimitives(const std::vector<platform::m3d::SymbolDef>& definitions, double k)
{
    const QString face = platform::resource::loadString(kDefaultFace);
    const auto shapes = platform::m3d::decodeSymbolShapes(definitions, k, kArcStepsPerTurn);
    for (const platform::m3d::SymbolShape& shape : shapes)
        PlanPrimitives.Add(MakeSymbolPrimitive(shape, face));
}

void skDoorMaster::ComputeBounds()
{
    if (PlanPrimitives.IsEmpty()) {
        BoundRect = skRect();
        return;
    }
    skRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (qsizetype i = 0; i < PlanPrimitives.GetSize(); ++i) {
        skRect bounds;
        PlanPrimitives[i]->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    BoundRect = box;
    if (box.x1 == 0 && box.y1 == 0)
        return;
    for (qsizetype i = 0; i < PlanPrimitives.GetSize(); ++i)
        PlanPrimitives[i]->MoveBy(-box.x1, -box.y1);
    BoundRect = skRect(0, 0, box.x2 - box.x1, box.y2 - box.y1);
}
