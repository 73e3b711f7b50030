// The base behaviour of the drawing object's virtual interface, apart from the
// geometric slots (skPrimitiveGeometry.cpp) and persistence (skPrimitive.cpp).
#include "core/skPrimitive.h"

#include "core/util/CbsText.h"
#include "core/GeometryRevision.h"
#include "core/ModelKinds.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/skDataList.h"
#include "core/skLayer.h"
#include "core/skPrimitiveAttr.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/File.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"

#include <algorithm>
#include <array>

namespace {

// Layer index -> layer number of the CBS text; layers 11 to 13 have none.
// Layers 11 to 13 keep their numbers, which the file's own table leaves free.
constexpr std::array<std::int32_t, 14> kCbsLayers{0, 9, 1, 10, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};

// The result is null both when no document is open and when the document has no record for the
// layer, so callers test one pointer for both cases.
const skLayer* layerOf(const skPrimitive& object)
{
    const IModelDocument* document = ModelServices::Document();
    return document ? document->GetLayer(object.m_layer) : nullptr;
}

// The layer record of a visible object (layer displayed, display key on), or null.
const skLayer* shownLayerOf(const skPrimitive& object)
{
    // A non-null layer also proves that there is a document, which is why the category test below
    // uses Document() without a check of its own. The order of the conditions matters for that
    // reason.
    const skLayer* layer = layerOf(object);
    if (!layer || !layer->IsDisplayed() || !ModelServices::Document()->IsCategoryVisible(object.m_displayKey))
        return nullptr;
    return layer;
}

} // namespace

// --- identity, persistence and undo ---

void skPrimitive::AssertValid() const {}

void skPrimitive::Dump(QDebug&) const {}

// Zeroing the status drops the selected, primary and marked bits together before the base class
// does its part. Anything that still needs the status has to read it before this call, as
// ReplaceBy does.
void skPrimitive::MarkDeleted(skDataList& list)
{
    m_status = 0;
    skData::MarkDeleted(list);
}

std::uint64_t skPrimitive::SetID(std::uint64_t id)
{
    m_id.SetValue(id);
    return id;
}

// Keeps the list free of duplicates and in order of first insertion; adding an ID that is already
// there changes nothing.
void skPrimitive::AddLinkedID(std::uint64_t id)
{
    if (!HasLinkID(id))
        m_linkedIDs.push_back(id);
}

void skPrimitive::OnAddedToList(skPrimitiveList&) {}

void skPrimitive::RequestRefresh(int) {}

// Releases the engine objects and resets the handles, and returns 1 whether or not there was
// anything to delete. The third handle goes first because the early return for a missing main
// object would otherwise skip it. Without an engine the handles are still reset, so a second call
// finds nothing left to do.
int skPrimitive::Delete3DObject(skPrimitiveList*)
{
    IModelEngine* engine = ModelServices::Engine();
    if (m_3DObject3 != kNo3DObject) {
        if (engine)
            engine->DeleteObject(m_3DObject3);
        m_3DObject3 = kNo3DObject;
    }
    if (m_3DObject == kNo3DObject)
        return 1;
    if (engine) {
        if (ModelState::ObjectLightSwitch()) {
            // Lights hang on a real engine index. A handle that is negative but not kNo3DObject
            // has none of its own, so the engine's substitute object is used, and if that is
            // negative too, no lights are removed.
            const std::int32_t lit = m_3DObject >= 0 ? m_3DObject : engine->GetSubstituteObject();
            if (lit >= 0)
                engine->RemoveObjectLights(lit, true);
        }
        // The lights are removed before this deletion, while the handle still refers to an
        // existing object.
        engine->DeleteObject(m_3DObject);
    }
    m_3DObject = kNo3DObject;
    m_3DObject2 = kNo3DObject;
    return 1;
}

skPrimitive* skPrimitive::GetOwner() { return this; }

// The copy is a plain skPrimitive, so a derived class has to override this to keep its own type
// and data. The caller owns the new object. Duplicate passes through here, and with it the
// transformed copies.
skPrimitive* skPrimitive::Clone() const { return new skPrimitive(*this); }

skPrimitive* skPrimitive::Duplicate() { return Clone(); }

