// A camera path (ordinals 1700, 1701, 1718, 1719, 1723, 1724): keys in order, each a camera
// and the span to the next key. The span is whatever the caller measures the path in (a walk
// play gives milliseconds, a saved scene metres); the camera at a position is found by
// adding the spans up.
#pragma once

#include "platform/engine3d/EngineTypes.h"

#include <optional>
#include <vector>

namespace platform::engine3d {

// What one engine holds at most, so that no count from a caller or a file can exhaust memory.
inline constexpr int kMaxPaths = 1024;
inline constexpr int kMaxPathKeys = 4096;
inline constexpr int kMaxStoredViews = 4096;

struct PathKey {
    CameraView camera;
    double span = 0;  // to the next key; the last key's span is not used
};

struct WalkPath {
    // Indexes stay stable: a deleted key leaves an empty entry, as stored views do.
    std::vector<std::optional<PathKey>> keys;

    // The camera at a position along the path, counted from its first key; positions
    // before the start give the first key, after the end the last. False without keys.
    //
    // Between two keys the eye moves in a straight line at constant speed, so a walk keeps
    // its pace. The view turns along the great circle between the two directions, and the
    // turn (with the view angle, twist and distance) eases in and out so that a change of
    // heading starts and ends without a jolt. Keys with a span of 0 are passed at once.
    bool cameraAt(double position, CameraView& view) const;
};

// The two cameras blended: f runs from 0 (a) to 1 (b), the eye linearly, the rest eased.
CameraView blendCameras(const CameraView& a, const CameraView& b, double f);

}  // namespace platform::engine3d
