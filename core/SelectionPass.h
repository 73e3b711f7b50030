// How a list's paint hands the selection marks of a placed part to its selection pass.
// skPrimitiveList::Draw paints its objects, then its selection over them (DrawSelection), where a
// selected part's grips are painted again, whole, opaque and in the same pen and brush: the ones
// of the object pass never show. For a part whose selection the pass will paint, the object pass
// gives this colour argument, which draws the part in its own colours without those grips. Only
// skPart is given it (other drawing objects take the argument for a colour).
#pragma once

#include <cstdint>

namespace SelectionPass {

inline constexpr std::int32_t kGripsFollow = -2;

} // namespace SelectionPass
