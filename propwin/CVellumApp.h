// The library's application object: it takes the program's resource library (Res, already
// loaded into the process) as the source of every string, and makes and drops the window's
// private engine copy: one 3D engine instance, drawing offscreen, and one part model file
// access instance.
#pragma once

#include "platform/engine3d/IEngine3D.h"

#include <functional>
#include <memory>

class CCWSDKApi;

class CVellumApp
{
public:
    using EngineFactory = std::function<std::unique_ptr<platform::engine3d::IEngine3D>()>;

    static CVellumApp& Get();

    // Res as the strings' source; false (after "[ libRes.so ] Not Found") when there is none.
    bool InitInstance();
    void ExitInstance();
    bool LoadResourceDll();

    // Makes the engine copy when it is not made yet; string 38900 when it cannot be.
    bool LoadEngine();
    // 0 when the copy is whole, else 1 for a missing engine and 2 for a missing file access.
    int CheckEngine() const;
    void UnloadEngine();

    platform::engine3d::IEngine3D* Engine() const { return m_engine.get(); }
    CCWSDKApi* Sdk() const { return m_sdk.get(); }

    // Tests put a recording engine (or none) in place of the OpenGL one; null restores it.
    static EngineFactory SetEngineFactory(EngineFactory factory);

private:
    CVellumApp() = default;
    std::unique_ptr<platform::engine3d::IEngine3D> m_engine;
    std::unique_ptr<CCWSDKApi> m_sdk;
};
