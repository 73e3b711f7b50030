// The plan symbol built from a part file's symbol definitions, and the moves, bounds and fits of
// a master's symbol and area shapes.
#include "parts/master/skPartMaster.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/CodePage.h"

#include <QtEndian>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kDefaultFontString = 37103;
constexpr int kCircleSteps = 32;
constexpr int kArcStepsPerTurn = 128;
constexpr double kPi = 3.14159265358979323846;

// The pen, hatch and text settings as the definitions change them.
struct Settings
{
    double lineWidth = 0;
    std::uint8_t lineStyle = 0;
    std::uint32_t lineColor = 0;
    std::uint32_t hatchColor = 0;
    std::uint8_t hatchStyle = 0;
    QString font;
    double textHeight = 3;
};

// Fields of a record that symbolRecordFits accepted, so every offset read lies inside it.
struct Fields
{
    const QByteArray& r;
    std::uint8_t u8(qsizetype at) const { return std::uint8_t(r[at]); }
    std::int32_t i32(qsizetype at) const { return qFromLittleEndian<std::int32_t>(r.constData() + at); }
    double f64(qsizetype at) const
    {
        const quint64 bits = qFromLittleEndian<quint64>(r.constData() + at);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::uint32_t rgb() const { return u8(0) | (std::uint32_t(u8(1)) << 8) | (std::uint32_t(u8(2)) << 16); }
    QString text(qsizetype countAt, qsizetype from) const
    {
        return platform::text::fromAnsi(QByteArrayView(r.constData() + from, i32(countAt)));
    }
};

skPrimitive* MakeShape(const Settings& s, bool polygon, std::vector<skPoint> points)
{
    const std::uint8_t width = skPolyline::LineWidthByte(s.lineWidth);
    skPolyline* shape = polygon ? new skPolygon(0, s.lineColor, width, s.lineStyle, s.hatchStyle, 0, s.hatchColor, 0)
                                : new skPolyline(0, s.lineStyle, width, s.lineColor);
    shape->m_points = std::move(points);
    skRect bounds;
    shape->CalcBounds(bounds, nullptr);
    shape->SetBounds(bounds);
    return shape;
}

// Points of the box's circle at the angles (radians), scaled.
std::vector<skPoint> CirclePoints(const Fields& f, const std::vector<double>& angles, double scale)
{
    const double x1 = f.f64(16), y1 = f.f64(24), x2 = f.f64(40), y2 = f.f64(48);
    const double r = std::fabs(x2 - x1) / 2, cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    std::vector<skPoint> points;
    points.reserve(angles.size());
    for (double a : angles)
        points.emplace_back((std::cos(a) * r + cx) * scale, (std::sin(a) * r + cy) * scale);
    return points;
}

std::vector<double> ArcAngles(double a, double b)
{
    const double steps = (b - a) / 360 * kArcStepsPerTurn;
    // Angles that are no numbers, or a span of many turns, get no intermediate points beyond a
    // full circle's worth per turn that a file could sensibly hold.
    const int n = std::isfinite(steps) && std::fabs(steps) < 1e6 ? int(steps) : 0;
    const double toRadians = kPi / 180;
    std::vector<double> angles{a * toRadians};
    for (int i = 1; n > 1 && i < n; ++i)
        angles.push_back((a + i * (b - a) / n) * toRadians);
    angles.push_back(b * toRadians);
    return angles;
}

} // namespace

void skPartMaster::BuildSymbol(int handle, skPartMaster& master, double scale)
{
    CCWSDKApi& api = ModelFileAccess();
    std::vector<platform::m3d::SymbolDef> definitions;
    int state = 0, kind = 0;
    const char* definition = nullptr;
    for (api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &definition); definition;
         api.Mmi_FindNextSymbolDef(handle, &state, &kind, &definition)) {
        std::uint32_t length = 0;
        if (api.Mmi_GetSymbolDefLength(handle, state, &length) == 0)
            definitions.push_back({kind, QByteArray(definition, qsizetype(length))});
    }
    api.Mmi_ReleaseSymbolBlockHandle(handle);
    master.AddSymbols(definitions, scale);
}

