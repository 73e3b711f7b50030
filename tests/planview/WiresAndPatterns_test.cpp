// Wires and island patterns by scripted input on the real plan view: a routed wire drawn between
// two desks follows a desk that moves and stays linked through an attribute change, its undo and
// redo, and a copy of desks and wire; an island pattern placed twice, turned with Tab, registers
// its masters once and records its anchor and turn.
#include "PlacingFixture.h"

#include "core/controlpoint/skControlPoint.h"
#include "document/SelectionTransfer.h"
#include "elements/wire/skWire.h"
#include "parts/PartMasters.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/modes/skLayoutMode.h"
#include "planview/modes/skPartInputMode.h"
#include "planview/modes/skWireMode.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace plantest;

namespace {

std::unique_ptr<skPartMaster> Desk()
{
    auto master = std::make_unique<skPartMaster>();
    master->Name1 = QStringLiteral("デスク");
    master->Width = 1200;
    master->Depth = 600;
    master->PlanBox = skRect(0, 0, 1200, 600);
    return master;
}

class WiresAndPatternsTest : public PlacingViewTest
{
protected:
    // A desk centred on the point, placed with the part input.
    skPart* PlaceDesk(double x, double y)
    {
        commands.StartPartInput(Desk().release(), 0, 0, 0, {0.0, 0.0, 0.0});
        Click(x, y);
        return LiveOf<skPart>(list()).back();
    }
    // The numbers a live object's connection points name, with their end codes.
    static std::vector<std::pair<std::int32_t, std::int32_t>> Links(const skPrimitive& object)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> links;
        for (const auto& point : object.m_controlPoints)
            for (qsizetype i = 0; i < point->GetLinkCount(); ++i)
                links.emplace_back(point->GetLinkedId(i), point->GetLinkedEnd(i));
        return links;
    }
    using Links_ = std::vector<std::pair<std::int32_t, std::int32_t>>;

    // The live desks' links name the one live wire's number, the start at one desk, the end at the other.
    void ExpectDesksLinkedToTheWire(const char* when)
    {
        const auto wires = LiveOf<skWire>(list());
        ASSERT_EQ(wires.size(), 1u) << when;
        const std::int32_t number = wires[0]->GetWireNumber();
        Links_ links;
        for (const skPart* desk : LiveOf<skPart>(list())) {
            const Links_ own = Links(*desk);
            EXPECT_EQ(own.size(), 1u) << when;
            links.insert(links.end(), own.begin(), own.end());
        }
        std::sort(links.begin(), links.end());
        EXPECT_EQ(links, (Links_{{number, 0}, {number, 1}})) << when;
    }
    // The desk that holds the wire's end.
    skPart* EndDesk()
    {
        for (skPart* desk : LiveOf<skPart>(list()))
            if (Links(*desk) == Links_{{LiveOf<skWire>(list())[0]->GetWireNumber(), 1}})
                return desk;
        return nullptr;
    }
};

} // namespace

TEST_F(WiresAndPatternsTest, ARoutedWireBetweenTwoDesksFollowsThemAndKeepsItsLinks)
{
    PlaceDesk(-5000, 0);
    PlaceDesk(4000, 2000);
    commands.StartWireInput(1, 0, 1, 0x0000FF);
    ASSERT_NE(dynamic_cast<skWireMode*>(modes.Current()), nullptr);
    Click(-5000, 0);
    Click(4000, 2000);
    ExpectDesksLinkedToTheWire("drawn");
    skWire* wire = LiveOf<skWire>(list())[0];
    EXPECT_EQ(wire->m_wireType, skWire::kRouted);
    EXPECT_GT(wire->GetPointCount(), 2) << "a routed wire between desks at different heights turns";
    EXPECT_TRUE(wire->IsPrimary());

    // The second desk moves: the wire's end moves with its connection point and re-routes.
    skPart* second = LiveOf<skPart>(list())[1];
    const skPoint end = wire->m_points.back();
    list().DeselectAll(nullptr);
    second->SelectPrimary();
    list().NextStep();
    list().MoveSelected(0, 1000, -500);
    wire = LiveOf<skWire>(list())[0];
    EXPECT_NEAR(wire->m_points.back().x, end.x + 1000, 1e-6);
    EXPECT_NEAR(wire->m_points.back().y, end.y - 500, 1e-6);
    ExpectDesksLinkedToTheWire("moved");
    // Turned and mirrored, the end still follows.
    list().NextStep();
    list().RotateSelected(0, M_PI / 2, skPoint(5000, 1500));
    list().NextStep();
    list().MirrorSelectedHorizontally(0, 5000);
    ExpectDesksLinkedToTheWire("turned and mirrored");
    wire = LiveOf<skWire>(list())[0];
    ASSERT_NE(EndDesk(), nullptr);
    const skControlPoint& socket = *EndDesk()->m_controlPoints[0];
    EXPECT_NEAR(wire->m_points.back().x, socket.GetPosition().x, 1e-6);
    EXPECT_NEAR(wire->m_points.back().y, socket.GetPosition().y, 1e-6);

    // A change of the wire's pen is a new wire: both ends follow its number, also through undo and redo.
    list().DeselectAll(nullptr);
    wire->SelectPrimary();
    list().NextStep();
    skWireChange change;
    change.setLineWidth = true;
    change.lineWidth = 3;
    list().ApplyWireChangeToSelected(change);
    ExpectDesksLinkedToTheWire("changed");
    EXPECT_EQ(LiveOf<skWire>(list())[0]->m_lineWidth, 3);
    ASSERT_TRUE(list().Undo());
    ExpectDesksLinkedToTheWire("undone");
    ASSERT_TRUE(list().Redo());
    ExpectDesksLinkedToTheWire("redone");
}