// The base needs no conversion and gives back a single clone, which belongs to the caller; the
// object itself stays as it is.
std::vector<skPrimitive*> skPrimitive::ConvertForOldFormat(int) { return {Clone()}; }

// The base has no extent and resets the rectangle to its default. RecomputeBounds stores whatever
// this slot delivers, so a class with real geometry supplies its bounds here.
void skPrimitive::CalcBounds(skRect& out, const skMatrix2D*) { out = skRect(); }

// Advancing the revision with the new bounds tells users of the counter that geometry has changed.
// Writing m_bounds directly would leave the counter behind. The counter advances even when the
// rectangle is equal to the old one.
void skPrimitive::SetBounds(const skRect& rect)
{
    m_bounds = rect;
    GeometryRevision::Advance();
}

int skPrimitive::HitTest(DC&, const ViewTransform&, int, int, double) { return 0; }

double skPrimitive::DistanceTo(const skPoint&) const { return 0.0; }

// The successor takes over identity and selection state, so references by ID now lead to it. Both
// are copied before MarkDeleted, which zeroes m_status; in the reverse order the successor would
// lose its selection.
void skPrimitive::ReplaceBy(skDataList& list, skPrimitive* successor)
{
    successor->m_status = m_status;
    successor->m_id = m_id;
    MarkDeleted(list);
}

// --- drawing ---

void skPrimitive::DrawHighlighted(const ViewTransform&, DC&, const skMatrix2D*) {}

void skPrimitive::Draw(const ViewTransform&, DC&, int, int, const skMatrix2D*, std::int32_t) {}

// Falls back to Draw and drops the fine pattern argument, so a class without a pattern needs to
// override just Draw. Note that style lands in Draw's second int, directly after dimmed.
void skPrimitive::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style,
                             const skMatrix2D* matrix, std::int32_t color)
{
    Draw(view, dc, dimmed, style, matrix, color);
}

// Style 1 suppresses the children altogether. For other styles they are drawn in list order, so
// later children lie over earlier ones, with the same matrix and colour as the parent.
void skPrimitive::DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                               std::int32_t color)
{
    if (style == 1)
        return;
    // Children draw with their fine pattern on.
    for (const auto& child : m_children)
        child->DrawStyled(view, dc, dimmed, 1, style, matrix, color);
}

void skPrimitive::DrawMembers(const ViewTransform&, DC&, int, const skMatrix2D*) {}

void skPrimitive::DrawMarker(const ViewTransform&, DC&, int, int, const skMatrix2D*) {}

// --- selection, flags and layer tests ---

void skPrimitive::Select() { m_status |= StatusSelected; }

// Sets both bits, because a primary object also counts as selected. The four selection methods
// keep to this rule: the primary bit is not left standing without the selected one.
void skPrimitive::SelectPrimary() { m_status |= StatusSelected | StatusPrimary; }

// Keeps the object selected but takes the primary role away, for instance when another object of
// the selection becomes primary. The marked bit is not touched.
void skPrimitive::SelectSecondary()
{
    m_status |= StatusSelected;
    m_status &= ~StatusPrimary;
}

void skPrimitive::Deselect() { m_status &= ~(StatusSelected | StatusPrimary); }

// Clears the general lock and the position lock together; SetLocked and SetPositionLocked change
// them one at a time.
bool skPrimitive::Unlock()
{
    m_locked = 0;
    m_positionLocked = 0;
    return false;
}

void skPrimitive::SetPlacingFlag(std::int32_t value) { m_placing = value; }

bool skPrimitive::IsSelected() const { return (m_status & StatusSelected) != 0; }

bool skPrimitive::IsPrimary() const { return (m_status & StatusPrimary) != 0; }

bool skPrimitive::IsMarked() const { return (m_status & StatusMarked) != 0; }

// Answers from the layer's flag alone and does not ask whether the object is displayed; IsEditable
// does that. A member with m_group 7 gives 0 even on an editable layer, while a group object that
// itself carries a group number passes on to the layer's flag.
std::int32_t skPrimitive::IsLayerEditable() const
{
    const skLayer* layer = layerOf(*this);
    if (!layer)
        return 0;
    // A group member is edited through its group.
    if (m_group != 0 && !ModelKind::IsOfKind(this, ModelKind::IdGroup))
        return 0;
    return layer->m_editable;
}

