/*
 * Runs a page's 3D preview: the tool buttons above the view, the engine window inside it and the
 * mouse actions that move the camera. Commands set the current tool, a press records the camera,
 * and each move works from that record until the release ends the drag. Mouse events reach the
 * same handlers from the engine window or from the page itself, in page coordinates. PrepareScene
 * creates the scene and ShutDownScene closes it; the window stays between the two, so its signal
 * handlers check for a scene first.
 */
#include "Wizerd/Carvelle/PreviewPage.h"

#include "Wizerd/Carvelle/ResourcePictures.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/EngineWindow.h"
#include "platform/engine3d/IEngine3D.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;

constexpr int kToolButtonSize = 24;
constexpr float kPointZoomStep = 100.0f;
// A drag of this many pixels changes the zoom factor by 1.
constexpr float kDragZoomPixels = 200.0f;

struct ToolButtonSpec
{
    unsigned command;
    unsigned bitmaps[4]; // normal, selected, focused, disabled
};

// Indexed by the Button value, so the rows must stay in that enumeration's order.
const ToolButtonSpec kToolButtons[C3DPreviewPropertyPage::ButtonCount] = {
    {32773, {149, 152, 150, 151}}, // pan
    {32774, {153, 156, 154, 155}}, // rotate
    {32775, {161, 164, 162, 163}}, // drag zoom
    {1007, {157, 160, 158, 159}},  // fit
    {32777, {176, 179, 177, 178}}, // zoom in
    {32779, {172, 175, 173, 174}}, // zoom out
};

// Commands that only choose a tool. The first two have no button in the table above.
const std::pair<unsigned, int> kToolCommands[] = {{32771, 0}, {32772, 2}, {32773, 3}, {32774, 1},
                                                  {32775, 4}, {32777, 5}, {32779, 6}};

float length(const e3d::Vec3f &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
e3d::Vec3f scaled(const e3d::Vec3f &v, float f) { return {v.x * f, v.y * f, v.z * f}; }

// The engine's window inside the view control; it hands the mouse to the page.
class PreviewWindow : public e3d::EngineWindow
{
public:
    // Page and container are held by reference and must outlive the window.
    PreviewWindow(C3DPreviewPropertyPage &page, QWidget &container) : m_page(page), m_container(container) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_page.OnLeftButtonDown(toPage(event->position()));
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_page.OnMouseMove(toPage(event->position())); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_page.OnLeftButtonUp(toPage(event->position()));
    }
    void wheelEvent(QWheelEvent *event) override
    {
        m_page.OnMouseWheel(toPage(event->position()), event->angleDelta().y());
    }

private:
    // Events arrive relative to the window, which fills the container, while the page's handlers
    // compare points with ViewRect in page coordinates.
    QPoint toPage(const QPointF &point) const { return m_container.mapTo(&m_page, point.toPoint()); }

    C3DPreviewPropertyPage &m_page;
    QWidget &m_container;
};

} // namespace

C3DPreviewPropertyPage::C3DPreviewPropertyPage(unsigned templateId) : CPropertyPageBase(templateId)
{
    // The init-capture copies the tool number into each handler, which runs long after the loop
    // has ended.
    for (const auto &[command, tool] : kToolCommands)
        MapCommand(command, [this, tool = tool] {
            SetTool(tool);
            UpdateButtons();
        });
    MapCommand(32776, [this] {
        if (m_scene) {
            WizardEngine().EngineFitView(0, 0.0f, 0.8f);
            WizardEngine().EngineRender();
        }
        UpdateButtons();
    });
}

C3DPreviewPropertyPage::~C3DPreviewPropertyPage() { ShutDownScene(); }

void C3DPreviewPropertyPage::ShutDownScene()
{
    if (!m_scene)
        return;
    // The view is closed while the scene object still exists. The test above lets this method be
    // called again, as the destructor does.
    CloseSceneView(*m_scene);
    m_scene.reset();
}

QRect C3DPreviewPropertyPage::ViewRect() const
{
    const QWidget *view = GetDlgItem(kViewControlId);
    return view ? view->geometry() : QRect();
}

