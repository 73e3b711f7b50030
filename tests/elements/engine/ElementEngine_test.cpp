// The elements' engine wrapper on the recording engine: what reaches the engine
// for outlines, faces, openings, arrays, units, models, user data and colours.
#include "elements/engine/ElementEngine.h"

#include "core/FakeColorTableHost.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::engine3d;

// Calls go in through elements and are checked on engine, the recorder beneath it. Tests also call
// engine directly to set up a state or read one back without the wrapper.
class ElementEngineTest : public ::testing::Test
{
protected:
    ElementEngineTest() : elements(engine), group(engine.EngineCreateChildGroup(kTop)) {}

    // Gives an empty list when the role was never called, so a comparison fails cleanly instead of
    // reading the back of an empty vector.
    std::vector<double> lastArgs(const std::string& role) const
    {
        const auto calls = engine.callsOf(role);
        return calls.empty() ? std::vector<double>{} : calls.back().args;
    }

    // Must stay the first member: the constructor hands it to elements and creates group on it,
    // and members are initialised in the order of their declaration.
    RecordingEngine engine;
    ElementEngine elements;
    Handle group;
};

TEST_F(ElementEngineTest, OutlinesAreScaledOverTheirBoundingBox)
{
    // The bounding box is 400 wide and 1000 high from (100, 200). The last point lies 200 and 500
    // into it, which gives 0.5 and 0.5.
    const std::vector<skPoint> outline{{100, 200}, {500, 200}, {500, 1200}, {300, 700}};
    skPoint low, high;
    const std::vector<Point2f> scaled = ElementEngine::ScaleOutline(outline, low, high);
    ASSERT_EQ(scaled.size(), 4u);
    EXPECT_EQ(low.x, 100);
    EXPECT_EQ(low.y, 200);
    EXPECT_EQ(high.x, 500);
    EXPECT_EQ(high.y, 1200);
    EXPECT_FLOAT_EQ(scaled[1].x, 1.0f);
    EXPECT_FLOAT_EQ(scaled[3].x, 0.5f);
    EXPECT_FLOAT_EQ(scaled[3].y, 0.5f);

    // A side without extent maps to 0 rather than dividing by zero.
    const std::vector<skPoint> flat{{0, 5}, {10, 5}, {20, 5}};
    for (const Point2f& p : ElementEngine::ScaleOutline(flat, low, high))
        EXPECT_EQ(p.y, 0.0f);

    const int shape = elements.EngineCreateShape(group, ElementEngine::ExtrudedOutline);
    skPoint boxLow, boxHigh;
    // The box comes back in plan units through the two optional pointers, so a caller can size the
    // shape after its points were scaled to 0..1. The recorder keeps the number of points, here 4.
    EXPECT_EQ(elements.EngineSetOutline(group, shape, outline, &boxLow, &boxHigh), kOk);
    EXPECT_EQ(boxHigh.y, 1200);
    EXPECT_EQ(lastArgs("EngineSetOutline"), (std::vector<double>{double(group), double(shape), 4}));

    // Too few points never reach the engine.
    engine.clearCalls();
    // Two points enclose no area. The wrapper itself returns kBadArgument, which the empty call
    // list below confirms.
    EXPECT_EQ(elements.EngineSetOutline(group, shape, std::span(outline).first(2)), kBadArgument);
    EXPECT_TRUE(engine.callsOf("EngineSetOutline").empty());
}

TEST_F(ElementEngineTest, FailedShapesAreRecognised)
{
    // Creation returns a shape number rather than a status, so failure has to be read from that
    // number. An unknown group and an unsupported kind, here 5, must both be recognised.
    EXPECT_TRUE(ElementEngine::IsFailedShape(elements.EngineCreateShape(9999, ElementEngine::Box)));
    EXPECT_TRUE(ElementEngine::IsFailedShape(elements.EngineCreateShape(group, 5)));
    const int box = elements.EngineCreateShape(group, ElementEngine::Box);
    EXPECT_FALSE(ElementEngine::IsFailedShape(box));
    // The three triples are position, rotation and size, and the recorder lists them in that order
    // after group and shape.
    EXPECT_EQ(elements.EnginePlaceShape(group, box, {1, 2, 3}, {0, 0, 90}, {1000, 100, 2400}), kOk);
    EXPECT_EQ(lastArgs("EnginePlaceShape"),
              (std::vector<double>{double(group), double(box), 1, 2, 3, 0, 0, 90, 1000, 100, 2400}));
}