// Needs a displayed layer and a visible category as well as the editable flag. Unlike
// IsLayerEditable it pays no heed to group membership, so the two can differ for a group member.
bool skPrimitive::IsEditable() const
{
    const skLayer* layer = shownLayerOf(*this);
    return layer && layer->m_editable != 0;
}

bool skPrimitive::IsVisible() const { return shownLayerOf(*this) != nullptr; }

std::int32_t skPrimitive::IsShown() const { return m_shown; }

void skPrimitive::SetShown(std::int32_t value) { m_shown = value; }

// The align, full and draw rectangles coincide in the base. They are separate slots so that a
// class can, say, draw beyond its bounds without changing how it is aligned; the CopyAlign methods
// use this one.
void skPrimitive::GetAlignRect(skRect& out) const { GetBoundsRect(out); }

void skPrimitive::GetFullRect(skRect& out) const { GetBoundsRect(out); }

void skPrimitive::GetDrawRect(skRect& out) const { GetBoundsRect(out); }

void skPrimitive::SetActiveHandle(std::int32_t index) { m_activeHandle = index; }

std::int32_t skPrimitive::GetActiveHandle() const { return m_activeHandle; }

// --- tests ---

bool skPrimitive::IntersectsRectTransformed(const skRect& rect, const skMatrix2D* matrix) const
{
    if (!matrix)
        return BoundsIntersect(rect);
    skPoint a, b;
    matrix->TransformPoint(a, skPoint(m_bounds.x1, m_bounds.y1));
    matrix->TransformPoint(b, skPoint(m_bounds.x2, m_bounds.y2));
    return skRect(a.x, a.y, b.x, b.y).Intersects(rect);
}

bool skPrimitive::BoundsIntersect(const skRect& rect) const { return m_bounds.Intersects(rect); }

std::int32_t skPrimitive::GetShapeCode(int) const { return ModelKind::ShapeCodeBase; }

skPrimitive* skPrimitive::HitTestHandle(DC&, const ViewTransform&, const platform::gdi::Point&, int&)
{
    return nullptr;
}

bool skPrimitive::CrossesRect(const skRect& rect) const { return m_bounds.Intersects(rect); }

bool skPrimitive::ContainsPoint(const skPoint& point, double tolerance) const
{
    skRect grown = m_bounds;
    // Normalizing first makes the tolerance grow the rectangle outward. With x1 = 10, x2 = 0 and
    // tolerance 1, the normalized range becomes -1 to 11; without this step it would shrink to 9
    // and 1.
    grown.Normalize();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    return grown.Contains(point);
}

std::int32_t skPrimitive::AdjustDragOrigin(skPoint&) { return 0; }

void skPrimitive::WriteCbsShape(CFile&) {}

void skPrimitive::DrawVertexDragFeedback(const ViewTransform&, DC&, int, const skPoint&, int) {}

// --- measures, kinds and attribute records ---

double skPrimitive::GetArea() const { return 0.0; }

double skPrimitive::GetLength() const { return 0.0; }

std::uint32_t skPrimitive::GetKindMask() const { return ModelKind::MaskNone; }

std::uint32_t skPrimitive::GetKindId() const { return ModelKind::IdPrimitive; }

bool skPrimitive::HasHatch() const { return false; }

// Null is refused, and so are objects outside the skPrimitiveAttr family. IsKindOf follows the
// class chain, so records derived from skPrimitiveAttr are accepted as well.
bool skPrimitive::AcceptsAttr(const skPrimitiveAttr* attr) const
{
    return attr && attr->IsKindOf(RUNTIME_CLASS(skPrimitiveAttr));
}

// The base has no values to take over, so the result reports only whether the record is of an
// acceptable kind.
bool skPrimitive::ApplyAttr(const skPrimitiveAttr* attr) { return AcceptsAttr(attr); }

skPrimitiveAttr* skPrimitive::CreateAttr() const { return nullptr; }

// --- 3D data and snapping ---

int skPrimitive::Set3DDataEx(std::int32_t engineGroup, skPrimitiveList* list, int)
{
    return Set3DData(engineGroup, list);
}

int skPrimitive::Set3DData(std::int32_t, skPrimitiveList*) { return 0; }

int skPrimitive::CollectSnapSegments(SnapList&, const skRect&, const skMatrix2D*, int, int) { return 0; }

