#include "core/skGroup.h"

#include "core/ModelKinds.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <map>

TESSARO_IMPLEMENT_SERIAL(skGroup, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Group", skGroup)

namespace {

using platform::gdi::COLORREF;
using platform::gdi::RGB;

void drawFrame(platform::gdi::DeviceContext& dc, const ViewTransform& view, const std::array<skPoint, 4>& corners)
{
    std::array<platform::gdi::Point, 5> points;
    for (std::size_t i = 0; i < 4; ++i)
        points[i] = ToDevice(view, corners[i]);
    points[4] = points[0];
    dc.Polyline(points.data(), int(points.size()));
}

} // namespace

skGroup::skGroup() = default;

skGroup::skGroup(skPrimitiveList* list, std::int32_t layer, const QString& name)
    : skPrimitive(layer, ModelState::GroupCounter()), m_list(list), m_name(name)
{
    ModelState::SetGroupCounter(ModelState::GroupCounter() + 1);
    RecomputeBounds();
}

skGroup::skGroup(const skGroup& other) : skPrimitive(other), m_list(other.m_list) {}

std::vector<skPrimitive*> skGroup::GetMembers() const
{
    std::vector<skPrimitive*> members;
    if (!m_list)
        return members;
    m_list->ForEach([&](skPrimitive* o) {
        if (o->m_group == m_group && !dynamic_cast<skGroup*>(o) && o->IsAlive(*m_list))
            members.push_back(o);
    });
    return members;
}

bool skGroup::HasWallMember() const
{
    return m_list && m_list->FindFirst([&](skPrimitive* o) {
        return o->m_group == m_group && o->IsAlive(*m_list) && ModelKind::IsOfKind(o, ModelKind::IdWall);
    });
}

void skGroup::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    // The base reads and writes nothing without a document; the name follows it.
    if (!ModelServices::Document())
        return;
    if (ar.IsStoring())
        ar << m_name;
    else
        ar >> m_name;
}

bool skGroup::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const QString name = index == -1 ? QStringLiteral("Group") : QStringLiteral("Group.%1").arg(index);
    if (!skData::EnterStorage(storage, name, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save)
            storage.WriteText(*stream, m_name);
        else
            storage.ReadText(*stream, m_name);
    }
    skData::CommitAndLeave(storage);
    return true;
}

void skGroup::MarkDeleted(skDataList& list)
{
    const std::vector<skPrimitive*> members = GetMembers();
    skPrimitive::MarkDeleted(list);
    for (skPrimitive* member : members)
        member->skPrimitive::MarkDeleted(list);
}

skPrimitive* skGroup::Clone() const { return new skGroup(*this); }

skPrimitive* skGroup::Duplicate()
{
    auto* copy = new skGroup(*this);
    copy->m_group = ModelState::GroupCounter();
    if (m_list) {
        const bool copying = ModelState::CurrentTransformMode() == ModelState::TransformCopy;
        for (skPrimitive* member : GetMembers()) {
            skPrimitive* clone = member->Clone();
            clone->m_group = copy->m_group;
            clone->SetBornAtLast(*m_list);
            m_list->AddTail(clone);
            if (!copying) {
                // The clone takes over the member's ID: the group moves.
                member->ReplaceBy(*m_list, clone);
                m_list->ReindexObject(clone);
            }
        }
    }
    ModelState::SetGroupCounter(ModelState::GroupCounter() + 1);
    return copy;
}

void skGroup::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    if (!m_list)
        return;
    int count = 0;
    for (skPrimitive* member : GetMembers()) {
        skRect r;
        member->CalcBounds(r, matrix);
        skPrimitiveList::JoinRect(out, r, count);
    }
    // A group without members has empty bounds, not an inverted rectangle.
    if (count == 0)
        out = skRect();
}

template <typename Op>
void skGroup::Forward(Op op)
{
    for (skPrimitive* member : GetMembers())
        op(member);
    RecomputeBounds();
}

std::array<skPoint, 4> skGroup::Corners() const
{
    const skRect& b = m_bounds;
    return {skPoint(b.x1, b.y1), skPoint(b.x2, b.y1), skPoint(b.x2, b.y2), skPoint(b.x1, b.y2)};
}

