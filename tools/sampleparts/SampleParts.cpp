/*
 * Builds a fixed catalogue of furniture from boxes and prisms and writes single pieces of it to
 * disk as part files. A builder function such as Desk draws into a Furniture, sets its height,
 * areas, storage and texts, and ends with Finish, which measures the drawn outlines, moves the
 * piece to the origin and returns model and master together. Finish has to come last, since it
 * reads what the earlier calls left behind. writeSamplePart first saves the model with two blocks
 * and then lets the block writers work on the saved file by its path, so that order is fixed too.
 * Lengths are in millimetres; areas are converted to square metres and volumes to litres.
 */
#include "tools/sampleparts/SampleParts.h"

#include "core/skPrimitiveIDCreator.h"
#include "elements/polygon/skPolygon.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/text/CodePage.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace platform::m3d;

namespace {

// These colours go to Material() as its rgb argument. kGreyPanel is also the fill value of the
// plan symbol when Finish is asked for a filled one.
constexpr std::uint32_t kWhiteTop = 0xE8E4DA;
constexpr std::uint32_t kGreyPanel = 0xA8AAAD;
constexpr std::uint32_t kDarkFrame = 0x3C3F44;
constexpr std::uint32_t kWood = 0xB98A5B;
constexpr std::uint32_t kFabricBlue = 0x2E5C8A;
constexpr std::uint32_t kLeather = 0x6B4A35;
constexpr std::uint32_t kLeafGreen = 0x3F7F3A;
constexpr std::uint32_t kPot = 0x8C5A3C;
constexpr std::uint32_t kScreen = 0x1E2126;

// The plan rectangle of a box or the outline of a prism, as the plan symbol draws it.
using Outline = std::vector<skPoint>;

// Starts at (x1, y1) and does not repeat that corner at the end. AddOutline compares outlines
// point by point, so two boxes with the same footprint match because their corners come out in
// this same order.
Outline RectOutline(float x1, float y1, float x2, float y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// A regular polygon of n corners around (cx, cy), as a round top or pot is built.
std::vector<Vec2f> Circle(float cx, float cy, float r, int n = 24)
{
    // The points start at angle 0 and run counter-clockwise, which Prism relies on for outward
    // normals. With n = 12 the step is 30 degrees and the first point is (cx + r, cy). The first
    // point is not repeated; Prism closes the ring itself.
    std::vector<Vec2f> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({cx + r * float(std::cos(a)), cy + r * float(std::sin(a))});
    }
    return points;
}

// One part being built: its model with boxes and prisms, their plan outlines and the master's
// catalogue values.
class Furniture
{
public:
    // Every box and prism hangs below the root node "body", so Finish can move the whole piece
    // through one transform. A price of 0 leaves the price field of the model's attribute text
    // blank, while the master's Price gets "0".
    Furniture(const QString& name, const QString& number, int price, const QString& remarks)
        : m_model(samplePartModel(name, number, price ? QString::number(price) : QString(), remarks)),
          m_root(addNode(m_model, QStringLiteral("body"), -1, {})), m_master(std::make_shared<skPartMaster>())
    {
        m_master->Name1 = name;
        m_master->Number1 = number;
        m_master->Maker = QStringLiteral("Korvath");
        m_master->Price = QString::number(price);
        m_master->Remarks1 = remarks;
    }

    int Material(const QString& name, std::uint32_t rgb) { return addMaterial(m_model, name, rgb); }
    // lo is the lower and hi the upper corner. The plan takes just x and y, so boxes stacked above
    // one another on the same footprint add a single outline.
    void Box(const QString& name, Vec3f lo, Vec3f hi, int material)
    {
        addBox(m_model, name, m_root, lo, hi, material);
        AddOutline(RectOutline(lo.x, lo.y, hi.x, hi.y));
    }
    // A convex outline extruded from z0 to z1.
    void Prism(const QString& name, const std::vector<Vec2f>& outline, float z0, float z1, int material)
    {
        // The outline must be convex and counter-clockwise: the caps are split as fans and the
        // side normals are derived from the direction of the edges. The whole body becomes one
        // mesh with one material.
        Mesh mesh;
        mesh.material = material;
        const auto n = std::uint32_t(outline.size());
        // Gives a face its own vertices, so neighbouring faces keep separate normals and the edges
        // stay sharp. base is taken before the corners are added and turns the face's local corner
        // numbers into mesh indices.
        const auto addFace = [&](const std::vector<Vec3f>& corners, Vec3f normal) {
            const auto base = std::uint32_t(mesh.positions.size());
            for (const Vec3f& c : corners) {
                mesh.positions.push_back(c);
                mesh.normals.push_back(normal);
            }
            // A fan from the first corner: a face of k corners gives k - 2 triangles, so a side
            // gives 2 and a cap of 24 corners gives 22. Writing the test as i + 1 < size avoids
            // the unsigned wrap that size - 1 would have on an empty face.
            for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
                mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
        };
        // The bottom takes the corners in reverse, so that seen from below it winds
        // counter-clockwise just as the top does seen from above.
        std::vector<Vec3f> bottom, top;
        for (std::uint32_t i = 0; i < n; ++i) {
            top.push_back({outline[i].x, outline[i].y, z1});
            bottom.push_back({outline[n - 1 - i].x, outline[n - 1 - i].y, z0});
        }
        addFace(top, {0, 0, 1});
        addFace(bottom, {0, 0, -1});
        // The modulo joins the last corner to the first. For a counter-clockwise outline (dy, -dx)
        // points outward: an edge running along +x at the front has dx > 0 and dy = 0, which gives
        // the normal (0, -1, 0). Consecutive corners must differ, because the length is a divisor.
        for (std::uint32_t i = 0; i < n; ++i) {
            const Vec2f a = outline[i], b = outline[(i + 1) % n];
            const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
            addFace({{a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}}, {dy / length, -dx / length, 0});
        }
        // The mesh has to be in the model before its node is added, as the node refers to it by
        // the index size() - 1.
        m_model.meshes.push_back(std::move(mesh));
        addNode(m_model, name, m_root, {}, {int(m_model.meshes.size()) - 1});
        Outline plan;
        for (const Vec2f& p : outline)
            plan.emplace_back(p.x, p.y);
        AddOutline(plan);
    }

