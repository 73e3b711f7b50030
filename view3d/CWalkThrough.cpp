/*
 * Flies the 3D camera down to eye height and then walks it through the scene. Begin plans the
 * landing and switches the mode on, the mouse handlers record the press point, the pointer and
 * whether it has moved, and Step turns that state into camera moves: a landing comes first, then a
 * drag, then frames for parts set in motion. A release without a move counts as a click and starts
 * or stops a part's motion. The drawing quality lowered by a drag is given back on release, or by
 * End in mid-drag.
 */
#include "view3d/CWalkThrough.h"

#include "platform/engine3d/Camera.h"
#include "platform/registry/ApplicationKey.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <QVector3D>

#include <cmath>

using namespace platform::engine3d;

namespace {

constexpr float kMaxTilt = 0.98480775f; // sin 80°
constexpr float kGlassReach = 500.0f;
constexpr float kGlassOpacity = 0.3f;


} // namespace

CWalkThrough::CWalkThrough()
{
    // Clock() counts seconds from this single start. With the timer never started it would stay at
    // 0 and a landing would not progress.
    m_clock.start();
}

void CWalkThrough::Begin(skViewChild* view)
{
    if (m_active || !view)
        return;
    m_view = view;
    m_transition = 0;
    m_landing = false;
    m_motions = 0;
    // The stored DWORD is taken as signed, so 0xFFFFFF9C would mean -100. Without the section or
    // the value the previous height stays.
    if (const auto key = platform::registry::openApplicationSection(u"Parameter"))
        if (const auto height = key->readDword(u"WalkthroughTall"))
            m_eyeHeight = float(std::int32_t(*height));
    IEngine3D& engine = view->Engine();
    if (engine.EngineIsParallel())
        engine.EngineSetProjection(false);
    // Comes after the switch to perspective because it takes the camera as it is now for the
    // landing's start, and before m_transition is set because Step then blends toward m_end.
    PlanLanding();
    m_transitionStart = Clock();
    m_transition = 1;
    m_active = true;
}

void CWalkThrough::End()
{
    if (!m_active)
        return;
    if (m_view)
        m_view->Engine().EngineStopMotion(0);
    // Needed when the mode ends in mid-drag, as OnButtonUp has not yet restored the quality then.
    if (m_motionQualityLowered && m_view)
        m_view->Engine().EngineSetOption(kOptionMotionQuality, m_savedMotionQuality);
    m_motionQualityLowered = false;
    m_transitionStart = Clock();
    m_transition = -1;
    m_active = false;
    if (m_view && m_view->Frame())
        emit m_view->Frame()->walkerErased();
}

void CWalkThrough::PlanLanding()
{
    m_landing = true;
    IEngine3D& engine = m_view->Engine();
    CameraView camera;
    engine.EngineGetCamera(camera);
    m_start = camera;
    RayHit hit;
    // With a floor hit the end height is floor plus eye height: an eye at z 5000 with a hit 4000
    // below it gives 5000 - 4000 + 1500 = 2500. Without a hit it is the eye height above z = 0.
    float z = m_eyeHeight;
    if (engine.EngineRayCast(kTop, camera.eye, {0, 0, -1}, &hit) > 0 && hit.distance > 0)
        z = camera.eye.z - hit.distance + m_eyeHeight;
    Vec3f low, high;
    engine.EngineGetBounds(kTop, 0, low);
    engine.EngineGetBounds(kTop, 1, high);
    CameraView end = camera;
    end.eye.z = z;
    // Within the scene's height the view is levelled but keeps its heading: (3, 4, -5) has the
    // length 5 in plan and becomes (0.6, 0.8, 0).
    if (z >= low.z && z <= high.z) {
        const float length = std::hypot(camera.direction.x, camera.direction.y);
        if (length > 0)
            end.direction = {camera.direction.x / length, camera.direction.y / length, 0};
        else
            end.direction.z = 0;
    } else {
        // From outside the scene's height the view turns toward its middle, at most 80° down.
        const QVector3D centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
        QVector3D d = centre - QVector3D(camera.eye.x, camera.eye.y, z);
        const float horizontal = std::hypot(d.x(), d.y());
        if (horizontal > 0)
            d /= horizontal;
        QVector3D unit = d.normalized();
        // The limit works upward as well as downward. A centre 1000 away in plan and 8000 below
        // gives z = -0.992, which is cut to -0.985; flat then becomes 0.174, so that the direction
        // keeps length 1.
        unit.setZ(std::clamp(unit.z(), -kMaxTilt, kMaxTilt));
        const float flat = std::sqrt(1 - unit.z() * unit.z());
        const float len = std::hypot(unit.x(), unit.y());
        end.direction = len > 0 ? Vec3f{unit.x() / len * flat, unit.y() / len * flat, unit.z()} : Vec3f{0, 1, unit.z()};
    }
    m_end = end;
}

