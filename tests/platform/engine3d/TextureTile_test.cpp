// A texture placement's sizes as the engine reads them: metres without bit 0 of the flags,
// a table's tile in millimetres under the tiled kind, repeat counts otherwise; what is no number
// or too small to draw is a metre's tile or one repeat.
#include "platform/engine3d/TextureTile.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::engine3d;

TEST(TextureTile, TheFlagWordAndKindSayHowTheSizesAreRead)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        int kind, flags;
        float width, height;
        TextureTile tile;
    } cases[] = {
        {0, 0, 0.5f, 1.25f, {TextureTile::TileSize, 500, 1250}},
        {7, 0, 0.5f, 1.25f, {TextureTile::TileSize, 500, 1250}},
        {7, 1, 900, 450, {TextureTile::TileSize, 900, 450}},
        {7, 5, 900, 450, {TextureTile::TileSize, 900, 450}},
        {0, 1, 3, 0.5f, {TextureTile::RepeatCounts, 3, 0.5f}},
        {2, 3, 3, 4, {TextureTile::RepeatCounts, 3, 4}},
        {0, 0, nan, -1, {TextureTile::TileSize, 1000, 1000}},
        {0, 0, inf, 1e-30f, {TextureTile::TileSize, 1000, 1000}},
        {7, 1, 0, -inf, {TextureTile::TileSize, 1000, 1000}},
        {7, 1, 0.01f, 3e38f, {TextureTile::TileSize, 1000, 1000}},
        {0, 1, nan, 0, {TextureTile::RepeatCounts, 1, 1}},
        {0, 1, 1e-30f, 1e30f, {TextureTile::RepeatCounts, 1, 1}},
    };
    for (const auto& c : cases) {
        TextureMapping mapping;
        mapping.kind = c.kind;
        mapping.flags = c.flags;
        mapping.width = c.width;
        mapping.height = c.height;
        EXPECT_EQ(ResolveTextureTile(mapping), c.tile) << c.kind << " " << c.flags << " " << c.width << " " << c.height;
    }

    TextureMapping placed{7, 0, 900, 900, 1, 0, 1};
    TextureMapping next = placed;
    next.flags += 1;
    EXPECT_TRUE(ChangesOnlyFlags(placed, next));
    next.width = 450;
    EXPECT_FALSE(ChangesOnlyFlags(placed, next));
}