    // The catalogue's classes, colour, spec and size; the plan symbol from the outlines drawn.
    // A filled symbol is hatched solid (panels seen from above).
    SamplePart Finish(const QString& folder, const QString& file, const QString& class1, const QString& class2,
                      const QString& color, const QString& spec, bool filled = false)
    {
        // Changes the master in place and adds shapes to it, so it is to be called once for a
        // Furniture. WorkArea and MovableArea must have been called before, because their shapes
        // are moved along with the plan here.
        skPartMaster& m = *m_master;
        m.Class1 = class1;
        m.Class2 = class2;
        m.Color = color;
        m.Spec = spec;
        // The limits start inverted so that the first point replaces all four. At least one box or
        // prism must have been drawn, or there is nothing to measure. For the wagon the drawers
        // reach y = -15 and the body y = 580, so the result is 400 wide and 595 deep.
        skRect box(1e9, 1e9, -1e9, -1e9);
        for (const Outline& o : m_outlines)
            for (const skPoint& p : o)
                box = skRect(std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y));
        // The model and its plan start at the origin.
        m_model.nodes[std::size_t(m_root)].transform[12] = float(-box.x1);
        // Elements 12 and 13 of the root transform are its x and y translation. Heights are not
        // shifted, so builders draw with the floor at z = 0.
        m_model.nodes[std::size_t(m_root)].transform[13] = float(-box.y1);
        // The loop works on a copy of each outline; m_outlines keeps the coordinates as drawn.
        for (Outline o : m_outlines) {
            for (skPoint& p : o)
                p = skPoint(p.x - box.x1, p.y - box.y1);
            m.AddSymbol(new skPolygon(o, 1, 0, filled ? 1 : 0, filled ? kGreyPanel : 0));
        }
        m.MoveWorkAreaShapes(box.x1, box.y1);
        m.MoveMovableAreaShapes(box.x1, box.y1);
        m.PlanBox = skRect(0, 0, box.x2 - box.x1, box.y2 - box.y1);
        m.Width = box.x2 - box.x1;
        m.Depth = box.y2 - box.y1;
        // The height is what Height() was given, not a measurement of the boxes, so a builder that
        // leaves the call out gets 0 here and in SizeInfo.
        m.Height = m_height;
        m.SizeInfo = QStringLiteral("W%1×D%2×H%3").arg(m.Width).arg(m.Depth).arg(m.Height);
        // Square millimetres to square metres: a desk of 1200 by 700 gives 0.84. The bounding
        // rectangle counts in full, so the round table of diameter 1000 is entered with about 1
        // square metre rather than the area of its circle.
        m.SolidArea = m.Width * m.Depth / 1e6;
        m.AddSolidAreaShape(new skPolygon(RectOutline(0, 0, float(m.Width), float(m.Depth)), 0, 0, 0, 0));
        m.SetDataItem(QStringLiteral("MATERIAL"), 0, 0, m_remarks, 3);
        // The model is copied and the master shared, so both outlive the Furniture, and OnTop can
        // still change the master afterwards.
        return {folder, file, m_model, m_master};
    }

    // The space in front of the part (y below 0) a user works in.
    void WorkArea(double width, double depth)
    {
        // Uses the coordinates the piece is drawn in, before Finish shifts it: y = 0 is the front
        // edge of the body, even where drawers or doors reach further forward. A width of 1200
        // with a depth of 600 gives 0.72 square metres.
        m_master->AddWorkAreaShape(new skPolygon(RectOutline(0, float(-depth), float(width), 0), 0, 0, 0, 0));
        m_master->WorkArea = width * depth / 1e6;
    }
    // The floor a moving part (a chair, a door) sweeps around its plan.
    void MovableArea(double x1, double y1, double x2, double y2)
    {
        // The rectangle is given in drawing coordinates and its full size is counted, including
        // any part of the plan inside it. The swivel chair's (-100, -200) to (700, 700) is 800 by
        // 900, or 0.72 square metres.
        m_master->AddMovableAreaShape(
            new skPolygon(RectOutline(float(x1), float(y1), float(x2), float(y2)), 0, 0, 0, 0));
        m_master->MovableArea = (x2 - x1) * (y2 - y1) / 1e6;
    }
    // Storage volume in litres and filing length in metres.
    void Storage(double litres, double filingMetres)
    {
        // The litres are stored twice, as the master's own value and as a named value; the filing
        // length exists as a named value alone.
        m_master->AllowedStorage = litres;
        m_master->SetDataItem(QStringLiteral("STORAGE_SIZE_LITER"), 0, litres, QString(), 2);
        m_master->SetDataItem(QStringLiteral("STORAGE_SIZE_FM"), 0, filingMetres, QString(), 2);
    }
    void Height(float h) { m_height = h; }
    void Watt(double watt) { m_master->Watt = watt; }
    // This text ends up as the named value MATERIAL. It is separate from the remarks given to the
    // constructor, which go to Remarks1 and the model's attribute text.
    void Remarks(const QString& text) { m_remarks = text; }

private:
    void AddOutline(Outline outline)
    {
        // Exact comparison of the floats is enough because repeated footprints come from the same
        // expressions. The four-iterator form of std::equal also treats outlines of different
        // lengths as different. The five boards of a shelf thus leave one outline in the plan
        // symbol instead of five on top of each other.
        const auto same = [&](const Outline& other) {
            return std::equal(outline.begin(), outline.end(), other.begin(), other.end(),
                              [](const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; });
        };
        if (std::none_of(m_outlines.begin(), m_outlines.end(), same))
            m_outlines.push_back(std::move(outline));
    }

