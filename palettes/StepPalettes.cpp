/*
 * Turns a table of button descriptions per step into live palette buttons and routes their clicks
 * to the palette services. The constructor fixes the table; InitButtons then swaps the dialog
 * template's controls for mode buttons and must run before the other methods have anything to act
 * on. m_specs and m_buttons run in parallel, so an index in one means the same button in the
 * other, and a null marks a control that could not be replaced. A click goes through OnButton,
 * which finds the entry by id, acts by its kind and refreshes the buttons.
 */
#include "palettes/StepPalettes.h"

#include "palettes/PaletteHost.h"
#include "palettes/skModeButton.h"

#include "platform/ui/Dialog.h"

#include <QResizeEvent>

namespace {

constexpr unsigned kAssistantDialog = 1594;

using K = StepButton::Kind;
using A = UnderlayAction;

// The buttons of the underlay palette (step 0) and the assistant's steps.
std::vector<StepButton> ButtonsOf(int step)
{
    // Entries without a place get one from at() below. The kinds other than Action also carry
    // A::LoadFile, but only as a filler: OnButton reads the action for K::Action alone.
    const StepButton load{1237, K::Action, A::LoadFile, 0, false, false, {569, 568, 571, 570}, {}};
    const StepButton scan{1238, K::Action, A::Scan, 0, false, false, {573, 572, 575, 574}, {}};
    const StepButton erase{1239, K::Action, A::Erase, 0, true, false, {597, 596, 599, 598}, {}};
    const StepButton left{32970, K::Action, A::RotateLeft, 0, true, false, {577, 576, 579, 578}, {}};
    const StepButton right{32971, K::Action, A::RotateRight, 0, true, false, {581, 580, 583, 582}, {}};
    const StepButton angle{1272, K::Action, A::AngleMode, 0, true, true, {585, 584, 587, 586}, {}};
    const StepButton distance{1273, K::Action, A::DistanceMode, 0, true, true, {589, 588, 591, 590}, {}};
    const StepButton position{32973, K::Action, A::PositionMode, 0, true, true, {593, 592, 595, 594}, {}};
    auto at = [](StepButton b, int x, int y, int w = 212, int h = 26) {
        b.place = QRect(x, y, w, h);
        return b;
    };
    const StepButton first{1248, K::AssistStep, A::LoadFile, 1, false, false, {764, 763, 766, 765}, QRect(8, 310, 74, 26)};
    const StepButton cancel{1, K::Cancel, A::LoadFile, 0, false, false, {772, 771, 774, 773}, QRect(87, 310, 74, 26)};
    // Only step 1 holds this button back until an underlay exists; in steps 2 to 4 it stays
    // enabled.
    const StepButton next{1247, K::NextStep, A::LoadFile, 0, step == 1, false, {768, 767, 770, 769}, QRect(166, 310, 74, 26)};
    switch (step) {
    case 0:
        return {at({1243, K::ShowAssistant, A::LoadFile, 1, false, false, {565, 564, 0, 566}, {}}, 18, 58, 212, 32),
                at(load, 18, 108), at(scan, 18, 138), at(erase, 18, 168), at(left, 18, 213), at(right, 18, 243),
                at(angle, 18, 288), at(distance, 18, 318), at(position, 18, 348)};
    case 1:
        return {at(load, 19, 108), at(scan, 19, 138), at(erase, 19, 168), cancel, next};
    case 2:
        return {at(left, 20, 108), at(right, 20, 138), first, cancel, next};
    case 3: {
        // Step 3 borrows the angle button's id and bitmaps but swaps the action, so both the click
        // and the pressed state follow AdjustMode.
        StepButton adjust = at(angle, 20, 108);
        adjust.action = A::AdjustMode;
        return {adjust, first, cancel, next};
    }
    case 4:
        return {at(distance, 20, 108), first, cancel, next};
    case 5:
        // Shares id 1247 and its place with the next button. Ids must stay unique within one step,
        // because OnButton and GetButton stop at the first entry that matches.
        return {at(position, 20, 108), first,
                {1247, K::Finish, A::LoadFile, 0, false, false, {760, 759, 762, 761}, QRect(166, 310, 74, 26)}};
    default:
        return {};
    }
}

} // namespace

