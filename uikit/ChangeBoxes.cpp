/*
 * Connects editing events to the boxes that mark a value as changed. Plain controls tick their box
 * on a notification, while a colour picker ticks it only when the colour differs. The handlers
 * keep a reference to the dialog, so it must outlive them.
 */
#include "uikit/ChangeBoxes.h"

#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"

#include <memory>

namespace ChangeBoxes {

void TickOn(CDialog& dialog, unsigned control, platform::ui::Notify code, unsigned box)
{
    dialog.MapNotify(control, code, [&dialog, box] { dialog.CheckDlgButton(box, 1); });
}

void TickOnClicks(CDialog& dialog, std::initializer_list<unsigned> buttons, unsigned box)
{
    for (unsigned button : buttons)
        TickOn(dialog, button, platform::ui::Notify::Clicked, box);
}

void TickOnPick(CDialog& dialog, CColorPicker* picker, unsigned box)
{
    if (!picker)
        return;
    // The colour before the popup opened; a popup that ends on it ticks nothing.
    auto before = std::make_shared<std::uint32_t>(picker->GetColor());
    // Both lambdas share this one value. Opening on red and choosing blue ticks the box; choosing
    // red again does not.
    QObject::connect(picker, &CColorPicker::popupOpened, picker, [before](quint32 color) { *before = color; });
    QObject::connect(picker, &CColorPicker::colorChosen, picker, [&dialog, before, box](quint32 color) {
        if (color != *before)
            dialog.CheckDlgButton(box, 1);
    });
}

} // namespace ChangeBoxes