TEST_F(WiresAndPatternsTest, CopiedDesksWithTheirWireLinkToTheCopiedWire)
{
    PlaceDesk(-5000, 0);
    PlaceDesk(4000, 2000);
    commands.StartWireInput(0, 0, 1, 0x0000FF);
    Click(-5000, 0);
    Click(4000, 2000);
    ExpectDesksLinkedToTheWire("drawn");
    const std::int32_t original = LiveOf<skWire>(list())[0]->GetWireNumber();
    list().ForEach([](skPrimitive* object) { object->Select(); });
    const QByteArray bytes = StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteSelection(ar, *document, 1); });
    const skPoint offset(0, -3000);
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) {
        SelectionTransfer::ReadSelection(ar, *document, 1, &offset, nullptr);
    }));
    const auto wires = LiveOf<skWire>(list());
    ASSERT_EQ(wires.size(), 2u);
    const std::int32_t copied = wires[1]->GetWireNumber();
    EXPECT_NE(copied, original) << "a pasted wire is a new wire";
    Links_ links;
    for (const skPart* desk : LiveOf<skPart>(list())) {
        const Links_ own = Links(*desk);
        links.insert(links.end(), own.begin(), own.end());
    }
    std::sort(links.begin(), links.end());
    // The copies name the copied wire; the originals keep theirs.
    EXPECT_EQ(links, (Links_{{original, 0}, {original, 1}, {copied, 0}, {copied, 1}}));
}

TEST_F(WiresAndPatternsTest, AnIslandPatternPlacedTwiceAndTurned)
{
    viewHost.continuous = true;
    auto pattern = std::make_unique<skLayoutMaster>();
    pattern->m_name = QStringLiteral("島A");
    pattern->m_spanX = 1200;
    pattern->m_spanY = 1600;
    pattern->SetPartCount(2);
    for (std::size_t i = 0; i < 2; ++i) {
        pattern->m_partMasters[i] = parttest::MakeDesk();
        pattern->m_partPositions[i] = skPoint(0, i == 0 ? 0 : -700);
        pattern->m_partScaleX[i] = pattern->m_partScaleY[i] = pattern->m_partScaleZ[i] = 1;
    }
    commands.StartLayoutInput(pattern.release(), 0);
    auto* mode = dynamic_cast<skLayoutMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    view.OnMouseMove(0, At(-3000, 0).x(), At(-3000, 0).y());
    EXPECT_EQ(mode->GetState(), skLayoutMode::Following);
    const std::uint32_t before = list().GetCurrentStep();
    Click(-3000, 0);
    // Snap mode 6: the arrangement's box centre lies on the click.
    skRect box;
    mode->Arrangement().GetAllBounds(box);
    EXPECT_NEAR(box.Center().x, -3000, 1e-6);
    EXPECT_NEAR(box.Center().y, 0, 1e-6);

    view.OnMouseMove(0, At(3000, 0).x(), At(3000, 0).y());
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(std::abs(mode->GetTurn()), 180);
    Click(3000, 0);
    EXPECT_EQ(list().GetCurrentStep(), before + 2) << "one undo step per placement";

    const auto layouts = LiveOf<skLayout>(list());
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(document->GetLayoutMasters().GetSize(), 1) << "the pattern enters the document once";
    EXPECT_EQ(document->GetPartMasters().GetSize(), 1) << "its equal part masters too";
    for (const skLayout* layout : layouts) {
        EXPECT_EQ(layout->m_pMaster, document->GetLayoutMaster(0));
        EXPECT_EQ(layout->GetMembers().size(), 2u);
        EXPECT_EQ(layout->m_columns, 1);
        EXPECT_EQ(layout->m_rows, 1);
    }
    EXPECT_DOUBLE_EQ(layouts[0]->m_angle, 0);
    EXPECT_DOUBLE_EQ(std::abs(layouts[1]->m_angle), 180) << "the turns live in the pattern's angle";
    // The anchor is where the pattern's own origin went: the first part of each placed pattern
    // stands on it, turned or not.
    for (const skLayout* layout : layouts) {
        const auto members = layout->GetMembers();
        EXPECT_TRUE(std::any_of(members.begin(), members.end(), [&](const skPrimitive* member) {
            const skPoint& p = static_cast<const skPart*>(member)->m_position;
            return std::abs(p.x - layout->m_anchor.x) < 1e-6 && std::abs(p.y - layout->m_anchor.y) < 1e-6;
        })) << layout->m_anchor.x << ", " << layout->m_anchor.y;
    }
    // A grip drag rebuilds the turned pattern where it stands: one more column to the left (screen).
    const auto grips = layouts[1]->GetGripPoints();
    list().NextStep();
    auto* wider = static_cast<skLayout*>(layouts[1]->CopySetPointAt(6, {grips[6].x - 1200, grips[6].y}));
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->m_columns, 2);
    EXPECT_NEAR(wider->m_anchor.x, layouts[1]->m_anchor.x, 1e-6);
    delete wider;
}