    M3dModel m_model;
    // The index of the root node in m_model. Members are initialised in the order of declaration,
    // and the constructor adds this node to m_model, so m_model has to stay declared before it.
    int m_root;
    std::shared_ptr<skPartMaster> m_master;
    // Distinct plan outlines in drawing coordinates; Finish takes both the size and the plan
    // symbol from them.
    std::vector<Outline> m_outlines;
    float m_height = 0;
    QString m_remarks;
};

const QString kParts = QStringLiteral("parts");
const QString kAccessory = QStringLiteral("acssry");
const QString kPartition = QStringLiteral("partition");

SamplePart Desk(float width, float depth, const QString& folder)
{
    // For 1200 by 700 the number becomes KD-1200700 and the price 30000 + 1200 * 15 = 48000. Both
    // sizes are part of the name, number and file name, which keeps desks of different depth
    // apart.
    Furniture f(QStringLiteral("平机 W%1×D%2").arg(width).arg(depth), QStringLiteral("KD-%1%2").arg(width).arg(depth),
                int(30000 + width * 15), QStringLiteral("天板メラミン"));
    const int top = f.Material(QStringLiteral("top"), kWhiteTop);
    const int frame = f.Material(QStringLiteral("frame"), kGreyPanel);
    // The panels end at 675, where the 25 thick top begins, and stay inside its edges, so the top
    // alone decides the measured width and depth.
    f.Box(QStringLiteral("top"), {0, 0, 675}, {width, depth, 700}, top);
    f.Box(QStringLiteral("leftPanel"), {20, 30, 0}, {50, depth - 30, 675}, frame);
    f.Box(QStringLiteral("rightPanel"), {width - 50, 30, 0}, {width - 20, depth - 30, 675}, frame);
    f.Box(QStringLiteral("modesty"), {50, depth - 100, 300}, {width - 50, depth - 85, 675}, frame);
    f.Height(700);
    f.Remarks(QStringLiteral("メラミン"));
    f.WorkArea(width, 600);
    return f.Finish(folder, QStringLiteral("Desk%1x%2.m3d").arg(width).arg(depth), QStringLiteral("デスク"),
                    QStringLiteral("平机"), QStringLiteral("ホワイト"), QStringLiteral("パネル脚"));
}

SamplePart Wagon()
{
    Furniture f(QStringLiteral("3段ワゴン"), QStringLiteral("KW-0403"), 32000, QStringLiteral("鍵付き"));
    const int body = f.Material(QStringLiteral("body"), kGreyPanel);
    const int front = f.Material(QStringLiteral("front"), kWhiteTop);
    f.Box(QStringLiteral("body"), {0, 0, 30}, {400, 580, 600}, body);
    // Drawers are 175 high at a pitch of 185, which leaves gaps of 10; the last one spans 410 to
    // 585, below the body's top at 600. They stand 15 in front of the body, so the measured depth
    // is 595 rather than 580.
    for (int i = 0; i < 3; ++i)
        f.Box(QStringLiteral("drawer%1").arg(i + 1), {5, -15, 40 + i * 185.0f}, {395, 0, 215 + i * 185.0f}, front);
    f.Height(600);
    f.Remarks(QStringLiteral("スチール"));
    f.Storage(95, 1.1);
    f.WorkArea(400, 450);
    return f.Finish(QStringLiteral("parts/デスク/脇机/ワゴン"), QStringLiteral("Wagon3.m3d"), QStringLiteral("デスク"),
                    QStringLiteral("脇机"), QStringLiteral("グレー"), QStringLiteral("3段"));
}

SamplePart Chair(bool arms)
{
    Furniture f(arms ? QStringLiteral("回転椅子 肘付") : QStringLiteral("回転椅子"), arms ? "KC-110" : "KC-100",
                arms ? 34000 : 28000, arms ? QStringLiteral("肘付き") : QStringLiteral("肘なし"));
    const int fabric = f.Material(QStringLiteral("fabric"), kFabricBlue);
    const int frame = f.Material(QStringLiteral("frame"), kDarkFrame);
    f.Box(QStringLiteral("baseX"), {0, 260, 0}, {600, 340, 40}, frame);
    f.Box(QStringLiteral("baseY"), {260, 0, 0}, {340, 600, 40}, frame);
    f.Box(QStringLiteral("column"), {280, 280, 40}, {320, 320, 400}, frame);
    f.Box(QStringLiteral("seat"), {80, 80, 400}, {520, 500, 470}, fabric);
    f.Box(QStringLiteral("back"), {90, 500, 470}, {510, 560, 950}, fabric);
    // The arms cover x from 50 to 90 and from 510 to 550, inside the 600 by 600 base cross, so
    // both variants have the same size and movable area.
    if (arms)
        for (float x : {50.0f, 510.0f})
            f.Box(QStringLiteral("arm"), {x, 150, 600}, {x + 40, 450, 630}, frame);
    f.Height(950);
    f.Remarks(QStringLiteral("布張り"));
    f.MovableArea(-100, -200, 700, 700);
    return f.Finish(QStringLiteral("parts/チェア/事務用/回転椅子"), arms ? "ChairArm.m3d" : "Chair.m3d",
                    QStringLiteral("チェア"), QStringLiteral("事務用"), QStringLiteral("ブルー"), QString());
}

