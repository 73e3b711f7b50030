// Moving the 3D view's camera with the mouse, the wheel and the keys, picking objects and
// playing the motions of parts.
#include "view3d/skViewChild.h"

#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "platform/engine3d/Camera.h"
#include "platform/resource/ResourceTypes.h"
#include "platform/ui/ResourceSource.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "view3d/EngineText.h"
#include "view3d/skViewFrame.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cmath>

using namespace platform::engine3d;

namespace {

// DragStep accepts a view angle from 20 to 140, both ends included; a drag step that ends outside
// this range is taken back.
constexpr int kMinViewAngle = 20, kMaxViewAngle = 140;
constexpr int kDoubleClickGuardMs = 600;
constexpr int kWalkCursor = 892;

Vec3f v3(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }

// The engine's navigation kind of a dragging mode.
int dragKind(int mode)
{
    // A running drag is numbered one above the mode that started it, so the cases test the start
    // mode plus one. Rotate and parallel share one engine kind. The result -1 means that no drag
    // is running, and callers test for it before they navigate.
    switch (mode) {
    case skViewChild::NavPan + 1: return Camera::Pan;
    case skViewChild::NavVertical + 1: return Camera::Vertical;
    case skViewChild::NavRotate + 1:
    case skViewChild::NavParallel + 1: return Camera::Rotate;
    case skViewChild::NavViewAngle + 1: return Camera::ViewAngle;
    case skViewChild::NavZoom + 1: return Camera::Zoom;
    case skViewChild::NavLookAround + 1: return Camera::LookAround;
    default: return -1;
    }
}

// The start modes are the odd numbers from 1 to 11 and NavParallel. Mode 3 may begin a drag, for
// example, while 4 is that same drag already running and must not begin another.
bool isDragStartMode(int mode) { return (mode >= 1 && mode <= 11 && mode % 2 == 1) || mode == skViewChild::NavParallel; }

} // namespace

// The highlight belongs to the select mode, so leaving that mode clears it and redraws. Going from
// select to select keeps it.
void skViewChild::SetNavMode(int mode)
{
    if (m_navMode == NavSelect && mode != NavSelect) {
        m_engine->EngineSetHighlight(-1);
        Redraw();
    }
    m_navMode = mode;
    SetCursorForMode();
}

// Walk-through overrides the navigation mode. A mode and its running drag share a cursor, so the
// pointer does not change when the button goes down. If the resource cannot be found or decoded,
// the Qt shape chosen beside the id is used instead.
void skViewChild::SetCursorForMode()
{
    int id = -1;
    Qt::CursorShape fallback = Qt::ArrowCursor;
    if (m_frame && m_frame->IsWalkThroughActive()) {
        id = kWalkCursor;
    } else {
        switch (m_navMode) {
        case NavPan: case NavPan + 1: id = 276, fallback = Qt::SizeAllCursor; break;
        case NavVertical: case NavVertical + 1: id = 273, fallback = Qt::SizeVerCursor; break;
        case NavRotate: case NavRotate + 1: id = 271, fallback = Qt::OpenHandCursor; break;
        case NavViewAngle: case NavViewAngle + 1: id = 274; break;
        case NavZoom: case NavZoom + 1: id = 270, fallback = Qt::CrossCursor; break;
        case NavLookAround: case NavLookAround + 1: id = 269, fallback = Qt::OpenHandCursor; break;
        case NavZoomIn: id = 275, fallback = Qt::CrossCursor; break;
        case NavZoomOut: id = 259, fallback = Qt::CrossCursor; break;
        case NavParallel: case NavParallel + 1: id = 468, fallback = Qt::SizeAllCursor; break;
        case NavSelect: id = 871, fallback = Qt::PointingHandCursor; break;
        default: break;
        }
    }
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        id >= 0 && source ? source->picture(platform::resource::PictureKind::Cursor, id) : nullptr;
    // A missing picture gives a null image, as do bytes that cannot be decoded. Past the test
    // below the picture therefore exists and its hotspot can be read.
    const QImage image = picture ? QImage::fromData(picture->bytes) : QImage();
    if (image.isNull())
        setCursor(fallback);
    else
        setCursor(QCursor(QPixmap::fromImage(image), picture->hotspot.x(), picture->hotspot.y()));
}

