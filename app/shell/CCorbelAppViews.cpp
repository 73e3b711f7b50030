// The document's requests to the plan view, its modes and the main frame go to the plan side the
// program's windows give once the frame exists; before that, the answers of a program without views.
#include "app/shell/CCorbelApp.h"

#include "app/shell/IAppWindows.h"

IDocumentHost& CCorbelApp::PlanSide() const
{
    static IDocumentHost withoutViews;
    IDocumentHost* plan = m_windows ? m_windows->PlanRequests() : nullptr;
    return plan ? *plan : withoutViews;
}

bool CCorbelApp::GetFirstViewTransform(ViewTransform& view) const { return PlanSide().GetFirstViewTransform(view); }
void CCorbelApp::SetFirstViewTransform(const ViewTransform& view) { PlanSide().SetFirstViewTransform(view); }
void CCorbelApp::InvalidateModelRect(const skRect& rect, bool feedback) { PlanSide().InvalidateModelRect(rect, feedback); }
void CCorbelApp::DrawSelectionMarks() { PlanSide().DrawSelectionMarks(); }
void CCorbelApp::RedrawViews() { PlanSide().RedrawViews(); }
void CCorbelApp::DrawPrimitiveInViews(skPrimitive& object) { PlanSide().DrawPrimitiveInViews(object); }
void CCorbelApp::SetStatusText(const QString& text) { PlanSide().SetStatusText(text); }
bool CCorbelApp::IsOwnWindowActive() const { return PlanSide().IsOwnWindowActive(); }
void CCorbelApp::RefreshBars(bool full) { PlanSide().RefreshBars(full); }
void CCorbelApp::SetPlainMode() { PlanSide().SetPlainMode(); }
void CCorbelApp::SetSelectMode() { PlanSide().SetSelectMode(); }
void CCorbelApp::ForgetPickedObject() { PlanSide().ForgetPickedObject(); }
bool CCorbelApp::Is3DWindowBusy() const { return PlanSide().Is3DWindowBusy(); }
bool CCorbelApp::IsAssistStepRunning() const { return PlanSide().IsAssistStepRunning(); }
int CCorbelApp::GetPaletteMode() const { return PlanSide().GetPaletteMode(); }
void CCorbelApp::SelectSnapComboEntry(int index) { PlanSide().SelectSnapComboEntry(index); }
void CCorbelApp::UpdateStatusBar() { PlanSide().UpdateStatusBar(); }