SamplePart StackingChair()
{
    Furniture f(QStringLiteral("スタッキングチェア"), QStringLiteral("KC-200"), 12000, QStringLiteral("樹脂"));
    const int shell = f.Material(QStringLiteral("shell"), kWhiteTop);
    const int leg = f.Material(QStringLiteral("leg"), kDarkFrame);
    // Four legs, one for each pairing of the two positions. The smallest x and y of the whole
    // chair are 20, from the seat, so Finish moves it by -20 both ways and measures 450 by 470.
    for (float x : {30.0f, 440.0f})
        for (float y : {30.0f, 440.0f})
            f.Box(QStringLiteral("leg"), {x, y, 0}, {x + 20, y + 20, 430}, leg);
    f.Box(QStringLiteral("seat"), {20, 20, 430}, {470, 470, 450}, shell);
    f.Box(QStringLiteral("back"), {20, 470, 450}, {470, 490, 800}, shell);
    f.Height(800);
    f.Remarks(QStringLiteral("ポリプロピレン"));
    f.MovableArea(-50, -200, 540, 540);
    return f.Finish(QStringLiteral("parts/チェア/会議用/スタッキング"), QStringLiteral("ChairStacking.m3d"),
                    QStringLiteral("チェア"), QStringLiteral("会議用"), QStringLiteral("ホワイト"), QString());
}

SamplePart MeetingTable(float width)
{
    Furniture f(QStringLiteral("会議テーブル W%1×D900").arg(width), QStringLiteral("KT-%1").arg(width),
                int(40000 + width * 20), QStringLiteral("天板木目"));
    const int top = f.Material(QStringLiteral("top"), kWood);
    const int leg = f.Material(QStringLiteral("leg"), kDarkFrame);
    f.Box(QStringLiteral("top"), {0, 0, 695}, {width, 900, 720}, top);
    // Leaves the same margin of 60 at both ends: at a width of 1800 the two boxes span 60 to 120
    // and 1680 to 1740.
    for (float x : {60.0f, width - 120})
        f.Box(QStringLiteral("leg"), {x, 100, 0}, {x + 60, 800, 695}, leg);
    f.Height(720);
    f.Remarks(QStringLiteral("木目"));
    f.WorkArea(width, 700);
    return f.Finish(QStringLiteral("parts/テーブル/会議用/角型"), QStringLiteral("Table%1.m3d").arg(width),
                    QStringLiteral("テーブル"), QStringLiteral("会議用"), QStringLiteral("ナチュラル"),
                    QStringLiteral("4本脚"));
}

SamplePart RoundTable(float diameter)
{
    Furniture f(QStringLiteral("丸テーブル φ%1").arg(diameter), QStringLiteral("KT-R%1").arg(diameter),
                int(30000 + diameter * 20), QStringLiteral("天板木目"));
    const int top = f.Material(QStringLiteral("top"), kWood);
    const int leg = f.Material(QStringLiteral("leg"), kDarkFrame);
    // The three prisms share the centre (r, r), which puts the top's smallest x and y at about 0.
    // They meet at heights 20 and 695, and their circles appear as three concentric outlines in
    // the plan. The foot's radius of 280 must stay below r for the top to decide the size.
    const float r = diameter / 2;
    f.Prism(QStringLiteral("top"), Circle(r, r, r), 695, 720, top);
    f.Prism(QStringLiteral("column"), Circle(r, r, 40, 12), 20, 695, leg);
    f.Prism(QStringLiteral("foot"), Circle(r, r, 280, 12), 0, 20, leg);
    f.Height(720);
    f.Remarks(QStringLiteral("木目"));
    return f.Finish(QStringLiteral("parts/テーブル/会議用/丸型"), QStringLiteral("TableRound%1.m3d").arg(diameter),
                    QStringLiteral("テーブル"), QStringLiteral("会議用"), QStringLiteral("ナチュラル"),
                    QStringLiteral("1本脚"));
}

SamplePart Cabinet(float height)
{
    // The height enters the number in hundreds: 1800 gives KS-0918 and 1100 gives KS-0911. Heights
    // within the same hundred would share a number and a file name.
    Furniture f(QStringLiteral("両開き書庫 H%1").arg(height), QStringLiteral("KS-09%1").arg(int(height / 100)),
                int(20000 + height * 30), QStringLiteral("鍵付き"));
    const int body = f.Material(QStringLiteral("body"), kGreyPanel);
    const int front = f.Material(QStringLiteral("door"), kWhiteTop);
    const int handle = f.Material(QStringLiteral("handle"), kDarkFrame);
    f.Box(QStringLiteral("body"), {0, 0, 0}, {900, 450, height}, body);
    // The doors leave a gap of 6 in the middle, from 447 to 453. The handles are 150 tall, centred
    // on the height, and reach y = -35, which makes the measured depth 485 instead of the body's
    // 450.
    f.Box(QStringLiteral("leftDoor"), {5, -15, 60}, {447, 0, height - 5}, front);
    f.Box(QStringLiteral("rightDoor"), {453, -15, 60}, {895, 0, height - 5}, front);
    f.Box(QStringLiteral("leftHandle"), {420, -35, height / 2 - 75}, {435, -15, height / 2 + 75}, handle);
    f.Box(QStringLiteral("rightHandle"), {465, -35, height / 2 - 75}, {480, -15, height / 2 + 75}, handle);
    f.Height(height);
    f.Remarks(QStringLiteral("スチール"));
    // Inner width and depth are in metres; the height goes from millimetres to metres by / 1000
    // and the cubic metres to litres by * 1000. A height of 1800 gives 0.86 * 0.42 * 1720 =
    // 621.26, stored as 621.
    const double litres = 0.86 * 0.42 * (height - 80) / 1000 * 1000;
    // Counts one level of 0.88 metres for every 400 of height, fractions included, and rounds to
    // one decimal: 1800 gives 4.5 * 0.88 = 3.96, stored as 4.0, and 1100 gives 2.42, stored as
    // 2.4.
    f.Storage(std::round(litres), std::round(height / 400 * 0.88 * 10) / 10);
    f.WorkArea(900, 450);
    f.MovableArea(0, -450, 900, 0);
    return f.Finish(QStringLiteral("parts/収納/書庫/両開き"), QStringLiteral("Cabinet09%1.m3d").arg(int(height / 100)),
                    QStringLiteral("収納"), QStringLiteral("書庫"), QStringLiteral("ホワイトグレー"),
                    QStringLiteral("スチール"));
}

