#include "FennelApp.h"

#include "FennelAdapters.h"
#include "FennelTableWindow.h"

#include "app/hostapi/IKVTSApi.h"
#include "platform/resource/ResourceLibrary.h"

#include <cstdio>

const ResData* FennelResourceData();

CFennelApp::CFennelApp()
    : m_mainFrame(std::make_unique<CTSMainFrame>()), m_frame3D(std::make_unique<CTS3DFrame>()),
      m_view3D(std::make_unique<CTS3DView>()), m_tableWindow(std::make_unique<CTotalFrameWnd>())
{
    try {
        m_resources = platform::resource::ResourceLibrary::fromData(*FennelResourceData(), QStringLiteral("Fennel.so"));
    } catch (const platform::resource::ResourceError& error) {
        std::fprintf(stderr, "Fennel.so: %s\n", error.what());
    }
}

CFennelApp& CFennelApp::Get()
{
    static CFennelApp app;
    return app;
}

bool CFennelApp::InitInstance()
{
    // The plug-in names GetKVTSAPI as a symbol it needs, so a program without it cannot load it
    // at all; a program that answers null leaves the plug-in idle.
    IKVTSApi* api = GetKVTSAPI();
    if (!api || !m_resources) {
        std::fputs("Fennel.so: the program gives no host API; the office edition stays off\n", stderr);
        return false;
    }
    api->SetEditionType(1);
    m_appName = String(1000);
    m_ready = true;
    return true;
}

IKVTSApi* CFennelApp::Api() const
{
    return m_ready ? GetKVTSAPI() : nullptr;
}

QString CFennelApp::String(int id) const
{
    return m_resources ? m_resources->string(platform::resource::ResourceId(id)) : QString();
}