// With Shift held, the hand shows where a click would start or stop a motion. ToggleMotionAt is
// called with act false, so it looks for a motion without touching it. The tests before it spare
// the ray cast while a play thread exists or the pointer is outside the view.
void skViewChild::UpdateCursor(const QPoint& point, bool shift)
{
    if (shift && !(m_frame && m_frame->HasPlayThread()) && rect().contains(point) &&
        ToggleMotionAt(false, point.x(), point.y()))
        setCursor(Qt::PointingHandCursor);
    else
        SetCursorForMode();
}

void skViewChild::SaveCamera() { m_engine->EngineGetCamera(m_pressCamera); }

void skViewChild::ResetViewCombo()
{
    emit cameraMoved();
}

// Moving light takes precedence over the shadow option: it hides the shadow group and lowers the
// shading, while the other branch saves the shadow level and sets it to 0. RestoreQualityAfterDrag
// chooses its branch by the same two flags, so they must not change during a drag, or a level
// would be restored that was not saved for it.
void skViewChild::LowerQualityForDrag()
{
    if (m_lightWhileMoving) {
        if (m_shadowGroup != kNoGroup)
            m_engine->EngineShowGroup(m_shadowGroup, false);
        m_engine->EngineSetShadingMode(0);
    } else if (!m_keepQuality) {
        m_savedShadowLevel = m_engine->EngineGetOption(kOptionShadow);
        m_engine->EngineSetOption(kOptionShadow, 0);
    }
}

void skViewChild::RestoreQualityAfterDrag()
{
    if (m_lightWhileMoving)
        ApplyDrawStyle(false);
    else if (!m_keepQuality)
        m_engine->EngineSetOption(kOptionShadow, m_savedShadowLevel);
}

// Saves the camera and the press point that each DragStep starts from. EndDrag undoes the rest:
// the interaction flag, the mode number, the lowered quality and the mouse grab.
void skViewChild::BeginDrag(const QPoint& point)
{
    m_engine->EngineSetInteraction(true);
    m_press = point;
    SaveCamera();
    // Turns the start mode into its dragging mode, which dragKind and the move and release
    // handlers recognise.
    ++m_navMode;
    LowerQualityForDrag();
    grabMouse();
}

// The offset runs from the press point, not from the previous move, and goes to the engine
// together with the camera saved at the press. With moves to 10 and then 25 pixels from the press,
// the second step navigates by 25 from the saved camera, not by 15 from the current one.
void skViewChild::DragStep(const QPoint& point, int kind)
{
    const float dx = float(point.x() - m_press.x()), dy = float(point.y() - m_press.y());
    if (kind == Camera::ViewAngle) {
        CameraView before;
        m_engine->EngineGetCamera(before);
        m_engine->EngineNavigate(kind, m_pressCamera, dx, dy);
        CameraView after;
        m_engine->EngineGetCamera(after);
        // The angle is known only after the engine has navigated, so the step is tried first and
        // the camera from just before it is put back when the limit is passed.
        if (after.viewAngle < kMinViewAngle || after.viewAngle > kMaxViewAngle) {
            m_engine->EngineSetCamera(before);
            QApplication::beep();
        }
    } else if (kind == Camera::Zoom && m_engine->EngineIsParallel()) {
        float w = 0, h = 0;
        m_engine->EngineGetParallelSize(w, h);
        w += dy * 10, h += dy * 10;
        // A step that would make the width or height negative is dropped before anything in the
        // engine has changed.
        if (w < 0 || h < 0)
            return;
        // The navigation itself runs in perspective; the parallel size is set once parallel
        // projection is on again.
        m_engine->EngineSetProjection(false);
        m_engine->EngineNavigate(kind, m_pressCamera, dx, dy);
        m_engine->EngineSetProjection(true);
        m_engine->EngineSetParallelSize(w, h);
    } else {
        m_engine->EngineNavigate(kind, m_pressCamera, dx, dy);
    }
    Redraw();
}

// The kind is read before the mode number is counted down, because dragKind knows only the
// dragging modes. A last step brings the camera to the release point before the quality returns.
void skViewChild::EndDrag(const QPoint& point)
{
    const int kind = dragKind(m_navMode);
    if (kind >= 0)
        DragStep(point, kind);
    // Step 0 does not zoom. It casts a ray through the view's centre and takes the range of what
    // it hits as the camera's distance, so that later wheel steps, which use that distance, are
    // scaled to what is now in front of the camera.
    if (m_navMode == NavZoom + 1)
        ZoomAtPoint(0, true, GetViewCentre().x(), GetViewCentre().y());
    --m_navMode;
    releaseMouse();
    RestoreQualityAfterDrag();
    ResetViewCombo();
    if (m_headLight)
        UpdateHeadLight();
    m_engine->EngineSetInteraction(false);
    Redraw();
}