SamplePart DrawerCabinet()
{
    Furniture f(QStringLiteral("4段引出し書庫"), QStringLiteral("KS-D4"), 68000, QStringLiteral("A4横"));
    const int body = f.Material(QStringLiteral("body"), kGreyPanel);
    const int front = f.Material(QStringLiteral("front"), kWhiteTop);
    f.Box(QStringLiteral("body"), {0, 0, 0}, {500, 620, 1340}, body);
    // Fronts are 315 high at a pitch of 325; the fourth spans 1015 to 1330, 10 below the top of
    // the body.
    for (int i = 0; i < 4; ++i)
        f.Box(QStringLiteral("drawer%1").arg(i + 1), {5, -15, 40 + i * 325.0f}, {495, 0, 355 + i * 325.0f}, front);
    f.Height(1340);
    f.Remarks(QStringLiteral("スチール"));
    f.Storage(330, 2.2);
    f.WorkArea(500, 700);
    return f.Finish(QStringLiteral("parts/収納/書庫/引出し"), QStringLiteral("DrawerCabinet4.m3d"),
                    QStringLiteral("収納"), QStringLiteral("書庫"), QStringLiteral("ホワイトグレー"),
                    QStringLiteral("4段"));
}

SamplePart Shelf(float width, int boards)
{
    // The lowest board's upper face is at 40 and the others follow at a pitch of 430; the sides
    // rise 20 above the top board. Five boards give 40 + 4 * 430 + 20 = 1780 and three give 920.
    // The loop below has to use the same 40 and 430.
    const float height = 40.0f + float(boards - 1) * 430.0f + 20;
    Furniture f(QStringLiteral("オープン棚 W%1 %2段").arg(width).arg(boards),
                QStringLiteral("KB-%1-%2").arg(width).arg(boards), int(15000 + width * 10 + boards * 2000),
                QStringLiteral("棚板%1段").arg(boards));
    const int wood = f.Material(QStringLiteral("wood"), kWood);
    f.Box(QStringLiteral("leftSide"), {0, 0, 0}, {20, 350, height}, wood);
    f.Box(QStringLiteral("rightSide"), {width - 20, 0, 0}, {width, 350, height}, wood);
    f.Box(QStringLiteral("back"), {20, 340, 0}, {width - 20, 350, height}, wood);
    for (int i = 0; i < boards; ++i) {
        // z is the upper face of the board, which is 20 thick and hangs below it.
        const float z = 40.0f + float(i) * 430.0f;
        f.Box(QStringLiteral("board%1").arg(i + 1), {20, 0, z - 20}, {width - 20, 340, z}, wood);
    }
    f.Height(height);
    f.Remarks(QStringLiteral("木製"));
    // Cubic millimetres / 1e6 are litres: 900 wide with five boards gives 860 * 340 * 1740 / 1e6 =
    // 508.8, stored as 509. The filing length counts the spaces between boards, so the top board
    // adds none: 0.86 * 4 = 3.44, stored as 3.4 metres.
    f.Storage(std::round((width - 40) * 340 * (height - 40) / 1e6), std::round((width - 40) / 1000 * (boards - 1) * 10) / 10);
    f.WorkArea(width, 450);
    return f.Finish(QStringLiteral("parts/収納/棚/オープン"), QStringLiteral("Shelf%1x%2.m3d").arg(width).arg(boards),
                    QStringLiteral("収納"), QStringLiteral("棚"), QStringLiteral("ナチュラル"),
                    QStringLiteral("%1段").arg(boards));
}

SamplePart Locker(int doors)
{
    const float width = 900, height = 1790;
    Furniture f(QStringLiteral("%1人用ロッカー").arg(doors), QStringLiteral("KL-09%1").arg(doors),
                40000 + doors * 6000, QStringLiteral("シリンダー錠"));
    const int body = f.Material(QStringLiteral("body"), kGreyPanel);
    const int front = f.Material(QStringLiteral("door"), kWhiteTop);
    f.Box(QStringLiteral("body"), {0, 0, 0}, {width, 515, height}, body);
    // One door fills the front, other counts are laid out in three columns. The division is an
    // integer one, so such a count must be a multiple of 3 to get that many doors: 3 gives one row
    // and 6 gives two.
    const int columns = doors == 1 ? 1 : 3, rows = doors / columns;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // The front is split into equal cells, and a door is 5 smaller than its cell to leave
            // a gap. With three columns a cell is 890 / 3 = 296.67 wide and the doors start at 5,
            // 301.67 and 598.33. With two rows a cell is 867.5 high and the doors start at 50 and
            // 917.5. The float operands keep the divisions from truncating.
            const float x = 5 + c * (width - 10) / columns, z = 50 + r * (height - 55) / rows;
            f.Box(QStringLiteral("door"), {x, -15, z}, {x + (width - 10) / columns - 5, 0, z + (height - 55) / rows - 5},
                  front);
        }
    f.Height(height);
    f.Remarks(QStringLiteral("スチール"));
    // The volume comes from fixed inner sizes, 748 litres, and does not depend on the number of
    // doors, as the body is the same. The filing length is entered as 0.
    f.Storage(std::round(0.88 * 0.5 * 1.7 * 1000), 0);
    f.MovableArea(0, -450, width, 0);
    return f.Finish(QStringLiteral("parts/収納/ロッカー/個人用"), QStringLiteral("Locker%1.m3d").arg(doors),
                    QStringLiteral("収納"), QStringLiteral("ロッカー"), QStringLiteral("ホワイトグレー"),
                    QStringLiteral("%1人用").arg(doors));
}

