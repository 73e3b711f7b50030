// The inputs of pictures, zones, doors and parts on the real plan view: a
// picture that cannot be read is refused, a cancelled zone dialog leaves no
// undo step, a type-2 door takes its direction from a number key, and
// continuous placement adds the master to the document once.
#include "PlacingFixture.h"

#include "core/pickpoint/skPickPoint.h"
#include "elements/door/PlacedDoorFixture.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/image/skImage.h"
#include "elements/pillar/skPillar.h"
#include "elements/zone/skZone.h"
#include "elements/zone/skZoneAttr.h"
#include "parts/PartMasters.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/skDoorInputMode.h"
#include "planview/modes/skInputImageMode.h"
#include "planview/modes/skInputShapeModes.h"
#include "planview/modes/skPartInputMode.h"
#include "planview/modes/skInputShellModes.h"
#include "planview/modes/skSelectMode.h"

#include "parts/partfile/PartBlockCodecs.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dModel.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace plantest;

namespace {

// Runs each input mode the way a user would: a command or a Start call installs the mode, clicks,
// moves and keys on the view feed it, and the test then reads the live objects, the undo step
// counter and the document's defaults. Where a mode would open a dialog, a callback given to a
// static setter of the mode class answers instead, so it has to be in place before the command
// that asks. The step counter is read before an action and compared afterwards, which tells a
// discarded input from a committed one. The last test skips the placing modes and builds its doors
// directly, to exercise the selection commands.
class PlacingInputTest : public PlacingViewTest
{
protected:
    // The questions are static and outlast a test, while the installed lambdas capture locals of
    // the test body by reference. Emptying them here keeps a later test from calling into a dead
    // stack frame.
    ~PlacingInputTest() override
    {
        skInputImageMode::SetFileQuestion({});
        skInputZoneMode::SetZoneQuestion({});
        skInputEllipseMode::SetSizeQuestion({});
        skInputPillarMode::SetCircleSizeQuestion({});
    }

    // Removed with its contents when the fixture is destroyed, so the model and picture files need
    // no cleanup of their own.
    QTemporaryDir files;
};

TEST_F(PlacingInputTest, APictureThatCannotBeReadIsRefused)
{
    const QString broken = files.filePath("broken.png");
    {
        // The inner scope closes the file, which flushes the text to disk before the mode tries to
        // read it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const QString good = files.filePath("plan.png");
    QImage picture(8, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before saving.
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(good));

    QString answer = broken;
    // Captured by reference: assigning `answer` later changes what the next command is told,
    // without installing a new callback.
    skInputImageMode::SetFileQuestion([&answer](const QString&, const QString&) { return answer; });
    selection.OnCommand(33353);
    EXPECT_EQ(dynamic_cast<skInputImageMode*>(modes.Current()), nullptr) << "the mode is not installed";
    // Comparing the whole list also proves that exactly one message appeared.
    EXPECT_EQ(messages, QStringList{QStringLiteral("画像を読み込めません: %1\nPNG のデータを読めません").arg(broken)});
    EXPECT_TRUE(LiveOf<skImage>(list()).empty());

    answer = good;
    selection.OnCommand(33353);
    ASSERT_NE(dynamic_cast<skInputImageMode*>(modes.Current()), nullptr);
    Click(2000, 1000);
    const auto images = LiveOf<skImage>(list());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0]->m_x, 2000, 1e-6);
    EXPECT_NEAR(images[0]->m_y, 1000, 1e-6);
    EXPECT_TRUE(images[0]->m_picture != nullptr);
    // One undo has to take the picture away again, so the placement was a single step.
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(LiveOf<skImage>(list()).empty());
}

