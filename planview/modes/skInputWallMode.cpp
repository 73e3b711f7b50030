/*
 * Turns each pair of neighbouring points in the input polyline into a separate skWall. The wall
 * attributes are held in members, copied from the document's wall settings when the mode is made
 * and again when the input settings change, while line colour, layer and group live in the input
 * polyline of the base class. ExecuteInput joins both sets into one attribute record for the whole
 * run. The snapping overrides only switch the snap mode around the base class call, and
 * DrawRubberBand previews the polyline before it is committed.
 */
#include "planview/modes/skInputWallMode.h"

#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "planview/ViewTransform.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/InputShapes.h"

TESSARO_IMPLEMENT_DYNAMIC(skInputWallMode, skPLMode)

namespace {

constexpr int kLineWidth = 3;
using platform::gdi::kWhite;

// The element modes snap automatically with the element snap (mode 8) in place of mode 0.
struct ElementSnap
{
    // The guard holds a reference to the caller's SnapList, so it must not outlive it. The old
    // mode is saved before the switch and put back by the destructor, also when the guarded call
    // throws. Modes other than Automatic pass through unchanged.
    explicit ElementSnap(SnapList& s) : snap(s), saved(s.mode)
    {
        if (snap.mode == SnapMode::Automatic)
            snap.mode = SnapMode::ElementAutomatic;
    }
    ~ElementSnap() { snap.mode = saved; }
    SnapList& snap;
    int saved;
};

// The lambda runs during static initialisation, so the maker is registered without an explicit
// call; the bool exists only to trigger it.
[[maybe_unused]] const bool inputWallModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Wall, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(skInputWallMode::FromDocument(document, request.inputKind));
    });
    return true;
}();

} // namespace

// Layer, group and line colour go to the base class and are read back through InputPolyline(), so
// there is no second copy here to keep in step.
skInputWallMode::skInputWallMode(int inputKind, platform::gdi::COLORREF edgeColor, std::int32_t heightMethod,
                                 std::int32_t colorLeft, std::int32_t colorRight, double bottom, double top,
                                 double thickLeft, double thickRight, std::int32_t layer,
                                 platform::gdi::COLORREF lineColor, std::int32_t group)
    : skPLMode(inputKind, layer, group, 0, kLineWidth, lineColor), m_heightMethod(heightMethod), m_bottom(bottom),
      m_top(top), m_thickLeft(thickLeft), m_thickRight(thickRight), m_colorLeft(colorLeft), m_colorRight(colorRight),
      m_edgeColor(edgeColor)
{
}

std::unique_ptr<skInputWallMode> skInputWallMode::FromDocument(CCorbelDoc& document, int inputKind)
{
    const WallSettings& w = document.Defaults().m_WallSettings;
    return std::make_unique<skInputWallMode>(inputKind, platform::gdi::COLORREF(w.edgeColor), w.heightMethod,
                                             w.leftColor, w.rightColor, w.bottom, w.top, w.leftThickness,
                                             w.rightThickness, document.GetCurrentLayer(),
                                             platform::gdi::COLORREF(w.lineColor), 0);
}

void skInputWallMode::TakeWallSettings(const WallSettings& w)
{
    InputPolyline().m_lineColor = platform::gdi::COLORREF(w.lineColor);
    m_heightMethod = w.heightMethod;
    m_bottom = w.bottom;
    m_top = w.top;
    m_thickLeft = w.leftThickness;
    m_thickRight = w.rightThickness;
    m_colorLeft = w.leftColor;
    m_colorRight = w.rightColor;
}

void skInputWallMode::OnInputSettingsChanged(IModelDocument* document, int)
{
    // A null pointer or another kind of document fails the cast, and the mode then keeps the
    // settings it has.
    auto* doc = dynamic_cast<CCorbelDoc*>(document);
    if (!doc)
        return;
    TakeWallSettings(doc->Defaults().m_WallSettings);
    InputPolyline().m_layer = doc->GetCurrentLayer();
}

