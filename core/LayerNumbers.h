// The layers that the model's code treats apart from the others.
#pragma once

#include <cstdint>

constexpr std::int32_t kFrameLayer = 1;
constexpr std::int32_t kFloorLayer = 2;
constexpr std::int32_t kCeilingLayer = 7;
// The wiring layers: telephone, LAN and power lines.
constexpr std::int32_t kTelLayer = 8;
constexpr std::int32_t kLanLayer = 9;
constexpr std::int32_t kAcLayer = 10;
