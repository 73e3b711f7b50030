// Desks placed straight into a document for the fixture-number tests.
#pragma once

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"

// A desk of that width on a layer, with its table number shown or not.
inline skPart* AddDesk(CCorbelDoc& document, double width, int layer, std::uint64_t id, const QString& number = {},
                       bool shown = false, const QString& name = QStringLiteral("机"))
{
    auto master = parttest::MakeDesk();
    master->Name1 = name;
    const int index = document.AddPartMaster(master.release());
    auto* part = new skPart(document.GetPartMasterAt(index), 0, layer, nullptr, 0.0, 0.0);
    part->m_masterIndex = index;
    part->SetID(id);
    // The desk's own width: its master's 1200 scaled.
    part->m_widthScale = width / 1200;
    part->m_tableNumber = number;
    if (shown)
        part->m_attrDisp.m_display2 = skPart::kTableNumberCode;
    skRect bounds;
    part->CalcBounds(bounds, nullptr);
    part->SetBounds(bounds);
    skPrimitiveList& list = *document.GetPrimitiveList();
    part->SetBornAtLast(list);
    list.AddTail(part);
    return part;
}

// The live part of that ID, or null.
inline skPart* LivePart(skPrimitiveList& list, std::uint64_t id)
{
    return dynamic_cast<skPart*>(
        list.FindFirst([&](skPrimitive* o) { return o->m_id.GetValue() == id && list.IsLive(o); }));
}
