/*
 * Holds a camera as an eye, a unit direction and a distance to an orbit centre, and converts this
 * to and from orbit angles in degrees. The matrices and window rays are derived from that state on
 * demand, sharing upVector() so that drawing and picking agree. Dragging restarts from the camera
 * saved at the press, so offsets are totals and do not build up. The last known azimuth is kept
 * because a vertical view has no heading of its own.
 */
#include "platform/engine3d/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::engine3d {

namespace {

constexpr float kDegree = float(std::numbers::pi / 180);

// The unit vector from the orbit centre towards the eye, the reverse of the view direction, with z
// up: elevation 0 and azimuth 90 give (0, 1, 0).
QVector3D orbitVector(float elevation, float azimuth)
{
    const float e = elevation * kDegree, a = azimuth * kDegree;
    return {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
}

// The frame of a view direction given by its orbit angles: back, side, up as columns.
QMatrix4x4 orbitFrame(float elevation, float azimuth)
{
    const QVector3D back = orbitVector(elevation, azimuth);
    const float a = azimuth * kDegree;
    // Built from the azimuth alone, so the frame stays defined even when the view is vertical and
    // the back vector has no horizontal part.
    const QVector3D side(-std::sin(a), std::cos(a), 0);
    const QVector3D up = QVector3D::crossProduct(back, side);
    return QMatrix4x4(back.x(), side.x(), up.x(), 0, back.y(), side.y(), up.y(), 0, back.z(), side.z(), up.z(), 0,
                      0, 0, 0, 1);
}

}  // namespace

// Runs both views through a real camera, so the fallbacks are those of setView(): whatever the
// second call rejects is left over from the first.
CameraView asCameraHolds(const CameraView& entry, const CameraView& written)
{
    Camera camera;
    camera.setView(entry);
    camera.setView(written);
    return camera.view();
}

CameraView Camera::view() const
{
    return {fromQt(m_eye), fromQt(m_direction), m_viewAngle, m_twist, m_distance, m_name};
}

void Camera::setView(const CameraView& v)
{
    QVector3D dir = toQt(v.direction);
    // A direction too short to normalize keeps the present one.
    if (dir.length() < 1e-6f)
        dir = m_direction;
    m_eye = toQt(v.eye);
    m_direction = dir.normalized();
    if (v.viewAngle > 1e-6f)
        m_viewAngle = v.viewAngle;
    m_twist = v.twist;
    m_distance = v.distance > 0 ? v.distance : m_distance;
    m_name = v.name;
    const QVector3D back = -m_direction;
    // Straight up or down the heading would be noise, so the azimuth of the last slanted view is
    // kept.
    if (std::hypot(back.x(), back.y()) > 1e-6f)
        m_lastAzimuth = std::atan2(back.y(), back.x()) / kDegree;
}

OrbitView Camera::orbit() const
{
    const QVector3D back = -m_direction;
    OrbitView o;
    // Rounding can push z just past 1, for which asin gives no number.
    o.elevation = std::asin(std::clamp(back.z(), -1.0f, 1.0f)) / kDegree;
    o.azimuth = std::hypot(back.x(), back.y()) > 1e-6f ? std::atan2(back.y(), back.x()) / kDegree : m_lastAzimuth;
    o.target = fromQt(m_eye + m_direction * m_distance);
    o.viewAngle = m_viewAngle;
    o.twist = m_twist;
    o.distance = m_distance;
    o.name = m_name;
    return o;
}

void Camera::setOrbit(const OrbitView& o)
{
    const QVector3D back = orbitVector(o.elevation, o.azimuth);
    // The distance comes first because the eye is placed with it: target (0, 0, 0), angles 0 and
    // distance 100 put the eye at (100, 0, 0) looking along -x.
    m_distance = o.distance > 0 ? o.distance : m_distance;
    m_direction = -back;
    m_eye = toQt(o.target) + back * m_distance;
    if (o.viewAngle > 1e-6f)
        m_viewAngle = o.viewAngle;
    m_twist = o.twist;
    m_name = o.name;
    // Taken even for a vertical view, where the direction alone could not give it back.
    m_lastAzimuth = o.azimuth;
}

void Camera::setParallelSize(float width, float height)
{
    if (width > 0)
        m_parallelWidth = width;
    if (height > 0)
        m_parallelHeight = height;
}

void Camera::setViewport(int width, int height)
{
    // At least one pixel each way, since the aspect and the pixel mapping divide by these.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

QVector3D Camera::upVector() const
{
    // World z projected onto the view plane; straight up or down the azimuth decides.
    QVector3D up = QVector3D(0, 0, 1) - m_direction * m_direction.z();
    if (up.length() < 1e-4f) {
        // The view's horizontal heading. Looking down, the top of the picture points ahead;
        // looking up, it points back, which continues what slanted views show. Looking down at
        // azimuth 0, up is (-1, 0, 0).
        const QVector3D h = orbitVector(0, m_lastAzimuth + 180);
        up = m_direction.z() < 0 ? h : -h;
    }
    up.normalize();
    if (m_twist != 0) {
        QMatrix4x4 r;
        r.rotate(m_twist, m_direction);
        up = r.map(up);
    }
    return up;
}

QMatrix4x4 Camera::viewMatrix() const
{
    QMatrix4x4 m;
    m.lookAt(m_eye, m_eye + m_direction, upVector());
    return m;
}

Camera::ClipPlanes Camera::clipPlanes(const Bounds& scene) const
{
    // Limits for an empty scene, scaled by the distance: 1000 gives 1 and 5000. The far plane is
    // at least 1000 away, so the clamp below has a valid range.
    float nearPlane = std::max(m_distance * 0.001f, 1.0f);
    float farPlane = m_distance * 4 + 1000;
    if (!scene.empty()) {
        const QVector3D lo = toQt(scene.min), hi = toQt(scene.max);
        // The scene is treated as a sphere around its box, so the planes hold whichever way the
        // camera turns; the 1% and the 10 keep its edge from being cut.
        const float radius = (hi - lo).length() / 2;
        const float ahead = QVector3D::dotProduct((lo + hi) / 2 - m_eye, m_direction);
        farPlane = std::max(farPlane, ahead + radius * 1.01f + 10);
        if (m_parallel)
            nearPlane = std::min(-1.0f, ahead - radius * 1.01f - 10);
        else
            nearPlane = std::max(nearPlane, (ahead - radius) * 0.9f);
        nearPlane = m_parallel ? nearPlane : std::clamp(nearPlane, 1.0f, farPlane * 0.5f);
    }
    // Wide scenes seen from inside keep a near plane small enough to see the walls.
    if (!m_parallel)
        nearPlane = std::min(nearPlane, std::max(m_distance * 0.01f, 1.0f));
    return {nearPlane, farPlane};
}

QMatrix4x4 Camera::projectionMatrix(const Bounds& scene) const
{
    const ClipPlanes planes = clipPlanes(scene);
    QMatrix4x4 m;
    const float aspect = float(m_width) / float(m_height);
    if (m_parallel) {
        // The height rules and the width follows the window: a height of 1000 in a 200 by 100
        // window shows 2000 across.
        const float h = m_parallelHeight / 2, w = h * aspect;
        m.ortho(-w, w, -h, h, planes.nearPlane, planes.farPlane);
    } else {
        m.perspective(m_viewAngle, aspect, planes.nearPlane, planes.farPlane);
    }
    return m;
}

void Camera::windowRay(float x, float y, QVector3D& origin, QVector3D& direction) const
{
    // Pixels become -1 to 1 across the window, with y turned over because window rows count
    // downwards; in a window 100 wide, x = 50 gives 0.
    const float nx = 2 * x / float(m_width) - 1;
    const float ny = 1 - 2 * y / float(m_height);
    const QVector3D up = upVector();
    const QVector3D right = QVector3D::crossProduct(m_direction, up).normalized();
    const float aspect = float(m_width) / float(m_height);
    if (m_parallel) {
        const float h = m_parallelHeight / 2;
        origin = m_eye + right * (nx * h * aspect) + up * (ny * h);
        direction = m_direction;
    } else {
        const float t = std::tan(m_viewAngle * kDegree / 2);
        origin = m_eye;
        direction = (m_direction + right * (nx * t * aspect) + up * (ny * t)).normalized();
    }
}

Vec3f Camera::windowToWorld(float x, float y) const
{
    QVector3D origin, direction;
    windowRay(x, y, origin, direction);
    const float along = QVector3D::dotProduct(direction, m_direction);
    // A slanted ray must run further to reach the plane: at 60 degrees off the axis the cosine is
    // 0.5 and the length is twice the distance.
    const float t = along > 1e-6f ? m_distance / along : m_distance;
    return fromQt(origin + direction * t);
}

void Camera::fit(const Bounds& bounds, float share)
{
    if (bounds.empty())
        return;
    if (share <= 0)
        share = 1;
    const QVector3D lo = toQt(bounds.min), hi = toQt(bounds.max);
    const QVector3D centre = (lo + hi) / 2;
    const float radius = std::max((hi - lo).length() / 2, 1.0f);
    const float aspect = float(m_width) / float(m_height);
    // The box as the view sees it: its corners about its centre, across, up and along the view.
    const QVector3D up = upVector(), across = QVector3D::crossProduct(m_direction, up).normalized();
    std::array<QVector3D, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the number pick the high side in x, y and z: corner 5 is high x, low
        // y, high z.
        const QVector3D p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z());
        corners[std::size_t(corner)] = {std::abs(QVector3D::dotProduct(p - centre, across)),
                                        std::abs(QVector3D::dotProduct(p - centre, up)),
                                        QVector3D::dotProduct(p - centre, m_direction)};
    }
    if (m_parallel) {
        float halfWidth = 0, halfHeight = 0;
        for (const QVector3D& c : corners) {
            halfWidth = std::max(halfWidth, c.x());
            halfHeight = std::max(halfHeight, c.y());
        }
        // The view's height frames whichever of the two limits it; its width is the height's
        // times the aspect.
        const float size = std::max({2 * halfHeight, 2 * halfWidth / aspect, 1.0f}) / share;
        m_parallelHeight = size;
        m_parallelWidth = size * aspect;
        // Size does not depend on distance in a parallel view; twice the radius merely puts the
        // eye outside the box.
        m_distance = radius * 2;
    } else {
        // The nearest eye from which every corner lies within the share of the view's half-angles:
        // a corner nearer the eye is seen larger, so each corner asks for its own distance.
        const float tanUp = std::tan(m_viewAngle * kDegree / 2) * share, tanAcross = tanUp * aspect;
        float distance = radius * 0.01f;
        // A corner at depth z is distance + z from the eye, so its offset over the tangent, less
        // z, is the least distance. An offset of 100 at depth -50 with tangent 0.5 needs 250.
        for (const QVector3D& c : corners)
            distance = std::max({distance, c.x() / tanAcross - c.z(), c.y() / tanUp - c.z()});
        m_distance = distance;
    }
    m_eye = centre - m_direction * m_distance;
}