TEST_F(PlacingInputTest, ACancelledZoneLeavesNoStepAndAConfirmedOneKeepsItsColour)
{
    bool confirm = false;
    skInputZoneMode::SetZoneQuestion([&confirm](skZoneAttr& attr) {
        // The colour is changed whether or not the dialog is confirmed, so the cancelled run shows
        // that an edit made in a refused dialog does not reach the defaults.
        attr.m_lineColor.Set(0x123456);
        return confirm;
    });
    // Both runs are measured against this one value: the cancelled zone adds 0 to it, the
    // confirmed zone 1.
    const std::uint32_t step = list().GetLastStep();
    commands.StartZoneInput(1, 1);
    Click(0, 0);
    Click(2000, 1000);
    EXPECT_TRUE(LiveOf<skZone>(list()).empty());
    EXPECT_EQ(list().GetLastStep(), step) << "no undo step";
    EXPECT_NE(document->Defaults().m_ZoneKinds.lineColor[1], 0x123456);

    confirm = true;
    commands.StartZoneInput(1, 1);
    Click(0, 0);
    Click(2000, 1000);
    ASSERT_EQ(LiveOf<skZone>(list()).size(), 1u);
    EXPECT_EQ(list().GetLastStep(), step + 1);
    EXPECT_EQ(document->Defaults().m_ZoneKinds.lineColor[1], 0x123456) << "the next area starts with it";
    // Only the entry at index 1 takes the new colour; its neighbour must stay as it was.
    EXPECT_NE(document->Defaults().m_ZoneKinds.lineColor[0], 0x123456);
}

// The object's extent: its width and depth.
std::pair<double, double> ExtentOf(const skPrimitive& object)
{
    // The differences are taken without normalizing, so they are positive only if GetBoundsRect
    // fills the box with x1 <= x2 and y1 <= y2.
    skRect box;
    object.GetBoundsRect(box);
    return {box.x2 - box.x1, box.y2 - box.y1};
}

TEST_F(PlacingInputTest, CirclesAndRoundPillarsAskTheirSizeFirstAndAreDrawnAtThatSize)
{
    int asked = 0;
    bool answer = false;
    skInputEllipseMode::SetSizeQuestion([&](double& width, double& depth) {
        ++asked;
        // Runs at each asking, so the proposed width is compared with the default as it stands at
        // that moment, after the cancelled attempt too.
        EXPECT_DOUBLE_EQ(width, document->Defaults().m_EllipseSettings.width) << "the size used last time";
        // Both sizes are written even when the answer is a refusal; the return value alone decides
        // whether the mode is installed.
        width = 1000, depth = 500;
        return answer;
    });
    ASSERT_TRUE(commands.OnCommand(40001));
    // The question came from the command itself, before any click on the plan.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dynamic_cast<skInputEllipseMode*>(modes.Current()), nullptr) << "cancelled: not installed";

    answer = true;
    ASSERT_TRUE(commands.OnCommand(40001));
    ASSERT_NE(dynamic_cast<skInputEllipseMode*>(modes.Current()), nullptr);
    // The circle follows the pointer; the click puts it down there.
    const QPoint at = At(2000, 1000);
    // The view's handler is called directly with pixel coordinates, so the mode has a pointer
    // position before the click arrives.
    view.OnMouseMove(0, at.x(), at.y());
    Click(2000, 1000);
    const auto ellipses = LiveOf<skEllipse>(list());
    ASSERT_EQ(ellipses.size(), 1u);
    // The outline is a polygon of 32 points, 11.25 degrees apart. As 32 is a multiple of 4, a ring
    // that starts on an axis has points on both axes, and its bounding box reaches the full 1000 x
    // 500.
    EXPECT_EQ(ellipses[0]->GetPointCount(), 32);
    const auto [width, depth] = ExtentOf(*ellipses[0]);
    EXPECT_NEAR(width, 1000, 1e-6);
    EXPECT_NEAR(depth, 500, 1e-6);
    EXPECT_DOUBLE_EQ(document->Defaults().m_EllipseSettings.width, 1000) << "remembered for the next circle";

    // Set before the command runs, to be found again on the finished pillar.
    document->Defaults().m_PillarSettings.hatchWidth = 3;
    skInputPillarMode::SetCircleSizeQuestion([](double& width, double& depth) {
        width = 600, depth = 400;
        return true;
    });
    ASSERT_TRUE(commands.OnCommand(40042));
    view.OnMouseMove(0, At(0, 0).x(), At(0, 0).y());
    Click(0, 0);
    const auto pillars = LiveOf<skPillar>(list());
    ASSERT_EQ(pillars.size(), 1u);
    EXPECT_EQ(pillars[0]->GetPointCount(), 32);
    const auto [pillarWidth, pillarDepth] = ExtentOf(*pillars[0]);
    EXPECT_NEAR(pillarWidth, 600, 1e-6);
    EXPECT_NEAR(pillarDepth, 400, 1e-6);
    EXPECT_EQ(pillars[0]->m_hatchWidth, 3) << "the pillar setting's hatch width";
}

