/*
 * Exercises a connection point that keeps its links to wires as two parallel arrays, wire numbers
 * and end codes, paired by index. The early tests edit those pairs on a lone point; later ones let
 * the point find its wires by number through the list that the fixture's document points to, so
 * the document must be given that list first. Drawing is checked through a recording device
 * context that keeps the lines and the pen in use. The persistence tests write a point, read it
 * into another object and compare, then feed in shortened or altered bytes to fix what a failed
 * load does.
 */
#include "core/controlpoint/skControlPoint.h"

#include "../ModelTestDoubles.h"
#include "../WireTestDoubles.h"

#include "core/skGroup.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/gdi/RecordingDC.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace modeltest;
namespace gdi = platform::gdi;

namespace {

// Both arrays must have the same length, since the constructor throws otherwise. The point gets
// layer 4, group 2 and marker kind 0; the nonzero group lets copies and loads prove that they
// carry it over.
skControlPoint linked(const std::vector<std::int32_t>& numbers, const std::vector<std::int32_t>& ends,
                      const skPoint& at = skPoint(10, 20))
{
    return skControlPoint(at, 4, 2, 0, numbers, ends);
}

// Returns null when no object was read or when it is of another class, so callers check the result
// before using it. The point returned belongs to the caller.
std::unique_ptr<skControlPoint> archivedAgain(const skControlPoint& point)
{
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(&point); });
    std::unique_ptr<CObject> object;
    // EXPECT rather than ASSERT: a fatal assertion can only be used in a function returning void.
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
    return std::unique_ptr<skControlPoint>(dynamic_cast<skControlPoint*>(object.release()));
}

} // namespace

TEST(skControlPoint, ConstructionCopiesAndBounds)
{
    ModelFixture fixture;
    const skControlPoint plain;
    EXPECT_EQ(plain.m_markerKind, 0);
    EXPECT_EQ(plain.m_markerSize, 3);
    EXPECT_EQ(plain.GetLinkCount(), 0);
    EXPECT_EQ(plain.GetKindMask(), 0x4000u);
    EXPECT_EQ(plain.GetKindId(), 13u);

    const skControlPoint placed(skPoint(5, 6), 7);
    EXPECT_EQ(placed.m_layer, 7);
    EXPECT_EQ(placed.m_group, 0);
    EXPECT_EQ(placed.GetPosition().x, 5.0);

    skControlPoint point = linked({7, 8}, {0, 1});
    point.m_markerSize = 5;
    point.SetID(44);
    point.Select();
    // Clone returns a base pointer to a new object that the test must delete. The runtime class
    // check that follows confirms that the cast was right.
    std::unique_ptr<skControlPoint> clone(static_cast<skControlPoint*>(point.Clone()));
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(skControlPoint));
    EXPECT_EQ(clone->m_group, 2);
    EXPECT_EQ(clone->m_markerSize, 5);
    EXPECT_EQ(clone->GetWireNumbers(), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(clone->GetWireEnds(), (std::vector<std::int32_t>{0, 1}));
    // A copy takes the group, marker and links of its source but neither its identity nor its
    // selection: the source has ID 44 and is selected, the copy has a null ID and is not.
    EXPECT_TRUE(clone->m_id.IsNull());
    EXPECT_FALSE(clone->IsSelected());

    // The bounds reach the marker size around the position; SetPosition leaves them.
    point.SetPosition(skPoint(1, 1));
    // Still zero although the point was built at (10, 20): neither construction nor SetPosition
    // computes the bounds, so they are only current after a move such as MoveBy.
    EXPECT_EQ(point.m_bounds.x2, 0.0);
    // The move goes from (1, 1) to (2, 3). With marker size 5 the bounds start at x = 2 - 5 = -3
    // and end at y = 3 + 5 = 8.
    point.MoveBy(1, 2);
    EXPECT_EQ(point.m_bounds.x1, -3.0);
    EXPECT_EQ(point.m_bounds.y2, 8.0);
    skRect align;
    // Alignment uses the bare position, a rectangle of no width at x = 2, so the marker size does
    // not shift what is aligned.
    point.GetAlignRect(align);
    EXPECT_EQ(align.x1, 2.0);
    EXPECT_EQ(align.x2, 2.0);

    EXPECT_TRUE(point.ConvertForOldFormat(SaveFormatVersion25).empty());
    EXPECT_THROW(skControlPoint(skPoint(), 0, 0, 0, {1, 2}, {0}), CInvalidArgException);
    // Two links give the valid indexes 0 and 1; an index past the end or below zero throws instead
    // of being clamped.
    EXPECT_THROW(point.GetLinkedId(2), CInvalidArgException);
    EXPECT_THROW(point.GetLinkedEnd(-1), CInvalidArgException);
}