// The order of the tests decides who gets the click: the middle button, then Shift for motions,
// then walk-through, then the zoom, select and drag modes. Whichever takes it returns, so a click
// has one effect.
void skViewChild::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        // A middle drag and a left drag both keep their starting camera in m_pressCamera, so
        // neither begins while the other button is down.
        if (event->buttons() & Qt::LeftButton)
            return;
        m_engine->EngineSetInteraction(true);
        m_middlePress = point;
        m_middleDrag = true;
        SaveCamera();
        LowerQualityForDrag();
        grabMouse();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const bool walking = m_frame && m_frame->IsWalkThroughActive();
    // The time runs from the last left press that got past this test, since a dropped press does
    // not restart the clock. After a press at 0 ms, one at 400 ms is dropped and one at 700 ms
    // counts.
    if (walking && m_lastPress.elapsed() < kDoubleClickGuardMs)
        return;
    m_lastPress.restart();
    if (event->buttons() & Qt::MiddleButton)
        return;
    if ((event->modifiers() & Qt::ShiftModifier) && !(m_frame && m_frame->HasPlayThread())) {
        ToggleMotionAt(true, point.x(), point.y());
        return;
    }
    if (walking) {
        grabMouse();
        m_frame->WalkButtonDown(point);
        return;
    }
    if (m_navMode == NavZoomIn || m_navMode == NavZoomOut) {
        ZoomAtPoint(m_navMode == NavZoomIn ? 1 : -1, true, point.x(), point.y());
        ResetViewCombo();
        Redraw();
        return;
    }
    if (m_navMode == NavSelect) {
        // The menu opens only when an object was picked; a click into empty space just clears the
        // highlight.
        if (PickAt(point))
            emit contextMenuAt(mapToGlobal(point));
        return;
    }
    if (isDragStartMode(m_navMode))
        BeginDrag(point);
}

void skViewChild::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_frame && m_frame->IsWalkThroughActive()) {
        if (event->buttons() & Qt::LeftButton)
            m_frame->WalkMouseMove(point);
        return;
    }
    // The middle drag is kept apart from m_navMode: it navigates with the Vertical kind whatever
    // mode is set, and the mode is unchanged afterwards.
    if (m_middleDrag) {
        const float dx = float(point.x() - m_middlePress.x()), dy = float(point.y() - m_middlePress.y());
        m_engine->EngineNavigate(Camera::Vertical, m_pressCamera, dx, dy);
        Redraw();
        return;
    }
    const int kind = dragKind(m_navMode);
    if (kind >= 0)
        DragStep(point, kind);
    else if (event->buttons() == Qt::NoButton)
        UpdateCursor(point, event->modifiers() & Qt::ShiftModifier);
}

void skViewChild::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton && m_middleDrag) {
        const float dx = float(point.x() - m_middlePress.x()), dy = float(point.y() - m_middlePress.y());
        m_engine->EngineNavigate(Camera::Vertical, m_pressCamera, dx, dy);
        RestoreQualityAfterDrag();
        releaseMouse();
        ResetViewCombo();
        if (m_headLight)
            UpdateHeadLight();
        m_engine->EngineSetInteraction(false);
        Redraw();
        m_middleDrag = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_frame && m_frame->IsWalkThroughActive()) {
        releaseMouse();
        m_frame->WalkButtonUp();
        return;
    }
    // Even numbers from 2 to 16 are taken for running drags; EndDrag counts the mode back to the
    // one that started it.
    if (m_navMode >= 2 && m_navMode <= 16 && m_navMode % 2 == 0)
        EndDrag(point);
}

void skViewChild::wheelEvent(QWheelEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        WheelZoom(event->angleDelta().y());
}

// Only the sign of the delta counts, so 120 and 360 both give one step. In parallel projection a
// step forward takes 100 from each side, 5000 by 4000 becoming 4900 by 3900. Returns 0 when
// nothing was done, which includes any turn of the wheel during a recording.
int skViewChild::WheelZoom(int delta)
{
    if (delta == 0 || (m_frame && m_frame->IsRecording()))
        return 0;
    const int step = delta < 0 ? -1 : 1;
    if (m_engine->EngineIsParallel()) {
        float w = 0, h = 0;
        m_engine->EngineGetParallelSize(w, h);
        m_engine->EngineSetParallelSize(w - step * 100.0f, h - step * 100.0f);
    } else {
        const QPoint centre = GetViewCentre();
        ZoomAtPoint(step, false, centre.x(), centre.y());
    }
    SaveCamera();
    ResetViewCombo();
    if (m_headLight)
        UpdateHeadLight();
    Redraw();
    return 1;
}

