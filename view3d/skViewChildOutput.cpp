// The 3D view's stereo layout and picture files.
#include "view3d/skViewChild.h"

#include "elements/viewpoint/IViewPointDocument.h"
#include "view3d/EngineText.h"

#include <thread>

using namespace platform::engine3d;

// Viewport 2 shows the left eye in the left half and viewport 1 the right eye in the right half;
// with a width of 1920 both are 960 wide and the second starts at 960. The single viewport 0 goes
// off until EndStereo.
bool skViewChild::SetupStereo(int width, int height, int convergence, int parallax)
{
    if (!InitializeGraphics())
        return false;
    m_engine->EngineSetOutputSize(3, width, height);
    m_engine->EngineSwitchSubViewport(0, false);
    m_engine->EngineSetSubViewport(2, 0, 0, width / 2, height);
    m_engine->EngineSetSubViewport(1, width / 2, 0, width / 2, height);
    m_engine->EngineSetViewportEye(2, kLeftEye);
    m_engine->EngineSetViewportEye(1, kRightEye);
    m_engine->EngineSwitchSubViewport(2, true);
    m_engine->EngineSwitchSubViewport(1, true);
    m_engine->EngineSetOption(kOptionStereoSeparation, convergence + 65);
    m_engine->EngineSetOption(kOptionStereoParallax, parallax + 2);
    // Kept for EndStereo. A second call before EndStereo would save the false set here and lose
    // the user's setting.
    m_savedLightWhileMoving = m_lightWhileMoving;
    m_lightWhileMoving = false;
    return true;
}

void skViewChild::EndStereo()
{
    m_engine->EngineSwitchSubViewport(2, false);
    m_engine->EngineSwitchSubViewport(1, false);
    m_engine->EngineSwitchSubViewport(0, true);
    m_lightWhileMoving = m_savedLightWhileMoving;
    GraphicLibInit(0);
}

// Runs draw with the shadow group hidden and passes on its result. The group is shown again only
// if it was hidden here.
template <typename Draw>
int skViewChild::WithoutShadowGroup(Draw draw)
{
    const IViewPointDocument* document = ViewDocument();
    const bool hideShadows = !m_shadowMapMode && document && document->GetShadowSwitch() && m_shadowGroup != kNoGroup;
    if (hideShadows)
        m_engine->EngineShowGroup(m_shadowGroup, false);
    const int result = draw();
    if (hideShadows)
        m_engine->EngineShowGroup(m_shadowGroup, true);
    return result;
}

int skViewChild::SaveImageFile(const QString& path, int width, int height)
{
    // One -1 is enough to replace both sizes by the view's own.
    if (width == -1 || height == -1)
        width = this->width(), height = this->height();
    return WithoutShadowGroup([&] { return SaveEngineImageFile(*m_engine, path, width, height); });
}

int skViewChild::RenderImage(int width, int height, QImage& picture)
{
    // The thread is checked before any other member is read; callers on another thread get
    // kWrongThread.
    if (std::this_thread::get_id() != m_drawThread.load())
        return kWrongThread;
    if (!m_engineReady)
        return kNotBound;
    return WithoutShadowGroup([&] { return m_engine->EngineRenderImage(width, height, picture); });
}
