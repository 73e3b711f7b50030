// Painting a picture on an image with the processor's cores. The drawing code runs once, into a
// record of its calls; then horizontal bands of the image replay the record at once, each on a
// thread of its own, clipped to its band and passing over the calls that cannot reach it. Qt
// places the pixels of a line or a fill by the whole device whatever the clip, so the picture is
// the one the calls paint in one go.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <functional>

namespace platform::gdi {

// Paints with paint on dc: in bands where dc paints on an image of its own and the machine has
// cores to share, else straight on dc. dc ends in the state paint left it in.
void PaintInBands(DeviceContext& dc, const std::function<void(DeviceContext&)>& paint);

} // namespace platform::gdi
