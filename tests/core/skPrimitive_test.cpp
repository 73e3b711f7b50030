/*
 * Exercises the base primitive with GoogleTest: copying, replacement within the undo list,
 * selection, visibility, geometry, handles, 3D handles and both stored forms. The helpers at the
 * top build a primitive with known connection points, or fill one and later compare it, so the
 * persistence tests share one set of expected values. Tests that depend on layers, wires, the
 * engine or the save format create a ModelFixture first and change its document, application or
 * engine before calling the primitive. The persistence tests write to memory, check the raw bytes
 * or element names, read them back and usually store again to compare images.
 */
#include "core/skPrimitive.h"

#include "ModelTestDoubles.h"
#include "WireTestDoubles.h"

#include "core/skDataList.h"
#include "core/skGroup.h"
#include "core/skPrimitiveAttr.h"
#include "platform/classlib/Exceptions.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace modeltest;

namespace {

// A primitive with two connection points at (1, 2) and (3, 4).
std::unique_ptr<skPrimitive> withTwoPoints()
{
    // Layer 4, group 0. Several tests rely on these exact points, for example on handle 4 being
    // (1, 2) and handle 5 being (3, 4).
    auto primitive = std::make_unique<skPrimitive>(4, 0);
    primitive->AppendControlPoint(new skControlPoint(skPoint(1, 2), 0));
    primitive->AppendControlPoint(new skControlPoint(skPoint(3, 4), 0));
    return primitive;
}

// Goes through GetControlPoint, which throws CInvalidArgException for an index out of range, so
// callers assert the point count first where it is in doubt.
skPoint pointAt(const skPrimitive& primitive, int index)
{
    return skPrimitive::GetControlPointPosition(*primitive.GetControlPoint(index));
}

void expectPoint(const skPoint& point, double x, double y)
{
    // The tolerance absorbs the rounding of sine and cosine in the rotation cases; exact
    // comparison would fail there.
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

// Every field that the two stored forms carry.
void fill(skPrimitive& p)
{
    p.m_layer = 5;
    p.m_group = 3;
    // These four values have exact binary forms, which lets expectFilled compare them with
    // EXPECT_EQ after a round trip.
    p.m_bounds = skRect(-1.25, 2.5, 100.0, 200.75);
    p.m_displayKey = 12;
    // Shown and the locks are set to the opposite of their defaults (1, 0, 0), so a load that
    // skips them is noticed.
    p.m_shown = 0;
    p.m_locked = 1;
    p.m_positionLocked = 1;
    // The ID needs more than 32 bits. A store that truncated it would bring back 2 instead of
    // 0x100000002.
    p.SetID(0x1'0000'0002ull);
    p.AppendControlPoint(new skControlPoint(skPoint(7, 8), 0));
}

void expectFilled(const skPrimitive& p)
{
    EXPECT_EQ(p.m_layer, 5);
    EXPECT_EQ(p.m_group, 3);
    EXPECT_EQ(p.m_bounds.x1, -1.25);
    EXPECT_EQ(p.m_bounds.y2, 200.75);
    EXPECT_EQ(p.m_displayKey, 12);
    EXPECT_EQ(p.m_shown, 0);
    EXPECT_EQ(p.m_locked, 1);
    EXPECT_EQ(p.m_positionLocked, 1);
    EXPECT_EQ(p.m_id.GetValue(), 0x1'0000'0002ull);
    // A failed ASSERT leaves only this helper, not the calling test; it is here so that pointAt is
    // not asked for a missing point.
    ASSERT_EQ(p.GetControlPointCount(), 1);
    expectPoint(pointAt(p, 0), 7, 8);
}

} // namespace

TEST(skPrimitive, ConstructionAndCopies)
{
    ModelFixture fixture;
    // -1 stands for no layer, display key or active handle, while -2 marks an unused 3D handle.
    // Other tests depend on this difference.
    const skPrimitive plain;
    EXPECT_EQ(plain.m_layer, -1);
    EXPECT_EQ(plain.m_displayKey, -1);
    EXPECT_EQ(plain.m_shown, 1);
    EXPECT_EQ(plain.m_valueB, 1);
    EXPECT_EQ(plain.m_activeHandle, -1);
    EXPECT_EQ(plain.m_3DObject, -2);
    EXPECT_EQ(plain.m_3DObject3, -2);
    EXPECT_TRUE(plain.m_id.IsNull());

    // Gives the original a value in each field that a clone must drop as well as in those it must
    // keep.
    auto original = withTwoPoints();
    original->m_group = 6;
    original->m_bounds = skRect(0, 0, 40, 20);
    original->SetID(99);
    original->SelectPrimary();
    original->m_3DObject = 17;
    original->AddLinkedID(5);
    original->SetKey(QStringLiteral("Key"));
    original->m_children.emplace_back(new skPrimitive);

    // Clone returns a new object that the caller owns. Layer, group, bounds and points carry over;
    // ID, status, 3D handles, children, linked IDs and key start afresh.
    std::unique_ptr<skPrimitive> clone(original->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(skPrimitive));
    EXPECT_TRUE(clone->m_id.IsNull());
    EXPECT_EQ(clone->m_status, 0u);
    EXPECT_EQ(clone->m_layer, 4);
    EXPECT_EQ(clone->m_group, 6);
    EXPECT_EQ(clone->m_bounds.x2, 40.0);
    // Two primitives sharing one engine handle would both release it, so the clone starts without
    // one, unlike the target of CopyFrom below.
    EXPECT_EQ(clone->m_3DObject, -2);
    EXPECT_TRUE(clone->m_children.empty());
    EXPECT_TRUE(clone->m_linkedIDs.empty());
    EXPECT_TRUE(clone->GetKey().isEmpty());
    ASSERT_EQ(clone->GetControlPointCount(), 2);
    EXPECT_NE(clone->GetControlPoint(0), original->GetControlPoint(0)) << "the points are copies";
    expectPoint(pointAt(*clone, 1), 3, 4);

    // The assignment keeps the target's own links, children and key, takes
    // the 3D handles, and drops the selection.
    skPrimitive target;
    target.AddLinkedID(1);
    target.SelectPrimary();
    target.CopyFrom(*original);
    EXPECT_EQ(target.m_3DObject, 17);
    EXPECT_EQ(target.m_status, 0u);
    EXPECT_EQ(target.m_linkedIDs, std::vector<std::uint64_t>{1});
    EXPECT_EQ(target.GetControlPointCount(), 2);
    EXPECT_TRUE(target.m_id.IsNull());
    // Self-assignment must keep both points; clearing the target's list before copying would leave
    // none.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetControlPointCount(), 2);

    // With two points the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(original->GetControlPoint(2), CInvalidArgException);
    EXPECT_THROW(original->GetControlPoint(-1), CInvalidArgException);
}

TEST(skPrimitive, ReplaceByHandsOverStatusAndID)
{
    ModelFixture fixture;
    skDataList list;
    // Two steps are opened so that the replacement belongs to a step that can be undone.
    list.NextStep();
    list.NextStep();
    skPrimitive old(4, 0);
    old.SetID(42);
    old.SelectPrimary();
    skPrimitive successor(old);
    // The successor is stamped with the current step before it takes over; its birth there is what
    // makes it vanish again on Undo.
    successor.SetBornAtLast(list);
    // ReplaceBy moves the ID and the selection to the successor and records the step in which the
    // old object died. The old object is not destroyed, since Undo must bring it back.
    old.ReplaceBy(list, &successor);
    EXPECT_EQ(successor.m_id.GetValue(), 42u);
    EXPECT_TRUE(successor.IsPrimary());
    EXPECT_EQ(old.m_status, 0u);
    EXPECT_EQ(old.GetDied(), 1u);
    EXPECT_FALSE(old.IsAlive(list));
    EXPECT_TRUE(successor.IsAlive(list));
    // Undo flips which of the two is alive without changing either object directly: IsAlive
    // compares their stamps with the list's position.
    list.Undo();
    EXPECT_TRUE(old.IsAlive(list));
    EXPECT_FALSE(successor.IsAlive(list));
}

TEST(skPrimitive, SelectionFlagsAndKey)
{
    skPrimitive p;
    p.SelectPrimary();
    EXPECT_TRUE(p.IsSelected());
    EXPECT_TRUE(p.IsPrimary());
    // Colours are in COLORREF order, with red in the low byte: 0x0000FF is red for the primary
    // selection and 0xFF0000 is blue for a secondary one.
    EXPECT_EQ(p.GetSelectionColor(), 0x0000FF);
    p.SelectSecondary();
    EXPECT_FALSE(p.IsPrimary());
    EXPECT_EQ(p.GetSelectionColor(), 0xFF0000);
    // Marked shares the status word with the selection, so Deselect may clear only the selection
    // bits.
    p.m_status |= skPrimitive::StatusMarked;
    p.Deselect();
    EXPECT_FALSE(p.IsSelected());
    EXPECT_TRUE(p.IsMarked());
    EXPECT_EQ(p.GetSelectionColor(), -1);

    p.SetLocked(1);
    p.SetPositionLocked(1);
    // The result of Unlock is no sign of failure: it is false here although both locks are
    // cleared.
    EXPECT_FALSE(p.Unlock());
    EXPECT_EQ(p.IsLocked(), 0);
    EXPECT_EQ(p.IsPositionLocked(), 0);

    // Keys are folded to lower case beyond ASCII too: the full-width A and the umlaut both change,
    // while the hyphen stays.
    p.SetKey(QStringLiteral("ＡBc-Ä"));
    EXPECT_EQ(p.GetKey(), QStringLiteral("ａbc-ä"));

    // Three calls leave two entries, because the repeated 7 is dropped. The third ID has the same
    // low 32 bits as 7 and must still count as different.
    p.AddLinkedID(7);
    p.AddLinkedID(7);
    p.AddLinkedID(0x1'0000'0007ull);
    EXPECT_EQ(p.m_linkedIDs.size(), 2u);
    EXPECT_TRUE(p.HasLinkID(0x1'0000'0007ull));
    EXPECT_FALSE(p.HasLinkID(8));
}

TEST(skPrimitive, KindConstants)
{
    const skPrimitive p;
    EXPECT_EQ(p.GetKindMask(), 0u);
    EXPECT_EQ(p.GetKindId(), 0u);
    EXPECT_EQ(p.GetShapeCode(0), 3);
    // Masks are single bits, unique where set; IDs are unique; the numbers
    // that belong to no class stay free.
    std::set<std::uint32_t> masks, ids;
    for (const ModelKind::ClassKind& kind : ModelKind::Table) {
        // A zero mask means the class has no bit, and several classes may share it, so it is left
        // out of the uniqueness check.
        if (kind.mask != 0) {
            // Clearing the lowest set bit leaves zero only for a single bit: 0x400000 & 0x3FFFFF
            // is 0, whereas 6 & 5 would be 4.
            EXPECT_EQ(kind.mask & (kind.mask - 1), 0u) << kind.className;
            EXPECT_TRUE(masks.insert(kind.mask).second) << kind.className;
        }
        EXPECT_TRUE(ids.insert(kind.id).second) << kind.className;
    }
    for (std::uint32_t free : {12u, 15u, 20u})
        EXPECT_EQ(ids.count(free), 0u);
    for (std::uint32_t free : {0x200u, 0x1000u, 0x40000u, 0x80000u})
        EXPECT_EQ(masks.count(free), 0u);
    EXPECT_EQ(ModelKind::Find("skRoom")->mask, 0x400000u);
    EXPECT_EQ(ModelKind::Find("skFloor")->mask, 0x8u);
    EXPECT_EQ(ModelKind::Find("skDimension")->shapeCode, 2);
    EXPECT_EQ(ModelKind::Find("skPolygon")->shapeCode, 0);
    // Find returns null for an unknown name, so callers with uncertain names must check before
    // using the result.
    EXPECT_EQ(ModelKind::Find("skSofa"), nullptr);
}

TEST(skPrimitive, LayerAndDisplayTests)
{
    ModelFixture fixture;
    skPrimitive p(4, 0);
    // This refers to the document's own record, so the changes below are seen by every query the
    // primitive makes about layer 4.
    skLayer& layer = *fixture.document.layers[4];
    struct Case { std::int32_t visible, forced, editable; bool keyShown; bool isVisible, isEditable; };
    // A layer counts as visible when either flag is set. Editing needs visibility as well: in the
    // third case editable is 1, yet IsEditable is false because the layer is hidden. In the last
    // case a hidden display key overrides the layer flags.
    for (const Case& c : {Case{1, 0, 1, true, true, true}, Case{0, 1, 1, true, true, true},
                          Case{0, 0, 1, true, false, false}, Case{1, 0, 0, true, true, false},
                          Case{1, 0, 1, false, false, false}}) {
        layer.m_visible = c.visible;
        layer.m_forcedVisible = c.forced;
        layer.m_editable = c.editable;
        // Keys hidden for an earlier case must not carry over, since the primitive keeps the same
        // display key throughout.
        fixture.document.hiddenKeys.clear();
        if (!c.keyShown)
            fixture.document.hiddenKeys[p.m_displayKey] = true;
        EXPECT_EQ(p.IsVisible(), c.isVisible);
        EXPECT_EQ(p.IsEditable(), c.isEditable);
    }

    layer.m_editable = 1;
    EXPECT_EQ(p.IsLayerEditable(), 1);
    p.m_group = 5; // a member of a group is edited through its group
    EXPECT_EQ(p.IsLayerEditable(), 0);
    // A group is judged by its layer alone. Its own m_group of 5 does not block it, though the
    // same number blocked the plain primitive above.
    skGroup group;
    group.m_layer = 4;
    group.m_group = 5;
    EXPECT_EQ(group.IsLayerEditable(), 1);
    layer.m_editable = 0;
    EXPECT_EQ(group.IsLayerEditable(), 0);
    layer.m_editable = 1;
    p.m_group = 0;
    p.m_layer = 14; // no record
    EXPECT_EQ(p.IsLayerEditable(), 0);
    EXPECT_FALSE(p.IsVisible());
    p.m_layer = 4;
    // Without an open document there is no layer to look up, and the queries answer no instead of
    // failing.
    fixture.CloseDocument();
    EXPECT_EQ(p.IsLayerEditable(), 0);
    EXPECT_FALSE(p.IsEditable());
}

TEST(skPrimitive, BoundsTests)
{
    skPrimitive p;
    // The corners are given in reverse, so the tests below work only if the bounds are ordered
    // before comparing.
    p.SetBounds(skRect(10, 10, 0, 0)); // either orientation
    EXPECT_TRUE(p.BoundsIntersect(skRect(10, 10, 20, 20))) << "touching edges count";
    EXPECT_FALSE(p.BoundsIntersect(skRect(10.5, 0, 20, 5)));
    EXPECT_TRUE(p.CrossesRect(skRect(-5, -5, 0, 0)));
    // The second argument widens the bounds on all sides: 10 + 2 reaches x = 12 but not 12.01, and
    // 0 - 2 reaches the corner (-2, -2).
    EXPECT_TRUE(p.ContainsPoint(skPoint(12, 5), 2));
    EXPECT_FALSE(p.ContainsPoint(skPoint(12.01, 5), 2));
    EXPECT_TRUE(p.ContainsPoint(skPoint(-2, -2), 2));

    // The matrix shifts x by 100, so the bounds are tested as 100 to 110. A rectangle at 105 hits,
    // and one at 5, inside the untransformed bounds, misses. A null matrix means no shift.
    const skMatrix2D shift(1, 0, 0, 1, 100, 0);
    EXPECT_FALSE(p.IntersectsRectTransformed(skRect(50, 0, 60, 10), nullptr));
    EXPECT_TRUE(p.IntersectsRectTransformed(skRect(105, 0, 106, 1), &shift));
    EXPECT_FALSE(p.IntersectsRectTransformed(skRect(5, 0, 6, 1), &shift));

    skRect r;
    // The rectangles come back as stored, not put in order: x1 is still 10 and y2 still 0.
    p.GetDrawRect(r);
    EXPECT_EQ(r.x1, 10.0);
    p.GetAlignRect(r);
    EXPECT_EQ(r.y2, 0.0);
}

TEST(skPrimitive, GeometryMovesTheConnectionPoints)
{
    ModelFixture fixture;
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each case works
        // only on the primitive it is given.
        void (*apply)(skPrimitive&);
        double x0, y0, x1, y1;
    };
    // Expected positions start from (1, 2) and (3, 4). RotateAt by 90 degrees about (1, 2) turns
    // the offset (2, 2) into (-2, 2), giving (-1, 4). MirrorLineABC(1, 0, -2) is the line x = 2,
    // so x becomes 4 - x. Transform gives x' = 10 - y and y' = x, so (1, 2) goes to (8, 1). The
    // last argument of ScaleAtEx has no effect on the points.
    const Case cases[] = {
        {"MoveBy", [](skPrimitive& p) { p.MoveBy(10, 5); }, 11, 7, 13, 9},
        {"MoveFromTo", [](skPrimitive& p) { p.MoveFromTo(skPoint(1, 1), skPoint(2, 3)); }, 2, 4, 4, 6},
        {"RotateAt", [](skPrimitive& p) { p.RotateAt(M_PI / 2, skPoint(1, 2)); }, 1, 2, -1, 4},
        {"RotateCosSin", [](skPrimitive& p) { p.RotateCosSin(-1, 0); }, -1, -2, -3, -4},
        {"RotateDirAtXY", [](skPrimitive& p) { p.RotateDirAtXY(skPoint(0, 1), 0, 0); }, -2, 1, -4, 3},
        {"MirrorLineABC", [](skPrimitive& p) { p.MirrorLineABC(1, 0, -2); }, 3, 2, 1, 4},
        {"MirrorLine", [](skPrimitive& p) { p.MirrorLine(skPoint(0, 0), skPoint(1, 1)); }, 2, 1, 4, 3},
        {"ReflectAtXY", [](skPrimitive& p) { p.ReflectAtXY(2, 3); }, 3, 4, 1, 2},
        {"FlipX", [](skPrimitive& p) { p.FlipX(); }, -1, 2, -3, 4},
        {"MirrorAtY", [](skPrimitive& p) { p.MirrorAtY(1); }, 1, 0, 3, -2},
        {"ScalePositionAt", [](skPrimitive& p) { p.ScalePositionAt(2, skPoint(1, 2)); }, 1, 2, 5, 6},
        {"ScaleXYAtXYXY", [](skPrimitive& p) { p.ScaleXYAtXYXY(2, 3, 0, 0); }, 2, 6, 6, 12},
        {"ScaleAtEx", [](skPrimitive& p) { p.ScaleAtEx(0.5, skPoint(0, 0), 9); }, 0.5, 1, 1.5, 2},
        {"Transform", [](skPrimitive& p) { p.Transform(skMatrix2D(0, 1, -1, 0, 10, 0)); }, 8, 1, 6, 3},
        {"OffsetBackByPoint", [](skPrimitive& p) { p.OffsetBackByPoint(skPoint(1, 2)); }, 0, 0, 2, 2},
        {"DivideBy", [](skPrimitive& p) { p.DivideBy(2); }, 0.5, 1, 1.5, 2},
        {"DivideBy zero keeps the points", [](skPrimitive& p) { p.DivideBy(0); }, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        auto p = withTwoPoints();
        // Non-zero bounds make the later check meaningful: each operation must reset them to zero,
        // even DivideBy(0), which leaves the points alone.
        p->m_bounds = skRect(1, 1, 2, 2);
        c.apply(*p);
        SCOPED_TRACE(c.what);
        expectPoint(pointAt(*p, 0), c.x0, c.y0);
        expectPoint(pointAt(*p, 1), c.x1, c.y1);
        EXPECT_EQ(p->m_bounds.x2, 0.0) << "the base has no geometry of its own";
    }

    // Only the offsets and the multiplications move the wires with the points,
    // which record the owner's bounds at the moved end.
    skPrimitiveList list;
    // A link stores only a wire number; the wire itself is found through the document's list, so
    // the list has to be installed before anything moves.
    fixture.document.list = &list;
    auto* wire = new TestWire(0, skPoint(1, 2), skPoint(50, 50));
    list.AddTailObject(wire);
    auto p = withTwoPoints();
    p->GetControlPoint(0)->AddLink(wire->number, skControlPoint::WireStart);
    // The wire's start follows its point from (1, 2) to (2, 3). MultiplyBy then takes both to (4,
    // 6).
    p->OffsetByVector(skPoint(1, 1));
    expectPoint(wire->start, 2, 3);
    ASSERT_TRUE(wire->ends[0].connection.has_value());
    EXPECT_EQ(wire->ends[0].connection->x2, 0.0);
    p->MultiplyBy(2);
    expectPoint(wire->start, 4, 6);
    // MoveBy takes the point on to (5, 7) but leaves the wire start at (4, 6). The far end has no
    // link and stays at (50, 50) throughout.
    p->MoveBy(1, 1);
    expectPoint(pointAt(*p, 0), 5, 7);
    expectPoint(wire->start, 4, 6);
    expectPoint(wire->end, 50, 50);
}

TEST(skPrimitive, PointListAndHandles)
{
    ModelFixture fixture;
    auto p = withTwoPoints();
    // Connection points answer to handle numbers from 4 upwards, so 4 is point 0 and 5 is point 1.
    // With two points, 3 lies just below the range and 6 just above; such numbers are ignored
    // without an exception.
    for (int index : {0, 3, 6, -1})
        p->SetPointAt(index, skPoint(50, 50));
    expectPoint(pointAt(*p, 0), 1, 2);
    expectPoint(pointAt(*p, 1), 3, 4);
    p->SetPointAt(4, skPoint(20, 30));
    expectPoint(pointAt(*p, 0), 20, 30);
    p->SetPointAtEx(5, skPoint(-1, -1), nullptr);
    expectPoint(pointAt(*p, 1), -1, -1);

    p->SetActiveHandle(5);
    // The handle to move is the active one, 5, hence point 1. The copy keeps that handle active,
    // so a drag can continue on it.
    std::unique_ptr<skPrimitive> moved(p->CopyWithHandleMoved(skPoint(9, 9)));
    EXPECT_EQ(moved->GetActiveHandle(), 5);
    expectPoint(pointAt(*moved, 1), 9, 9);
    expectPoint(pointAt(*p, 1), -1, -1);

    // Here the index is explicit and independent of the active handle, which stays 5 in the copy.
    std::unique_ptr<skPrimitive> set(p->CopySetPointAt(4, skPoint(0, 0)));
    EXPECT_EQ(set->GetActiveHandle(), 5);
    expectPoint(pointAt(*set, 0), 0, 0);
}

TEST(skPrimitive, TransformedCopiesLeaveTheOriginal)
{
    ModelFixture fixture;
    auto p = withTwoPoints();
    p->m_bounds = skRect(0, 0, 40, 20);
    // The bounds run from 0 to 40, so their centre is 20. Centring on 100 shifts by 80 and moves x
    // from 1 to 81.
    std::unique_ptr<skPrimitive> centred(p->CopyAlignCenterX(100));
    expectPoint(pointAt(*centred, 0), 81, 2);
    // Top is the larger y. Moving it from 20 to 50 shifts by 30, taking y from 2 to 32.
    std::unique_ptr<skPrimitive> top(p->CopyAlignTop(50));
    expectPoint(pointAt(*top, 0), 1, 32);
    std::unique_ptr<skPrimitive> layer(p->CopyToLayer(7));
    EXPECT_EQ(layer->m_layer, 7);
    std::unique_ptr<skPrimitive> rotated(p->CopyRotated(M_PI));
    expectPoint(pointAt(*rotated, 1), -3, -4);
    std::unique_ptr<skPrimitive> scaled(p->CopyScaledXY(2, 0.5));
    expectPoint(pointAt(*scaled, 1), 6, 2);
    // The copies are transformed, not the original. Its bounds in particular must survive, as a
    // move applied directly to a primitive resets them to zero.
    expectPoint(pointAt(*p, 0), 1, 2);
    expectPoint(pointAt(*p, 1), 3, 4);
    EXPECT_EQ(p->m_layer, 4);
    EXPECT_EQ(p->m_bounds.x2, 40.0);
}

TEST(skPrimitive, DrawingPassesToChildren)
{
    // A child that records the style and fine pattern it is drawn with.
    struct Child : skPrimitive
    {
        // Overrides the drawing entry point that DrawChildren calls, recording the arguments
        // instead of drawing.
        void DrawStyled(const ViewTransform&, DC&, int, int finePattern, int style, const skMatrix2D*,
                        std::int32_t color) override
        {
            calls->push_back({finePattern, style, color});
        }
        std::vector<std::array<int, 3>>* calls = nullptr;
    };
    // Declared before the parent so that it outlives the child, which keeps a raw pointer to it.
    std::vector<std::array<int, 3>> calls;
    skPrimitive p;
    auto child = std::make_unique<Child>();
    // Has to be set before the move below, which leaves the local pointer null.
    child->calls = &calls;
    p.m_children.push_back(std::move(child));
    const ViewTransform view;
    platform::gdi::RecordingDC dc;
    // Style 1 is the highlighted style, and children are skipped in it.
    p.DrawChildren(view, dc, 0, 1, nullptr, -1);
    EXPECT_TRUE(calls.empty()) << "nothing in the highlighted style";
    p.DrawChildren(view, dc, 0, 2, nullptr, 0xFF);
    ASSERT_EQ(calls.size(), 1u);
    // Style and colour arrive unchanged, while the child is given fine pattern 1 although the call
    // passed 0.
    EXPECT_EQ(calls[0], (std::array<int, 3>{1, 2, 0xFF}));
}

TEST(skPrimitive, Handles)
{
    ModelFixture fixture;
    using platform::gdi::Brush;
    skPrimitive p;
    Brush brush = Brush::Null();
    // Without a selection there is no handle colour: the call returns false and leaves the
    // caller's brush as it was.
    EXPECT_FALSE(p.CreateHandleBrush(brush, 0));
    EXPECT_EQ(brush, Brush::Null());
    p.SelectSecondary();
    ASSERT_TRUE(p.CreateHandleBrush(brush, 0));
    EXPECT_EQ(brush, Brush::Solid(platform::gdi::RGB(0, 0, 255)));
    p.SelectPrimary();
    p.SetActiveHandle(2);
    struct Case { int index; platform::gdi::COLORREF color; };
    // Only the active handle, 2, turns yellow on a primary selection; other indexes keep the red
    // selection colour.
    for (const Case& c : {Case{1, platform::gdi::RGB(255, 0, 0)}, Case{2, platform::gdi::RGB(255, 255, 0)},
                          Case{-1, platform::gdi::RGB(255, 0, 0)}}) {
        ASSERT_TRUE(p.CreateHandleBrush(brush, c.index));
        EXPECT_EQ(brush.color, c.color) << c.index;
    }
    // Here the index equals the active handle, but -1 means none, so a bare comparison would
    // wrongly give yellow.
    p.SetActiveHandle(-1);
    ASSERT_TRUE(p.CreateHandleBrush(brush, -1));
    EXPECT_EQ(brush.color, platform::gdi::RGB(255, 0, 0)) << "no handle is active";

    platform::gdi::RecordingDC dc;
    fixture.application.handleHalfSize = 4;
    skPrimitive::DrawHandleSquare({10, 20}, dc);
    skPrimitive::DrawHandleRound({10, 20}, dc);
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(dc.Calls()[0].op, platform::gdi::Op::Rectangle);
    EXPECT_EQ(dc.Calls()[1].op, platform::gdi::Op::Ellipse);
    const platform::gdi::Rect box = dc.Calls()[0].rect;
    // The box is the centre plus and minus 4, so left is 10 - 4 = 6. Right is 10 + 4 + 1 = 15
    // because GDI leaves out the right and bottom edges; the extra one keeps the handle symmetric.
    EXPECT_EQ(box.left, 6);
    EXPECT_EQ(box.top, 16);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 25);
}

