/*
 * Packs 1, value1 and value2 into twelve bytes at offsets 0, 4 and 8, little-endian whatever the
 * host, and attaches them to the object as user data.
 */
#include "parts/partfile/SceneTag.h"

#include "parts/partfile/PartFileBlocks.h"

#include <QtEndian>

int TagSceneObject(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle object, std::uint32_t value1,
                   std::uint32_t value2)
{
    unsigned char data[12];
    qToLittleEndian<std::uint32_t>(1, data);
    qToLittleEndian<std::uint32_t>(value1, data + 4);
    qToLittleEndian<std::uint32_t>(value2, data + 8);
    engine.EngineSetUserData(object, PartFileBlock::SceneTag, data, sizeof data);
    return 1;
}
