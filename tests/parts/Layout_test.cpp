// The placed island pattern: its grips and their hit codes by angle, turns kept within
// -180..180, grip drags by whole cells (never below one cell), scaling, mirroring that a later
// rebuild keeps, the parts' colour, both stored forms, and the masters that stay while undo can
// bring back a pattern.
#include "PartFixture.h"
#include "PartMasters.h"

#include "core/persist/CCompoundStorage.h"
#include "parts/island/ILayoutDocument.h"
#include "parts/island/LayoutProperties.h"
#include "parts/island/skSingleLayoutChangeDialog.h"
#include "parts/part/skPart.h"
#include "elements/PropertyDialogTest.h"
#include "uikit/ColorPicker.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace parttest;

namespace {

// The cell size behind the expected numbers below. The two spans differ, so a mix-up of columns
// and rows shows in the results.
constexpr double kSpanX = 1200, kSpanY = 800;

// A test document that holds the layout masters and the part masters in arrays of its own. The
// fixture installs it as the application's document, so code under test that adds a master changes
// the same arrays the tests count.
class LayoutDocument : public PartDocument, public ILayoutDocument
{
public:
    // Takes over the master. If an equal one is already stored, the passed object is deleted and
    // the index of the stored one returned, so a caller must go on with the index and not with its
    // pointer.
    int AddLayoutMaster(skLayoutMaster* master) override
    {
        const int found = layoutMasters.Find(*master);
        if (found >= 0) {
            delete master;
            return found;
        }
        return int(layoutMasters.Add(master));
    }
    skLayoutMaster* GetLayoutMaster(int index) const override
    {
        // An index outside the array gives null instead of reaching GetAt.
        return index >= 0 && index < layoutMasters.GetSize() ? layoutMasters.GetAt(index) : nullptr;
    }
    skPartMasterArray& GetPartMasters() override { return partMasters; }