TEST(skPrimitive, Delete3DObjectReleasesEngineObjects)
{
    ModelFixture fixture;
    skPrimitive p;
    // A primitive whose handles are all -2 reports success and does not touch the engine.
    EXPECT_EQ(p.Delete3DObject(nullptr), 1);
    EXPECT_TRUE(fixture.engine.calls.isEmpty());

    p.m_3DObject = 10;
    p.m_3DObject2 = 11;
    p.m_3DObject3 = 12;
    EXPECT_EQ(p.Delete3DObject(nullptr), 1);
    // The third handle is released before the first. The second is only reset and causes no delete
    // call.
    EXPECT_EQ(fixture.engine.calls, (QStringList{"delete 12", "delete 10"}));
    EXPECT_EQ(p.m_3DObject, -2);
    EXPECT_EQ(p.m_3DObject2, -2);
    EXPECT_EQ(p.m_3DObject3, -2);

    // With object lights on, lights go first; a negative handle asks the
    // engine for the one to test, and a negative answer skips the lights.
    ModelState::SetObjectLightSwitch(true);
    fixture.engine.calls.clear();
    p.m_3DObject = 20;
    p.Delete3DObject(nullptr);
    // -5 is negative but not -2, so it still counts as an object. Substitute 30 is used only for
    // the light test; the delete that follows still names -5.
    p.m_3DObject = -5;
    fixture.engine.substitute = 30;
    p.Delete3DObject(nullptr);
    p.m_3DObject = -6;
    // With a substitute of -1 the lights step is skipped, but the object itself is still deleted.
    fixture.engine.substitute = -1;
    p.Delete3DObject(nullptr);
    EXPECT_EQ(fixture.engine.calls, (QStringList{"lights 20 1", "delete 20", "substitute", "lights 30 1",
                                                 "delete -5", "substitute", "delete -6"}));
}