TEST(skControlPoint, LinkOperations)
{
    ModelFixture fixture;
    skControlPoint point = linked({7, 8, 7}, {0, 1, 1});
    // Replacing a number by itself counts as no change, even though 7 is linked twice. A real
    // replacement changes each occurrence and returns how many there were, here 2.
    EXPECT_EQ(point.ReplaceLinkedId(7, 7), 0);
    EXPECT_EQ(point.ReplaceLinkedId(7, 70), 2);
    EXPECT_EQ(point.GetWireNumbers(), (std::vector<std::int32_t>{70, 8, 70}));
    qsizetype index = -1;
    EXPECT_TRUE(point.FindLinkedId(8, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(point.FindLinkedId(7));

    // Pruning keeps the pairs of the live wires.
    EXPECT_EQ(point.RemoveIdsNotIn({8, 99}), 1);
    EXPECT_EQ(point.GetWireNumbers(), std::vector<std::int32_t>{8});
    EXPECT_EQ(point.GetWireEnds(), std::vector<std::int32_t>{1});
    // The return value counts the links that remain, not those removed. The call above dropped
    // both 70s and returned 1 for the 8 that stayed; an empty live set drops that one too and
    // returns 0.
    EXPECT_EQ(point.RemoveIdsNotIn({}), 0);
    EXPECT_EQ(point.GetWireEnds().size(), 0u);
    EXPECT_EQ(point.ReplaceLinkedId(8, 9), 0);
}

TEST(skControlPoint, SplitOffLink)
{
    ModelFixture fixture;
    // Starts out holding a point to show that a call which finds no link clears the output instead
    // of leaving an old point in it.
    std::unique_ptr<skControlPoint> split(new skControlPoint);
    skControlPoint none;
    EXPECT_FALSE(none.SplitOffLink(split, 7, 8, skPoint()));
    EXPECT_EQ(split, nullptr);

    // At the point's own position the link goes.
    skControlPoint here = linked({7, 9}, {0, 1});
    // The arguments are the output, the wire's old number, its new number and a position. Here the
    // position equals the point's own, so the pair (7, 0) is removed and number 8 is not used.
    EXPECT_TRUE(here.SplitOffLink(split, 7, 8, skPoint(10, 20)));
    EXPECT_EQ(split, nullptr);
    EXPECT_EQ(here.GetWireNumbers(), std::vector<std::int32_t>{9});
    EXPECT_EQ(here.GetWireEnds(), std::vector<std::int32_t>{1});
    // Wire 7 went in the call above, so a second split finds nothing and returns false.
    EXPECT_FALSE(here.SplitOffLink(split, 7, 8, skPoint(0, 0)));

    // Elsewhere a single link takes the new number, without a new point.
    skControlPoint single = linked({7}, {1});
    EXPECT_TRUE(single.SplitOffLink(split, 7, 8, skPoint(0, 0)));
    EXPECT_EQ(split, nullptr);
    EXPECT_EQ(single.GetWireNumbers(), std::vector<std::int32_t>{8});

    // Several links: the moved one leaves with its end code on a copy of the point.
    skControlPoint several = linked({7, 9}, {1, 0});
    // The pair (7, 1) leaves this point and appears on the copy as (8, 1), while (9, 0) stays
    // behind. The end code has to travel with its number, or the new point would name the wrong
    // end of the wire.
    EXPECT_TRUE(several.SplitOffLink(split, 7, 8, skPoint(0, 0)));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetWireNumbers(), std::vector<std::int32_t>{8});
    EXPECT_EQ(split->GetWireEnds(), std::vector<std::int32_t>{1});
    EXPECT_EQ(split->GetPosition().x, 10.0) << "the caller places the new point";
    EXPECT_EQ(split->m_group, 2);
    EXPECT_EQ(several.GetWireNumbers(), std::vector<std::int32_t>{9});
    EXPECT_EQ(several.GetWireEnds(), std::vector<std::int32_t>{0});
}

TEST(skControlPoint, WiresFollowThePointAndGiveItsLinkedBounds)
{
    ModelFixture fixture;
    // A nonzero rectangle, so that a result set to zero can be told from one left untouched.
    skRect bounds(1, 1, 1, 1);
    linked({}, {}).GetLinkedBounds(bounds);
    EXPECT_EQ(bounds.x1, 0.0) << "no links: the zero rectangle";

    skPrimitiveList list;
    // Four wires touch (10, 20): one by its start, one by its end, one that is then deleted, and
    // one that the point is never linked to. Only the first two may follow the point.
    auto* first = new TestWire(0, skPoint(10, 20), skPoint(0, 0));
    auto* second = new TestWire(0, skPoint(40, 40), skPoint(10, 20));
    auto* dead = new TestWire(0, skPoint(10, 20), skPoint(5, 5));
    auto* other = new TestWire(0, skPoint(10, 20), skPoint(9, 9));
    for (TestWire* wire : {first, second, dead, other})
        list.AddTailObject(wire);
    list.NextStep();
    // Deletion only marks the wire. It stays in the list as an object, which is why its start can
    // still be read further down.
    dead->MarkDeleted(list);
    // The numbers are read from the wires because TestWire hands them out from a counter shared by
    // the whole test binary. Code 0 stands for a wire's start and 1 for its end.
    skControlPoint point = linked({first->number, second->number, dead->number}, {0, 1, 0});

    // Without the document's list nothing is reached.
    EXPECT_EQ(MoveLinkedWireEnds(point, nullptr, 0, 0, 0, skPoint(10, 20), skPoint(11, 21)), 0);
    bounds = skRect(1, 1, 1, 1);
    point.GetLinkedBounds(bounds);
    EXPECT_EQ(bounds.x1, 1.0) << "links but no live wire: left as given";

    fixture.document.list = &list;
    // The live wires span (0, 0) to (10, 20) and (10, 20) to (40, 40), which together give (0, 0)
    // to (40, 40).
    point.GetLinkedBounds(bounds);
    EXPECT_EQ(bounds.x1, 0.0);
    EXPECT_EQ(bounds.y2, 40.0);
    EXPECT_EQ(bounds.x2, 40.0);

    SocketBox owner(4, skRect(0, 0, 30, 30));
    // The two points give a displacement, not positions: (5, -5) takes the point from (10, 20) to
    // (15, 15), and its top bound to 15 - 3 = 12. TestWire moves only an end that lies exactly on
    // the old position, so the wires must be told (10, 20), not the (0, 0) passed here.
    point.MoveWithWires(&owner, 1, 2, 3, skPoint(0, 0), skPoint(5, -5));
    EXPECT_EQ(point.GetPosition().x, 15.0);
    EXPECT_EQ(point.m_bounds.y1, 12.0);
    EXPECT_EQ(first->start.x, 15.0);
    EXPECT_EQ(second->end.y, 15.0);
    EXPECT_EQ(dead->start.x, 10.0) << "dead wires stay";
    EXPECT_EQ(other->start.x, 10.0) << "unlinked wires stay";
    ASSERT_TRUE(second->ends[1].connection.has_value());
    // The wire end receives the owner's rectangle, whose right edge is 30, along with the flags
    // and kind passed in.
    EXPECT_EQ(second->ends[1].connection->x2, 30.0);
    EXPECT_EQ(second->ends[1].kind, 3);
    // Two live linked wires are counted; the deleted one is linked but not counted. This call
    // moves wire ends only, not the point.
    EXPECT_EQ(MoveLinkedWireEnds(point, nullptr, 0, 0, 0, skPoint(15, 15), skPoint(16, 16)), 2);
    EXPECT_FALSE(first->ends[0].connection.has_value()) << "no owner, no rectangle";
    // The list is destroyed before the fixture, which was declared earlier, so the document must
    // not keep pointing to it.
    fixture.document.list = nullptr;
}

TEST(skControlPoint, DrawsItsMarker)
{
    ModelFixture fixture;
    // The view's origin lies on the point's position, so the marker is centred on device (0, 0)
    // and the expected coordinates are plain offsets from it.
    const ViewTransform view{100, 200, 2.0, 0};
    struct Case
    {
        const char* what;
        std::int32_t kind;
        int style;
        bool notXor;
        std::vector<std::vector<gdi::Point>> lines;
    };
    // GDI leaves out the last pixel of a line, so the plain diagonals run on to 4 to cover the
    // pixel at 3. The NOT-XOR diagonals and the upright cross stop at 3.
    const std::vector<Case> cases{
        {"diagonal", 0, 0, false, {{{-3, -3}, {4, 4}}, {{-3, 3}, {4, -4}}}},
        {"diagonal, NOT-XOR", 0, 3, true, {{{-3, -3}, {3, 3}}, {{-3, 3}, {3, -3}}}},
        {"upright", 1, 0, false, {{{-3, 0}, {3, 0}}, {{0, 3}, {0, -3}}}},
        {"hidden", 2, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skControlPoint point(skPoint(100, 200), 0);
        point.m_markerKind = c.kind;
        gdi::RecordingDC dc;
        if (c.notXor)
            dc.SetROP2(gdi::R2_NOTXORPEN);
        point.Draw(view, dc, 0, c.style, nullptr, -1);
        const auto lines = dc.CallsOf(gdi::Op::LineTo);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].points[0].x, c.lines[i][0].x);
            EXPECT_EQ(lines[i].points[0].y, c.lines[i][0].y);
            EXPECT_EQ(lines[i].points[1].x, c.lines[i][1].x);
            EXPECT_EQ(lines[i].points[1].y, c.lines[i][1].y);
        }
        EXPECT_EQ(dc.State().pen, gdi::Pen::Black()) << "the pen is put back";
    }

    // Pens of the styles, and the transform before the view.
    struct PenCase { const char* what; int style; bool selected, primary; gdi::Pen pen; };
    // Differs from the default black pen, so a pen that was kept or restored can be told from one
    // that was reset.
    const gdi::Pen own = gdi::Pen::Create(gdi::PS_DASH, 2, gdi::RGB(1, 2, 3));
    // Style 3 uses its wide red pen without any selection. Style 2 picks red for the primary
    // selection, blue for any other, and leaves the current pen when unselected. Style 0 draws in
    // black even for a selected primary point.
    for (const PenCase& c : {PenCase{"feedback", 3, false, false,
                                     gdi::Pen::CreateExt(gdi::PS_GEOMETRIC, 3, gdi::RGB(255, 0, 0))},
                             PenCase{"primary", 2, true, true, gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(255, 0, 0))},
                             PenCase{"selected", 2, true, false, gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 0, 255))},
                             PenCase{"unselected keeps the pen", 2, false, false, own},
                             PenCase{"normal", 0, true, true, gdi::Pen::Black()}}) {
        SCOPED_TRACE(c.what);
        skControlPoint point(skPoint(0, 0), 0);
        if (c.primary)
            point.SelectPrimary();
        else if (c.selected)
            point.Select();
        gdi::RecordingDC dc;
        dc.SelectPen(own);
        // Shifts the point from (0, 0) to (100, 200), the view's origin, so the marker starts at
        // -3 only if this matrix is applied before the view.
        const skMatrix2D shift(1, 0, 0, 1, 100, 200);
        point.Draw(view, dc, 0, c.style, &shift, -1);
        const auto lines = dc.CallsOf(gdi::Op::LineTo);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].state.pen, c.pen);
        EXPECT_EQ(lines[0].points[0].x, -3);
        EXPECT_EQ(dc.State().pen, own);
    }
}

