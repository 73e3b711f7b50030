// What OpenGL the display offers, for the program's About box.
#pragma once

#include <QString>

namespace platform::engine3d {

// The OpenGL renderer's name as the driver gives it (such as "llvmpipe (LLVM 15.0.6, 256 bits)");
// empty when no OpenGL context can be made. On the user-interface thread.
QString openGlRendererName();

}  // namespace platform::engine3d