int skGroup::HitTest(DC& dc, const ViewTransform& view, int x, int y, double)
{
    const platform::gdi::Point logical = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    return HitTestHandle(dc, view, logical, index) ? 2 : 4;
}

bool skGroup::CreateFramePen(platform::gdi::Pen& pen, int) const
{
    if (!IsSelected())
        return false;
    pen = platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, IsPrimary() ? RGB(255, 0, 0) : RGB(0, 0, 255));
    return true;
}

void skGroup::DeleteFramePen(platform::gdi::Pen& pen) const { pen = platform::gdi::Pen::Null(); }

void skGroup::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                   std::int32_t color)
{
    for (skPrimitive* member : GetMembers())
        member->Draw(view, dc, dimmed, style, matrix, color);
    std::array<skPoint, 4> corners = Corners();
    if (matrix) {
        // The two stored corners are transformed; the frame spans them.
        skPoint a, b;
        matrix->TransformPoint(a, corners[0]);
        matrix->TransformPoint(b, corners[2]);
        corners = {a, skPoint(b.x, a.y), b, skPoint(a.x, b.y)};
    }
    platform::gdi::Pen pen;
    if (CreateFramePen(pen, 0)) {
        const platform::gdi::Pen old = dc.SelectPen(pen);
        drawFrame(dc, view, corners);
        dc.SelectPen(old);
        DeleteFramePen(pen);
    }
    if (style == 1 || !IsSelected())
        return;
    const int s = ModelServices::HandleHalfSize();
    const platform::gdi::Brush old = dc.SelectBrush(platform::gdi::Brush::Solid(COLORREF(GetSelectionColor())));
    for (const skPoint& corner : corners) {
        const platform::gdi::Point p = ToDevice(view, corner);
        dc.Ellipse(p.x - s, p.y - s, p.x + s + 1, p.y + s + 1);
    }
    dc.SelectBrush(old);
}

void skGroup::GetDrawRect(skRect& out) const
{
    out = m_bounds;
    int count = 1;
    for (skPrimitive* member : GetMembers())
        if (ModelKind::IsOfKind(member, ModelKind::IdPart)) {
            skRect r;
            member->GetDrawRect(r);
            skPrimitiveList::JoinRect(out, r, count);
        }
}

std::int32_t skGroup::GetShapeCode(int) const { return ModelKind::ShapeCodeOther; }

skPrimitive* skGroup::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (!IsSelected())
        return nullptr;
    const int s = ModelServices::HandleHalfSize();
    const std::array<skPoint, 4> corners = Corners();
    for (int i = 0; i < 4; ++i) {
        const platform::gdi::Point c = ToDevice(view, corners[std::size_t(i)]);
        if (point.x >= c.x - s - 1 && point.x < c.x + s + 2 && point.y >= c.y - s - 1 && point.y < c.y + s + 2) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

bool skGroup::ContainsPoint(const skPoint& point, double tolerance) const
{
    const std::vector<skPrimitive*> members = GetMembers();
    return std::any_of(members.begin(), members.end(),
                       [&](const skPrimitive* m) { return m->ContainsPoint(point, tolerance); });
}

bool skGroup::CornerRotation(int index, const skPoint& point, double& angle) const
{
    IModelApplication* application = ModelServices::Application();
    const double step = application ? application->GetRotationStepAngle() : 0.0;
    if (step <= 0.0 || index < 0 || index > 3)
        return false;
    const skPoint centre = m_bounds.Center();
    const skPoint corner = Corners()[std::size_t(index)];
    double ux = corner.x - centre.x, uy = corner.y - centre.y;
    double vx = point.x - centre.x, vy = point.y - centre.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0.0 || lv == 0.0)
        return false;
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    const double sine = std::clamp(ux * vy - uy * vx, -1.0, 1.0);
    const double cosine = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
    double degrees = std::acos(cosine) * 180.0 / M_PI;
    if (sine < 0)
        degrees = -degrees;
    const double n = std::floor((std::abs(degrees) + step / 2) / step);
    angle = std::copysign(n * step, degrees) * M_PI / 180.0;
    return true;
}

void skGroup::SetPointAt(int index, const skPoint& point)
{
    double angle = 0.0;
    if (!CornerRotation(index, point, angle))
        return;
    RotateAt(angle, m_bounds.Center());
}

