/*
 * Turns symbol definition records into drawable shapes. takeSymbolDefinitions copies the records
 * out of a library handle; decodeSymbolShapes walks such a list in order and carries one pen
 * along. Setting records change the pen and drawing records add a shape with it, so the order of
 * the records decides how a shape looks. Fields reads at fixed offsets without looking at the
 * length, so symbolRecordFits has to accept a record first.
 */
#include "platform/m3d/M3dSymbolShapes.h"

#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/numeric/CheckedConvert.h"

#include <cmath>

namespace platform::m3d {

namespace {

constexpr int kCircleSteps = 32;
constexpr double kPi = 3.14159265358979323846;

// Fields of a record that symbolRecordFits accepted, so every offset read lies inside it.
struct Fields
{
    // A reference, so the record has to outlive this object; in the walk below the definitions
    // list holds it.
    const QByteArray& r;
    std::uint8_t u8(qsizetype at) const { return std::uint8_t(r[at]); }
    std::int32_t i32(qsizetype at) const { return ByteReader(r, at).i32(); }
    double f64(qsizetype at) const { return ByteReader(r, at).f64(); }
    // Red ends in the low byte: bytes 255, 128, 0 give 0x0080FF.
    std::uint32_t rgb() const { return u8(0) | (std::uint32_t(u8(1)) << 8) | (std::uint32_t(u8(2)) << 16); }
    QByteArray bytes(qsizetype countAt, qsizetype from) const { return r.mid(from, i32(countAt)); }
};

// Points of the box's circle at the angles (radians), scaled.
std::vector<QPointF> CirclePoints(const Fields& f, const std::vector<double>& angles, double scale)
{
    const double x1 = f.f64(16), y1 = f.f64(24), x2 = f.f64(40), y2 = f.f64(48);
    // Only the box width sets the radius, and fabs lets the corners come in either order: (0, 0)
    // and (10, 4) give radius 5 around (5, 2).
    const double r = std::fabs(x2 - x1) / 2, cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    std::vector<QPointF> points;
    points.reserve(angles.size());
    for (double a : angles)
        points.emplace_back((std::cos(a) * r + cx) * scale, (std::sin(a) * r + cy) * scale);
    return points;
}

// From a to b (degrees): both ends and, between them, stepsPerTurn points a turn.
std::vector<double> ArcAngles(double a, double b, int stepsPerTurn)
{
    const double steps = (b - a) / 360 * stepsPerTurn;
    // Angles that are no numbers, or a span of many turns, get no points between the ends
    // rather than more than a file could sensibly hold.
    const std::optional<int> whole = platform::numeric::Truncated<int>(steps);
    const int n = whole && std::abs(*whole) < 1000000 ? *whole : 0;
    const double toRadians = kPi / 180;
    std::vector<double> angles{a * toRadians};
    // A span of 90 degrees at 32 steps a turn makes n 8, so seven points go between the two ends.
    for (int i = 1; n > 1 && i < n; ++i)
        angles.push_back((a + i * (b - a) / n) * toRadians);
    angles.push_back(b * toRadians);
    return angles;
}

} // namespace

std::vector<SymbolShape> decodeSymbolShapes(const std::vector<SymbolDef>& definitions, double scale,
                                            int arcStepsPerTurn)
{
    std::vector<SymbolShape> shapes;
    SymbolPen pen;
    // Copies the pen as it is now, so setting records that come later leave this shape alone.
    const auto add = [&](SymbolShape::Kind kind, std::vector<QPointF> points, QByteArray text = {}) {
        shapes.push_back({kind, pen, std::move(points), std::move(text)});
    };
    for (const SymbolDef& definition : definitions) {
        if (!symbolRecordFits(definition))
            continue;
        const Fields f{definition.record};
        switch (definition.kind) {
        case SymbolLine: {
            const bool polygon = f.u8(0) != 0;
            // This changes the walk's pen, so later shapes keep style 1 until a record sets
            // another.
            if (polygon && f.u8(1) == 1)
                pen.hatchStyle = 1;
            std::vector<QPointF> points;
            // Points lie 24 bytes apart; point 2 has x at 64 and y at 72. Widening i first keeps
            // the product from overflowing an int.
            for (std::int32_t i = 0, n = f.i32(8); i < n; ++i)
                points.emplace_back(f.f64(16 + 24 * qsizetype(i)) * scale, f.f64(24 + 24 * qsizetype(i)) * scale);
            add(polygon ? SymbolShape::Polygon : SymbolShape::Polyline, std::move(points));
            break;
        }
        case SymbolCircle:
        case SymbolArc: {
            const bool circle = definition.kind == SymbolCircle;
            const std::uint8_t fill = f.u8(circle ? 0 : 1);
            if (fill == 1)
                pen.hatchStyle = 1;
            std::vector<double> angles;
            // A circle gets 33 angles for 32 steps: the last is the full turn, which brings an
            // unfilled outline back to its start.
            if (circle)
                for (int i = 0; i <= kCircleSteps; ++i)
                    angles.push_back(i * 2 * kPi / kCircleSteps);
            else
                angles = ArcAngles(f.f64(64), f.f64(72), arcStepsPerTurn);
            add(fill != 0 ? SymbolShape::Polygon : SymbolShape::Polyline, CirclePoints(f, angles, scale));
            break;
        }
        case SymbolText: add(SymbolShape::Text, {QPointF(f.f64(0) * scale, f.f64(8) * scale)}, f.bytes(24, 32)); break;
        case SymbolLineWidth: pen.lineWidth = f.f64(0); break;
        case SymbolLineStyle: pen.lineStyle = f.u8(0); break;
        case SymbolLineColor: pen.lineColor = f.rgb(); break;
        case SymbolFillColor: pen.fillColor = f.rgb(); break;
        case SymbolHatch: {
            const std::uint8_t code = f.u8(0);
            pen.hatchStyle = code == 1 ? 2 : code == 2 ? 3 : code == 3 ? 7 : 0;
            break;
        }
        case SymbolFont: pen.font = f.bytes(0, 8); break;
        case SymbolTextHeight: pen.textHeight = f.f64(0) * 100; break;
        default: break;
        }
    }
    return shapes;
}

std::vector<SymbolDef> takeSymbolDefinitions(int handle)
{
    CCWSDKApi& api = ModelFileAccess();
    std::vector<SymbolDef> definitions;
    int state = 0, kind = 0;
    const char* definition = nullptr;
    for (api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &definition); definition;
         api.Mmi_FindNextSymbolDef(handle, &state, &kind, &definition)) {
        std::uint32_t length = 0;
        // QByteArray copies the bytes here, which keeps the list usable after the handle is
        // released. A definition whose length call does not return 0 is left out.
        if (api.Mmi_GetSymbolDefLength(handle, state, &length) == 0)
            definitions.push_back({kind, QByteArray(definition, qsizetype(length))});
    }
    api.Mmi_ReleaseSymbolBlockHandle(handle);
    return definitions;
}

} // namespace platform::m3d