int skPrimitive::CollectSnapEdges(SnapList&, const skRect&) { return 0; }

int skPrimitive::CollectSnapVertices(SnapList&, const skRect&, const skMatrix2D*, int, int) { return 0; }

int skPrimitive::CollectSnapPoints(SnapList&, const skRect&) { return 0; }

int skPrimitive::CollectSnapWallLines(SnapList&, const skRect&) { return 0; }

int skPrimitive::Build3DInGroup(std::int32_t, std::int32_t, skPrimitiveList*) { return 0; }

int skPrimitive::CollectSnapGuides(SnapList&, int, const skPoint&, const skMatrix2D*) { return 0; }

// --- export ---

void skPrimitive::ExportDxf(CDxfFile&, const skMatrix2D&) {}

void skPrimitive::WriteCbsSection(CFile&) {}

// The layer is written as the number from kCbsLayers, not as the internal index: m_layer 5 gives
// "Layer=3". Without a document, or for an index outside the table, the line reads "Layer=-1".
void skPrimitive::WriteCbsKeys(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("Layer=%1").arg(GetCbsLayerNumber()));
    WriteCbsLine(writer, QStringLiteral("Group=%1").arg(m_group));
}

void skPrimitive::WriteShapeBlock(CMemFile&) {}

XmlElementPtr skPrimitive::WriteXml(IXmlWriter&, XmlElementPtr, const skRect*) { return nullptr; }

void skPrimitive::XmlHook(int, XmlElementPtr) {}

// --- handles and the rest ---

bool skPrimitive::HandleDragChanges(int, const skPoint&, const skPoint&) { return true; }

void skPrimitive::DrawHandleDragFeedback(const ViewTransform&, DC&, const skPoint&) {}

void skPrimitive::DrawRotateFeedback(const ViewTransform&, DC&, const skPoint&) {}

skPrimitive* skPrimitive::CopyWithHandleMoved(const skPoint& point)
{
    // A plain drawing object, whatever this object's class.
    auto* copy = new skPrimitive(*this);
    // The handle index picks the point that MoveActiveHandle moves, so it has to be in place
    // before that call. The caller owns the returned copy.
    copy->m_activeHandle = m_activeHandle;
    copy->MoveActiveHandle(point);
    return copy;
}

void skPrimitive::RecalcExtent() {}

void skPrimitive::AfterLoad(skPrimitiveList&) {}

bool skPrimitive::Affects3D() const { return false; }

bool skPrimitive::IsSameProduct(const skPrimitive*) const { return false; }

void skPrimitive::Nop() {}

void skPrimitive::SetLocked(std::uint8_t value) { m_locked = value; }

std::uint8_t skPrimitive::IsLocked() const { return m_locked; }

void skPrimitive::SetPositionLocked(std::uint8_t value) { m_positionLocked = value; }

std::uint8_t skPrimitive::IsPositionLocked() const { return m_positionLocked; }

std::uint8_t skPrimitive::HasMarker() const { return m_marker; }

void skPrimitive::SetMarker(std::uint8_t value) { m_marker = value; }

QString skPrimitive::GetKey() const { return m_key; }

// Keys are kept in lower case, so GetKey may return a different spelling from the one passed in,
// and comparisons need a lower-case text.
void skPrimitive::SetKey(const QString& text) { m_key = text.toLower(); }

bool skPrimitive::IsPlainPolyline() const { return false; }

void skPrimitive::SetFaceColor(const skFacePick&) {}

std::int32_t skPrimitive::GetFaceColor(std::int32_t) const { return kNoColor; }

void skPrimitive::OnScaleChanged() {}

int skPrimitive::GetPointCount() const { return 0; }

// --- non-virtual helpers ---

void skPrimitive::AppendControlPoint(skControlPoint* controlPoint) { m_controlPoints.emplace_back(controlPoint); }

// Valid indexes run from 0 to the count less one; others throw instead of returning null. The
// pointer remains owned by the object.
skControlPoint* skPrimitive::GetControlPoint(qsizetype index) const
{
    if (index < 0 || index >= GetControlPointCount())
        throw CInvalidArgException();
    return m_controlPoints[std::size_t(index)].get();
}

skPoint skPrimitive::GetControlPointPosition(const skControlPoint& controlPoint) { return controlPoint.GetPosition(); }

