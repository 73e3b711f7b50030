// The light settings file (ordinals 2325 / 2326): a private-profile text that other
// programs read with the usual profile calls.
//
//   [MLT]
//   number=<count>
//   [Light<i>]            one section per light, i from 0
//   name=<narrow text as the engine keeps it>
//   kind=<0 parallel, 1 point, 2 spot>
//   on=<0 or 1>
//   option=<the 1920 value>
//   values=<the twenty floats of the light record, comma separated>
#pragma once

#include "platform/engine3d/Scene.h"

#include <QByteArray>

#include <vector>

namespace platform::engine3d {

inline constexpr int kMaxLightsInFile = 256;

QByteArray writeLightFile(const std::vector<SceneLight>& lights);
// False for a file without the count, with a count out of range or with a light section
// missing or damaged; `lights` is then left as it was.
bool readLightFile(const QByteArray& text, std::vector<SceneLight>& lights);

}  // namespace platform::engine3d
