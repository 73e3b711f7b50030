/*
 * Reads a picture's material table and passes its values to the engine, making no engine call
 * until the read has succeeded.
 */
#include "platform/material/MaterialTexture.h"

#include "platform/engine3d/IEngine3D.h"

namespace platform::material {

namespace e3d = platform::engine3d;

e3d::TextureMapping TexturePlacement(const MaterialTableHeader& header)
{
    e3d::TextureMapping mapping;
    mapping.kind = header.IsTileSize() ? kTiledMappingKind : header.mappingKind;
    mapping.parameter = header.mappingParameter;
    mapping.width = float(header.width);
    mapping.height = float(header.height);
    mapping.flags = header.flags | 1;
    mapping.secondParameter = header.secondParameter;
    mapping.opacity = float(header.opacity);
    return mapping;
}

bool ApplyMaterialTable(e3d::IEngine3D& engine, const QString& path, int texture, const QString& reflectionName)
{
    const std::optional<MaterialPlacement> table = ReadMaterialPlacement(path, reflectionName);
    if (!table)
        return false;
    // A table without the named reflection still gets its placement below. The engine takes the
    // complement of the stored percentage: a stored 30 is passed as 70.
    if (const std::optional<ReflectionRecord>& reflection = table->reflection)
        engine.EngineSetTextureReflection(texture, reflection->value, 100 - int(reflection->percent),
                                          double(reflection->first), reflection->HighlightSize());
    // Runs with or without a reflection, so a readable table is enough for the result to be true.
    engine.EngineSetTextureMapping(texture, TexturePlacement(table->header));
    return true;
}

} // namespace platform::material
