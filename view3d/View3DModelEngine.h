// The engine calls the model root makes on its own (deleting an object's 3D objects), on
// the 3D view's engine. The view installs it for as long as it lives.
#pragma once

#include "core/ModelServices.h"
#include "platform/engine3d/IEngine3D.h"

class View3DModelEngine : public IModelEngine
{
public:
    explicit View3DModelEngine(platform::engine3d::IEngine3D& engine) : m_engine(engine) {}
    void DeleteObject(std::int32_t handle) override { m_engine.EngineDeleteGroup(handle); }
    std::int32_t GetSubstituteObject() override { return m_engine.EngineGetLastObject(); }
    void RemoveObjectLights(std::int32_t handle, bool recurse) override;

private:
    platform::engine3d::IEngine3D& m_engine;
};
