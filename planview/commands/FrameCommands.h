// The drawing frame's commands on the plan: relayout (33130, the frame placed with the pointer),
// centring the selection on the paper (33136), the template load test (33115), the frame
// rectangle (33132) and the template save (33114, which the frame palette carries out).
#pragma once

#include "planview/DocumentCommands.h"

#include "core/geometry/skRect.h"

#include <functional>

class skPaper;

namespace FrameCommands {

constexpr unsigned kRelayout = 33130;
constexpr unsigned kCenterOnPaper = 33136;
constexpr unsigned kLoadTest = 33115;
constexpr unsigned kSaveTemplate = 33114;
constexpr unsigned kFrameRectangle = 33132;

// The frame rectangle as asked: its width and height, or the four margins, in paper millimetres.
struct FrameRectInput
{
    bool bySize = true;
    double width = 0.0, height = 0.0;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// One undo step: the selection moved so that its bounds' centre is the paper's centre.
void CenterOnPaper(const DocCommandContext& context);

// The rectangle on the plan at the document's scale, about the paper's centre.
skRect FrameRectangle(const skPaper& paper, double scale, const FrameRectInput& input);
// The dialog's first values: the printable width and height and the paper's margins.
FrameRectInput InitialFrameRect(const skPaper& paper, bool bySize);
// One undo step: the rectangle's four sides as lines of the frame layer, grouped and selected.
void AddFrameRectangle(const DocCommandContext& context, const FrameRectInput& input);

// Who saves the frame being edited as a template (the frame palette); none: 33114 does nothing.
void SetTemplateSaver(std::function<void()> saver);

void Map(const DocCommandContext& context);

} // namespace FrameCommands