// Puts the target at range r on the ray through the window point, then sets the eye back from it
// by m along the unchanged view direction. The point clicked thus moves to the middle of the view.
// A positive step comes closer, a negative one moves away, and 0 keeps the range. In parallel
// projection a step changes the size instead and the point is not used.
void skViewChild::ZoomAtPoint(int step, bool useHit, int x, int y)
{
    if (step != 0 && m_engine->EngineIsParallel()) {
        float w = 0, h = 0;
        m_engine->EngineGetParallelSize(w, h);
        m_engine->EngineSetParallelSize(w - step * 100.0f, h - step * 100.0f);
        return;
    }
    CameraView camera;
    m_engine->EngineGetCamera(camera);
    const QVector3D eye = toQt(camera.eye), direction = toQt(camera.direction);
    // A vector this short cannot be normalised into a usable direction, so the camera stays as it
    // is.
    if (direction.length() < 0.001f)
        return;
    Vec3f world;
    m_engine->EngineWindowToWorld(float(x), float(y), world);
    const QVector3D toPoint = toQt(world) - eye;
    if (toPoint.length() < 0.001f)
        return;
    double r = camera.distance;
    // When the ray meets nothing, the camera's own distance remains the range.
    if (useHit) {
        RayHit hit;
        if (m_engine->EngineRayCast(m_rootGroup, v3(eye), v3(toPoint.normalized()), &hit) > 0 && hit.distance >= 0)
            r = hit.distance;
    }
    // Two steps halve or double the range. With r = 1000, a step in gives about 707 and a step out
    // about 1414.
    const double m = step >= 1 ? r / std::sqrt(2.0) : step < 0 ? r * std::sqrt(2.0) : r;
    const QVector3D newEye = eye + float(r) * toPoint.normalized() - float(m) * direction.normalized();
    camera.eye = v3(newEye);
    camera.distance = float(m);
    m_engine->EngineSetCamera(camera);
    if (m_headLight)
        UpdateHeadLight();
}

QPoint skViewChild::GetViewCentre() const
{
    QPoint centre(width() / 2, height() / 2);
    // In stereo the screen holds two pictures side by side, so the centre is that of the left one:
    // a width of 1920 gives 960 and then 480.
    if (m_frame && m_frame->IsStereoFullScreen())
        centre.setX(centre.x() / 2);
    return centre;
}

// The handles are written only once a usable ray exists; an earlier false leaves the caller's
// values alone, so callers set them to kNoGroup first. The ray starts at the top group and can
// therefore also meet shadows and the light marker.
bool skViewChild::GetPartsIDFromPoint(Handle& group, Handle& object, int x, int y)
{
    if (!m_engineReady)
        return false;
    const bool parallel = m_engine->EngineIsParallel();
    // The ray is built from the eye through the window point, which fits perspective. Parallel
    // projection is off while the camera and the point are read, and is put back before any of the
    // returns below.
    if (parallel)
        m_engine->EngineSetProjection(false);
    CameraView camera;
    m_engine->EngineGetCamera(camera);
    Vec3f world;
    m_engine->EngineWindowToWorld(float(x), float(y), world);
    if (parallel)
        m_engine->EngineSetProjection(true);
    const QVector3D direction = toQt(world) - toQt(camera.eye);
    if (direction.length() < 0.001f)
        return false;
    group = object = kNoGroup;
    RayHit hit;
    if (m_engine->EngineRayCast(kTop, camera.eye, v3(direction.normalized()), &hit) <= 0 || hit.group == kNoGroup)
        return false;
    // The face is the shape the ray met: the handle the model objects keep for each of their faces.
    group = hit.group;
    object = hit.shape;
    return true;
}

void skViewChild::SetPickedGroup(Handle group)
{
    m_engine->EngineSetHighlight(-1);
    m_engine->EngineSetHighlight(group);
    m_pickedGroup = group;
}