    skLayoutMasterArray layoutMasters;
    skPartMasterArray partMasters;
};

// A desk in every cell of 1200 x 800, off the cell's centre so that mirrors show; a panel once
// at the top right; extensions 100 right and 50 top.
skLayoutMaster* MirroredDeskPattern()
{
    // The caller owns the new master until it hands it to AddLayoutMaster.
    auto* m = new skLayoutMaster;
    m->m_spanX = kSpanX;
    m->m_spanY = kSpanY;
    m->m_extRight = 100;
    m->m_extTop = 50;
    m->SetPartCount(2);
    const skPoint positions[] = {{-100, 150}, {500, 400}};
    // EveryCell yields one desk per cell and TopRight a single panel, so a pattern has columns x
    // rows + 1 members: 2 x 1 cells give 3, 3 x 2 give 7. The member counts in the tests rest on
    // this.
    const std::int32_t places[] = {skLayoutMaster::EveryCell, skLayoutMaster::TopRight};
    for (std::size_t i = 0; i < 2; ++i) {
        m->m_partMasters[i] = MakeDesk();
        m->m_partMasters[i]->Name1 = i == 0 ? QStringLiteral("机") : QStringLiteral("パネル");
        m->m_partPositions[i] = positions[i];
        m->m_partAngles[i] = i == 0 ? 0.3 : 0.0;
        m->m_partScaleX[i] = m->m_partScaleY[i] = m->m_partScaleZ[i] = 1;
        m->m_partPlaces[i] = places[i];
    }
    return m;
}

// The parts' plan corners, rounded and sorted: what the user sees of the members.
std::vector<std::pair<long, long>> Footprint(const skGroup& layout)
{
    // Rounding to whole units absorbs floating-point noise, and sorting makes the result
    // independent of the order of the members, so two footprints can be compared with ==.
    std::vector<std::pair<long, long>> corners;
    for (skPrimitive* member : layout.GetMembers()) {
        skRect r;
        member->CalcBounds(r, nullptr);
        corners.emplace_back(std::lround(r.x1), std::lround(r.y1));
        corners.emplace_back(std::lround(r.x2), std::lround(r.y2));
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

// Fixture for placed patterns. Place builds a layout by hand from master 0, and Drag replaces a
// layout as an undoable edit does; both put their result in the list and return a plain pointer to
// it.
class LayoutTest : public PartTest
{
protected:
    LayoutTest()
    {
        // Must come before a test places or edits anything, since the document is looked up
        // through the application.
        application.document = &layoutDocument;
        layoutDocument.list = &list;
        layoutDocument.masters.push_back(desk.get());
        // Opens a first step, so that what Place adds has a step to be born in.
        list.NextStep();
    }

    // A placed pattern of the counts at the anchor, its parts generated in a new step.
    skLayout* Place(int columns, int rows, const skPoint& anchor, double angle = 0.0)
    {
        // Only the first call on an empty array adds the master; later calls share it. A test that
        // adds its own masters beforehand gets its first one here.
        if (layoutDocument.layoutMasters.GetSize() == 0)
            layoutDocument.AddLayoutMaster(MirroredDeskPattern());
        auto* layout = new skLayout(&list, 3, QString());
        // Only the pointer is set here. Tests that need a certain m_masterIndex assign it
        // themselves afterwards.
        layout->m_pMaster = layoutDocument.layoutMasters.GetAt(0);
        layout->m_columns = columns;
        layout->m_rows = rows;
        layout->m_anchor = anchor;
        layout->m_angle = angle;
        // The layout keeps its angle in degrees while GenerateParts takes radians, hence the
        // conversion in the last argument.
        layout->m_pMaster->GenerateParts(list, columns, rows, 3, layout->m_group, &layoutDocument.partMasters, anchor,
                                         angle * M_PI / 180);
        layout->SetBornAtLast(list);
        list.AddTail(layout);
        skRect bounds;
        layout->CalcBounds(bounds, nullptr);
        layout->SetBounds(bounds);
        return layout;
    }

    // The grip dragged to the point: the new layout replaces the old in a new step.
    skLayout* Drag(skLayout* layout, int grip, const skPoint& to)
    {
        // The step is opened first, so that the end of the old layout and the birth of the new one
        // fall into the same step and are undone together.
        list.NextStep();
        // The copy is made while the old layout is still live, because after the replacement the
        // old one has no members left.
        auto* rebuilt = static_cast<skLayout*>(layout->CopySetPointAt(grip, to));
        layout->MarkDeleted(list);
        rebuilt->SetBornAtLast(list);
        list.AddTail(rebuilt);
        return rebuilt;
    }

    LayoutDocument layoutDocument;
};

void expectNear(const skPoint& p, double x, double y)
{
    // The tolerance allows for the sines and cosines of turned patterns, where exact equality
    // would fail.
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

} // namespace

TEST_F(LayoutTest, GripsFollowTheOutlineOfTheCellsAndTheTurn)
{
    // The outline is x 400 to 1700 and y 1600 to 2450. The extensions count only at the right and
    // top, so the centre grip is at (1050, 2025) and not at the anchor (1000, 2000).
    skLayout* layout = Place(1, 1, {1000, 2000});
    const auto grips = layout->GetGripPoints();
    // Right: anchor x - span / 2 + span + 100; top: anchor y + span / 2 + 50.
    expectNear(grips[2], 1000 - 600 + 1200 + 100, 2000 + 400 + 50);
    expectNear(grips[0], 400, 1600);
    expectNear(grips[6], 1700, 2025);
    expectNear(grips[8], 1050, 2025);

    // Unturned, grip 0 would be at (-600, -400); a quarter turn maps (x, y) to (-y, x), which
    // gives (400, -600).
    skLayout* turned = Place(1, 1, {0, 0}, 90);
    // Grip 0 turned a quarter about the anchor.
    expectNear(turned->GetGripPoints()[0], 400, -600);

    // A layout that was given no master has no spans to build an outline from; its grips all fall
    // on the origin.
    skLayout bare;
    for (const skPoint& p : bare.GetGripPoints())
        expectNear(p, 0, 0);
}

TEST_F(LayoutTest, TurnsKeepTheAngleWithinAHalfTurnAndHitCodesFollowIt)
{
    skLayout* layout = Place(2, 2, {0, 0});
    // RotateAt takes radians, m_angle is in degrees. Two turns of 135 make 270, which is kept as
    // -90; the quarter turn given below as cosine 0 and sine 1 brings it back to 0.
    layout->RotateAt(135 * M_PI / 180, {0, 0});
    layout->RotateAt(135 * M_PI / 180, {0, 0});
    EXPECT_NEAR(layout->m_angle, -90, 1e-9);
    layout->RotateCosSinAtXY(0, 1, 0, 0);
    EXPECT_NEAR(layout->m_angle, 0, 1e-9);

    struct Case
    {
        double angle;
        int codes[8]; // grips 0 to 7
    };
    // Each 45 degrees moves a grip's code one place on in the cycle 6, 7, 8, 9. Grip 0 has 6 at 0
    // degrees, 7 at 45, 8 at 90 and 9 at 135, and 6 again at 180. Angles half a turn apart
    // therefore share a row, as do opposite grips within a row.
    const Case cases[] = {
        {0, {6, 8, 6, 8, 9, 7, 9, 7}},   {180, {6, 8, 6, 8, 9, 7, 9, 7}},  {90, {8, 6, 8, 6, 7, 9, 7, 9}},
        {-90, {8, 6, 8, 6, 7, 9, 7, 9}}, {135, {9, 7, 9, 7, 8, 6, 8, 6}},  {-45, {9, 7, 9, 7, 8, 6, 8, 6}},
        {45, {7, 9, 7, 9, 6, 8, 6, 8}},  {-135, {7, 9, 7, 9, 6, 8, 6, 8}},
    };
    platform::gdi::RecordingDC dc;
    const ViewTransform view; // scale 1
    for (const Case& c : cases) {
        // The layouts of earlier cases stay in the list at the same anchor; they don't disturb the
        // result because the hit test is asked of this layout directly.
        skLayout* placed = Place(1, 1, {0, 0}, c.angle);
        const auto grips = placed->GetGripPoints();
        for (int g = 0; g < 8; ++g) {
            const skPoint& p = grips[std::size_t(g)];
            // At scale 1 the plan coordinates serve as the hit position. The cast cuts off
            // fractions, so on slanted patterns the hit must succeed up to one unit beside the
            // grip.
            EXPECT_EQ(placed->HitTest(dc, view, int(p.x), int(p.y), 0), c.codes[g]) << c.angle << " grip " << g;
        }
        EXPECT_EQ(placed->HitTest(dc, view, int(grips[8].x), int(grips[8].y), 0), 4) << "the centre is no grip";
    }
}

TEST_F(LayoutTest, DraggingGripsChangesWholeCells)
{
    skLayout* layout = Place(2, 2, {0, 0});
    const auto grips = layout->GetGripPoints();
    // Grip 6 (right edge) less than a span to the right: nothing to regenerate.
    EXPECT_FALSE(layout->HandleDragChanges(6, grips[6], {grips[6].x + 1100, grips[6].y}));
    // Movement is cut to whole spans, not rounded: 1100 of 1200 gives no new column although it is
    // nearer to one, 1300 gives one. The call only answers whether parts must be regenerated; the
    // layout still has two columns for the drag that follows.
    EXPECT_TRUE(layout->HandleDragChanges(6, grips[6], {grips[6].x + 1300, grips[6].y}));
    skLayout* wider = Drag(layout, 6, {grips[6].x + 1300, grips[6].y});
    EXPECT_EQ(wider->m_columns, 3);
    EXPECT_EQ(wider->m_rows, 2);
    // The anchor is the centre of the left top cell, so growth to the right leaves it alone.
    expectNear(wider->m_anchor, 0, 0);
    EXPECT_EQ(wider->GetMembers().size(), 3u * 2 + 1) << "a desk per cell and the top-right panel";
    EXPECT_TRUE(layout->GetMembers().empty()) << "the old members went with the old layout";

    // Grip 3 (left top) up and left by two spans: two more columns and rows, the anchor moved,
    // the right and bottom edges where they were.
    const auto before = wider->GetGripPoints();
    // The columns go from 3 to 5 and the rows from 2 to 4. The left top cell is now two spans
    // further out, so the anchor moves by (-2400, 1600), while grip 1 at the right bottom must not
    // move.
    skLayout* grown = Drag(wider, 3, {before[3].x - 2 * kSpanX, before[3].y + 2 * kSpanY});
    EXPECT_EQ(grown->m_columns, 5);
    EXPECT_EQ(grown->m_rows, 4);
    expectNear(grown->m_anchor, -2 * kSpanX, 2 * kSpanY);
    const auto after = grown->GetGripPoints();
    expectNear(after[1], before[1].x, before[1].y);

    // Across the opposite edge: one cell, not none, and the parts still there.
    skLayout* flat = Drag(grown, 6, {after[0].x - 5000, after[6].y});
    EXPECT_EQ(flat->m_columns, 1);
    EXPECT_EQ(flat->m_rows, 4);
    EXPECT_EQ(flat->GetMembers().size(), 4u + 1);
}

TEST_F(LayoutTest, DraggingATurnedPatternsGripKeepsItsTurn)
{
    skLayout* layout = Place(1, 1, {0, 0}, 90);
    const auto grips = layout->GetGripPoints();
    // At 90 degrees the right edge (grip 6) lies up the plan's y axis.
    skLayout* wider = Drag(layout, 6, {grips[6].x, grips[6].y + kSpanX});
    EXPECT_EQ(wider->m_columns, 2);
    EXPECT_NEAR(wider->m_angle, 90, 1e-9);
    expectNear(wider->m_anchor, 0, 0);
}

TEST_F(LayoutTest, ScalingMultipliesTheCellsAndNeverEmptiesThePattern)
{
    skLayout* layout = Place(2, 3, {0, 0});
    layout->ScaleXY(2.3, 1);
    // The factor is rounded up to a whole number before it multiplies: 2.3 becomes 3 and 2 columns
    // become 6, where rounding the product 4.6 up would give 5. Likewise the factor 0.5 below
    // becomes 1 and leaves the three rows.
    EXPECT_EQ(layout->m_columns, 6);
    EXPECT_EQ(layout->m_rows, 3);
    EXPECT_EQ(layout->GetMembers().size(), 6u * 3 + 1);
    layout->ScaleXY(-1, 0.5);
    EXPECT_EQ(layout->m_columns, 1) << "a negative factor leaves one cell";
    EXPECT_EQ(layout->m_rows, 3);
    EXPECT_EQ(layout->GetMembers().size(), 3u + 1);
}

TEST_F(LayoutTest, AMirroredPatternRebuildsAsItShows)
{
    struct Case
    {
        const char* name;
        void (*mirror)(skLayout&);
    };
    // The captureless lambdas convert to plain function pointers, so each case can call a
    // different mirroring method on the same starting pattern.
    const Case cases[] = {
        {"across y = 100", [](skLayout& l) { l.MirrorAtY(100); }},
        {"across x = -300", [](skLayout& l) { l.MirrorAtX(-300); }},
        {"across a slanted line", [](skLayout& l) { l.MirrorLineXY(0, 0, 1000, 500); }},
        {"a point reflection", [](skLayout& l) { l.ReflectAtXY(50, 50); }},
    };
    for (const Case& c : cases) {
        skLayout* layout = Place(3, 2, {0, 0}, 30);
        c.mirror(*layout);
        EXPECT_EQ(layout->m_columns, 3) << c.name;
        EXPECT_EQ(layout->m_rows, 2) << c.name;
        // Taken before the rebuild, when the parts are where the mirroring put them. A mirroring
        // that moved the parts but left master, anchor or angle behind would look right here and
        // fail the comparison after the rebuild.
        const auto shown = Footprint(*layout);
        // Scaling by 1 generates the parts anew from the layout's own values.
        layout->ScaleXYVector({1, 1});
        EXPECT_EQ(Footprint(*layout), shown) << c.name;
    }
    // Patterns mirrored in the same sense share one mirrored master.
    const qsizetype masters = layoutDocument.layoutMasters.GetSize();
    skLayout* one = Place(1, 1, {0, 0});
    skLayout* other = Place(2, 1, {9000, 0});
    // Two different calls, but both turn the pattern over in the same sense. The second mirrored
    // master equals the first, so the document hands back the index it already has.
    one->FlipY();
    other->MirrorAtY(500);
    EXPECT_EQ(one->m_masterIndex, other->m_masterIndex);
    EXPECT_LE(layoutDocument.layoutMasters.GetSize(), masters + 1);
}

TEST_F(LayoutTest, PartColourPassesToTheRebuiltPattern)
{
    skLayout* layout = Place(1, 1, {0, 0});
    // A start value that is no expected answer, so that a call which returned true without writing
    // the colour would be noticed.
    std::int32_t color = 5;
    EXPECT_TRUE(layout->GetPartColor(color));
    EXPECT_EQ(color, skPrimitive::kNoColor);
    list.NextStep();
    layout->SetPartColor(0x123456);
    layout->GetPartColor(color);
    EXPECT_EQ(color, 0x123456);
    skLayout* wider = Drag(layout, 6, {layout->GetGripPoints()[6].x + kSpanX, 0});
    // The cast to a reference throws if a member is not a skPart, so a wrong member type fails the
    // test too.
    for (skPrimitive* member : wider->GetMembers())
        EXPECT_EQ(dynamic_cast<skPart&>(*member).m_color, 0x123456);

    // Without members there is no colour to report: the result is false and the caller's variable
    // keeps its 7.
    skLayout empty;
    color = 7;
    EXPECT_FALSE(empty.GetPartColor(color));
    EXPECT_EQ(color, 7);
}

TEST_F(LayoutTest, StoredFormsHoldTheValuesAndRefuseDamage)
{
    skLayout* layout = Place(4, 3, {10, 20}, -30);
    // The document holds only one master, but the stored form carries the bare number, so any
    // distinctive index will do.
    layout->m_masterIndex = 2;
    modeltest::Image image;
    // The flag true saves and false loads; the 5 becomes part of the element names, so loading
    // must pass the same number.
    ASSERT_TRUE(layout->LoadSaveOle(image.cs, true, 5));
    ASSERT_TRUE(image.cs.OpenStorage(u"Layout"));
    EXPECT_EQ(image.Elements(), QStringList({"Group.5/", "Layout.5", "Layout.5.1"}));
    const QByteArray values = image.Stream("Layout.5");
    // The index and seven doubles.
    ASSERT_EQ(values.size(), 60);
    std::int32_t index = 0;
    double fields[7] = {};
    std::memcpy(&index, values.constData(), 4);
    // The doubles start at byte 4, directly after the index, so they are copied out and not read
    // through a cast pointer.
    std::memcpy(fields, values.constData() + 4, sizeof fields);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(fields[0], -30);
    EXPECT_EQ(fields[3], 10);
    EXPECT_EQ(fields[4], 20);
    // Two 32-bit counts, low byte first: 4 columns, then 3 rows. They have a stream of their own
    // beside the values.
    EXPECT_EQ(image.Stream("Layout.5.1").toHex(), QByteArray("0400000003000000"));
    image.cs.LeaveStorage();
    image.Reopen();
    skLayout loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 5));
    EXPECT_EQ(loaded.m_masterIndex, 2);
    EXPECT_EQ(loaded.m_columns, 4);
    EXPECT_EQ(loaded.m_rows, 3);
    expectNear(loaded.m_anchor, 10, 20);

    const QByteArray archive = stored([&](CArchive& ar) { layout->Serialize(ar); });
    skLayout fromArchive;
    ASSERT_TRUE(unarchived(archive, [&](CArchive& ar) { fromArchive.Serialize(ar); }));
    EXPECT_EQ(fromArchive.m_columns, 4);
    EXPECT_EQ(fromArchive.m_angle, -30);
    // Tries every length short of the full one, from empty on, so the archive may not end
    // unnoticed within any field. A fresh layout is used each time.
    for (qsizetype cut = 0; cut < archive.size(); ++cut) {
        skLayout part;
        EXPECT_THROW(unarchived(archive.left(cut), [&](CArchive& ar) { part.Serialize(ar); }),
                     CArchiveException);
    }
    // Older objects (schema 1) have no counts: 1 x 1.
    {
        // The block limits how long the older schema applies. The layout written has 4 x 3 cells,
        // so reading 1 x 1 shows that the counts were absent and the defaults stood.
        platform::classlib::SchemaOverride old({RUNTIME_CLASS(skLayout)}, VERSIONABLE_SCHEMA | 1);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(layout); });
        skLayout* read = nullptr;
        ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> read; }));
        // Reading a pointer from the archive creates the object, and the reader has to delete it.
        std::unique_ptr<skLayout> owned(read);
        EXPECT_EQ(read->m_columns, 1);
        EXPECT_EQ(read->m_rows, 1);
    }

    // Counts below one cell, or a cut stream, refuse the pattern.
    for (const QByteArray& counts : {QByteArray::fromHex("0000000003000000"), QByteArray::fromHex("04000000")}) {
        modeltest::Image damaged;
        ASSERT_TRUE(damaged.cs.CreateStorage(u"Layout"));
        // The values are the intact ones saved above, with index 2. Only the counts are at fault,
        // so an index still at 0 proves that nothing was assigned before the counts were checked.
        skData::OpenStream(damaged.cs, u"Layout.0", true)->WriteBytes(values);
        skData::OpenStream(damaged.cs, u"Layout.0.1", true)->WriteBytes(counts);
        damaged.cs.LeaveStorage();
        damaged.Reopen();
        skLayout refused;
        EXPECT_FALSE(refused.LoadSaveOle(damaged.cs, false, 0)) << counts.toHex().toStdString();
        EXPECT_EQ(refused.m_columns, 1);
        EXPECT_EQ(refused.m_masterIndex, 0) << "nothing of a damaged entry is taken";
    }
}