SamplePart Sofa(int seats)
{
    // 600 for a seat plus 100 for each of the two arms: one seat gives 800, two give 1400.
    const float width = 200 + seats * 600.0f;
    Furniture f(seats == 1 ? QStringLiteral("1人掛けソファ") : QStringLiteral("%1人掛けソファ").arg(seats),
                QStringLiteral("KF-S%1").arg(seats), 60000 + seats * 40000, QStringLiteral("本革"));
    const int leather = f.Material(QStringLiteral("leather"), kLeather);
    const int leg = f.Material(QStringLiteral("leg"), kDarkFrame);
    f.Box(QStringLiteral("base"), {0, 0, 80}, {width, 800, 420}, leather);
    f.Box(QStringLiteral("back"), {0, 600, 420}, {width, 800, 780}, leather);
    f.Box(QStringLiteral("armLeft"), {0, 0, 420}, {100, 600, 600}, leather);
    f.Box(QStringLiteral("armRight"), {width - 100, 0, 420}, {width, 600, 600}, leather);
    // Both legs are 40 wide and end 20 inside the sofa's ends.
    for (float x : {20.0f, width - 60})
        f.Box(QStringLiteral("leg"), {x, 20, 0}, {x + 40, 780, 80}, leg);
    f.Height(780);
    f.Remarks(QStringLiteral("本革"));
    f.WorkArea(width, 500);
    return f.Finish(QStringLiteral("parts/ソファ/応接/ソファ"), QStringLiteral("Sofa%1.m3d").arg(seats),
                    QStringLiteral("ソファ"), QStringLiteral("応接"), QStringLiteral("ブラウン"),
                    QStringLiteral("%1P").arg(seats));
}

SamplePart Plant(float height)
{
    // The side of 1000 on which the height falls picks name, number, radius and file name. Two
    // heights on the same side would therefore get the same file name in the same folder.
    const bool large = height > 1000;
    Furniture f(large ? QStringLiteral("観葉植物 大") : QStringLiteral("観葉植物 小"), large ? "KG-L" : "KG-S", 0,
                QStringLiteral("フェイク"));
    const int pot = f.Material(QStringLiteral("pot"), kPot);
    const int leaves = f.Material(QStringLiteral("leaves"), kLeafGreen);
    const float r = large ? 200 : 120;
    f.Prism(QStringLiteral("pot"), Circle(r, r, r * 0.7f, 12), 0, height * 0.25f, pot);
    // Ten corners reach the full radius along x but not along y, where the furthest corner is at
    // sin 72° = 0.951 of it. With r = 200 the measured plan is 400 wide and about 380 deep, and
    // Finish moves it by about -9.8 in y.
    f.Prism(QStringLiteral("leaves"), Circle(r, r, r, 10), height * 0.25f, height, leaves);
    f.Height(height);
    f.Remarks(QStringLiteral("人工植物"));
    return f.Finish(QStringLiteral("acssry/グリーン/観葉植物/床置き"),
                    large ? QStringLiteral("PlantLarge.m3d") : QStringLiteral("PlantSmall.m3d"),
                    QStringLiteral("グリーン"), QStringLiteral("観葉植物"), QStringLiteral("グリーン"),
                    QStringLiteral("H%1").arg(height));
}

SamplePart Copier()
{
    Furniture f(QStringLiteral("複合機"), QStringLiteral("KM-C50"), 480000, QStringLiteral("A3カラー"));
    const int body = f.Material(QStringLiteral("body"), kWhiteTop);
    const int dark = f.Material(QStringLiteral("panel"), kDarkFrame);
    // The scanner is 80 shallower than the base, so the plan shows two rectangles besides the
    // panel. The panel reaches y = -60, which makes the measured depth 740.
    f.Box(QStringLiteral("base"), {0, 0, 0}, {620, 680, 700}, body);
    f.Box(QStringLiteral("scanner"), {0, 0, 700}, {620, 600, 1150}, body);
    f.Box(QStringLiteral("panel"), {150, -60, 980}, {470, 0, 1080}, dark);
    f.Height(1150);
    f.Remarks(QStringLiteral("A3カラー"));
    f.WorkArea(620, 800);
    f.Watt(1500);
    return f.Finish(QStringLiteral("acssry/OA機器/複合機/床置き"), QStringLiteral("Copier.m3d"),
                    QStringLiteral("OA機器"), QStringLiteral("複合機"), QStringLiteral("ホワイト"),
                    QStringLiteral("50枚/分"));
}

// A desktop machine stands on what it is set on ("上に乗せる"): a desk, a wagon, the floor.
SamplePart OnTop(SamplePart part)
{
    // The master is shared, so this changes the object Finish returned, not a copy.
    // writeSamplePart passes the value into the definition block.
    part.master->PlacementKind = 1;
    return part;
}

SamplePart Printer()
{
    Furniture f(QStringLiteral("レーザープリンタ"), QStringLiteral("KM-P30"), 98000, QStringLiteral("A4モノクロ"));
    const int body = f.Material(QStringLiteral("body"), kWhiteTop);
    const int tray = f.Material(QStringLiteral("tray"), kGreyPanel);
    // The tray reaches 120 in front of the body and counts as part of the size, so the depth is
    // 570.
    f.Box(QStringLiteral("body"), {0, 0, 0}, {420, 450, 380}, body);
    f.Box(QStringLiteral("tray"), {60, -120, 80}, {360, 0, 100}, tray);
    f.Height(380);
    f.Remarks(QStringLiteral("A4モノクロ"));
    f.Watt(800);
    return OnTop(f.Finish(QStringLiteral("acssry/OA機器/プリンタ/卓上"), QStringLiteral("Printer.m3d"),
                          QStringLiteral("OA機器"), QStringLiteral("プリンタ"), QStringLiteral("ホワイト"),
                          QStringLiteral("30枚/分")));
}

