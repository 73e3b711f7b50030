// A material table laid on a texture: the one reading of a table's header as the engine's
// placement, and the one application of a table to a texture, for the program, Carvelle and
// the property window alike.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/material/MaterialTable.h"

#include <QString>

namespace platform::engine3d {
class IEngine3D;
}

namespace platform::material {

// The engine's placement of a picture under the table's (checked) header. Bit 0 of the flag
// word tells the engine that it is given the table's sizes: a tiled table is drawn under the
// tiled mapping kind with its tile in millimetres, whatever kind it stores, so the tile keeps
// its size on every face; any other table gives its stored kind and repeat counts across each
// face. The face's own size therefore never enters.
platform::engine3d::TextureMapping TexturePlacement(const MaterialTableHeader& header);

// Reads the material table of the picture at `path` and gives `texture` the reflection of its
// last item named `reflectionName` (when that holds one) and the placement of its header.
// False, leaving the texture as it is, when the picture has no readable table.
bool ApplyMaterialTable(platform::engine3d::IEngine3D& engine, const QString& path, int texture,
                        const QString& reflectionName);

} // namespace platform::material
