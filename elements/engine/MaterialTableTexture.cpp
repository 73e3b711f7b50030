#include "elements/engine/MaterialTableTexture.h"

#include "platform/engine3d/IEngine3D.h"
#include "platform/material/MaterialTable.h"
#include "platform/resource/ResourceLibrary.h"

namespace e3d = platform::engine3d;
using namespace platform::material;

namespace {

// The name of a material table's reflection item.
constexpr unsigned IDS_REFLECTION_ITEM = 29;

} // namespace

void ApplyMaterialTable(e3d::IEngine3D& engine, const QString& path, int texture)
{
    const std::optional<MaterialPlacement> table =
        ReadMaterialPlacement(path, platform::resource::loadString(IDS_REFLECTION_ITEM));
    if (!table)
        return;
    if (const std::optional<ReflectionRecord>& reflection = table->reflection)
        engine.EngineSetTextureReflection(texture, reflection->value, 100 - int(reflection->percent),
                                          double(reflection->first), reflection->HighlightSize());

    // Bit 0 of the flags tells the engine that it is given the table's sizes: a tile in
    // millimetres under the tiled kind, else repeat counts.
    const MaterialTableHeader& header = table->header;
    e3d::TextureMapping mapping;
    mapping.kind = header.IsTileSize() ? kTiledMappingKind : header.mappingKind;
    mapping.parameter = header.mappingParameter;
    mapping.width = float(header.width);
    mapping.height = float(header.height);
    mapping.flags = header.flags | 1;
    mapping.secondParameter = header.secondParameter;
    mapping.opacity = float(header.opacity);
    engine.EngineSetTextureMapping(texture, mapping);
}
