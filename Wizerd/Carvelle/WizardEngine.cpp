#include "Wizerd/Carvelle/WizardEngine.h"

#include "platform/engine3d/GlEngine.h"

#include <memory>

namespace carvelle {

namespace {

platform::engine3d::IEngine3D *g_installedEngine = nullptr;

platform::engine3d::IEngine3D &realEngine()
{
    static const auto engine = std::make_unique<platform::engine3d::GlEngine>();
    return *engine;
}

} // namespace

platform::engine3d::IEngine3D &WizardEngine() { return g_installedEngine ? *g_installedEngine : realEngine(); }

void SetWizardEngine(platform::engine3d::IEngine3D *engine) { g_installedEngine = engine; }

void BeginWizardEngine() { WizardEngine().EngineSetTempPrefix("~KVPCWizTmp"); }

void EndWizardEngine() { WizardEngine().EngineCloseTempFiles(); }

} // namespace carvelle