void CWalkThrough::OnButtonDown(const QPoint& point)
{
    m_press = m_current = point;
    IEngine3D& engine = m_view->Engine();
    CameraView camera;
    engine.EngineGetCamera(camera);
    engine.EngineNavigate(Camera::Pan, camera, 0, 0);
    engine.EngineSetInteraction(true);
    m_moving = false;
    if (m_view->Frame())
        emit m_view->Frame()->walkerMoved(camera.eye.x, camera.eye.y);
}

void CWalkThrough::OnMouseMove(const QPoint& point)
{
    // The flag lets the quality be saved once per drag; a second save would store the lowered 0
    // and lose the user's value.
    if (!m_moving && !m_keepQuality && !m_motionQualityLowered) {
        // Drawn quickly while walking; given back when the walk ends.
        m_savedMotionQuality = m_view->Engine().EngineGetOption(kOptionMotionQuality);
        m_view->Engine().EngineSetOption(kOptionMotionQuality, 0);
        m_motionQualityLowered = true;
    }
    m_moving = true;
    m_current = point;
}

void CWalkThrough::OnButtonUp()
{
    IEngine3D& engine = m_view->Engine();
    // No move since the press means a click, handled from m_press.
    if (!m_moving)
        ToggleMotionAt();
    else
        engine.EngineSetOption(kOptionShadow, m_shadowMap ? 1 : 0);
    // Restored before the render below, so that the picture left standing after the drag has the
    // full quality.
    if (m_motionQualityLowered) {
        engine.EngineSetOption(kOptionMotionQuality, m_savedMotionQuality);
        m_motionQualityLowered = false;
    }
    engine.EngineRender();
    engine.EngineSetInteraction(false);
    m_moving = false;
}

void CWalkThrough::RenderAndMark()
{
    IEngine3D& engine = m_view->Engine();
    engine.EngineRender();
    CameraView camera;
    engine.EngineGetCamera(camera);
    if (m_view->Frame())
        emit m_view->Frame()->walkerMoved(camera.eye.x, camera.eye.y);
}

void CWalkThrough::Step()
{
    // A held arrow is played as a drag from the view's middle to the middle of one edge, renewed
    // on each tick. In an 800 x 600 view Up runs from (400, 300) to (400, 0), which the walk below
    // turns into 0 and -900.
    if (m_active && m_view && m_arrow != NoArrow) {
        const int w = m_view->width() / 2, h = m_view->height();
        OnButtonDown({w, h / 2});
        const QPoint to = m_arrow == Up ? QPoint(w, 0) : m_arrow == Down ? QPoint(w, h) : m_arrow == Left ? QPoint(0, h / 2)
                                                                                                         : QPoint(2 * w, h / 2);
        OnMouseMove(to);
    }
    // End's mark is cleared here, ahead of the m_active test, because End has already switched the
    // mode off.
    if (m_transition == -1) {
        m_transition = 0;
        return;
    }
    if (!m_active || !m_view)
        return;
    IEngine3D& engine = m_view->Engine();
    if (m_transition > 0) {
        // The blend follows elapsed seconds and not ticks, so a landing takes one second however
        // slowly the frames are drawn.
        double f = Clock() - m_transitionStart;
        if (!m_landing)
            f *= 3;
        if (f >= 1.0) {
            f = 1.0;
            m_landing = false;
        }
        const auto mix = [f](float a, float b) { return float(a + (b - a) * f); };
        CameraView camera;
        // Read afresh so that the camera's other fields keep their current values; only eye,
        // direction and view angle are blended.
        engine.EngineGetCamera(camera);
        camera.eye = {mix(m_start.eye.x, m_end.eye.x), mix(m_start.eye.y, m_end.eye.y), mix(m_start.eye.z, m_end.eye.z)};
        camera.direction = {mix(m_start.direction.x, m_end.direction.x), mix(m_start.direction.y, m_end.direction.y),
                            mix(m_start.direction.z, m_end.direction.z)};
        camera.viewAngle = mix(m_start.viewAngle, m_end.viewAngle);
        engine.EngineSetCamera(camera);
        if (f >= 1.0)
            m_transition = 0;
        RenderAndMark();
    } else if (m_moving) {
        CameraView camera;
        engine.EngineGetCamera(camera);
        // Measured from the press point and not from the last tick, so a pointer held still away
        // from it keeps the camera walking. Press (100, 100) and pointer (120, 80) give -60 and
        // -60.
        engine.EngineNavigate(Camera::Walk, camera, float(3 * (m_press.x() - m_current.x())),
                              float(3 * (m_current.y() - m_press.y())));
        RenderAndMark();
    } else if (m_motions > 0) {
        CameraView camera;
        engine.EngineGetCamera(camera);
        engine.EngineNavigate(Camera::Walk, camera, 0, 0);
        RenderAndMark();
    }
}