TEST(skControlPoint, HiddenPointStillMovesAndKeepsItsLinks)
{
    ModelFixture fixture;
    skControlPoint point(skPoint(1, 1), 0, 0, skControlPoint::MarkerHidden, {5}, {0});
    // Half a turn about the origin takes (1, 1) to (-1, -1). M_PI is rounded, hence the tolerance.
    point.RotateAt(M_PI, skPoint(0, 0));
    EXPECT_NEAR(point.GetPosition().x, -1.0, 1e-12);
    EXPECT_NEAR(point.GetPosition().y, -1.0, 1e-12);
    // Dividing by zero leaves the position alone rather than making it infinite.
    point.DivideBy(0);
    EXPECT_NEAR(point.GetPosition().x, -1.0, 1e-12);
    std::unique_ptr<skControlPoint> clone(static_cast<skControlPoint*>(point.Clone()));
    EXPECT_EQ(clone->GetWireNumbers(), std::vector<std::int32_t>{5});
}

// --- persistence ---

TEST(skControlPoint, ArchiveRoundTripAndOlderSchemas)
{
    ModelFixture fixture;
    skControlPoint point = linked({7, 8}, {0, 1}, skPoint(1.5, -2.25));
    point.m_markerKind = 1;
    point.m_markerSize = 6;
    const auto loaded = archivedAgain(point);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPosition().x, 1.5);
    EXPECT_EQ(loaded->GetPosition().y, -2.25);
    EXPECT_EQ(loaded->m_markerKind, 1);
    EXPECT_EQ(loaded->m_markerSize, 6);
    EXPECT_EQ(loaded->m_group, 2);
    EXPECT_EQ(loaded->GetWireNumbers(), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(loaded->GetWireEnds(), (std::vector<std::int32_t>{0, 1}));

    // A drawing object's points come back as connection points.
    skPrimitive owner(3, 0);
    owner.AppendControlPoint(new skControlPoint(point));
    const QByteArray ownerBytes = stored([&](CArchive& ar) { ar.WriteObject(&owner); });
    std::unique_ptr<CObject> object;
    EXPECT_TRUE(unarchived(ownerBytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
    auto& reread = dynamic_cast<skPrimitive&>(*object);
    ASSERT_EQ(reread.GetControlPointCount(), 1);
    EXPECT_EQ(reread.GetControlPoint(0)->GetWireNumbers(), (std::vector<std::int32_t>{7, 8}));

    // Schema 15: the base part ends after the bounds (as the oldest format
    // writes it) and no links follow the marker.
    {
        // Objects written while this override lives carry schema 15, and the braces end it before
        // the later archives are written.
        platform::classlib::SchemaOverride schema15({RUNTIME_CLASS(skControlPoint)}, VERSIONABLE_SCHEMA | 15);
        // The selector shapes only the writing of the base part, so it is put back before the
        // bytes are read.
        fixture.document.selector = SaveFormatVersion18;
        QByteArray old = stored([&](CArchive& ar) { ar.WriteObject(&point); });
        fixture.document.selector = SaveFormatCurrent;
        // Each array is a 2-byte count and two 4-byte values, 10 bytes, so 20 in all. They are
        // still written under the override, at the very end, and must go because a schema 15
        // reader does not expect them.
        old.chop(2 * (2 + 2 * 4)); // the two link arrays
        std::unique_ptr<CObject> object;
        EXPECT_TRUE(unarchived(old, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
        auto* loaded15 = dynamic_cast<skControlPoint*>(object.get());
        ASSERT_NE(loaded15, nullptr);
        EXPECT_EQ(loaded15->GetLinkCount(), 0);
        EXPECT_EQ(loaded15->m_markerSize, 6);
        EXPECT_EQ(loaded15->GetPosition().y, -2.25);
    }

    // Link arrays of different lengths are damaged data.
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(&point); });
    QByteArray damaged = bytes;
    damaged.chop(10);         // the end codes: count and two values
    // The length is passed explicitly because the bytes contain zeros, which would end a C string.
    // Two wire numbers now face a single end code.
    damaged.append("\x01\x00\x01\x00\x00\x00", 6); // one end code
    EXPECT_THROW(unarchived(damaged, [&](CArchive& ar) { delete ar.ReadObject(nullptr); }), CArchiveException);
}

TEST(skControlPoint, StorageLayoutRoundTripAndDamage)
{
    ModelFixture fixture;
    skControlPoint point = linked({7, 8}, {0, 1}, skPoint(1.5, -2));
    point.m_markerKind = 2;
    Image image;
    EXPECT_TRUE(point.LoadSaveOle(image.cs, true, -1));
    EXPECT_EQ(image.Elements(), QStringList{"ControlPoint/"});
    ASSERT_TRUE(image.cs.OpenStorage(u"ControlPoint"));
    EXPECT_EQ(image.Elements(), (QStringList{"ControlPoint", "Primitive/"}));
    // Comparing the exact bytes catches a change of field order or width that a round trip would
    // miss, since writer and reader would still agree with each other.
    EXPECT_EQ(image.Stream(QStringLiteral("ControlPoint")),
              QByteArray::fromHex("000000000000f83f00000000000000c0020000000300000002000000070000000800000002000000"
                                  "0000000001000000"));
    // The storage opened for inspection is left first, so that loading starts from the root, where
    // saving started.
    image.cs.LeaveStorage();
    image.Reopen();
    skControlPoint loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(loaded.m_group, 2);
    EXPECT_EQ(loaded.m_markerKind, 2);
    EXPECT_EQ(loaded.GetPosition().y, -2.0);
    EXPECT_EQ(loaded.GetWireEnds(), (std::vector<std::int32_t>{0, 1}));

    // Streams cut short, with a wild count or with unpaired links leave the point as it was.
    const QByteArray head = QByteArray::fromHex("0000000000002440000000000000244001000000050000");
    // One byte completes the fixed part. Without it, head serves as the stream cut short, while
    // full is the base for the two cases with bad link data.
    const QByteArray full = head + QByteArray::fromHex("00");
    for (const QByteArray& bytes : {head, full + QByteArray::fromHex("ffffff7f"),
                                    full + QByteArray::fromHex("01000000070000000000000000")}) {
        Image damaged;
        damaged.cs.CreateStorage(u"ControlPoint");
        skData::OpenStream(damaged.cs, u"ControlPoint", true)->WriteBytes(bytes);
        damaged.cs.LeaveStorage();
        damaged.Reopen();
        skControlPoint kept = linked({3}, {1});
        // Loading returns true even for damaged data, so the result does not tell a caller that
        // the point kept its old values.
        EXPECT_TRUE(kept.LoadSaveOle(damaged.cs, false, -1));
        EXPECT_EQ(kept.GetPosition().x, 10.0);
        EXPECT_EQ(kept.m_markerSize, 3);
        EXPECT_EQ(kept.GetWireNumbers(), std::vector<std::int32_t>{3});
    }
}

// An image written independently of this code (see tools/fixtures/make-controlpoint-fixture):
// a group with three connection points and a connection point of its own.
TEST(skControlPoint, StoredPointsLoadFromADocumentImage)
{
    ModelFixture fixture;
    QFile file(QStringLiteral(TESSARO_TEST_DATA "/controlpoint/points.ole"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Image image;
    image.cs.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(file.readAll()));
    image.cs.m_version = 103;
    ASSERT_TRUE(image.cs.OpenStorage(u"Doc"));
    skPrimitiveList list;
    list.LoadSaveOle(image.cs, false, -1);
    EXPECT_FALSE(list.HasSkippedEntries());
    const std::vector<skPrimitive*> members = list.GetAliveMembers();
    ASSERT_EQ(members.size(), 2u);

    // A member of another class gives null here, and the assertion stops the test before it is
    // used.
    auto* group = dynamic_cast<skGroup*>(members[0]);
    ASSERT_NE(group, nullptr);
    // The value needs more than 32 bits, so an ID cut to 32 bits on loading would fail here.
    EXPECT_EQ(group->m_id.GetValue(), 0x100000011ull);
    ASSERT_EQ(group->GetControlPointCount(), 3);
    const skControlPoint& second = *group->GetControlPoint(1);
    EXPECT_EQ(second.GetPosition().x, 200.0);
    EXPECT_EQ(second.m_markerKind, 1);
    // Differs from the default size of 3, so it must have come from the image.
    EXPECT_EQ(second.m_markerSize, 4);
    EXPECT_EQ(second.m_layer, 4);
    EXPECT_EQ(second.GetWireNumbers(), (std::vector<std::int32_t>{8, 9}));
    EXPECT_EQ(second.GetWireEnds(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(group->GetControlPoint(2)->GetPosition().y, -25.5);
    // A point stored without links loads as a valid point with none.
    EXPECT_EQ(group->GetControlPoint(2)->GetLinkCount(), 0);

    auto* alone = dynamic_cast<skControlPoint*>(members[1]);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->m_layer, 6);
    EXPECT_EQ(alone->m_id.GetValue(), 0x100000012ull);
    EXPECT_EQ(alone->GetWireNumbers(), std::vector<std::int32_t>{21});
}
