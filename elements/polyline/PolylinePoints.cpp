/*
 * Holds a polyline's points either as a vector or as a curve with a short list of transforms.
 * While a curve is held the vector is empty, and size and Read prefer the curve. MakeOwn turns the
 * curve into stored points once and drops it; assigning new points or clearing drops it too.
 */
#include "elements/polyline/PolylinePoints.h"

#include "core/skMappedPrimitive.h"

namespace {

// Transforms a curve takes before its points are made its own: a few moves and turns are cheap
// to keep, an object edited over and over is better off with its points.
constexpr std::size_t kMostMaps = 4;

} // namespace

// The count is kept beside the curve so that size needs no sampling.
struct PolylinePoints::Curve
{
    SampledCurve curve;
    std::size_t count = 0;
    std::vector<PlanMap> maps; // in the order they were applied

    void AppendPoints(Vector& out) const
    {
        const std::size_t first = out.size();
        curve.AppendPoints(out);
        // Only the points added by this call are mapped, not those already in out. The maps run in
        // order, since a move followed by a turn differs from the reverse.
        for (const PlanMap& map : maps) {
            for (std::size_t i = first; i < out.size(); ++i)
                out[i] = MapPolylinePoint(map, out[i]);
        }
    }
};

PolylinePoints::PolylinePoints(const Vector& points) : m_points(points) {}

PolylinePoints::PolylinePoints(Vector&& points) : m_points(std::move(points)) {}

PolylinePoints::PolylinePoints(std::initializer_list<skPoint> points) : m_points(points) {}

PolylinePoints::PolylinePoints(const PolylinePoints& other)
    : m_points(other.m_points), m_curve(other.m_curve ? std::make_unique<Curve>(*other.m_curve) : nullptr)
{
}

PolylinePoints::PolylinePoints(PolylinePoints&& other) noexcept = default;

PolylinePoints& PolylinePoints::operator=(PolylinePoints&& other) noexcept = default;

PolylinePoints& PolylinePoints::operator=(const PolylinePoints& other)
{
    if (this != &other) {
        m_points = other.m_points;
        m_curve = other.m_curve ? std::make_unique<Curve>(*other.m_curve) : nullptr;
    }
    return *this;
}

PolylinePoints& PolylinePoints::operator=(const Vector& points)
{
    // The curve must go, or size and Read would still answer from it instead of the new points.
    m_curve.reset();
    m_points = points;
    return *this;
}

PolylinePoints& PolylinePoints::operator=(Vector&& points)
{
    m_curve.reset();
    m_points = std::move(points);
    return *this;
}

PolylinePoints& PolylinePoints::operator=(std::initializer_list<skPoint> points)
{
    m_curve.reset();
    m_points = points;
    return *this;
}

PolylinePoints::~PolylinePoints() = default;

void PolylinePoints::SetCurve(const SampledCurve& curve)
{
    // Swapping with an empty vector gives the memory back, which clear would not do.
    Vector().swap(m_points);
    m_curve = std::make_unique<Curve>(Curve{curve, curve.Count(), {}});
}

bool PolylinePoints::MapCurve(const PlanMap& map)
{
    // A curve takes four maps; the fifth call returns false and leaves it unchanged.
    if (!m_curve || m_curve->maps.size() >= kMostMaps)
        return false;
    m_curve->maps.push_back(map);
    return true;
}

// The result refers to scratch for a curve and to the member otherwise, so the caller must keep
// both alive and unchanged while reading.
const PolylinePoints::Vector& PolylinePoints::Read(Vector& scratch) const
{
    if (!m_curve)
        return m_points;
    scratch.clear();
    scratch.reserve(m_curve->count);
    m_curve->AppendPoints(scratch);
    return scratch;
}

PolylinePoints::size_type PolylinePoints::size() const
{
    return m_curve ? m_curve->count : m_points.size();
}

void PolylinePoints::clear()
{
    m_curve.reset();
    m_points.clear();
}

// Needs a curve, which Own checks first. The vector is empty at this point, so appending yields
// exactly the curve's points; the curve is dropped only after they are made.
void PolylinePoints::MakeOwn() const
{
    m_points.reserve(m_curve->count);
    m_curve->AppendPoints(m_points);
    m_curve.reset();
}