void CWalkThrough::PointerRay(int x, int y, Vec3f& origin, Vec3f& direction)
{
    IEngine3D& engine = m_view->Engine();
    Vec3f world;
    engine.EngineWindowToWorld(float(x), float(y), world);
    CameraView camera;
    engine.EngineGetCamera(camera);
    if (engine.EngineIsParallel()) {
        direction = camera.direction;
        // In a parallel view the rays all share the camera's direction, so the origin is the
        // pointer's world point moved back by one direction vector; in perspective they fan out
        // from the eye.
        const QVector3D start = toQt(world) - toQt(camera.direction);
        origin = {start.x(), start.y(), start.z()};
    } else {
        origin = camera.eye;
        const QVector3D d = (toQt(world) - toQt(camera.eye)).normalized();
        direction = {d.x(), d.y(), d.z()};
    }
}

bool CWalkThrough::IsSeeThrough(const RayHit& hit, float threshold)
{
    MaterialRecord record;
    std::string name;
    // A hit without a material, or whose material can't be read, counts as solid.
    return hit.material > 0 && m_view->Engine().EngineGetMaterial(hit.material, record, name) == kOk &&
           record.opacity() < threshold;
}

Handle CWalkThrough::PickFromPress()
{
    Vec3f origin, direction;
    PointerRay(m_press.x(), m_press.y(), origin, direction);
    IEngine3D& engine = m_view->Engine();
    RayHit hit;
    if (engine.EngineRayCast(kTop, origin, direction, &hit) <= 0)
        return kNoGroup;
    // A click through nearby glass reaches what is behind it.
    const int count = engine.EngineGetRayHitCount();
    // Starts at 1 because hit already holds the cast's own result. Glass of opacity 0.2 at
    // distance 300 gives way to the next hit, while the same glass at 600 is picked itself, as is
    // glass with nothing behind it.
    for (int i = 1; i < count && IsSeeThrough(hit, kGlassOpacity) && hit.distance <= kGlassReach; ++i)
        engine.EngineGetRayHit(i, hit);
    return hit.group;
}

void CWalkThrough::ToggleMotionAt()
{
    IEngine3D& engine = m_view->Engine();
    // Climbs from the picked group toward the root and acts on the first group that has a motion
    // state or motion keys, so a click on a detail moves the assembly it belongs to.
    for (Handle g = PickFromPress(); g != kNoGroup && g != kTop; g = engine.EngineGetParent(g)) {
        const int state = engine.EngineGetMotionState(g);
        if (state >= 0) {
            if (state == 0 || state == 2) {
                engine.EngineStartMotion(g);
                // Counts starts, not stops; above 0 it makes Step draw frames even without a drag.
                ++m_motions;
            } else {
                engine.EngineStopMotion(g);
            }
            return;
        }
        if (engine.EngineGetMotionKeyCount(g) > 0) {
            engine.EngineStartMotion(g);
            ++m_motions;
            return;
        }
    }
}
