// The walk-through mode of the 3D view: the camera drops to eye height above the floor below
// it, then a drag (or a held arrow key) walks and turns, and a click plays a part's motion.
// The 3D window runs Step from a 1 ms timer while the mode is on.
#pragma once

#include "platform/engine3d/EngineTypes.h"

#include <QElapsedTimer>
#include <QPoint>

class skViewChild;

class CWalkThrough
{
public:
    static constexpr float kDefaultEyeHeight = 1500.0f;

    CWalkThrough();

    // Starts the mode at the eye height the settings hold (Parameter\WalkthroughTall; the last
    // one when there is none).
    void Begin(skViewChild* view);
    void End();
    void OnButtonDown(const QPoint& point);
    void OnMouseMove(const QPoint& point);
    void OnButtonUp();
    void Step();

    bool IsActive() const { return m_active; }
    float EyeHeight() const { return m_eyeHeight; }
    void SetKeepQuality(bool on) { m_keepQuality = on; }
    void SetShadowMap(bool on) { m_shadowMap = on; }
    int MotionCount() const { return m_motions; }
    // Which arrow key is held: up, down, left, right or none (the timer asks the keyboard).
    enum Arrow { NoArrow, Up, Down, Left, Right };
    void SetHeldArrow(Arrow arrow) { m_arrow = arrow; }

    // The landing's end camera (after Begin), for tests.
    platform::engine3d::CameraView LandingEnd() const { return m_end; }

private:
    void PlanLanding();
    void ToggleMotionAt();
    platform::engine3d::Handle PickFromPress();
    void PointerRay(int x, int y, platform::engine3d::Vec3f& origin, platform::engine3d::Vec3f& direction);
    bool IsSeeThrough(const platform::engine3d::RayHit& hit, float threshold);
    void RenderAndMark();
    double Clock() const { return m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0; }

    skViewChild* m_view = nullptr;
    float m_eyeHeight = kDefaultEyeHeight;
    bool m_active = false;
    bool m_moving = false;
    bool m_keepQuality = false;
    bool m_shadowMap = false;
    bool m_motionQualityLowered = false;
    int m_savedMotionQuality = 1;
    QPoint m_press, m_current;
    platform::engine3d::CameraView m_start, m_end;
    double m_transitionStart = 0.0;
    int m_transition = 0; // -1 ended, 0 none, 1 landing
    bool m_landing = false;
    int m_motions = 0;
    Arrow m_arrow = NoArrow;
    QElapsedTimer m_clock;
};