bool skViewChild::PickAt(const QPoint& point)
{
    m_engine->EngineSetHighlight(-1);
    Handle group = kNoGroup, object = kNoGroup;
    // Reset before the search, so that a miss leaves no earlier pick behind.
    m_pickedGroup = kNoGroup;
    skPrimitive* picked = nullptr;
    skPrimitiveList* list = DocumentList();
    if (list && GetPartsIDFromPoint(group, object, point.x(), point.y())) {
        // From the face's group up to the group of the object it belongs to; a shadow is
        // nobody's.
        for (Handle g = group; g != kNoGroup && g != kTop && g != m_shadowGroup; g = m_engine->EngineGetParent(g)) {
            if (g == m_shadowGroup)
                break;
            // The ray gives the group of a face, which may lie several levels below the one the
            // list knows. The first ancestor that belongs to an object wins.
            if ((picked = list->FindBy3DObjectID(g)) != nullptr) {
                m_pickedGroup = g;
                break;
            }
            if (m_engine->EngineGetParent(g) == m_shadowGroup)
                break;
        }
    }
    if (picked) {
        m_engine->EngineSetHighlight(m_pickedGroup);
        list->DeselectAll(nullptr);
        picked->SelectPrimary();
        if (IModelDocument* document = ModelServices::Document())
            document->RefreshViews();
    }
    Redraw();
    return picked != nullptr;
}

// Climbs from the group that was hit to the first one with a motion. States 1 and 3 are running
// motions; a negative state falls through to the key count, which finds motions that can still be
// started. With act false nothing changes and the result only says whether there is a motion.
bool skViewChild::ToggleMotionAt(bool act, int x, int y)
{
    Handle group = kNoGroup, object = kNoGroup;
    if (!GetPartsIDFromPoint(group, object, x, y))
        return false;
    for (Handle g = group; g != kNoGroup && g != kTop; g = m_engine->EngineGetParent(g)) {
        const int state = m_engine->EngineGetMotionState(g);
        if (state >= 0) {
            if (act) {
                if (state == 1 || state == 3)
                    m_engine->EngineStopMotion(g);
                else
                    StartMotion(g);
            }
            return true;
        }
        if (m_engine->EngineGetMotionKeyCount(g) > 0) {
            if (act)
                StartMotion(g);
            return true;
        }
    }
    return false;
}

// One motion is followed at a time: a second start replaces the timer and the group that
// timerEvent watches. The engine's clock goes back to 0 before the motion starts, so that it plays
// from its beginning.
void skViewChild::StartMotion(Handle group)
{
    m_motionGroup = group;
    m_engine->EngineSetClock(0.0);
    if (m_motionTimer)
        killTimer(m_motionTimer);
    m_motionTimer = startTimer(1);
    m_engine->EngineStartMotion(group);
    m_motionClock.start();
}

void skViewChild::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_motionTimer)
        return QWidget::timerEvent(event);
    // 800 ms of real time make one unit of the engine's clock, so 1600 ms give 2.0. Because the
    // time is measured, not counted in ticks, late timer events do not slow the motion.
    m_engine->EngineSetClock(double(m_motionClock.elapsed()) / 800.0);
    Redraw();
    const int state = m_engine->EngineGetMotionState(m_motionGroup);
    // Tested after the redraw, so the final position is drawn before the timer stops. An id of 0
    // means that no timer runs.
    if (state != 1 && state != 3) {
        killTimer(m_motionTimer);
        m_motionTimer = 0;
    }
}

void skViewChild::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        UpdateCursor(mapFromGlobal(QCursor::pos()), true);
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    // The diagnostic menu: W with Shift, Ctrl and Alt all held.
    constexpr auto kAllHeld = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->key() == Qt::Key_W && (event->modifiers() & kAllHeld) == kAllHeld && m_frame) {
        m_frame->ShowDiagnosticMenu(QCursor::pos());
        return;
    }
    if (m_frame && m_frame->IsFullScreen() && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        const int digit = event->key() - Qt::Key_0;
        IViewPointDocument* document = ViewDocument();
        // Digit 1 applies the first view point of the document together with its lights, and does
        // nothing if there is none. The other digits go to the frame: 2 passes 1, 9 passes 8, and
        // 0 passes 9.
        if (digit == 1 && document && document->GetViewPoints().GetSize() > 0) {
            ApplyViewPointWithLights(document->GetViewPoints().GetAt(0));
            Redraw();
        } else if (digit != 1) {
            m_frame->ApplyDocumentViewPoint(digit == 0 ? 9 : digit - 1);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void skViewChild::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Shift)
        SetCursorForMode();
    // Qt also sends releases while a held key repeats; these are left out, so one hold of an arrow
    // key gives one call, made with the view's centre as its point.
    if (m_frame && m_frame->IsWalkThroughActive() && !event->isAutoRepeat() &&
        (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down))
        m_frame->WalkButtonDown(QPoint(width() / 2, height() / 2));
    QWidget::keyReleaseEvent(event);
}

void skViewChild::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuAt(event->globalPos());
}
