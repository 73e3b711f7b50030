// Where a part stands: the surface of its model under a point, and the
// master's texts put into the document as texts of their own.
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "parts/master/skPartMaster.h"

bool skPart::GetSurfaceHeightAt(const skPoint& point, double& height) const
{
    const PartSurfaceProbe probe = GetPartSurfaceProbe();
    return probe && probe(*this, point, height);
}

double skPart::GetSurfaceHeightAt(const skPoint& point) const
{
    // The caller's height stands whatever the probe says: the top of the part.
    double height = GetTopHeight();
    GetSurfaceHeightAt(point, height);
    return height;
}

void skPart::PlaceSymbolTexts()
{
    const skPartMaster* master = GetMaster();
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!master || !list)
        return;
    UpdateTransform();
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        if (!skPrimitiveList::IsA(symbol, "skString"))
            return;
        std::unique_ptr<skPrimitive> copy(symbol->Clone());
        copy->m_layer = m_layer;
        copy->SetBornAtLast(*list);
        skPrimitive* placed = copy->CopyTransformed(m_transform);
        if (!placed)
            return;
        skRect bounds;
        placed->CalcBounds(bounds, nullptr);
        placed->SetBounds(bounds);
        list->AddTail(placed);
    });
    document->SetModifiedFlag();
    document->RefreshViews();
}
