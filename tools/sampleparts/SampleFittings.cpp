/*
 * Builds the sample doors and windows in code and packs each into a model file. sampleFittings
 * makes the list, pairing a model of plain boxes with its property record, folder, file name and
 * plan symbol number. fittingFile then takes one entry, with the symbol and thumbnail its caller
 * supplies, and writes the model together with its blocks. Sizes, names, part numbers and prices
 * are given both in the model functions and in the property calls, so a change to one has to be
 * made in the other.
 */
#include "tools/sampleparts/SampleFittings.h"

#include "tools/sampleparts/SampleParts.h"

#include "elements/polygon/skPolygon.h"
#include "elements/symbol/skSymbol.h"
#include "platform/classlib/MemArchive.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dContainer.h"

#include <cmath>
#include <numbers>

using namespace platform::m3d;

namespace {

constexpr std::uint32_t kFrame = 0x3C3F44;
constexpr std::uint32_t kLeaf = 0xB98A5B;
constexpr std::uint32_t kAluminium = 0xA8AAAD;
constexpr std::uint32_t kGlass = 0xB8D8E8;
constexpr float kHalfDepth = 50; // fittings stand in a wall of 100: y from -50 to 50
// Eight chords need nine points; a quarter circle advances 11.25 degrees at each step.
constexpr int kArcSegments = 8;

// A fitting's model is built from its left end; its root moves it so that it spans -W/2 to W/2
// about the fitting's position, as the opening its wall cuts for it does.
Vec3f centred(float width) { return {-width / 2, 0, 0}; }

// The frame every fitting has: two jambs and a head (and a sill for windows).
void addFrame(M3dModel& m, int root, float width, float height, int material, bool sill)
{
    // Jambs run the full height, and head and sill fit between them, so the boxes meet without
    // overlapping. For an opening of 800 by 2000 the head spans x 40 to 760 and z 1960 to 2000.
    addBox(m, "jambLeft", root, {0, -kHalfDepth, 0}, {40, kHalfDepth, height}, material);
    addBox(m, "jambRight", root, {width - 40, -kHalfDepth, 0}, {width, kHalfDepth, height}, material);
    addBox(m, "head", root, {40, -kHalfDepth, height - 40}, {width - 40, kHalfDepth, height}, material);
    if (sill)
        addBox(m, "sill", root, {40, -kHalfDepth, 0}, {width - 40, kHalfDepth, 40}, material);
}

// A model file holds one variant (a hand) and its block names that variant only: a single file
// and a pair's left file in the first name and number, a pair's right file in the second ones.
PartPropertiesRecord properties(const QString& kind, const QString& name, const QString& number, double width,
                                double height, double price, bool rightOfPair = false)
{
    PartPropertiesRecord r;
    r.reverse = 1;
    const QString first = rightOfPair ? QString() : name, second = rightOfPair ? name : QString();
    const QString firstNumber = rightOfPair ? QString() : number, secondNumber = rightOfPair ? number : QString();
    // The position gives each text its meaning: names are at 3 and 4, part numbers at 5 and 6. The
    // unused hand's texts stay empty.
    const QString texts[9] = {QStringLiteral("建具"), kind, QStringLiteral("Korvath"), first, second, firstNumber,
                              secondNumber, QStringLiteral("ナチュラル"), QStringLiteral("枠見込100")};
    std::copy(std::begin(texts), std::end(texts), r.texts);
    r.width = width;
    // Twice 50 gives 100, the frame depth that the last text also states.
    r.depth = 2 * kHalfDepth;
    r.height = height;
    r.price = price;
    return r;
}

// A hinged door of one leaf, hinged on the left or the right as seen from the swing side. Hinged
// fittings swing to the negative side of their wall (y < 0), as their plan symbols do, and their
// leaf lies flush with that face.
M3dModel singleDoor(bool hingeRight)
{
    const QString name = hingeRight ? QStringLiteral("片開き戸 右吊") : QStringLiteral("片開き戸 左吊");
    M3dModel m = samplePartModel(name, hingeRight ? "KF-D0820R" : "KF-D0820L", "68,000", QStringLiteral("木製"));
    const int frame = addMaterial(m, "frame", kFrame);
    const int leaf = addMaterial(m, "leaf", kLeaf);
    const int root = addNode(m, "door", -1, centred(800));
    addFrame(m, root, 800, 2000, frame, false);
    // The leaf clears the jambs and the head by 2 and the floor by 5. It is 40 thick, from the
    // wall face at -50 to -10.
    const int panel = addBox(m, "leaf", root, {42, -kHalfDepth, 5}, {758, -10, 1958}, leaf);
    // The knob sits away from the hinge: at 80 to 110 for a right hinge, at 690 to 720 for a left
    // one. In depth it stands out 30 on both sides of the leaf.
    const float knob = hingeRight ? 80 : 690;
    addBox(m, "knob", panel, {knob, -80, 950}, {knob + 30, 20, 990}, frame);
    return m;
}

M3dModel doubleDoor()
{
    M3dModel m = samplePartModel(QStringLiteral("両開き戸"), "KF-D1620", "128,000", QStringLiteral("木製"));
    const int frame = addMaterial(m, "frame", kFrame);
    const int leaf = addMaterial(m, "leaf", kLeaf);
    const int root = addNode(m, "door", -1, centred(1600));
    addFrame(m, root, 1600, 2000, frame, false);
    // The leaves are 756 wide each and leave a gap of 4 at the middle, 798 to 802. Both knobs lie
    // near that gap, as the hinges are at the jambs.
    const int left = addBox(m, "leafLeft", root, {42, -kHalfDepth, 5}, {798, -10, 1958}, leaf);
    addBox(m, "knobLeft", left, {730, -80, 950}, {760, 20, 990}, frame);
    const int right = addBox(m, "leafRight", root, {802, -kHalfDepth, 5}, {1558, -10, 1958}, leaf);
    addBox(m, "knobRight", right, {840, -80, 950}, {870, 20, 990}, frame);
    return m;
}

// Two sliding leaves; the hand says which leaf runs in front.
M3dModel slidingDoor(bool rightInFront)
{
    const QString name = rightInFront ? QStringLiteral("引違い戸 右前") : QStringLiteral("引違い戸 左前");
    M3dModel m = samplePartModel(name, rightInFront ? "KF-S1620R" : "KF-S1620L", "96,000", QStringLiteral("木製"));
    const int frame = addMaterial(m, "frame", kFrame);
    const int leaf = addMaterial(m, "leaf", kLeaf);
    const int root = addNode(m, "door", -1, centred(1600));
    addFrame(m, root, 1600, 2000, frame, false);
    // Whichever hand is asked for, front is the y of the right leaf and back that of the left. The
    // leaf at -30 is the one in front: with rightInFront the right leaf fills -30 to 0 and the
    // left 0 to 30, so they touch but do not cut into each other.
    const float front = rightInFront ? -30 : 0, back = rightInFront ? 0 : -30;
    // The leaves overlap by 40 in width, from 780 to 820, so no gap shows between them when
    // closed.
    addBox(m, "leafLeft", root, {40, back, 5}, {820, back + 30, 1958}, leaf);
    addBox(m, "leafRight", root, {780, front, 5}, {1560, front + 30, 1958}, leaf);
    return m;
}

M3dModel slidingWindow()
{
    M3dModel m = samplePartModel(QStringLiteral("引違い窓"), "KF-W1611", "54,000", QStringLiteral("アルミ"));
    const int frame = addMaterial(m, "frame", kAluminium);
    const int glass = addMaterial(m, "glass", kGlass);
    const int root = addNode(m, "window", -1, centred(1690));
    addFrame(m, root, 1690, 1100, frame, true);
    // This window comes in one hand only: the left sash runs at y 0 to 20 and the right one in
    // front at -20 to 0. They overlap by 40, from 825 to 865.
    const int left = addBox(m, "sashLeft", root, {40, 0, 40}, {865, 20, 1060}, frame);
    addBox(m, "glassLeft", left, {70, 5, 70}, {835, 15, 1030}, glass);
    const int right = addBox(m, "sashRight", root, {825, -20, 40}, {1650, 0, 1060}, frame);
    addBox(m, "glassRight", right, {855, -15, 70}, {1620, -5, 1030}, glass);
    return m;
}

M3dModel casementWindow(bool hingeRight)
{
    const QString name = hingeRight ? QStringLiteral("片開き窓 右吊") : QStringLiteral("片開き窓 左吊");
    M3dModel m = samplePartModel(name, hingeRight ? "KF-W0609R" : "KF-W0609L", "42,000", QStringLiteral("アルミ"));
    const int frame = addMaterial(m, "frame", kAluminium);
    const int glass = addMaterial(m, "glass", kGlass);
    const int root = addNode(m, "window", -1, centred(600));
    addFrame(m, root, 600, 900, frame, true);
    const int sash = addBox(m, "sash", root, {40, -40, 40}, {560, -10, 860}, frame);
    addBox(m, "glass", sash, {70, -30, 70}, {530, -20, 830}, glass);
    // As with the door knob, the handle is opposite the hinge: 60 to 80 for a right hinge, 520 to
    // 540 for a left one. It stands out 30 from the sash face at -40.
    const float handle = hingeRight ? 60 : 520;
    addBox(m, "handle", sash, {handle, -70, 430}, {handle + 20, -40, 470}, frame);
    return m;
}

// The plan symbol at the fitting's width as drawing objects: filled rectangles, lines and arcs
// as short polylines; opening lines are left out.
QByteArray symbolShapes(const skSymbol& symbol, double width, double depth)
{
    PrimitiveArray shapes;
    // Corners, line ends and arc centres all pass through this one conversion, so they share the
    // fitting's width as their scale.
    const auto plan = [&](const skSymbolPoint& p) { return SymbolPointToPlan(0, width, 0, skPoint(), p); };
    for (const skSymbolRect& r : symbol.m_rects) {
        std::vector<skPoint> corners;
        for (const skSymbolPoint& c : r.corners)
            corners.push_back(plan(c));
        // A rectangle with another fill kind becomes a polyline through its corners, and its fill
        // colour is dropped.
        if (r.fillKind == 1)
            shapes.Add(new skPolygon(corners, r.penWidth, std::uint32_t(r.penColor), 1, std::uint32_t(r.fillColor)));
        else
            shapes.Add(new skPolyline(0, r.penStyle, r.penWidth, std::uint32_t(r.penColor), corners));
    }
    for (const skSymbolLine& l : symbol.m_lines)
        if (!l.IsOpeningLine())
            shapes.Add(new skPolyline(0, l.penStyle, l.penWidth, std::uint32_t(l.color), {plan(l.begin), plan(l.end)}));
    for (const skSymbolArc& a : symbol.m_arcs) {
        const skPoint c = plan(a.centre);
        // Radii are stored as a share of the width: a ratio of 0.5 on a door of 800 gives 400.
        const double radius = a.radiusRatio * width;
        std::vector<skPoint> points;
        for (int i = 0; i <= kArcSegments; ++i) {
            // Angles are in degrees and turned into radians here. Steps 0 and 8 land on the start
            // and end angles themselves; from 0 to 90, step 4 is at 45. An end below the start
            // simply runs the other way.
            const double angle = (a.startAngle + (a.endAngle - a.startAngle) * i / kArcSegments) * std::numbers::pi / 180;
            points.emplace_back(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
        }
        shapes.Add(new skPolyline(0, a.penStyle, a.penWidth, std::uint32_t(a.color), points));
    }
    const QByteArray block = ComposeSymbolBlock(width, depth, shapes);
    // The shapes were made with new and the block is composed from them, so they may be cleared
    // only after that.
    ClearObArray(shapes);
    return block;
}

} // namespace

std::vector<SampleFitting> sampleFittings()
{
    std::vector<SampleFitting> fittings;
    // Height mode 3 is the same for all entries, so base alone sets how high a fitting sits above
    // its floor. Model and properties arrive by value and are moved into the list.
    const auto add = [&](const QString& folder, const QString& file, int symbol, M3dModel model,
                         PartPropertiesRecord props, double base) {
        fittings.push_back({QStringLiteral("fit/") + folder, file, symbol, std::move(model), std::move(props), 3, base});
    };
    const QString door = QStringLiteral("ドア"), window = QStringLiteral("窓");
    // The left hand is added first. The flag also goes to properties as rightOfPair, which puts
    // the right file's name and number in the second fields.
    for (bool right : {false, true})
        add(QStringLiteral("ドア/開き戸/片開き"), right ? "DoorSingleR.M3D" : "DoorSingleL.M3D", 1, singleDoor(right),
            properties(door, right ? QStringLiteral("片開き戸 右吊") : QStringLiteral("片開き戸 左吊"),
                       right ? "KF-D0820R" : "KF-D0820L", 800, 2000, 68000, right),
            0);
    // A fitting without a hand leaves rightOfPair at false and so fills the first name and number,
    // like a left file.
    add(QStringLiteral("ドア/開き戸/両開き"), "DoorDouble.M3D", 2, doubleDoor(),
        properties(door, QStringLiteral("両開き戸"), "KF-D1620", 1600, 2000, 128000),
        0);
    for (bool right : {false, true})
        add(QStringLiteral("ドア/引戸/引違い"), right ? "DoorSlidingR.M3D" : "DoorSlidingL.M3D", 3, slidingDoor(right),
            properties(door, right ? QStringLiteral("引違い戸 右前") : QStringLiteral("引違い戸 左前"),
                       right ? "KF-S1620R" : "KF-S1620L", 1600, 2000, 96000, right),
            0);
    // A base of 900 and a height of 1100 bring the window's top to 2000, level with the doors.
    add(QStringLiteral("窓/引違い窓/腰窓"), "WindowSliding.M3D", 4, slidingWindow(),
        properties(window, QStringLiteral("引違い窓"), "KF-W1611", 1690, 1100, 54000),
        900);
    // The top of this window is at 1000 + 900 = 1900.
    for (bool right : {false, true})
        add(QStringLiteral("窓/開き窓/小窓"), right ? "WindowCasementR.M3D" : "WindowCasementL.M3D", 5, casementWindow(right),
            properties(window, right ? QStringLiteral("片開き窓 右吊") : QStringLiteral("片開き窓 左吊"),
                       right ? "KF-W0609R" : "KF-W0609L", 600, 900, 42000, right),
            1000);
    return fittings;
}

QByteArray fittingFile(const SampleFitting& fitting, const skSymbol& symbol, const QByteArray& thumbnail)
{
    PointF_t boundary[4];
    // Fills the four points from the model, so the definition block follows the model's own extent
    // and not the property record.
    definitionBoundary(fitting.model, boundary);
    BlockMap blocks;
    blocks[{-1, PartFileBlock::Definition}] = DefinitionBlock::Compose(boundary, fitting.heightMode, fitting.baseHeight);
    // The shapes are drawn for the width and depth in the properties; these have to match the
    // model, or symbol and model differ in size.
    blocks[{-1, PartFileBlock::PlanSymbol}] =
        symbolShapes(symbol, fitting.properties.width, fitting.properties.depth);
    blocks[{-1, PartFileBlock::Properties}] = ComposePropertiesBlock(fitting.properties);
    // The symbol goes in a second time as its own record, opening lines included, beside the
    // shapes fixed at this width. The cast is there because Serialize is not const, being shared
    // by storing and loading; here it stores.
    blocks[{-1, PartFileBlock::PlanSymbolRecord}] =
        StoreToBytes([&](CArchive& ar) { const_cast<skSymbol&>(symbol).Serialize(ar); });
    return writeModelFile(fitting.model, thumbnail, blocks);
}
