/*
 * Adds one finished element to the plan's list, asks for rectangle sizes, and wraps the inherited
 * snapping so that it can run with a different snap mode. CommitElement prepares the element
 * before insertion, opens the undo step through EditStep and closes it through CommitGesture. The
 * snapping overrides share one scope object that swaps the mode for the length of the base call.
 */
#include "planview/modes/skElementInputMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "planview/modes/InputShapes.h"

TESSARO_IMPLEMENT_DYNAMIC(skElementInputMode, skPGMode)

int skElementInputMode::CommitElement(IModeView& view, skPrimitive* element, bool refresh3D)
{
    // Ownership is taken before any check, so the early return deletes the element and callers can
    // hand over a bare new.
    std::unique_ptr<skPrimitive> owned(element);
    skPrimitiveList* list = EditStep(view);
    if (!list || !owned)
        return 0;
    if (auto* polygon = dynamic_cast<skPolygon*>(owned.get()))
        polygon->MakeAreaPositive();
    skRect bounds;
    owned->CalcBounds(bounds, nullptr);
    owned->SetBounds(bounds);
    owned->SetBornAtLast(*list);
    skPrimitive* added = owned.release();
    list->AddTail(added);
    if (!m_continuous) {
        // The new element is already in the list, so deselecting has to come before selecting it.
        list->DeselectAll(nullptr);
        added->SelectPrimary();
    }
    CommitGesture(view, refresh3D);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

namespace {

// Snap mode 0 is the element snap (8) for the time of one call.
class ElementSnapScope
{
public:
    ElementSnapScope(SnapList& snap, bool on) : m_snap(snap), m_saved(snap.mode)
    {
        // A snap mode other than Automatic passes through unchanged, and the destructor puts back
        // the saved value either way.
        if (on && m_snap.mode == SnapMode::Automatic)
            m_snap.mode = SnapMode::ElementAutomatic;
    }
    ~ElementSnapScope() { m_snap.mode = m_saved; }
    ElementSnapScope(const ElementSnapScope&) = delete;
    ElementSnapScope& operator=(const ElementSnapScope&) = delete;

private:
    SnapList& m_snap;
    int m_saved;
};

} // namespace

int skElementInputMode::Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                             double unit)
{
    const ElementSnapScope scope(snap, m_elementSnap);
    return skPGMode::Snap(snap, grid, list, point, unit);
}

void skElementInputMode::Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                                   const skPoint& base, double unit)
{
    const ElementSnapScope scope(snap, m_elementSnap);
    skPGMode::Constrain(snap, grid, list, point, base, unit);
}

void skElementInputMode::SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                                    const std::array<skPoint, 4>& corners, skPoint& point)
{
    const ElementSnapScope scope(snap, m_elementSnap);
    skPGMode::SnapToRect(snap, grid, list, corners, point);
}

bool skElementInputMode::AskRememberedSize(IModeView& view, int first)
{
    CCorbelDoc* document = view.GetModeDocument();
    RectangleSize size{m_width, m_height, m_angle};
    if (document) {
        // Three consecutive slots are used: first = 0 reads width, depth and angle from 0, 1 and
        // 2.
        const auto& v = document->Defaults().m_RectSizes.values;
        size = RectangleSize{v[std::size_t(first)], v[std::size_t(first + 1)], v[std::size_t(first + 2)]};
    }
    // Cancel leaves both the remembered sizes and the mode's own size unchanged.
    if (!view.AskRectangleSize(size))
        return false;
    if (document) {
        auto& v = document->Defaults().m_RectSizes.values;
        v[std::size_t(first)] = size.width;
        v[std::size_t(first + 1)] = size.height;
        v[std::size_t(first + 2)] = size.angle;
    }
    SetShapeSize(InputAnchor::Centre, size.width, size.height, size.angle);
    return true;
}
