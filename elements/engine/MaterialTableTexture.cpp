#include "elements/engine/MaterialTableTexture.h"

#include "platform/material/MaterialTexture.h"
#include "platform/resource/ResourceLibrary.h"

namespace {

// The name of a material table's reflection item.
constexpr unsigned IDS_REFLECTION_ITEM = 29;

} // namespace

void ApplyMaterialTable(platform::engine3d::IEngine3D& engine, const QString& path, int texture)
{
    platform::material::ApplyMaterialTable(engine, path, texture, platform::resource::loadString(IDS_REFLECTION_ITEM));
}
