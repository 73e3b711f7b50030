// Plan primitives made from a model file's 2D symbol definitions, for the fitting palettes,
// and the bounds they span.
#include "elements/door/skDoorMaster.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/CodePage.h"

#include <QtEndian>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr int kCirclePoints = 32;
constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned kDefaultFace = 37103;

// One definition record: every read stays inside its length.
class Record
{
public:
    Record(const char* data, std::uint32_t length) : m_data(data), m_length(length) {}
    bool Has(std::uint64_t end) const { return end <= m_length; }
    std::uint8_t Byte(std::uint32_t at) const { return Has(at + 1ull) ? std::uint8_t(m_data[at]) : 0; }
    std::int32_t Int(std::uint32_t at) const
    {
        return Has(at + 4ull) ? qFromLittleEndian<std::int32_t>(m_data + at) : 0;
    }
    double Double(std::uint32_t at) const
    {
        if (!Has(at + 8ull))
            return 0;
        const quint64 bits = qFromLittleEndian<quint64>(m_data + at);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Narrow text from at: count bytes, or up to the terminator (count < 0), never past the end.
    QString Text(std::uint32_t at, std::int64_t count) const
    {
        if (!Has(at))
            return {};
        std::int64_t n = 0;
        const std::int64_t available = std::int64_t(m_length) - at;
        if (count >= 0)
            n = std::min(count, available);
        else
            while (n < available && m_data[at + n])
                ++n;
        return platform::text::fromAnsi(QByteArrayView(m_data + at, n));
    }
    std::uint32_t Length() const { return m_length; }

private:
    const char* m_data;
    std::uint32_t m_length;
};

// The pen, fill, hatch and text settings as the definitions change them.
struct DrawingState
{
    double lineWidth = 0;
    std::uint8_t lineStyle = 0;
    std::uint32_t lineColor = 0;
    std::uint32_t fillColor = 0;
    std::uint8_t hatchStyle = 0;
    QString face;
    double textHeight = 3.0;
};

std::uint32_t Rgb(const Record& r)
{
    return std::uint32_t(r.Byte(0)) | (std::uint32_t(r.Byte(1)) << 8) | (std::uint32_t(r.Byte(2)) << 16);
}

skPrimitive* Shape(const DrawingState& s, bool filled, std::vector<skPoint> points)
{
    const std::uint8_t width = skPolyline::LineWidthByte(s.lineWidth);
    skPolyline* shape = nullptr;
    if (filled)
        shape = new skPolygon(0, s.lineColor, width, s.lineStyle, s.hatchStyle, 0, s.fillColor, 0);
    else
        shape = new skPolyline(0, s.lineStyle, width, s.lineColor);
    shape->m_points = std::move(points);
    skRect bounds;
    shape->CalcBounds(bounds, nullptr);
    shape->SetBounds(bounds);
    return shape;
}

// A circle or an arc of the box's circle from start to end (degrees).
std::vector<skPoint> ArcPoints(const Record& r, double k, bool whole)
{
    const double x1 = r.Double(16) * k, y1 = r.Double(24) * k, x2 = r.Double(40) * k, y2 = r.Double(48) * k;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, radius = std::fabs(x2 - x1) / 2;
    const auto at = [&](double angle) { return skPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle)); };
    std::vector<skPoint> points;
    if (whole) {
        points.push_back(at(0));
        for (int i = 1; i <= kCirclePoints; ++i)
            points.push_back(at(i * kTwoPi / kCirclePoints));
        return points;
    }
    const double start = r.Double(64) * kTwoPi / 360, end = r.Double(72) * kTwoPi / 360;
    const int n = int((r.Double(72) - r.Double(64)) / 360 * kCirclePoints);
    points.push_back(at(start));
    for (int i = 1; n >= 2 && i < n; ++i)
        points.push_back(at(start + i * (end - start) / n));
    points.push_back(at(end));
    return points;
}

} // namespace

void skDoorMaster::MakePrimitives(int handle, double k)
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
    AddPrimitives(definitions, k);
}

void skDoorMaster::AddPrimitives(const std::vector<platform::m3d::SymbolDef>& definitions, double k)
{
    DrawingState s;
    s.face = platform::resource::loadString(kDefaultFace);
    for (const platform::m3d::SymbolDef& definition : definitions) {
        const int kind = definition.kind;
        const Record r(definition.record.constData(), std::uint32_t(definition.record.size()));
        switch (kind) {
        case 2: {
            // Points of three doubles; the count may not reach past the record.
            const std::int32_t count = r.Int(8);
            if (count < 0 || !r.Has(16 + 24ull * std::uint64_t(count)))
                break;
            std::vector<skPoint> points;
            points.reserve(std::size_t(count));
            for (std::int32_t i = 0; i < count; ++i)
                points.emplace_back(r.Double(16 + 24 * i) * k, r.Double(24 + 24 * i) * k);
            const bool filled = r.Byte(0) != 0;
            if (filled && r.Byte(1) == 1)
                s.hatchStyle = 1;
            PlanPrimitives.Add(Shape(s, filled, std::move(points)));
            break;
        }
        case 3:
        case 4: {
            if (!r.Has(kind == 3 ? 56 : 80))
                break;
            const std::uint8_t fill = r.Byte(kind == 3 ? 0 : 1);
            if (fill == 1)
                s.hatchStyle = 1;
            PlanPrimitives.Add(Shape(s, fill != 0, ArcPoints(r, k, kind == 3)));
            break;
        }
        case 5: {
            const std::int32_t count = r.Int(24);
            if (count < 0 || !r.Has(32 + std::uint64_t(count)))
                break;
            PlanPrimitives.Add(new skString(0, 0, skPoint(r.Double(0) * k, r.Double(8) * k), 0, 0, s.lineColor,
                                            r.Text(32, count), s.face, s.textHeight, 0));
            break;
        }
        case 6:
            if (r.Has(8))
                s.lineWidth = r.Double(0);
            break;
        case 7:
            if (r.Has(1))
                s.lineStyle = r.Byte(0);
            break;
        case 8:
            if (r.Has(3))
                s.lineColor = Rgb(r);
            break;
        case 9:
            if (r.Has(3))
                s.fillColor = Rgb(r);
            break;
        case 10: {
            const std::uint8_t code = r.Byte(0);
            s.hatchStyle = code == 1 ? 2 : code == 2 ? 3 : code == 3 ? 7 : 0;
            break;
        }
        case 11:
            if (r.Has(9))
                s.face = r.Text(8, -1);
            break;
        case 12:
            if (r.Has(8))
                s.textHeight = r.Double(0) * 100;
            break;
        default:
            break;
        }
    }
}

void skDoorMaster::ComputeBounds()
{
    if (PlanPrimitives.IsEmpty()) {
        BoundRect = skRect();
        return;
    }
    skRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (qsizetype i = 0; i < PlanPrimitives.GetSize(); ++i) {
        skRect bounds;
        PlanPrimitives[i]->CalcBounds(bounds, nullptr);
        bounds.Normalize();
        skRect::Union(box, bounds, box);
    }
    BoundRect = box;
    if (box.x1 == 0 && box.y1 == 0)
        return;
    for (qsizetype i = 0; i < PlanPrimitives.GetSize(); ++i)
        PlanPrimitives[i]->MoveBy(-box.x1, -box.y1);
    BoundRect = skRect(0, 0, box.x2 - box.x1, box.y2 - box.y1);
}