// A model file of a box, with the product block (101) of the given record when there is one.
QString WriteModel(const QString& path, const QString& attribute, const PartPropertiesRecord* product)
{
    platform::m3d::M3dModel model;
    model.attribute = platform::text::toAnsi(attribute);
    model.maker = "Korvath";
    // A box with one corner at the origin, 1200 wide, 600 deep and 700 high. The status text
    // checked later takes its W and H from these numbers.
    platform::m3d::addBox(model, "body", platform::m3d::addNode(model, "box", -1, {}), {0, 0, 0}, {1200, 600, 700}, -1);
    // Stays empty when no product is given, and the model then has only its attribute record to
    // describe it.
    platform::m3d::BlockMap blocks;
    if (product)
        blocks[{-1, 101}] = ComposePropertiesBlock(*product);
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::m3d::writeModelFile(model, {}, blocks));
    return path;
}

TEST_F(PlacingInputTest, StatusTextsComeFromTheModelFilesAndTheGuideNamesTheCatalogueFolders)
{
    // A part model without a product block: its own attribute record names it and gives the price.
    const QString attribute = QStringLiteral("会議机").leftJustified(48) + QStringLiteral("MT-1").leftJustified(48) +
                              QStringLiteral("45,000").leftJustified(16) + QStringLiteral("天板白");
    skPartMaster bare;
    bare.FilePath = WriteModel(files.filePath("bare.m3d"), attribute, nullptr);
    bare.PlanBox = skRect(0, 0, 1200, 600);
    // Differs from the name in the model file, so the later check shows which of the two wins.
    bare.Name1 = QStringLiteral("古い名前");
    commands.StartPartInput(bare.Clone(), 0, 0, 0, {0.0, 0.0, 0.0});
    auto* part = dynamic_cast<skPartInputMode*>(modes.Current());
    ASSERT_NE(part, nullptr);
    // The price text "45,000" is shown as 45000, and the size gives width and height only; the
    // depth of 600 is left out.
    EXPECT_EQ(part->StatusText(), QStringLiteral("45000円  W1200×H700"));
    // Read through the preview because the mode was given a clone; `bare` itself still has the old
    // name.
    EXPECT_EQ(part->Preview().m_pMaster->Name1, QStringLiteral("会議机")) << "the master keeps the model's texts";
    EXPECT_EQ(part->Preview().m_pMaster->Spec, QStringLiteral("天板白"));

    // The idle guide names the catalogue folders the part was picked from.
    skPartMaster listed;
    // The guide drops the leading "parts" and the file name and joins the three folders between
    // them with slashes.
    listed.FilePath = QStringLiteral("parts\\デスク\\平机\\奥行700\\desk.m3d");
    listed.Name1 = QStringLiteral("机");
    listed.PlanBox = skRect(0, 0, 1200, 600);
    commands.StartPartInput(listed.Clone(), 0, 0, 0, {0.0, 0.0, 0.0});
    // Fetched again instead of reusing the earlier pointer, since a second input has been started
    // in between.
    part = dynamic_cast<skPartInputMode*>(modes.Current());
    ASSERT_NE(part, nullptr);
    QString first, second;
    part->GetGuideTexts(first, second);
    EXPECT_TRUE(first.endsWith(QStringLiteral(" (デスク/平机/奥行700)"))) << first.toStdString();
    EXPECT_EQ(second, QStringLiteral("机"));

    // A fitting: the product block of its model file, not the catalogue line, describes it.
    PartPropertiesRecord product;
    // The entries 2, 3 and 5 appear in this order in the guide text. Entry 4 is left unset and
    // must not show up as a gap.
    product.texts[2] = QStringLiteral("Korvath");
    product.texts[3] = QStringLiteral("片開き戸");
    product.texts[5] = QStringLiteral("SD-800");
    product.width = 800;
    product.height = 2000;
    product.price = 30000;
    // QFile does not create folders, so this has to come before the model is written into it.
    QDir(files.path()).mkdir("fit");
    WriteModel(files.filePath("fit/DoorL.M3D"), {}, &product);
    std::unique_ptr<skDoorMaster> entry(doortest::PlainMaster());
    entry->M3dFolder = files.filePath("fit");
    // A maker that differs from the one in the product block; if it appeared in the guide, the
    // catalogue line would have been used.
    entry->Maker = QStringLiteral("カタログの会社");
    commands.StartDoorInput(entry.release());
    auto* door = dynamic_cast<skDoorInputMode*>(modes.Current());
    ASSERT_NE(door, nullptr);
    door->GetGuideTexts(first, second);
    EXPECT_EQ(first, QStringLiteral("Korvath 片開き戸 SD-800 30000円 W800×H2000"));
}

