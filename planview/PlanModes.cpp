/*
 * Owns the current mode and swaps it for another. StartMode ends the old mode, asks the new one to
 * begin and hands it to SetMode if it accepts; select and text modes come from registered
 * factories and go the same way. The factories and the door replacer are shared by every PlanModes
 * object, while the current mode and the first view belong to one.
 */
#include "planview/PlanModes.h"

#include "planview/CCorbelView.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/skGestureMode.h"

namespace {

// A function-local static is built on first use, so a factory can be registered even during static
// initialization elsewhere.
PlanModes::ModeFactory& SelectFactory()
{
    static PlanModes::ModeFactory factory;
    return factory;
}

PlanModes::TextModeFactory& TextFactory()
{
    static PlanModes::TextModeFactory factory;
    return factory;
}

PlanModes::DoorReplacer& DoorReplacerFn()
{
    static PlanModes::DoorReplacer replacer;
    return replacer;
}

} // namespace

PlanModes::PlanModes() = default;
PlanModes::~PlanModes() = default;

void PlanModes::SetSelectModeFactory(ModeFactory factory) { SelectFactory() = std::move(factory); }
void PlanModes::SetTextModeFactory(TextModeFactory factory) { TextFactory() = std::move(factory); }
void PlanModes::SetDoorReplacer(DoorReplacer replacer) { DoorReplacerFn() = std::move(replacer); }

std::unique_ptr<skMode> PlanModes::MakeSelectMode() const
{
    if (SelectFactory())
        if (auto mode = SelectFactory()()) {
            // Its feedback and the commands' queries run without a view argument.
            if (auto* gesture = dynamic_cast<skGestureMode*>(mode.get()))
                gesture->AttachView(m_firstView);
            return mode;
        }
    return std::make_unique<skMode>();
}

void PlanModes::SetMode(std::unique_ptr<skMode> mode)
{
    // This destroys the previous mode, so a pointer taken from Current() before must not be used
    // afterwards.
    m_current = std::move(mode);
    PlanViewHost::Get().UpdateStatusBar();
    if (m_firstView)
        m_firstView->setFocus();
}

bool PlanModes::StartMode(std::unique_ptr<skMode> mode)
{
    if (!mode)
        return false;
    // The old mode is ended but still owned, so that it can be begun again if the new one refuses.
    if (m_current)
        m_current->EndMode(m_firstView);
    if (mode->BeginMode() == 1) {
        SetMode(std::move(mode));
        return true;
    }
    mode.reset();
    // The old mode was ended: it is begun again so that a working mode stays current.
    if (m_current) {
        m_current->m_finished = 0;
        if (m_current->BeginMode() == 1)
            return false;
    }
    auto fallback = MakeSelectMode();
    // The plain mode is installed without asking it to begin, so this last step cannot be refused
    // and some mode is current.
    if (fallback->BeginMode() != 1)
        fallback = std::make_unique<skMode>();
    SetMode(std::move(fallback));
    return false;
}

void PlanModes::SetPlainMode()
{
    if (m_current)
        m_current->EndMode(m_firstView);
    SetMode(std::make_unique<skMode>());
}

void PlanModes::SetSelectMode()
{
    StartMode(MakeSelectMode());
}

void PlanModes::StartTextMode(const QString& initialText)
{
    if (TextFactory())
        if (auto mode = TextFactory()(initialText)) {
            // Its start asks through the view (the text dialog, the document's defaults).
            if (auto* gesture = dynamic_cast<skGestureMode*>(mode.get()))
                gesture->AttachView(m_firstView);
            StartMode(std::move(mode));
            return;
        }
    SetSelectMode();
}

bool PlanModes::ReplaceDoor(bool dragging)
{
    // False without a current mode or a replacer; otherwise the replacer decides.
    return m_current && DoorReplacerFn() && DoorReplacerFn()(*this, *m_current, dragging);
}
