#include "Wizerd/Carvelle/WizardEngine.h"

#include "platform/engine3d/GlEngine.h"

#include <memory>

namespace carvelle {

namespace {

platform::engine3d::IEngine3D *g_installedEngine = nullptr;

// Made on first use and let go at the end of the run, while the application and its OpenGL
// contexts still exist (at the process's exit they would be gone).
std::unique_ptr<platform::engine3d::GlEngine> &realEngine()
{
    static std::unique_ptr<platform::engine3d::GlEngine> engine;
    if (!engine)
        engine = std::make_unique<platform::engine3d::GlEngine>();
    return engine;
}

} // namespace

platform::engine3d::IEngine3D &WizardEngine() { return g_installedEngine ? *g_installedEngine : *realEngine(); }

void SetWizardEngine(platform::engine3d::IEngine3D *engine) { g_installedEngine = engine; }

void BeginWizardEngine() { WizardEngine().EngineSetTempPrefix("~KVPCWizTmp"); }

void EndWizardEngine()
{
    WizardEngine().EngineCloseTempFiles();
    if (!g_installedEngine)
        realEngine().reset();
}

} // namespace carvelle
