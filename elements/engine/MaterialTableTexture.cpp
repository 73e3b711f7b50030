#include "elements/engine/MaterialTableTexture.h"

#include "platform/engine3d/IEngine3D.h"
#include "platform/material/MaterialTable.h"
#include "platform/resource/ResourceLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace e3d = platform::engine3d;
using namespace platform::material;

namespace {

// The name of a material table's reflection item.
constexpr unsigned IDS_REFLECTION_ITEM = 29;
// The mapping kind of a tiled table.
constexpr int kTiledMapping = 7;

// The table's values as the engine takes them. A damaged table's value that is no number, or
// none that fits, gives what an undamaged table would: a metre, opaque, no highlight size.
float Metres(double value)
{
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max() ? float(value) : 1.0f;
}

float Opacity(double value)
{
    return std::isfinite(value) ? float(std::clamp(value, 0.0, 1.0)) : 1.0f;
}

int Truncated(float value)
{
    if (!std::isfinite(value) || std::fabs(value) >= float(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}

// The data record of the last item of that name, when there is one and it holds a reflection.
std::optional<ReflectionRecord> FindReflection(const MaterialTable& table)
{
    const QString name = platform::resource::loadString(IDS_REFLECTION_ITEM);
    if (name.isEmpty())
        return std::nullopt;
    int found = -1;
    for (int item = 0; item < table.ItemCount(); ++item)
        if (table.ItemName(item) == name)
            found = item;
    const std::optional<QByteArray> record = table.ItemData(found);
    return record ? ReflectionRecord::FromRecord(*record) : std::nullopt;
}

} // namespace

void ApplyMaterialTable(e3d::IEngine3D& engine, const QString& path, int texture)
{
    MaterialTable table;
    if (!table.Open(path))
        return;
    const auto record = table.ReadHeader();
    if (!record)
        return;
    if (const std::optional<ReflectionRecord> reflection = FindReflection(table))
        engine.EngineSetTextureReflection(texture, reflection->value, 100 - int(reflection->percent),
                                          double(reflection->first), Truncated(reflection->second));
    table.Close();

    const MaterialTableHeader header = MaterialTableHeader::FromRecord(*record);
    e3d::TextureMapping mapping;
    mapping.kind = header.tiling != 0 ? kTiledMapping : header.mappingKind;
    mapping.parameter = header.mappingParameter;
    mapping.width = Metres(header.width);
    mapping.height = Metres(header.height);
    mapping.flags = header.flags | 1;
    mapping.secondParameter = header.secondParameter;
    mapping.opacity = Opacity(header.opacity);
    engine.EngineSetTextureMapping(texture, mapping);
}
