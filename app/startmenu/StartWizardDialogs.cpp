#include "app/startmenu/StartWizardDialogs.h"

#include "app/startmenu/skWizardDialog1.h"
#include "app/startmenu/skWizardPages.h"

StartWizardDialogs::StartWizardDialogs(IStartMenuHost& host, QWidget* parent, Actions actions)
    : m_host(host), m_parent(parent), m_actions(std::move(actions))
{
}

int StartWizardDialogs::ShowMenu(bool plainMenu)
{
    if (plainMenu) {
        skWizardDialog1 menu(m_host, m_parent);
        return menu.DoModal();
    }
    skWizardDialog1Rss menu(m_host, m_parent);
    return menu.DoModal();
}

int StartWizardDialogs::ShowShapePage(int& shape, int& orientation)
{
    skWizardDialog2 page(m_parent);
    page.m_shape = shape;
    page.m_orientation = orientation;
    const int result = page.DoModal();
    if (result == WizardPage::kNext) {
        shape = page.m_shape;
        orientation = page.m_orientation;
    }
    return result;
}

int StartWizardDialogs::ShowSizePage(int shape, int orientation, std::array<double, 6>& sizes, int& inner)
{
    skWizardDialog3 page(m_parent);
    page.m_shape = shape;
    page.m_orientation = orientation;
    page.m_sizes = sizes;
    page.m_inner = inner;
    const int result = page.DoModal();
    if (result == WizardPage::kNext) {
        sizes = page.m_sizes;
        inner = page.m_inner;
    }
    return result;
}

int StartWizardDialogs::ShowEnvironmentPage(double& ceilingHeight, double& gridWidth)
{
    skWizardDialog35 page(m_parent);
    page.m_ceilingHeight = ceilingHeight;
    page.m_gridWidth = gridWidth;
    const int result = page.DoModal();
    if (result == WizardPage::kNext) {
        ceilingHeight = page.m_ceilingHeight;
        gridWidth = page.m_gridWidth;
    }
    return result;
}

int StartWizardDialogs::ShowConfirmPage()
{
    skWizardDialog4 page(m_parent);
    return page.DoModal();
}

int StartWizardDialogs::ShowUnderlayNotice()
{
    skWizardDialog15 page(m_parent);
    return page.DoModal();
}

bool StartWizardDialogs::OpenFile(bool sample)
{
    return m_actions.openFile && m_actions.openFile(sample);
}

void StartWizardDialogs::ZoomAll()
{
    if (m_actions.zoomAll)
        m_actions.zoomAll();
}

void StartWizardDialogs::ShowLayerTab(int layer)
{
    if (m_actions.showLayerTab)
        m_actions.showLayerTab(layer);
}

void StartWizardDialogs::RedrawAssistPalette()
{
    if (m_actions.redrawAssistPalette)
        m_actions.redrawAssistPalette();
}
