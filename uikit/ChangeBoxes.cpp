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
    // The picker chooses while its click is handled; compare with the colour before it.
    auto before = std::make_shared<std::uint32_t>(picker->GetColor());
    QObject::connect(picker, &QPushButton::pressed, picker, [picker, before] { *before = picker->GetColor(); });
    QObject::connect(picker, &QPushButton::clicked, picker, [&dialog, picker, before, box] {
        if (picker->GetColor() != *before)
            dialog.CheckDlgButton(box, 1);
    });
}

} // namespace ChangeBoxes