void C3DPreviewPropertyPage::CreateToolButtons(int rightOffset, bool rotateShown,
                                               const std::array<Button, ButtonCount> &order)
{
    const QRect view = ViewRect();
    // QRect::right() is the last column inside, hence the 1. With a view ending at 400 and an
    // offset of 144, six buttons of 24 run from 256 to exactly 400.
    int x = view.right() + 1 - rightOffset;
    for (const Button which : order) {
        CBitmapButtonEx &b = m_buttons[which];
        const ToolButtonSpec &spec = kToolButtons[which];
        b.setParent(this);
        b.LoadBitmaps(spec.bitmaps[0], spec.bitmaps[1], spec.bitmaps[2], spec.bitmaps[3]);
        b.setGeometry(x, view.top() - kToolButtonSize, kToolButtonSize, kToolButtonSize);
        connect(&b, &QAbstractButton::clicked, this, [this, command = spec.command] { OnCmdMsg(command, nullptr); });
        if (which == RotateButton && !rotateShown) {
            // Hidden, where the next button stands.
            b.setVisible(false);
            b.setEnabled(false);
            continue;
        }
        b.setVisible(true);
        b.raise();
        x += kToolButtonSize;
    }
    // Presses on the view control then fall through to the page, whose own mouse handlers serve
    // the case without an engine window.
    if (QWidget *viewControl = GetDlgItem(kViewControlId))
        viewControl->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Creates the engine window on first use and returns the same one afterwards. The result is null
// on the offscreen platform or when the page has no view control.
QWindow *C3DPreviewPropertyPage::ViewWindow()
{
    if (m_viewWindow || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return m_viewWindow;
    QWidget *view = GetDlgItem(kViewControlId);
    if (!view)
        return nullptr;
    auto *window = new PreviewWindow(*this, *view);
    window->create(); // the engine binds to a window that exists
    // The container takes ownership of the window, and its parent, the view control, owns the
    // container.
    m_viewContainer = QWidget::createWindowContainer(window, view);
    m_viewContainer->setGeometry(view->rect());
    m_viewContainer->show();
    m_viewWindow = window;
    // The engine draws again whenever the window is shown, uncovered or resized.
    connect(window, &e3d::EngineWindow::frameNeeded, this, [this] {
        if (m_scene)
            WizardEngine().EngineRender();
    });
    connect(window, &e3d::EngineWindow::resized, this, [this](int width, int height) {
        if (!m_scene)
            return;
        WizardEngine().EngineSetViewport(width, height);
        WizardEngine().EngineRender();
    });
    return m_viewWindow;
}

void C3DPreviewPropertyPage::PrepareScene(bool outline)
{
    // A scene that is already there is kept and only its view is set up again.
    if (!m_scene)
        m_scene = std::make_unique<CabinetScene>();
    const QRect view = ViewRect();
    InitSceneView(*m_scene, ViewWindow(), view.width(), view.height(), outline);
}

void C3DPreviewPropertyPage::SetTool(int tool) { m_tool = tool; }

void C3DPreviewPropertyPage::UpdateButtons()
{
    const std::pair<Button, int> toolOf[] = {
        {PanButton, ToolPan}, {RotateButton, ToolRotate}, {DragZoomButton, ToolDragZoom},
        {ZoomInButton, ToolZoomIn}, {ZoomOutButton, ToolZoomOut}};
    // At most one button is lit; with the move tool none is, since it has no button here.
    for (const auto &[which, tool] : toolOf)
        m_buttons[which].setState(m_tool == tool ? CBitmapButtonEx::On : CBitmapButtonEx::Normal);
    m_buttons[FitButton].setState(CBitmapButtonEx::Normal);
}

void C3DPreviewPropertyPage::OnLeftButtonDown(const QPoint &point)
{
    const QRect view = ViewRect();
    if (!view.contains(point))
        return;
    e3d::IEngine3D &engine = WizardEngine();
    // Moves are computed from this camera and the press point, not from the previous move, so
    // rounding does not add up during a drag.
    engine.EngineGetCamera(m_pressCamera);
    switch (m_tool) {
    case ToolMove:
    case ToolPan:
        m_press = point;
        break;
    case ToolRotate: {
        m_press = point;
        e3d::Vec3f low;
        e3d::Vec3f high;
        engine.EngineGetBounds(e3d::kTop, 2, low);
        engine.EngineGetBounds(e3d::kTop, 3, high);
        // The centre of the scene's bounds is taken once per press and so stays fixed while
        // dragging: bounds of -10 and 30 give 10.
        m_rotationCentre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        break;
    }
    case ToolDragZoom:
        m_press = point;
        if (engine.EngineIsParallel())
            engine.EngineGetParallelSize(m_pressOrtho[0], m_pressOrtho[1]);
        break;
    case ToolZoomIn:
    case ToolZoomOut: {
        // ZoomAtPoint hands the point to the engine, which needs it relative to the view's corner
        // rather than the page's.
        const QPoint inView = point - view.topLeft();
        ZoomAtPoint(inView.x(), inView.y(), m_tool == ToolZoomIn ? 1 : -1);
        break;
    }
    // A press with no usable tool starts a move, and the move tool stays chosen afterwards.
    default:
        engine.EngineGetCamera(m_pressCamera);
        m_press = point;
        m_tool = ToolMove;
        break;
    }
    m_dragging = true;
}

void C3DPreviewPropertyPage::OnMouseMove(const QPoint &point)
{
    if (m_dragging) {
        e3d::IEngine3D &engine = WizardEngine();
        engine.EngineSetInteraction(true);
        const float dx = float(point.x() - m_press.x());
        const float dy = float(point.y() - m_press.y());
        switch (m_tool) {
        case ToolMove:
        case ToolPan:
            engine.EngineNavigate(m_tool == ToolMove ? 1 : 2, m_pressCamera, dx, dy);
            break;
        case ToolRotate:
            engine.EngineOrbitAbout(m_pressCamera, m_rotationCentre, dx, dy);
            break;
        case ToolDragZoom:
            if (engine.EngineIsParallel()) {
                // The factor applies to the size at the press: 100 pixels up gives 1.5, 100 down
                // gives 0.5. From 200 down it would be 0 or negative, and the move is ignored.
                const float s = float(m_press.y() - point.y()) / kDragZoomPixels + 1.0f;
                if (s > 0.0f)
                    engine.EngineSetParallelSize(std::max(m_pressOrtho[0] * s, kMinOrthoSize),
                                                 std::max(m_pressOrtho[1] * s, kMinOrthoSize));
            } else {
                e3d::CameraView current;
                engine.EngineGetCamera(current);
                e3d::CameraView pressed = m_pressCamera;
                // Angle and twist come from the camera as it is now, the rest from the press.
                pressed.viewAngle = current.viewAngle;
                pressed.twist = current.twist;
                // The distances run against the drag and are tripled: 10 pixels to the right are
                // passed as -30.
                engine.EngineNavigate(4, pressed, 3.0f * float(m_press.x() - point.x()),
                                      3.0f * float(m_press.y() - point.y()));
            }
            break;
        default:
            break;
        }
        engine.EngineSetInteraction(false);
        engine.EngineRender();
    }
    // The cursor follows the tool even when no drag is going on.
    ApplyCursor(point);
}

void C3DPreviewPropertyPage::OnLeftButtonUp(const QPoint &)
{
    // A release whose press was outside the view has no drag to end.
    if (!m_dragging)
        return;
    if (m_scene)
        EndSceneDrag(*m_scene);
    m_dragging = false;
    WizardEngine().EngineSetInteraction(false);
}

bool C3DPreviewPropertyPage::OnMouseWheel(const QPoint &point, int delta)
{
    // False lets the page's wheel event go on to the base class.
    if (!ViewRect().contains(point) || !m_scene)
        return false;
    if (delta > 0)
        ZoomCloser(*m_scene);
    else
        ZoomFarther(*m_scene);
    return true;
}

// Moves the camera towards the point for a direction of 1 and away from it for -1. A parallel view
// ignores the point and changes its size by 100: 500 becomes 400 or 600.
void C3DPreviewPropertyPage::ZoomAtPoint(int x, int y, int direction)
{
    e3d::IEngine3D &engine = WizardEngine();
    if (engine.EngineIsParallel()) {
        float width = 0;
        float height = 0;
        engine.EngineGetParallelSize(width, height);
        // The size never reaches zero: the view keeps a floor.
        engine.EngineSetParallelSize(std::max(width - kPointZoomStep * float(direction), kMinOrthoSize),
                                     std::max(height - kPointZoomStep * float(direction), kMinOrthoSize));
        return;
    }
    e3d::CameraView view;
    engine.EngineGetCamera(view);
    // The vector is divided by its length further down, so one of nearly zero length ends the zoom
    // here; the same holds for the reach below.
    if (length(view.direction) < 0.001f)
        return;
    e3d::Vec3f point;
    engine.EngineWindowToWorld(float(x), float(y), point);
    e3d::Vec3f toPoint{point.x - view.eye.x, point.y - view.eye.y, point.z - view.eye.z};
    const float reach = length(toPoint);
    if (reach < 0.001f)
        return;
    e3d::RayHit hit;
    // Where the ray meets no part of the scene, the camera's present distance stands in for that
    // of the hit.
    const float distance =
        engine.EngineRayCast(e3d::kTop, view.eye, toPoint, &hit) == e3d::kNotFound ? view.distance : hit.distance;
    toPoint = scaled(toPoint, 1.0f / reach);
    const e3d::Vec3f unitView = scaled(view.direction, 1.0f / length(view.direction));
    // One step changes the distance by the square root of 2: 100 becomes about 71 closer or 141
    // farther.
    const float backOff = direction > 0 ? distance / std::sqrt(2.0f) : direction < 0 ? distance * std::sqrt(2.0f) : distance;
    // The eye goes to the point that was hit and then back along the view direction, so that point
    // ends up in the middle of the view.
    view.eye = {view.eye.x + toPoint.x * distance - unitView.x * backOff,
                view.eye.y + toPoint.y * distance - unitView.y * backOff,
                view.eye.z + toPoint.z * distance - unitView.z * backOff};
    view.distance = backOff;
    engine.EngineSetCamera(view);
}

void C3DPreviewPropertyPage::ApplyCursor(const QPoint &point)
{
    // Outside the view, or with no tool chosen, the cursor stays as it was last set.
    if (!ViewRect().contains(point) || m_tool == ToolNone)
        return;
    unsigned cursor = 142;
    switch (m_tool) {
    case ToolRotate: cursor = 143; break;
    case ToolDragZoom: cursor = 141; break;
    case ToolZoomIn: cursor = 166; break;
    case ToolZoomOut: cursor = 167; break;
    default: break;
    }
    const QCursor shape = LoadWizardCursor(cursor);
    setCursor(shape);
    // The engine window is a native window with its own cursor, which the page's setting does not
    // reach.
    if (m_viewWindow)
        m_viewWindow->setCursor(shape);
}

void C3DPreviewPropertyPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDown(event->position().toPoint());
    CPropertyPageBase::mousePressEvent(event);
}

void C3DPreviewPropertyPage::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove(event->position().toPoint());
    CPropertyPageBase::mouseMoveEvent(event);
}

void C3DPreviewPropertyPage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonUp(event->position().toPoint());
    CPropertyPageBase::mouseReleaseEvent(event);
}

void C3DPreviewPropertyPage::wheelEvent(QWheelEvent *event)
{
    // Only a wheel turn the view did not use is passed on, so the preview does not zoom and scroll
    // a parent at once.
    if (!OnMouseWheel(event->position().toPoint(), event->angleDelta().y()))
        CPropertyPageBase::wheelEvent(event);
}

} // namespace carvelle
