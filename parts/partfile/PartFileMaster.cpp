/*
 * Owns the primitives in the master's five arrays and fits the plan symbol to a part's size. The
 * arrays hold raw pointers, so an object may sit in only one of them: the destructor deletes every
 * element through ClearObArray.
 */
#include "parts/partfile/PartFileMaster.h"

#include "core/skPrimitive.h"

#include <algorithm>
#include <cfloat>

PartFileMaster::~PartFileMaster()
{
    for (CObArray* array : {static_cast<CObArray*>(&Symbols), &SolidAreaShapes, &WorkAreaShapes,
                            &MovableAreaShapes, static_cast<CObArray*>(&PickPoints)})
        ClearObArray(*array);
}

skPrimitive* PartFileMaster::NewPickPoint() const
{
    CObject* object = CRuntimeClass::CreateObject("skPickPoint");
    if (auto* point = dynamic_cast<skPrimitive*>(object))
        return point;
    // An object of another class is deleted here, not leaked; deleting null does nothing.
    delete object;
    return nullptr;
}

qsizetype PartFileMaster::AddPickPoint(skPrimitive* point)
{
    return PickPoints.Add(point);
}

void PartFileMaster::FitSymbolsToSize(double width, double depth)
{
    PlanBox = skRect(0.0, 0.0, width, depth);
    if (Symbols.IsEmpty())
        return;
    skRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (qsizetype i = 0; i < Symbols.GetSize(); ++i) {
        skRect bounds;
        Symbols[i]->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        box = skRect(std::min(box.x1, bounds.x1), std::min(box.y1, bounds.y1), std::max(box.x2, bounds.x2),
                     std::max(box.y2, bounds.y2));
    }
    // A symbol box 500 wide fitted to width 1000 gives sx = 2.
    const double sx = width / std::max(box.x2 - box.x1, 1.0);
    const double sy = depth / std::max(box.y2 - box.y1, 1.0);
    // Pick points follow the symbols' box, not their own, and so keep their place on the symbol.
    // The move comes first because the scaling is about (0, 0).
    for (PrimitiveArray* array : {&Symbols, &PickPoints})
        for (qsizetype i = 0; i < array->GetSize(); ++i) {
            skPrimitive* object = (*array)[i];
            object->MoveBy(-box.x1, -box.y1);
            object->ScaleXYAtXYXY(sx, sy, 0.0, 0.0);
        }
}

void ClearObArray(CObArray& array)
{
    for (CObject* object : array)
        delete object;
    array.RemoveAll();
}
