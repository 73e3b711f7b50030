/*
 * Places a square grid on the plane z = 0 and works out its lines as pairs of end points, both
 * from the scene's box.
 */
#include "platform/engine3d/GridFloor.h"

#include <cmath>

namespace platform::engine3d {

Bounds GridFloor::area(const Bounds& scene) const
{
    Bounds b;
    if (!shown)
        return b;
    float cx = 0, cy = 0;
    // An empty scene has no middle, so the square then stays around the origin.
    if (baseMode == UnderScene && !scene.empty()) {
        cx = (scene.min.x + scene.max.x) / 2;
        cy = (scene.min.y + scene.max.y) / 2;
    }
    const float half = size / 2;
    b.add(Vec3f{cx - half, cy - half, 0});
    b.add(Vec3f{cx + half, cy + half, 0});
    return b;
}

std::vector<Vec3f> GridFloor::lines(const Bounds& scene) const
{
    std::vector<Vec3f> ends;
    const Bounds a = area(scene);
    // Written as a negation so that an interval that is not a number is refused too.
    if (a.empty() || !(interval > 0))
        return ends;
    // Widens the step by whole multiples: if kMostLines were 100, a size of 1000 at interval 1
    // would give step 10.
    const double step = double(interval) * std::ceil(double(size) / interval / kMostLines);
    // Both ways across the square, each line on a multiple of the step.
    for (const bool acrossX : {true, false}) {
        const double low = acrossX ? a.min.x : a.min.y, high = acrossX ? a.max.x : a.max.y;
        // From -50 to 50 at step 20, k runs from -2 to 2.
        for (double k = std::ceil(low / step); k * step <= high; ++k) {
            const float at = float(k * step);
            if (acrossX) {
                ends.push_back({at, a.min.y, 0});
                ends.push_back({at, a.max.y, 0});
            } else {
                ends.push_back({a.min.x, at, 0});
                ends.push_back({a.max.x, at, 0});
            }
        }
    }
    return ends;
}

Bounds seenBounds(const Bounds& scene, const GridFloor& grid)
{
    Bounds b = scene;
    b.add(grid.area(scene));
    return b;
}

}  // namespace platform::engine3d
