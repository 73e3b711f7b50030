// The engine's camera: its two exchange forms (eye and direction; orbit angles), the
// projections, navigation from a camera saved at a button press, and the mapping of
// window points into the scene.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/engine3d/MeshData.h"

#include <QMatrix4x4>
#include <QVector3D>

namespace platform::engine3d {

inline QVector3D toQt(const Vec3f& v) { return {v.x, v.y, v.z}; }
inline Vec3f fromQt(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }

// A view written over a stored entry, as the camera would hold it: unit direction, and a
// view angle or distance that is not positive keeps the entry's.
CameraView asCameraHolds(const CameraView& entry, const CameraView& written);

class Camera {
public:
    // Navigation kinds of ordinal 1708.
    enum Navigation { Walk = 0, Pan = 1, Vertical = 2, Rotate = 3, Zoom = 4, LookAround = 5, ViewAngle = 6 };

    CameraView view() const;
    void setView(const CameraView& v);
    OrbitView orbit() const;
    void setOrbit(const OrbitView& o);

    bool parallel() const { return m_parallel; }
    void setParallel(bool on) { m_parallel = on; }
    float parallelWidth() const { return m_parallelWidth; }
    float parallelHeight() const { return m_parallelHeight; }
    void setParallelSize(float width, float height);

    void setViewport(int width, int height);
    int viewportWidth() const { return m_width; }
    int viewportHeight() const { return m_height; }

    QMatrix4x4 viewMatrix() const;
    // The distances of the near and far clipping planes from the eye, which wrap the given
    // scene bounds (in a parallel view the near plane may lie behind the eye).
    struct ClipPlanes {
        float nearPlane, farPlane;
    };
    ClipPlanes clipPlanes(const Bounds& scene) const;
    QMatrix4x4 projectionMatrix(const Bounds& scene) const;

    // The point under a window pixel on the plane through the orbit centre.
    Vec3f windowToWorld(float x, float y) const;
    // Ray for a window pixel: from the eye (perspective) or along the view direction.
    void windowRay(float x, float y, QVector3D& origin, QVector3D& direction) const;

    // Frames the bounds from the present direction, so that the box as the view sees it fills
    // `share` of the view (1 fills it) in whichever of the view's width and height it reaches
    // first; in perspective its corners are seen under the share of the view's half-angles.
    void fit(const Bounds& bounds, float share);

    // New camera from `pressed` (the camera at the button press) and the pointer's total
    // offset in pixels.
    void navigate(Navigation kind, const CameraView& pressed, float dx, float dy);
    // `pressed` turned about a centre: half a degree a pixel about the vertical for dx and
    // up or down for dy, the view kept from looking straight up or down.
    void orbitAbout(const CameraView& pressed, const QVector3D& centre, float dx, float dy);

private:
    QVector3D upVector() const;

    // From the front right, 50 degrees above the ground: a floor seen from there shows most of
    // its area and what stands on it.
    QVector3D m_eye{6298.3f, -6298.3f, 10614.6f};
    QVector3D m_direction{-0.454519f, 0.454519f, -0.766044f};
    float m_viewAngle = 30;
    float m_twist = 0;
    float m_distance = 13856.4f;
    std::string m_name;
    float m_lastAzimuth = 0;  // kept for views straight up or down
    bool m_parallel = false;
    float m_parallelWidth = 10000;
    float m_parallelHeight = 10000;
    int m_width = 100;
    int m_height = 100;
};

}  // namespace platform::engine3d
