/*
 * Connects colour swatch buttons in a dialog with table indexes held by the caller. Install adds
 * one entry per call, and Exchange pairs those entries with the given pointers by position. The
 * chooser is shared by all instances and looked up at each click, so it may be set after the
 * buttons are installed.
 */
#include "elements/shell/ColorIndexButtons.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/OwnerDrawButtons.h"

#include <utility>

namespace {

ColorIndexButtons::Chooser& chooser()
{
    static ColorIndexButtons::Chooser installed;
    return installed;
}

} // namespace

void ColorIndexButtons::SetChooser(Chooser next) { chooser() = std::move(next); }

void ColorIndexButtons::Install(CDialog& dialog, unsigned id, std::function<void()> chosen)
{
    auto* button = new ColorSwatchButton;
    // A failed replacement still stores a null entry, which keeps the later buttons at their
    // positions for Exchange.
    if (!dialog.ReplaceDlgItem(id, button)) {
        delete button;
        button = nullptr;
    } else {
        QObject::connect(button, &QPushButton::clicked, button, [button, parent = &dialog, chosen = std::move(chosen)] {
            // The chooser works on this local copy, so cancelling leaves the button's index
            // unchanged.
            std::int32_t index = button->GetColorIndex();
            if (!chooser() || !chooser()(index, parent))
                return;
            button->SetColorIndex(index);
            if (chosen)
                chosen();
        });
    }
    m_buttons.push_back(button);
}

void ColorIndexButtons::Exchange(CDataExchange* pDX, const std::vector<std::int32_t*>& indexes)
{
    for (std::size_t i = 0; i < indexes.size() && i < m_buttons.size(); ++i) {
        if (!m_buttons[i])
            continue;
        if (pDX->m_bSaveAndValidate)
            *indexes[i] = m_buttons[i]->GetColorIndex();
        else
            m_buttons[i]->SetColorIndex(*indexes[i]);
    }
}
