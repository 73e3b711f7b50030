// The drawing frame from the document's side: the paper type's default template, the frame's
// objects moved into the plan while layer 1 is current and back into the paper after, and the
// edited frame saved as a template.
#include "document/CCorbelDoc.h"

#include "document/AppPrinter.h"
#include "document/CCorbelDocState.h"
#include "document/DocumentHost.h"

#include <cmath>

bool CCorbelDoc::LoadDrawingFrameTemplate()
{
    skPaper& paper = m_state->m_Paper;
    if (paper.m_frameLoaded)
        return true;
    return DocumentHost::Get().LoadDrawingFrameTemplate(paper, paper.m_paperType);
}

int CCorbelDoc::BeginFrameEdit()
{
    CCorbelDocState& s = *m_state;
    skPaper& paper = s.m_Paper;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    paper.m_paperType = host.GetPrinter().GetPaperSize(paper.m_width, paper.m_height, paper.m_portrait);
    s.m_bNoDrawingFrame = 0;
    // Without a frame the paper's drawing area is fitted to what is drawn.
    skRect extent;
    if (paper.Frame().CountAlive() == 0 && s.m_pPrimitiveList->GetExtent(extent, false) > 0)
        views.FitDrawingArea(std::fabs(extent.x2 - extent.x1), std::fabs(extent.y2 - extent.y1), extent.x1,
                             extent.y1);
    host.SetFrameEditing(true);
    m_bEverModified = false;
    paper.CopyFrameInto(*s.m_pPrimitiveList, false, s.m_dScale);
    // Undo never takes the frame out of the plan.
    s.m_pPrimitiveList->ResetFrameLayerLives();
    paper.ClearFrame();
    views.ZoomToPaper();
    paper.m_paperType = host.GetPrinter().GetPaperSize(paper.m_width, paper.m_height, paper.m_portrait);
    views.RedrawViews();
    return 1;
}

void CCorbelDoc::EndFrameEdit()
{
    CCorbelDocState& s = *m_state;
    skPaper& paper = s.m_Paper;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    s.m_pPrimitiveList->DeselectAll(nullptr);
    views.SetSelectMode();
    host.SetFrameEditing(false);
    if (paper.m_frameLoaded || m_bEverModified) {
        paper.m_frameLoaded = 1;
        paper.SetScale(*s.m_pPrimitiveList, s.m_dScale);
    } else if (LoadDrawingFrameTemplate()) {
        paper.CenterOnFrame(s.m_dScale);
        paper.Frame().RecalcExtents();
    }
    s.m_pPrimitiveList->RemoveFrameLayerObjects(nullptr);
    views.ZoomToPaper();
    views.RedrawViews();
    views.RefreshBars(false);
}

bool CCorbelDoc::SaveDrawingFrameFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    CCorbelDocState& s = *m_state;
    skPaper& paper = s.m_Paper;
    s.m_pPrimitiveList->DeselectAll(nullptr);
    DocumentHost::Views().SetSelectMode();
    paper.SetScale(*s.m_pPrimitiveList, s.m_dScale);
    paper.StoreFrameOffset(s.m_dScale);
    const bool saved = paper.SaveFrameFile(path);
    // While the frame is edited it lives in the plan only.
    paper.ClearFrame();
    return saved;
}
