// How the application gives a 3D shape the colour-table entry's material: a
// plain colour, a texture picture scaled to the entry's size in metres, or a
// material picture (.mtb) placed and reflecting as its material table says.
// A picture that cannot be read falls back to the plain colour of the first
// entry, without a message; a material picture whose table cannot be read keeps
// the engine's placement. The textured material is ended either way.
#pragma once

#include "elements/engine/ElementEngine.h"

#include <functional>

class ApplicationMaterial : public IElementEngineHost
{
public:
    // The daily log the engine's trace lines go to (none: dropped).
    explicit ApplicationMaterial(std::function<void(const QString&)> log = {}) : m_log(std::move(log)) {}

    void ApplyMaterial(ElementEngine& engine, double extentX, double extentY, platform::engine3d::Handle group,
                       int shape, int color, int angleFlag, int mappingKind, double textureAngle) override;
    void WriteLog(const QString& line) override;

private:
    std::function<void(const QString&)> m_log;
};