bool skInputWallMode::AskSize(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    // The dialog starts from the sizes last stored in the document, or from a default
    // RectangleSize when the view has no document.
    RectangleSize size;
    if (document) {
        const auto& v = document->Defaults().m_RectSizes.values;
        size = RectangleSize{v[kRectWidth], v[kRectHeight], v[kRectAngle]};
    }
    if (!view.AskRectangleSize(size))
        return false;
    // Sizes are written back only after the dialog was accepted, so a cancelled dialog leaves the
    // stored defaults as they were.
    if (document) {
        auto& v = document->Defaults().m_RectSizes.values;
        v[kRectWidth] = size.width;
        v[kRectHeight] = size.height;
        v[kRectAngle] = size.angle;
    }
    SetShapeSize(InputAnchor::Centre, size.width, size.height, size.angle);
    return true;
}

int skInputWallMode::ExecuteInput(IModeView& view)
{
    // Without an edit step nothing may be added, so the method leaves before it touches the list
    // or the selection.
    skPrimitiveList* list = EditStep(view);
    if (!list)
        return 0;
    skWall::Attrs attrs;
    attrs.lineColor = InputPolyline().m_lineColor;
    attrs.edgeColor = m_edgeColor;
    attrs.heightMethod = m_heightMethod;
    attrs.colorLeft = m_colorLeft;
    attrs.colorRight = m_colorRight;
    attrs.layer = InputPolyline().m_layer;
    attrs.group = InputPolyline().m_group;
    attrs.bottom = m_bottom;
    attrs.top = m_top;
    attrs.thickLeft = m_thickLeft;
    attrs.thickRight = m_thickRight;
    const int n = InputPolyline().GetPointCount();
    // The old selection is cleared before the loop, because the loop selects the new walls one by
    // one. With continuous input the selection is left alone.
    if (!m_continuous)
        list->DeselectAll(nullptr);
    // A polyline of n points gives n - 1 walls: 4 points give the ranges 0-1, 1-2 and 2-3, so
    // three walls. With 0 or 1 point the condition fails at once and no wall is made.
    for (int i = 0; i + 1 < n; ++i) {
        // The copied piece is freed at the end of each pass while the wall lives on in the list,
        // so the wall must not hold on to it.
        std::unique_ptr<skPolyline> piece(InputPolyline().CopyRange(i, i + 1));
        auto* wall = new skWall(*piece, attrs);
        skRect bounds;
        // Bounds are calculated and stored before the wall enters the list, so the list does not
        // receive an object without them.
        wall->CalcBounds(bounds, nullptr);
        wall->SetBounds(bounds);
        wall->SetBornAtLast(*list);
        list->AddTail(wall);
        // The first wall becomes the primary selection and the later ones join it.
        if (!m_continuous)
            i == 0 ? wall->SelectPrimary() : wall->Select();
        view.DrawNewObject(*wall);
    }
    // The gesture is committed once, after the loop, which keeps all the walls in the same step.
    CommitGesture(view, true);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

int skInputWallMode::GetCursorId()
{
    // Input kinds other than a run of points or a segment yield -1 instead of a cursor number.
    switch (m_kind) {
    case RunOfPoints: return 350;
    case Segment: return 349;
    default: return -1;
    }
}

int skInputWallMode::Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                          double unit)
{
    // The guard lives until the base class call has returned, so the caller gets its SnapList back
    // with the mode it passed in.
    ElementSnap element(snap);
    return skPLMode::Snap(snap, grid, list, point, unit);
}

void skInputWallMode::Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                                const skPoint& base, double unit)
{
    ElementSnap element(snap);
    skPLMode::Constrain(snap, grid, list, point, base, unit);
}

void skInputWallMode::SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                                 const std::array<skPoint, 4>& corners, skPoint& point)
{
    ElementSnap element(snap);
    skPLMode::SnapToRect(snap, grid, list, corners, point);
}

void skInputWallMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    const skPolyline& input = Input();
    const int n = input.GetPointCount();
    if (n < 2)
        return;
    // The pen is never white: a white line colour falls back to the edge colour, and if that is
    // white too, to red, RGB(255, 0, 0).
    platform::gdi::COLORREF color = input.m_lineColor;
    if (color == kWhite)
        color = m_edgeColor;
    if (color == kWhite)
        color = platform::gdi::RGB(255, 0, 0);
    // The conversion gets only a raw output pointer, so the buffer must already have room for all
    // n points.
    std::vector<platform::gdi::Point> points(std::size_t(n), platform::gdi::Point{});
    WorldToDevicePoints(input.m_points, view, points.data());
    const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 3, color));
    dc.Polyline(points.data(), n);
    dc.SelectPen(old);
}