TEST(skPrimitive, SmallBaseAnswers)
{
    ModelFixture fixture;
    skPrimitive p(3, 0);
    skPrimitiveAttr attr;
    // The base accepts an attribute object but creates none itself, and a null one is refused.
    EXPECT_TRUE(p.AcceptsAttr(&attr));
    EXPECT_TRUE(p.ApplyAttr(&attr));
    EXPECT_FALSE(p.AcceptsAttr(nullptr));
    EXPECT_EQ(p.CreateAttr(), nullptr);
    EXPECT_EQ(p.GetOwner(), &p);
    EXPECT_TRUE(p.HandleDragChanges(0, skPoint(), skPoint(1, 1)));
    EXPECT_EQ(p.GetFaceColor(5), -1);
    EXPECT_EQ(skPrimitive::GetPickCategory(&p), 3);

    // Conversion hands back a new object, not the primitive itself, and the caller must delete it.
    const std::vector<skPrimitive*> old = p.ConvertForOldFormat(1);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_NE(old[0], &p);
    EXPECT_EQ(old[0]->m_layer, 3);
    delete old[0];

    TestXmlWriter writer;
    auto parent = std::make_shared<TestXmlElement>(QStringLiteral("primitivelist"));
    EXPECT_EQ(p.WriteXml(writer, parent, nullptr), nullptr);
    EXPECT_TRUE(parent->children.isEmpty());
    EXPECT_EQ(parent.use_count(), 1) << "the reference passed in is released";

    skPrimitiveList list;
    fixture.document.list = &list;
    auto* first = new TestWire(0, skPoint(0, 0), skPoint(5, 5));
    auto* second = new TestWire(0, skPoint(3, -2), skPoint(8, 4));
    list.AddTailObject(first);
    list.AddTailObject(second);
    auto withLinks = withTwoPoints();
    withLinks->GetControlPoint(0)->AddLink(first->number, 0);
    withLinks->GetControlPoint(1)->AddLink(second->number, 1);
    // Starts away from the wires to show that the result replaces the rectangle instead of growing
    // it: if 9 were merged in, x2 would be 9 and not 8.
    skRect linked(9, 9, 9, 9);
    EXPECT_EQ(p.GetLinkedObjectsBounds(linked), 0);
    EXPECT_EQ(linked.x1, 9.0) << "untouched without connection points";
    // Joins the wires' bounds, (0, 0) to (5, 5) and (3, -2) to (8, 4), into x from 0 to 8 with a
    // lowest y of -2, and returns how many were found.
    EXPECT_EQ(withLinks->GetLinkedObjectsBounds(linked), 2);
    EXPECT_EQ(linked.x1, 0.0);
    EXPECT_EQ(linked.y1, -2.0);
    EXPECT_EQ(linked.x2, 8.0);
    EXPECT_TRUE(withLinks->HasControlPointLinkedTo(second->number));
    EXPECT_FALSE(withLinks->HasControlPointLinkedTo(second->number + 1));
    EXPECT_FALSE(p.HasControlPointLinkedTo(second->number));
}

