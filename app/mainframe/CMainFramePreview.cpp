// The main frame around the print preview: while the page shows in the plan's place, the bars,
// the palettes with the layer tabs and the menus step aside (only the status bar stays), and the
// window cannot be closed; leaving puts every one back where and as large as it was.
#include "app/mainframe/CMainFrame.h"

#include "platform/ui/ToolBar.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QToolBar>

void CMainFrame::OnSetPreviewMode(bool entering)
{
    if (entering == m_printPreview)
        return;
    m_printPreview = entering;
    if (entering) {
        m_layoutBeforePreview = saveState();
        m_hiddenForPreview.clear();
        for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (dock->isVisible())
                m_hiddenForPreview.push_back(dock);
        for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible())
                m_hiddenForPreview.push_back(bar);
        for (const QPointer<QWidget>& widget : m_hiddenForPreview)
            widget->hide();
        if (m_menuBar)
            m_menuBar->hide();
        return;
    }
    if (m_menuBar)
        m_menuBar->show();
    for (const QPointer<QWidget>& widget : m_hiddenForPreview)
        if (widget)
            widget->show();
    m_hiddenForPreview.clear();
    restoreState(m_layoutBeforePreview);
    if (m_dropDownToolBar)
        m_dropDownToolBar->hide();
}

bool CMainFrame::RefuseCloseInPreview(QCloseEvent* event)
{
    if (!m_printPreview)
        return false;
    event->ignore();
    return true;
}
