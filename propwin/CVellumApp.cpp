/*
 * Makes the process's one CVellumApp and manages what it owns: the resource strings and a 3D
 * engine paired with a part file accessor. InitInstance has to succeed before message strings can
 * be looked up. LoadEngine creates the pair on demand, CheckEngine tells which half is absent, and
 * ExitInstance drops both through UnloadEngine.
 */
#include "propwin/CVellumApp.h"

#include "propwin/PropMessage.h"

#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/resource/ResourceLibrary.h"

namespace {
CVellumApp::EngineFactory& vellumEngineFactory()
{
    static CVellumApp::EngineFactory factory;
    return factory;
}
} // namespace

CVellumApp& CVellumApp::Get()
{
    static CVellumApp app;
    return app;
}

bool CVellumApp::InitInstance()
{
    if (LoadResourceDll())
        return true;
    ShowPropText(QStringLiteral("[ %1 ] Not Found").arg(QLatin1String(platform::resource::ResourceLibrary::fileName())),
                 QMessageBox::Critical, QStringLiteral("libVellum.so"));
    return false;
}

void CVellumApp::ExitInstance()
{
    UnloadEngine();
}

bool CVellumApp::LoadResourceDll()
{
    // The program has installed Res before any window exists; one copy serves the process.
    if (platform::resource::currentResources())
        return true;
    try {
        platform::resource::setCurrentResources(platform::resource::ResourceLibrary::load());
    } catch (const platform::resource::ResourceError&) {
        return false;
    }
    return platform::resource::currentResources() != nullptr;
}

bool CVellumApp::LoadEngine()
{
    // Existing objects are only checked, never rebuilt, so a replaced factory takes effect after
    // UnloadEngine.
    if (m_engine || m_sdk)
        return CheckEngine() == 0;
    try {
        m_engine = vellumEngineFactory() ? vellumEngineFactory()() : std::make_unique<platform::engine3d::GlEngine>();
        m_sdk = std::make_unique<CCWSDKApi>();
    } catch (const std::exception&) {
        // If the accessor's constructor throws, the finished engine goes too; both pointers are
        // then null and the next call starts afresh.
        m_engine.reset();
    }
    if (!m_engine) {
        ShowPropMessage(38900, QMessageBox::Warning, QString());
        return false;
    }
    return CheckEngine() == 0;
}

int CVellumApp::CheckEngine() const
{
    return !m_engine ? 1 : !m_sdk ? 2 : 0;
}

void CVellumApp::UnloadEngine()
{
    m_engine.reset();
    m_sdk.reset();
}

CVellumApp::EngineFactory CVellumApp::SetEngineFactory(EngineFactory factory)
{
    // Hands back the previous factory so that a caller can restore it.
    return std::exchange(vellumEngineFactory(), std::move(factory));
}