TEST(skPrimitive, CbsKeys)
{
    ModelFixture fixture;
    struct Case { std::int32_t layer; const char* text; };
    // The written layer is looked up, not copied: 3 comes out as 10, while 0 and 12 stay the same.
    // Layer 20 gives -1.
    for (const Case& c : {Case{3, "Layer=10\r\nGroup=0\r\n"}, Case{0, "Layer=0\r\nGroup=0\r\n"},
                          Case{12, "Layer=12\r\nGroup=0\r\n"}, Case{20, "Layer=-1\r\nGroup=0\r\n"}}) {
        skPrimitive p(c.layer, 0);
        CMemFile file;
        p.WriteCbsKeys(file);
        const QByteArray bytes = file.Detach();
        // The keys are written as UTF-16, two bytes per character, hence the division of the byte
        // count.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2),
                  QString::fromLatin1(c.text));
    }
    // With no document the layer can't be looked up and is written as -1, but the group still
    // comes from the primitive.
    fixture.CloseDocument();
    skPrimitive p(3, 2);
    CMemFile file;
    p.WriteCbsKeys(file);
    // 19 characters make 38 bytes, which also shows that neither a byte order mark nor a
    // terminator is written.
    EXPECT_EQ(file.GetLength(), qint64(QByteArray("Layer=-1\r\nGroup=2\r\n").size() * 2));
}

