// The office edition's plug-in object: the host API, the plug-in's own resources and the window
// adapters, made when the library is loaded and living until the process ends.
#pragma once

#include <QString>

#include <memory>

class IKVTSApi;
class CTSMainFrame;
class CTS3DFrame;
class CTS3DView;
class CTotalFrameWnd;

namespace platform::resource {
class ResourceLibrary;
}

class CFennelApp
{
public:
    static CFennelApp& Get();

    // False when the host gave no host API: every callback then does nothing.
    bool InitInstance();
    // The program's host API, asked for at each use (the program keeps one for as long as it
    // runs); null while the plug-in is idle.
    IKVTSApi* Api() const;
    const platform::resource::ResourceLibrary& Resources() const { return *m_resources; }
    QString String(int id) const;
    const QString& AppName() const { return m_appName; }

    CTSMainFrame& MainFrame() { return *m_mainFrame; }
    CTS3DFrame& Frame3D() { return *m_frame3D; }
    CTS3DView& View3D() { return *m_view3D; }
    CTotalFrameWnd& TableWindow() { return *m_tableWindow; }

private:
    CFennelApp();
    bool m_ready = false;
    std::unique_ptr<platform::resource::ResourceLibrary> m_resources;
    QString m_appName;
    std::unique_ptr<CTSMainFrame> m_mainFrame;
    std::unique_ptr<CTS3DFrame> m_frame3D;
    std::unique_ptr<CTS3DView> m_view3D;
    std::unique_ptr<CTotalFrameWnd> m_tableWindow;
};