SamplePart Computer()
{
    Furniture f(QStringLiteral("デスクトップPC"), QStringLiteral("KM-PC1"), 150000, QStringLiteral("モニタ付き"));
    const int dark = f.Material(QStringLiteral("case"), kDarkFrame);
    const int screen = f.Material(QStringLiteral("screen"), kScreen);
    // The monitor sets the width of 600. The depth of 450 runs from the keyboard's front at -150
    // to the back of the stand at 300.
    f.Box(QStringLiteral("stand"), {180, 100, 0}, {420, 300, 20}, dark);
    f.Box(QStringLiteral("neck"), {280, 230, 20}, {320, 260, 150}, dark);
    f.Box(QStringLiteral("monitor"), {0, 200, 150}, {600, 240, 500}, screen);
    f.Box(QStringLiteral("keyboard"), {130, -150, 0}, {570, 0, 25}, dark);
    f.Height(500);
    f.Remarks(QStringLiteral("24型モニタ"));
    f.Watt(250);
    return OnTop(f.Finish(QStringLiteral("acssry/OA機器/パソコン/卓上"), QStringLiteral("Computer.m3d"),
                          QStringLiteral("OA機器"), QStringLiteral("パソコン"), QStringLiteral("ブラック"),
                          QStringLiteral("24型")));
}

SamplePart Shredder()
{
    Furniture f(QStringLiteral("シュレッダー"), QStringLiteral("KM-SH20"), 45000, QStringLiteral("クロスカット"));
    const int body = f.Material(QStringLiteral("body"), kGreyPanel);
    const int top = f.Material(QStringLiteral("top"), kDarkFrame);
    // Bin and head have the same footprint, so the plan symbol gets one rectangle.
    f.Box(QStringLiteral("bin"), {0, 0, 0}, {400, 300, 560}, body);
    f.Box(QStringLiteral("head"), {0, 0, 560}, {400, 300, 650}, top);
    f.Height(650);
    f.Remarks(QStringLiteral("クロスカット"));
    f.Watt(300);
    f.Storage(30, 0);
    return f.Finish(QStringLiteral("acssry/OA機器/シュレッダー/床置き"), QStringLiteral("Shredder.m3d"),
                    QStringLiteral("OA機器"), QStringLiteral("シュレッダー"), QStringLiteral("グレー"),
                    QStringLiteral("30L"));
}

SamplePart Partition(float width, float height)
{
    // The number holds both sizes in hundreds: 900 by 1600 gives KP-916 and a price of 18000 + 900
    // * 15 = 31500.
    Furniture f(QStringLiteral("パーティション W%1×H%2").arg(width).arg(height),
                QStringLiteral("KP-%1%2").arg(int(width / 100)).arg(int(height / 100)), int(18000 + width * 15),
                QStringLiteral("布張り"));
    const int fabric = f.Material(QStringLiteral("fabric"), kGreyPanel);
    const int frame = f.Material(QStringLiteral("frame"), kDarkFrame);
    f.Box(QStringLiteral("panel"), {30, 5, 30}, {width - 30, 45, height - 30}, fabric);
    f.Box(QStringLiteral("frameLeft"), {0, 0, 0}, {30, 50, height}, frame);
    f.Box(QStringLiteral("frameRight"), {width - 30, 0, 0}, {width, 50, height}, frame);
    f.Box(QStringLiteral("frameTop"), {30, 0, height - 30}, {width - 30, 50, height}, frame);
    f.Height(height);
    f.Remarks(QStringLiteral("布張り"));
    // The folder is named after the height, so panels of 1600 and 1200 land in separate folders.
    // The final true asks for the filled plan symbol.
    return f.Finish(QStringLiteral("partition/パネル/布張り/H%1").arg(height),
                    QStringLiteral("Partition%1x%2.m3d").arg(width).arg(height), QStringLiteral("間仕切り"),
                    QStringLiteral("パネル"), QStringLiteral("グレー"), QStringLiteral("布張り"), true);
}

// The document and application the drawing objects of the area blocks store themselves under,
// installed while a part is written when the program has none.
class WritingDocument : public IModelDocument, public IModelApplication
{
public:
    // m_installed remembers whether this object took the place. An application that is already set
    // stays in use, and the destructor then leaves it alone.
    WritingDocument() : m_installed(!ModelServices::Application())
    {
        if (m_installed)
            ModelServices::SetApplication(this);
    }
    ~WritingDocument() override
    {
        if (m_installed)
            ModelServices::SetApplication(nullptr);
    }
    // A copy would carry m_installed along, and the first of the two to be destroyed would remove
    // the application while the other still counts on it.
    WritingDocument(const WritingDocument&) = delete;
    WritingDocument& operator=(const WritingDocument&) = delete;

    // There are no layers here; callers get null for whatever number they ask.
    skLayer* GetLayer(int) const override { return nullptr; }
    bool IsCategoryVisible(std::int32_t) const override { return true; }
    std::int32_t GetSaveFormatSelector() const override { return m_selector; }
    void SetSaveFormatSelector(std::int32_t selector) override { m_selector = selector; }
    // The creator belongs to this object, so numbering does not carry over from one
    // WritingDocument to the next.
    skPrimitiveIDCreator& GetIDCreator() override { return m_ids; }
    std::int32_t GetCurrentLayer() const override { return 0; }
    void RefreshViews() override {}
    // The object is its own document. The interface wants a non-const pointer from a const method,
    // hence the cast.
    IModelDocument* GetDocument() const override { return const_cast<WritingDocument*>(this); }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15; }

private:
    bool m_installed;
    std::int32_t m_selector = SaveFormatCurrent;
    skPrimitiveIDCreator m_ids;
};

} // namespace

QString seriesName(const QString& number)
{
    // Takes the first dash, so KB-900-5 gives the series of KB. Testing for > 0 rather than >= 0
    // also gives an empty text for a number that starts with a dash.
    const qsizetype dash = number.indexOf(u'-');
    return dash > 0 ? number.left(dash) + QStringLiteral("シリーズ") : QString();
}

M3dModel samplePartModel(const QString& name, const QString& number, const QString& price, const QString& remarks)
{
    M3dModel m;
    m.name = platform::text::toAnsi(seriesName(number));
    m.attribute = attributeText(name, number, price, remarks);
    m.maker = platform::text::toAnsi(QStringLiteral("Korvath"));
    m.unitCode = 0; // millimetres
    return m;
}