void skGroup::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    const int previous = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, RGB(0, 0, 0)));
    std::array<skPoint, 4> corners = Corners();
    double angle = 0.0;
    if (CornerRotation(index, point, angle)) {
        const skPoint centre = m_bounds.Center();
        for (skPrimitive* member : GetMembers()) {
            std::unique_ptr<skPrimitive> turned(member->CopyRotatedAt(angle, centre));
            if (turned)
                turned->Draw(view, dc, 0, 1, nullptr, -1);
        }
        skMatrix2D rotation;
        rotation.SetRotationAbout(angle, centre.x, centre.y);
        for (skPoint& corner : corners)
            rotation.TransformPointInPlace(corner);
    }
    drawFrame(dc, view, corners);
    dc.SelectPen(old);
    dc.SetROP2(previous);
}

std::uint32_t skGroup::GetKindId() const { return ModelKind::IdGroup; }

// Geometry: every operation goes to the members, then the bounds follow them.
void skGroup::MoveFromTo(const skPoint& f, const skPoint& t) { Forward([&](skPrimitive* m) { m->MoveFromTo(f, t); }); }
void skGroup::MoveFromToXY(double x1, double y1, double x2, double y2) { Forward([&](skPrimitive* m) { m->MoveFromToXY(x1, y1, x2, y2); }); }
void skGroup::MoveByPoint(const skPoint& o) { Forward([&](skPrimitive* m) { m->MoveByPoint(o); }); }
void skGroup::MoveByVector(const skPoint& o) { Forward([&](skPrimitive* m) { m->MoveByVector(o); }); }
void skGroup::MoveBy(double dx, double dy) { Forward([&](skPrimitive* m) { m->MoveBy(dx, dy); }); }
void skGroup::RotateDirAt(const skPoint& d, const skPoint& c) { Forward([&](skPrimitive* m) { m->RotateDirAt(d, c); }); }
void skGroup::RotateCosSinAtXY(double c, double s, double cx, double cy) { Forward([&](skPrimitive* m) { m->RotateCosSinAtXY(c, s, cx, cy); }); }
void skGroup::RotateDirAtXY(const skPoint& d, double cx, double cy) { Forward([&](skPrimitive* m) { m->RotateDirAtXY(d, cx, cy); }); }
void skGroup::RotateCosSinAt(double c, double s, const skPoint& p) { Forward([&](skPrimitive* m) { m->RotateCosSinAt(c, s, p); }); }
void skGroup::RotateDir(const skPoint& d) { Forward([&](skPrimitive* m) { m->RotateDir(d); }); }
void skGroup::RotateCosSin(double c, double s) { Forward([&](skPrimitive* m) { m->RotateCosSin(c, s); }); }
void skGroup::RotateAt(double a, const skPoint& c) { Forward([&](skPrimitive* m) { m->RotateAt(a, c); }); }
void skGroup::RotateAtXY(double a, double cx, double cy) { Forward([&](skPrimitive* m) { m->RotateAtXY(a, cx, cy); }); }
void skGroup::Rotate(double a) { Forward([&](skPrimitive* m) { m->Rotate(a); }); }
void skGroup::MirrorLineABC(double a, double b, double c) { Forward([&](skPrimitive* m) { m->MirrorLineABC(a, b, c); }); }
void skGroup::MirrorLine(const skPoint& p1, const skPoint& p2) { Forward([&](skPrimitive* m) { m->MirrorLine(p1, p2); }); }
void skGroup::MirrorLineXY(double x1, double y1, double x2, double y2) { Forward([&](skPrimitive* m) { m->MirrorLineXY(x1, y1, x2, y2); }); }
void skGroup::ReflectAt(const skPoint& p) { Forward([&](skPrimitive* m) { m->ReflectAt(p); }); }
void skGroup::ReflectAtXY(double x, double y) { Forward([&](skPrimitive* m) { m->ReflectAtXY(x, y); }); }
void skGroup::ReflectOrigin() { Forward([&](skPrimitive* m) { m->ReflectOrigin(); }); }
void skGroup::MirrorAtX(double x0) { Forward([&](skPrimitive* m) { m->MirrorAtX(x0); }); }
void skGroup::FlipX() { Forward([&](skPrimitive* m) { m->FlipX(); }); }
void skGroup::MirrorAtY(double y0) { Forward([&](skPrimitive* m) { m->MirrorAtY(y0); }); }
void skGroup::FlipY() { Forward([&](skPrimitive* m) { m->FlipY(); }); }
void skGroup::ScalePositionAt(double f, const skPoint& c) { Forward([&](skPrimitive* m) { m->ScalePositionAt(f, c); }); }
void skGroup::ScalePositionAtXY(double f, double cx, double cy) { Forward([&](skPrimitive* m) { m->ScalePositionAtXY(f, cx, cy); }); }
void skGroup::ScalePosition(double f) { Forward([&](skPrimitive* m) { m->ScalePosition(f); }); }
void skGroup::ScaleXYAt(const skPoint& f, const skPoint& c) { Forward([&](skPrimitive* m) { m->ScaleXYAt(f, c); }); }
void skGroup::ScaleXYAtXY(const skPoint& f, double cx, double cy) { Forward([&](skPrimitive* m) { m->ScaleXYAtXY(f, cx, cy); }); }
void skGroup::ScaleXYVector(const skPoint& f) { Forward([&](skPrimitive* m) { m->ScaleXYVector(f); }); }
void skGroup::ScaleXYAtPoint(double sx, double sy, const skPoint& c) { Forward([&](skPrimitive* m) { m->ScaleXYAtPoint(sx, sy, c); }); }
void skGroup::ScaleXYAtXYXY(double sx, double sy, double cx, double cy) { Forward([&](skPrimitive* m) { m->ScaleXYAtXYXY(sx, sy, cx, cy); }); }
void skGroup::ScaleXY(double sx, double sy) { Forward([&](skPrimitive* m) { m->ScaleXY(sx, sy); }); }
void skGroup::ScaleAt(double f, const skPoint& c) { Forward([&](skPrimitive* m) { m->ScaleAt(f, c); }); }
void skGroup::ScaleAtXY(double f, double cx, double cy) { Forward([&](skPrimitive* m) { m->ScaleAtXY(f, cx, cy); }); }
void skGroup::Scale(double f) { Forward([&](skPrimitive* m) { m->Scale(f); }); }
void skGroup::Transform(const skMatrix2D& t) { Forward([&](skPrimitive* m) { m->Transform(t); }); }

