// The drawing frame's commands on the plan: relayout (33130, the frame placed with the pointer),
// centring the selection on the paper (33136) and the template load test (33115).
#pragma once

#include "planview/DocumentCommands.h"

namespace FrameCommands {

constexpr unsigned kRelayout = 33130;
constexpr unsigned kCenterOnPaper = 33136;
constexpr unsigned kLoadTest = 33115;

// One undo step: the selection moved so that its bounds' centre is the paper's centre.
void CenterOnPaper(const DocCommandContext& context);

void Map(const DocCommandContext& context);

} // namespace FrameCommands