QByteArray attributeText(const QString& name, const QString& number, const QString& price, const QString& remarks)
{
    // The true argument cuts longer texts, so a long name cannot push the later fields out of
    // place: number starts at character 48, price at 96 and remarks at 112. The widths are counted
    // before the conversion, in characters and not in bytes. The remarks are appended without
    // padding.
    const QString text = name.leftJustified(48, ' ', true) + number.leftJustified(48, ' ', true)
        + price.leftJustified(16, ' ', true) + remarks;
    return platform::text::toAnsi(text);
}

std::vector<SamplePart> sampleParts()
{
    // The result keeps the order of the calls below.
    std::vector<SamplePart> parts;
    // The folder names the depth, so the depth argument and the folder text have to be changed
    // together.
    for (float width : {1000.0f, 1200.0f, 1400.0f})
        parts.push_back(Desk(width, 700, QStringLiteral("parts/デスク/平机/奥行700")));
    for (float width : {1400.0f, 1600.0f})
        parts.push_back(Desk(width, 800, QStringLiteral("parts/デスク/平机/奥行800")));
    parts.push_back(Wagon());
    parts.push_back(Chair(false));
    parts.push_back(Chair(true));
    parts.push_back(StackingChair());
    for (float width : {1800.0f, 2400.0f})
        parts.push_back(MeetingTable(width));
    parts.push_back(RoundTable(1000));
    for (float height : {1100.0f, 1800.0f})
        parts.push_back(Cabinet(height));
    parts.push_back(DrawerCabinet());
    parts.push_back(Shelf(900, 5));
    parts.push_back(Shelf(900, 3));
    for (int doors : {1, 3, 6})
        parts.push_back(Locker(doors));
    parts.push_back(Sofa(1));
    parts.push_back(Sofa(2));
    parts.push_back(Plant(1600));
    parts.push_back(Plant(600));
    parts.push_back(Copier());
    parts.push_back(Shredder());
    parts.push_back(Printer());
    parts.push_back(Computer());
    for (float width : {900.0f, 1200.0f})
        parts.push_back(Partition(width, 1600));
    parts.push_back(Partition(1200, 1200));
    return parts;
}

std::vector<SampleCaption> sampleCaptions(const std::vector<QString>& folders)
{
    std::vector<SampleCaption> captions;
    // Used just for the lookup; the captions vector keeps the order in which the folders were
    // first met.
    QSet<QString> captioned;
    for (const QString& folder : folders) {
        const QStringList names = folder.split(u'/');
        // The first name is the category folder, which the layer names.
        for (qsizetype level = 1; level < names.size(); ++level) {
            // Joins the names up to and including this level. "parts/デスク/平机/奥行700" yields three
            // captions, the shortest path first; a following "parts/デスク/平机/奥行800" adds one more,
            // as its parents are already in the set. A folder with a single name yields none.
            const QString path = names.mid(0, level + 1).join(u'/');
            if (!captioned.contains(path)) {
                captioned.insert(path);
                captions.push_back({path, names[level]});
            }
        }
    }
    return captions;
}

void definitionBoundary(const M3dModel& model, PointF_t boundary[4])
{
    // The model is written to memory and read back through the API, so the boundary is measured on
    // the file form of the model and no file on disk is needed.
    const QByteArray file = writeModelFile(model);
    quint32 p = 0;
    // Sets p to where the model data begins behind the thumbnail section; the API is given the
    // bytes from there on.
    thumbnailSize(file, p);
    CCWSDKApi api;
    const int parts = api.Mmi_CreateChildParts(0);
    api.Mmi_LoadFileFromMemory(parts, file.mid(p), nullptr, 0, nullptr);
    api.Mmi_GetPartsDefBoundary(parts, &boundary[0], &boundary[1], &boundary[2], &boundary[3]);
}

bool writeSamplePart(const SamplePart& part, const QString& path, const QByteArray& thumbnail, QString& error)
{
    // Must exist before the blocks are composed and stay until the last writer has run, because
    // the drawing objects look for an application while they store themselves.
    WritingDocument document;
    skPartMaster& m = *part.master;
    PointF_t boundary[4];
    definitionBoundary(part.model, boundary);
    BlockMap blocks;
    blocks[{-1, PartFileBlock::Definition}] = DefinitionBlock::Compose(boundary, m.PlacementKind, m.PlacementHeight);
    blocks[{-1, PartFileBlock::PlanSymbol}] = ComposeSymbolBlock(m.Width, m.Depth, m.Symbols);
    // The file has to be on disk first: the writers below take its path and add their blocks to
    // it. If saving fails, none of them runs and error holds the reason given by saveFileSafely.
    if (!saveFileSafely(path, writeModelFile(part.model, thumbnail, blocks), &error))
        return false;
    // The writers run here, in the order listed, while the array is being filled. A failing one
    // does not keep the later ones from running. An area without shapes counts as success with 0,
    // and its block is not written.
    const struct
    {
        const char* block;
        int result;
    } steps[] = {
        {"properties", WritePartPropertiesBlock(m, path)},
        {"size", WritePartSizeBlock(m, path)},
        {"named values", WritePartDataBlock(path, m)},
        {"solid area", m.SolidAreaShapes.IsEmpty() ? 0 : WritePartSolidAreaBlock(path, m)},
        {"work area", m.WorkAreaShapes.IsEmpty() ? 0 : WritePartWorkAreaBlock(path, m)},
        {"movable area", m.MovableAreaShapes.IsEmpty() ? 0 : WritePartMovableAreaBlock(path, m)},
    };
    // Reports the first step with a nonzero result, naming the block and the code. The file at
    // path is left as it is at that point.
    for (const auto& step : steps)
        if (step.result) {
            error = QStringLiteral("the %1 block cannot be written (%2)").arg(QLatin1String(step.block)).arg(step.result);
            return false;
        }
    return true;
}
