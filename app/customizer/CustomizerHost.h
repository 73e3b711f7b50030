// The customizer plug-in host: the loaded plug-in libraries, the callbacks each bound to its
// event number, and the raising of an event on a record (every bound callback in load order,
// each answer written back at once, so for answer slots the last plug-in wins).
#pragma once

#include "core/plugin/CustomEvents.h"

#include <QString>

#include <memory>
#include <vector>

// One loaded library: its dlopen handle and its full path. The library stays loaded until the
// process ends, so callbacks stay valid after the host is gone.
struct CustomizerModule
{
    void* handle = nullptr;
    QString path;
};

class CustomizerHost : public ICustomEventSink
{
public:
    CustomizerHost() = default;
    ~CustomizerHost() override;
    CustomizerHost(const CustomizerHost&) = delete;
    CustomizerHost& operator=(const CustomizerHost&) = delete;

    // Appends the module and binds every callback name it exports to its event.
    void RegisterModule(std::unique_ptr<CustomizerModule> module);

    // Throws CInvalidArgException for a number outside 0 to 110 once a library is registered;
    // without any library it returns at once and the record keeps the raiser's presets.
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override;

    const std::vector<std::unique_ptr<CustomizerModule>>& Modules() const { return m_modules; }
    bool HasCallback(int eventNumber) const;

private:
    std::vector<std::unique_ptr<CustomizerModule>> m_modules;
    // Empty until the first module, then one list per event number.
    std::vector<std::vector<void*>> m_events;
};