// --- persistence ---

TEST(skPrimitive, ArchiveRoundTripIsByteStable)
{
    ModelFixture fixture;
    skPrimitive original;
    fill(original);
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(&original); });
    std::unique_ptr<CObject> object;
    // ReadObject creates the object from the class recorded in the archive, and the caller takes
    // ownership.
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
    auto* loaded = dynamic_cast<skPrimitive*>(object.get());
    ASSERT_NE(loaded, nullptr);
    expectFilled(*loaded);
    // Comparing the bytes also covers the fields that expectFilled leaves out, such as y1 and x2
    // of the bounds.
    EXPECT_EQ(stored([&](CArchive& ar) { ar.WriteObject(loaded); }), bytes);
}

TEST(skPrimitive, ArchiveOfOlderSchemasAndFormats)
{
    ModelFixture fixture;
    // The oldest format writes schema 18: old layer numbers, bounds and the
    // connection points, no ID and no flags, and reads back as written.
    fixture.document.selector = SaveFormatVersion18;
    {
        // The override lasts until the end of this block and must cover both writing and reading,
        // or the two would disagree on the layout.
        platform::classlib::SchemaOverride schema18({RUNTIME_CLASS(skPrimitive)}, VERSIONABLE_SCHEMA | 18);
        for (auto [layer, old] : {std::pair{1, 0}, std::pair{3, 1}, std::pair{5, 3}, std::pair{13, 11}}) {
            skPrimitive p(layer, 4);
            p.AppendControlPoint(new skControlPoint(skPoint(1, 1), 0));
            p.SetID(0x99);
            // Serialize is called directly to get the fields without the class header that
            // WriteObject adds, so fixed offsets can be used below.
            const QByteArray bytes = stored([&](CArchive& ar) { p.Serialize(ar); });
            std::int32_t storedLayer = 0, count = 0;
            std::memcpy(&storedLayer, bytes.constData(), 4);
            // The count follows the layer (4 bytes), the group (4) and four doubles (32), so it
            // starts at offset 40.
            std::memcpy(&count, bytes.constData() + 40, 4);
            EXPECT_EQ(storedLayer, old) << layer;
            EXPECT_EQ(count, 1) << layer;

            const QByteArray object = stored([&](CArchive& ar) { ar.WriteObject(&p); });
            std::unique_ptr<CObject> read;
            ASSERT_TRUE(unarchived(object, [&](CArchive& ar) { read.reset(ar.ReadObject(nullptr)); })) << layer;
            auto& loaded = dynamic_cast<skPrimitive&>(*read);
            // Loading does not translate the number back: a primitive saved on layer 5 returns on
            // layer 3.
            EXPECT_EQ(loaded.m_layer, old);
            EXPECT_EQ(loaded.GetControlPointCount(), 1);
            EXPECT_TRUE(loaded.m_id.IsNull());
        }
    }

    // Read back under schema 15: no connection points, no ID, default flags.
    {
        platform::classlib::SchemaOverride schema15({RUNTIME_CLASS(skPrimitive)}, VERSIONABLE_SCHEMA | 15);
        skPrimitive p(0, 2);
        p.m_bounds = skRect(1, 2, 3, 4);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(&p); });
        std::unique_ptr<CObject> object;
        EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
        auto& loaded = dynamic_cast<skPrimitive&>(*object);
        EXPECT_EQ(loaded.m_group, 2);
        EXPECT_EQ(loaded.m_bounds.y2, 4.0);
        EXPECT_EQ(loaded.GetControlPointCount(), 0);
        EXPECT_TRUE(loaded.m_id.IsNull());
        EXPECT_EQ(loaded.m_displayKey, -1);
        EXPECT_EQ(loaded.m_shown, 1);
        EXPECT_EQ(loaded.m_locked, 0);
    }

    // The two locks are kept only as a pair.
    fixture.document.selector = SaveFormatCurrent;
    // Either lock on its own is lost on saving, so code that wants a lock to survive must set
    // both.
    for (auto [locked, positionLocked, kept] : {std::tuple{1, 0, 0}, std::tuple{0, 1, 0}, std::tuple{1, 1, 1}}) {
        skPrimitive p(4, 0);
        p.m_locked = std::uint8_t(locked);
        p.m_positionLocked = std::uint8_t(positionLocked);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(&p); });
        std::unique_ptr<CObject> object;
        unarchived(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); });
        auto& loaded = dynamic_cast<skPrimitive&>(*object);
        EXPECT_EQ(loaded.m_locked, kept);
        EXPECT_EQ(loaded.m_positionLocked, kept);
    }

    // Schema 17 ends after the connection points; 25 adds the ID, both locks,
    // the display key and shown, whatever the image format being saved.
    for (auto [schema, size] : {std::pair{17u, 44}, std::pair{25u, 44 + 8 + 1 + 1 + 4 + 4}}) {
        for (std::int32_t selector : {SaveFormatVersion25, SaveFormatVersion28, SaveFormatCurrent}) {
            fixture.document.selector = selector;
            platform::classlib::SchemaOverride override({RUNTIME_CLASS(skPrimitive)}, VERSIONABLE_SCHEMA | schema);
            skPrimitive p(3, 4);
            const QByteArray bytes = stored([&](CArchive& ar) { p.Serialize(ar); });
            EXPECT_EQ(bytes.size(), size) << selector;
            // Layer 3 is stored as 3 in little-endian order, where the oldest format above would
            // store 1.
            EXPECT_EQ(bytes.left(4), QByteArray::fromHex("03000000")) << "only the oldest format renumbers layers";
        }
    }
}

