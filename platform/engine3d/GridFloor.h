// The grid floor: lines a grid interval apart over a square of the base size on the ground
// (height 0), centred under the scene or on the origin. It is drawn behind the scene, so that
// whatever the scene shows covers it, while the drawing option flags hold kShownFlag.
#pragma once

#include "platform/engine3d/MeshData.h"

#include <vector>

namespace platform::engine3d {

struct GridFloor {
    enum BaseMode { UnderScene = 0, AtOrigin = 1 };
    static constexpr int kShownFlag = 2;
    // Lines across a side at most: a grid too dense for them draws every n-th line.
    static constexpr int kMostLines = 400;

    bool shown = false;
    float interval = 1000;  // mm, above 0
    float size = 20000;     // the square's side, mm, above 0
    int baseMode = UnderScene;

    // The square on the ground; empty while the grid is not shown.
    Bounds area(const Bounds& scene) const;
    // The ends of the lines, two points a line: those across x, then those across y, each on a
    // multiple of the interval in which the lines are drawn.
    std::vector<Vec3f> lines(const Bounds& scene) const;

    friend bool operator==(const GridFloor&, const GridFloor&) = default;
};

// What the clipping planes wrap: the scene and the grid floor with it.
Bounds seenBounds(const Bounds& scene, const GridFloor& grid);

}  // namespace platform::engine3d