TEST_F(LayoutTest, MastersStayWhileUndoCanBringBackAPatternThatUsesThem)
{
    layoutDocument.AddLayoutMaster(MirroredDeskPattern());
    auto* second = MirroredDeskPattern();
    // The name sets the masters apart. Equal ones would be merged by AddLayoutMaster and the
    // indices 1 and 2 used below would not exist.
    second->m_name = QStringLiteral("second");
    layoutDocument.AddLayoutMaster(second);
    auto* third = MirroredDeskPattern();
    third->m_name = QStringLiteral("third");
    layoutDocument.AddLayoutMaster(third);
    skLayout* deleted = Place(1, 1, {0, 0});
    deleted->m_masterIndex = 1;
    skLayout* live = Place(1, 1, {5000, 0});
    live->m_masterIndex = 2;
    // The deletion gets a step of its own, so the layout stays in the list as something undo can
    // revive.
    list.NextStep();
    deleted->MarkDeleted(list);

    // Use is judged by m_masterIndex, and no layout has index 0. Dropping that master shifts the
    // others down, so the layouts' indices must be renumbered with it: 1 becomes 0 and 2 becomes
    // 1.
    layoutDocument.layoutMasters.RemoveUnused(list);
    ASSERT_EQ(layoutDocument.layoutMasters.GetSize(), 2);
    EXPECT_EQ(deleted->m_masterIndex, 0) << "the pattern undo can bring back keeps its master";
    EXPECT_EQ(live->m_masterIndex, 1);
    EXPECT_EQ(layoutDocument.layoutMasters.GetAt(1)->m_name, QStringLiteral("third"));
}