TEST(skPrimitive, ArchiveWithoutDocumentIsEmpty)
{
    ModelFixture fixture;
    fixture.CloseDocument();
    skPrimitive p;
    fill(p);
    // Even a filled primitive writes nothing without a document, not even its layer.
    EXPECT_TRUE(stored([&](CArchive& ar) { p.Serialize(ar); }).isEmpty());
}

TEST(skPrimitive, StorageLayoutAndRoundTrip)
{
    ModelFixture fixture;
    skPrimitive original;
    fill(original);
    // A second point makes the numbering visible: the points use 0 and 1, and the ID takes 2.
    original.AppendControlPoint(new skControlPoint(skPoint(9, 10), 0));
    Image image;
    EXPECT_TRUE(original.LoadSaveOle(image.cs, true, -1));
    // Saving must leave each storage it enters, otherwise whatever is written next would land
    // inside the primitive.
    EXPECT_EQ(image.cs.m_depth, 0);
    const QByteArray first = image.Bytes();

    Image reread;
    // Opens a copy of the bytes, so walking through the elements can't alter the image compared at
    // the end.
    reread.cs.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(first));
    ASSERT_TRUE(reread.cs.OpenStorage(u"Primitive"));
    // The connection points share one storage, each under its own index.
    EXPECT_EQ(reread.Elements(), (QStringList{"ControlPoint/", "Primitive", "Primitive.1", "skPrimitiveID/"}));
    ASSERT_TRUE(reread.cs.OpenStorage(u"ControlPoint"));
    EXPECT_EQ(reread.Elements(), (QStringList{"ControlPoint.0", "ControlPoint.1", "Primitive.0/", "Primitive.1/"}));
    reread.cs.LeaveStorage();
    // Layer, group, the four bounds and the number of connection points.
    EXPECT_EQ(reread.Stream(QStringLiteral("Primitive")),
              QByteArray::fromHex("0500000003000000000000000000f4bf0000000000000440000000000000594000000000001869"
                                  "4002000000"));
    EXPECT_EQ(reread.Stream(QStringLiteral("Primitive.1")), QByteArray::fromHex("01010c00000000"));
    ASSERT_TRUE(reread.cs.OpenStorage(u"skPrimitiveID"));
    EXPECT_EQ(reread.Elements(), QStringList{"skPrimitiveID.2"}) << "numbered by the connection points";
    reread.cs.LeaveStorage();
    // Returns to the root, because the load below enters the Primitive storage by itself.
    reread.cs.LeaveStorage();

    skPrimitive loaded;
    // Status and birth step belong to the session, so a load must clear what the object held
    // before.
    loaded.SelectPrimary();
    loaded.m_born = 5;
    EXPECT_TRUE(loaded.LoadSaveOle(reread.cs, false, -1));
    EXPECT_EQ(loaded.m_status, 0u);
    EXPECT_EQ(loaded.m_born, 0u);
    EXPECT_EQ(loaded.m_layer, 5);
    EXPECT_EQ(loaded.m_id.GetValue(), 0x1'0000'0002ull);
    EXPECT_EQ(loaded.m_displayKey, 12);
    ASSERT_EQ(loaded.GetControlPointCount(), 2);
    expectPoint(pointAt(loaded, 1), 9, 10);

    Image again;
    loaded.LoadSaveOle(again.cs, true, -1);
    EXPECT_EQ(again.Bytes(), first);

    // Numbered form.
    Image numbered;
    // An index other than -1 is added to the name of the storage and of its main streams; the
    // names of the point and ID storages stay the same.
    original.LoadSaveOle(numbered.cs, true, 3);
    EXPECT_EQ(numbered.Elements(), QStringList{"Primitive.3/"});
    ASSERT_TRUE(numbered.cs.OpenStorage(u"Primitive.3"));
    EXPECT_EQ(numbered.Elements(),
              (QStringList{"ControlPoint/", "Primitive.3", "Primitive.3.1", "skPrimitiveID/"}));
}

