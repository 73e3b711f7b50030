// The part in the 3D window: an instance of its master's model stretched to
// the part's plan box and height, and the translucent footprint on the floor
// under it. The master's model is loaded once from its bytes and duplicated
// for every further part of that master.
#include "parts/part/PartModelLights.h"
#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"

#include "core/LayerNumbers.h"
#include "core/ModelServices.h"
#include "elements/engine/ElementEngine.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMaster.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

using Handle = platform::engine3d::Handle;
using Vec3f = platform::engine3d::Vec3f;

// Placement kinds that get no footprint: hung from the ceiling, asked.
constexpr std::int32_t kHangFromCeiling = 2;
constexpr std::int32_t kAskHeight = 4;
constexpr std::int32_t kPlaceAtBaseHeight = 0;
// Parts on this layer stand on nothing.
// Footprint colours: red in the highest byte, alpha in the lowest.
constexpr std::uint32_t kShadow = 56;
// With zero alpha a vertex is fully transparent, so a face running from a shadow vertex to a clear
// one fades out.
constexpr std::uint32_t kClear = 0;
// The frame is black like the area shadows: a grey one would lighten a floor darker than itself.
constexpr std::uint32_t kFrameShadow = 63u;
constexpr int kPositions = 1;
constexpr std::size_t kMaxIndexedVertices = 65536;
constexpr int kColors = 4;
// The frame's inset and the length of its segments.
constexpr double kFrameInset = 80.0;
constexpr double kFrameSegment = 200.0;
// A side of the frame has at most this many teeth (a part kilometres long gets longer ones): the
// frame's vertices then stay well within the 16-bit indexes of its faces.
constexpr int kMostTeeth = 4000;

void log(const QString& line)
{
    if (IPartApplication* application = PartServices::Application())
        application->WriteLog(line);
}

bool refused(int mesh) { return mesh == -2 || mesh == -1401; }

// One footprint mesh: its vertices with their colours and its faces.
struct MeshBuilder
{
    // Positions and colours grow in step, one colour for each vertex. The faces hold indexes into
    // both.
    std::vector<Vec3f> positions;
    std::vector<std::uint32_t> colors;
    std::vector<std::vector<std::uint16_t>> faces;

    // Scales x and y from plan units by f but takes z as already scaled, so callers multiply the
    // height themselves. The index it returns is what faces are built from.
    std::uint16_t Add(const skPoint& p, double f, double z, std::uint32_t color)
    {
        positions.push_back(Vec3f{float(p.x * f), float(p.y * f), float(z)});
        colors.push_back(color);
        return std::uint16_t(positions.size() - 1);
    }

    // Sends the mesh; false when the engine refuses it, or when its vertices
    // outgrow the 16-bit indexes of the faces (a master with a huge outline).
    bool Send(ElementEngine& engine, Handle group) const
    {
        // Checked before the shape is created, so an oversized mesh leaves nothing behind in the
        // group. At exactly 65536 vertices the last index is 65535, the largest that 16 bits hold.
        if (positions.size() > kMaxIndexedVertices)
            return false;
        const int mesh = engine.EngineCreateShape(group, ElementEngine::FreeMesh);
        if (refused(mesh))
            return false;
        engine.EngineBeginArrays(group, mesh);
        engine.EngineSetArray(group, mesh, kPositions, int(positions.size()), positions.data());
        engine.EngineSetArray(group, mesh, kColors, int(colors.size()), colors.data());
        for (const auto& face : faces)
            engine.EngineAddPolygon(group, mesh, face);
        engine.EngineEndArrays(group, mesh);
        return true;
    }
};

} // namespace