void skPrimitive::DeleteChildren() { m_children.clear(); }

qsizetype skPrimitive::GetLinkedObjectsBounds(skRect& out) const
{
    bool first = true;
    for (const auto& point : m_controlPoints) {
        skRect linked;
        point->GetLinkedBounds(linked);
        // The first rectangle replaces whatever the caller left in out, so old contents do not
        // widen the union. With no control points out is not written at all, and the returned 0 is
        // the sign not to use it.
        if (first)
            out = linked;
        else
            skRect::Union(out, linked, out);
        first = false;
    }
    return GetControlPointCount();
}

bool skPrimitive::HasLinkID(std::uint64_t id) const
{
    return std::find(m_linkedIDs.begin(), m_linkedIDs.end(), id) != m_linkedIDs.end();
}

std::int32_t skPrimitive::GetSelectionColor() const
{
    // Primary is tested first because a primary object has the selected bit too and would
    // otherwise get the ordinary selection colour.
    if (IsPrimary())
        return ColorPrimary;
    return IsSelected() ? ColorSelected : kNoColor;
}

bool skPrimitive::CreateHandleBrush(platform::gdi::Brush& brush, int index) const
{
    if (IsPrimary()) {
        // The index is tested for being non-negative so that a caller passing -1 does not match an
        // m_activeHandle of -1 and get the active colour by accident.
        const bool active = index >= 0 && index == m_activeHandle;
        brush = platform::gdi::Brush::Solid(active ? ColorActiveHandle : ColorPrimary);
        return true;
    }
    if (IsSelected()) {
        brush = platform::gdi::Brush::Solid(ColorSelected);
        return true;
    }
    // An unselected object has no handles to fill; the caller's brush stays as it was.
    return false;
}

namespace {

// The handle box around a device point, or false without an application.
bool handleBox(const platform::gdi::Point& point, platform::gdi::Rect& box)
{
    const IModelApplication* application = ModelServices::Application();
    if (!application)
        return false;
    const int s = application->GetHandleHalfSize();
    // The extra 1 makes up for the right and bottom edges, which GDI leaves out of a rectangle.
    // With s = 3 and a point at 10, the box runs from 7 to 14 and covers pixels 7 to 13, centred
    // on 10.
    box = {point.x - s, point.y - s, point.x + s + 1, point.y + s + 1};
    return true;
}

} // namespace

void skPrimitive::DrawHandleSquare(const platform::gdi::Point& point, DC& dc)
{
    if (platform::gdi::Rect box; handleBox(point, box))
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
}

void skPrimitive::DrawHandleRound(const platform::gdi::Point& point, DC& dc)
{
    if (platform::gdi::Rect box; handleBox(point, box))
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
}

// Sorts objects into pick classes by kind. Objects that are neither wall, track, pillar nor floor
// fall into 3, so a new kind lands there unless it gets a test of its own.
int skPrimitive::GetPickCategory(const skPrimitive* object)
{
    if (ModelKind::IsOfKind(object, ModelKind::IdWall) || ModelKind::IsOfKind(object, ModelKind::IdTrack))
        return 1;
    if (ModelKind::IsOfKind(object, ModelKind::IdPillar))
        return 2;
    if (ModelKind::IsOfKind(object, ModelKind::IdFloor))
        return 4;
    return 3;
}

bool skPrimitive::HasControlPointLinkedTo(std::int32_t wireNumber) const
{
    return std::any_of(m_controlPoints.begin(), m_controlPoints.end(),
                       [&](const auto& point) { return point->FindLinkedId(wireNumber); });
}

std::int32_t skPrimitive::GetCbsLayerNumber() const
{
    // Without a document no number is given, even though the table itself would not need one. The
    // range test guards the array access, and -1 marks the absence of a number.
    if (!ModelServices::Document() || m_layer < 0 || m_layer >= std::int32_t(kCbsLayers.size()))
        return -1;
    return kCbsLayers[std::size_t(m_layer)];
}

// Lets CalcBounds work out the extent without a matrix and stores it through SetBounds, so the
// geometry revision advances too. To be called after the geometry has changed, not before.
void skPrimitive::RecomputeBounds()
{
    skRect bounds;
    CalcBounds(bounds, nullptr);
    SetBounds(bounds);
}