skStepPalette::skStepPalette(IPaletteHost& host, int step) : skPaletteBase(host), m_step(step), m_specs(ButtonsOf(step))
{
}

void skStepPalette::InitButtons()
{
    // A repeated call must not replace the controls and map their clicks a second time.
    if (!m_buttons.empty())
        return;
    for (const StepButton& spec : m_specs) {
        QWidget* old = GetDlgItem(spec.id);
        skModeButton* button = nullptr;
        if (old) {
            button = new skModeButton(this);
            button->setText(old->property("text").toString());
            if (ReplaceDlgItem(spec.id, button)) {
                button->LoadBitmapSet(spec.bitmaps[0], spec.bitmaps[1], 0, spec.bitmaps[2], spec.bitmaps[3]);
                if (spec.modeButton)
                    button->SetPressedWhile(
                        [action = spec.action] { return PaletteServices::Get().IsUnderlayActionCurrent(action); });
                MapNotify(spec.id, platform::ui::Notify::Clicked, [this, id = spec.id] { OnButton(id); });
            } else {
                delete button;
                button = nullptr;
            }
        }
        // Pushed even when null, since skipping a missing control would shift every later button
        // against its entry in m_specs.
        m_buttons.push_back(button);
    }
    InitPaletteBase(this, windowTitle());
    UpdateButtons();
}

skModeButton* skStepPalette::GetButton(unsigned id) const
{
    for (size_t i = 0; i < m_specs.size(); ++i)
        if (m_specs[i].id == id)
            return m_buttons.size() > i ? m_buttons[i] : nullptr;
    return nullptr;
}

void skStepPalette::EnableButtons()
{
    // The document is tested first, so the services are not asked about an underlay when there is
    // none open.
    const bool underlay = m_host.HasDocument() && PaletteServices::Get().HasUnderlay();
    for (size_t i = 0; i < m_specs.size() && i < m_buttons.size(); ++i)
        if (skModeButton* button = m_buttons[i])
            button->setEnabled(!m_specs[i].needsUnderlay || underlay);
}

void skStepPalette::UpdateButtons()
{
    EnableButtons();
    for (skModeButton* button : m_buttons)
        if (button)
            button->update();
}

void skStepPalette::OnButton(unsigned id)
{
    IPaletteServices& services = PaletteServices::Get();
    for (const StepButton& spec : m_specs) {
        if (spec.id != id)
            continue;
        switch (spec.kind) {
        case K::Action:
            if (m_host.HasDocument())
                services.RunUnderlayAction(spec.action);
            break;
        case K::AssistStep:
            services.SetAssistStep(spec.step);
            break;
        case K::ShowAssistant: {
            // The step is set before the explanation opens, because DoModal returns only when that
            // dialog is closed.
            services.SetAssistStep(1);
            CDialog explanation(kAssistantDialog, services.GetMainWindow());
            explanation.DoModal();
            break;
        }
        case K::NextStep:
            // Steps normally advance by one, but step 3 goes to 5 when the underlay size was
            // already corrected and to 4 otherwise, so the distance step is left out when it has
            // nothing to do.
            services.SetAssistStep(m_step == 3 ? (services.WasUnderlaySizeCorrected() ? 5 : 4) : m_step + 1);
            break;
        case K::Finish:
            services.ChangeLayer(2);
            break;
        case K::Cancel:
            services.SetAssistStep(0);
            break;
        }
        break;
    }
    UpdateButtons();
}

void skStepPalette::resizeEvent(QResizeEvent* event)
{
    skPaletteBase::resizeEvent(event);
    // A resize can arrive before InitButtons has filled m_buttons, hence the second bound. The
    // place is copied before it is adjusted, which leaves the table unchanged for the next resize.
    for (size_t i = 0; i < m_specs.size() && i < m_buttons.size(); ++i)
        if (m_buttons[i] && m_specs[i].place.isValid()) {
            QRect place = m_specs[i].place;
            // The assistant's tool buttons keep their template height.
            if (m_step != 0 && place.size() == QSize(212, 26) && place.y() == 108)
                place.moveTop(m_buttons[i]->y());
            m_buttons[i]->setGeometry(place);
        }
}