// Gives the part a node of its own under the parent and lets PlaceModel fill it. Answers 1 when
// the model stands, and 0 without an engine, a node or a model.
int skPart::Set3DData(std::int32_t parent, skPrimitiveList*)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    log(QStringLiteral("skPart::Set3DData0"));
    const Handle node = engine->EngineCreateChildGroup(parent);
    if (node == kNo3DObject)
        return 0;
    log(QStringLiteral("skPart::Set3DData1"));
    log(QStringLiteral("skPart::Set3DData2"));
    // A node left without a model would stay in the scene with no owner.
    const int built = PlaceModel(*engine, node);
    // PlaceModel gives up only before it writes any field of the part, so the node deleted here
    // has not been recorded in m_3DObject.
    if (!built)
        engine->Engine().EngineDeleteGroup(node);
    return built;
}

// Tries a duplicate of the master's model first and loads the stored bytes only when that gives no
// handle. The model is then stretched so that its extents fill the master's solid area box times
// the part's scales, and its node is turned and moved to the part's place.
int skPart::PlaceModel(ElementEngine& engine, std::int32_t node)
{
    skPartMaster* master = GetMaster();
    if (!master)
        return 0;

    // Six values, the low x, y, z and then the high x, y, z. For a duplicate they are used as
    // DuplicateModel leaves them; for a loaded model they are measured below.
    float extent[6] = {};
    Handle model = master->DuplicateModel(engine.Engine(), extent);
    if (model >= 0) {
        engine.EngineSelectModel(model, 1);
        model = engine.EngineInsertSelected(node);
    }
    log(QStringLiteral("skPart::Set3DData3"));
    // Also true when a duplicate was made but could not be inserted under the node; the bytes are
    // then loaded as for a first part.
    const bool fresh = model < 0;
    if (fresh) {
        if (master->ModelBytes.isEmpty())
            return 0;
        log(platform::text::format(u"skPart::Set3DData MmiLoadFileFromMemory id=%d, size=%d, name=%s, number=%s", node,
                                   int(master->ModelBytes.size()), master->Name1, master->Number1));
        std::string name;
        model = engine.LoadModelFromMemory(name, node, master->ModelBytes);
        // Lights are made only for a model just loaded, before it is handed to the master further
        // down.
        if (model >= 0 && ModelState::ObjectLightSwitch())
            CreateObjectLights(engine.Engine(), model, true);
    }
    if (model < 0)
        return 0;
    log(QStringLiteral("skPart::Set3DData4"));
    m_3DObject2 = model;
    platform::engine3d::IEngine3D& raw = engine.Engine();
    raw.EngineShowGroup(model, true);
    for (int i = 0, n = raw.EngineGetChildCount(model); i < n; ++i)
        raw.EngineShowGroup(raw.EngineGetChild(model, i), true);
    // A negative answer from the engine is stored as 0, which Build3DInGroup takes as no model to
    // put a footprint under.
    m_modelState = std::max(0, raw.EngineQueryModelLines(model, 2, nullptr));

    const skRect box = master->GetSolidAreaBounds();
    const double width = box.x2 - box.x1, depth = box.y2 - box.y1;
    double height = GetHeight();
    if (fresh) {
        // Measured before EnginePlaceModel stretches the node, because the scale factors below are
        // worked out from these extents.
        Vec3f low{}, high{};
        engine.EngineGetModelBounds(model, 0, low);
        engine.EngineGetModelBounds(model, 1, high);
        extent[0] = low.x, extent[1] = low.y, extent[2] = low.z;
        extent[3] = high.x, extent[4] = high.y, extent[5] = high.z;
    }
    log(QStringLiteral("skPart::Set3DData5"));
    // A part without a height keeps the model's own, and the vertical scale then comes to 1.
    if (height == 0.0)
        height = std::fabs(double(extent[5]) - double(extent[2]));
    const double xe = double(extent[3]) - double(extent[0]);
    const double ye = double(extent[4]) - double(extent[1]);
    const double ze = double(extent[5]) - double(extent[2]);
    // The plan point where the model's own origin must land so that its low corner meets the box's
    // corner. For a box from 0 to 1200 and a model from -0.5 to 0.5, the origin goes to 0 + 0.5 *
    // 1200 = 600.
    skPoint origin(box.x1, box.y1);
    double sx = 1.0, sy = 1.0;
    if (xe != 0.0) {
        origin.x = box.x1 - double(extent[0]) * width / xe;
        // The part's scale enters the stretch here but not the origin above, since m_transform
        // applies it to the origin. A model with no extent along an axis keeps scale 1 there,
        // which avoids a division by zero.
        sx = width * m_widthScale / xe;
    }
    if (ye != 0.0) {
        origin.y = box.y1 - double(extent[1]) * depth / ye;
        sy = depth * m_depthScale / ye;
    }
    log(QStringLiteral("skPart::Set3DData6"));
    // The stored matrix may be older than the part's present position, angle or scales, so it is
    // rebuilt before the origin goes through it.
    UpdateTransform();
    m_transform.TransformPointInPlace(origin);
    const float sz = ze != 0.0 ? float(height / ze) : 1.0f;
    // Lifts the model so that its lowest point rests at the bottom height. With a low z of -10, a
    // scale of 2 and a bottom height of 700, the node goes to 720 and the lowest point to -20 +
    // 720 = 700.
    const Vec3f position{float(origin.x), float(origin.y), float(-double(extent[2]) * sz + m_bottomHeight)};
    const Vec3f rotation{0.0f, 0.0f, float(master->BaseOffsetZ + m_angle)};
    log(QStringLiteral("skPart::Set3DData7"));
    engine.EnginePlaceModel(node, position, rotation, Vec3f{float(sx), float(sy), sz});
    m_3DObject = node;
    log(QStringLiteral("skPart::Set3DData8"));
    // Hands the loaded model and its extents to the master, from which DuplicateModel is asked to
    // serve the next part.
    if (fresh)
        master->SetModelHandle(model, extent);
    log(QStringLiteral("skPart::Set3DData9"));
    return 1;
}

