// Archive schemas of the part master that callers outside its reader and writer name.
#pragma once

#include <cstdint>

namespace PartMasterSchemas {

// The schema whose fields end with the model bytes (the price a number, no file path, no
// areas): masters are written under it in the oldest layout format.
inline constexpr std::uint32_t kEndingWithModel = 2;

} // namespace PartMasterSchemas
