#include "planview/modes/skWireMode.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/wire/skWire.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/SnapList.h"

TESSARO_IMPLEMENT_DYNAMIC(skWireMode, skInputLineMode)

namespace {

// The request's wire flag: 0 a free wire, any other a routed one.
[[maybe_unused]] const bool wireModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Wire, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::make_unique<skWireMode>(document, request.inputKind, request.wireFlag == 0 ? skWire::kFree
                                                                                               : skWire::kRouted,
                                            request.lineStyle, request.lineWidth, request.lineColor);
    });
    return true;
}();

// The object at an end replaced, in the open step, by a copy that holds a connection point for
// the wire's end (0 start, 1 end) at the point; the copy, or null when the object is not live.
skPrimitive* tieEnd(skPrimitiveList& list, skPrimitive* object, const skWire& wire, const skPoint& at,
                    std::int32_t end)
{
    skPrimitive* tied = nullptr;
    list.ForEachAt([&](POSITION position, skPrimitive* member) {
        if (member != object || tied || !list.IsLive(member))
            return;
        skPrimitive* copy = member->Clone();
        auto* point = new skControlPoint(at, wire.m_layer, wire.m_group, 0, {wire.GetWireNumber()}, {end});
        skRect bounds;
        point->CalcBounds(bounds, nullptr);
        point->SetBounds(bounds);
        copy->AppendControlPoint(point);
        list.ReplaceAt(position, member, copy);
        tied = copy;
    });
    return tied;
}

} // namespace

skWireMode::skWireMode(CCorbelDoc& document, int inputKind, std::int32_t wireType, std::uint8_t lineStyle,
                       std::uint8_t lineWidth, platform::gdi::COLORREF lineColor)
    : skInputLineMode(inputKind, document), m_wireType(wireType)
{
    SetInputPen(lineStyle, lineWidth, lineColor);
    m_snapMode = SnapMode::Connection;
}

void skWireMode::TakeSnapSettings(const IModeView& view)
{
    m_snapMode = SnapMode::Connection;
    m_snapFilter = DocumentSnapFilter(view);
}

int skWireMode::ExecuteInput(IModeView& view)
{
    if (!view.GetModeList() || InputPolyline().GetPointCount() < 2)
        return ModeResult::SelectMode;
    skPrimitiveList* list = EditStep(view);
    auto* wire = new skWire(InputPolyline(), m_wireType);
    // The end objects hold the wire by its number: each is replaced by a copy with the link.
    skPrimitive* start = m_startObject;
    if (start) {
        wire->m_startRect = start->m_bounds;
        start = tieEnd(*list, start, *wire, wire->m_points.front(), 0);
    }
    if (m_endObject) {
        wire->m_endRect = m_endObject->m_bounds;
        // A wire from an object back to itself ties its end to the copy the start made.
        tieEnd(*list, m_endObject == m_startObject && start ? start : m_endObject, *wire, wire->m_points.back(), 1);
    }
    skRect bounds;
    wire->CalcBounds(bounds, nullptr);
    wire->SetBounds(bounds);
    wire->SetBornAtLast(*list);
    list->AddTail(wire);
    m_startObject = m_endObject = nullptr;
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        wire->SelectPrimary();
    }
    CommitGesture(view, false);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}