// Draws the shadow under the part, from the master's filled symbols if at least one can be built,
// else as a frame around the solid rectangle. Set3DData has to succeed first, as it sets the model
// state and the node tested here. Answers the number of meshes sent, or 0.
int skPart::Build3DInGroup(std::int32_t footprintNode, std::int32_t group, skPrimitiveList* list)
{
    m_3DObject3 = footprintNode;
    skPartMaster* master = GetMaster();
    ElementEngine* engine = ElementEngine::Current();
    if (m_modelState == 0 || m_layer == kFloorLayer || !master || !engine ||
        master->PlacementKind == kHangFromCeiling || master->PlacementKind == kAskHeight)
        return 0;
    double z = m_bottomHeight;
    // Such a part stands raised, so its shadow falls on whatever supports it from below, or on the
    // floor at 0 when no support is found. The application's switch can turn these shadows off.
    if (master->PlacementKind == kPlaceAtBaseHeight && master->PlacementHeight > 0.0 && m_bottomHeight > 0.0) {
        const IPartApplication* application = PartServices::Application();
        if (!application || !application->GetCreateShowOnBaseHeightParts())
            return 0;
        double support = m_bottomHeight;
        z = list && list->GetSupportHeightBelow(m_position, support, this) ? support : 0.0;
    }
    if (m_3DObject == kNo3DObject)
        return 0;
    const double f = engine->MillimetreScale();
    // BuildAreaFootprints maps its points through m_transform, so the matrix must be current
    // before the call. The extra 2.0 keeps the shadow from lying in the same plane as the surface
    // under it.
    UpdateTransform();
    const int built = BuildAreaFootprints(group, f, f * (z + 2.0));
    if (built > 0)
        return built;

    // No filled symbol: a frame with soft teeth around the solid rectangle.
    skRect r;
    GetSolidRect(r, nullptr);
    const double w = r.x2 - r.x1, d = r.y2 - r.y1;
    double o = kFrameInset;
    // A quarter of the shorter side keeps the inner rectangle from turning inside out. A part 100
    // by 400 gets an inset of 25 and an inner rectangle of 50 by 350.
    if (w / 2.0 < kFrameInset || d / 2.0 < kFrameInset)
        o = std::min(w, d) / 4.0;
    const skRect inner(r.x1 + o, r.y1 + o, r.x2 - o, r.y2 - o);
    const double L = inner.x2 - inner.x1, M = inner.y2 - inner.y1;
    const double zf = f * (z + 2.0);
    MeshBuilder mesh;
    // Too small for teeth, so a plain four-cornered face is sent instead.
    if (L < 10.0 || M < 10.0) {
        std::vector<std::uint16_t> face;
        for (const skPoint& p : {skPoint(inner.x1, inner.y1), skPoint(inner.x2, inner.y1), skPoint(inner.x2, inner.y2),
                                 skPoint(inner.x1, inner.y2)})
            face.push_back(mesh.Add(p, f, zf, kFrameShadow));
        mesh.faces.push_back(face);
        return mesh.Send(*engine, group) ? 1 : 0;
    }
    // A solid rectangle of 2000 by 800 leaves 1840 by 640 inside. The long side gets 1840 / 200 =
    // 9 teeth of about 204, and the short one 640 / 204 = 3, so teeth are about equally wide on
    // all sides.
    const int t = std::clamp(platform::numeric::TruncatedOr(L / kFrameSegment, 3), 3, kMostTeeth);
    const double e = L / t;
    const int n = std::clamp(platform::numeric::TruncatedOr(M / e, 3), 3, kMostTeeth);
    // The sides counter-clockwise from the lower left corner, each with its outward normal.
    struct Side
    {
        skPoint from, to, outward;
        int segments;
    };
    const std::array<Side, 4> sides{{{skPoint(inner.x1, inner.y1), skPoint(inner.x2, inner.y1), skPoint(0, -1), t},
                                     {skPoint(inner.x2, inner.y1), skPoint(inner.x2, inner.y2), skPoint(1, 0), n},
                                     {skPoint(inner.x2, inner.y2), skPoint(inner.x1, inner.y2), skPoint(0, 1), t},
                                     {skPoint(inner.x1, inner.y2), skPoint(inner.x1, inner.y1), skPoint(-1, 0), n}}};
    // Measured from the inner rectangle, so with an inset of 80 the tips lie 120 out, which is 40
    // beyond the solid rectangle.
    const double reach = 1.5 * o;
    std::vector<std::uint16_t> area;
    std::array<std::uint16_t, 4> firstTip{}, lastTip{};
    for (std::size_t s = 0; s < sides.size(); ++s) {
        const Side& side = sides[s];
        // The point k segments along the side. Whole numbers give the ends of the teeth and halves
        // their middles, where the tips stand.
        const auto at = [&](double k) {
            return skPoint(side.from.x + (side.to.x - side.from.x) * k / side.segments,
                           side.from.y + (side.to.y - side.from.y) * k / side.segments);
        };
        std::uint16_t previous = mesh.Add(at(0), f, zf, kFrameShadow);
        area.push_back(previous);
        for (int k = 0; k < side.segments; ++k) {
            const skPoint middle = at(k + 0.5);
            const std::uint16_t tip = mesh.Add(
                skPoint(middle.x + side.outward.x * reach, middle.y + side.outward.y * reach), f, zf, kClear);
            const std::uint16_t next = mesh.Add(at(k + 1), f, zf, kFrameShadow);
            mesh.faces.push_back({previous, next, tip});
            // The outermost tips of each side are kept because the corner faces below are joined
            // to them.
            if (k == 0)
                firstTip[s] = tip;
            lastTip[s] = tip;
            previous = next;
        }
        // Both ends of each side go into the inner face, so every corner is listed twice, once
        // from either side.
        area.push_back(previous);
    }
    mesh.faces.push_back(area);
    // Each corner joins the last tooth of one side and the first of the next.
    for (std::size_t s = 0; s < sides.size(); ++s) {
        const Side& side = sides[s];
        const Side& next = sides[(s + 1) % sides.size()];
        const std::uint16_t base = mesh.Add(side.to, f, zf, kFrameShadow);
        // Adding both normals puts the tip out on the diagonal. Two triangles then fill the gap
        // between the neighbouring teeth, and the modulo joins the fourth side to the first.
        const std::uint16_t tip = mesh.Add(skPoint(side.to.x + (side.outward.x + next.outward.x) * reach,
                                                   side.to.y + (side.outward.y + next.outward.y) * reach),
                                           f, zf, kClear);
        mesh.faces.push_back({base, lastTip[s], tip});
        mesh.faces.push_back({base, tip, firstTip[(s + 1) % sides.size()]});
    }
    return mesh.Send(*engine, group) ? 1 : 0;
}