namespace {

// The island's property dialog through the Properties command's handler, and the dialog's own
// keeping of spans and gaps.
class LayoutPropertiesTest : public LayoutTest, public elementtest::DialogAnswers
{
protected:
    void SetUp() override
    {
        resources.Load();
        // Without the resource library there are no dialog templates to open, so the tests are
        // skipped instead of failing.
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    void TearDown() override { resources.Unload(); }
    bool edit() { return EditLayoutProperties({list, nullptr, nullptr}); }
    std::vector<skLayout*> liveLayouts()
    {
        std::vector<skLayout*> out;
        // The cast picks the layouts out of whatever else is alive in the list; layouts deleted in
        // the current state are left out.
        for (skPrimitive* member : list.GetAliveMembers())
            if (auto* layout = dynamic_cast<skLayout*>(member))
                out.push_back(layout);
        return out;
    }
    // Text typed into the edit, then the focus leaves it.
    static void TypeAndLeave(CDialog& dialog, unsigned id, const QString& text)
    {
        Type(dialog, id, text);
        // Setting the text alone does not start the rule that ties spans to gaps. The focus event
        // does, and sendEvent delivers it before returning, so the other edits can be read at
        // once.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(dialog.GetDlgItem(id), &out);
    }

    elementtest::ResourceDialogs resources;
};

} // namespace

TEST_F(LayoutPropertiesTest, SpansAndGapsFollowEachOtherAsTheUserLeavesAnEdit)
{
    skLayout* layout = Place(2, 1, {0, 0});
    layout->Select();
    // Opened before the edit, so that the single Undo at the end takes back the edit and not the
    // placing.
    list.NextStep();
    // Only registers the answer; the function runs when edit() below opens the dialog. The ASSERT
    // lines in it leave just this function, which is why answered is checked afterwards.
    Answer<skSingleLayoutChangeDialog>([](skSingleLayoutChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("島のプロパティ"));
        EXPECT_EQ(d.GetDlgItemText(d.IDC_SPAN_X), "1200");
        auto* parts = d.GetDlgItemAs<QTreeWidget>(d.IDC_PARTS);
        ASSERT_NE(parts, nullptr);
        ASSERT_EQ(parts->columnCount(), 9);
        EXPECT_EQ(parts->headerItem()->text(5), QStringLiteral("実体面積"));
        ASSERT_EQ(parts->topLevelItemCount(), 3) << "two desks and the panel, in list order";
        EXPECT_EQ(parts->topLevelItem(0)->text(1), QStringLiteral("机"));
        EXPECT_EQ(parts->topLevelItem(2)->text(1), QStringLiteral("パネル"));
        EXPECT_EQ(parts->topLevelItem(0)->text(0), QStringLiteral("Korvath"));
        EXPECT_EQ(parts->topLevelItem(0)->text(4), QStringLiteral("12,000円"));
        EXPECT_EQ(parts->topLevelItem(0)->text(8), QStringLiteral("10fm"));
        EXPECT_EQ(parts->topLevelItem(0)->text(6), QString()) << "no work area: an empty cell, not 0";

        d.SetDlgItemText(d.IDC_GAP_LEFT, "100");
        d.SetDlgItemText(d.IDC_GAP_RIGHT, "100");
        // Reads the gaps of 100 into the dialog, because the rule works on the difference between
        // the stored and the newly typed value.
        d.UpdateData(true);
        // The span grows by 200, shared equally: each gap goes from 100 to 200.
        TypeAndLeave(d, d.IDC_SPAN_X, "1400");
        EXPECT_EQ(d.GetDlgItemText(d.IDC_GAP_LEFT), "200.0");
        EXPECT_EQ(d.GetDlgItemText(d.IDC_GAP_RIGHT), "200.0");
        // In the other direction the gap shrinks by 50 and the span follows from 1400 to 1350; the
        // right gap keeps its 200.
        TypeAndLeave(d, d.IDC_GAP_LEFT, "150");
        EXPECT_EQ(d.GetDlgItemText(d.IDC_SPAN_X), "1350.0");
        TypeAndLeave(d, d.IDC_GAP_LEFT, "150");
        EXPECT_EQ(d.GetDlgItemText(d.IDC_SPAN_X), "1350.0") << "the same value again moves nothing";
        TypeAndLeave(d, d.IDC_SPAN_Y, "abc");
        EXPECT_EQ(d.GetDlgItemText(d.IDC_GAP_TOP), "0") << "a refused read stops the rule";
        // Puts a readable number back, so that accepting the dialog is not refused as well and the
        // message count stays at one.
        d.SetDlgItemText(d.IDC_SPAN_Y, "800");
    });
    ASSERT_TRUE(edit());
    EXPECT_TRUE(answered);
    EXPECT_EQ(resources.messages.size(), 1) << "the span that is no number was refused once";
    ASSERT_EQ(liveLayouts().size(), 1u);
    const skLayout& changed = *liveLayouts()[0];
    ASSERT_NE(changed.m_pMaster, nullptr);
    EXPECT_EQ(changed.m_pMaster->m_spanX, 1350.0);
    EXPECT_EQ(changed.m_pMaster->m_gapLeft, 150.0);
    EXPECT_EQ(changed.m_pMaster->m_gapRight, 200.0);
    // The old master remains at index 0, where the replaced layout needs it after an undo.
    EXPECT_EQ(layoutDocument.layoutMasters.GetSize(), 2) << "the changed master joined the document's";
    EXPECT_EQ(changed.m_masterIndex, 1);
    EXPECT_EQ(changed.GetMembers().size(), 3u) << "the parts laid out anew";