TEST_F(ElementEngineTest, MeshesOpeningsAndArraysReachTheEngine)
{
    const int box = elements.EngineCreateShape(group, ElementEngine::Box);
    // These fractions are exact in binary, so the floats compare equal to the recorded doubles
    // without a tolerance.
    EXPECT_EQ(elements.EngineCutBoxOpening(group, box, 0.25f, 0.5f, 0.125f, 0.375f), kOk);
    EXPECT_EQ(lastArgs("EngineCutBoxOpening"), (std::vector<double>{double(group), double(box), 0.25, 0.5, 0.125, 0.375}));

    const int mesh = elements.EngineCreateShape(group, ElementEngine::FreeMesh);
    const std::vector<ElementEngine::Vec3f> corners{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Vertices and faces go between begin and end, and the face names its corners by their index
    // in the vertex list, so the vertices come first.
    EXPECT_EQ(elements.EngineBeginMesh(group, mesh), kOk);
    EXPECT_EQ(elements.EngineSetMeshVertices(group, mesh, corners), kOk);
    EXPECT_EQ(elements.EngineAddMeshFace(group, mesh, {0, 1, 2, 3}), kOk);
    EXPECT_EQ(elements.EngineEndMesh(group, mesh), kOk);
    // A mesh face reaches the engine through the same polygon call that the arrays use, recorded
    // with its corner count.
    EXPECT_EQ(lastArgs("EngineAddPolygon"), (std::vector<double>{double(group), double(mesh), 4}));

    // Arrays: positions, the per-vertex flags, and polygons of at most eight indexes.
    const int arrays = elements.EngineCreateShape(group, ElementEngine::FreeMesh);
    EXPECT_EQ(elements.EngineBeginArrays(group, arrays), kOk);
    EXPECT_EQ(elements.EngineSetPositions(group, arrays, corners), kOk);
    // One flag for each of the four corners. The flags reach the engine as an EngineSetArray call,
    // checked below.
    EXPECT_EQ(elements.EngineSetVertexFlags(group, arrays, 4), kOk);
    EXPECT_EQ(lastArgs("EngineSetArray"), (std::vector<double>{double(group), double(arrays), 4, 4}));
    // One index more than the limit of eight. The values do not matter for this check; the first
    // three of them are accepted as a polygon further down.
    const std::vector<std::uint16_t> nine(9, 0);
    engine.clearCalls();
    EXPECT_EQ(elements.EngineAddPolygon(group, arrays, nine), kBadArgument);
    EXPECT_TRUE(engine.callsOf("EngineAddPolygon").empty());
    EXPECT_EQ(elements.EngineAddPolygon(group, arrays, std::span(nine).first(3)), kOk);
    EXPECT_EQ(elements.EngineEndArrays(group, arrays), kOk);
}

TEST_F(ElementEngineTest, UnitCodesGiveTheirScale)
{
    // The codes 5 and -1 lie outside the known range and fall back to 0.001, the scale of code 0.
    const std::vector<std::pair<int, double>> cases{{0, 0.001},    {1, 0.01},    {2, 1.0},  {3, 0.0253995},
                                                    {4, 0.30303},  {5, 0.001},   {-1, 0.001}};
    for (const auto& [code, scale] : cases)
        EXPECT_EQ(ElementEngine::UnitScale(code), scale) << code;
    // Plan millimetres in engine units: the millimetre scene of every 3D window takes them as they are.
    EXPECT_EQ(elements.MillimetreScale(), 1.0);
    // The result is 0.001 divided by the scale of the engine's unit. Unit 2 has scale 1.0, so a
    // millimetre becomes 0.001; unit 4 gives 0.001 / 0.30303, about 0.0033.
    engine.EngineSetUnit(2);
    EXPECT_EQ(elements.MillimetreScale(), 0.001);
    engine.EngineSetUnit(4);
    EXPECT_DOUBLE_EQ(elements.MillimetreScale(), 0.001 / 0.30303);
}

TEST_F(ElementEngineTest, ModelsAreLoadedKeptInsertedPlacedAndTagged)
{
    std::string name = "unchanged";
    // A failed load is reported as a negative handle, not by an exception.
    EXPECT_LT(elements.LoadModelFromMemory(name, group, QByteArray("not a model")), 0);

    platform::m3d::M3dModel model;
    // The box reaches from the origin to (1, 2, 3), which is where the upper z bound of 3 checked
    // below comes from.
    platform::m3d::addBox(model, "leaf", platform::m3d::addNode(model, "door", -1, {}), {0, 0, 0}, {1, 2, 3}, -1);
    const Handle loaded = engine.EngineLoadModel(group, model);
    ASSERT_GT(loaded, 0);
    // The order counts: a loaded model is kept, the kept one is selected, and the insertion takes
    // whatever is selected, so it gets no model handle of its own.
    const Handle kept = elements.EngineKeepModel(loaded);
    EXPECT_GE(elements.EngineIsModelValid(kept), 1);
    EXPECT_EQ(elements.EngineSelectModel(kept), kOk);
    const Handle inserted = elements.EngineInsertSelected(elements.EngineCreateChildGroup(group));
    ASSERT_GT(inserted, 0);
    ElementEngine::Vec3f high;
    EXPECT_EQ(elements.EngineGetModelBounds(inserted, 1, high), kOk);
    EXPECT_FLOAT_EQ(high.z, 3);
    EXPECT_EQ(elements.EnginePlaceModel(inserted, {100, 200, 0}, {0, 0, 90}, {1, 1, 1}), kOk);
    // Read back from the engine itself, so the check does not depend on the wrapper that did the
    // placing.
    Placement placed;
    engine.EngineGetPlacement(inserted, placed);
    EXPECT_EQ(placed.position, (ElementEngine::Vec3f{100, 200, 0}));

    // Twelve different numbers, so a shifted or shortened copy would not compare equal. The array
    // read back starts zeroed, and kUserDataId is the identifier under which the wrapper stored
    // the data.
    const ElementEngine::UserData tag{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(elements.EngineSetUserData(inserted, tag), kOk);
    ElementEngine::UserData back{};
    EXPECT_EQ(engine.EngineGetUserData(inserted, ElementEngine::kUserDataId, back.data(), int(back.size())), kOk);
    EXPECT_EQ(back, tag);
}

TEST_F(ElementEngineTest, TheCurrentEngineIsScoped)
{
    EXPECT_EQ(ElementEngine::Current(), nullptr);
    {
        // A scope makes its engine current and puts the earlier one back when it ends, so scopes
        // must end in the reverse order of their start, as C++ blocks do.
        ElementEngineScope outer(engine);
        EXPECT_EQ(ElementEngine::Current(), &*outer);
        {
            RecordingEngine other;
            ElementEngineScope inner(other);
            EXPECT_EQ(&ElementEngine::Current()->Engine(), &other);
        }
        EXPECT_EQ(ElementEngine::Current(), &*outer);
    }
    EXPECT_EQ(ElementEngine::Current(), nullptr);
}

// Two 3D windows' engines going in any order: a window opened before the last one closed, or a
// window that closes while a private copy is installed. An engine that has gone is never current.
TEST_F(ElementEngineTest, EnginesWithdrawnInAnyOrderLeaveNoGoneEngineCurrent)
{
    RecordingEngine other;
    ElementEngine first(engine), second(other);
    ElementEngine::Install(&first);
    ElementEngine::Install(&second);
    // Withdrawing an engine that is not current leaves the current one alone, but must also remove
    // it from what a later withdrawal falls back to.
    ElementEngine::Withdraw(&first); // the older window goes first
    EXPECT_EQ(ElementEngine::Current(), &second);
    ElementEngine::Withdraw(&second);
    EXPECT_EQ(ElementEngine::Current(), nullptr) << "the first window's engine is gone";

    ElementEngine::Install(&first);
    {
        ElementEngineScope copy(other);
        // The scope began while first was current and would put it back at its end. The withdrawal
        // has to reach that remembered engine too, which is why nothing is current after the
        // block.
        ElementEngine::Withdraw(&first); // the window closes under the copy
        EXPECT_EQ(ElementEngine::Current(), &*copy);
    }
    EXPECT_EQ(ElementEngine::Current(), nullptr);
    ElementEngine::Withdraw(&first); // twice: nothing
    EXPECT_EQ(ElementEngine::Current(), nullptr);
}

// Without the application's routine a colour-table entry gives its plain colour;
// one engine material serves every shape of that colour.
TEST_F(ElementEngineTest, PlainColoursShareOneMaterialPerColour)
{
    const int a = elements.EngineCreateShape(group, ElementEngine::Box);
    const int b = elements.EngineCreateShape(group, ElementEngine::Box);
    // No colour table exists until colors is constructed below, so even index 0 does nothing here.
    elements.ApplyMaterial(1000, 2400, group, a, 0);
    EXPECT_TRUE(engine.callsOf("EngineSetShapeMaterial").empty()); // no colour table

    FakeColorTableHost colors;
    for (std::uint32_t rgb : {0xFFFFFFu, 0x2040C0u}) {
        auto* entry = new skColor;
        MakeMaterialFromRGB(rgb, entry->m_material);
        colors.table.m_colors.Add(entry);
    }
    elements.ApplyMaterial(1000, 2400, group, a, 1);
    // A different shape and width with the same colour index: the size plays no part in a plain
    // colour, so the material made by the call before is used again.
    elements.ApplyMaterial(500, 2400, group, b, 1);
    elements.ApplyMaterial(500, 2400, group, b, 99); // past the table: nothing
    elements.ApplyMaterial(500, 2400, group, b, -1);
    const auto set = engine.callsOf("EngineSetShapeMaterial");
    // Four calls were made, but the indexes 99 and -1 lie outside the two-entry table and set
    // nothing.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].args[2], set[1].args[2]);
    EXPECT_EQ(engine.callsOf("EngineCreateMaterial").size(), 1u);
    MaterialRecord record;
    std::string name;
    ASSERT_EQ(engine.EngineGetMaterial(Handle(set[0].args[2]), record, name), kOk);
    EXPECT_EQ(record.diffuse(), MaterialRecord::fromRgb(0x2040C0).diffuse());

    // A material the engine dropped is made again.
    engine.EngineDeleteMaterial(Handle(set[0].args[2]));
    elements.ApplyMaterial(500, 2400, group, b, 1);
    EXPECT_EQ(engine.callsOf("EngineCreateMaterial").size(), 2u);
}

TEST_F(ElementEngineTest, TheApplicationsRoutineAndLogTakeOver)
{
    // Records the numbers it is given and makes no engine calls, so a material call found on the
    // engine could only have come from the wrapper's own plain-colour path.
    struct Host : IElementEngineHost
    {
        void ApplyMaterial(ElementEngine&, double x, double y, Handle, int shape, int color, int flag, int kind,
                           double angle) override
        {
            applied.push_back({x, y, double(shape), double(color), double(flag), double(kind), angle});
        }
        void WriteLog(const QString& line) override { log << line; }
        std::vector<std::vector<double>> applied;
        QStringList log;
    } host;
    elements.SetHost(&host);
    elements.ApplyMaterial(900, 1800, group, 7, 3, 1, 3, 45);
    elements.WriteLog("skWall::Set3DData 0");
    // The arguments arrive unchanged and in order; the group is not among them because the host
    // above does not record it.
    EXPECT_EQ(host.applied, (std::vector<std::vector<double>>{{900, 1800, 7, 3, 1, 3, 45}}));
    EXPECT_EQ(host.log, QStringList{QStringLiteral("skWall::Set3DData 0")});
    EXPECT_TRUE(engine.callsOf("EngineSetShapeMaterial").empty());
}

} // namespace
