/*
 * Gives a plan mode its neutral behaviour, so a concrete mode overrides just the operations it
 * needs. Input handlers answer 0 (ModeResult::None), drawing hooks draw nothing and BeginMode
 * accepts the start. The working parts are EndMode, the status text forwarding, the Ctrl rule, and
 * the highlight pair that shares m_targetPart.
 */
#include "planview/skMode.h"

#include "parts/part/skPart.h"
#include "planview/PlanViewHost.h"

TESSARO_IMPLEMENT_DYNAMIC(skMode, CObject)

int skMode::OnLButtonDown(CCorbelView*, int, int, int) { return 0; }
int skMode::OnLButtonUp(CCorbelView*, int, int, int) { return 0; }
int skMode::OnLButtonDblClk(CCorbelView*, int, int, int) { return 0; }
int skMode::OnRButtonDown(CCorbelView*, int, int, int) { return 0; }
int skMode::OnRButtonUp(CCorbelView*, int, int, int) { return 0; }
int skMode::OnRButtonDblClk(CCorbelView*, int, int, int) { return 0; }
int skMode::OnMouseMove(CCorbelView*, int, int, int) { return 0; }
int skMode::ReservedMouseSlot(CCorbelView*, int, int, int) { return 0; }
int skMode::OnMouseWheel(CCorbelView*, int, int, int, int) { return 0; }
int skMode::OnKeyReturn(CCorbelView*, int, int) { return 0; }
int skMode::OnKeyPlus(CCorbelView*, int, int) { return 0; }
int skMode::OnKeySlash(CCorbelView*, int, int) { return 0; }
int skMode::OnKeyBack(CCorbelView*, int, int) { return 0; }
int skMode::OnKeyEscape(CCorbelView*, int, int) { return 0; }
int skMode::OnKeyDown(CCorbelView*, int, int, int) { return 0; }
int skMode::OnKeyUp(CCorbelView*, int, int, int) { return 0; }
void skMode::DrawFeedback(const ::ViewTransform&, DC&) {}
int skMode::BeginMode() { return 1; }
int skMode::Execute(CCorbelView*) { return 0; }
int skMode::ReservedQueryA() { return 1; }
int skMode::ReservedQueryB() { return 1; }

// Sets the flag that IsFinished reports before touching the host, so the mode counts as finished
// even without a main frame.
void skMode::EndMode(CCorbelView*)
{
    m_finished = 1;
    IPlanViewHost& host = PlanViewHost::Get();
    if (host.HasMainFrame())
        host.ResetPaletteButtons();
}

void skMode::OnInputSettingsChanged(IModelDocument*, int) {}

// Goes through the virtual GetGuideTexts, so a mode overriding that one alone fills the status
// panes too; the preset width stays.
void skMode::GetStatusTexts(QString& first, QString& second, int&)
{
    GetGuideTexts(first, second);
}

void skMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
}

int skMode::GetCursorId() { return -1; }
void skMode::DrawRubberBand(const ::ViewTransform&, DC&) {}
void skMode::DrawRubberBandXor(const ::ViewTransform&, DC&) {}

int skMode::IsContinuousInput(int keyFlags)
{
    const IPlanViewHost& host = PlanViewHost::Get();
    if (!host.HasApplication())
        return 0;
    const bool on = host.GetContinuousInput();
    // Exclusive or: switch on without Ctrl gives 1, on with Ctrl 0, off with Ctrl 1.
    return (on != ((keyFlags & MK_CONTROL) != 0)) ? 1 : 0;
}

void skMode::HighlightTargetPart(skPrimitive* found, const ::ViewTransform& view, DC& dc)
{
    // Dropped first, so a search that found no part leaves no earlier target behind.
    m_targetPart = nullptr;
    auto* part = dynamic_cast<skPart*>(found);
    if (!part)
        return;
    m_targetPart = part;
    const std::int32_t color = part->m_color;
    // The tint sits in the part's own colour during this one draw, so the saved colour must be put
    // back afterwards.
    part->m_color = static_cast<std::int32_t>(platform::gdi::RGB(255, 192, 192));
    part->DrawStyled(view, dc, 0, 0, 4, nullptr, -1);
    part->m_color = color;
}

// The remembered part must still exist, because the cast reads it; without a target nothing is
// drawn.
void skMode::ClearTargetPart(const ::ViewTransform& view, DC& dc)
{
    if (auto* part = dynamic_cast<skPart*>(m_targetPart))
        part->Draw(view, dc, 0, 0, nullptr, -1);
    m_targetPart = nullptr;
}

bool IsOfClassName(const CObject& object, const char* className)
{
    for (const CRuntimeClass* c = object.GetRuntimeClass(); c; c = c->GetBaseClass())
        if (qstrcmp(c->GetClassName(), className) == 0)
            return true;
    return false;
}
