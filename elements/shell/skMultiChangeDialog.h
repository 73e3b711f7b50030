// What the property dialogs of several objects share: each value has a change
// box beside it, every box opens unticked, and changing a value control ticks
// its box (never unticks it). Only ticked values are applied to the objects.
#pragma once

#include "platform/ui/ControlNotify.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <initializer_list>

class skMultiChangeDialog : public CDialog
{
protected:
    using CDialog::CDialog;

    void Tick(unsigned box) { CheckDlgButton(box, 1); }
    // The control's notification ticks the box, then runs then (when given).
    void TickOn(unsigned control, platform::ui::Notify code, unsigned box, std::function<void()> then = {});
    // A colour picked on the picker button ticks the box when it differs from the value held;
    // then all controls are read and, when they could be, then runs.
    void TickOnPick(unsigned picker, unsigned box, const std::uint32_t& value, std::function<void()> then = {});
    // The text style group (face, size, colour, style boxes) ticks its four change boxes.
    void TickOnTextStyle(unsigned fontBox, unsigned sizeBox, unsigned colorBox, unsigned styleBox,
                         const std::uint32_t& color);
    // After a face colour was picked: an unfilled shape becomes a solid one (its own box untouched).
    void FillForFaceColor(int& hatchStyle);
    void EnableItems(std::initializer_list<unsigned> ids, bool enable);
    void ShowItems(std::initializer_list<unsigned> ids, bool show);
};
