#include "app/program/PlanWindows.h"

#include "app/mainframe/CMainFrame.h"
#include "planview/CCorbelView.h"

bool PlanWindows::CreateMainFrame(CCorbelDoc& document)
{
    if (!MainFrameWindows::CreateMainFrame(document))
        return false;
    m_view = new CCorbelView(&document, m_modes, Frame());
    Frame()->setCentralWidget(m_view);
    m_modes.SetPlainMode();
    m_services = std::make_unique<PlanFrameServices>(m_modes, &document);
    Frame()->SetDocumentServices(m_services.get());
    return true;
}
