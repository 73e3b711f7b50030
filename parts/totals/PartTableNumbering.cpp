#include "parts/totals/PartTableNumbering.h"

#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"
#include "parts/totals/CPartsTotalData.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"

#include <algorithm>

namespace {

void raiseChanged()
{
    if (IPartDocument* document = PartServices::Document())
        document->RaiseTableNumbersChanged();
}

void trace(const char* step)
{
    if (IPartApplication* application = PartServices::Application())
        application->WriteLog(QStringLiteral("CCorbelDoc::UpdatePartsNewTableNum ") + QLatin1String(step));
}

bool isNumbered(const skPart& part)
{
    return part.m_attrDisp.m_display1 == skPart::kTableNumberCode ||
           part.m_attrDisp.m_display2 == skPart::kTableNumberCode;
}

template <typename Visit>
void forEachLivePart(const skPrimitiveList& list, Visit visit)
{
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object))
            visit(*part);
}

} // namespace

namespace PartTableNumbering {

void AssignPartTableNumber(skPrimitiveList& list, skPrimitive& object)
{
    auto* part = dynamic_cast<skPart*>(&object);
    if (!part)
        return;
    if (!isNumbered(*part)) {
        raiseChanged();
        return;
    }
    bool same = false;
    int largest = 0;
    for (skPrimitive* other : list.GetAliveMembers()) {
        auto* numbered = dynamic_cast<skPart*>(other);
        if (!numbered || numbered == part || !isNumbered(*numbered))
            continue;
        if (part->IsSameProduct(numbered)) {
            part->m_tableNumber = numbered->m_tableNumber;
            same = true;
            break;
        }
        largest = std::max(largest, platform::text::toInt(numbered->m_tableNumber));
    }
    if (!same && largest >= 1)
        part->m_tableNumber = platform::text::format(u"%d", largest + 1);
    UpdatePartsNewTableNum(list, 1);
}

void UpdatePartsNewTableNum(skPrimitiveList& list, int notify)
{
    trace("Start");
    CPartsTotalData* stored = CPartsTotalData::FindPartsTotal(list);
    auto fresh = std::make_unique<CPartsTotalData>();
    forEachLivePart(list, [&](skPart& part) {
        if (isNumbered(part))
            fresh->AddPart(PartsTotalRow::For(part), part);
        else
            part.m_tableNumber.clear();
    });
    trace("1");
    if (fresh->m_rows.empty()) {
        trace("6");
        if (notify)
            raiseChanged();
        trace("7");
        trace("End");
        return;
    }
    trace("2");
    fresh->Sort();
    if (stored && stored->Equals(*fresh)) {
        stored->ReviveIfDeletedAfter(list);
        stored->AssignTableNumbers(list);
        if (notify)
            raiseChanged();
        return;
    }
    if (stored)
        stored->MarkDeleted(list);
    CPartsTotalData* total = fresh.release();
    total->SetBornAtLast(list);
    list.AddTail(total);
    trace("3");
    total->AssignTableNumbers(list);
    trace("4");
    if (notify)
        raiseChanged();
    trace("5");
    trace("End");
}

void ClearPartTableNumbers(skPrimitiveList& list)
{
    forEachLivePart(list, [](skPart& part) { part.m_tableNumber.clear(); });
}

void RenumberPartTableNumbers(skPrimitiveList& list)
{
    ClearPartTableNumbers(list);
    if (CPartsTotalData* total = CPartsTotalData::FindPartsTotal(list))
        total->AssignTableNumbers(list);
    raiseChanged();
}

int ResetPartTableNumbers(skPrimitiveList& list)
{
    bool replaced = false;
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        auto* part = dynamic_cast<skPart*>(object);
        if (!part || !list.IsLive(part))
            return;
        auto* copy = static_cast<skPart*>(part->Clone());
        skRect bounds;
        copy->CalcBounds(bounds, nullptr);
        copy->SetBounds(bounds);
        list.ReplaceAt(at, part, copy);
        copy->m_tableNumber.clear();
        if (copy->m_attrDisp.m_display1 == skPart::kTableNumberCode)
            copy->m_attrDisp.m_display1 = 0;
        if (copy->m_attrDisp.m_display2 == skPart::kTableNumberCode)
            copy->m_attrDisp.m_display2 = 0;
        replaced = true;
    });
    return replaced ? skPart::kTableNumberCode : 0;
}

} // namespace PartTableNumbering
