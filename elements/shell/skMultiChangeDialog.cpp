/*
 * Connects value controls to their change boxes through notification handlers. A plain control
 * ticks its box on any notification, while a colour picker first compares the picked colour with
 * the value held. The optional follow-up runs last, when the box is already ticked.
 */
#include "elements/shell/skMultiChangeDialog.h"

#include "uikit/ColorPicker.h"
#include "uikit/skFontSetting.h"

#include <utility>

void skMultiChangeDialog::TickOn(unsigned control, platform::ui::Notify code, unsigned box, std::function<void()> then)
{
    MapNotify(control, code, [this, box, then = std::move(then)] {
        Tick(box);
        if (then)
            then();
    });
}

void skMultiChangeDialog::TickOnPick(unsigned picker, unsigned box, const std::uint32_t& value,
                                     std::function<void()> then)
{
    // The value is captured by reference, so each pick is compared with the colour held at that
    // moment; the variable must live as long as the handler. The comparison has to come before
    // UpdateData, which overwrites the held value with the picked one.
    MapNotify(picker, platform::ui::Notify::ColorChosen, [this, picker, box, &value, then = std::move(then)] {
        if (auto* button = dynamic_cast<CColorPicker*>(GetDlgItem(picker)); button && button->GetColor() != value)
            Tick(box);
        if (UpdateData(true) && then)
            then();
    });
}

void skMultiChangeDialog::TickOnTextStyle(unsigned fontBox, unsigned sizeBox, unsigned colorBox, unsigned styleBox,
                                          const std::uint32_t& color)
{
    using Notify = platform::ui::Notify;
    // Both codes are mapped so that an entry chosen from the list and a text typed into the box
    // each count as a change.
    for (Notify code : {Notify::SelChange, Notify::Change}) {
        TickOn(FontControls::IDC_FONT, code, fontBox);
        TickOn(FontControls::IDC_SIZE, code, sizeBox);
    }
    TickOnPick(FontControls::IDC_COLOR, colorBox, color);
    for (unsigned style : {FontControls::IDC_ITALIC, FontControls::IDC_BOLD, FontControls::IDC_UNDERLINE})
        TickOn(style, Notify::Clicked, styleBox);
}

void skMultiChangeDialog::FillForFaceColor(int& hatchStyle)
{
    if (hatchStyle > 0)
        return;
    hatchStyle = 1;
    // This writes every member back to its control, so the members must be current; TickOnPick
    // reads them all just before it calls here.
    UpdateData(false);
}

void skMultiChangeDialog::EnableItems(std::initializer_list<unsigned> ids, bool enable)
{
    for (unsigned id : ids)
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(enable);
}

void skMultiChangeDialog::ShowItems(std::initializer_list<unsigned> ids, bool show)
{
    for (unsigned id : ids)
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(show);
}