TEST(skPrimitive, DamagedStorageLeavesFieldsAndStaysBounded)
{
    ModelFixture fixture;
    // No storage at all: nothing changes.
    {
        Image image;
        skPrimitive p;
        fill(p);
        image.Reopen();
        // A missing storage is no error: the load returns true and the filled values stay as they
        // were.
        EXPECT_TRUE(p.LoadSaveOle(image.cs, false, -1));
        expectFilled(p);
    }
    // A main stream cut short, and a count of connection points far beyond
    // the storages present.
    struct Case { const char* what; QByteArray main; std::int64_t points; };
    // Layer, group, zeroed bounds and then a count of 0x7FFFFFFF, which makes a main stream of
    // full length whose count can't be trusted.
    QByteArray wild = QByteArray::fromHex("0500000003000000") + QByteArray(32, '\0') + QByteArray::fromHex("ffffff7f");
    for (const Case& c : {Case{"short", QByteArray::fromHex("0500000003"), 1}, Case{"wild count", wild, 1}}) {
        Image image;
        image.cs.CreateStorage(u"Primitive");
        skData::OpenStream(image.cs, u"Primitive", true)->WriteBytes(c.main);
        // Stores the only connection point present, under index 0, so the load has to stop there
        // and not run on to the stated count.
        skControlPoint(skPoint(4, 4), 0).LoadSaveOle(image.cs, true, 0);
        image.cs.LeaveStorage();
        image.Reopen();
        skPrimitive p;
        fill(p);
        EXPECT_TRUE(p.LoadSaveOle(image.cs, false, -1)) << c.what;
        EXPECT_EQ(p.GetControlPointCount(), c.points) << c.what;
        // The depth must be back at the root even when reading ends early.
        EXPECT_EQ(image.cs.m_depth, 0) << c.what;
    }
}