TEST_F(PlacingInputTest, ATypeTwoDoorTakesKeyTwoAsTheOtherSide)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    DrawWallRectangle();
    std::unique_ptr<skDoorMaster> entry(doortest::PlainMaster(0, 2));
    commands.StartDoorInput(entry.release()); // the mode's maker owns it
    // The middle of the lower wall, which runs from (0, 0) to (4000, 0). This click fixes the
    // place only; the key that follows supplies the direction and completes the door without a
    // second click.
    Click(2000, 0);
    QTest::keyClick(&view, Qt::Key_2);
    const auto doors = LiveOf<skDoor>(list());
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_NEAR(doors[0]->m_angle, 180, 1e-9);
    EXPECT_EQ(doors[0]->m_reverse, 1);
}

TEST_F(PlacingInputTest, ContinuousPartsAddTheMasterOnceAndOneStepEach)
{
    // Lets one started input serve all three clicks below.
    viewHost.continuous = true;
    skPartMaster master;
    master.PlanBox = skRect(0, 0, 600, 600);
    master.Price = QStringLiteral("12,800");
    commands.StartPartInput(master.Clone(), 0, 0, 0, {0.0, 0.0, 0.0}); // the maker owns it
    // Taken after the input has started, so the difference checked at the end counts the
    // placements alone.
    const std::uint32_t step = list().GetLastStep();
    // The parts are 600 wide and centred 1000 apart, which leaves 400 between neighbours.
    for (double x : {0.0, 1000.0, 2000.0})
        Click(x, 0);
    const auto parts = LiveOf<skPart>(list());
    ASSERT_EQ(parts.size(), 3u);
    // Three parts share one master: the first placement adds it and the later ones find it there.
    EXPECT_EQ(document->GetPartMasters().GetSize(), 1);
    EXPECT_EQ(list().GetLastStep(), step + 3);
    EXPECT_DOUBLE_EQ(parts[2]->m_price, 12800) << "thousands separators are ignored";
}

TEST_F(PlacingInputTest, APartPlacedBesideAnotherTurnsToLineUpItsEdge)
{
    const std::unique_ptr<skPartMaster> desk = parttest::MakeDesk(); // 1200 x 600
    commands.StartPartInput(desk->Clone(), 0, 0, 0, {0.0, 0.0, 0.0});
    Click(600, 300); // the centre: the desk covers 0..1200 x 0..600
    // The fixture's mode 6 places things exactly at the clicks; the second desk needs snapping, so
    // the mode is changed only after the first one lies where it should.
    document->Defaults().m_nSnapMode = 0;
    // Turned by 10 degrees, its left edge's midpoint falls about 10 mm right of the first desk's right edge.
    commands.StartPartInput(desk->Clone(), 0, 0, 0, {10.0, 0.0, 0.0});
    // Half the width turned by 10 degrees is 600 x cos 10 = 590.9 across and 600 x sin 10 = 104.2
    // up. The left midpoint thus starts near (1209.1, 295.8), a few millimetres from the first
    // desk's right midpoint at (1200, 300).
    Click(1800, 400);
    const auto parts = LiveOf<skPart>(list());
    ASSERT_EQ(parts.size(), 2u);
    // The remainder treats 0 and 360 as the same angle, so either form of a full turn passes.
    EXPECT_NEAR(std::remainder(parts[1]->m_angle, 360.0), 0.0, 1e-6);
    std::array<skPoint, 9> anchors;
    parts[1]->GetReferencePoints(anchors);
    // The anchors 4 to 7 are the midpoints of the sides, in an order that depends on how the part
    // is turned; the smallest x finds the left one. Anchor 8 is the centre and lies outside the
    // searched range.
    const skPoint leftMid = *std::min_element(anchors.begin() + 4, anchors.begin() + 8,
                                              [](const skPoint& a, const skPoint& b) { return a.x < b.x; });
    EXPECT_NEAR(leftMid.x, 1200, 1e-6);
    EXPECT_NEAR(leftMid.y, 300, 1e-6);
}

