/*
 * Finds the camera at a position along a path of keys. WalkPath::cameraAt skips deleted keys, adds
 * up spans to find the pair around the position, and hands their cameras to blendCameras. There
 * the eye moves by the plain fraction and the other values by the eased one, the direction through
 * turn.
 */
#include "platform/engine3d/WalkPath.h"

#include "platform/engine3d/Camera.h"

#include <QQuaternion>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::engine3d {

namespace {

// Eased fraction: zero slope at both ends.
double ease(double f)
{
    // A quarter of the way gives 0.0625 * 2.5 = 0.15625; 0, 0.5 and 1 map to themselves.
    return f * f * (3 - 2 * f);
}

float mix(float a, float b, double f)
{
    return float(a + (b - a) * f);
}

QVector3D unitOr(const Vec3f& v, const QVector3D& fallback)
{
    const QVector3D q = toQt(v);
    return q.length() > 1e-6f ? q.normalized() : fallback;
}

// Direction a turned toward b along the great circle by the fraction f.
QVector3D turn(const QVector3D& a, const QVector3D& b, double f)
{
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(QVector3D::dotProduct(a, b), -1.0f, 1.0f);
    const double angle = std::acos(cosine);
    if (angle < 1e-6)
        return a;
    QVector3D axis = QVector3D::crossProduct(a, b);
    if (axis.length() < 1e-6f) {
        // Turning right round: about the vertical, as a walker turns (or about x when
        // looking straight up or down).
        const QVector3D up(0, 0, 1);
        axis = up - a * QVector3D::dotProduct(a, up);
        if (axis.length() < 1e-6f)
            axis = QVector3D(1, 0, 0) - a * a.x();
    }
    const float degrees = float(angle * f * 180 / std::numbers::pi);
    return QQuaternion::fromAxisAndAngle(axis.normalized(), degrees).rotatedVector(a).normalized();
}

}  // namespace

CameraView blendCameras(const CameraView& a, const CameraView& b, double f)
{
    f = std::clamp(f, 0.0, 1.0);
    const double g = ease(f);
    CameraView out;
    out.eye = {mix(a.eye.x, b.eye.x, f), mix(a.eye.y, b.eye.y, f), mix(a.eye.z, b.eye.z, f)};
    const QVector3D from = unitOr(a.direction, QVector3D(0, 1, 0));
    // A missing end direction falls back to the start one, so the view does not turn.
    out.direction = fromQt(turn(from, unitOr(b.direction, from), g));
    out.viewAngle = mix(a.viewAngle, b.viewAngle, g);
    out.twist = mix(a.twist, b.twist, g);
    out.distance = mix(a.distance, b.distance, g);
    return out;
}

bool WalkPath::cameraAt(double position, CameraView& view) const
{
    std::vector<const PathKey*> live;
    for (const auto& key : keys)
        if (key)
            live.push_back(&*key);
    if (live.empty())
        return false;
    double start = 0;
    for (std::size_t i = 0; i + 1 < live.size(); ++i) {
        const double span = live[i]->span;
        // With spans 100 and 200, position 150 falls in the second stretch at (150 - 100) / 200 =
        // 0.25.
        if (span > 0 && position < start + span) {
            view = blendCameras(live[i]->camera, live[i + 1]->camera, (position - start) / span);
            return true;
        }
        start += span;
    }
    view = (position <= 0 ? live.front() : live.back())->camera;
    // Blended views are given no name, so a key's own is cleared to match.
    view.name.clear();
    return true;
}

}  // namespace platform::engine3d