    list.Undo();
    ASSERT_EQ(liveLayouts().size(), 1u);
    // The very same object returns, not a copy, and its parts return with it.
    EXPECT_EQ(liveLayouts()[0], layout) << "one undo step";
    EXPECT_EQ(layout->GetMembers().size(), 3u);
}

TEST_F(LayoutPropertiesTest, UnchangedSizesKeepTheMasterAndTheColourReachesEveryPart)
{
    Place(2, 2, {0, 0})->Select();
    const auto choose = [this](std::uint32_t color) {
        Answer<skSingleLayoutChangeDialog>([color](skSingleLayoutChangeDialog& d) {
            auto* picker = d.GetDlgItemAs<CColorPicker>(d.IDC_COLOR);
            ASSERT_NE(picker, nullptr);
            picker->SetColor(color);
        });
        ASSERT_TRUE(edit());
    };
    choose(0x0000FF);
    ASSERT_EQ(liveLayouts().size(), 1u);
    skLayout* red = liveLayouts()[0];
    // The dialog changed no size, so the master it offers equals the stored one and the document
    // answers with index 0.
    EXPECT_EQ(layoutDocument.layoutMasters.GetSize(), 1) << "an equal master is used again";
    EXPECT_EQ(red->m_masterIndex, 0);
    ASSERT_EQ(red->GetMembers().size(), 5u);
    for (skPrimitive* member : red->GetMembers())
        EXPECT_EQ(static_cast<skPart*>(member)->m_color, 0x0000FF);

    // The edit replaced the layout, so the new object is selected for the second round.
    red->Select();
    std::int32_t shown = 0;
    Answer<skSingleLayoutChangeDialog>([&shown](skSingleLayoutChangeDialog& d) {
        shown = d.m_color;
        d.GetDlgItemAs<CColorPicker>(d.IDC_COLOR)->SetColor(CColorPicker::kAutomatic);
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(shown, 0x0000FF);
    for (skPrimitive* member : liveLayouts()[0]->GetMembers())
        EXPECT_EQ(static_cast<skPart*>(member)->m_color, -1) << "the automatic choice comes back as -1";
}

TEST_F(LayoutPropertiesTest, SeveralPatternsOrCancelChangeNothing)
{
    Place(1, 1, {0, 0})->Select();
    // The false makes the dialog end as cancelled, so the typed span must not reach a master.
    Answer<skSingleLayoutChangeDialog>([](skSingleLayoutChangeDialog& d) { d.SetDlgItemText(d.IDC_SPAN_X, "5000"); },
                                       false);
    EXPECT_FALSE(edit());
    EXPECT_EQ(layoutDocument.layoutMasters.GetSize(), 1);
    // The first pattern is still selected, which makes two.
    Place(1, 1, {5000, 0})->Select();
    EXPECT_FALSE(edit()) << "no dialog for two patterns";
    EXPECT_EQ(liveLayouts().size(), 2u);
}