// Sends one mesh for each master symbol that has a usable fill, mapped through m_transform, which
// the caller must have updated. The height z comes in already scaled by f. Answers how many meshes
// the engine took; 0 makes Build3DInGroup draw its frame instead.
int skPart::BuildAreaFootprints(std::int32_t group, double f, double z)
{
    skPartMaster* master = GetMaster();
    ElementEngine* engine = ElementEngine::Current();
    if (!master || !engine)
        return 0;
    int built = 0;
    for (qsizetype i = 0; i < master->Symbols.GetSize(); ++i) {
        const skPartMaster::Fill* fill = nullptr;
        if (master->BuildFillCache(i, &fill) < 0 || !fill || fill->faceCount == 0 || !fill->inner || !fill->outer)
            continue;
        MeshBuilder mesh;
        // Each mesh sent lies 2 plan units above the one before, so overlapping symbols do not
        // share a plane. Symbols skipped or refused use up no level.
        const double height = z + 2.0 * f * built;
        const auto mapped = [this](double x, double y) {
            skPoint p(x, y);
            m_transform.TransformPointInPlace(p);
            return p;
        };
        // The fill's vertices are a flat list in threes, of which the third value is not used.
        // They must be added first, because the fill's face indexes count from 0 and are used
        // below without an offset.
        for (std::size_t v = 0; v + 2 < fill->vertices.size(); v += 3)
            mesh.Add(mapped(fill->vertices[v], fill->vertices[v + 1]), f, height, kShadow);
        const std::vector<skPoint>& outer = fill->outer->Points();
        const std::vector<skPoint>& inner = fill->inner->Points();
        const auto outerStart = std::uint16_t(mesh.positions.size());
        for (const skPoint& p : outer)
            mesh.Add(mapped(p.x, p.y), f, height, kClear);
        const auto innerStart = std::uint16_t(mesh.positions.size());
        for (const skPoint& p : inner)
            mesh.Add(mapped(p.x, p.y), f, height, kShadow);
        std::int32_t begin = 0;
        // Each entry is the position just past a face's last index. Ends of 4 and 7 give one face
        // from indexes 0 to 3 and another from 4 to 6.
        for (std::int32_t end : fill->faceEnds) {
            std::vector<std::uint16_t> face;
            for (std::int32_t k = begin; k < end && k < std::int32_t(fill->indices.size()); ++k)
                face.push_back(std::uint16_t(fill->indices[std::size_t(k)]));
            // A face with more indexes than the engine's limit is left out, and the next one still
            // starts at the right place because begin moves on regardless.
            if (face.size() <= std::size_t(ElementEngine::kMaxPolygonIndexes))
                mesh.faces.push_back(face);
            begin = end;
        }
        // A soft edge: the shadow fades from the inner outline to the outer one.
        const std::size_t count = std::min(outer.size(), inner.size());
        // Point k of the outer outline is paired with point k of the inner one, and each step adds
        // two triangles. With 4 points the last step joins 3 back to 0, which closes the ring.
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t next = (k + 1) % count;
            const auto o0 = std::uint16_t(outerStart + k), o1 = std::uint16_t(outerStart + next);
            const auto i0 = std::uint16_t(innerStart + k), i1 = std::uint16_t(innerStart + next);
            mesh.faces.push_back({o0, o1, i1});
            mesh.faces.push_back({o0, i1, i0});
        }
        if (mesh.Send(*engine, group))
            ++built;
    }
    return built;
}
