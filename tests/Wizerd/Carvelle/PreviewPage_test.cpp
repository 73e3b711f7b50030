// The view tools of the 3D pages on the recording engine: which tool each command picks, the
// camera step each tool takes, zooming at a point and the floor of the orthographic size.
#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CarvelleResources.h"
#include "Wizerd/Carvelle/MainSheet.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/ui/ResourceSource.h"

#include <gtest/gtest.h>

using namespace carvelle;
namespace e3d = platform::engine3d;

namespace {

class PreviewPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousSource = platform::ui::setResourceSource(&CarvelleResources());
        SetWizardEngine(&m_engine);
        SetWizardData(&m_config);
        m_sheet = std::make_unique<CMainSheet>(0, QImage());
        m_sheet->AddWizardPages();
        ASSERT_TRUE(m_sheet->Create());
        m_sheet->resize(900, 640);
        m_sheet->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        m_view = page().ViewRect();
        ASSERT_FALSE(m_view.isEmpty());
    }
    void TearDown() override
    {
        m_sheet.reset();
        SetWizardData(nullptr);
        SetWizardEngine(nullptr);
        platform::ui::setResourceSource(m_previousSource);
    }
    CArrangeItemPage &page() { return m_sheet->arrangePage(); }
    QPoint inView(int dx, int dy) const { return m_view.center() + QPoint(dx, dy); }
    void drag(int command, QPoint to)
    {
        page().OnCmdMsg(unsigned(command), nullptr);
        m_engine.clearCalls();
        page().OnLeftButtonDown(inView(0, 0));
        page().OnMouseMove(inView(0, 0) + to);
        page().OnLeftButtonUp(inView(0, 0) + to);
    }

    e3d::RecordingEngine m_engine;
    CabinetConfig m_config;
    std::unique_ptr<CMainSheet> m_sheet;
    platform::ui::ResourceSource *m_previousSource = nullptr;
    QRect m_view;
};

TEST_F(PreviewPageTest, CommandsPickToolsAndTheButtonsShowThem)
{
    struct Case {
        unsigned command;
        int tool;
        C3DPreviewPropertyPage::Button on;
    };
    const Case cases[] = {{32773, 3, C3DPreviewPropertyPage::PanButton},
                          {32774, 1, C3DPreviewPropertyPage::RotateButton},
                          {32775, 4, C3DPreviewPropertyPage::DragZoomButton},
                          {32777, 5, C3DPreviewPropertyPage::ZoomInButton},
                          {32779, 6, C3DPreviewPropertyPage::ZoomOutButton}};
    for (const Case &c : cases) {
        page().OnCmdMsg(c.command, nullptr);
        EXPECT_EQ(page().tool(), c.tool);
        for (int b = 0; b < C3DPreviewPropertyPage::ButtonCount; ++b)
            EXPECT_EQ(page().button(C3DPreviewPropertyPage::Button(b)).state(), b == c.on ? 1 : 0) << c.command;
    }
    // The arrange page keeps its rotate button hidden; the colour page shows all six.
    EXPECT_FALSE(page().button(C3DPreviewPropertyPage::RotateButton).isVisible());
    page().OnCmdMsg(32771, nullptr);
    EXPECT_EQ(page().tool(), 0);
    page().OnLeftButtonDown(inView(0, 0)); // a press with no tool moves the camera
    EXPECT_EQ(page().tool(), 2);
    page().OnLeftButtonUp(inView(0, 0));
}

TEST_F(PreviewPageTest, EachToolsDragTakesItsCameraStepFromThePress)
{
    m_engine.EngineSetProjection(false);
    struct Case {
        unsigned command;
        const char *role;
        std::vector<double> args; // the step's numbers after the camera (kind first for moves)
    };
    const Case cases[] = {
        {32773, "EngineNavigate", {2}},
        {32774, "EngineOrbitAbout", {}},
        {32775, "EngineNavigate", {4}},
    };
    for (const Case &c : cases) {
        drag(int(c.command), QPoint(20, -10));
        const auto calls = m_engine.callsOf(c.role);
        ASSERT_EQ(calls.size(), 1u) << c.role;
        if (!c.args.empty())
            EXPECT_EQ(calls[0].args.front(), c.args.front()) << c.command;
        const auto interaction = m_engine.callsOf("EngineSetInteraction");
        EXPECT_GE(interaction.size(), 2u);
    }
}

TEST_F(PreviewPageTest, OrthographicDragZoomScalesFromThePressAndKeepsAFloor)
{
    m_engine.EngineSetProjection(true);
    struct Case {
        int dy;
        float expected; // the width after the drag, from 400
    };
    // 199 pixels down would leave 2: the floor holds; 250 pixels down (a factor of 0 or less)
    // leaves the size as the last valid step made it.
    const Case cases[] = {{-200, 800.0f}, {-100, 600.0f}, {100, 200.0f}, {199, kMinOrthoSize}, {250, 2.0f}};
    for (const Case &c : cases) {
        m_engine.EngineSetParallelSize(400, 300);
        if (c.dy >= 200)
            m_engine.EngineSetParallelSize(2, 2); // as left by the last valid step
        drag(32775, QPoint(0, c.dy));
        float width = 0;
        float height = 0;
        m_engine.EngineGetParallelSize(width, height);
        EXPECT_FLOAT_EQ(width, c.expected) << c.dy;
    }
}

TEST_F(PreviewPageTest, ZoomingAtAPointShrinksTheOrthographicSizeAndUsesTheCameraDistanceWhereNothingIsHit)
{
    m_engine.EngineSetProjection(true);
    m_engine.EngineSetParallelSize(450, 350);
    page().ZoomAtPoint(10, 10, 1);
    float width = 0;
    float height = 0;
    m_engine.EngineGetParallelSize(width, height);
    EXPECT_FLOAT_EQ(width, 350);
    EXPECT_FLOAT_EQ(height, 250);
    for (int i = 0; i < 10; ++i)
        page().ZoomAtPoint(10, 10, 1);
    m_engine.EngineGetParallelSize(width, height);
    EXPECT_FLOAT_EQ(height, kMinOrthoSize);

    m_engine.EngineSetProjection(false);
    e3d::CameraView view;
    view.eye = {0, -1000, 0};
    view.direction = {0, 1, 0};
    view.distance = 500;
    m_engine.EngineSetCamera(view);
    page().ZoomAtPoint(m_view.width() / 2, m_view.height() / 2, 1);
    e3d::CameraView after;
    m_engine.EngineGetCamera(after);
    // An empty scene: the hit distance is the camera's own, backed off by its square root of two.
    EXPECT_NEAR(after.distance, 500 / std::sqrt(2.0f), 0.01);
}

} // namespace