void skPartMaster::AddSymbols(const std::vector<platform::m3d::SymbolDef>& definitions, double scale)
{
    Settings s;
    s.font = platform::resource::loadString(kDefaultFontString);
    for (const platform::m3d::SymbolDef& definition : definitions) {
        // A record shorter than its kind's fields, or whose count reaches past it, is passed over.
        if (!platform::m3d::symbolRecordFits(definition))
            continue;
        const Fields f{definition.record};
        switch (definition.kind) {
        case platform::m3d::SymbolLine: {
            const bool polygon = f.u8(0) != 0;
            if (polygon && f.u8(1) == 1)
                s.hatchStyle = 1;
            std::vector<skPoint> points;
            for (std::int32_t i = 0, n = f.i32(8); i < n; ++i)
                points.emplace_back(f.f64(16 + 24 * qsizetype(i)) * scale, f.f64(24 + 24 * qsizetype(i)) * scale);
            AddSymbol(MakeShape(s, polygon, std::move(points)));
            break;
        }
        case platform::m3d::SymbolCircle:
        case platform::m3d::SymbolArc: {
            const bool circle = definition.kind == platform::m3d::SymbolCircle;
            const std::uint8_t kind = f.u8(circle ? 0 : 1);
            if (kind == 1)
                s.hatchStyle = 1;
            std::vector<double> angles;
            if (circle)
                for (int i = 0; i <= kCircleSteps; ++i)
                    angles.push_back(i * 2 * kPi / kCircleSteps);
            else
                angles = ArcAngles(f.f64(64), f.f64(72));
            AddSymbol(MakeShape(s, kind != 0, CirclePoints(f, angles, scale)));
            break;
        }
        case platform::m3d::SymbolText:
            AddSymbol(new skString(0, 0, skPoint(f.f64(0) * scale, f.f64(8) * scale), 0, 0, s.lineColor,
                                   f.text(24, 32), s.font, s.textHeight, 0));
            break;
        case platform::m3d::SymbolLineWidth: s.lineWidth = f.f64(0); break;
        case platform::m3d::SymbolLineStyle: s.lineStyle = f.u8(0); break;
        case platform::m3d::SymbolLineColor: s.lineColor = f.rgb(); break;
        case platform::m3d::SymbolFillColor: s.hatchColor = f.rgb(); break;
        case platform::m3d::SymbolHatch: {
            const std::uint8_t code = f.u8(0);
            s.hatchStyle = code == 1 ? 2 : code == 2 ? 3 : code == 3 ? 7 : 0;
            break;
        }
        case platform::m3d::SymbolFont: s.font = f.text(0, 8); break;
        case platform::m3d::SymbolTextHeight: s.textHeight = f.f64(0) * 100; break;
        default: break;
        }
    }
}

namespace {

skRect EmptyBox()
{
    return skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
}

// The union of the objects' computed bounds, starting from the given box.
skRect UnionOfBounds(const CObArray& objects, skRect box, bool polygonsOnly = false)
{
    for (CObject* object : objects) {
        auto* primitive = dynamic_cast<skPrimitive*>(object);
        if (!primitive || (polygonsOnly && !dynamic_cast<skPolygon*>(primitive)))
            continue;
        skRect bounds;
        primitive->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    return box;
}

void MoveObjects(const CObArray& objects, double dx, double dy)
{
    for (CObject* object : objects)
        if (auto* primitive = dynamic_cast<skPrimitive*>(object))
            primitive->MoveBy(dx, dy);
}

// The union of a set of shapes' bounds; the fallback when the set has none.
skRect BoundsOr(const CObArray& shapes, const skRect& fallback)
{
    const skRect box = UnionOfBounds(shapes, EmptyBox());
    return box.x1 > box.x2 ? fallback : box;
}

} // namespace

void skPartMaster::ShiftSymbols(double dx, double dy)
{
    MoveObjects(Symbols, -dx, -dy);
    MoveObjects(PickPoints, -dx, -dy);
    PlanBox = skRect(0, 0, PlanBox.x2 - dx, PlanBox.y2 - dy);
    ClearFillCache();
    ClearObArray(OutlineSegments);
}

void skPartMaster::ComputeBounds()
{
    const skRect box = UnionOfBounds(Symbols, EmptyBox());
    // Without any symbol the box stays empty at the origin rather than reaching to infinity.
    if (box.x1 > box.x2 || box.y1 > box.y2) {
        PlanBox = skRect();
        return;
    }
    PlanBox = box;
    if (box.x1 != 0 || box.y1 != 0)
        ShiftSymbols(box.x1, box.y1);
}

void skPartMaster::NormalizeSymbols()
{
    if (PlanBox.x1 != 0 || PlanBox.y1 != 0)
        ShiftSymbols(PlanBox.x1, PlanBox.y1);
}

void skPartMaster::MoveSymbols(double dx, double dy)
{
    const skRect box = UnionOfBounds(Symbols, EmptyBox(), true);
    PlanBox = box.x1 > box.x2 ? skRect() : box;
    ShiftSymbols(dx, dy);
}

void skPartMaster::MoveSolidAreaShapes(double dx, double dy)
{
    MoveObjects(SolidAreaShapes, -dx, -dy);
}

void skPartMaster::MoveWorkAreaShapes(double dx, double dy)
{
    MoveObjects(WorkAreaShapes, -dx, -dy);
}

void skPartMaster::MoveMovableAreaShapes(double dx, double dy)
{
    MoveObjects(MovableAreaShapes, -dx, -dy);
}

void skPartMaster::GetSymbolBounds(skRect& out) const
{
    if (Symbols.IsEmpty()) {
        out = PlanBox;
        return;
    }
    skRect box = EmptyBox();
    for (CObject* object : Symbols) {
        skRect bounds;
        static_cast<skPrimitive*>(object)->GetDrawRect(bounds);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    out = box;
}

skRect skPartMaster::GetSolidAreaBounds() const
{
    return BoundsOr(SolidAreaShapes, PlanBox);
}

skRect skPartMaster::GetWorkAreaBounds() const
{
    return BoundsOr(WorkAreaShapes, skRect());
}

skRect skPartMaster::GetMovableAreaBounds() const
{
    return BoundsOr(MovableAreaShapes, skRect());
}
