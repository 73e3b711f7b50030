// Change boxes of the pages and dialogs that edit several objects at once:
// each value has a box, and editing the value ticks it (never unticks it).
#pragma once

#include "platform/ui/ControlNotify.h"

#include <initializer_list>

class CColorPicker;
class CDialog;

namespace ChangeBoxes {

// The control's notification ticks the box.
void TickOn(CDialog& dialog, unsigned control, platform::ui::Notify code, unsigned box);
// A click on any of the buttons (a radio group, style boxes) ticks the box.
void TickOnClicks(CDialog& dialog, std::initializer_list<unsigned> buttons, unsigned box);
// A colour chosen on the picker ticks the box.
void TickOnPick(CDialog& dialog, CColorPicker* picker, unsigned box);

} // namespace ChangeBoxes