void Camera::navigate(Navigation kind, const CameraView& pressed, float dx, float dy)
{
    setView(pressed);
    // Scene units under one pixel at the depth of the orbit centre, so a panned object there keeps
    // up with the pointer: a parallel height of 1000 over 500 pixels gives 2.
    const float pixel = m_parallel ? m_parallelHeight / float(m_height)
                                   : 2 * m_distance * std::tan(m_viewAngle * kDegree / 2) / float(m_height);
    const QVector3D up = upVector();
    const QVector3D right = QVector3D::crossProduct(m_direction, up).normalized();
    switch (kind) {
    case Walk: {
        // Forward by the vertical offset, turning by the horizontal one.
        OrbitView o = orbit();
        o.azimuth += dx * 0.05f;
        // Elevation 0 keeps the walk level even when the camera looks down.
        const QVector3D ahead = -orbitVector(0, o.azimuth);
        const QVector3D eye = m_eye + ahead * (-dy * 0.5f);
        setOrbit(o);
        // setOrbit() has swung the eye around the old target; putting the walked eye back makes
        // the camera turn on the spot.
        m_eye = eye;
        break;
    }
    case Pan:
        // The eye moves against the pointer so the scene follows it; dy counts downwards, so a
        // drag down lifts the eye.
        m_eye += right * (-dx * pixel) + up * (dy * pixel);
        break;
    case Vertical:
        m_eye += QVector3D(0, 0, -dy * pixel);
        break;
    case Rotate: {
        OrbitView o = orbit();
        o.azimuth -= dx * 0.5f;
        // Short of 90 degrees, so the drag cannot tip over the pole and reverse the heading.
        o.elevation = std::clamp(o.elevation + dy * 0.5f, -89.0f, 89.0f);
        setOrbit(o);
        break;
    }
    case Zoom: {
        const QVector3D target = m_eye + m_direction * m_distance;
        // Equal drags scale equally and opposite ones cancel: 100 pixels multiply the distance by
        // about 2.72, and -100 undoes it.
        m_distance = std::max(m_distance * std::exp(dy * 0.01f), 1.0f);
        m_eye = target - m_direction * m_distance;
        break;
    }
    case LookAround: {
        QMatrix4x4 r;
        r.rotate(-dx * 0.2f, QVector3D(0, 0, 1));
        // The later rotation acts first: the view tilts about its own right axis, then turns about
        // the vertical.
        r.rotate(-dy * 0.2f, right);
        m_direction = r.map(m_direction).normalized();
        break;
    }
    case ViewAngle:
        m_viewAngle = std::clamp(m_viewAngle + dy * 0.1f, 1.0f, 179.0f);
        break;
    }
}

void Camera::orbitAbout(const CameraView& pressed, const QVector3D& centre, float dx, float dy)
{
    setView(pressed);
    const OrbitView from = orbit();
    const float elevation = std::clamp(from.elevation + dy * 0.5f, -89.0f, 89.0f);
    const float azimuth = from.azimuth - dx * 0.5f;
    // The transpose undoes the old frame, as its columns are perpendicular unit vectors, and the
    // new frame is then applied. Eye offset and direction get the same turn, so the centre keeps
    // its place in the picture.
    const QMatrix4x4 turn = orbitFrame(elevation, azimuth) * orbitFrame(from.elevation, from.azimuth).transposed();
    m_eye = centre + turn.mapVector(m_eye - centre);
    m_direction = turn.mapVector(m_direction).normalized();
    m_lastAzimuth = azimuth;
}

}  // namespace platform::engine3d
