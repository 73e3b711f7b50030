/*
 * Holds a list of parts and the masters they refer to by index, apart from any document. Masters
 * and parts are added first, then LinkPartMasters turns indexes into pointers, and ZoomToFit
 * measures the result.
 */
#include "document/PartPreviewModel.h"

#include "core/skPrimitiveList.h"
#include "document/PartMasterAdoption.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"

PartPreviewModel::PartPreviewModel()
    : m_list(std::make_unique<skPrimitiveList>()), m_masters(std::make_unique<skPartMasterArray>())
{
}

PartPreviewModel::~PartPreviewModel()
{
    // The parts go before the masters they point at.
    m_list->DeleteAll();
    m_list.reset();
    m_masters->RemoveAll();
}

int PartPreviewModel::AddPartMaster(skPartMaster* master) { return PartMasterAdoption::Adopt(*m_masters, master); }

void PartPreviewModel::LinkPartMasters()
{
    // An index outside the array gives a null master: with 3 masters, 0 to 2 link and -1 or 3 do
    // not.
    for (skPrimitive* object : m_list->GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object))
            part->m_pMaster = part->m_masterIndex >= 0 && part->m_masterIndex < m_masters->GetSize()
                                  ? m_masters->GetAt(part->m_masterIndex)
                                  : nullptr;
}

void PartPreviewModel::ZoomToFit(IPreviewView& view) const
{
    skRect bounds;
    if (m_list->GetAllBounds(bounds) == 0)
        return;
    bounds.Normalize();
    // With a margin of 1.05, a model 1000 wide is fitted as if it were 1050 wide.
    view.ZoomToRect(kFitMargin, bounds);
    view.Update();
}