TEST_F(PlacingInputTest, APlacedPartKeepsItsMastersPickPointsAndJoinsAnotherPartByThem)
{
    // Two desks of 1200 x 600: the first with a pick point in the middle of its right side, the second
    // in the middle of its left side.
    std::unique_ptr<skPartMaster> first = parttest::MakeDesk();
    // Pick points are given in the desk's own plan coordinates, where the box runs from (0, 0) to
    // (1200, 600).
    first->AddPickPoint(new skPickPoint(0, 0, 1200, 300));
    std::unique_ptr<skPartMaster> second = parttest::MakeDesk();
    second->Name1 = QStringLiteral("Side desk");
    second->AddPickPoint(new skPickPoint(0, 0, 0, 300));
    // The master itself is handed over here, not a clone, so `first` is null from now on.
    commands.StartPartInput(first.release(), 0, 0, 0, {0.0, 0.0, 0.0});
    Click(600, 300); // covers 0..1200 x 0..600
    document->Defaults().m_nSnapMode = 0;
    commands.StartPartInput(second.release(), 0, 0, 0, {0.0, 0.0, 0.0});
    // Far from anything to snap to: the pick points join however far.
    Click(6000, 3000);
    const auto parts = LiveOf<skPart>(list());
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_TRUE(parts[1]->GetMaster());
    EXPECT_EQ(parts[1]->GetMaster()->PickPoints.GetSize(), 1) << "the placed part's master keeps its pick points";
    std::array<skPoint, 9> anchors;
    parts[1]->GetReferencePoints(anchors);
    // The joined sides meet at x = 1200 and the centre lies half a width further, 1200 + 600 =
    // 1800. The part has moved 4200 left and 2700 down from the click.
    EXPECT_NEAR(anchors[8].x, 1800, 1e-6) << "its left side's middle on the first desk's right side's middle";
    EXPECT_NEAR(anchors[8].y, 300, 1e-6);
}

} // namespace

namespace {

TEST_F(PlacingInputTest, DoorFlipsAndSelectingTheSameDoors)
{
    // The document holds the master; the index it returns is what ties both doors below to the
    // same entry.
    const int index = document->AddDoorMaster(doortest::PlainMaster(0, 4));
    skDoorMaster* entry = document->GetDoorMasters().GetAt(index);
    auto addDoor = [&](double x, double angle) {
        skDoor::Size size;
        size.angle = angle;
        size.width = 800;
        size.depth = 100;
        size.height = 2000;
        auto* door = new skDoor(entry, 0, 4, 0, skPoint(x, 0), size);
        // A door built by hand does not pass through the input mode, so its link to the document's
        // entry is set here.
        door->m_masterIndex = index;
        list().AddTail(door);
        return door;
    };
    skDoor* first = addDoor(0, 180);
    addDoor(2000, 0);
    first->SelectPrimary();
    selection.OnCommand(33058);
    ASSERT_EQ(list().CountSelected(), 1);
    // Fetched from the selection again after each command, because an edit may put a new object in
    // place of the old one.
    auto* flipped = dynamic_cast<skDoor*>(list().GetFirstSelectedDoor());
    ASSERT_NE(flipped, nullptr);
    // Half a turn is added to 180 and the sum is not wrapped back to 0.
    EXPECT_DOUBLE_EQ(flipped->m_angle, 360);
    selection.OnCommand(33057);
    flipped = dynamic_cast<skDoor*>(list().GetFirstSelectedDoor());
    EXPECT_EQ(flipped->m_reverse, 1);
    // Two commands were run, so two undos are needed to return to the first angle.
    ASSERT_TRUE(list().Undo());
    ASSERT_TRUE(list().Undo());
    EXPECT_DOUBLE_EQ(LiveOf<skDoor>(list())[0]->m_angle, 180);

    // Selected afresh from the live list, so the next command starts from one known door.
    LiveOf<skDoor>(list())[0]->SelectPrimary();
    const std::uint32_t step = list().GetLastStep();
    selection.OnCommand(33295);
    EXPECT_EQ(list().CountSelected(), 2) << "every door of the same entry";
    EXPECT_EQ(list().GetLastStep(), step) << "selecting opens no undo step";
}

} // namespace