int skGroup::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    int result = 0;
    for (skPrimitive* member : GetMembers()) {
        const int r = member->CollectSnapEdges(snap, rect);
        if (r == 2)
            return 2;
        result = std::max(result, r == 1 ? 1 : 0);
    }
    return result;
}

int skGroup::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    int result = 0;
    for (skPrimitive* member : GetMembers()) {
        const int r = member->CollectSnapPoints(snap, rect);
        if (r == 2)
            return 2;
        result = std::max(result, r == 1 ? 1 : 0);
    }
    return result;
}

bool skGroup::Affects3D() const { return true; }

void RenumberGroupIds(skPrimitiveList* a, skPrimitiveList* b)
{
    // The order in which the numbers are given is that of a hash map of 17
    // buckets keyed by number >> 4, newest key first within a bucket.
    constexpr std::uint32_t kBuckets = 17;
    std::array<std::vector<std::int32_t>, kBuckets> buckets;
    std::map<std::int32_t, std::vector<skPrimitive*>> byNumber;
    for (skPrimitiveList* list : {a, b}) {
        if (!list)
            continue;
        list->ForEach([&](skPrimitive* o) {
            if (o->m_group == 0 || !o->IsAlive(*list))
                return;
            auto [entry, added] = byNumber.try_emplace(o->m_group);
            if (added) {
                auto& bucket = buckets[(std::uint32_t(o->m_group) >> 4) % kBuckets];
                bucket.insert(bucket.begin(), o->m_group);
            }
            entry->second.push_back(o);
        });
    }
    std::int32_t next = 1;
    for (const auto& bucket : buckets)
        for (const std::int32_t number : bucket) {
            for (skPrimitive* o : byNumber[number])
                o->m_group = next;
            ++next;
        }
    ModelState::SetGroupCounter(next);
}
